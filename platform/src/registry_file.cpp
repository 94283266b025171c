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

// What lets the user running keep the registry's group: a group of its own,
// given after the group's rights that others lack are taken back, so that no
// one may read it who could not before. Where others may do what its group
// may not, no group keeps every member of both as they were: no command.
std::string regroupRemedy(const struct stat& st, const std::string& path) {
    const std::string group = groupWord(::getegid());
    const mode_t groupBits = (st.st_mode >> 3) & 7, otherBits = st.st_mode & 7;
    auto letters = [](mode_t bits) {
        return std::string(bits & 4 ? "r" : "") + (bits & 2 ? "w" : "") + (bits & 1 ? "x" : "");
    };
    if (const mode_t lacked = otherBits & ~groupBits) {
        const std::string does = lacked & 4 ? "read" : lacked & 2 ? "write" : "run";
        const std::string was = groupWord(st.st_gid);
        return "its group " + was + " may not " + does + " it, though others may: a group of yours would keep that "
               "group's members from doing so, or else let those of the group " + was + " " + does + " it; give it a "
               "group of yours with the rights that you choose for it, or set DD_PLATFORM_REGISTRY to a registry of your own";
    }
    const auto chgrp = commandOn("chgrp " + group, path);
    const mode_t taken = groupBits & ~otherBits;
    if (!taken) return chgrp.value_or("give it a group of yours, such as " + group + " (" + noCommandFor(path) + ")");
    // "read and write": what the old group's members lose, and why they must.
    std::string rights;
    for (const auto& [bit, verb] : {std::pair{mode_t(4), "read"}, {mode_t(2), "write"}, {mode_t(1), "run"}})
        if (taken & bit) rights += (rights.empty() ? "" : " and ") + std::string(verb);
    const std::string them = taken & (taken - 1) ? "them" : "it";
    const std::string why = "this takes the right" + std::string(taken & (taken - 1) ? "s" : "") + " to " + rights +
                            " it from the members of the group " + groupWord(st.st_gid) + ", so that the group " + group +
                            " gives " + them + " to no one who lacked " + them +
                            " before: a write keeps the registry's group, and you may give it only a group of yours";
    if (!chgrp) return "take from its group the right" + std::string(taken & (taken - 1) ? "s" : "") + " to " + rights +
                       " it and give it a group of yours, such as " + group + " (" + noCommandFor(path) + "; " + why + ")";
    return *commandOn("chmod g-" + letters(taken), path) + " && " + *chgrp + " (" + why + ")";
}

// Gives the new copy the old file's group (its owner, the user running, it
// has: checkWritable saw to that), then the extended attributes that it takes
// over (and only those: an ACL inherited from the folder goes; the system's
// own, such as security labels, are left), then its mode: chown clears the
// set-id bits, and the mode set after the ACL makes the ACL's mask the old
// group bits, which it was.
void keepAttributes(int fd, const std::string& tmp, const std::string& path, const FileState& old) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) failErrno("cannot keep the group of the registry ", path);
    if (st.st_gid != old.st.st_gid && ::fchown(fd, uid_t(-1), old.st.st_gid) != 0) {
        // Its owner, the user running, is not in its group.
        const int err = errno;
        throw RegistryError("cannot keep the group of the registry " + path + ": " + reason(err) +
                            (err == EPERM ? "; " + regroupRemedy(old.st, path) : ""));
    }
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

// "read and write R", "create files in F", "enter F": the rights of
// `lacking`, for a remedy without a command.
std::string rightsText(const Lacking& lacking) {
    if (S_ISDIR(lacking.st.st_mode))
        return (lacking.rights.find('w') != std::string::npos ? "create files in " : "enter ") + lacking.path;
    const bool reads = lacking.rights.find('r') != std::string::npos, writes = lacking.rights.find('w') != std::string::npos;
    return std::string(reads && writes ? "read and write " : reads ? "read " : "write ") + lacking.path;
}

// The rights to create files in the registry's folder, where the user running
// lacks them.
std::optional<Lacking> folderLacking(const Place& place) {
    if (::faccessat(place.folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
    Lacking folder{errno, {}, place.folderPath, "wx"};
    if (::fstat(place.folder.get(), &folder.st) != 0)
        fail("cannot write the registry " + place.path + ": cannot create files in " + place.folderPath, folder.err);
    return folder;
}

}  // namespace

std::string deniedRemedy(const std::vector<Lacking>& lacking) {
    for (const Lacking& l : lacking)
        if (l.err != EACCES || l.st.st_uid != ::geteuid())
            return S_ISDIR(l.st.st_mode) ? subject().instead
                                         : (l.err == EACCES ? removedFirst(l.st, l.path) : "") +
                                               "set DD_PLATFORM_REGISTRY to a registry of your own";
    std::string commands, rights, unquotable;
    for (const Lacking& l : lacking) {
        const auto chmod = commandOn("chmod u+" + l.rights, l.path);
        if (!chmod && unquotable.empty()) unquotable = l.path;
        commands += (commands.empty() ? "" : " && ") + chmod.value_or("");
        rights += (rights.empty() ? "" : " and to ") + rightsText(l);
    }
    if (unquotable.empty()) return commands;
    return "give yourself the right to " + rights + " (" + noCommandFor(unquotable) + ")";
}

FolderDenied::FolderDenied(const std::string& what, const Lacking& folder)
    : RegistryError(what + ": " + reason(folder.err) + "; " + deniedRemedy({folder})),
      what_(what),
      folder_(folder),
      registry_(&subject() == &kRegistrySubject) {}

std::string FolderDenied::forWrite() const {
    if (!registry_) return this->what();
    Lacking folder = folder_;
    folder.rights = "wx";
    return what_ + ": " + reason(folder.err) + "; " + deniedRemedy({folder});
}

FileState readFile(const Place& place, Access access, bool attributes) {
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
        if (seen && err == EACCES && S_ISREG(s.st.st_mode)) {
            // Whose it is, and who else may change it, is judged before what we lack of it.
            ensureTrusted(s.st, Step::registry, path, path);
            // A write is told at once all that it lacks of the file and its folder.
            std::vector<Lacking> lacking = {{err, s.st, path, "r"}};
            if (access == Access::write) {
                if (::faccessat(place.folder.get(), place.name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
                    lacking.front().rights += "w";
                if (const auto folder = folderLacking(place)) lacking.push_back(*folder);
            }
            throw RegistryError("cannot read the registry " + path + ": " + reason(err) + "; " + deniedRemedy(lacking));
        }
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
    // The right to write the file, said with the folder's so that one step gives both.
    const auto fileLacking = [&]() -> std::optional<Lacking> {
        if (!file.exists || ::faccessat(place.folder.get(), place.name.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
        return Lacking{errno, file.st, path, "w"};
    };
    if (const auto folder = folderLacking(place)) {
        std::vector<Lacking> lacking = {*folder};
        if (const auto own = fileLacking()) lacking.push_back(*own);
        throw RegistryError("cannot write the registry " + path + ": cannot create files in " + place.folderPath + ": " +
                            reason(folder->err) + "; " + deniedRemedy(lacking));
    }
    if (!file.exists) return;
    if (file.st.st_nlink > 1)
        throw RegistryError("cannot write the registry " + path + ": it has " + std::to_string(file.st.st_nlink) +
                            " hard links, and replacing it would part them; remove its other links, or set "
                            "DD_PLATFORM_REGISTRY to another registry");
    if (const auto own = fileLacking())
        throw RegistryError("cannot write the registry " + path + ": " + reason(own->err) + "; " + deniedRemedy({*own}));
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
