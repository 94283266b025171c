#pragma once
// Programs that the tests run in a process of their own, as another user when
// asked (which needs root), and what they said.
#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace ddsupport {

struct Ran {
    int status = -1;  // the exit code; -1 when it did not exit
    std::string out, err;
};

// A program started with `argv` (argv[0] found on PATH unless it holds a
// slash) as `uid`, with `env` in place of our environment when given; its
// standard output and error go to files read when it ends.
class Started {
public:
    explicit Started(std::vector<std::string> argv, uid_t uid = ::geteuid(),
                     const std::optional<std::vector<std::string>>& env = std::nullopt)
        : out_(std::tmpfile()), err_(std::tmpfile()) {
        if (!out_ || !err_) throw std::system_error(errno, std::generic_category(), "tmpfile");
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> envCopy = env.value_or(std::vector<std::string>{});
        for (auto& e : envCopy) envp.push_back(e.data());
        envp.push_back(nullptr);
        // Closed when the program starts (or the child ends): until then the
        // child holds copies of our descriptors.
        int started[2];
        if (::pipe2(started, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
        pid_ = ::fork();
        if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
        if (pid_ == 0) {
            if (::dup2(::fileno(out_), STDOUT_FILENO) < 0 || ::dup2(::fileno(err_), STDERR_FILENO) < 0) ::_exit(126);
            if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
            if (env) ::execvpe(args[0], args.data(), envp.data());
            else ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::close(started[1]);
        char none;
        while (::read(started[0], &none, 1) < 0 && errno == EINTR) {
        }
        ::close(started[0]);
    }
    ~Started() {
        if (pid_ > 0) finish();
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t pid() const { return pid_; }

    // Waits for it to end.
    Ran finish() {
        Ran r;
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) r.status = WEXITSTATUS(status);
        pid_ = -1;
        r.out = readAll(out_);
        r.err = readAll(err_);
        out_ = err_ = nullptr;
        return r;
    }

private:
    static std::string readAll(FILE* f) {
        std::string out;
        if (!f) return out;
        std::rewind(f);
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        std::fclose(f);
        return out;
    }

    FILE* out_;
    FILE* err_;
    pid_t pid_ = -1;
};

// Runs the program to its end; see Started.
inline Ran run(std::vector<std::string> argv, uid_t uid = ::geteuid(),
               const std::optional<std::vector<std::string>>& env = std::nullopt) {
    return Started(std::move(argv), uid, env).finish();
}

// Waits until the process has the file at `path` open, for `within` at the
// most; whether it has.
inline bool opensWithin(pid_t pid, const std::string& path, std::chrono::seconds within) {
    namespace fs = std::filesystem;
    auto holdsOpen = [&] {
        std::error_code ec;
        for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code readError;
            if (fs::read_symlink(it->path(), readError).string() == path) return true;
        }
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + within;
    while (!holdsOpen()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        ::usleep(1000);
    }
    return true;
}

}  // namespace ddsupport
