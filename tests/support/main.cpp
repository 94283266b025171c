// The test programs' main. ctest's command line alone passes
// --dd_skipped_status=N (and .ci/each-test's): the program then exits N where
// the tests that it ran all skipped and none failed, 1 where one failed or
// where it ran no test (GoogleTest's settings in the environment, a filter or
// shards, may leave out the test asked for), else 0, and ctest takes each
// test's verdict from that status (SKIP_RETURN_CODE N), whatever the test
// printed. With it, the tests run in a child that this process watches: the
// program exits 1 unless each test that it selected ran to its end (a repeat
// count of 0 runs none) and the child reached the end of main and exited as
// main said, so that a test that exits, with any status, or is killed, fails
// the run. Run without it (by hand, by a test that runs tests of its own
// program again), a skip exits 0, as GoogleTest's own main does. Either way a
// test that skips without saying why fails the run, and with the flag a
// listing (--gtest_list_tests, from a flag file too), which runs no test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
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

std::string fullName(const testing::TestInfo& test) { return std::string(test.test_suite_name()) + "." + test.name(); }

// Tells the watching process when each test starts and ends, from this
// process alone (not from a child that a test forks, a death test's say),
// and keeps which tests ended.
class Reporter : public testing::EmptyTestEventListener {
public:
    explicit Reporter(int fd) : fd_(fd) {}

    void say(const std::string& line) const {
        if (::getpid() != owner_) return;
        const std::string bytes = line + "\n";
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += size_t(n);
        }
    }
    void OnTestStart(const testing::TestInfo& test) override { say("start " + fullName(test)); }
    void OnTestEnd(const testing::TestInfo& test) override {
        ended_.insert(fullName(test));
        say("end " + fullName(test));
    }
    // Whether `test` ended here, once at least.
    bool ended(const testing::TestInfo& test) const { return ended_.count(fullName(test)) != 0; }

private:
    int fd_;
    pid_t owner_ = ::getpid();
    std::set<std::string> ended_;
};

// Says which of the tests selected did not end, and how many; whether any.
bool leftUnrun(const testing::UnitTest& unit, const Reporter& reporter, const char* program) {
    int left = 0;
    std::string first;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            if (!test.should_run() || reporter.ended(test)) continue;
            if (left++ == 0) first = fullName(test);
        }
    }
    if (left != 0)
        std::fprintf(stderr,
                     "%s: %d of the %d tests selected did not run (%s the first); GoogleTest's settings (GTEST_REPEAT=0, say) may have "
                     "kept them from running\n",
                     program, left, unit.test_to_run_count(), first.c_str());
    return left != 0;
}

volatile sig_atomic_t child = 0;  // the watched child's pid, for the signal handlers
int wakeFd = -1;                    // written on SIGCHLD

void forward(int signal) {
    if (child > 0) ::kill(child, signal);
}

void woken(int) {
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, "", 1);
    errno = saved;
}

