#include "CurrentUser.h"

#include "GrownTables.h"
#include "LoginDialog.h"
#include "Passwords.h"
#include "RadError.h"
#include "Settings.h"
#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <future>
#include <optional>

#include <unistd.h>

namespace {
const QString kApp = QStringLiteral("KORVANRADIOLOGY");
const QString kSection = QStringLiteral("DATABASE");

QString invalidLogIn()
{
    return QStringLiteral("Invalid employee code or password.");
}

struct Account
{
    QString code;
    QString passwordHash;
    QString name;
    QString initial;
    QString rights;
    bool systemSettings = false;
    bool active = false;
};

std::optional<Account> readAccount(const SqlConnection &connection, const QString &employeeCode)
{
    const QString code = employeeCode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // Each column named by an alias: the server's connection needs to learn nothing of how the
    // table spells its columns before the password is checked (it learns it meanwhile).
    const Rows rows = connection.query(
        QStringLiteral("SELECT EmployeeID AS EmployeeID, PasswordHash AS PasswordHash, EmployeeName AS "
                       "EmployeeName, Initial AS Initial, SystemSettings AS SystemSettings, RightLetters "
                       "AS RightLetters, Active AS Active FROM PASSWORD.tbUserAccount WHERE EmployeeID = ?"),
        { code });
    if (rows.count() != 1)
        return std::nullopt;
    Account a;
    a.code = rows.text(0, u"EmployeeID").trimmed();
    a.passwordHash = rows.text(0, u"PasswordHash");
    a.name = rows.text(0, u"EmployeeName").trimmed();
    a.initial = rows.text(0, u"Initial").trimmed();
    a.rights = rows.text(0, u"RightLetters").trimmed();
    a.systemSettings = rows.text(0, u"SystemSettings").trimmed() == QLatin1String("1");
    a.active = rows.text(0, u"Active").trimmed() == QLatin1String("1");
    return a;
}

// An unknown code costs the same hashing work as a known one, so the time taken does not tell
// which codes exist.
bool proves(const std::optional<Account> &account, const QString &password)
{
    const QString decoy = Passwords::decoyHash();
    const bool matches = Passwords::verify(account ? account->passwordHash : decoy, password);
    return account && account->active && matches;
}

// The check takes tens of milliseconds of one processor's work: it runs on a thread of its own
// while the connection reads ahead what the session reads first and the program does `meanwhile`.
bool provesMeanwhile(const SqlConnection &connection, const std::optional<Account> &account,
    const QString &password, const std::function<void()> &meanwhile)
{
    std::future<bool> proof
        = std::async(std::launch::async, [&account, password] { return proves(account, password); });
    connection.readAhead();
    if (meanwhile)
        meanwhile();
    return proof.get();
}

// A hash made with older costs is made again with today's while the password is at hand. The
// log-in does not depend on it: a database that refuses the write keeps the old hash.
void rehashIfDated(const SqlConnection &connection, const Account &account, const QString &password)
{
    if (!Passwords::needsRehash(account.passwordHash))
        return;
    try {
        connection.execute(QStringLiteral("UPDATE PASSWORD.tbUserAccount SET PasswordHash = ? "
                                          "WHERE EmployeeID = ? AND PasswordHash = ?"),
            { Passwords::hash(password), account.code, account.passwordHash });
    } catch (const RadError &) {
    }
}

// The database user's password: the environment variable the setting PasswordEnv names, or,
// without that setting, the password typed in the log-in dialog.
QString serverPassword(const SqlConnection::ServerSettings &settings, const QString &typed)
{
    if (settings.passwordVariable.isEmpty())
        return typed;
    const QString password = qEnvironmentVariable(settings.passwordVariable.toLocal8Bit().constData());
    if (password.isEmpty())
        throw DbError(
            QStringLiteral("The environment variable %1 that holds the database password is not set.")
                .arg(settings.passwordVariable));
    return password;
}

// A database whose files or schemas are there but hold no tables (made by hand, or by a program
// that created what it did not find) is told as the missing database it is. Asked when the
// accounts could not be read.
void refuseWithoutAccounts(const SqlConnection &connection, const DatabaseLocation &location)
{
    if (connection.tableExists(QStringLiteral("PASSWORD"), QStringLiteral("tbUserAccount")))
        return;
    if (location.server)
        throw DbError(QStringLiteral("The server database %1 holds no hospital database. Create its schemas "
                                     "with hospitaldb-create --server %1 --user %2.")
                          .arg(location.settings.address(), location.settings.user));
    throw DbError(QStringLiteral("The folder %1 holds no hospital database. Create one there with "
                                 "hospitaldb-create %1.")
                      .arg(QDir::toNativeSeparators(QDir(location.folder).absolutePath())));
}

// A database the program can read but not write would take the log-in and then refuse every save:
// each of its files and its folder (where a save keeps its journal) must be writable.
void refuseUnwritable(const DatabaseLocation &location)
{
    if (location.server)
        return;
    const QDir folder(location.folder);
    for (const QString &name : SqlConnection::databaseNames()) {
        const QString file = folder.absoluteFilePath(name + QStringLiteral(".sqlite"));
        if (::access(QFile::encodeName(file).constData(), W_OK) != 0)
            throw DbError(
                QStringLiteral("The database file %1 cannot be written, so no save could be kept in "
                               "it. Ask the administrator to let this user write to it, then log in "
                               "again.")
                    .arg(QDir::toNativeSeparators(file)));
    }
    if (::access(QFile::encodeName(folder.absolutePath()).constData(), W_OK) != 0)
        throw DbError(
            QStringLiteral("The database folder %1 cannot be written, so no save could be kept in it "
                           "(a save keeps its journal there). Ask the administrator to let this user "
                           "write in it, then log in again.")
                .arg(QDir::toNativeSeparators(folder.absolutePath())));
}

// The log-in's read of the account, on a database that may hold none.
std::optional<Account> readLogInAccount(
    const SqlConnection &connection, const DatabaseLocation &location, const QString &employeeCode)
{
    try {
        return readAccount(connection, employeeCode);
    } catch (const DatabaseBusy &) {
        throw;
    } catch (const DbError &) {
        refuseWithoutAccounts(connection, location);
        throw;
    }
}

// The statistics of tables that grew outside the program are gathered on a connection of the
// session's own, while the user works.
void startStatistics(const DatabaseLocation &location, const QString &typedPassword)
{
    std::optional<SqlConnection::ServerSettings> server;
    if (location.server) {
        server = location.settings;
        try {
            server->password = serverPassword(*server, typedPassword);
        } catch (const RadError &) {
            return;
        }
    }
    GrownTables::startForSession(location.folder, server);
}
} // namespace

