#include "RadError.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <cstdio>

// Makes the template databases of the engine RIS_TEST_ENGINE names, once per ctest run, before
// the tests that copy them (the testdb_templates fixtures in tests/common/CMakeLists.txt).
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        TestDb::makeTemplates(TestDb::engine());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "The template databases could not be made: %s\n", e.what());
        return 1;
    }
    return 0;
}
