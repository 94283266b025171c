#pragma once
// This test program's tests run again by root where others may not reach the
// temporary folder (TMPDIR in a folder closed to them, as pam_tmpdir makes
// it), nor the build (in a folder closed to them, a clone under /root), and
// where TMPDIR does not serve.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "process.h"
#include "scoped.h"
#include "shells.h"
#include "users.h"

namespace ddsupport {

// What TMPDIR is in a run of the tests.
enum class Temp {
    asItIs,        // ours
    closed,        // a folder of ours, mode 0700, in one of mode 0700
    missing,       // a path where nothing is
    lineBreak,     // a folder of ours that others may reach, a line break in its path
    othersShared,  // another user's folder that everyone may write, with the sticky bit
};

// What the run's TMPDIR is, and whether the build is closed to others.
struct Closed {
    const char* name;
    Temp temp;
    bool build;          // the folder that holds the test program's folder is closed to others
    const char* id = "";  // the way's name in the test's name
};

inline void PrintTo(const Closed& closed, std::ostream* out) { *out << closed.name; }

// Each way that the tests run closed to others, or where TMPDIR does not
// serve; a test of its own each (ClosedWayName), so that the runs may go on
// side by side. The build closed alone asks less than both closed: its copies
// then lie in TMPDIR, which others may reach. Where TMPDIR does not serve,
// the tests go on to the build's tmp folder, or /tmp where the build is
// closed.
inline const std::vector<Closed>& closedWays() {
    static const std::vector<Closed> ways = {
        {"TMPDIR in a folder closed to others", Temp::closed, false, "TmpdirClosed"},
        {"TMPDIR and the build in folders closed to others", Temp::closed, true, "TmpdirAndBuildClosed"},
        {"TMPDIR that does not exist", Temp::missing, false, "TmpdirMissing"},
        {"TMPDIR whose path holds a line break", Temp::lineBreak, false, "TmpdirWithALineBreak"},
        {"TMPDIR another user's shared folder, the build closed to others", Temp::othersShared, true,
         "TmpdirOthersBuildClosed"},
    };
    return ways;
}

struct ClosedWayName {
    std::string operator()(const testing::TestParamInfo<Closed>& info) const { return info.param.id; }
};

// The skipped tests in a test program's output, each with its reason.
inline std::vector<std::pair<std::string, std::string>> skipsIn(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> skips;
    const std::string said = ": Skipped\n", mark = "\n[  SKIPPED ] ";
    for (size_t at = 0; (at = out.find(said, at)) != std::string::npos;) {
        const size_t end = out.find(mark, at);
        if (end == std::string::npos) break;
        const size_t name = end + mark.size();
        // "NAME (3 ms)", or "NAME, where GetParam() = ..."
        skips.emplace_back(out.substr(name, out.find_first_of(" ,", name) - name),
                           out.substr(at + said.size(), end - at - said.size()));
        at = name;
    }
    return skips;
}

// A run of this test program's tests as `closed` says, its TMPDIR made in a
// folder of ours that others may reach; the build closed in a mount
// namespace of the run's own, where a tmpfs of mode 0700 over the folder
// that holds the program's folder holds what that folder held, each bound
// to it, so that every path stays. What that folder held is bound first at a
// scratch folder of the run's, placed as the tests place theirs under the
// run's TMPDIR, but outside the build, which the tmpfs covers.
class ClosedRun {
public:
    explicit ClosedRun(const Closed& closed) : closed_(closed) {
        // A folder among temps_, of `owner` (in its group) and `mode`.
        auto made = [](const std::filesystem::path& folder, mode_t mode, uid_t owner = ::geteuid()) {
            std::filesystem::create_directory(folder);
            if (::chown(folder.c_str(), owner, groupOf(owner)) != 0 || ::chmod(folder.c_str(), mode) != 0)
                throw std::system_error(errno, std::generic_category(), "chown, chmod " + folder.string());
            return folder.string();
        };
        if (closed.temp != Temp::asItIs) {
            if (why_ = placeFor(Reach::others).why; !why_.empty()) return;
            temps_.emplace("dd-temps-", 0755, Reach::others);
        }
        const std::filesystem::path temps = temps_ ? temps_->path() : std::filesystem::path();
        switch (closed.temp) {
            case Temp::asItIs:
                if (const char* ours = std::getenv("TMPDIR")) tmpdir_ = ours;
                break;
            case Temp::closed:
                made(temps / "closed", 0700);
                tmpdir_ = made(temps / "closed/tmp", 0700);
                break;
            case Temp::missing:
                tmpdir_ = (temps / "missing").string();
                break;
            case Temp::lineBreak:
                tmpdir_ = made(temps / "line\nbreak", 0755);
                break;
            case Temp::othersShared:
                tmpdir_ = made(temps / "shared", 01777, 65534);
                break;
        }
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("TMPDIR=", 0) != 0) env_.emplace_back(*e);
        if (tmpdir_) env_.push_back("TMPDIR=" + *tmpdir_);
        if (!closed.build) return;
        const ScopedEnv temp("TMPDIR", tmpdir_);
        if (why_ = placeFor(Reach::ours, Holds::files, InBuild::mayNot).why; !why_.empty()) return;
        scratch_.emplace("dd-closed-", 0700, Reach::ours, Holds::files, InBuild::mayNot);
        const std::filesystem::path held = scratch_->path() / "build";  // the build's folder, as it is
        std::filesystem::create_directory(held);
        within_ = {"unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
                   "b=$1 o=$2 && shift 2 && mount --bind \"$b\" \"$o\" && mount -t tmpfs -o mode=0700 tmpfs \"$b\" || exit\n"
                   "for e in \"$o\"/* \"$o\"/.[!.]* \"$o\"/..?*; do\n"
                   "  [ -e \"$e\" ] || continue\n"
                   "  n=${e##*/}\n"
                   "  if [ -d \"$e\" ]; then mkdir \"$b/$n\"; else : >\"$b/$n\"; fi && mount --bind \"$e\" \"$b/$n\" || exit\n"
                   "done\n"
                   "exec \"$@\"",
                   "sh", buildFolder().string(), held.string()};
    }

