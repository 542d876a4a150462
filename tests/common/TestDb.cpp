#include "TestDb.h"

#include "Clock.h"
#include "Components.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "LoginDialog.h"
#include "Passwords.h"
#include "RadError.h"
#include "Settings.h"
#include "SourcePaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <latch>
#include <map>
#include <thread>

namespace {

const char *const PasswordVariable = "RIS_TEST_PG_PASSWORD";

// A test program that runs against PostgreSQL without a server is skipped as a whole (ctest
// reads exit code 77 as skipped); in CI, which must start the server, it fails.
[[noreturn]] void noServer(const QString &why)
{
    const bool ci = qEnvironmentVariable("CI") == QLatin1String("true");
    std::fprintf(stderr,
        "%s: this test runs against PostgreSQL, but %s. ./test.sh starts a test server, and so "
        "does scripts/pg-with-test-server.sh <command>.\n",
        ci ? "FAIL" : "SKIP", qPrintable(why));
    std::fflush(stderr);
    std::_Exit(ci ? 1 : 77);
}

SqlConnection::ServerSettings testServer()
{
    const QString address = qEnvironmentVariable("RIS_TEST_PG");
    if (address.isEmpty())
        noServer(QStringLiteral("no test server is set (RIS_TEST_PG)"));
    std::optional<SqlConnection::ServerSettings> server = SqlConnection::ServerSettings::fromAddress(address);
    if (!server)
        noServer(QStringLiteral("RIS_TEST_PG is not host[:port]/database: %1").arg(address));
    server->user = qEnvironmentVariable("RIS_TEST_PG_USER");
    server->passwordVariable = QLatin1String(PasswordVariable);
    server->password = qEnvironmentVariable(PasswordVariable);
    return *server;
}

// The connection to the server's own database, through which each test makes and drops its
// databases. Closed with the application, before the database driver goes.
SqlConnection *serverConnection = nullptr;
QStringList serverTemplates;
QStringList databasesToDrop;

void dropDatabase(const QString &name);

void closeServerConnection()
{
    for (const QString &name : std::exchange(databasesToDrop, {}) + std::exchange(serverTemplates, {}))
        dropDatabase(name);
    delete std::exchange(serverConnection, nullptr);
}

const SqlConnection &server()
{
    // A test that restarted the server, or ended every session on it, left this one closed.
    if (serverConnection && !serverConnection->isOpen())
        *serverConnection = SqlConnection::openServer(testServer());
    if (!serverConnection) {
        try {
            serverConnection = new SqlConnection(SqlConnection::openServer(testServer()));
        } catch (const DbError &e) {
            noServer(QStringLiteral("the test server cannot be reached: %1").arg(e.description()));
        }
        qAddPostRoutine(closeServerConnection);
    }
    return *serverConnection;
}

// Runs `work` on the server's own connection, again on a new one when the server had ended it.
template <typename Work> auto onServer(Work work)
{
    try {
        return work(server());
    } catch (const DbError &) {
        if (serverConnection->isOpen())
            throw;
        return work(server());
    }
}

void dropDatabase(const QString &name)
{
    onServer([&](const SqlConnection &c) {
        return c.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    });
}

// A test's database is dropped once the server has let go of its connections; a drop that
// waits for them costs a tenth of a second.
void dropWhenUnused(const QString &name)
{
    databasesToDrop.append(name);
    const Rows inUse = onServer([](const SqlConnection &c) {
        return c.query(
            QStringLiteral("SELECT DISTINCT datname FROM pg_stat_activity WHERE datname IS NOT NULL"));
    });
    QStringList busy;
    for (int i = 0; i < inUse.count(); ++i)
        busy.append(inUse.text(i, 0));
    for (const QString &database : std::exchange(databasesToDrop, {})) {
        if (busy.contains(database))
            databasesToDrop.append(database);
        else
            dropDatabase(database);
    }
}

// A new database on the test server, a copy of `templateName` when given. Names are made of
// the process id and a count, so test programs running at once never meet.
QString newServerDatabase(const QString &templateName = {})
{
    static int count = 0;
    const QString name
        = QStringLiteral("ris_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
    dropDatabase(name);
    if (templateName.isEmpty()) {
        server().execute(QStringLiteral("CREATE DATABASE %1").arg(name));
        return name;
    }
    // Copying the files is many times faster than writing the copy through the log, which
    // PostgreSQL 15 does by default.
    static const bool fileCopy = server().scalar(QStringLiteral("SHOW server_version_num")).toInt() >= 150000;
    server().execute(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
            .arg(name, templateName, fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
    return name;
}

// A ctest run makes the databases every test starts from once, before the tests (the
// testdb_templates fixtures), and names their folder in RIS_TEST_TEMPLATES. A test program run on
// its own makes its own, once per engine and content.
QString sharedTemplates()
{
    return qEnvironmentVariable("RIS_TEST_TEMPLATES");
}

QString contentName(TestDb::Content content)
{
    return content == TestDb::Demo ? QStringLiteral("demo") : QStringLiteral("empty");
}

QString sharedEmbeddedTemplate(TestDb::Content content)
{
    return QDir(sharedTemplates()).filePath(QStringLiteral("sqlite-") + contentName(content));
}

// Named after the build folder too, so that build folders sharing one server keep theirs apart.
QString sharedServerTemplate(TestDb::Content content)
{
    const QByteArray folder = QDir(sharedTemplates()).absolutePath().toUtf8();
    return QStringLiteral("ris_template_%1_%2")
        .arg(contentName(content),
            QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(8)));
}

// Demo passwords are hashed at the lowest cost the check accepts: the tests log in often.
void createOnServer(const QString &database, TestDb::Content content)
{
    SqlConnection::ServerSettings settings = testServer();
    settings.database = database;
    HospitalDb::createOnServer(
        settings, content == TestDb::Demo, TestDb::password(), HospitalDb::PasswordCost::Lowest);
}

void createEmbedded(const QString &folder, TestDb::Content content)
{
    HospitalDb::createEmbedded(
        folder, content == TestDb::Demo, TestDb::password(), HospitalDb::PasswordCost::Lowest);
}

QString serverTemplate(TestDb::Content content)
{
    static QHash<int, QString> made;
    if (!made.contains(content)) {
        const QString shared = sharedServerTemplate(content);
        if (!sharedTemplates().isEmpty()
            && server()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), { shared })
                    .toInt()
                == 1) {
            made.insert(content, shared);
        } else {
            const QString own = newServerDatabase();
            serverTemplates.append(own);
            createOnServer(own, content);
            made.insert(content, own);
        }
    }
    return made.value(content);
}

QString embeddedTemplate(TestDb::Content content)
{
    static std::map<int, QTemporaryDir> made;
    if (!sharedTemplates().isEmpty()) {
        const QString shared = sharedEmbeddedTemplate(content);
        if (QFileInfo::exists(shared))
            return shared;
    }
    if (!made.contains(content))
        createEmbedded(made[content].path(), content);
    return made.at(content).path();
}

void copyFiles(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QString &file : source.entryList(QDir::Files))
        QFile::copy(source.filePath(file), QDir(to).filePath(file));
}

} // namespace

