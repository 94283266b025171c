// The registry file: reading it, and replacing it in one step with a copy
// that keeps its owner, group, mode and the extended attributes we may copy;
// and the sweep of the copies that writers which are gone left behind.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include "registry_internal.h"

namespace platform::registry_detail {

namespace {

// Calls get(buffer, size) as the *xattr calls take them, first for the size,
// until the bytes fit; false with errno set when it fails.
template <class Get>
bool readSized(Get get, std::string& out) {
    for (;;) {
        ssize_t n = get(nullptr, 0);
        if (n < 0) return false;
        out.assign(size_t(n), '\0');
        if (n == 0) return true;
        n = get(out.data(), out.size());
        if (n >= 0) {
            out.resize(size_t(n));
            return true;
        }
        if (errno != ERANGE) return false;  // ERANGE: it grew meanwhile
    }
}

// Whether a copy takes the attribute over: those that the caller can read and
// set, the user's, the access ACL, and the trusted ones as root (no one else
// sees them). The security ones (labels) and any others are the system's, to
// give the copy or not.
bool copied(const std::string& name) {
    auto in = [&](const char* space) { return name.compare(0, std::char_traits<char>::length(space), space) == 0; };
    return in("user.") || name == "system.posix_acl_access" || (::geteuid() == 0 && in("trusted."));
}

// The attributes of the file that a copy takes over.
Attributes attributesOf(int fd, const std::string& file) {
    Attributes out;
    std::string names;
    if (!readSized([&](char* b, size_t n) { return ::flistxattr(fd, b, n); }, names)) {
        if (errno == ENOTSUP) return out;
        failErrno("cannot read the extended attributes of ", file);
    }
    for (size_t at = 0; at < names.size();) {
        std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (!copied(name)) continue;
        std::string value;
        if (!readSized([&](char* b, size_t n) { return ::fgetxattr(fd, name.c_str(), b, n); }, value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            failErrno("cannot read the extended attribute ", name, " of ", file);
        }
        out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

void writeAll(int fd, const std::string& bytes, const std::string& tmp) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failErrno("cannot write ", tmp);
        done += size_t(n);
    }
}

// Gives the new copy the old file's group (its owner, the user running, it
// has: checkWritable saw to that), then the extended attributes that it takes
// over (and only those: an ACL inherited from the folder goes; the system's
// own, such as security labels, are left), then its mode: chown clears the
// set-id bits, and the mode set after the ACL makes the ACL's mask the old
// group bits, which it was.
void keepAttributes(int fd, const std::string& tmp, const std::string& path, const FileState& old) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_gid != old.st.st_gid && ::fchown(fd, uid_t(-1), old.st.st_gid) != 0))
        failErrno("cannot keep the group of the registry ", path);
    const Attributes now = attributesOf(fd, tmp);
    for (const auto& attribute : now) {
        const std::string& name = attribute.first;
        const bool kept = std::any_of(old.attributes.begin(), old.attributes.end(), [&](const auto& a) { return a.first == name; });
        if (!kept && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
            failErrno("cannot write the registry ", path, ": cannot drop the extended attribute ", name,
                      " that its new copy took from the folder");
    }
    for (const auto& attribute : old.attributes) {
        if (std::find(now.begin(), now.end(), attribute) != now.end()) continue;
        const auto& [name, value] = attribute;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            failErrno("cannot keep the extended attribute ", name, " of the registry ", path);
    }
    if (::fchmod(fd, old.st.st_mode & 07777) != 0) failErrno("cannot keep the mode of the registry ", path);
}

// The name of a copy: REGISTRY.tmp.PID.N, N random so that no name can be
// made ahead to stop the writer.
std::string copyPrefix(const std::string& registry) { return registry + ".tmp."; }
std::string copyName(const std::string& registry) {
    static std::atomic<uint64_t> counter{0};
    uint64_t n = 0;
    if (::getrandom(&n, sizeof n, GRND_NONBLOCK) != ssize_t(sizeof n))
        n = (uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) << 8) + counter++;
    return copyPrefix(registry) + std::to_string(::getpid()) + "." + std::to_string(n);
}

