#pragma once
// What the parts of the class registry share: the text format, the file as
// read and its atomic replacement, and the lock.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/fd.h"
#include "platform/registry.h"
#include "platform/shown.h"

namespace platform::registry_detail {

inline std::string reason(int err) { return std::generic_category().message(err); }

[[noreturn]] inline void fail(const std::string& what, int err) { throw RegistryError(what + ": " + reason(err)); }

// Fails with the reason in errno, read before the text is put together.
template <class... Parts>
[[noreturn]] void failErrno(const Parts&... parts) {
    const int err = errno;
    std::string what;
    (what += ... += parts);
    fail(what, err);
}

inline bool allDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

inline std::string lastPartOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// "it holds more than 64 MiB (67108864 bytes), the most a registry may hold".
inline std::string tooLarge(const std::string& what) {
    return what + " more than " + std::to_string(kRegistryMaxBytes >> 20) + " MiB (" + std::to_string(kRegistryMaxBytes) +
           " bytes), the most a registry may hold";
}

// Runs f; memory running out while the registry is read, parsed or rewritten
// is a RegistryError that names the file.
template <class F>
auto withMemory(const std::string& file, F f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        fail("cannot read the registry " + file, ENOMEM);
    }
}

// ---- The text format (registry_text.cpp) ----

// Throws std::invalid_argument when a field of the entry cannot be stored.
void checkEntry(const RegistryEntry& e);

// ---- The file and its atomic replacement (registry_file.cpp) ----

// The file a path names after following symbolic links in its last part.
struct Target {
    std::string path;
    std::string link;  // the registry path when it is a link, else empty
};

// The extended attributes of a file that its copy takes over (its ACL among
// them): names and values.
using Attributes = std::vector<std::pair<std::string, std::string>>;

struct FileState {
    bool exists = false;
    struct stat st {};
    std::string bytes;
    Attributes attributes;  // read when asked for
};

// The registry as it is; no file is an empty one (exists false).
FileState readFile(const std::string& path, bool attributes = false);
// Refuses a registry that we could not replace, before anything is created.
void checkWritable(const std::string& path, const FileState& file);
// As root (euid 0), gives what we just made, open as fd, the owner and group
// of the folder it was made in: root registering for a user leaves the user's
// registry theirs. False with errno set when that fails; true for other users,
// whose files are theirs anyway.
bool takeFolderOwner(int fd, const std::string& folder);
// Creates the folders of a registry file that is to be created; as root, each
// with the owner and group of the folder it is made in.
void makeFolder(const Target& t);
// Replaces the file in one step with `bytes`, keeping what `old` had (a new
// file made by root takes its folder's owner and group);
// `beforeRename` may still refuse, the registry then left as it was.
void replaceFile(const std::string& path, const FileState& old, const std::string& bytes,
                 const std::function<void()>& beforeRename);

// ---- The lock and the sweep of stale copies (registry_lock.cpp) ----

// DD_PLATFORM_REGISTRY_LOCK_TIMEOUT: seconds in decimal digits with an
// optional fraction (no sign, exponent or blank), from 0 to a day.
struct LockTimeout {
    double seconds;
    std::string text;
};
LockTimeout lockTimeout();

// Serialises read-modify-write between processes through a lock file beside
// the registry file (REGISTRY.lock), never followed through a link.
class WriteLock {
public:
    // Gives up with RegistryError when the lock cannot be taken in time.
    WriteLock(const std::string& file, const FileState& registry, const LockTimeout& timeout);
    // Throws RegistryError when the lock file's name no longer names the file
    // locked: another process may have locked the new one meanwhile.
    void check(const std::string& file) const;

private:
    bool held() const;

    std::string lockFile_;
    FileDescriptor fd_;  // closing it releases the lock
};

// Removes the copies that writers which are gone left beside the registry.
void removeStaleCopies(const std::string& path);

}  // namespace platform::registry_detail
