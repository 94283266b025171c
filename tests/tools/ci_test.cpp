// CI's run as root in a build that another account owns (.ci/owned-build):
// however the run ends, the build is as it was, and nothing runs on the copy
// that the command ran in; what a killed run leaves, the next run removes,
// and nothing else; only its check says that it cannot run. And a program
// whose listing of its tests fails fails .ci/each-test.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <filesystem>
#include <fstream>
#include <set>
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

// The processes that hold the file `path` open.
std::vector<pid_t> holders(const fs::path& path) {
    std::vector<pid_t> found;
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return found;
    std::error_code ec;
    for (fs::directory_iterator proc("/proc", ec), end; !ec && proc != end; proc.increment(ec)) {
        const std::string name = proc->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code fdError;
        for (fs::directory_iterator fd(proc->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd; fd.increment(fdError)) {
            struct stat st {};
            if (::stat(fd->path().c_str(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino) {
                found.push_back(pid_t(std::stol(name)));
                break;
            }
        }
    }
    return found;
}

bool heldOpen(const fs::path& path) { return !holders(path).empty(); }

// Whether `done` holds within two minutes, asked every 10 ms.
template <class Done>
bool within(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// When the scope ends, SIGKILL to every process that holds `path` open: the
// commands below hold theirs, so that what a faulty run leaves running ends.
class EndsHolders {
public:
    explicit EndsHolders(fs::path path) : path_(std::move(path)) {}
    ~EndsHolders() {
        for (const pid_t pid : holders(path_)) ::kill(pid, SIGKILL);
    }
    EndsHolders(const EndsHolders&) = delete;
    EndsHolders& operator=(const EndsHolders&) = delete;

private:
    fs::path path_;
};

// The names in a folder.
std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
    return found;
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

// Why .ci/owned-build cannot run here, or nothing.
std::string whyOwnedBuildCannot() {
    if (std::string why = ddsupport::whyNotRoot("to give a copy of the build to another account"); !why.empty()) return why;
    if (const ddsupport::Ran probe = ddsupport::run({"unshare", "--mount", "--pid", "--fork", "true"}); probe.status != 0)
        return "needs a mount and a PID namespace of its own, which this root cannot make (unshare: exit " +
               std::to_string(probe.status) + ": " + probe.err + ")";
    return "";
}

// .ci/owned-build with `args`, in a session of its own (its process group
// the script's alone), with SIGINT as the default has it.
std::unique_ptr<ddsupport::Started> startOwnedBuild(const std::vector<std::string>& args) {
    const DefaultInterrupt interruptible;
    std::vector<std::string> argv = {"setsid", DD_CI_FOLDER "/owned-build"};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<ddsupport::Started>(argv);
}

}  // namespace

// The command runs on a copy of the build, at the build's path, that a uid
// and a gid own that the user and group databases lack, and gets no
// descriptor of the copy's folder; a process that it leaves running is gone
// when the run ends, whether the command ended, failed, the run was
// interrupted (SIGTERM, SIGINT) or killed (SIGKILL to the script alone, or to
// its process group, as a runner's time-out sends it), and the build keeps
// each file's owner, group, mode and bytes (one of them another user's). The
// copy is gone too, but a killed run's, which the next run removes.
TEST(OwnedBuild, HoweverTheRunEndsTheBuildIsAsItWasAndNothingOfTheCopyIsLeft) {
    if (const std::string why = whyOwnedBuildCannot(); !why.empty()) GTEST_SKIP() << why;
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

    // What the command saw of the build and what its descriptors name; it
    // and a process that it leaves behind hold `held` open, and it ends as
    // `role` says or waits to be interrupted.
    const std::string command =
        "exec 3>\"$2/held\"; stat -c %u:%g \"$1\" \"$1/bin/program\" \"$1/secret\" \"$1/users\" >\"$2/owners\"; "
        "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done >\"$2/fds\"; sleep 300 & : >\"$2/ready\"; "
        "case $3 in end) exit 0 ;; fail) exit 1 ;; esac; wait";
    enum class To { script, group };
    const struct {
        const char* role;
        int signal;  // sent once the command is ready; 0: none
        To to;
        int status;  // -1: killed
    } rows[] = {{"end", 0, To::script, 0},
                {"killed", SIGKILL, To::script, -1},
                {"fail", 0, To::script, 1},
                {"killed", SIGKILL, To::group, -1},
                {"interrupted", SIGTERM, To::script, 143},
                {"interrupted", SIGINT, To::script, 130}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.role) + " " + std::to_string(row.signal) + (row.to == To::group ? " to the group" : ""));
        for (const char* name : {"owners", "fds", "held", "ready"}) fs::remove(seen / name);
        const std::unique_ptr<ddsupport::Started> run = startOwnedBuild(
            {"--in", copies.string(), build.string(), "sh", "-c", command, "sh", build.string(), seen.string(), row.role});
        const EndsHolders ends(seen / "held");
        if (row.signal) {
            EXPECT_TRUE(within([&] { return fs::exists(seen / "ready"); })) << "the command did not start";
            ::kill(row.to == To::group ? -run->pid() : run->pid(), row.signal);
        }
        const ddsupport::Ran ran = run->finish();
        EXPECT_EQ(ran.status, row.status) << ran.out << ran.err;
        EXPECT_EQ(snapshot(build), before);
        if (row.signal == SIGKILL) {
            EXPECT_TRUE(within([&] { return !heldOpen(seen / "held"); })) << "a process of the command runs on";
            EXPECT_EQ(names(copies).size(), 1u) << "a killed run's copy, left for the next run";
        } else {
            EXPECT_FALSE(heldOpen(seen / "held")) << "a process of the command runs on";
            EXPECT_TRUE(fs::is_empty(copies)) << "the copy is left, or a killed run's before it";
        }
        // No descriptor of the command's names the copy's folder or what it
        // holds (the run's lock, say).
        const std::string fds = ddsupport::slurp(seen / "fds");
        EXPECT_NE(fds.find((seen / "held").string() + "\n"), std::string::npos) << fds;
        EXPECT_EQ(fds.find(copies.string() + "/"), std::string::npos) << fds;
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

// A run removes the copies that killed runs left, and nothing else: not the
// copy of a run that goes on beside it, which its command goes on using; not
// a folder named as a copy is, root's and closed as one is, that no run
// made; not a killed run's copy reached through a link named as a copy.
TEST(OwnedBuild, ARunRemovesNeitherALiveRunsCopyNorWhatIsNoCopy) {
    if (const std::string why = whyOwnedBuildCannot(); !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("dd-owned-build-", 0755);
    const fs::path build = top.path() / "build", copies = top.path() / "copies", away = top.path() / "away",
                   seen = top.path() / "seen";
    for (const fs::path& folder : {build, copies, away, seen}) fs::create_directories(folder);
    ASSERT_EQ(::chmod(copies.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(away.c_str(), 0700), 0);
    std::ofstream(build / "secret") << "root's alone\n";
    const fs::path fake = copies / "dd-ci-owned.nocopy";
    fs::create_directories(fake / "build");
    std::ofstream(fake / "build/secret") << "a copy of no run's\n";
    ASSERT_EQ(::chmod(fake.c_str(), 0700), 0);
    {
        const std::unique_ptr<ddsupport::Started> killed =
            startOwnedBuild({"--in", away.string(), build.string(), "sh", "-c",
                             "exec 3>\"$1/held\"; : >\"$1/ready\"; exec sleep 300", "sh", seen.string()});
        const EndsHolders ends(seen / "held");
        ASSERT_TRUE(within([&] { return fs::exists(seen / "ready"); })) << "the command did not start";
        ::kill(-killed->pid(), SIGKILL);
        killed->finish();
        ASSERT_TRUE(within([&] { return !heldOpen(seen / "held"); })) << "a process of the command runs on";
    }
    ASSERT_EQ(names(away).size(), 1u) << "the killed run left no copy";
    const std::string left = *names(away).begin();
    fs::create_directory_symlink(away / left, copies / left);
    const std::string before = snapshot(copies) + snapshot(away);

    // The live run goes on once `go` is there, reading its build.
    for (const char* name : {"held", "ready"}) fs::remove(seen / name);
    const std::unique_ptr<ddsupport::Started> live = startOwnedBuild(
        {"--in", copies.string(), build.string(), "sh", "-c",
         "exec 3>\"$1/held\"; : >\"$1/ready\"; while [ ! -e \"$1/go\" ]; do sleep 0.01; done; cat \"$2/secret\"", "sh",
         seen.string(), build.string()});
    const EndsHolders ends(seen / "held");
    ASSERT_TRUE(within([&] { return fs::exists(seen / "ready"); })) << "the command did not start";
    const std::set<std::string> during = names(copies);
    EXPECT_EQ(during.size(), 3u);
    const ddsupport::Ran beside = ddsupport::run({DD_CI_FOLDER "/owned-build", "--in", copies.string(), build.string(), "true"});
    EXPECT_EQ(beside.status, 0) << beside.out << beside.err;
    EXPECT_EQ(names(copies), during);
    std::ofstream(seen / "go");
    const ddsupport::Ran ran = live->finish();
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_NE(ran.out.find("root's alone\n"), std::string::npos) << ran.out;
    EXPECT_EQ(snapshot(copies) + snapshot(away), before);
}

// Only .ci/owned-build --check says that this root cannot make the
// namespaces (3), and it runs no command: a run's 3 is its command's.
TEST(OwnedBuild, OnlyItsCheckSaysThatItCannotRun) {
    if (const std::string why = whyOwnedBuildCannot(); !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("dd-owned-build-", 0755);
    const fs::path build = top.path() / "build", copies = top.path() / "copies";
    fs::create_directories(build);
    fs::create_directories(copies);
    ASSERT_EQ(::chmod(copies.c_str(), 0700), 0);
    const std::string owned = DD_CI_FOLDER "/owned-build";
    const struct {
        std::vector<std::string> argv;
        int status;
    } rows[] = {
        {{owned, "--check"}, 0},
        {{owned, "--check", build.string(), "sh", "-c", ": >\"$0/ran\"", top.path().string()}, 2},
        {{owned, "--in", copies.string(), build.string(), "sh", "-c", "exit 3"}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.argv[1] + " " + std::to_string(row.status));
        const ddsupport::Ran ran = ddsupport::run(row.argv);
        EXPECT_EQ(ran.status, row.status) << ran.out << ran.err;
    }
    EXPECT_FALSE(fs::exists(top.path() / "ran")) << "the check ran the command";
    // A root without CAP_SYS_ADMIN cannot make them.
    if (const ddsupport::Ran probe = ddsupport::run({"setpriv", "--bounding-set=-sys_admin", "true"}); probe.status != 0)
        GTEST_SKIP() << "this root cannot cut its capabilities, to be one that cannot make the namespaces (setpriv: exit "
                     << probe.status << ": " << probe.err << ")";
    const ddsupport::Ran cannot = ddsupport::run({"setpriv", "--bounding-set=-sys_admin", owned, "--check"});
    EXPECT_EQ(cannot.status, 3) << cannot.out << cannot.err;
    EXPECT_NE(cannot.err.find("cannot make a mount and a PID namespace"), std::string::npos) << cannot.err;
}
