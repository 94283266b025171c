// What ctest counts a test as: its exit status says, whatever it printed
// (tests/support/main.cpp, tests/support/verdict.cmake); what scripts/test
// reads from ctest's report and log (scripts/skips.awk); and that a run of
// ctest's or of .ci/each-test is whole, whatever GoogleTest's settings in the
// environment say, and fails where a test skips without saying why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/files.h"
#include "../support/process.h"
#include "../support/scoped.h"

namespace {

namespace fs = std::filesystem;

// What a run of another test prints where it skips, as a test that ran it
// (expectRunClosed, say) quotes it.
constexpr const char* otherSkipped =
    "[ RUN      ] Other.Test\n"
    "other_test.cpp:1: Skipped\n"
    "its reason\n"
    "[  SKIPPED ] Other.Test (0 ms)\n";

// Our environment without GoogleTest's settings (GTEST_*, TESTBRIDGE_*),
// with `more`.
std::vector<std::string> environmentWith(const std::vector<std::string>& more) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("GTEST_", 0) != 0 && entry.rfind("TESTBRIDGE_", 0) != 0 && entry.rfind("DD_VERDICT_ROLE=", 0) != 0 &&
            entry.rfind("DD_PROBE_ROLE=", 0) != 0)
            env.push_back(entry);
    }
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

// Settings of GoogleTest's in the environment that would narrow or empty a
// run: a filter that leaves out every test or all but a suite, and shards
// that leave out the test asked for.
const std::vector<std::vector<std::string>> narrowing = {
    {"GTEST_FILTER=-*"},
    {"GTEST_FILTER=Variant.*"},
    {"TESTBRIDGE_TEST_ONLY=Variant.*"},
    {"GTEST_TOTAL_SHARDS=2", "GTEST_SHARD_INDEX=1"},
};

// A folder of programs for .ci/each-test (bin) and the homes it makes (homes).
struct EachTestFolder {
    ddsupport::PrivateFolder folder{"dd-each-test-", 0755, ddsupport::Reach::ours, ddsupport::Holds::programs};
    fs::path bin = folder.path() / "bin", homes = folder.path() / "homes";
    EachTestFolder() {
        fs::create_directory(bin);
        fs::create_directory(homes);
    }
    // Programs of these names that run `script`.
    void fake(const std::string& script, std::initializer_list<const char*> names) const {
        for (const char* name : names) {
            std::ofstream(bin / name) << script;
            fs::permissions(bin / name, fs::perms(0755));
        }
    }
};

}  // namespace

