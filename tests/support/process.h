#pragma once
// Programs that the tests run in a process of their own, as another user when
// asked (which needs root), their standard streams where asked, and what they
// said.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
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

#include "users.h"

namespace ddsupport {

struct Ran {
    int status = -1;  // the exit code; -1 when it did not exit
    std::string out, err;
};

// Where the program's standard output or error goes.
struct Sink {
    enum class Kind {
        captured,           // a file read when it ends (Ran::out, Ran::err)
        file,               // the file at `path`, opened for writing (/dev/full, /dev/null)
        closed,             // nowhere: the descriptor is closed
        pipeWithoutReader,  // a pipe whose reader is gone, SIGPIPE ignored
    };
    Kind kind = Kind::captured;
    std::string path;

    static Sink to(std::string path) { return {Kind::file, std::move(path)}; }
    static Sink none() { return {Kind::closed, {}}; }
    static Sink brokenPipe() { return {Kind::pipeWithoutReader, {}}; }
};

// The program's standard streams: by default its input is ours, its output
// and error are captured.
struct Streams {
    // Standard input: these bytes through a pipe; with `endless`, written
    // over and over (as `yes` writes) until the program stops reading.
    std::optional<std::string> input;
    bool endless = false;
    Sink out, err;

    static Streams writing(Sink out, Sink err = {}) { return {std::nullopt, false, std::move(out), std::move(err)}; }
    static Streams fed(std::string input, bool endless = false) { return {std::move(input), endless, {}, {}}; }
};

// A program started with `argv` (argv[0] found on PATH unless it holds a
// slash) as `uid`, in its group (groupOf), with `env` in place of our
// environment when given, its standard streams as `streams` says.
class Started {
public:
    explicit Started(std::vector<std::string> argv, uid_t uid = ::geteuid(),
                     const std::optional<std::vector<std::string>>& env = std::nullopt, const Streams& streams = {})
        : out_(std::tmpfile()), err_(std::tmpfile()) {
        if (!out_ || !err_) throw std::system_error(errno, std::generic_category(), "tmpfile");
        const gid_t group = groupOf(uid);
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> envCopy = env.value_or(std::vector<std::string>{});
        for (auto& e : envCopy) envp.push_back(e.data());
        envp.push_back(nullptr);
        // Every descriptor that the child takes is made here, close-on-exec,
        // and closed on our side when the constructor leaves.
        Fds fds;
        const int out = sinkFd(streams.out, ::fileno(out_), fds), err = sinkFd(streams.err, ::fileno(err_), fds);
        const bool ignorePipe = streams.out.kind == Sink::Kind::pipeWithoutReader || streams.err.kind == Sink::Kind::pipeWithoutReader;
        int input[2] = {-1, -1};
        if (streams.input) {
            if (::pipe2(input, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
            fds.push_back(input[0]);
            fds.push_back(input[1]);
        }
        // Closed when the program starts (or the child ends): until then the
        // child holds copies of our descriptors.
        int started[2];
        if (::pipe2(started, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
        pid_ = ::fork();
        if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
        if (pid_ == 0) {
            if (input[0] >= 0 && ::dup2(input[0], STDIN_FILENO) < 0) ::_exit(126);
            if ((out >= 0 && ::dup2(out, STDOUT_FILENO) < 0) || (err >= 0 && ::dup2(err, STDERR_FILENO) < 0)) ::_exit(126);
            if (out < 0) ::close(STDOUT_FILENO);
            if (err < 0) ::close(STDERR_FILENO);
            if (ignorePipe) ::signal(SIGPIPE, SIG_IGN);  // kept across exec
            if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(uid) != 0)) ::_exit(126);
            if (env) ::execvpe(args[0], args.data(), envp.data());
            else ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::close(started[1]);
        char none;
        while (::read(started[0], &none, 1) < 0 && errno == EINTR) {
        }
        ::close(started[0]);
        if (streams.input) {
            feeder_ = ::fork();
            if (feeder_ < 0) {
                const int e = errno;
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                throw std::system_error(e, std::generic_category(), "fork");
            }
            if (feeder_ == 0) {
                ::close(input[0]);  // the program's alone, so that it going ends the writes
                ::signal(SIGPIPE, SIG_IGN);
                const std::string& bytes = *streams.input;
                do {
                    for (size_t done = 0; done < bytes.size();) {
                        const ssize_t n = ::write(input[1], bytes.data() + done, bytes.size() - done);
                        if (n < 0 && errno == EINTR) continue;
                        if (n <= 0) ::_exit(0);  // the program stopped reading
                        done += size_t(n);
                    }
                } while (streams.endless && !bytes.empty());
                ::_exit(0);
            }
        }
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
        if (feeder_ > 0) {
            // Another child forked meanwhile may hold the pipe's reading end,
            // so an endless feeder need not see the program go.
            ::kill(feeder_, SIGKILL);
            ::waitpid(feeder_, nullptr, 0);
            feeder_ = -1;
        }
        r.out = readAll(out_);
        r.err = readAll(err_);
        out_ = err_ = nullptr;
        return r;
    }

private:
    // Descriptors closed when the constructor leaves.
    struct Fds : std::vector<int> {
        ~Fds() {
            for (int fd : *this)
                if (fd >= 0) ::close(fd);
        }
    };

    // The descriptor that becomes the stream in the child (-1: closed).
    static int sinkFd(const Sink& sink, int captured, Fds& fds) {
        switch (sink.kind) {
            case Sink::Kind::captured:
                return captured;
            case Sink::Kind::file: {
                const int fd = ::open(sink.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + sink.path);
                fds.push_back(fd);
                return fd;
            }
            case Sink::Kind::closed:
                return -1;
            case Sink::Kind::pipeWithoutReader: {
                int p[2];
                if (::pipe2(p, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
                ::close(p[0]);  // no one ever reads
                fds.push_back(p[1]);
                return p[1];
            }
        }
        return captured;
    }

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
    pid_t feeder_ = -1;  // writes the program's standard input
};

// Runs the program to its end; see Started.
inline Ran run(std::vector<std::string> argv, uid_t uid = ::geteuid(),
               const std::optional<std::vector<std::string>>& env = std::nullopt, const Streams& streams = {}) {
    return Started(std::move(argv), uid, env, streams).finish();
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
