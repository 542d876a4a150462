/*
 * Checks the help answers in two ways: ProgramHelp is called directly with argument lists, while
 * run.sh and the database tool are started as child processes through run. Their exit code must be
 * 0 and their standard output must hold the expected words.
 */
#include "ProgramHelp.h"
#include "SourcePaths.h"

#include <QProcess>
#include <QtTest>

// What the two commands and the tools answer to --help: they say how they are used and start
// nothing, so no log-in, build or database follows the question.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void programAnswersHelpWithoutStarting_data();
    void programAnswersHelpWithoutStarting();
    void runScriptAnswersHelpWithoutBuilding();
    void databaseToolNamesTheDemoPasswordVariable();
};

namespace {

struct Run
{
    // Stays -1 when the program did not finish, so a comparison with 0 fails.
    int exitCode = -1;
    QString out;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False when the program cannot start as well as after 30 seconds. The second wait lets the
    // killed process end before QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // Only standard output is kept, so help printed to standard error would fail the tests.
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()) };
}

} // namespace

void TestCommandLine::programAnswersHelpWithoutStarting_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("asked");
    QTest::newRow("--help") << QStringList { "radiology", "--help" } << true;
    // The lists start with the program name, as argv does; -h must be found behind an option and
    // its value.
    QTest::newRow("-h after a Qt option")
        << QStringList { "radiology", "-platform", "offscreen", "-h" } << true;
    QTest::newRow("no option") << QStringList { "radiology" } << false;
    QTest::newRow("a Qt option") << QStringList { "radiology", "-platform", "offscreen" } << false;
}

void TestCommandLine::programAnswersHelpWithoutStarting()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, asked);
    QCOMPARE(ProgramHelp::asked(arguments), asked);
    const QString help = ProgramHelp::text();
    for (const char *named : { "Usage: radiology", "RIS_DATABASE_FOLDER", "KORVANRADIOLOGY.ini", "--help" })
        QVERIFY2(help.contains(QLatin1String(named)), named);
}

void TestCommandLine::runScriptAnswersHelpWithoutBuilding()
{
    const Run answered = run(SourcePaths::file(QStringLiteral("run.sh")), { QStringLiteral("--help") });
    QCOMPARE(answered.exitCode, 0);
    // The usage line has to come first, so build output printed before it would fail here.
    QVERIFY2(answered.out.startsWith(QStringLiteral("Usage: ./run.sh")), qPrintable(answered.out));
    for (const char *named : { "RIS_DEMO_PASSWORD", "RIS_DATABASE_FOLDER", "To get new passwords" })
        QVERIFY2(answered.out.contains(QLatin1String(named)), named);
}

void TestCommandLine::databaseToolNamesTheDemoPasswordVariable()
{
    const Run answered = run(SourcePaths::hospitalDbCreate(), { QStringLiteral("--help") });
    QCOMPARE(answered.exitCode, 0);
    QVERIFY2(answered.out.contains(QStringLiteral("--password-env")), qPrintable(answered.out));
    QVERIFY2(answered.out.contains(QStringLiteral("RIS_DEMO_PASSWORD")), qPrintable(answered.out));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
