#pragma once
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/export.h"
#include "platform/guid.h"

namespace platform {

// The class registry: one file whose place the setting DD_PLATFORM_REGISTRY
// chooses (default $HOME/.ddplatform/registry, see registryPath). A line that is an entry holds
// class id, class name, server file and threading model, separated by tabs.
// Every other line (comments, blank lines, lines of another shape) belongs to
// someone else and is kept byte for byte, and so is each line's end (LF or
// CRLF).
struct RegistryEntry {
    Guid clsid;
    std::string name;
    std::string serverFile;
    std::string threading;

    friend bool operator==(const RegistryEntry&, const RegistryEntry&) = default;
};

// The most bytes a registry file may hold (64 MiB): a larger one is refused
// with RegistryError when it is read, and never written.
inline constexpr size_t kRegistryMaxBytes = size_t(64) << 20;

// The registry cannot be read, parsed or written; the text names the file and
// the reason.
class PLATFORM_API RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~RegistryError() override;
};

// The registry file's bytes as lines, the entries among them read.
class PLATFORM_API RegistryText {
public:
    // Throws RegistryError when the bytes cannot be a registry: they hold a
    // NUL byte (no text), or two entry lines hold one class id (which of them
    // counts is unclear). `file` names the file in the message.
    static RegistryText parse(const std::string& bytes, const std::string& file);

    // The bytes: those parsed when nothing was changed.
    std::string str() const;
    std::vector<RegistryEntry> entries() const;
    // Replaces the line of entry.clsid in place (keeping its line end), or
    // appends a line; false when the entry was there already as it is.
    bool put(const RegistryEntry& entry);
    // Removes the line of clsid; the entry it held, none when there was none.
    std::optional<RegistryEntry> remove(const Guid& clsid);
    // The entries whose class name is `name` without regard to ASCII letter
    // case, each with its line number (from 1).
    std::vector<std::pair<size_t, RegistryEntry>> entriesNamed(const std::string& name) const;
    // The lines that would be entries of the class `name` (without regard to
    // ASCII letter case) but that their first field is no class id, each
    // with its line number (from 1) and that field.
    std::vector<std::pair<size_t, std::string>> unreadIdsNamed(const std::string& name) const;

private:
    struct Line {
        std::string text;  // without its end
        std::string end;   // "\n", "\r\n"; for the last line also "\r" or none
        std::optional<RegistryEntry> entry;
    };
    std::vector<Line> lines_;
};

// DD_PLATFORM_REGISTRY when set and not empty, else
// HOME/.ddplatform/registry, HOME being the setting or, when that is unset or
// empty, the user database's home folder of the process's uid. Throws
// RegistryError when there is no home folder either (never a shared folder
// such as /tmp); every registry operation below then refuses the same way.
PLATFORM_API std::string registryPath();

// Every operation below uses a registry only when it belongs to the user
// running (the effective uid) or to root and no one else may change it: every
// link and folder on its way belongs to that user or root, and no other user
// may write such a folder unless it has the sticky bit; its own folder, the
// registry file and its lock file belong to that user or root, and no one
// else may write the folder or the registry file. Otherwise it throws
// RegistryError naming the path, what is wrong and what to do, before
// anything is read, created or changed.

// Adds or replaces the entries of `add` and removes the entries of the class
// ids in `remove`; returns the entries that it removed, as the registry held
// them when it changed it (read again under the lock). A request that
// changes nothing reads the file and is done (it creates nothing); any other
// takes the registry's lock, reads the file again and changes it in one
// read-modify-write, where the registry path leads once the lock is taken: a
// folder moved or replaced meanwhile is left, and the update starts again
// where the path leads now (ten times at the most). Symbolic links on the way are followed (a dangling link's
// target is created when its folder exists). The registry's folder is opened
// once and every later step works in it. The file keeps its mode, owner,
// group, user.* extended attributes and ACL, and as root its trusted.* ones
// (security labels and other namespaces are left to the system); folders
// that it makes get mode 0755, a new registry 0644 (less the umask), a lock
// file 0600 before it has its name; nothing is given another owner. The new
// content is flushed to disk before it replaces the old in one step (rename),
// and the folder after, as far as it can be. Throws std::invalid_argument
// when a field holds a tab, a line break or a NUL byte (before the registry
// is looked for), and RegistryError,
// leaving the file as it was, when the registry path names a folder, breaks
// the rule above or has a ".." after a folder that it would make (refused
// before any is made), the registry cannot be read, parsed or written (it or
// its new content holds more than kRegistryMaxBytes, the memory runs out),
// the lock file is no regular file, cannot be opened (the message says how to
// remove it) or is removed or replaced while held, the folder is
// removed while the lock is waited for, DD_PLATFORM_REGISTRY_LOCK_TIMEOUT is
// no number of seconds from 0 to 86400, or the lock is held longer than that
// (default 5).
PLATFORM_API std::vector<RegistryEntry> registryUpdate(const std::vector<RegistryEntry>& add,
                                                       const std::vector<Guid>& remove);
