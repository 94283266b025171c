// The test programs' main. ctest's command line alone passes
// --dd_skipped_status=N: the program then exits N where the tests that it ran
// all skipped and none failed, 1 where one failed, else 0, and ctest takes
// each test's verdict from that status (SKIP_RETURN_CODE N), whatever the test
// printed. Run without it (by hand, by a test that runs tests of its own
// program again, by .ci/run), a skip exits 0, as GoogleTest's own main does.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string_view>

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
    if (status == 0 && skipped != 0 && unit.test_to_run_count() > 0 &&
        unit.skipped_test_count() == unit.test_to_run_count())
        return skipped;
    return status;
}
