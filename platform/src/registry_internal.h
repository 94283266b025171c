#pragma once
// What the parts of the class registry share: the text format, whom it
// trusts, the registry's place (its folder, open, and its name there), the
// file as read and its atomic replacement, and the lock.
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/export.h"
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

// A path as the messages show it: b inside the folder a.
inline std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}

inline std::string lastPartOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// "COMMAND PATH", a command that a remedy suggests, PATH quoted for a shell;
// none where no shell word gives PATH.
inline std::optional<std::string> commandOn(const std::string& command, const std::string& path) {
    const auto word = shellQuotedPath(path);
    return word ? std::optional<std::string>(command + " " + *word) : std::nullopt;
}

// What a remedy says where commandOn gives no command for PATH.
inline std::string noCommandFor(const std::string& path) {
    return "no command is given, as the path " + path + " " + kNoShellWord;
}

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

// The report of this thread's registry operation (see lastRegistryReport).
RegistryReport& report();

// ---- What a walk leads to (registry_trust.cpp) ----

// The registry, or a server file that a registry names, which is held to the
// registry's rule: the messages name it, and their remedies say what to use
// in its place.
struct Subject {
    const char* noun;     // "registry"
    const char* instead;  // "set DD_PLATFORM_REGISTRY to a registry in a folder of your own"
};
extern const Subject kRegistrySubject, kServerFileSubject;
// What this thread's walks lead to: the registry unless a WalkingTo says otherwise.
const Subject& subject();
class WalkingTo {
public:
    explicit WalkingTo(const Subject& s);
    ~WalkingTo();
    WalkingTo(const WalkingTo&) = delete;
    WalkingTo& operator=(const WalkingTo&) = delete;

private:
    const Subject* before_;
};
// "the registry R", "the server file S".
inline std::string the(const std::string& path) { return std::string("the ") + subject().noun + " " + path; }

// Opens the server file at `path` for reading when the registry's rule
// trusts it as it trusts a registry: a regular file, and every link and
// folder on its way, its folder and the file belong to the user running or to
// root, and no one else may change them. Each is judged on what was opened,
// and the file opened is the one judged. Throws RegistryError naming what is
// wrong and what to do, and std::runtime_error ("cannot load PATH: reason")
// when it cannot be opened.
FileDescriptor openTrustedServerFile(const std::string& path);

// ---- The text format (registry_text.cpp) ----

// Throws std::invalid_argument when a field of the entry cannot be stored.
void checkEntry(const RegistryEntry& e);

// ---- Whom the registry trusts (registry_trust.cpp) ----

// What is met on the way to the registry, and the registry's own files.
enum class Step { link, folder, ownFolder, registry, lockFile };

// What an operation does with the registry: lookups read it; register and
// unregister write it.
enum class Access { read, write };

// The rule below refuses the registry.
struct Refusal : RegistryError {
    using RegistryError::RegistryError;
};

// Refused because what was met at `step` belongs to another user, who may be
// able to do what was refused: the operation, which knows what it would have
// done, says what to do (explained).
struct OwnedByOther : Refusal {
    OwnedByOther(const std::string& registry, const std::string& what, Step step, std::string path, const struct stat& st)
        : Refusal("cannot use " + the(registry) + ": " + what),
          registry(registry),
          what(what),
          step(step),
          path(std::move(path)),
          uid(st.st_uid),
          gid(st.st_gid) {}
    std::string registry, what;
    Step step;
    std::string path;
    uid_t uid;
    gid_t gid;
};

// The refusal's message with what to do: run as the owner where the owner
// could do what `access` asks of this registry (the thread's report then
// names the owner and the registry's path for them), else a remedy that
// another can apply, or none but a registry of one's own. The owner is named
// for a write only where the owner's writer would take the lock file (no
// link in its place), and only where the owner could record the server file
// of each entry in `add` by the server file's rule; else the remedy says what
// server file the owner could record. For a server file that a registry
// names, no one is named to run as: another server file is what to use.
// Where the user running shows as the overflow uid outside the first user
// namespace, no one is named either: it must run elsewhere.
std::string explained(const OwnedByOther& refusal, Access access, const std::vector<RegistryEntry>& add = {});

