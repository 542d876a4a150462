#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "Ui.h"

class QDialog;
class SqlConnection;

// A fresh embedded hospital database in a temporary folder, with the program-wide state reset
// and the settings store pointed at the same folder. With demo data every demo user's password
// is TestDb::password.
class TestDb
{
public:
    enum Content { Empty, Demo };
    explicit TestDb(Content content = Demo);
    ~TestDb();

    static QString password() { return QStringLiteral("test-password-1"); }

    QString folder() const { return m_dir.path(); }
    // An extra connection of its own to the same database.
    SqlConnection open() const;
    // The current user's connection, after logIn.
    SqlConnection &connection() const;

    // Makes `employeeCode` the current user (through the component's own log-in) without the
    // dialog; returns false when the log-in is refused.
    bool logIn(const QString &employeeCode);

    // Answers the log-in dialog with `employeeCode` and the demo password whenever it is shown;
    // every other modal window goes to `others` (rejected when not set).
    void answerLogIn(const QString &employeeCode, std::function<int(QDialog *)> others = {});

    // Records every message box and answers with `answer` (OK when not set).
    void recordMessages(std::function<int(const Ui::MsgBoxCall &)> answer = {});
    const QList<Ui::MsgBoxCall> &messages() const { return m_messages; }
    QStringList messageTexts() const;

private:
    QTemporaryDir m_dir;
    QList<Ui::MsgBoxCall> m_messages;
};
