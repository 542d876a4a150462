#include "SqlEngine.h"
#include "TestRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

std::map<std::string, TestRegistry::Entry> &registeredTests()
{
    static std::map<std::string, TestRegistry::Entry> tests;
    return tests;
}

} // namespace

bool TestRegistry::add(const char *testClass, Entry entry)
{
    if (!registeredTests().emplace(testClass, entry).second) {
        std::fprintf(stderr, "The test class %s is registered twice.\n", testClass);
        std::abort();
    }
    return true;
}

// Runs the test class named by the first argument, with the program's name and the remaining
// arguments: ctest calls each test of the folder this way.
int main(int argc, char *argv[])
{
    SqlEngine::configureAtStart();
    const auto &tests = registeredTests();
    const auto found = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "Usage: %s <test class> [QTest arguments]\nTest classes:\n", argv[0]);
        for (const auto &[name, entry] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
