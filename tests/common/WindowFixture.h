#pragma once

#include "TestDb.h"

#include "Authorisation.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "ProgramEvents.h"
#include "SqlConnection.h"
#include "UserRights.h"
#include "Windows.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace WindowFixture {

template <class T> T *child(QWidget &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Whether a text that wraps shows every one of its lines whole in the room it was given.
inline bool wrappedTextWhole(const QLabel *text)
{
    const int m = text->margin();
    const QRect room = text->contentsRect().marginsRemoved(QMargins(m, m, m, m));
    const QRect needed = text->fontMetrics().boundingRect(room, Qt::TextWordWrap, text->text());
    return text->wordWrap() && needed.width() <= room.width() && needed.height() <= room.height();
}

// Counts in *count each time the user's rights are applied (announced to the main window);
// null stops counting.
inline void countRightsApplied(int *count)
{
    static QMetaObject::Connection counting;
    QObject::disconnect(counting);
    if (count)
        counting = QObject::connect(
            &ProgramEvents::hub(), &ProgramEvents::userRightsApplied, [count] { ++*count; });
}

// The open top-level window of that name, as the program shows it modeless.
template <class T> T *shownWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            if (auto *found = qobject_cast<T *>(w))
                return found;
    return nullptr;
}

// Answers the log-in dialog with `employee`; every other modal window is rejected and its name
// added to `opened`.
inline void answerLogInListingWindows(TestDb &db, const QString &employee, QStringList &opened)
{
    db.answerLogIn(employee, [&opened](QDialog *d) {
        opened << d->objectName();
        return int(QDialog::Rejected);
    });
}

// Logs the employee in to the X-ray department with an open log-in row, records the message
// boxes and counts how often the rights are applied.
inline bool logIn(TestDb &db, const QString &employee, int *rightsApplied = nullptr)
{
    if (!db.logIn(employee) || !StoredProcs::SwitchDepartment(QStringLiteral("XR")))
        return false;
    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    G().gLogUserCode = employee;
    db.connection().callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
        { QString(), employee, QStringLiteral("LogIn:"), QString(), QString() });
    countRightsApplied(rightsApplied);
    db.recordMessages();
    return true;
}

// Turns the department's LoginID on; the administrator's log-in is answered with ADMIN01's
// password, or refused.
inline void requireAdministrator(TestDb &db, bool authorised)
{
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET LoginID = '1' WHERE RevenueID = 'XR'"));
    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    Ui::setModalResponder([authorised](QDialog *dialog) {
        if (!authorised)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("ADMIN01"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        return int(QDialog::Accepted);
    });
}

// Answers the access-password gate (frmDeletePassword) as a user does: records its remark in
// `shown`, then types `password` and presses Enter, or closes it when `password` is empty.
inline int answerPasswordGate(QDialog *gate, const QString &password, QStringList &shown)
{
    shown << gate->findChild<QLabel *>(QStringLiteral("lblRemarks"))->text();
    if (password.isEmpty())
        return int(QDialog::Rejected);
    gate->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
    gate->findChild<QPushButton *>(QStringLiteral("cmdEnter"))->click();
    return gate->result();
}

// The texts of a grid's column, top to bottom.
inline QStringList columnTexts(const QTableWidget *grid, int column)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->item(r, column)->text();
    return texts;
}

inline int auditRows(TestDb &db, const QString &activity)
{
    return db.connection()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity = ?"),
            { activity })
        .toInt();
}

} // namespace WindowFixture