// Run by ctest as the tests file that this program's build wrote has it, in
// the role that DD_VERDICT_ROLE gives it, this test is counted by its exit
// status: failing with another test's skip in its message, as failed (ctest
// fails); skipping, as skipped; skipping without saying why, as failed;
// passing with another test's skip in its output, as passed; passing where
// GoogleTest's settings in the environment leave it out (shards) or run it
// no time (GTEST_REPEAT=0), as failed, for it ran no test; ending the
// program halfway (exiting 0 after a failure, exiting the skip status,
// _exit(0), a signal), as failed; and passing where a child that it forked,
// a death test's too, exits 0, as passed. ctest runs on a folder of the
// test's own, whose tests file includes the build's, so that the build's
// record of the last run stays.
TEST(CtestVerdict, IsTheExitStatusWhateverTheTestPrinted) {
    if (const char* role = std::getenv("DD_VERDICT_ROLE")) {
        const std::string r = role;
        if (r == "fail") ADD_FAILURE() << "another test's run:\n" << otherSkipped;
        else if (r == "skip") GTEST_SKIP() << "its role is to skip";
        else if (r == "skip without reason") GTEST_SKIP();
        else if (r == "pass") std::cout << otherSkipped << std::flush;
        else if (r == "fail, exit 0") {
            ADD_FAILURE() << "its role is to fail, then exit 0";
            std::exit(0);
        } else if (r == "exit 77") std::exit(77);
        else if (r == "_exit 0") ::_exit(0);
        else if (r == "killed") ::raise(SIGKILL);
        else if (r == "fork") {
            const pid_t child = ::fork();
            if (child == 0) ::_exit(0);
            ASSERT_GT(child, 0) << std::strerror(errno);
            ASSERT_EQ(::waitpid(child, nullptr, 0), child);
            EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
        } else ADD_FAILURE() << "no such role: " << r;
        return;
    }
    const fs::path ctest = fs::path(DD_CMAKE_COMMAND).parent_path() / "ctest";
    if (!fs::exists(ctest)) GTEST_SKIP() << "no ctest beside cmake: " << ctest;
    ASSERT_TRUE(fs::exists(DD_TESTS_FILE)) << DD_TESTS_FILE;
    const ddsupport::PrivateFolder folder("dd-verdict-", 0700);
    std::ofstream(folder.path() / "CTestTestfile.cmake") << "include([==[" << DD_TESTS_FILE << "]==])\n";
    const std::string name = "CtestVerdict.IsTheExitStatusWhateverTheTestPrinted";
    // "1/1 Test #9: NAME ....   Passed    0.02 sec", "***Failed", "***Skipped"
    const std::regex line("Test +#[0-9]+: " + name + " \\.* *(Passed|\\*\\*\\*[A-Za-z]+) ");
    const struct {
        const char* role;
        std::vector<std::string> settings;  // of GoogleTest's, in the environment
        const char* verdict;                // as ctest prints it
        bool ctestPasses;
        std::string says = {};  // on the test's standard error, which ctest shows
    } rows[] = {{"fail", {}, "***Failed", false},
                {"skip", {}, "***Skipped", true},
                {"skip without reason", {}, "***Failed", false},
                {"pass", {}, "Passed", true},
                {"pass", narrowing[0], "Passed", true},
                {"pass", narrowing[1], "Passed", true},
                {"pass", narrowing[3], "***Failed", false},
                {"pass", {"GTEST_REPEAT=0"}, "***Failed", false, ": 1 of the 1 tests selected did not run (" + name + " the first)"},
                {"fail, exit 0", {}, "***Failed", false, ": exited 0 during " + name + ", which did not run to its end\n"},
                {"exit 77", {}, "***Failed", false, ": exited 77 during " + name + ", which"},
                {"_exit 0", {}, "***Failed", false, ": exited 0 during " + name + ", which"},
                {"killed", {}, "***Failed", false, ": killed by signal 9 (Killed) during " + name + ", which"},
                {"fork", {}, "Passed", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.role) + " " + (row.settings.empty() ? "" : row.settings.front()));
        std::vector<std::string> env = environmentWith(row.settings);
        env.push_back(std::string("DD_VERDICT_ROLE=") + row.role);
        const ddsupport::Ran r = ddsupport::run(
            {ctest.string(), "--test-dir", folder.path().string(), "--no-tests=error", "--output-on-failure", "-R", "^" + name + "$"},
            ::geteuid(), env);
        std::smatch said;
        ASSERT_TRUE(std::regex_search(r.out, said, line)) << r.out << r.err;
        EXPECT_EQ(said.str(1), std::string(row.verdict)) << r.out;
        EXPECT_EQ(r.status == 0, row.ctestPasses) << "exit " << r.status << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(row.says), std::string::npos) << row.says << "\n" << r.out;
    }
}

