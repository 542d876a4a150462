#pragma once

#include "TestShard.h"

#include <QtTest/qtest.h>

// The tests of a folder are one program (tests/CMakeLists.txt). Each test source still ends with
// QTEST_MAIN(TestClass) (or QTEST_GUILESS_MAIN, QTEST_APPLESS_MAIN), which here registers the
// class instead of defining main(); the program's main() (TestMain.cpp) runs the class its first
// argument names, with the rest of the arguments given to QTest as before:
//   tests_charging TestMarkup -v2
// or, with RIS_TEST_SHARD set, only a shard of the class (TestShard.h).
namespace TestRegistry {

using Entry = int (*)(int argc, char *argv[]);

// Registers `entry` under `testClass`; returns true so that a static can hold the call.
bool add(const char *testClass, Entry entry);

} // namespace TestRegistry

// Qt's QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN expand to this one, with the same
// body as Qt's, in a function of the class's own.
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                  \
    static int risTestEntry_##TestObject(int argc, char *argv[])                                             \
    {                                                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return TestShard::exec(&tc, argc, argv);                                                             \
    }                                                                                                        \
    static const bool risTestAdded_##TestObject = TestRegistry::add(#TestObject, risTestEntry_##TestObject);