QString CurrentUser::busyAtLogIn()
{
    return QStringLiteral(
        "Another program on this database is busy, and the log-in waited for it in vain. Try "
        "again in a moment.");
}

QString CurrentUser::busyAtStartUp()
{
    return QStringLiteral(
        "Another program on this database is busy, and the log-in waited for it in vain: the "
        "program will close. Start it again in a moment.");
}

QString CurrentUser::toldAtSessionStart(const RadError &e, SessionStart start)
{
    if (!dynamic_cast<const DatabaseBusy *>(&e))
        return e.description();
    return start == SessionStart::ProgramStart ? busyAtStartUp() : busyAtLogIn();
}

QString DatabaseLocation::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/RadiologyIS/database");
}

DatabaseLocation DatabaseLocation::fromSettings()
{
    DatabaseLocation l;
    l.folder = qEnvironmentVariable("RIS_DATABASE_FOLDER");
    if (l.folder.isEmpty())
        l.folder = Settings::GetSetting(kApp, kSection, QStringLiteral("Folder"));
    if (l.folder.isEmpty())
        l.folder = defaultFolder();

    l.server = Settings::GetSetting(kApp, kSection, QStringLiteral("Engine"))
                   .trimmed()
                   .compare(QLatin1String("server"), Qt::CaseInsensitive)
        == 0;
    if (l.server) {
        l.settings.host = Settings::GetSetting(kApp, kSection, QStringLiteral("Host")).trimmed();
        bool ok = false;
        const int port = Settings::GetSetting(kApp, kSection, QStringLiteral("Port")).trimmed().toInt(&ok);
        if (ok && port > 0 && port <= 65535)
            l.settings.port = port;
        l.settings.database = Settings::GetSetting(kApp, kSection, QStringLiteral("Name")).trimmed();
        l.settings.user = Settings::GetSetting(kApp, kSection, QStringLiteral("User")).trimmed();
        l.settings.passwordVariable
            = Settings::GetSetting(kApp, kSection, QStringLiteral("PasswordEnv")).trimmed();
    }
    return l;
}

void CurrentUser::loadDriverAhead()
{
    if (DatabaseLocation::fromSettings().server)
        SqlConnection::loadServerDriverAhead();
}

CurrentUser::CurrentUser()
    : m_location(DatabaseLocation::fromSettings())
{
}

