#pragma once
// Changes of the process's environment and working folder that a test makes,
// undone when the test leaves the scope, whether its assertions held or not.
#include <sys/stat.h>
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

// Why users other than ours (uid 65534, say) cannot reach `folder`, or
// nothing when they may search it and every folder on its way.
inline std::string whyOthersCannotReach(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(folder, ec);
    if (ec) return "cannot find " + folder.string() + ": " + ec.message();
    for (std::filesystem::path p = real;; p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return "cannot stat " + p.string() + ": " + std::strerror(errno);
        if (!(st.st_mode & S_IXOTH)) return "others may not search the folder " + p.string();
        if (p == p.parent_path()) return "";
    }
}

// Where folders that other users may reach are made: the temporary folder
// where they may reach it, else /tmp (TMPDIR may be closed to them, as
// pam_tmpdir makes it). Where they may reach neither, `why` says so, and the
// path is the temporary folder.
struct PlaceOthersReach {
    std::filesystem::path path;
    std::string why;
};
inline PlaceOthersReach placeOthersReach() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::string whyNotTemp = whyOthersCannotReach(temp);
    if (whyNotTemp.empty()) return {temp, ""};
    const std::string whyNotTmp = whyOthersCannotReach("/tmp");
    if (whyNotTmp.empty()) return {"/tmp", ""};
    return {temp, "no folder that other users may reach can be made: " + whyNotTemp + " (on the way to the temporary folder " +
                      temp.string() + "), and " + whyNotTmp};
}

// Who is to reach a PrivateFolder: we alone, or other users too (a test that
// runs programs as another uid).
enum class Reach { ours, others };

// A new folder of ours in the temporary folder (with Reach::others, at
// placeOthersReach()), with `mode` whatever the umask (the class registry
// refuses a folder that others may write); removed with what it holds when
// the scope ends.
class PrivateFolder {
public:
    explicit PrivateFolder(const std::string& prefix, mode_t mode = 0755, Reach reach = Reach::ours) {
        const std::filesystem::path under =
            reach == Reach::others ? placeOthersReach().path : std::filesystem::temp_directory_path();
        std::string pattern = (under / (prefix + "XXXXXX")).string();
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
