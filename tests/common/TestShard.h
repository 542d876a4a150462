#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

class QObject;

// A long test class can run as several ctest entries, each a shard of it (RIS_TEST_SHARD=i/n,
// counted from 1; see tests/CMakeLists.txt). Its units are its test functions, and each row of a
// function with rows, as QTest's -datatags lists them (in a child run of the same class, after its
// initTestCase, since rows may be made from what it sets up): shard i runs the units whose place
// in that list leaves i - 1 over when divided by n, so that the n shards together run each unit
// once, however many functions and rows are added later.
namespace TestShard {

struct Shard
{
    int index = 0; // counted from 1
    int count = 0;
};

// The shard "i/n" names; none when the text is no such shard.
std::optional<Shard> parse(const QString &text);
// The units of `testClass` in QTest's -datatags output, as QTest arguments ("function" or
// "function:tag"), each once and in the order listed.
QStringList units(const QString &testClass, const QByteArray &dataTags);
// The units `shard` runs.
QStringList pick(const QStringList &units, Shard shard);

// Runs the test object as QTest::qExec does, or only the shard RIS_TEST_SHARD names.
int exec(QObject *test, int argc, char *argv[]);

} // namespace TestShard
