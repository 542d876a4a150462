// Another program on the same database, for the tests of what one program meets while another
// works: a test runs its own test program again as
//   <test program> OtherProgram <database> hold <ms>    a read held for <ms>, or until the test
//                                                       writes the line "release", then ended
// where <database> is a folder, or --server host:port/name --user USER --server-password-env VAR.
// It says "holding" once it holds the read.
#include "HospitalDb.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

SqlConnection openOtherProgramDatabase(QStringList &args)
{
    if (args.value(0) != QLatin1String("--server"))
        return SqlConnection::openEmbedded(args.takeFirst());
    const auto settings = SqlConnection::ServerSettings::fromAddress(args.value(1));
    if (!settings)
        throw RadError(QStringLiteral("not a server address: ") + args.value(1));
    SqlConnection::ServerSettings s = *settings;
    s.user = args.value(3);
    s.password = qEnvironmentVariable(args.value(5).toLocal8Bit().constData());
    args = args.mid(6);
    return SqlConnection::openServer(s);
}

// Returns once the test wrote "release" on the program's input, or `ms` passed.
void holdUntilReleased(int ms)
{
    // Static: the reader of the input is left blocked in its read when the time passes first.
    static std::mutex mutex;
    static std::condition_variable said;
    static bool released = false;
    std::thread([] {
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
            if (std::strncmp(line, "release", 7) == 0) {
                const std::lock_guard lock(mutex);
                released = true;
                said.notify_all();
                return;
            }
        }
    }).detach();
    std::unique_lock lock(mutex);
    said.wait_for(lock, std::chrono::milliseconds(ms), [] { return released; });
}

void tellTheTest(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int otherProgram(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    HospitalDb::registerProcedures();
    QStringList args = app.arguments().mid(1);
    try {
        const SqlConnection c = openOtherProgramDatabase(args);
        const QString what = args.value(0);
        const int ms = args.value(1).toInt();
        if (what == QLatin1String("hold")) {
            c.beginReadOnly();
            c.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin) + "
                                    "(SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom)"));
            tellTheTest("holding");
            holdUntilReleased(ms);
            c.rollback();
            tellTheTest("released");
            return 0;
        }
    } catch (const RadError &e) {
        tellTheTest(e.description().toUtf8());
        return 1;
    }
    return 2;
}

const bool otherProgramAdded = TestRegistry::add("OtherProgram", otherProgram);

} // namespace
