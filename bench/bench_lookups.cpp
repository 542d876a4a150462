// Times every lookup - procedure, pick-list fill, service - beside the raw query it runs, on a
// database filled by bench_generate:
//   bench_lookups [--iterations 15] [--budget 10] [--only TEXT] [--plans] [--alone] [--shuffle SEED] <folder>
//   bench_lookups --server host[:port]/db --user U [--server-password-env VAR]
#include "BenchTarget.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "HospitalDb.h"
#include "LookupBench.h"
#include "RadError.h"
#include "SqlEngine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

// Runs the lookup benchmark from the command line: the options are read into a BenchTarget and a
// LookupBench::Settings, a current user is given a connection to the target, and keys found in
// that database decide which patients, visits and requests the lookups ask for. Either the plans
// are printed or the lookups are timed and shown as a table. The order matters: the program is
// pointed at the target before anything opens, and the global user must exist before a connection
// is handed to it. Bad option values end as a RadError, told on stderr with exit code 1.
int main(int argc, char *argv[])
{
    SqlEngine::configureAtStart();
    // Qt picks its platform plugin when QApplication is constructed, so this must come first. A
    // platform already set in the environment is kept, which lets the benchmark run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_lookups"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times every lookup beside the raw query it runs, on a generated hospital database."));
    parser.addHelpOption();
    const QCommandLineOption iterations(QStringLiteral("iterations"),
        QStringLiteral("Calls timed for each median (default 15; fewer when a lookup is slow)."),
        QStringLiteral("n"), QStringLiteral("15"));
    const QCommandLineOption budget(QStringLiteral("budget"),
        QStringLiteral("Seconds a call may take before it is stopped (default 10)."),
        QStringLiteral("seconds"), QStringLiteral("10"));
    const QCommandLineOption only(QStringLiteral("only"),
        QStringLiteral("Time only the lookups whose name holds TEXT."), QStringLiteral("TEXT"));
    const QCommandLineOption plans(QStringLiteral("plans"),
        QStringLiteral(
            "Print each raw query with its values (and on the embedded engine its plan) instead of timing."));
    const QCommandLineOption alone(QStringLiteral("alone"),
        QStringLiteral("Also time each call alone, on a fresh connection, before the lookups run one after "
                       "another; the table then gives both and their ratio."));
    const QCommandLineOption shuffle(QStringLiteral("shuffle"),
        QStringLiteral("Run the lookups in an order shuffled with SEED (the same seed, the same order)."),
        QStringLiteral("SEED"));
    parser.addOptions({ iterations, budget, only, plans, alone, shuffle });
    BenchTarget::addOptions(parser);
    parser.process(app);

    QTextStream out(stdout);
    try {
        BenchTarget target = BenchTarget::fromParser(parser);
        target.pointProgramAt();
        LookupBench::Settings settings;
        bool ok = false;
        // toInt gives 0 and clears ok for text such as "abc" or "2.5", so both tests together
        // refuse everything but whole numbers from 1 up.
        settings.iterations = parser.value(iterations).toInt(&ok);
        if (!ok || settings.iterations < 1)
            throw RadError(QStringLiteral("--iterations takes a whole number above 0."));
        // Fractions of a second are accepted: 0.5 becomes 500 ms. The cast cuts off what is below
        // a millisecond, so 0.0005 becomes 0 and is refused.
        settings.budgetMs = int(parser.value(budget).toDouble(&ok) * 1000);
        if (!ok || settings.budgetMs < 1)
            throw RadError(QStringLiteral("--budget takes a number of seconds."));
        if (parser.isSet(shuffle)) {
            // Seed 0 is refused because a shuffleSeed of 0 stands for an unshuffled run, as the
            // heading of the table below also takes it.
            settings.shuffleSeed = parser.value(shuffle).toUInt(&ok);
            if (!ok || settings.shuffleSeed == 0)
                throw RadError(QStringLiteral("--shuffle takes a whole number above 0."));
        }
        // The callback holds target by reference, so it may be called only while this try block
        // runs. It also needs gCurrentUser, which is made further down but before the run starts.
        if (parser.isSet(alone))
            settings.freshConnection = [&target] { G().gCurrentUser->adoptConnection(target.open()); };
        // Flushed after each lookup, so that progress shows during a long run even when the output
        // is buffered.
        settings.done = [&out](const LookupBench::Result &r) {
            out << "  timed " << r.name << '\n';
            out.flush();
        };

        HospitalDb::registerProcedures();
        G().gCurrentUser = std::make_unique<CurrentUser>();
        G().gCurrentUser->adoptConnection(target.open());
        const SqlConnection &c = G().gCurrentUser->SQLConnection();
        const LookupBench::Keys keys = LookupBench::findKeys(c);
        // Set before the lookups are built, so that code reading the department from the globals
        // works with the same one as the keys.
        G().gRevenueID = keys.department;
        out << QStringLiteral("%1: %2 patients, %3 requests\n")
                   .arg(target.describe())
                   .arg(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster")).toLongLong())
                   .arg(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests"))
                            .toLongLong());
        out << QStringLiteral("Keys: busy patient %1, typical patient %2, surname %3, name '%4', visit %5, "
                              "admission %6, item %7, request %8\n")
                   .arg(keys.busyHospNum, keys.typicalHospNum, keys.surname, keys.busyName, keys.outVisit,
                       keys.admission, keys.item, keys.requestNum);
        out.flush();
        if (parser.isSet(plans)) {
            // The plans are printed after the option checks above, so a bad --iterations or
            // --budget stops this mode too, although nothing is timed.
            out << LookupBench::plans(LookupBench::lookups(keys), parser.value(only));
            // Done while target and the application object still exist; both are destroyed only
            // after the return.
            resetGlobals();
            return 0;
        }
        const QList<LookupBench::Result> results
            = LookupBench::run(LookupBench::lookups(keys), settings, parser.value(only));
        out << '\n'
            << QStringLiteral("Median of up to %1 calls (milliseconds)%2\n")
                   .arg(settings.iterations)
                   .arg(settings.shuffleSeed
                           ? QStringLiteral(", run in the order of seed %1").arg(settings.shuffleSeed)
                           : QString())
            << LookupBench::table(results, settings.budgetMs);
        resetGlobals();
        return 0;
    } catch (const RadError &e) {
        // Errors go to stderr and so stay out of a table redirected to a file. The globals are
        // reset here as well, even when the failure came before a user was made, as with a bad
        // --iterations.
        QTextStream(stderr) << e.description() << '\n';
        resetGlobals();
        return 1;
    }
}
