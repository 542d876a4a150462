// Fills a database with a hospital's worth of generated patients and requests:
//   bench_generate [--scale 1] [--seed N] [--end-date yyyy-MM-dd] [--heavy-skew] <folder>
//   bench_generate --server host[:port]/db --user U [--server-password-env VAR]
// A database without a schema is first created with the demo data, as hospitaldb-create --demo
// makes it (--password-env VAR gives the demo users that password).
#include "BenchData.h"
#include "BenchTarget.h"
#include "HospitalDb.h"
#include "RadError.h"
#include "SqlEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

// Everything after the command line is parsed runs in one try block, so a bad option value and a
// failure in the database work leave the same way: the RadError's text goes to stderr and the exit
// code is 1. The options are checked before the database is opened, so a mistyped value stops the
// run before anything is written.
int main(int argc, char *argv[])
{
    SqlEngine::configureAtStart();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_generate"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills a demo hospital database with generated patients, registrations, requests, results and "
        "charge slips: at scale 1, 200 000 patients, 300 000 out-patient visits, 60 000 admissions and "
        "1 000 000 requests over five years. The same seed, scale and end date give the same data."));
    parser.addHelpOption();
    const QCommandLineOption scale(QStringLiteral("scale"),
        QStringLiteral("Share of the full size (default 1)."), QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the random numbers."),
        QStringLiteral("number"), QStringLiteral("20240307"));
    const QCommandLineOption endDate(QStringLiteral("end-date"),
        QStringLiteral("The last day of the five years (default today)."), QStringLiteral("yyyy-MM-dd"));
    const QCommandLineOption passwordEnv(QStringLiteral("password-env"),
        QStringLiteral("A new demo database gives every demo user the password held in VAR."),
        QStringLiteral("VAR"));
    const QCommandLineOption heavySkew(QStringLiteral("heavy-skew"),
        QStringLiteral("A heavier skew: a third of the registrations without any radiology request, and one "
                       "request in ten of every year left open, never charged."));
    parser.addOptions({ scale, seed, endDate, passwordEnv, heavySkew });
    BenchTarget::addOptions(parser);
    // process() ends the program by itself on --help or an unknown option, so the code below sees
    // only options declared above. It does not check their values; that is done one by one in the
    // try block.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        BenchTarget target = BenchTarget::fromParser(parser);
        BenchData::Options options;
        bool ok = false;
        options.scale = parser.value(scale).toDouble(&ok);
        if (!ok)
            throw RadError(QStringLiteral("--scale takes a number, such as 0.01."));
        // Only a whole number that fits 64 bits without a sign gets through: "1.5" or "abc" clears
        // ok and is refused.
        options.seed = parser.value(seed).toULongLong(&ok);
        if (!ok)
            throw RadError(QStringLiteral("--seed takes a whole number."));
        // Without the option, options.endDate keeps the value BenchData::Options starts with. A
        // date the calendar does not have, such as 2023-02-30, parses as invalid and is refused.
        if (parser.isSet(endDate)) {
            options.endDate = QDate::fromString(parser.value(endDate), Qt::ISODate);
            if (!options.endDate.isValid())
                throw RadError(QStringLiteral("--end-date takes a date as yyyy-MM-dd."));
        }
        options.heavySkew = parser.isSet(heavySkew);
        // Started before the database is opened, so the time in the closing line includes creating
        // the demo data as well as generating.
        QElapsedTimer clock;
        clock.start();
        // The callback holds out and clock by reference; both live until generate() has returned.
        // At 12 345 ms it prints "  12.3 s" and the message, flushed at once so that a long run
        // shows where it is.
        options.progress = [&out, &clock](const QString &what) {
            out << QStringLiteral("%1 s  %2\n").arg(clock.elapsed() / 1000.0, 6, 'f', 1).arg(what);
            out.flush();
        };
        QString password;
        // The option carries the name of a variable, which keeps the password itself off the
        // command line. An unset variable and an empty one look the same here, and both are
        // refused.
        if (parser.isSet(passwordEnv)) {
            password = qEnvironmentVariable(parser.value(passwordEnv).toLocal8Bit().constData());
            if (password.isEmpty())
                throw RadError(
                    QStringLiteral("The environment variable %1 is not set.").arg(parser.value(passwordEnv)));
        }

        HospitalDb::registerProcedures();
        const SqlConnection c = target.open();
        // An empty list skips the log-in table and goes straight on to generating.
        const QList<HospitalDb::DemoUser> users = HospitalDb::create(c, true, password);
        if (!users.isEmpty()) {
            out << "Demo database created. Demo log-ins:\n";
            // A password taken from the variable is not echoed; the line names the variable
            // instead.
            for (const HospitalDb::DemoUser &u : users)
                out << QStringLiteral("  %1  %2\n")
                           .arg(u.employeeCode, -8)
                           .arg(password.isEmpty()
                                   ? u.password
                                   : QStringLiteral("(from %1)").arg(parser.value(passwordEnv)));
        }
        // Shows the values in force, defaults included. The end date matters most: a run that took
        // today's date can be repeated later only by passing the date printed here.
        out << QStringLiteral("Generating into %1, scale %2, seed %3, five years to %4%5\n")
                   .arg(target.describe())
                   .arg(options.scale)
                   .arg(options.seed)
                   .arg(options.endDate.toString(Qt::ISODate))
                   .arg(options.heavySkew ? QStringLiteral(", heavier skew") : QString());
        const BenchData::Counts n = BenchData::generate(c, options);
        out << QStringLiteral("Done in %1 s: %2 patients, %3 out-patient visits, %4 admissions, %5 requests, "
                              "%6 results, %7 charge slips; %8 rows in all.\n")
                   .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                   .arg(n.patients)
                   .arg(n.outPatients)
                   .arg(n.inPatients)
                   .arg(n.requests)
                   .arg(n.results)
                   .arg(n.chargeSlips)
                   .arg(n.rows);
        return 0;
    } catch (const RadError &e) {
        err << e.description() << '\n';
        return 1;
    }
}