// With the skip status flag, a test program exits 1 unless each test that it
// selected ran to its end, and says why: none ran (a repeat count of 0 in
// the environment or on the command line, the filter of ctest's command line
// or not); its status changed after main returned; a test ended the program,
// whatever a child that it forked, which went on with the run, did. A test
// ran more than once passes. A listing, which runs none, fails too, asked for
// on the command line or in a flag file. Its skip status
// and its check of the flag stay, and without the flag it runs as
// GoogleTest's own main.
TEST(TestProgram, FailsUnlessEachTestThatItSelectedRanToItsEnd) {
    const std::string skipped = "--dd_skipped_status=77";
    const ddsupport::PrivateFolder folder("dd-verdict-", 0700);
    const std::string flags = (folder.path() / "flags").string();
    std::ofstream(flags) << "--gtest_list_tests\n";
    const std::string listed = ": --gtest_list_tests runs no test, so it gives no verdict";
    const struct {
        std::vector<std::string> args, env;
        int status;
        std::string says;  // on its standard error
    } rows[] = {
        {{skipped, "--gtest_filter=Variant*"}, {"GTEST_REPEAT=0"}, 1, ": 2 of the 2 tests selected did not run (Variant.Passes the first)"},
        {{skipped, "--gtest_repeat=0"}, {}, 1, ": 3 of the 3 tests selected did not run"},
        {{skipped, "--gtest_repeat=2"}, {}, 0, ""},
        {{skipped, "--gtest_filter=Other.*"}, {"DD_PROBE_ROLE=skip"}, 77, ""},
        {{"--gtest_filter=Other.*"}, {"DD_PROBE_ROLE=skip", "GTEST_REPEAT=0"}, 0, ""},
        {{skipped, "--gtest_filter=Other.*"}, {"DD_PROBE_ROLE=exit 3 at exit"}, 1, ": exited 3 after its tests completed with 0\n"},
        {{skipped, "--gtest_filter=Other.*"}, {"DD_PROBE_ROLE=fork, go on"}, 1, ": exited 0 during Other.DoesAsItsRoleSays, which"},
        {{"--dd_skipped_status=1"}, {}, 2, ": --dd_skipped_status=1: the status must be a number from 2 to 255\n"},
        {{skipped, "--gtest_list_tests"}, {}, 1, listed},
        {{skipped, "--gtest_flagfile=" + flags}, {}, 1, listed},
        {{"--gtest_list_tests"}, {}, 0, ""},
    };
    for (const auto& row : rows) {
        std::vector<std::string> argv = {DD_VERDICT_PROBE_PATH};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        SCOPED_TRACE(argv.back() + (row.env.empty() ? "" : " " + row.env.back()));
        const ddsupport::Ran r = ddsupport::run(argv, ::geteuid(), environmentWith(row.env));
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << row.says << "\n" << r.err;
    }
}

// Killed by ctest's timeout, or stopped with SIGTERM, a test program ends
// the test that it runs: the program's own process watches the one that
// runs its tests, passes SIGTERM on to it and says which test it ended
// during; killed, it takes that process with it.
TEST(TestProgram, EndsTheTestThatItRunsWhenItIsKilled) {
    const ddsupport::PrivateFolder folder("dd-verdict-", 0700);
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path pidFile = folder.path() / ("pid-" + std::to_string(signal));
        ddsupport::Started probe({DD_VERDICT_PROBE_PATH, "--dd_skipped_status=77", "--gtest_filter=Other.*"}, ::geteuid(),
                                 environmentWith({"DD_PROBE_ROLE=wait", "DD_PROBE_PID_FILE=" + pidFile.string()}));
        std::string said;
        for (int i = 0; i < 120000 && (said.empty() || said.back() != '\n'); ++i) {
            said = ddsupport::slurp(pidFile);
            ::usleep(1000);
        }
        const pid_t watcher = probe.pid();
        if (said.empty() || said.back() != '\n') ::kill(watcher, SIGKILL);
        ASSERT_FALSE(said.empty() || said.back() != '\n') << "the test did not start in 2 minutes";
        const pid_t test = std::stoi(said);
        ASSERT_EQ(::kill(watcher, signal), 0) << std::strerror(errno);
        const ddsupport::Ran r = probe.finish();
        EXPECT_NE(test, watcher) << "the tests run in the program's own process";
        if (signal == SIGTERM) {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find(": killed by signal 15 (Terminated) during Other.DoesAsItsRoleSays, which"), std::string::npos) << r.err;
        }
        // Gone, or a zombie that no one has reaped yet.
        const fs::path stat = "/proc/" + std::to_string(test) + "/stat";
        auto running = [&] {
            const std::string s = ddsupport::slurp(stat);
            const size_t name = s.rfind(')');  // its state follows
            return name != std::string::npos && name + 2 < s.size() && s[name + 2] != 'Z';
        };
        for (int i = 0; i < 120000 && running(); ++i) ::usleep(1000);
        EXPECT_FALSE(running()) << "the test's process is left running";
    }
}

