/*
 * Runs a test class whole or only one shard of it, as the environment says. For a shard, exec
 * starts the same program again as a child that only prints its data tags, turns that output into
 * units, picks every n-th one and passes these to QTest as arguments. The child is told apart by a
 * second environment variable, which exec checks before the shard variable. The split depends on
 * each shard's child listing the same units in the same order.
 */
#include "TestShard.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <cstdio>
#include <vector>

namespace {

const char ShardVariable[] = "RIS_TEST_SHARD";
// Set in the child run that lists the units.
const char ListingVariable[] = "RIS_TEST_SHARD_LISTING";

// The units of the test class, as a run of it of its own lists them; none when that run failed.
std::optional<QStringList> listedUnits(const QString &testClass)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(ShardVariable));
    // With this set, exec in the child lists and returns, so the child never starts a child of its
    // own.
    environment.insert(QLatin1String(ListingVariable), QStringLiteral("1"));
    QProcess listing;
    listing.setProcessEnvironment(environment);
    listing.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    listing.start(QCoreApplication::applicationFilePath(), { testClass });
    // Waits without a time limit; a child that could not start also ends here, since
    // waitForFinished then returns false.
    if (!listing.waitForFinished(-1) || listing.exitStatus() != QProcess::NormalExit
        || listing.exitCode() != 0)
        return std::nullopt;
    return TestShard::units(testClass, listing.readAllStandardOutput());
}

int qExec(QObject *test, const QByteArrayList &arguments)
{
    // These pointers reach into the byte arrays of `arguments`, which must outlive the QTest call.
    std::vector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    return QTest::qExec(test, int(argv.size()), argv.data());
}

} // namespace

std::optional<TestShard::Shard> TestShard::parse(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(R"(^(\d+)/(\d+)$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const Shard shard { m.captured(1).toInt(), m.captured(2).toInt() };
    // Turns away 0/4, 5/4 and 1/0, so a shard that passes has a count of at least 1 and pick
    // always moves forward. A number too large for int reads as 0 and fails here too.
    if (shard.index < 1 || shard.index > shard.count)
        return std::nullopt;
    return shard;
}

QStringList TestShard::units(const QString &testClass, const QByteArray &dataTags)
{
    const QString prefix = testClass + QLatin1Char(' ');
    QStringList units;
    for (const QString &line : QString::fromUtf8(dataTags).split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        QString unit = line.mid(prefix.size());
        // Only the first space becomes a colon, so a tag keeps its own: "rounds half up" becomes
        // "rounds:half up".
        const qsizetype space = unit.indexOf(QLatin1Char(' '));
        if (space > 0)
            unit[space] = QLatin1Char(':');
        if (!unit.isEmpty() && !units.contains(unit))
            units.append(unit);
    }
    return units;
}

QStringList TestShard::pick(const QStringList &units, Shard shard)
{
    QStringList picked;
    // With 7 units, shard 2/3 takes places 1 and 4 counted from 0; a shard numbered above the unit
    // count gets none.
    for (qsizetype i = shard.index - 1; i < units.size(); i += shard.count)
        picked.append(units.at(i));
    return picked;
}

int TestShard::exec(QObject *test, int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(ListingVariable)) {
        // As in a run, the rows are made after initTestCase.
        QMetaObject::invokeMethod(test, "initTestCase", Qt::DirectConnection);
        const int listed = qExec(test, { argv[0], "-datatags" });
        QMetaObject::invokeMethod(test, "cleanupTestCase", Qt::DirectConnection);
        return listed;
    }
    const QString named = qEnvironmentVariable(ShardVariable);
    if (named.isEmpty())
        return QTest::qExec(test, argc, argv);
    const QString testClass = QString::fromLatin1(test->metaObject()->className());
    const std::optional<Shard> shard = parse(named);
    const std::optional<QStringList> all = shard ? listedUnits(testClass) : std::nullopt;
    if (!all) {
        std::fprintf(stderr, "%s=%s: %s\n", ShardVariable, qPrintable(named),
            shard ? "the test functions and rows could not be listed" : "not a shard i/n");
        return 1;
    }
    const QStringList picked = pick(*all, *shard);
    std::printf("Shard %d of %d of %s: %lld of its %lld test functions and rows\n", shard->index,
        shard->count, qPrintable(testClass), qlonglong(picked.size()), qlonglong(all->size()));
    std::fflush(stdout);
    // QTest runs every function when it is given none.
    if (picked.isEmpty())
        return 0;
    QByteArrayList arguments;
    // The caller's program name and options stay in front of the picked units.
    for (int i = 0; i < argc; ++i)
        arguments.append(argv[i]);
    for (const QString &unit : picked)
        arguments.append(unit.toUtf8());
    return qExec(test, arguments);
}