    // Why the run cannot be made here, or nothing: its folders can be made,
    // the build is closed in a mount namespace, and uid 65534 then runs
    // copies of programs from a folder that it may reach.
    std::string whyNot() const {
        if (!why_.empty() || !closed_.build) return why_;
        std::vector<std::string> probe = within_;
        probe.push_back("/bin/true");
        const Ran closing = run(probe, 0, env_);
        if (closing.status != 0)
            return "cannot close the build in a mount namespace here (exit " + std::to_string(closing.status) +
                   "): " + closing.err;
        const ScopedEnv temp("TMPDIR", tmpdir_);
        const Place place = placeFor(Reach::others, Holds::programs);
        if (!place.why.empty()) return place.why;
        const std::string program = commandPath("true");
        if (program.empty()) return "true is not installed";
        const PrivateFolder copies("dd-probe-", 0755, Reach::others, Holds::programs);
        std::filesystem::copy_file(program, copies.path() / "true");
        const Ran copy = run({(copies.path() / "true").string()}, 65534);
        if (copy.status != 0)
            return "uid 65534 cannot run a program in " + place.path.string() + " (exit " + std::to_string(copy.status) +
                   "): " + copy.err;
        return "";
    }

    // This program's tests `names`, run so by root.
    Ran tests(const std::vector<std::string>& names) const {
        std::string filter;
        for (const auto& name : names) filter += (filter.empty() ? "" : ":") + name;
        std::vector<std::string> argv = within_;
        argv.insert(argv.end(), {program_.string(), "--gtest_filter=" + filter});
        return run(argv, 0, env_);
    }

private:
    const Closed closed_;
    const std::filesystem::path program_ = std::filesystem::read_symlink("/proc/self/exe");
    std::optional<PrivateFolder> temps_;  // where the run's TMPDIR is made
    std::optional<std::string> tmpdir_;   // TMPDIR as the run has it
    std::optional<PrivateFolder> scratch_;
    std::string why_;  // why the run's folders cannot be made
    std::vector<std::string> env_, within_;
};

// This program's tests `names`, run again by root as `closed` says: each
// passes, and skips nothing that it does not skip as it is (run again so,
// where it skips closed). Skipped, saying why, where that way cannot be made
// here.
inline void expectRunClosed(const std::vector<std::string>& names, const Closed& closed) {
    if (const std::string why = whyNotRoot("the tests that it runs again act as other users"); !why.empty()) GTEST_SKIP() << why;
    const std::string ran = "[==========] " + std::to_string(names.size()) + " test";
    const ClosedRun run(closed);
    if (const std::string why = run.whyNot(); !why.empty()) GTEST_SKIP() << "not run: " << closed.name << ": " << why;
    const Ran r = run.tests(names);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(ran), std::string::npos) << "not each of the names is a test: " << r.out;
    std::optional<std::string> asTheyAre;  // the output of a run as they are, once one is needed
    std::string skipped;
    for (const auto& [name, why] : skipsIn(r.out)) {
        if (!asTheyAre) asTheyAre = ClosedRun({"as they are", Temp::asItIs, false}).tests(names).out;
        const auto skips = skipsIn(*asTheyAre);
        if (std::none_of(skips.begin(), skips.end(), [&](const auto& skip) { return skip.first == name; }))
            ADD_FAILURE() << name << " skips here, but not as it is: " << why;
        else
            skipped += "\n" + name + ": " + why;
    }
    if (!skipped.empty()) GTEST_SKIP() << "not run:" << skipped;
}

}  // namespace ddsupport
