// The registry's lock, and the sweep of the copies that writers which are gone
// left behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "registry_internal.h"

namespace platform::registry_detail {

namespace {

using Clock = std::chrono::steady_clock;

// The lock file beside the registry, opened without blocking and without
// following a link: anything but a regular file is refused. One that we make
// can be opened by every user who may write the registry: mode 0644 whatever
// the umask, and the registry's owner and group where we may give them (as
// root; only root and the owner get this far, see checkWritable), or with no
// registry yet its folder's. A lock file
// removed between our two tries to open it is tried again until the deadline.
FileDescriptor openLockFile(const std::string& file, const std::string& lockFile, const FileState& registry,
                            Clock::time_point deadline) {
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    for (int attempt = 0;; ++attempt) {
        FileDescriptor fd(::open(lockFile.c_str(), flags | O_CREAT | O_EXCL, 0644));
        const bool made = bool(fd);
        if (!fd && errno == EEXIST) fd.reset(::open(lockFile.c_str(), flags));
        if (!fd) {
            if (errno == ENOENT && (attempt < 10 || Clock::now() < deadline)) continue;
            if (errno == ELOOP)
                throw RegistryError("cannot lock the registry " + file + ": " + lockFile +
                                    " is not a regular file (a symbolic link, which the lock does not follow)");
            const int err = errno;
            std::string whose;
            struct stat st {};
            if (err == EACCES && ::stat(lockFile.c_str(), &st) == 0) {
                char mode[8];
                std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
                whose = " (it belongs to uid " + std::to_string(st.st_uid) + " and has mode " + mode + ")";
            }
            fail("cannot lock the registry " + file + ": cannot open " + lockFile + whose, err);
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) failErrno("cannot lock the registry ", file, ": ", lockFile);
        if (!S_ISREG(st.st_mode))
            throw RegistryError("cannot lock the registry " + file + ": " + lockFile + " is not a regular file");
        if (made) {
            if (::fchmod(fd.get(), 0644) != 0) failErrno("cannot lock the registry ", file, ": cannot share ", lockFile);
            if (!registry.exists) {
                static_cast<void>(takeFolderOwner(fd.get(), folderOf(file)));  // best effort, as below
            } else if ((st.st_uid != registry.st.st_uid || st.st_gid != registry.st.st_gid) &&
                       ::fchown(fd.get(), registry.st.st_uid, registry.st.st_gid) != 0) {
                // The mode alone lets the owner open it.
            }
        }
        return fd;
    }
}

// The process id in the name of a copy, "PID.N" after "REGISTRY.tmp.".
std::optional<pid_t> writerOf(const std::string& rest) {
    const size_t dot = rest.find('.');
    if (dot == 0 || dot > 9 || dot == std::string::npos || dot + 1 == rest.size()) return std::nullopt;
    const std::string pid = rest.substr(0, dot);
    if (!allDigits(pid) || !allDigits(rest.substr(dot + 1))) return std::nullopt;
    return pid_t(std::stol(pid));
}

}  // namespace

LockTimeout lockTimeout() {
    constexpr const char* kName = "DD_PLATFORM_REGISTRY_LOCK_TIMEOUT";
    constexpr double kDay = 86400;
    const char* value = std::getenv(kName);
    if (!value || !*value) return {5, "5"};
    const std::string text = value;
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot), fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    bool ok = !(whole.empty() && fraction.empty()) && allDigits(whole) && allDigits(fraction);
    double seconds = 0;
    for (size_t i = 0; ok && i < whole.size(); ++i) {
        seconds = seconds * 10 + (whole[i] - '0');
        ok = seconds <= kDay;
    }
    double unit = 1;
    for (size_t i = 0; ok && i < fraction.size(); ++i) {
        unit /= 10;
        seconds += (fraction[i] - '0') * unit;
    }
    if (!ok || seconds > kDay)
        throw RegistryError(std::string("the registry's lock timeout ") + kName + "=" + quotedInput(text) +
                            " is no number of seconds from 0 to 86400 in decimal digits (such as 5 or 0.5)");
    return {seconds, text};
}

// The lock file's name may be removed or replaced while a process waits for
// the lock or holds it, and whoever opens it next locks another file: after
// locking, the name must still be the file locked (else we lock the new one),
// and right before the registry is replaced, still is (check).
WriteLock::WriteLock(const std::string& file, const FileState& registry, const LockTimeout& timeout)
    : lockFile_(file + ".lock") {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout.seconds));
    for (int attempt = 0;; ++attempt) {
        fd_ = openLockFile(file, lockFile_, registry, deadline);
        while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            if (err == EINTR) continue;
            if (err != EWOULDBLOCK) fail("cannot lock the registry " + file + " through " + lockFile_, err);
            if (Clock::now() >= deadline)
                throw RegistryError("cannot lock the registry " + file + ": another process holds " + lockFile_ +
                                    "; gave up after " + timeout.text + " s");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (held()) return;
        if (attempt >= 10 && Clock::now() >= deadline)
            throw RegistryError("cannot lock the registry " + file + ": " + lockFile_ +
                                " was removed or replaced each time it was locked; gave up after " + timeout.text + " s");
    }
}

bool WriteLock::held() const {
    struct stat locked {}, named {};
    return ::fstat(fd_.get(), &locked) == 0 && ::lstat(lockFile_.c_str(), &named) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

void WriteLock::check(const std::string& file) const {
    if (!held())
        throw RegistryError("cannot write the registry " + file + ": the lock file " + lockFile_ +
                            " was removed or replaced while this process held it; the registry was left as it was");
}

// Removes the copies that writers which are gone left beside the registry
// (killed between creating and renaming theirs). Runs under the lock; best
// effort: a folder that cannot be listed keeps them.
void removeStaleCopies(const std::string& path) {
    const std::string prefix = lastPartOf(path) + ".tmp.";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::optional<pid_t> pid = writerOf(name.substr(prefix.size()));
        if (pid && *pid > 0 && *pid != ::getpid() && ::kill(*pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

}  // namespace platform::registry_detail
