// A test program for the runs that tools/verdict_test.cpp makes of it: two
// suites whose tests pass, a disabled test, and a test that does as
// DD_PROBE_ROLE says ("skip", "skip without reason"; else it passes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Variant, Passes) {}

TEST(Variant, PassesToo) {}

TEST(Other, DoesAsItsRoleSays) {
    const char* role = std::getenv("DD_PROBE_ROLE");
    const std::string r = role ? role : "";
    if (r == "skip") GTEST_SKIP() << "its role is to skip";
    if (r == "skip without reason") GTEST_SKIP();
}

TEST(Other, DISABLED_IsLeftOut) { ADD_FAILURE() << "a disabled test ran"; }
