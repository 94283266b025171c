// The test programs' main. ctest's command line alone passes
// --dd_skipped_status=N (and .ci/each-test's): the program then exits N where
// the tests that it ran all skipped and none failed, 1 where one failed or
// where it ran no test (GoogleTest's settings in the environment, a filter or
// shards, may leave out the test asked for), else 0, and ctest takes each
// test's verdict from that status (SKIP_RETURN_CODE N), whatever the test
// printed. Run without it (by hand, by a test that runs tests of its own
// program again), a skip exits 0, as GoogleTest's own main does. Either way a
// test that skips without saying why fails the run.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Whether `result` holds a skip that says why.
bool saysWhy(const testing::TestResult& result) {
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.skipped() && std::string_view(part.message()).find_first_not_of(" \t\r\n") != std::string_view::npos)
            return true;
    }
    return false;
}

// Says which tests skipped without a reason (neither theirs nor that of
// their suite's or the program's set-up); whether any did.
bool skippedWithoutReason(const testing::UnitTest& unit) {
    bool any = false;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            if (!test.should_run() || !test.result()->Skipped() || saysWhy(*test.result()) ||
                saysWhy(suite.ad_hoc_test_result()) || saysWhy(unit.ad_hoc_test_result()))
                continue;
            std::fprintf(stderr, "%s.%s skipped without saying why: a skip must give its reason\n", suite.name(), test.name());
            any = true;
        }
    }
    return any;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view flag = "--dd_skipped_status=";
    int skipped = 0;  // the exit status of a run whose tests all skipped; 0 without the flag
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) != flag) {
            argv[kept++] = argv[i];
            continue;
        }
        const std::string_view value = arg.substr(flag.size());
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), skipped);
        if (error != std::errc() || end != value.data() + value.size() || skipped < 2 || skipped > 255) {
            std::fprintf(stderr, "%s: %s: the status must be a number from 2 to 255\n", argv[0], argv[i]);
            return 2;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (skippedWithoutReason(unit)) return 1;
    if (skipped != 0 && unit.test_to_run_count() == 0) {
        std::fprintf(stderr, "%s: no test ran; GoogleTest's settings in the environment (GTEST_*, TESTBRIDGE_*) may have left it out\n",
                     argv[0]);
        return 1;
    }
    if (status == 0 && skipped != 0 && unit.skipped_test_count() == unit.test_to_run_count()) return skipped;
    return status;
}
