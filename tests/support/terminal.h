#pragma once
// An interactive shell in a pseudo-terminal of its own, as a person has one:
// script(1) runs it, started with fds 0-2 alone, and a test types lines into
// it and reads what the terminal showed.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "files.h"
#include "process.h"
#include "scoped.h"
#include "shells.h"

namespace ddsupport {

// A shell as it runs interactively, reading no start-up file of root's.
inline const std::vector<Shell>& interactiveShells() {
    static const std::vector<Shell> shells = {
        {"dash", {"dash", "-i"}},   {"bash", {"bash", "--norc", "--noprofile", "-i"}}, {"zsh", {"zsh", "-f", "-i"}},
        {"ksh93", {"ksh93", "-i"}}, {"mksh", {"mksh", "-i"}},
    };
    return shells;
}

// Why script(1) cannot give a shell a terminal of its own here (not
// installed, no pseudo-terminals to be had), or nothing.
inline std::string whyNoTerminal() {
    const std::string script = commandPath("script");
    if (script.empty()) return "script(1) is not installed: no terminal of its own is made for the shell";
    const Ran r = run({script, "-qfc", "true", "/dev/null"}, ::geteuid(), std::nullopt, Streams::fed(""));
    if (r.status != 0)
        return "script(1) cannot make a pseudo-terminal here (exit " + std::to_string(r.status) + "): " + r.out + r.err;
    return "";
}

class Terminal {
public:
    // `shell` (its program's path, then its arguments) with `env` as its
    // environment, in script(1)'s terminal; `why` says why it did not start.
    Terminal(const std::vector<std::string>& shell, std::vector<std::string> env) : folder_("dd-terminal-", 0700) {
        const std::string script = commandPath("script");
        if (script.empty()) {
            why = "script(1) is not installed: no terminal of its own is made for the shell";
            return;
        }
        std::string line;
        for (const auto& word : shell) line += (line.empty() ? "" : " ") + platform::shellQuoted(word).value();
        transcript_ = folder_.path() / "transcript";
        std::vector<std::string> argv = {script, "-qfc", line, "/dev/null"};
        env.push_back("SHELL=/bin/sh");  // what script runs the line with
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
        const int out = ::open(transcript_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0) throw std::system_error(errno, std::generic_category(), "open " + transcript_.string());
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
        if (pid_ == 0) {
            ::setsid();  // no terminal of ours
            if (::dup2(input[0], 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
            // fds 0-2 alone, whatever the test program holds open
            rlimit limit {};
            const int last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? int(limit.rlim_cur) : 65536;
            for (int fd = 3; fd < last; ++fd) ::close(fd);
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(out);
        input_ = input[1];
    }
    ~Terminal() {
        if (input_ >= 0) ::close(input_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Types `line` and Enter.
    void type(const std::string& line) {
        const std::string bytes = line + "\n";
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(input_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += size_t(n);
        }
    }

    // What the terminal has shown so far.
    std::string shown() const { return slurp(transcript_); }

    // Waits, polling, until what the terminal shows matches `pattern` (one
    // minute at the most); the first match, or nothing.
    std::optional<std::smatch> waitFor(const std::regex& pattern) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            shownNow_ = shown();
            std::smatch match;
            if (std::regex_search(shownNow_, match, pattern)) return match;
            if (std::chrono::steady_clock::now() >= until) return std::nullopt;
            ::usleep(20000);
        }
    }

    // The terminals that the shell holds on fds 0-2 (/dev/pts/N): script's
    // children's.
    std::set<std::string> shellTerminals() const {
        std::set<std::string> out;
        DIR* proc = ::opendir("/proc");
        if (!proc) return out;
        while (const dirent* e = ::readdir(proc)) {
            const std::string pid = e->d_name;
            if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream stat("/proc/" + pid + "/stat");
            std::string all;
            try {
                all.assign(std::istreambuf_iterator<char>(stat), {});
            } catch (const std::ios_base::failure&) {
                continue;  // the process ended while it was read
            }
            const size_t close = all.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream fields(all.substr(close + 1));
            std::string state;
            pid_t parent = 0;
            if (!(fields >> state >> parent) || parent != pid_) continue;
            for (int fd = 0; fd < 3; ++fd) {
                std::error_code ec;
                const auto target = std::filesystem::read_symlink("/proc/" + pid + "/fd/" + std::to_string(fd), ec);
                if (!ec && target.string().rfind("/dev/pts/", 0) == 0) out.insert(target.string());
            }
        }
        ::closedir(proc);
        return out;
    }

    // Types exit, ends the input and waits for script to end (a minute at
    // the most, then kills it); whether it ended by itself.
    bool end() {
        type("exit");
        ::close(input_);
        input_ = -1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            ::usleep(20000);
        }
        return false;
    }

    std::string why;

private:
    PrivateFolder folder_;
    std::filesystem::path transcript_;
    std::string shownNow_;  // what waitFor's match points into
    pid_t pid_ = -1;
    int input_ = -1;
};

}  // namespace ddsupport