// The statistics of grown tables are gathered by the next session, never at the end of one: the
// program's end does not wait for them.
CurrentUser::~CurrentUser()
{
    GrownTables::endSession();
}

void CurrentUser::ShowMain()
{
    LoginDialog dialog([this](const QString &code, const QString &password) { return LogIn(code, password); },
        hwndParentForm);
    if (Ui::ShowModal(&dialog) != QDialog::Accepted || !Connected)
        logOut();
}

QString CurrentUser::LogIn(const QString &employeeCode, const QString &password)
{
    logOut();
    QString error;
    if (!openConnection(password, &error))
        return error;
    try {
        const std::optional<Account> account = readLogInAccount(m_connection, m_location, employeeCode);
        if (!provesMeanwhile(m_connection, account, password, m_whileChecking)) {
            logOut();
            return invalidLogIn();
        }
        rehashIfDated(m_connection, *account, password);
        m_employeeCode = account->code;
        m_employeeName = account->name;
        m_initial = account->initial;
        m_rights = account->rights;
    } catch (const DatabaseBusy &) {
        logOut();
        return busyAtLogIn();
    } catch (const RadError &e) {
        logOut();
        return e.description();
    }
    m_connection.removeLeftCommitJournals();
    Connected = true;
    startStatistics(m_location, password);
    return {};
}

bool CurrentUser::openConnection(const QString &typedPassword, QString *error)
{
    try {
        if (m_location.server) {
            SqlConnection::ServerSettings settings = m_location.settings;
            settings.password = serverPassword(settings, typedPassword);
            m_connection = SqlConnection::openServer(settings);
            m_openedWith = settings;
        } else {
            m_connection = SqlConnection::openEmbedded(m_location.folder);
        }
        refuseUnwritable(m_location);
    } catch (const DatabaseBusy &) {
        m_connection.Close();
        *error = busyAtLogIn();
        return false;
    } catch (const RadError &e) {
        m_connection.Close();
        *error = e.description();
        return false;
    }
    return true;
}

void CurrentUser::logOut()
{
    GrownTables::endSession();
    m_connection.Close();
    Connected = false;
    m_employeeCode.clear();
    m_employeeName.clear();
    m_initial.clear();
    m_rights.clear();
    m_logRow.clear();
    m_openedWith = {};
}

void CurrentUser::onConnectionOrAnew(const std::function<void(const SqlConnection &)> &work)
{
    try {
        work(m_connection);
        return;
    } catch (const DbError &) {
        if (m_connection.isOpen())
            throw;
    }
    SqlConnection anew = m_location.server ? SqlConnection::openServer(m_openedWith)
                                           : SqlConnection::openEmbedded(m_location.folder);
    work(anew);
    anew.Close();
}

QString CurrentUser::Database() const
{
    return m_location.server ? m_location.settings.database : m_location.folder;
}

// The account as it stands now; none once logged out (no code). A connection lost during the
// session fails the read in the connection's words, never as an account gone.
bool CurrentUser::CheckUserSettings() const
{
    const std::optional<Account> account = readAccount(m_connection, m_employeeCode);
    return account && account->active && account->systemSettings;
}

bool CurrentUser::Active() const
{
    const std::optional<Account> account = readAccount(m_connection, m_employeeCode);
    return account && account->active;
}

bool CurrentUser::HAVE_RIGHTS(const QString &letter) const
{
    const QString l = letter.trimmed();
    return l.size() == 1 && m_rights.contains(l, Qt::CaseInsensitive);
}

QString CurrentUser::ValidateUserID(const QString &employeeCode)
{
    const QString wanted = employeeCode.trimmed();
    if (wanted.isEmpty() || proveInDialog(wanted).isEmpty())
        return {};
    return employeeCode;
}

QString CurrentUser::ProveEmployee()
{
    return proveInDialog(QString());
}

QString CurrentUser::proveInDialog(const QString &fixedCode)
{
    if (!m_connection.isOpen())
        return {};
    QString proved;
    LoginDialog dialog(
        [this, &fixedCode, &proved](const QString &typed, const QString &password) {
            try {
                const std::optional<Account> account
                    = readAccount(m_connection, fixedCode.isEmpty() ? typed : fixedCode);
                if (!proves(account, password))
                    return invalidLogIn();
                proved = account->code;
            } catch (const RadError &e) {
                return e.description();
            }
            return QString();
        },
        hwndParentForm);
    dialog.setEmployeeCode(fixedCode, !fixedCode.isEmpty());
    if (Ui::ShowModal(&dialog) == QDialog::Accepted)
        return proved;
    return {};
}