// The tests file that the build wrote for this program, which ctest runs,
// names every test that the program holds, the disabled ones too: the
// build lists them whatever GoogleTest's settings in its environment say.
TEST(CtestVerdict, TheTestsFileNamesEveryTestOfTheProgram) {
    const ddsupport::Ran listed =
        ddsupport::run({fs::read_symlink("/proc/self/exe").string(), "--gtest_list_tests"}, ::geteuid(), environmentWith({}));
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::set<std::string> held, named;
    std::istringstream lines(listed.out);
    std::string suite;
    for (std::string line; std::getline(lines, line);) {
        const std::string word = line.substr(0, line.find("  #", 2));  // without "  # GetParam() = ..."
        if (line.rfind("  ", 0) == 0) held.insert(suite + word.substr(2));
        else if (!line.empty()) suite = word.substr(0, word.find(' '));
    }
    const std::string tests = ddsupport::slurp(DD_TESTS_FILE);
    const std::regex filter("\\[==\\[--gtest_filter=([^\\]]+)\\]==\\]");
    for (std::sregex_iterator it(tests.begin(), tests.end(), filter), end; it != end; ++it) named.insert(it->str(1));
    EXPECT_FALSE(held.empty()) << listed.out;
    EXPECT_EQ(named, held);
}

// .ci/each-test runs every test of a program, whatever GoogleTest's settings
// in its environment say; fails a skip that gives no reason, and a program
// that lists no enabled test (a program of its own that lists but a
// disabled test; one whose test skips without a reason, where the program's
// main would not fail it), and says so.
TEST(EachTest, RunsEveryTestAndFailsWhatLeavesOutOrSkipsUnsaid) {
    if (const std::string why = ddsupport::placeFor(ddsupport::Reach::ours, ddsupport::Holds::programs).why; !why.empty())
        GTEST_SKIP() << why;
    const EachTestFolder each;
    const fs::path &bin = each.bin, &homes = each.homes;
    fs::copy_file(DD_VERDICT_PROBE_PATH, bin / "verdict_probe");
    // As a GoogleTest program lists and runs its tests, by its name.
    const std::string fake =
        "#!/bin/sh\n"
        "case $1 in --gtest_list_tests) [ \"${0##*/}\" = lists_none ] && printf 'Other.\\n  DISABLED_Off\\n' || "
        "printf 'Quiet.\\n  Skips\\n'; exit 0 ;; esac\n"
        "printf '[ RUN      ] Quiet.Skips\\nx.cpp:1: Skipped\\n\\n[  SKIPPED ] Quiet.Skips (0 ms)\\n"
        "[==========] 1 test from 1 test suite ran. (0 ms total)\\n'\n"
        "exit 77\n";
    each.fake(fake, {"lists_none", "skips_unsaid"});
    // The probe's test that does as its role says skips, saying why, where
    // each setting narrows or empties the run; then each fault at once.
    struct Row {
        std::vector<std::string> env;
        std::vector<std::string> programs;
        int status;
        std::vector<std::string> says;
    };
    std::vector<Row> rows;
    for (const auto& settings : narrowing) {
        std::vector<std::string> env = settings;
        env.push_back("DD_PROBE_ROLE=skip");
        rows.push_back({env,
                        {"verdict_probe"},
                        0,
                        {"== skipped run: verdict_probe Other.DoesAsItsRoleSays: its role is to skip\n",
                         "== run: 3 tests: 2 passed, 1 skipped, 0 failed\n"}});
    }
    rows.push_back({{"DD_PROBE_ROLE=skip without reason"},
                    {"verdict_probe", "lists_none", "skips_unsaid"},
                    1,
                    {"== failed run: verdict_probe Other.DoesAsItsRoleSays (exit 1)\n",
                     "== failed run: lists_none lists no enabled test\n",
                     "== failed run: skips_unsaid Quiet.Skips: skipped without saying why\n",
                     "== run: 4 tests: 2 passed, 0 skipped, 3 failed\n"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.env.front());
        std::vector<std::string> argv = {DD_CI_FOLDER "/each-test", "--in", homes.string(), "run", bin.string()};
        argv.insert(argv.end(), row.programs.begin(), row.programs.end());
        const ddsupport::Ran r = ddsupport::run(argv, ::geteuid(), environmentWith(row.env));
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        for (const std::string& said : row.says) EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out << r.err;
        EXPECT_TRUE(fs::is_empty(homes));
    }
}

// scripts/test's list of the skipped tests, each with its reason, and its
// totals, read from ctest's JUnit report and log as ctest writes them: a name
// in the report is an XML attribute value, with its escapes (named and
// numeric, each read once, so that "&amp;lt;" is "&lt;"); in the log, as it is.
TEST(SkipList, NamesEachSkippedTestWhateverItsNameHolds) {
    const ddsupport::PrivateFolder folder("dd-skips-", 0700);
    const fs::path junit = folder.path() / "LastTest.junit.xml", log = folder.path() / "LastTest.log";
    std::ofstream(junit) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"(empty)\"\n\ttests=\"3\"\n\t>\n"
                            "\t<testcase name=\"Quoted.It&apos;s&lt;&quot;a&quot; &amp; b&gt;\" classname=\"x\" time=\"0.1\" status=\"notrun\">\n"
                            "\t\t<skipped message=\"SKIP_RETURN_CODE=77\"/>\n\t\t<system-out></system-out>\n\t</testcase>\n"
                            "\t<testcase name=\"Referred.It&#39;s &amp;lt;caf&#xE9;&amp;gt;  # GetParam() = &#x27;y&#x27;\" classname=\"x\" "
                            "time=\"0.1\" status=\"notrun\">\n"
                            "\t\t<skipped message=\"SKIP_RETURN_CODE=77\"/>\n\t\t<system-out></system-out>\n\t</testcase>\n"
                            "\t<testcase name=\"Plain.Passes\" classname=\"x\" time=\"0.1\" status=\"run\">\n"
                            "\t\t<system-out></system-out>\n\t</testcase>\n</testsuite>\n";
    // Each test's run as the log has it, its skip's reason `why`.
    auto ran = [](int i, const std::string& name, const std::string& filter, const std::string& why) {
        return std::to_string(i) + "/3 Testing: " + name + "\n" + std::to_string(i) + "/3 Test: " + name + "\n" +
               "Command: \"/b/test_x\" \"--gtest_filter=" + filter + "\" \"--dd_skipped_status=77\"\nDirectory: /b\n" +
               "Output:\n----------------------------------------------------------\n[ RUN      ] " + filter + "\n" +
               (why.empty() ? "" : "x_test.cpp:1: Skipped\n" + why + "\n\n[  SKIPPED ] " + filter + " (0 ms)\n") +
               "<end of output>\nTest time =   0.10 sec\n----------------------------------------------------------\n\n";
    };
    std::ofstream(log) << ran(1, "Quoted.It's<\"a\" & b>", "Quoted.Its", "needs \"a\" & <b>")
                       << ran(2, "Referred.It's &lt;caf\xc3\xa9&gt;  # GetParam() = 'y'", "Referred.Its/0", "needs 'y'")
                       << ran(3, "Plain.Passes", "Plain.Passes", "");
    const ddsupport::Ran r = ddsupport::run({"env", "LC_ALL=C", "awk", "-f", DD_SKIPS_AWK, junit.string(), log.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Skipped, each with its reason:\n"
              "  Quoted.It's<\"a\" & b>: needs \"a\" & <b>\n"
              "  Referred.It's &lt;caf\xc3\xa9&gt;: needs 'y'\n"
              "3 tests: 1 passed, 2 skipped, 0 failed\n");
}

// A program whose listing of its tests fails fails .ci/each-test (exit 1),
// which says so with the program's status; the other programs' tests run and
// count as ever.
TEST(EachTest, FailsAProgramWhoseListingFailsAndRunsTheOthers) {
    if (const std::string why = ddsupport::placeFor(ddsupport::Reach::ours, ddsupport::Holds::programs).why; !why.empty())
        GTEST_SKIP() << why;
    const EachTestFolder each;
    const fs::path &bin = each.bin, &homes = each.homes;
    // As a GoogleTest program lists and runs its tests, by its name.
    const std::string fake =
        "#!/bin/sh\n"
        "case $1 in --gtest_list_tests) printf 'Listed.\\n  Test\\n'; [ \"${0##*/}\" = lists_fail ] && exit 5; exit 0 ;; esac\n"
        "printf '[==========] 1 test from 1 test suite ran. (0 ms total)\\n'\n";
    each.fake(fake, {"lists_fail", "passes"});
    const ddsupport::Ran r =
        ddsupport::run({DD_CI_FOLDER "/each-test", "--in", homes.string(), "run", bin.string(), "lists_fail", "passes"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    for (const char* said : {"== failed run: lists_fail: exit 5 while listing its tests\n",
                             "== run: 1 tests: 1 passed, 0 skipped, 1 failed\n"})
        EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out << r.err;
    EXPECT_TRUE(fs::is_empty(homes));
}