// Whether the user running may use what `uid` owns: the effective uid's own
// and root's, but never what shows as the overflow uid outside the first user
// namespace, which may be any owner that the namespace does not map, even
// where the user running shows as that uid too.
bool trusted(uid_t uid);
// The one rule for every operation: a registry is used only when every link
// and folder on its way, its own folder, the registry file and its lock file
// belong to the user running or to root, and no one else may change them: no
// other user may write a folder on the way unless it has the sticky bit, nor
// the registry's own folder or the registry file at all (an ACL that lets
// another user write shows in the group bits as its mask); the registry file
// and its lock file (or a link in its place) must be regular files, which is
// judged first. `st` is what was opened at that step, `path` names it. Throws
// RegistryError naming the path, what is wrong and what to do; nothing is
// ever given another owner.
void ensureTrusted(const struct stat& st, Step step, const std::string& path, const std::string& registry);
void ensureTrusted(int fd, Step step, const std::string& path, const std::string& registry);

// "remove it (rm -f R), or " for a registry file `st` at `path` that is not
// the user running's (root's, where the rule trusts it) but that it may
// remove (it may write and enter its folder); else nothing.
std::string removedFirst(const struct stat& st, const std::string& path);

// The group as a command takes it: its name, quoted as a shell word, or its
// number where it has none (or none that a shell word gives).
std::string groupWord(gid_t gid);

// ---- Rights that the user running lacks (registry_file.cpp) ----

// What refused the user running (`err`), and the rights that it lacks of what
// `st` describes at `path`: "r", "w" or "rw" of a file, "x" or "wx" of a
// folder.
struct Lacking {
    int err;
    struct stat st;
    std::string path;
    std::string rights;
};
// What to do where the user running lacks each of `lacking`: give itself the
// rights in one command line ("chmod u+rw R && chmod u+wx F") where it owns
// each and was refused for want of them; else a registry of its own, in a
// folder of its own where a folder is not its own.
std::string deniedRemedy(const std::vector<Lacking>& lacking);

// The walk may not enter the folder `folder` on its way: refused, "cannot read
// the registry R: cannot enter the folder F: Permission denied", with what a
// lookup needs there (to enter it); forWrite() says it with what a write
// needs (to create files and folders in it too).
struct FolderDenied : RegistryError {
    FolderDenied(const std::string& what, const Lacking& folder);
    std::string forWrite() const;

private:
    std::string what_;
    Lacking folder_;
    bool registry_;  // on the registry's way, not a server file's
};

// ---- The registry's place (registry_place.cpp) ----

// Where the registry file is: the folder that holds it, open, and its name in
// that folder, reached from the registry path through every symbolic link on
// the way. Every later step works relative to the open folder, so a folder
// renamed or replaced meanwhile cannot send it elsewhere. Parts of the path
// that do not exist yet are listed in `missing`; `folder` is then the deepest
// folder that does.
struct Place {
    std::string path;  // the registry file as reached, for the messages
    std::string link;  // the registry path when a link led elsewhere, else empty
    const std::string& registryPath() const { return link.empty() ? path : link; }
    FileDescriptor folder;    // opened with O_PATH
    std::string folderPath;   // its path, for the messages
    std::string name;
    std::vector<std::string> missing;  // folders to create, outermost first
    bool missingBehindLink = false;     // a link led to where they are missing
};

// Finds the registry file's place, each link and folder on the way judged by
// ensureTrusted as it is opened, and the registry's own folder once reached.
// Throws RegistryError when the path names a folder, cannot be followed or
// breaks that rule.
Place locate(const std::string& registryPath);
// Whether the registry path leads, now, to the place found before: the same
// folder, and the same name in it.
bool stillLeadsTo(const Place& place);
// The real absolute path of the registry file at its place: its folder's,
// with what is missing of the path and the name; throws RegistryError when
// the system cannot tell.
std::string realPathOf(const Place& place);
// Creates the missing folders of a registry that is to be created (refused,
// before any is made, when a link points there or a ".." follows one), mode
// 0755 less the umask; each is judged again as opened after making it, so
// that a folder put there by another is refused.
void makeFolders(Place& place);