SqlConnection::Engine TestDb::engine()
{
    return qEnvironmentVariable("RIS_TEST_ENGINE") == QLatin1String("postgres")
        ? SqlConnection::Engine::PostgreSQL
        : SqlConnection::Engine::SQLite;
}

void TestDb::makeTemplates(SqlConnection::Engine engine)
{
    if (sharedTemplates().isEmpty())
        throw RadError(QStringLiteral("RIS_TEST_TEMPLATES names no folder for the template databases."));
    for (const Content content : { Empty, Demo }) {
        if (engine == SqlConnection::Engine::PostgreSQL) {
            const QString name = sharedServerTemplate(content);
            dropDatabase(name);
            server().execute(QStringLiteral("CREATE DATABASE %1").arg(name));
            createOnServer(name, content);
            continue;
        }
        // Made beside and renamed into place: a folder of that name is always whole.
        const QString folder = sharedEmbeddedTemplate(content);
        const QString making = folder + QStringLiteral(".making");
        QDir(making).removeRecursively();
        createEmbedded(making, content);
        if (!QDir(folder).removeRecursively() || !QDir().rename(making, folder))
            throw RadError(QStringLiteral("The template database %1 could not be put in place.").arg(folder));
    }
}

bool TestDb::serverIsSet()
{
    return !qEnvironmentVariable("RIS_TEST_PG").isEmpty();
}

TestDb::TestDb(Content content, SqlConnection::Engine engine)
{
    resetState();
    // The templates' users are hashed at the lowest cost: today's cost must match it, or every
    // log-in would hash the password again at the normal one.
    Passwords::setCost(Passwords::Cost::Lowest);
    Settings::setStoreFolder(QDir(m_dir.path()).filePath(QStringLiteral("settings")));
    Settings::setProgramFolder(m_dir.path());
    qputenv("RIS_DATABASE_FOLDER", m_dir.path().toLocal8Bit());
    // The program folder holds the desktop-agent characters.
    const QDir agents(SourcePaths::file(QStringLiteral("resources/agent")));
    for (const QString &file : agents.entryList({ QStringLiteral("*.acs") }, QDir::Files))
        QFile::copy(agents.filePath(file), QDir(m_dir.path()).filePath(file));

    HospitalDb::registerProcedures();
    if (engine == SqlConnection::Engine::PostgreSQL) {
        m_server = testServer();
        m_server->database = newServerDatabase(content == Bare ? QString() : serverTemplate(content));
        pointSettingsAtDatabase();
    } else if (content != Bare) {
        copyFiles(embeddedTemplate(content), m_dir.path());
    }
}

