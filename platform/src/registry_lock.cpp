// The registry's lock: a lock file beside the registry, and its timeout.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "registry_internal.h"

namespace platform::registry_detail {

std::function<void()> whileLockedForTests;
std::function<void()> beforeRenameForTests;
std::function<void()> afterMakingFolderForTests;

namespace {

using Clock = std::chrono::steady_clock;

// How long a writer waits before it tries the lock again.
constexpr auto kPause = std::chrono::milliseconds(20);

// Fails at once when the registry's folder was removed: no lock file can be
// made there any more, and waiting would only spin.
void ensureFolderThere(const Place& place) {
    struct stat st {};
    if (::fstat(place.folder.get(), &st) == 0 && st.st_nlink == 0)
        throw RegistryError("cannot lock the registry " + place.path + ": its folder " + place.folderPath +
                            " was removed");
}

// Links the file open as fd, made without a name in the registry's folder,
// to `name`; false with errno set when that fails (EEXIST: there is one).
bool linkUnnamed(int fd, int folder, const std::string& name) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, path, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The lock file's mode: its writers are the registry's owner and root, and
// anyone else who could open it could hold the lock and stop them.
constexpr mode_t kLockMode = 0600;

// Makes the lock file, already with its final mode when it gets its name,
// whatever the umask, so that a writer killed at any point never leaves one
// that is not as it should be. It is made without a name (or, where the file
// system cannot, under a copy's name, which the sweep of stale copies
// removes) and then linked. None, errno EEXIST, when another process made one
// first.
FileDescriptor makeLockFile(const Place& place, const std::string& lockName, const std::string& lockFile) {
    const int folder = place.folder.get();
    std::string named;  // the copy's name, when it is made under one
    auto failure = [&](const char* what) {
        const int err = errno;
        if (!named.empty()) static_cast<void>(::unlinkat(folder, named.c_str(), 0));  // nothing to keep
        return RegistryError("cannot lock the registry " + place.path + ": cannot " + what + " " + lockFile + ": " +
                             reason(err));
    };
    auto giveMode = [&](const FileDescriptor& fd) {
        if (::fchmod(fd.get(), kLockMode) != 0) throw failure("give a mode to");
    };
    bool linked = false;
    FileDescriptor fd(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kLockMode));
    if (!fd && errno != EOPNOTSUPP && errno != EISDIR) throw failure("create");
    if (fd) {
        giveMode(fd);
        linked = linkUnnamed(fd.get(), folder, lockName);
        if (!linked && errno == ENOENT) {
            // No /proc to link through, or the folder is gone.
            ensureFolderThere(place);
            fd.reset();
        }
    }
    if (!fd) {
        fd = makeCopyFile(place, kLockMode, named);
        giveMode(fd);
        linked = ::linkat(folder, named.c_str(), folder, lockName.c_str(), 0) == 0;
    }
    if (!linked && errno != EEXIST) throw failure("create");
    const int err = errno;
    if (!named.empty()) static_cast<void>(::unlinkat(folder, named.c_str(), 0));  // the lock file keeps its own name
    if (linked) return fd;
    errno = err;
    return {};
}

// The lock file beside the registry, opened without blocking and without
// following a link: anything but a regular file of the user running or root
// is refused. With none there, one is made.
FileDescriptor openLockFile(const Place& place, const std::string& lockName, const std::string& lockFile,
                            Clock::time_point deadline) {
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    for (int attempt = 0;; ++attempt) {
        FileDescriptor fd(::openat(place.folder.get(), lockName.c_str(), flags));
        if (!fd && errno == ENOENT) {
            ensureFolderThere(place);
            fd = makeLockFile(place, lockName, lockFile);
            if (!fd) {
                // Another process made one between our two tries: open it after a pause.
                if (attempt >= 10 && Clock::now() >= deadline)
                    throw RegistryError("cannot lock the registry " + place.path + ": " + lockFile +
                                        " kept appearing and vanishing; gave up after " + std::to_string(attempt) + " tries");
                std::this_thread::sleep_for(kPause);
                continue;
            }
        }
        if (!fd) {
            if (errno == ELOOP)
                throw RegistryError("cannot lock the registry " + place.path + ": " + lockFile +
                                    " is not a regular file (a symbolic link, which the lock does not follow)");
            const int err = errno;
            const std::string why = "cannot lock the registry " + place.path + ": cannot open " + lockFile;
            struct stat st {};
            if (err != EACCES || ::fstatat(place.folder.get(), lockName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                fail(why, err);
            // We may write the registry's folder (checkWritable), so we may
            // remove it; root's, in a folder that root would refuse, is stale.
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
            const std::string rm = "remove it, e.g. " + commandOn("rm -f", lockFile).value_or(noCommandFor(lockFile));
            throw RegistryError(why + " (it belongs to uid " + std::to_string(st.st_uid) + " and has mode " + mode +
                                "): " + reason(err) + "; " +
                                (st.st_uid == 0 && ::geteuid() != 0
                                     ? "no writer uses it, since root never writes a registry in another user's folder: " + rm
                                     : rm + ", when no writer runs"));
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) failErrno("cannot lock the registry ", place.path, ": ", lockFile);
        if (!S_ISREG(st.st_mode))
            throw RegistryError("cannot lock the registry " + place.path + ": " + lockFile + " is not a regular file");
        ensureTrusted(st, Step::lockFile, lockFile, place.path);
        return fd;
    }
}

}  // namespace

void ensurePlaceUnmoved(const Place& place) {
    const bool moved = !stillLeadsTo(place);
    // Removal is final: looked at after the path, it is seen whenever it
    // made the path lead elsewhere.
    ensureFolderThere(place);
    if (moved)
        throw PlaceMoved("cannot lock the registry " + place.path + ": its folder " + place.folderPath +
                         " was moved or replaced while this process waited for the lock");
}

void ensureLockFileTrusted(const Place& place) {
    const std::string name = lockNameOf(place.name);
    struct stat st {};
    if (::fstatat(place.folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        ensureTrusted(st, Step::lockFile, join(place.folderPath, name), place.path);
    else if (errno != ENOENT && errno != ENAMETOOLONG)  // a name too long for a lock file: none can be there
        failErrno("cannot read the registry ", place.path, ": cannot read its lock file ", join(place.folderPath, name));
}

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
    // A message says a long way of writing it as the number it is.
    if (text.size() > 32) {
        char shortest[32];
        std::snprintf(shortest, sizeof shortest, "%g", seconds);
        return {seconds, shortest};
    }
    return {seconds, text};
}

// The lock file's name may be removed or replaced while a process waits for
// the lock or holds it, and whoever opens it next locks another file: after
// locking, the name must still be the file locked (else we lock the new one),
// and right before the registry is replaced, still is
// (ensureLockFileUnchanged). Every retry pauses first.
WriteLock::WriteLock(const Place& place, const LockTimeout& timeout)
    : place_(place), lockName_(lockNameOf(place.name)), lockFile_(join(place.folderPath, lockName_)) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout.seconds));
    for (int attempt = 0;; ++attempt) {
        fd_ = openLockFile(place, lockName_, lockFile_, deadline);
        while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            if (err == EINTR) continue;
            if (err != EWOULDBLOCK) fail("cannot lock the registry " + place.path + " through " + lockFile_, err);
            // A folder removed meanwhile fails now, whether or not the holder
            // lets go; one moved or replaced is left for where the path leads.
            ensurePlaceUnmoved(place);
            if (Clock::now() >= deadline)
                throw RegistryError("cannot lock the registry " + place.path + ": another process holds " + lockFile_ +
                                    "; gave up after " + timeout.text + " s");
            std::this_thread::sleep_for(kPause);
        }
        if (held()) return;
        if (attempt >= 10 && Clock::now() >= deadline)
            throw RegistryError("cannot lock the registry " + place.path + ": " + lockFile_ +
                                " was removed or replaced each time it was locked; gave up after " + timeout.text + " s");
        std::this_thread::sleep_for(kPause);
    }
}

bool WriteLock::held() const {
    struct stat locked {}, named {};
    return ::fstat(fd_.get(), &locked) == 0 &&
           ::fstatat(place_.folder.get(), lockName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

void WriteLock::ensureLockFileUnchanged() const {
    if (!held())
        throw RegistryError("cannot write the registry " + place_.path + ": the lock file " + lockFile_ +
                            " was removed or replaced while this process held it; the registry was left as it was");
}

}  // namespace platform::registry_detail