// Forks; in the child, returns the writing end of a pipe (close-on-exec) on
// which it reports each test's start and end and, last, "complete S". This
// process reads it and waits for the child, and exits S only where the
// child reported S and then exited S; else 1, saying during which test it
// ended. SIGTERM, SIGINT and SIGHUP go on to the child, which dies with us.
int watch(const char* program) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "%s: pipe: %s\n", program, std::strerror(errno));
        ::_exit(1);
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::fprintf(stderr, "%s: fork: %s\n", program, std::strerror(errno));
        ::_exit(1);
    }
    if (pid == 0) {
        ::close(report[0]);
        // Not left running where we are killed (ctest's timeout), even before this.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
        return report[1];
    }
    ::close(report[1]);
    child = pid;
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "%s: pipe: %s\n", program, std::strerror(errno));
        ::kill(pid, SIGKILL);
        ::_exit(1);
    }
    wakeFd = wake[1];
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = woken;
    ::sigaction(SIGCHLD, &action, nullptr);
    action.sa_handler = forward;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
    ::fcntl(report[0], F_SETFL, O_NONBLOCK);

    std::string pending, running;
    int completed = -1;  // the status that the child reported, once it did
    bool open = true;    // whether the pipe may yet hold more (a child of a test may hold it open)
    auto readReport = [&] {
        char bytes[4096];
        for (;;) {
            const ssize_t n = ::read(report[0], bytes, sizeof bytes);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) open = false;
            if (n <= 0) break;
            pending.append(bytes, size_t(n));
        }
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line.rfind("start ", 0) == 0) running = line.substr(6);
            else if (line.rfind("end ", 0) == 0) running.clear();
            else if (line.rfind("complete ", 0) == 0) completed = std::atoi(line.c_str() + 9);
        }
    };
    int status = 0;
    bool reaped = false;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) reaped = true;
        if (reaped || (ended < 0 && errno != EINTR)) break;
        pollfd fds[2] = {{wake[0], POLLIN, 0}, {report[0], POLLIN, 0}};
        if (::poll(fds, open ? 2 : 1, -1) < 0 && errno != EINTR) break;
        char none[64];
        while (::read(wake[0], none, sizeof none) > 0) {
        }
        if (open) readReport();
    }
    readReport();
    const std::string during = running.empty() ? completed < 0 ? " before its tests completed" : " after its tests completed"
                                               : " during " + running + ", which did not run to its end";
    if (reaped && WIFSIGNALED(status)) {
        std::fprintf(stderr, "%s: killed by signal %d (%s)%s\n", program, WTERMSIG(status), strsignal(WTERMSIG(status)), during.c_str());
        ::_exit(1);
    }
    if (!reaped || !WIFEXITED(status)) {
        std::fprintf(stderr, "%s: its tests' process was lost%s\n", program, during.c_str());
        ::_exit(1);
    }
    if (completed < 0 || !running.empty()) {
        std::fprintf(stderr, "%s: exited %d%s\n", program, WEXITSTATUS(status), during.c_str());
        ::_exit(1);
    }
    if (WEXITSTATUS(status) != completed) {
        std::fprintf(stderr, "%s: exited %d after its tests completed with %d\n", program, WEXITSTATUS(status), completed);
        ::_exit(1);
    }
    ::_exit(completed);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view flag = "--dd_skipped_status=";
    int skipped = 0;  // the exit status of a run whose tests all skipped; 0 without the flag
    bool deathTest = false;  // a death test's run of this program, which GoogleTest watches
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        deathTest = deathTest || arg.rfind("--gtest_internal_run_death_test", 0) == 0;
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
    const bool watched = skipped != 0 && !deathTest;
    const int report = watched ? watch(argv[0]) : -1;
    testing::InitGoogleTest(&argc, argv);
    Reporter* reporter = nullptr;
    if (watched) {
        reporter = new Reporter(report);
        testing::UnitTest::GetInstance()->listeners().Append(reporter);  // GoogleTest's to delete
    }
    const int status = [&] {
        // A listing runs no test: it is no verdict.
        if (skipped != 0 && GTEST_FLAG_GET(list_tests)) {
            std::fprintf(stderr, "%s: --gtest_list_tests runs no test, so it gives no verdict with --dd_skipped_status\n", argv[0]);
            return 1;
        }
        const int ran = RUN_ALL_TESTS();
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        if (skippedWithoutReason(unit)) return 1;
        if (skipped != 0 && unit.test_to_run_count() == 0) {
            std::fprintf(stderr, "%s: no test ran; GoogleTest's settings in the environment (GTEST_*, TESTBRIDGE_*) may have left it out\n",
                         argv[0]);
            return 1;
        }
        if (reporter && leftUnrun(unit, *reporter, argv[0])) return 1;
        if (ran == 0 && skipped != 0 && unit.skipped_test_count() == unit.test_to_run_count()) return skipped;
        return ran;
    }();
    if (reporter) reporter->say("complete " + std::to_string(status));
    return status;
}