TestDb::~TestDb()
{
    resetState();
    if (m_server) {
        try {
            dropWhenUnused(m_server->database);
        } catch (const DbError &e) {
            qWarning("Test database %s was not dropped: %s", qPrintable(m_server->database), e.what());
        }
    }
}

void TestDb::resetState()
{
    resetGlobals();
    Ui::setMsgBoxResponder({});
    Ui::setModalResponder({});
    Clock::setFixed({});
    Components::setCreateFailure({}, false);
}

// The program finds the server through its settings, and the password through the variable
// they name.
void TestDb::pointSettingsAtDatabase() const
{
    const QString app = QStringLiteral("KORVANRADIOLOGY");
    const QString section = QStringLiteral("DATABASE");
    Settings::SaveSetting(app, section, QStringLiteral("Engine"), QStringLiteral("server"));
    Settings::SaveSetting(app, section, QStringLiteral("Host"), m_server->host);
    Settings::SaveSetting(app, section, QStringLiteral("Port"), QString::number(m_server->port));
    Settings::SaveSetting(app, section, QStringLiteral("Name"), m_server->database);
    Settings::SaveSetting(app, section, QStringLiteral("User"), m_server->user);
    Settings::SaveSetting(app, section, QStringLiteral("PasswordEnv"), m_server->passwordVariable);
}

QList<HospitalDb::DemoUser> TestDb::createAgain(bool demo, const QString &demoPassword) const
{
    if (m_server)
        return HospitalDb::createOnServer(*m_server, demo, demoPassword);
    return HospitalDb::createEmbedded(m_dir.path(), demo, demoPassword);
}

QStringList TestDb::toolArguments() const
{
    if (!m_server)
        return { m_dir.path() };
    return { QStringLiteral("--server"), m_server->address(), QStringLiteral("--user"), m_server->user,
        QStringLiteral("--server-password-env"), m_server->passwordVariable };
}

SqlConnection TestDb::open() const
{
    // A bare database is made by its first opening, as the creation tool makes one.
    return m_server ? SqlConnection::openServer(*m_server)
                    : SqlConnection::openEmbedded(m_dir.path(), SqlConnection::Missing::Create);
}

bool TestDb::loseConnection(SqlConnection &session) const
{
    if (session.engine() == SqlConnection::Engine::SQLite) {
        session.Close();
        return true;
    }
    const QVariant pid = session.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    return open()
        .scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000)"), { pid })
        .toBool();
}

QString TestDb::onTwoWorkstations(const std::function<void(int, const SqlConnection &)> &work) const
{
    std::exception_ptr failure[2];
    std::latch start(2);
    const auto workstation = [&](int w) {
        try {
            // A connection belongs to the thread that opened it.
            const SqlConnection c = open();
            start.arrive_and_wait();
            work(w, c);
        } catch (...) {
            failure[w] = std::current_exception();
        }
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    for (const std::exception_ptr &f : failure) {
        if (!f)
            continue;
        try {
            std::rethrow_exception(f);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }
    return {};
}

SqlConnection &TestDb::connection() const
{
    return G().gCurrentUser->SQLConnection();
}

bool TestDb::logIn(const QString &employeeCode)
{
    if (!G().gCurrentUser)
        G().gCurrentUser = std::make_unique<CurrentUser>();
    G().gCurrentUser->setLocation(DatabaseLocation::fromSettings());
    return G().gCurrentUser->LogIn(employeeCode, password()).isEmpty();
}

void TestDb::answerLogIn(const QString &employeeCode, std::function<int(QDialog *)> others)
{
    Ui::setModalResponder([employeeCode, others](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        if (!login)
            return others ? others(dialog) : int(QDialog::Rejected);
        login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(employeeCode);
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password());
        login->cmdOK_Click();
        return login->result();
    });
}

void TestDb::failBoxInTransaction(const Ui::MsgBoxCall &call)
{
    const int depth = G().gCurrentUser ? G().gCurrentUser->SQLConnection().transactionDepth() : 0;
    if (depth > 0)
        QTest::qFail(qPrintable(QStringLiteral("A box was asked inside a transaction (depth %1): %2")
                                    .arg(depth)
                                    .arg(call.text)),
            __FILE__, __LINE__);
}

void TestDb::recordMessages(std::function<int(const Ui::MsgBoxCall &)> answer)
{
    Ui::setMsgBoxResponder([this, answer](const Ui::MsgBoxCall &call) {
        failBoxInTransaction(call);
        m_messages.append(call);
        return answer ? answer(call) : int(Ui::OK);
    });
}

QStringList TestDb::messageTexts() const
{
    QStringList texts;
    for (const auto &m : m_messages)
        texts.append(m.text);
    return texts;
}
