#pragma once

#include "SqlConnection.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// Where the program's database is: the embedded files in a folder, or a PostgreSQL server.
// Read from the per-user settings ("KORVANRADIOLOGY", section "DATABASE") with the environment
// variable RIS_DATABASE_FOLDER taking precedence for the embedded folder.
struct DatabaseLocation
{
    bool server = false;
    QString folder; // embedded
    SqlConnection::ServerSettings settings; // server (password comes from the log-in)

    static DatabaseLocation fromSettings();
    static QString defaultFolder();
};

// The current-user component: its log-in dialog identifies the user against salted password
// hashes and opens the one database connection, which it owns.
class CurrentUser
{
public:
    CurrentUser();
    ~CurrentUser();

    // Starts loading what the log-in to the database the settings name will need (the server's
    // driver), while the program builds its window and the user types.
    static void loadDriverAhead();

    QString PasswordDeptCode;
    // The main window closes before the session ends; a dialog never parents on a dead one.
    QPointer<QWidget> hwndParentForm;
    bool Connected = false;

    // Shows the log-in dialog modally; on success Connected is True and SQLConnection is open.
    void ShowMain();
    // Work of the program's own that needs nobody logged in, run on this thread while the
    // log-in's check of the password runs on another (none by default).
    void setWhileChecking(std::function<void()> work) { m_whileChecking = std::move(work); }
    // The dialog's work without the dialog: opens the database, checks the code and password.
    // Returns an empty text on success, otherwise the message the dialog shows.
    QString LogIn(const QString &employeeCode, const QString &password);

    // What the log-in is told when another program kept the database busy past the wait.
    static QString busyAtLogIn();
    // What the session's start after the log-in is told when another program kept the database
    // busy past the wait: the program closes.
    static QString busyAtStartUp();
    // The session's start after the log-in dialog closed (the session's row of the user log, the
    // settings) is the log-in's last part: its refusal by a database another program kept busy is
    // told in the log-in's words, any other in its own. At the program's start the program then
    // closes; after Log Off the log-in dialog comes back.
    enum class SessionStart { ProgramStart, AfterLogOff };
    static QString toldAtSessionStart(const RadError &e, SessionStart start);

    QString employeecode() const { return m_employeeCode; }
    QString employeename() const { return m_employeeName; }
    QString Initial() const { return m_initial; }

    SqlConnection &SQLConnection() { return m_connection; }
    SqlConnection &Connection() { return m_connection; }
    QString ServerName() const { return m_connection.ServerName(); }
    QString Database() const;

    // True admits the user to user logs, user rights, result cancellation and department setup.
    // The account's flag and Active state are read again at each question: an administrator
    // whose flag was withdrawn, or whose account was made inactive, since the log-in is no longer
    // admitted. Throws a RadError when the database does not answer, and when the connection was
    // lost since the log-in, in the connection's words of the loss.
    bool CheckUserSettings() const;
    // Whether the account is still active, read again. Throws as CheckUserSettings does.
    bool Active() const;
    bool HAVE_RIGHTS(const QString &letter) const;
    // Asks the user to prove identity again; returns the code only when the same user did.
    QString ValidateUserID(const QString &employeeCode);
    // Asks any employee for his own code and password, leaving who is logged in as it is; returns
    // the code proved, or empty text when the dialog was given up.
    QString ProveEmployee();

    // The session's row of the user log, as the database numbered it at the log-in: the
    // session's activities and its log-out go to it, not to another session's of the same
    // account. Empty before it is written.
    QString logRow() const { return m_logRow; }
    void setLogRow(const QString &row) { m_logRow = row; }
    // Runs `work` on the session's connection or, when that connection has been lost, on a new one
    // to the same database, closed after it: the end of a session is written however it ends.
    void onConnectionOrAnew(const std::function<void(const SqlConnection &)> &work);

    // Where the connection goes; tests and the settings choose it before ShowMain.
    void setLocation(const DatabaseLocation &location) { m_location = location; }
    const DatabaseLocation &location() const { return m_location; }
    // For a caller that already holds an open connection (tests, tools).
    void adoptConnection(SqlConnection connection) { m_connection = std::move(connection); }

private:
    bool openConnection(const QString &serverPassword, QString *error);
    // The log-in dialog checking against the account typed, or against `fixedCode` only.
    QString proveInDialog(const QString &fixedCode);
    void logOut();

    DatabaseLocation m_location;
    SqlConnection m_connection;
    QString m_employeeCode;
    QString m_employeeName;
    QString m_initial;
    QString m_rights;
    QString m_logRow;
    SqlConnection::ServerSettings m_openedWith; // the server's, as the session's connection opened
    std::function<void()> m_whileChecking;
};
