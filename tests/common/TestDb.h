#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "HospitalDb.h"
#include "SqlConnection.h"
#include "Ui.h"

class QDialog;

// A fresh hospital database for one test, with the program-wide state reset and the settings
// store pointed at a temporary folder. With demo data every demo user's password is
// TestDb::password, hashed at the lowest cost the check accepts. Every TestDb starts from a copy
// of a template database (a copy of the files, or CREATE DATABASE ... TEMPLATE): ctest makes the
// templates once per run (see makeTemplates), a test program run on its own once per engine.
//
// The engine is the embedded one, or PostgreSQL when RIS_TEST_ENGINE=postgres: then the test
// server is RIS_TEST_PG (host[:port]/database, the host may be a socket folder), its user
// RIS_TEST_PG_USER and the password RIS_TEST_PG_PASSWORD, and every TestDb is a database of
// its own on it, which the program reaches through its settings. Without a server such a test
// program is skipped (exit code 77) - or fails when CI=true, where ./test.sh must start one.
class TestDb
{
public:
    enum Content { Bare, Empty, Demo }; // Bare: not even the schema
    explicit TestDb(Content content = Demo, SqlConnection::Engine engine = TestDb::engine());
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    static QString password() { return QStringLiteral("test-password-1"); }
    // The engine of this run: RIS_TEST_ENGINE=postgres, or the embedded one.
    static SqlConnection::Engine engine();
    // True when a test server is set for PostgreSQL runs.
    static bool serverIsSet();
    // Makes the empty and the demo template database of `engine` that every TestDb of a ctest
    // run copies: in the folder RIS_TEST_TEMPLATES names (embedded), or as databases named after
    // that folder on the test server. Throws when they cannot be made.
    static void makeTemplates(SqlConnection::Engine engine);

    // The temporary folder: the settings store, and the embedded database.
    QString folder() const { return m_dir.path(); }
    // An extra connection of its own to the same database.
    SqlConnection open() const;
    // Ends `session` from outside, as the server's administrator or a restart would; the embedded
    // engine's connection is closed under it. False when the server did not end it.
    bool loseConnection(SqlConnection &session) const;
    // Runs `work` on two threads started together, each with a connection of its own opened in
    // its thread (as two workstations); returns the first failure's text, empty when none.
    QString onTwoWorkstations(const std::function<void(int workstation, const SqlConnection &c)> &work) const;
    // The current user's connection, after logIn.
    SqlConnection &connection() const;
    // Creates the database again over the existing one, as the tool does: upgrades the schema,
    // keeps the data, and loads demo data only into a database without a schema.
    QList<HospitalDb::DemoUser> createAgain(bool demo, const QString &demoPassword = {}) const;
    // The arguments that point hospitaldb-create at this database.
    QStringList toolArguments() const;

    // Makes `employeeCode` the current user (through the component's own log-in) without the
    // dialog; returns false when the log-in is refused.
    bool logIn(const QString &employeeCode);

    // Answers the log-in dialog with `employeeCode` and the demo password whenever it is shown;
    // every other modal window goes to `others` (rejected when not set).
    void answerLogIn(const QString &employeeCode, std::function<int(QDialog *)> others = {});

    // Records every message box and answers with `answer` (OK when not set). A box asked while the
    // current user's connection is inside a transaction fails the test: the user reading it would
    // hold every other workstation's save.
    void recordMessages(std::function<int(const Ui::MsgBoxCall &)> answer = {});
    // Fails the running test when `call` is asked inside a transaction of the current user's
    // connection; for responders of a test's own.
    static void failBoxInTransaction(const Ui::MsgBoxCall &call);
    const QList<Ui::MsgBoxCall> &messages() const { return m_messages; }
    QStringList messageTexts() const;

private:
    void resetState();
    void pointSettingsAtDatabase() const;

    QTemporaryDir m_dir;
    std::optional<SqlConnection::ServerSettings> m_server; // PostgreSQL: this test's database
    QList<Ui::MsgBoxCall> m_messages;
};