// The process id in the name of a copy of `registry`, if it is one.
std::optional<pid_t> writerOf(const std::string& name, const std::string& registry) {
    const std::string prefix = copyPrefix(registry);
    if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = name.substr(prefix.size());
    const size_t dot = rest.find('.');
    if (dot == 0 || dot > 9 || dot == std::string::npos || dot + 1 == rest.size()) return std::nullopt;
    const std::string pid = rest.substr(0, dot);
    if (!allDigits(pid) || !allDigits(rest.substr(dot + 1))) return std::nullopt;
    return pid_t(std::stol(pid));
}

// What to do where the user running was refused `rights` ("r", "w", "wx") of
// what `st` describes at `path` with `err`: give them to itself where it owns
// what refused them, else use a registry of its own elsewhere.
std::string deniedRemedy(int err, const struct stat& st, const std::string& path, const std::string& rights) {
    const bool folder = S_ISDIR(st.st_mode);
    if (err == EACCES && st.st_uid == ::geteuid()) {
        if (const auto chmod = commandOn("chmod u+" + rights, path)) return *chmod;
        return "give yourself the right to " + std::string(folder ? "create files in it" : rights == "r" ? "read it" : "write it") +
               " (" + noCommandFor(path) + ")";
    }
    return folder ? kRegistrySubject.instead : "set DD_PLATFORM_REGISTRY to a registry of your own";
}

[[noreturn]] void failDenied(const std::string& what, int err, const struct stat& st, const std::string& path,
                             const std::string& rights) {
    throw RegistryError(what + ": " + reason(err) + "; " + deniedRemedy(err, st, path, rights));
}

}  // namespace

