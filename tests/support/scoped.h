#pragma once
// Changes of the process's environment and working folder that a test makes,
// undone when the test leaves the scope, whether its assertions held or not.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

}  // namespace ddsupport
