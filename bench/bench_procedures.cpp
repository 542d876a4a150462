// Times the same stored-procedure calls on the embedded database and on PostgreSQL, each on a
// demo database with a few thousand requests. PostgreSQL is timed when a test server is set
// (RIS_TEST_PG, RIS_TEST_PG_USER, RIS_TEST_PG_PASSWORD); scripts/pg-with-test-server.sh starts
// one: scripts/pg-with-test-server.sh build/bench/bench_procedures [iterations]
#include "SqlConnection.h"
#include "SqlEngine.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <optional>

namespace {

// Measures the mean time of a fixed list of stored-procedure calls on one or two database engines
// and prints them side by side. For each engine a demo database is made and seeded with the same
// rows, then every call in the list is run a few times untimed and after that in a timed loop. The
// results carry no names: they are matched to the calls by position, so the timing and the
// printing must walk the same list in the same order. The seeded rows and the arguments in the
// list belong together, since some calls ask for patients that only the seeding adds.
struct Call
{
    const char *what;
    QString procedure;
    QStringList args;
};

QStringList settingsSave()
{
    // All 82 arguments start as "0" and three are then replaced. The indexes count from 0, so
    // args[4] is the procedure's fifth argument. The first one is "2" here, where the call that
    // reads the row passes "1".
    QStringList args;
    for (int p = 1; p <= 82; ++p)
        args.append(QStringLiteral("0"));
    args[0] = QStringLiteral("2");
    args[1] = QStringLiteral("XR");
    args[4] = QStringLiteral("ADMIN01");
    return args;
}

const QList<Call> &calls()
{
    // Built once and shared, so both engines get identical arguments and an index means the same
    // call everywhere. H00042 and OP00042 exist because the seeding gives patient rows to numbers
    // 0 to 499; a smaller seed must still reach 42.
    static const QList<Call> list {
        { "read a department's settings row", QStringLiteral("RADIOLOGY..Sp_RadioSetup"), { "1", "XR" } },
        { "save a department's settings row", QStringLiteral("RADIOLOGY..Sp_RadioSetup"), settingsSave() },
        { "open a log-in row", QStringLiteral("Radiology..SP_Radiology_UserLogin"),
            { "", "CLERK01", "LogIn:", "3/7/2024 2:05:09 PM", "" } },
        { "append to the activity trail", QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks"),
            { "CLERK01", "Click Save; " } },
        { "holidays of today", QStringLiteral("Radiology..CheckIfHoliday"), {} },
        { "doctor's name", QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), { "D0001" } },
        { "patient with age", QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), { "H00042" } },
        { "patient class", QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"), { "OP00042" } },
        { "used charge-slip numbers (3000)", QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), {} },
    };
    return list;
}

void seed(const SqlConnection &c)
{
    // One transaction holds all 4,000 inserts (3,000 requests, 500 patients, 500 visits), which
    // spares a commit for each row.
    Transaction t(c);
    for (int i = 0; i < 3000; ++i) {
        // Padded to five digits: 42 gives H00042, the form the calls use. The reference numbers
        // run from C1000X to C3999X, so none repeats.
        const QString hospNum = QStringLiteral("H%1").arg(i, 5, 10, QLatin1Char('0'));
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, TransDate, ItemID, RevenueID, "
                           "HospNum, Status) VALUES (?, ?, 'X001', 'XR', ?, 'X')"),
            { QStringLiteral("C%1X").arg(1000 + i), QStringLiteral("2024-03-07 10:00:00"), hospNum });
        if (i < 500) {
            c.execute(
                QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, BirthDate) "
                               "VALUES (?, 'Tan', 'Lea', '1990-05-17')"),
                { hospNum });
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, PatientClass) "
                                     "VALUES (?, ?, 'P')"),
                { QStringLiteral("OP%1").arg(i, 5, 10, QLatin1Char('0')), hospNum });
        }
    }
    t.commit();
}

// Microseconds per call of each procedure.
QList<double> timeCalls(SqlConnection::Engine engine, int iterations)
{
    // Each engine starts from its own database, so rows written by the calls on one don't affect
    // the other. The connection is declared after db and is therefore closed before db is
    // destroyed.
    const TestDb db(TestDb::Demo, engine);
    const SqlConnection c = db.open();
    seed(c);
    QList<double> times;
    for (const Call &call : calls()) {
        // Ten untimed calls keep one-time costs of a first call out of the figure. Calls that
        // write do so here too, so with 200 iterations each runs 210 times.
        for (int i = 0; i < 10; ++i)
            c.callProc(call.procedure, call.args);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < iterations; ++i)
            c.callProc(call.procedure, call.args);
        // Nanoseconds to microseconds, then divided by the calls: 4,000,000 ns over 200 iterations
        // gives 20.0. This is a mean, so a single slow call raises it.
        times.append(double(timer.nsecsElapsed()) / 1000.0 / iterations);
    }
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    SqlEngine::configureAtStart();
    QCoreApplication app(argc, argv);
    // Text that is no number turns into 0, so it gets the usage message just as 0 or a negative
    // count does, before any database is made.
    const int iterations = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    if (iterations <= 0) {
        std::fprintf(stderr, "usage: bench_procedures [iterations]\n");
        return 2;
    }
    const QList<double> embedded = timeCalls(SqlConnection::Engine::SQLite, iterations);
    // Stays empty when no test server is set; the PostgreSQL column then shows "-" and the closing
    // note is printed, while the exit code is still 0.
    std::optional<QList<double>> server;
    if (TestDb::serverIsSet())
        server = timeCalls(SqlConnection::Engine::PostgreSQL, iterations);

    std::printf("%d calls each, microseconds per call\n", iterations);
    std::printf("%-36s %10s %12s\n", "procedure", "SQLite", "PostgreSQL");
    for (int i = 0; i < calls().size(); ++i) {
        // at(i) is valid because timeCalls appends exactly one time for each entry of calls(), in
        // that order.
        const QString onServer = server ? QString::number(server->at(i), 'f', 1) : QStringLiteral("-");
        std::printf("%-36s %10.1f %12s\n", calls().at(i).what, embedded.at(i), qPrintable(onServer));
    }
    if (!server)
        std::printf("PostgreSQL not timed: no test server is set (RIS_TEST_PG); "
                    "run through scripts/pg-with-test-server.sh.\n");
    return 0;
}