PLATFORM_API void registryAdd(const RegistryEntry& entry);
// Removes the entry of clsid; false when there was none.
PLATFORM_API bool registryRemove(const Guid& clsid);

// Lookups; an absent file is an empty registry. Throw RegistryError when the
// registry path names a folder or breaks the rule above, or the registry
// cannot be read or parsed (more than
// kRegistryMaxBytes, or the memory runs out, among the reasons).
PLATFORM_API std::vector<RegistryEntry> registryEntries();
PLATFORM_API std::optional<RegistryEntry> registryFind(const Guid& clsid);
// Class names compare without regard to ASCII letter case. A name on more
// than one entry line is refused with RegistryError naming the lines.
PLATFORM_API std::optional<RegistryEntry> registryFindByName(const std::string& name);
// The lines that name the class `name` but are no entry, as their first
// field is no class id (one written in braces, say), each with its line
// number and that field: why a lookup by that name found none.
PLATFORM_API std::vector<std::pair<size_t, std::string>> registryUnreadIdsNamed(const std::string& name);
// For each class id whose entry shares its class name with other entry lines:
// the name and those lines ("the class name X is on lines 2 and 5 of the
// registry R"), in the order of `clsids`.
PLATFORM_API std::vector<std::string> registryNameClashes(const std::vector<Guid>& clsids);

// What the last registry operation of this thread did, for a caller that
// reaches it only through DllRegisterServer or DllUnregisterServer, which
// answer an HResult: one per thread, shared by every module that uses the
// platform library (as the error info is), cleared when an operation starts.
struct RegistryReport {
    // Someone whose registry it is: the user to run as.
    struct User {
        uid_t uid;
        std::string name;  // empty when the user database has none
        gid_t gid;         // the user's group; for a user with no name, its uid's number
        // The registry's real absolute path, as that user would reach it.
        std::string registry;
    };
    // The entries that an update removed when it ran to its end (none when it
    // removed none); nullopt when no update ran to its end.
    std::optional<std::vector<RegistryEntry>> removed;
    // Set when the operation was refused because a link, folder or file on
    // the registry's way belongs to another user, who could do what was
    // refused by the rule above and the modes on the way: for an update, lock
    // a lock file that is no link, and record the server file of each entry
    // that it adds by the rule that register holds a server file to.
    std::optional<User> refusedFor;
    // Set when it may belong to a user that this process's user namespace
    // does not map: it shows as this uid, mostly the namespace's overflow
    // uid, as every owner that it does not map does. No one here can run as
    // such a user or give that user's files away.
    std::optional<uid_t> unmappedOwner;
    // Set where no one is named to run as an owner that the user database
    // lacks, whom the command would run in the group of its uid's number:
    // the owner, and why (another holds that group, or the owner could not
    // keep the registry's group in it).
    struct Withheld {
        uid_t uid;
        std::string why;
    };
    std::optional<Withheld> runAsWithheld;
};
PLATFORM_API RegistryReport lastRegistryReport();

// What an unmapped owner's uid is, for a message: "the uid that this user
// namespace shows for every owner that it does not map" for the overflow uid,
// "a uid that this user namespace does not map" for another; where
// /proc/self/uid_map cannot be read or reads no mapping (only the overflow
// uid is taken for unmapped then), "the overflow uid, which may stand for any
// user, as /proc/self/uid_map cannot be read".
PLATFORM_API std::string unmappedUidNote(uid_t uid);
// Whether /proc/self/uid_map cannot be read or reads no mapping: then which
// namespace this process runs in cannot be told.
PLATFORM_API bool uidMapTellsNothing();

// Whether `user` (with the groups the user database gives, or `gid` alone)
// may reach the absolute `path` and use it as `mode` (bits of R_OK, W_OK,
// X_OK), by the modes of the folders on the way and of the file. What the
// process itself cannot look into counts as allowed: it is for its owner to
// say. ACLs are not read.
PLATFORM_API bool userMayUse(const RegistryReport::User& user, const std::string& path, int mode);

// What a command pasted from a message acts on: the last part of its path
// itself (rm), what that part leads to (chmod), or what that holds too (a
// program run by its real path); or a program run by a path that may pass
// through links, followed as the system follows them.
enum class ActsOn { entry, target, contents, followed };

// Who but root and `trusted` could change what the absolute `path` leads to
// between a message that names it and a command pasted from it: replace a
// folder on the way (its owner; its group or others without the sticky bit;
// in a sticky folder, the owner of the part), the last part too unless the
// command acts on it itself, and, for ActsOn::contents, write the file. Judged
// on the modes of each part as it is now, without following a link (a link
// on the way counts: it may lead elsewhere). Says the first such part ("the
// folder /home/u belongs to uid 1000 (u)"); nothing where no one could. What
// cannot be looked at is said too: who could change it cannot be told. ACLs
// are not read. For ActsOn::followed, each link met is followed, part by
// part, and every folder and link on the way judged so, then the file, and
// a script's interpreter (#!) in turn.
PLATFORM_API std::optional<std::string> whoElseMayChange(const std::string& path, const std::vector<uid_t>& trusted,
                                                         ActsOn acts);

}  // namespace platform