// ---- The file and its atomic replacement (registry_file.cpp) ----

// The extended attributes of a file that its copy takes over (its ACL among
// them): names and values.
using Attributes = std::vector<std::pair<std::string, std::string>>;

struct FileState {
    bool exists = false;
    struct stat st {};
    std::string bytes;
    Attributes attributes;  // read when asked for
};

// The registry as it is, judged by ensureTrusted with its lock file; no file
// is an empty one (exists false). A registry that the user running may not
// read is refused with all that `access` needs of it and, for a write, of its
// folder.
FileState readFile(const Place& place, Access access, bool attributes = false);
// Refuses a registry that we could not replace, before anything is created.
void checkWritable(const Place& place, const FileState& file);
// A new file beside the registry under a name of its own
// (REGISTRY.tmp.PID.N, N random), opened for writing with `mode`; its name in
// `name`.
FileDescriptor makeCopyFile(const Place& place, mode_t mode, std::string& name);
// Replaces the file in one step with `bytes`, keeping what `old` had (a new
// file gets mode 0644 less the umask); `beforeRename` may still refuse, the
// registry then left as it was.
void replaceFile(const Place& place, const FileState& old, const std::string& bytes,
                 const std::function<void()>& beforeRename);
// Removes the copies that writers which are gone left beside the registry:
// regular files of the user running with one link.
void removeStaleCopies(const Place& place);

// ---- The lock (registry_lock.cpp) ----

// DD_PLATFORM_REGISTRY_LOCK_TIMEOUT: seconds in decimal digits with an
// optional fraction (no sign, exponent or blank), from 0 to a day.
struct LockTimeout {
    double seconds;
    std::string text;
};
LockTimeout lockTimeout();

// The lock file's name beside the registry file `name`.
inline std::string lockNameOf(const std::string& name) { return name + ".lock"; }
// Refuses a lock file beside the registry that breaks the rule of
// ensureTrusted, read without opening it; none there is fine.
void ensureLockFileTrusted(const Place& place);

// Serialises read-modify-write between processes through a lock file beside
// the registry file (REGISTRY.lock), never followed through a link.
// The registry path no longer leads to the place where the lock was waited for.
struct PlaceMoved : RegistryError {
    using RegistryError::RegistryError;
};
// Throws PlaceMoved when the registry path leads elsewhere than `place` now,
// and RegistryError when its folder was removed.
void ensurePlaceUnmoved(const Place& place);

class WriteLock {
public:
    // Gives up with RegistryError when the lock cannot be taken in time, or at
    // once when the registry's folder is removed or the lock file breaks the
    // rule of ensureTrusted; with PlaceMoved when the registry path leads
    // elsewhere while the lock is waited for.
    WriteLock(const Place& place, const LockTimeout& timeout);
    // Throws RegistryError unless the lock file's name still names the file
    // locked: another process may have locked a new one meanwhile.
    void ensureLockFileUnchanged() const;

private:
    bool held() const;

    const Place& place_;
    std::string lockName_;
    std::string lockFile_;  // for the messages
    FileDescriptor fd_;  // closing it releases the lock
};

// Called by every update once it holds the lock, before it looks where the
// registry path leads; by every update right before its last checks and the
// rename that replaces the registry; and between making a missing folder and
// opening it: the tests act there as another process might. Empty otherwise.
PLATFORM_API extern std::function<void()> whileLockedForTests;
PLATFORM_API extern std::function<void()> beforeRenameForTests;
PLATFORM_API extern std::function<void()> afterMakingFolderForTests;

}  // namespace platform::registry_detail
