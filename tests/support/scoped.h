#pragma once
// Changes of the process's environment and working folder that a test makes,
// undone when the test leaves the scope, whether its assertions held or not.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace ddsupport {

// Sets (or, with nullopt, unsets) an environment variable; restores the value
// it had, or its absence.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const std::optional<std::string>& value) const {
        if (value) ::setenv(name_.c_str(), value->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Makes a folder the working folder; returns to the one before.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) throw std::system_error(errno, std::generic_category(), "getcwd");
        old_ = cwd;
        if (::chdir(folder.c_str()) != 0) throw std::system_error(errno, std::generic_category(), "chdir " + folder);
    }
    ~ScopedWorkingFolder() {
        if (::chdir(old_.c_str()) != 0) std::abort();  // later tests would run in the wrong folder
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::string old_;
};

// A path as a reason shows it, on one line: a tab or a line break as \x09, \x0a.
inline std::string shownPath(const std::filesystem::path& path) {
    std::string shown;
    for (const char c : path.string()) shown += c == '\t' ? "\\x09" : c == '\n' ? "\\x0a" : std::string(1, c);
    return shown;
}

// What `judge` says first of `folder` (by its real path) and each folder on
// its way to /, given each one's path and status; nothing when it says
// nothing of any.
template <class Judge>
std::string firstOnTheWay(const std::filesystem::path& folder, Judge judge) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(folder, ec);
    if (ec) return "cannot find " + shownPath(folder) + ": " + ec.message();
    for (std::filesystem::path p = real;; p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return "cannot stat " + shownPath(p) + ": " + std::strerror(errno);
        if (std::string said = judge(p, st); !said.empty()) return said;
        if (p == p.parent_path()) return "";
    }
}

// Why users other than ours (uid 65534, say) cannot reach `folder`, or
// nothing when they may search it and every folder on its way.
inline std::string whyOthersCannotReach(const std::filesystem::path& folder) {
    return firstOnTheWay(folder, [](const std::filesystem::path& p, const struct stat& st) {
        return st.st_mode & S_IXOTH ? "" : "others may not search the folder " + shownPath(p);
    });
}

// Who is to reach a PrivateFolder: we alone, or other users too (a test that
// runs programs as another uid).
enum class Reach { ours, others };

// What a PrivateFolder is to hold: files, or programs too, which are run or
// loaded from it (a file system mounted noexec refuses them).
enum class Holds { files, programs };

// Why the tests may not make their folders in `folder`, or nothing: every
// folder on its way is ours or root's and no one else may write it (unless
// it has the sticky bit), as the class registry's rule asks; its real path
// holds no tab or line break, which a registry line cannot hold; with
// Reach::others, other users may reach it; with Holds::programs, programs
// may run from it.
inline std::string whyNoPlace(const std::filesystem::path& folder, Reach reach, Holds holds) {
    const std::string notOurs = firstOnTheWay(folder, [](const std::filesystem::path& p, const struct stat& st) {
        if (st.st_uid != 0 && st.st_uid != ::geteuid())
            return "the folder " + shownPath(p) + " belongs to uid " + std::to_string(st.st_uid);
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)) return "others may write the folder " + shownPath(p);
        return std::string();
    });
    if (!notOurs.empty()) return notOurs;
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(folder, ec);
    if (ec) return "cannot find " + shownPath(folder) + ": " + ec.message();
    if (real.string().find_first_of("\t\n") != std::string::npos)
        return "its real path holds a tab or a line break, which the registry cannot store";
    if (::access(real.c_str(), W_OK | X_OK) != 0) return "cannot make folders in " + shownPath(real) + ": " + std::strerror(errno);
    if (reach == Reach::others)
        if (std::string why = whyOthersCannotReach(real); !why.empty()) return why;
    struct statvfs fs {};
    if (holds == Holds::programs && ::statvfs(real.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC))
        return shownPath(real) + " lies on a file system mounted noexec, from which no program runs";
    return "";
}

// The build folder that holds this test program's folder, by its real path.
inline std::filesystem::path buildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// A folder for the tests in the build folder, made when first asked for. Its
// own, so that what the tests make and remove in it comes and goes inside
// it, not among the build's files.
inline std::filesystem::path buildTemporaryFolder() {
    const std::filesystem::path folder = buildFolder() / "tmp";
    if (::mkdir(folder.c_str(), 0755) == 0) static_cast<void>(::chmod(folder.c_str(), 0755));  // whatever the umask
    return folder;  // else there already, or whyNoPlace says why it cannot be
}

// The temporary folder as TMPDIR names it, there or not (the system's
// temp_directory_path throws where it is not); /tmp where TMPDIR is unset.
inline std::filesystem::path temporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

// Whether a folder may lie in the build folder: not one that must lie
// outside a run that closes the build (tests/support/closed.h).
enum class InBuild { may, mayNot };

// Where the tests make their folders, by its real path (ddhost names real
// paths): the temporary folder where it serves, else the build's, else /tmp
// (TMPDIR may not exist, be closed to others, as pam_tmpdir makes it, be
// another user's, or be mounted noexec); with InBuild::mayNot, none in the
// build. Where none serves, `why` says why not each, and the path is the
// temporary folder.
struct Place {
    std::filesystem::path path;
    std::string why;
};
inline Place placeFor(Reach reach, Holds holds = Holds::files, InBuild inBuild = InBuild::may) {
    const std::filesystem::path temp = temporaryFolder();
    std::string why;
    auto serves = [&](const std::string& name, const std::filesystem::path& folder) {
        std::string whyNot = whyNoPlace(folder, reach, holds);
        if (whyNot.empty() && inBuild == InBuild::mayNot) {
            const auto within = std::filesystem::canonical(folder).lexically_relative(buildFolder());
            if (!within.empty() && *within.begin() != "..") whyNot = "it lies in the build " + shownPath(buildFolder());
        }
        if (!whyNot.empty()) why += (why.empty() ? "" : "; ") + name + " " + shownPath(folder) + ": " + whyNot;
        return whyNot.empty();
    };
    if (serves("the temporary folder", temp)) return {std::filesystem::canonical(temp), ""};
    if (const auto built = buildTemporaryFolder(); serves("the build's temporary folder", built))
        return {std::filesystem::canonical(built), ""};
    if (serves("/tmp", "/tmp")) return {std::filesystem::canonical("/tmp"), ""};
    return {temp, "no folder for the test can be made where " +
                      std::string(reach == Reach::others ? "other users may reach it and " : "") +
                      (holds == Holds::programs ? "programs may run from it" : "it is ours alone") +
                      (inBuild == InBuild::mayNot ? " outside the build" : "") + " (" + why + ")"};
}

// A new folder of ours at placeFor(reach, holds, inBuild), with `mode`
// whatever the umask (the class registry refuses a folder that others may
// write); removed with what it holds when the scope ends.
class PrivateFolder {
public:
    explicit PrivateFolder(const std::string& prefix, mode_t mode = 0755, Reach reach = Reach::ours,
                           Holds holds = Holds::files, InBuild inBuild = InBuild::may) {
        std::string pattern = (placeFor(reach, holds, inBuild).path / (prefix + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path_ = pattern;
        if (::chmod(pattern.c_str(), mode) != 0) throw std::system_error(errno, std::generic_category(), "chmod " + pattern);
    }
    ~PrivateFolder() {
        std::error_code ignored;  // what is left is the temporary folder's to clean
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ddsupport