FileState readFile(const Place& place, bool attributes) {
    FileState s;
    const std::string& path = place.path;
    if (!place.missing.empty()) return s;
    // Non-blocking, so that a named pipe in its place cannot hold us up.
    FileDescriptor fd(::openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    const auto notRegular = [&] { return RegistryError("cannot read the registry " + path + ": not a regular file"); };
    if (!fd) {
        const int err = errno;
        // What cannot be opened as a file (a socket) is said to be no file first.
        const bool seen = err != ENOENT && ::fstatat(place.folder.get(), place.name.c_str(), &s.st, AT_SYMLINK_NOFOLLOW) == 0;
        if (seen && !S_ISREG(s.st.st_mode) && !S_ISLNK(s.st.st_mode)) throw notRegular();
        if (seen && err == EACCES && S_ISREG(s.st.st_mode)) failDenied("cannot read the registry " + path, err, s.st, path, "r");
        if (err != ENOENT) fail("cannot read the registry " + path, err);
        ensureLockFileTrusted(place);
        return s;
    }
    if (::fstat(fd.get(), &s.st) != 0) failErrno("cannot read the registry ", path);
    if (!S_ISREG(s.st.st_mode)) throw notRegular();
    ensureTrusted(s.st, Step::registry, path, path);
    ensureLockFileTrusted(place);
    s.exists = true;
    try {
        // Room for the bytes that fstat tells (one more shows a larger file).
        s.bytes.reserve(std::min(size_t(s.st.st_size), kRegistryMaxBytes) + 1);
    } catch (const std::bad_alloc&) {
        fail("cannot read the registry " + path, ENOMEM);
    }
    if (!readAll(fd.get(), s.bytes, kRegistryMaxBytes)) {
        if (errno == EFBIG) throw RegistryError("cannot read the registry " + path + ": " + tooLarge("it holds"));
        failErrno("cannot read the registry ", path);
    }
    if (attributes) s.attributes = attributesOf(fd.get(), "the registry " + path);
    return s;
}

void checkWritable(const Place& place, const FileState& file) {
    const std::string& path = place.path;
    if (::faccessat(place.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
        const int err = errno;
        const std::string what = "cannot write the registry " + path + ": cannot create files in " + place.folderPath;
        struct stat st {};
        if (::fstat(place.folder.get(), &st) != 0) fail(what, err);
        failDenied(what, err, st, place.folderPath, "wx");
    }
    if (!file.exists) return;
    if (file.st.st_nlink > 1)
        throw RegistryError("cannot write the registry " + path + ": it has " + std::to_string(file.st.st_nlink) +
                            " hard links, and replacing it would part them; remove its other links, or set "
                            "DD_PLATFORM_REGISTRY to another registry");
    if (::faccessat(place.folder.get(), place.name.c_str(), W_OK, AT_EACCESS) != 0) {
        const int err = errno;
        failDenied("cannot write the registry " + path, err, file.st, path, "w");
    }
    // Only its owner's copy (or root's) can have the owner that it has.
    if (::geteuid() != 0 && file.st.st_uid != ::geteuid())
        throw RegistryError("cannot write the registry " + path + ": it belongs to uid " + std::to_string(file.st.st_uid) +
                            ", and a new copy made by uid " + std::to_string(::geteuid()) +
                            " cannot keep that owner; set DD_PLATFORM_REGISTRY to a registry of your own");
}

FileDescriptor makeCopyFile(const Place& place, mode_t mode, std::string& name) {
    for (int attempt = 0;; ++attempt) {
        name = copyName(place.name);
        FileDescriptor fd(::openat(place.folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd) return fd;
        if (errno != EEXIST || attempt == 100)
            failErrno("cannot write the registry ", place.path, ": cannot create ", join(place.folderPath, name));
    }
}

// Replaces the file in one step, so that a reader sees the old or the new
// content, never a part; the old file's owner, group, mode and the extended
// attributes that we copy carry over. The new content is on disk before the
// rename; once it is in place nothing reports failure: flushing the folder is
// best effort (a folder we may write but not read cannot be opened for it).
void replaceFile(const Place& place, const FileState& old, const std::string& bytes,
                 const std::function<void()>& beforeRename) {
    const std::string& path = place.path;
    const int folder = place.folder.get();
    std::string name;
    // An existing file's copy starts private and takes the old mode below; a
    // new one gets 0644 less the umask: no one else may write a registry.
    FileDescriptor fd = makeCopyFile(place, old.exists ? 0600 : 0644, name);
    const std::string tmp = join(place.folderPath, name);
    try {
        if (old.exists) keepAttributes(fd.get(), tmp, path, old);
        writeAll(fd.get(), bytes, tmp);
        if (::fsync(fd.get()) != 0) failErrno("cannot write ", tmp);
        if (fd.close() != 0) failErrno("cannot write ", tmp);
        beforeRename();
        if (::renameat(folder, name.c_str(), folder, place.name.c_str()) != 0) failErrno("cannot replace the registry ", path);
    } catch (...) {
        fd.reset();
        static_cast<void>(::unlinkat(folder, name.c_str(), 0));  // what failed is reported; a copy left is swept later
        throw;
    }
    FileDescriptor dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) static_cast<void>(::fsync(dir.get()));  // best effort, see above
}

// Removes the copies that writers which are gone left beside the registry
// (killed between creating and renaming theirs): only what this writer could
// have made, a regular file of the user running with one link, in a folder
// that no one else may write. Runs under the lock; best effort: a folder that
// cannot be listed keeps them.
void removeStaleCopies(const Place& place) {
    const int folder = place.folder.get();
    FileDescriptor listed(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listed ? ::fdopendir(listed.get()) : nullptr;
    if (!dir) return;
    static_cast<void>(listed.release());  // closedir closes it
    while (const dirent* e = ::readdir(dir)) {
        const std::optional<pid_t> pid = writerOf(e->d_name, place.name);
        if (!pid || *pid <= 0 || *pid == ::getpid() || ::kill(*pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
            st.st_uid != ::geteuid())
            continue;
        static_cast<void>(::unlinkat(folder, e->d_name, 0));  // best effort, see above
    }
    static_cast<void>(::closedir(dir));  // nothing was written through it
}

}  // namespace platform::registry_detail
