// A test program for the runs that tools/verdict_test.cpp makes of it: two
// suites whose tests pass, a disabled test, and a test that does as
// DD_PROBE_ROLE says ("skip", "skip without reason"; "wait": writes its pid
// and a line break to the file DD_PROBE_PID_FILE names, then waits to be
// killed; "exit 3 at exit": passes, and the program exits 3 after main
// returns; "fork, go on": forks a child that goes on with the run, as a
// child whose exec failed might, then waits for it and _exits 0; else it
// passes).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

TEST(Variant, Passes) {}

TEST(Variant, PassesToo) {}

TEST(Other, DoesAsItsRoleSays) {
    const char* role = std::getenv("DD_PROBE_ROLE");
    const std::string r = role ? role : "";
    if (r == "skip") GTEST_SKIP() << "its role is to skip";
    if (r == "skip without reason") GTEST_SKIP();
    if (r == "wait") {
        std::ofstream(std::getenv("DD_PROBE_PID_FILE")) << ::getpid() << "\n" << std::flush;
        for (int i = 0; i < 600; ++i) ::sleep(1);
        ADD_FAILURE() << "not killed in 10 minutes";
    }
    if (r == "exit 3 at exit") std::atexit([] { std::_Exit(3); });
    if (r == "fork, go on") {
        const pid_t child = ::fork();
        if (child == 0) return;
        ASSERT_GT(child, 0);
        ::waitpid(child, nullptr, 0);
        ::_exit(0);
    }
}

TEST(Other, DISABLED_IsLeftOut) { ADD_FAILURE() << "a disabled test ran"; }
