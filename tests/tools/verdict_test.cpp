// What ctest counts a test as: its exit status says, whatever it printed
// (tests/support/main.cpp, tests/support/verdict.cmake); and what scripts/test
// reads from ctest's report and log (scripts/skips.awk).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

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

}  // namespace

// Run by ctest as the tests file that this program's build wrote has it, in
// the role that DD_VERDICT_ROLE gives it, this test is counted by its exit
// status: failing with another test's skip in its message, as failed (ctest
// fails); skipping, as skipped; passing with another test's skip in its
// output, as passed. ctest runs on a folder of the test's own, whose tests
// file includes the build's, so that the build's record of the last run stays.
TEST(CtestVerdict, IsTheExitStatusWhateverTheTestPrinted) {
    if (const char* role = std::getenv("DD_VERDICT_ROLE")) {
        const std::string r = role;
        if (r == "fail") ADD_FAILURE() << "another test's run:\n" << otherSkipped;
        else if (r == "skip") GTEST_SKIP() << "its role is to skip";
        else if (r == "pass") std::cout << otherSkipped << std::flush;
        else ADD_FAILURE() << "no such role: " << r;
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
        const char* verdict;  // as ctest prints it
        bool ctestPasses;
    } rows[] = {{"fail", "***Failed", false}, {"skip", "***Skipped", true}, {"pass", "Passed", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.role);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DD_VERDICT_ROLE=", 0) != 0) env.emplace_back(*e);
        env.push_back(std::string("DD_VERDICT_ROLE=") + row.role);
        const ddsupport::Ran r = ddsupport::run(
            {ctest.string(), "--test-dir", folder.path().string(), "--no-tests=error", "-R", "^" + name + "$"}, ::geteuid(), env);
        std::smatch said;
        ASSERT_TRUE(std::regex_search(r.out, said, line)) << r.out << r.err;
        EXPECT_EQ(said.str(1), std::string(row.verdict)) << r.out;
        EXPECT_EQ(r.status == 0, row.ctestPasses) << "exit " << r.status << "\n" << r.out << r.err;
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
