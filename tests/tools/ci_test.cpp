// CI's run as root in a build that another account owns (.ci/owned-build):
// however the run ends, the build is as it was, and nothing runs on, nor is
// left of, the copy that the command ran in.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/files.h"
#include "../support/process.h"
#include "../support/scoped.h"
#include "../support/users.h"

namespace {

namespace fs = std::filesystem;

// Each path below `root` with its kind, mode, owner and group, and a link's
// target, as find prints them, and the bytes of its files.
std::string snapshot(const fs::path& root) {
    const ddsupport::Ran found =
        ddsupport::run({"find", root.string(), "-printf", "%P %y %m %U:%G %l\\n"});
    std::string out = found.out;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
        if (it->is_regular_file() && !it->is_symlink()) out += it->path().string() + ": " + ddsupport::slurp(it->path()) + "\n";
    return out;
}

// Whether any process holds the file `path` open.
bool heldOpen(const fs::path& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return false;
    std::error_code ec;
    for (fs::directory_iterator proc("/proc", ec), end; !ec && proc != end; proc.increment(ec)) {
        std::error_code fdError;
        for (fs::directory_iterator fd(proc->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd; fd.increment(fdError)) {
            struct stat st {};
            if (::stat(fd->path().c_str(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino) return true;
        }
    }
    return false;
}

// SIGINT as the default has it while in scope, for the programs started
// meanwhile (a shell started in the background ignores it, and so would what
// it starts).
class DefaultInterrupt {
public:
    DefaultInterrupt() {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        ::sigaction(SIGINT, &dfl, &old_);
    }
    ~DefaultInterrupt() { ::sigaction(SIGINT, &old_, nullptr); }
    DefaultInterrupt(const DefaultInterrupt&) = delete;
    DefaultInterrupt& operator=(const DefaultInterrupt&) = delete;

private:
    struct sigaction old_ {};
};

}  // namespace

// The command runs on a copy of the build, at the build's path, that a uid
// and a gid own that the user and group databases lack; a process that it
// leaves running, and the copy, are gone when the run ends, whether the
// command ended, failed or the run was interrupted (SIGTERM, SIGINT), and the
// build keeps each file's owner, group, mode and bytes (one of them another
// user's).
TEST(OwnedBuild, HoweverTheRunEndsTheBuildIsAsItWasAndNothingOfTheCopyIsLeft) {
    if (const std::string why = ddsupport::whyNotRoot("to give a copy of the build to another account"); !why.empty())
        GTEST_SKIP() << why;
    if (const ddsupport::Ran probe = ddsupport::run({"unshare", "--mount", "--pid", "--fork", "true"}); probe.status != 0)
        GTEST_SKIP() << "needs a mount and a PID namespace of its own, which this root cannot make (unshare: exit "
                     << probe.status << ": " << probe.err << ")";
    const ddsupport::PrivateFolder top("dd-owned-build-", 0755);
    const fs::path build = top.path() / "build", copies = top.path() / "copies", seen = top.path() / "seen";
    fs::create_directories(build / "bin");
    fs::create_directories(copies);
    fs::create_directories(seen);
    ASSERT_EQ(::chmod(copies.c_str(), 0700), 0);
    std::ofstream(build / "bin/program") << "#!/bin/sh\n";
    std::ofstream(build / "secret") << "root's alone\n";
    std::ofstream(build / "users") << "nobody's\n";
    ASSERT_EQ(::chmod((build / "bin/program").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((build / "secret").c_str(), 0600), 0);
    ASSERT_EQ(::chown((build / "users").c_str(), 65534, ddsupport::groupOf(65534)), 0);
    fs::create_symlink("bin/program", build / "link");
    const std::string before = snapshot(build);

    // What the command saw of the build; it leaves a process behind that holds
    // `held` open, and ends as `role` says or waits to be interrupted.
    const std::string command =
        "stat -c %u:%g \"$1\" \"$1/bin/program\" \"$1/secret\" \"$1/users\" >\"$2/owners\" && "
        "sleep 300 3>\"$2/held\" & while [ ! -e \"$2/held\" ]; do sleep 0.01; done; : >\"$2/ready\"; "
        "case $3 in end) exit 0 ;; fail) exit 1 ;; esac; wait";
    const struct {
        const char* role;
        int signal;  // sent once the command is ready; 0: none
        int status;
    } rows[] = {{"end", 0, 0}, {"fail", 0, 1}, {"interrupted", SIGTERM, 143}, {"interrupted", SIGINT, 130}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.role) + " " + std::to_string(row.signal));
        for (const char* name : {"owners", "held", "ready"}) fs::remove(seen / name);
        std::optional<ddsupport::Started> run;
        {
            const DefaultInterrupt interruptible;
            run.emplace(std::vector<std::string>{DD_CI_FOLDER "/owned-build", "--in", copies.string(), build.string(), "sh",
                                                 "-c", command, "sh", build.string(), seen.string(), row.role});
        }
        if (row.signal) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (!fs::exists(seen / "ready") && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(fs::exists(seen / "ready")) << "the command did not start";
            ::kill(run->pid(), row.signal);
        }
        const ddsupport::Ran ran = run->finish();
        EXPECT_EQ(ran.status, row.status) << ran.out << ran.err;
        EXPECT_EQ(snapshot(build), before);
        EXPECT_TRUE(fs::is_empty(copies)) << "the copy is left";
        EXPECT_FALSE(heldOpen(seen / "held")) << "a process of the command runs on";
        // Every file of the copy the account's, whom no user or group of the
        // databases names.
        std::ifstream owners(seen / "owners");
        std::vector<std::string> lines;
        for (std::string line; std::getline(owners, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 4u) << ran.err;
        for (const std::string& line : lines) EXPECT_EQ(line, lines.front());
        const uid_t uid = uid_t(std::stoul(lines.front()));
        const gid_t gid = gid_t(std::stoul(lines.front().substr(lines.front().find(':') + 1)));
        EXPECT_NE(uid, 0u);
        EXPECT_EQ(::getpwuid(uid), nullptr) << uid;
        EXPECT_EQ(::getgrgid(gid), nullptr) << gid;
    }
}
