// Whom the registry trusts: the user running and root. Every link, folder and
// file on the way to the registry is judged here, on what was opened. A
// refusal for another user's sake says to run as that user only where that
// user could do what was refused, judged by the same rule.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "registry_internal.h"

namespace platform::registry_detail {

namespace {

// A user as the user database knows it: name (none for a uid it lacks), group
// and groups.
struct Account {
    uid_t uid;
    std::optional<std::string> name;
    gid_t gid;
    std::vector<gid_t> groups;
};

// The group of a user that the user database lacks, when what it owns has
// root's: the overflow group, never root's.
constexpr gid_t kNoGroup = 65534;

// `uid` with its groups; one it lacks has the group `gid` alone (that of
// what it owns).
Account accountOf(uid_t uid, gid_t gid) {
    if (gid == 0) gid = kNoGroup;
    Account a{uid, std::nullopt, gid, {gid}};
    passwd pw{}, *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found || !pw.pw_name || !*pw.pw_name) return a;
    a.name = pw.pw_name;
    a.gid = pw.pw_gid;
    for (int n = 64;;) {
        a.groups.assign(size_t(n), 0);
        int count = n;
        if (::getgrouplist(pw.pw_name, pw.pw_gid, a.groups.data(), &count) >= 0) {
            a.groups.resize(size_t(count));
            break;
        }
        if (count <= n || count > 65536) {  // no list to be had: the group alone
            a.groups = {a.gid};
            break;
        }
        n = count;
    }
    return a;
}

}  // namespace

std::string groupWord(gid_t gid) {
    group gr{}, *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) == 0 && found && gr.gr_name && *gr.gr_name)
        if (const auto word = shellQuoted(gr.gr_name)) return *word;
    return std::to_string(gid);
}

namespace {

// The user's name in the user database, if it has one.
std::optional<std::string> nameOf(uid_t uid) { return accountOf(uid, 0).name; }

// "users (100)", or "100" for a group that the group database lacks.
std::string groupText(gid_t gid) {
    const group* gr = ::getgrgid(gid);
    return gr && gr->gr_name && *gr->gr_name ? shownText(gr->gr_name) + " (" + std::to_string(gid) + ")" : std::to_string(gid);
}

// Who holds the group `gid`: the group database, or a user whose own group
// it is; none where no one does.
std::optional<std::string> groupHolder(gid_t gid) {
    if (const group* gr = ::getgrgid(gid)) return "the group database names it " + shownText(gr->gr_name ? gr->gr_name : "");
    std::optional<std::string> holder;
    ::setpwent();
    while (const passwd* pw = ::getpwent())
        if (!holder && pw->pw_gid == gid) holder = "it is the own group of the user " + shownText(pw->pw_name ? pw->pw_name : "");
    ::endpwent();
    return holder;
}

// The uid that a user namespace shows for every owner that it does not map:
// the kernel's default, 65534, where the file cannot be read as a uid.
uid_t overflowUid() {
    constexpr uid_t kDefault = 65534;
    std::ifstream file("/proc/sys/kernel/overflowuid");
    std::string text;
    if (!std::getline(file, text) || text.empty() || text.size() > 10 || !allDigits(text)) return kDefault;
    const unsigned long long uid = std::stoull(text);
    return uid < 4294967295ULL ? uid_t(uid) : kDefault;
}

// What this process reads of its user namespace's uid map (/proc/self/uid_map):
// its ranges, and why it tells nothing where it cannot be read or reads no
// mapping.
struct UidMap {
    struct Range {
        unsigned long long inside, count;
    };
    std::vector<Range> ranges;
    const char* unread = nullptr;  // "cannot be read", "reads no mapping"
};

UidMap uidMap() {
    UidMap m;
    std::ifstream map("/proc/self/uid_map");
    if (!map) {
        m.unread = "cannot be read";
        return m;
    }
    unsigned long long inside = 0, outside = 0, count = 0;
    while (map >> inside >> outside >> count) m.ranges.push_back({inside, count});
    if (m.ranges.empty()) m.unread = map.bad() ? "cannot be read" : "reads no mapping";
    return m;
}

// Whether what shows as `uid` may belong to a user that this process's user
// namespace does not map: one it does not map, or, where it does not map
// every uid (the first maps them all: "0 0 4294967295"), its overflow uid,
// which every owner that it does not map shows as, whether it maps that uid
// or not. Where the map cannot be read or reads no mapping, the overflow uid
// alone: the kernel shows no other uid for an owner that it does not map.
bool unmappedHere(uid_t uid) {
    const UidMap map = uidMap();
    if (map.unread) return uid == overflowUid();
    bool mapped = false;
    unsigned long long all = 0;
    for (const auto& r : map.ranges) {
        mapped = mapped || (uid >= r.inside && uid - r.inside < r.count);
        all += r.count;
    }
    return !mapped || (all < 4294967295ULL && uid == overflowUid());
}

// Where the uid map tells nothing: "/proc/self/uid_map cannot be read".
std::optional<std::string> uidMapUnread() {
    const UidMap map = uidMap();
    if (!map.unread) return std::nullopt;
    return std::string("/proc/self/uid_map ") + map.unread;
}

// "uid 1000 (alice)", or "uid 1000" for one the user database does not know;
// no name for a uid that may stand for a user whom this namespace does not map.
std::string whose(uid_t uid) {
    if (unmappedHere(uid)) return "uid " + std::to_string(uid) + " (" + unmappedUidNote(uid) + ")";
    const auto name = nameOf(uid);
    return "uid " + std::to_string(uid) + (name ? " (" + shownText(*name) + ")" : "");
}

// "alice", or "uid 1000".
std::string userText(const Account& a) { return a.name ? shownText(*a.name) : "uid " + std::to_string(a.uid); }

// The real absolute path of `path`, whose last part need not exist; none
// where the system cannot tell.
std::optional<std::string> realPath(const std::string& path) {
    const std::string name = lastPartOf(path);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    char* folder = ::realpath(folderOf(path).c_str(), nullptr);
    if (!folder) return std::nullopt;
    std::string out = join(folder, name);
    std::free(folder);
    return out;
}

// What a command that root is given acts on: rm -f on the last part itself;
// chmod on what that part leads to.
enum class RootCommand { removes, changesMode };

// The path for a command that root is to run, pasted from a message that
// another user reads, judged from the side of every user but root, the one
// it is for included. Before the paste they may rename or replace what they
// may, plant a symbolic link, or a hard link to any file that they may link
// (fs.protected_hardlinks lets a user link any file that it may read and
// write, whoever owns it), and change their own files. So the command names
// the real absolute path, no one but root may change a folder on the way,
// and no one but root may put anything at the last part where chmod would
// reach through it; nor does chmod act on a file that has another name,
// which may be one that a user linked there before its folder was closed.
// rm -f removes what is planted, and a file that a hard link names keeps its
// other names. None where that cannot be had: the remedy then says what to
// do instead.
std::optional<std::string> forRoot(const std::string& path, RootCommand command) {
    const auto real = realPath(path);
    if (!real || whoElseMayChange(*real, {}, command == RootCommand::removes ? ActsOn::entry : ActsOn::target))
        return std::nullopt;
    struct stat st {};
    if (command == RootCommand::changesMode &&
        (::lstat(real->c_str(), &st) != 0 || (!S_ISDIR(st.st_mode) && st.st_nlink != 1)))
        return std::nullopt;
    return real;
}

// "chmod go-w PATH" for a folder, which root runs where root owns it and we
// are not root; none where another user could make root's chmod change
// another folder.
std::optional<std::string> chmodGoW(const struct stat& st, const std::string& path) {
    if (st.st_uid == ::geteuid()) {
        const std::string real = realPath(path).value_or(path);  // names it wherever it is pasted
        if (const auto chmod = commandOn("chmod go-w", real)) return *chmod;
        return "take the right to write it from its group and others (" + noCommandFor(real) + ")";
    }
    const auto real = forRoot(path, RootCommand::changesMode);
    if (!real) return std::nullopt;
    if (const auto chmod = commandOn("chmod go-w", *real)) return "have root run " + *chmod;
    return "have root take the right to write it from its group and others (" + noCommandFor(*real) + ")";
}

// For a registry file that others may write, a copy of it put in its place,
// in its group, with its mode less their right to write: a new file, which
// no descriptor that one of them holds open on the old one reaches, as it
// would after a chmod; its lines are then to be checked, as any of them may
// be theirs. By the real absolute path, which names the file wherever it is
// pasted. Ours runs only as us: the file's folder is ours, where we could
// put a link to another's file before another pasted it. mktemp names the
// copy in the file's folder; head reads no more than a registry may hold,
// and a larger file fails; chgrp takes a group that has no name by its
// number (+GID); where an ACL gave the file's group less than its mask,
// which the group bits show, the group gets what others get. Where a step
// fails, the copy goes. Root's, where root owns it and we are not root, as
// forRoot allows a chmod there: none where another could make it act on
// another file. None for a server file, whose code no one can check so.
std::optional<std::string> copiedGoW(const struct stat& st, const std::string& path) {
    if (&subject() != &kRegistrySubject) return std::nullopt;
    const bool ours = st.st_uid == ::geteuid();
    const auto at = ours ? realPath(path) : forRoot(path, RootCommand::changesMode);
    if (!at) return std::nullopt;
    const std::string what = std::string("others may have written any of its lines: ") +
                             (ours ? "put a copy that only you may write in its place"
                                   : "have root put a copy that only root may write in its place") +
                             ", then check each of them";
    const auto file = shellQuotedPath(*at), temp = shellQuotedPath(*at + ".XXXXXX");
    if (!file || !temp) return what + " (" + noCommandFor(*at) + ")";
    mode_t bits = st.st_mode & 0755;
    if (::getxattr(at->c_str(), "system.posix_acl_access", nullptr, 0) > 0) bits = (bits & 0705) | ((bits & 05) << 3);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(bits));
    const group* named = ::getgrgid(st.st_gid);
    const std::string group = named && named->gr_name && *named->gr_name ? groupWord(st.st_gid) : "+" + std::to_string(st.st_gid);
    const std::string max = std::to_string(kRegistryMaxBytes);
    return what + ": (" + (ours ? "[ \"$(id -u)\" = " + std::to_string(st.st_uid) + " ] || exit; " : "") + "t=$(mktemp " + *temp +
           ") || exit; head -c " + std::to_string(kRegistryMaxBytes + 1) + " " + *file + " >|\"$t\" && [ \"$(wc -c <\"$t\")\" -le " +
           max + " ] && chgrp " + group + " \"$t\" && chmod " + mode + " \"$t\" && mv -f \"$t\" " + *file +
           " || { rm -f \"$t\"; exit 1; })";
}

// The step's thing, as the messages name it.
std::string named(Step step, const std::string& path) {
    switch (step) {
        case Step::link: return "the link " + path;
        case Step::folder: return "the folder " + path;
        case Step::ownFolder: return "its folder " + path;
        case Step::registry: return "it";
        case Step::lockFile: return "its lock file " + path;
    }
    return path;
}

// What to use in the subject's place. Where the user running shows as the
// overflow uid, nothing that it owns is trusted, as it cannot be told apart
// from what users that the namespace does not map own: it must run elsewhere.
// `atRoot`: / is refused as such an owner's. Where the uid map tells nothing,
// no namespace is known to run outside of.
std::string instead(bool atRoot = false) {
    const uid_t us = ::geteuid();
    const auto unread = uidMapUnread();
    if (unmappedHere(us)) {
        const std::string shown = "the user running shows as uid " + std::to_string(us);
        if (unread)
            return shown + ", the overflow uid, and " + *unread + ", so uid " + std::to_string(us) +
                   " may stand for any user and what it owns cannot be told apart from what other users own: run the "
                   "program as another user, or where it can read /proc/self/uid_map";
        return shown +
               " here, so what it owns cannot be told apart from what the users that this user namespace does not map "
               "own: run the program outside this user namespace, or in one that maps the user running to a uid of its "
               "own" + (atRoot ? " and maps the owner of /" : "");
    }
    // A path that starts at / passes through it; a relative one starts at the current folder.
    if (atRoot && unread)
        return std::string("no ") + subject().noun + " whose path starts at / can be used while " + *unread +
               ", as / shows as the overflow uid, which may stand for any user: run the program where it can read "
               "/proc/self/uid_map";
    if (atRoot)
        return std::string("no ") + subject().noun +
               " whose path starts at / can be used in this user namespace: run the program outside it, in a user "
               "namespace that maps the owner of /";
    return subject().instead;
}

[[noreturn]] void refuse(const std::string& registry, const std::string& what, const std::string& remedy) {
    throw Refusal("cannot use " + the(registry) + ": " + what + "; " + remedy);
}

// Refused as the judged user, who could not keep the registry's group; said
// for a user with no name, whom the command runs in that one group.
struct KeepsNoGroup : Refusal {
    using Refusal::Refusal;
};

// Whose rights a walk judges, when not the user running's: another user's,
// the mode bits of each step read for that user; or no one's, to find where
// a path leads.
struct Judge {
    const Account* user;  // none: nothing is judged
    Access access;

    // The user may use st as `want` (the bits of R_OK, W_OK and X_OK) by its mode.
    bool may(const struct stat& st, int want) const {
        unsigned bits = st.st_mode & 7;
        if (st.st_uid == user->uid) bits = (st.st_mode >> 6) & 7;
        else if (std::find(user->groups.begin(), user->groups.end(), st.st_gid) != user->groups.end())
            bits = (st.st_mode >> 3) & 7;
        return (bits & unsigned(want)) == unsigned(want);
    }

    // What the user would need of the step to do what `access` asks.
    void require(const struct stat& st, Step step) const {
        const bool writes = access == Access::write;
        bool ok = true;
        switch (step) {
            case Step::link: break;
            case Step::folder: ok = may(st, X_OK); break;
            case Step::ownFolder: ok = may(st, writes ? W_OK | X_OK : X_OK); break;
            // Only its owner's copy can keep the owner it has, and only a
            // member of its group the group.
            case Step::registry:
                ok = may(st, R_OK) && (!writes || (st.st_uid == user->uid && may(st, W_OK)));
                if (ok && writes && std::find(user->groups.begin(), user->groups.end(), st.st_gid) == user->groups.end())
                    throw KeepsNoGroup("it would run in the group " + std::to_string(user->gid) +
                                       " alone, and a write keeps the registry's group, " + groupText(st.st_gid) +
                                       ", which only a member of that group may give a file");
                break;
            // The user's writer locks no file through a link in its place.
            case Step::lockFile: ok = !writes || (may(st, R_OK) && !S_ISLNK(st.st_mode)); break;
        }
        if (!ok) throw Refusal("uid " + std::to_string(user->uid) + " may not use it");
    }
};

thread_local const Judge* judge = nullptr;

thread_local const Subject* walkingTo = &kRegistrySubject;

// Judges as `j` for the scope.
class JudgedAs {
public:
    explicit JudgedAs(const Judge& j) : before_(judge) { judge = &j; }
    ~JudgedAs() { judge = before_; }
    JudgedAs(const JudgedAs&) = delete;
    JudgedAs& operator=(const JudgedAs&) = delete;

private:
    const Judge* before_;
};

// The registry path from "/": what the user would be given to pass.
std::string absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    char* here = ::getcwd(nullptr, 0);
    if (!here) failErrno("cannot read the registry ", path, ": cannot tell the current folder");
    std::string out = join(here, path);
    std::free(here);
    return out;
}

// The registry's path for `user`, where `user` could do what `access` asks:
// where the path leads, through no link, and that judged for the user. What
// the user running cannot look into (another's closed folder) is left to the
// user whose it is.
std::optional<std::string> registryFor(const Account& user, Access access, std::string* why = nullptr) {
    std::string path;
    try {
        path = absolute(registryPath());
    } catch (const RegistryError&) {
        return std::nullopt;  // no path to give
    }
    try {
        const Judge nothing{nullptr, access};
        const JudgedAs scope(nothing);
        path = realPathOf(locate(path));
    } catch (const RegistryError&) {
        return path;  // as far as the user running can tell
    }
    try {
        const Judge as{&user, access};
        const JudgedAs scope(as);
        Place p = locate(path);
        if (!p.missing.empty()) {
            if (access == Access::read) return path;  // a lookup reads no file as an empty registry
            if (p.missingBehindLink || std::find(p.missing.begin(), p.missing.end(), "..") != p.missing.end()) return std::nullopt;
            struct stat st {};  // the folder that will hold the folders made
            return ::fstat(p.folder.get(), &st) == 0 && !as.may(st, W_OK | X_OK) ? std::nullopt : std::optional(path);
        }
        struct stat st {};
        if (::fstatat(p.folder.get(), p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) ensureTrusted(st, Step::registry, path, path);
        if (access == Access::write) ensureLockFileTrusted(p);
    } catch (const KeepsNoGroup& e) {
        if (why) *why = e.what();
        return std::nullopt;
    } catch (const Refusal&) {
        return std::nullopt;
    } catch (const RegistryError&) {
    }
    return path;
}

// Whether `user` could record the server file at `path`: register judges it
// by the server file's rule before it records it, which here judges it for
// that user.
bool mayRecord(const Account& user, const std::string& path) {
    const Judge as{&user, Access::read};
    const JudgedAs scope(as);
    try {
        static_cast<void>(openTrustedServerFile(path));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Whether the user running may remove what lies at `path`: write its folder.
bool mayRemove(const std::string& path) { return ::faccessat(AT_FDCWD, folderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0; }

}  // namespace

std::string removedFirst(const struct stat& st, const std::string& path) {
    if (&subject() != &kRegistrySubject || st.st_uid == ::geteuid() || S_ISDIR(st.st_mode) || !mayRemove(path)) return "";
    return "remove it (" + commandOn("rm -f", path).value_or(noCommandFor(path)) + "), or ";
}

const Subject kRegistrySubject{"registry", "set DD_PLATFORM_REGISTRY to a registry in a folder of your own"};
const Subject kServerFileSubject{"server file",
                                 "register a server file that only you or root may change (one that cmake --install put "
                                 "where only root may change it, say)"};

const Subject& subject() { return *walkingTo; }
WalkingTo::WalkingTo(const Subject& s) : before_(walkingTo) { walkingTo = &s; }
WalkingTo::~WalkingTo() { walkingTo = before_; }

bool trusted(uid_t uid) {
    return (uid == 0 || uid == (judge && judge->user ? judge->user->uid : ::geteuid())) && !unmappedHere(uid);
}

void ensureTrusted(const struct stat& st, Step step, const std::string& path, const std::string& registry) {
    if (judge && !judge->user) return;
    // No owner's or mode's remedy fits what is no regular file: that is said
    // first. A link in the lock file's place is judged as a link (the lock
    // does not follow it).
    if ((step == Step::registry || step == Step::lockFile) && !S_ISREG(st.st_mode) &&
        !(step == Step::lockFile && S_ISLNK(st.st_mode)))
        throw Refusal("cannot use " + the(registry) + ": " +
                      (step == Step::lockFile ? named(step, path) + " is not a regular file" : "not a regular file"));
    if (!trusted(st.st_uid)) {
        if (judge) throw Refusal("it belongs to uid " + std::to_string(st.st_uid));
        throw OwnedByOther(registry, named(step, path) + " belongs to " + whose(st.st_uid), step, path, st);
    }
    if (judge) judge->require(st, step);
    // A link's own mode means nothing; what it leads to is judged in turn.
    if (step == Step::link || step == Step::lockFile) return;
    const mode_t others = st.st_mode & (S_IWGRP | S_IWOTH);
    if (!others) return;
    const bool sticky = (st.st_mode & S_ISVTX) != 0;
    const bool everyone = (others & S_IWOTH) != 0;
    // "everyone may write the folder F", "the group of the folder F may write it".
    auto mayWrite = [&](const std::string& thing) {
        return everyone ? "everyone may write " + thing : "the group of " + thing + " may write it";
    };
    switch (step) {
        case Step::folder:
            // Others may add names to a sticky folder, never remove or replace
            // ours, and what they add is judged in turn.
            if (sticky) return;
            refuse(registry, mayWrite("the folder " + path) + ", and it has no sticky bit",
                   chmodGoW(st, path).value_or(instead()));
        case Step::ownFolder:
            // A shared folder is meant to stay shared: no chmod is offered.
            if (sticky)
                refuse(registry,
                       mayWrite("its folder " + path) + " (a shared folder may be on the way to a " + subject().noun +
                           ", but may not hold one)",
                       instead());
            if (const auto chmod = chmodGoW(st, path)) refuse(registry, mayWrite("its folder " + path), instead() + ", or " + *chmod);
            refuse(registry, mayWrite("its folder " + path), instead());
        case Step::registry:
            refuse(registry, everyone ? "everyone may write it" : "its group may write it",
                   copiedGoW(st, path).value_or(&subject() == &kRegistrySubject
                                                   ? removedFirst(st, path) + "set DD_PLATFORM_REGISTRY to a registry of your own"
                                                   : instead()));
        case Step::link:
        case Step::lockFile: return;
    }
}

void ensureTrusted(int fd, Step step, const std::string& path, const std::string& registry) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) failErrno("cannot read ", the(registry));
    ensureTrusted(st, step, path, registry);
}

namespace {

// How the registry file of another user, which its owner cannot write where
// it is, is removed, as far as that can be done safely: "remove it (rm -f
// R), or ", "have root remove it (rm -f R), or "; empty where it cannot.
// Root's command is as forRoot gives it. Nothing is handed over: its old
// owner may hold it open and write it after the new owner trusts it.
std::string removed(const std::string& path) {
    const bool removes = ::geteuid() == 0 || mayRemove(path);
    const auto at = removes ? std::optional(path) : forRoot(path, RootCommand::removes);
    if (!at) return "";
    const auto rm = commandOn("rm -f", *at);
    return std::string(removes ? "remove it" : "have root remove it") + " (" + rm.value_or(noCommandFor(*at)) + "), or ";
}

}  // namespace

std::string explained(const OwnedByOther& refusal, Access access, const std::vector<RegistryEntry>& add) {
    const bool atRoot = refusal.path == "/" && unmappedHere(refusal.uid);
    // No one else's server file is run on the registry's word: no one is named to run as.
    if (&subject() == &kServerFileSubject)
        return "cannot use " + the(refusal.registry) + ": " + refusal.what + "; " + instead(atRoot);
    // A user that the user database lacks runs in the group of its uid's
    // number, one that no group and no user's own group is: what it owns
    // does not tell its group (a setgid folder gives what is made in it the
    // folder's), and another's would widen what its code may do.
    const bool nameless = !nameOf(refusal.uid);
    const Account owner = accountOf(refusal.uid, nameless ? gid_t(refusal.uid) : kNoGroup);
    std::string own = "set DD_PLATFORM_REGISTRY to a registry of your own";
    // What may belong to a user that this user namespace does not map is
    // neither done as that user nor given away.
    const bool mapped = !unmappedHere(owner.uid);
    if (!mapped) report().unmappedOwner = owner.uid;
    // Nor is anything done here by a user running that shows as the overflow
    // uid: no registry of its own can be used.
    if (unmappedHere(::geteuid()))
        return "cannot use the registry " + refusal.registry + ": " + refusal.what + "; " + instead(atRoot);
    // Where the line would run such a user in a group that is not its own
    // alone, or where the user could not then do what was refused for that
    // group, ddhost says why it gives no line.
    std::optional<std::string> path;
    std::string withheld;
    if (const auto holder = mapped && nameless ? groupHolder(owner.gid) : std::nullopt)
        withheld = "it would run in the group of its uid's number, " + std::to_string(owner.gid) + ", and " + *holder +
                   ", so its code would gain that group's rights";
    else if (mapped)
        path = registryFor(owner, access, nameless ? &withheld : nullptr);
    if (!withheld.empty()) report().runAsWithheld = RegistryReport::Withheld{owner.uid, withheld};
    // Register judges the server file of each entry that it adds before it
    // records it, as the owner too: where the owner could not record one,
    // the owner would have to register another.
    const auto unrecorded = std::find_if(add.begin(), add.end(), [&](const RegistryEntry& e) {
        return path && !e.serverFile.empty() && !mayRecord(owner, e.serverFile);
    });
    if (unrecorded != add.end()) {
        path.reset();
        const std::string who = userText(owner);
        own += ", or register as " + who + " a server file that " + who + " may read and only " + who +
               " or root may change (" + who + " could not record the server file " + unrecorded->serverFile + ")";
    }
    // Removed or given to us, what a write needs would still be refused where
    // we may not create files in the registry's folder: its new copy goes there.
    const bool writable = access == Access::read || mayRemove(refusal.path);
    std::string remedy;
    if (path) {
        report().refusedFor = RegistryReport::User{owner.uid, owner.name.value_or(""), owner.gid, *path};
        remedy = (refusal.step == Step::lockFile && writable ? "remove it when no writer runs, or run as " : "run as ") +
                 userText(owner) + ", or " + own;
    } else if ((refusal.step == Step::registry || refusal.step == Step::lockFile) && !writable) {
        remedy = own + " (you may not create files in the folder " + folderOf(refusal.path) +
                 ", where a new copy of the registry would go)";
    } else if (refusal.step == Step::lockFile) {
        if (mayRemove(refusal.path)) {
            remedy = "remove it when no writer runs, e.g. " + commandOn("rm -f", refusal.path).value_or(noCommandFor(refusal.path)) +
                     ", or " + own;
        } else if (const auto real = forRoot(refusal.path, RootCommand::removes)) {
            remedy = "have root remove it when no writer runs (" + commandOn("rm -f", *real).value_or(noCommandFor(*real)) +
                     "), or " + own;
        } else {
            remedy = own;
        }
    } else if (refusal.step == Step::registry) {
        remedy = removed(refusal.path) + own;
    } else if (atRoot) {
        remedy = instead(true);
    } else {
        remedy = own;  // no one but its owner could change that, and the owner could not use it
    }
    return "cannot use the registry " + refusal.registry + ": " + refusal.what + "; " + remedy;
}

}  // namespace platform::registry_detail

namespace platform {

std::string unmappedUidNote(uid_t uid) {
    using namespace registry_detail;
    if (const auto unread = uidMapUnread())
        return "the overflow uid, which may stand for any user, as " + *unread;
    return uid == overflowUid() ? "the uid that this user namespace shows for every owner that it does not map"
                                : "a uid that this user namespace does not map";
}

bool uidMapTellsNothing() { return registry_detail::uidMapUnread().has_value(); }

bool userMayUse(const RegistryReport::User& user, const std::string& path, int mode) {
    using namespace registry_detail;
    const Account account = accountOf(user.uid, user.gid);
    const Judge as{&account, Access::read};
    std::string at;
    for (size_t from = 0; from <= path.size();) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        at = path.substr(0, slash == 0 ? 1 : slash);
        struct stat st {};
        if (::stat(at.c_str(), &st) != 0) return errno == EACCES;  // past what we may see: the user's to tell
        if (!as.may(st, slash == path.size() ? mode : X_OK)) return false;
        from = slash + 1;
    }
    return true;
}

namespace {

// whoElseMayChange for ActsOn::followed: the parts of the path in turn, a
// link's own parts put in its place, from / where it starts there; the
// folder reached is always a real path, so ".." is its parent.
std::optional<std::string> whoElseMayRedirect(const std::string& path, const std::function<bool(uid_t)>& ours) {
    using namespace registry_detail;
    std::vector<std::string> parts;  // the parts still to walk, the next last
    auto push = [&](const std::string& p) {
        std::vector<std::string> split;
        for (size_t from = 0; from <= p.size();) {
            size_t slash = p.find('/', from);
            if (slash == std::string::npos) slash = p.size();
            if (slash > from) split.push_back(p.substr(from, slash - from));
            from = slash + 1;
        }
        parts.insert(parts.end(), split.rbegin(), split.rend());
    };
    std::string folder = "/";
    struct stat at {};
    if (::lstat("/", &at) != 0) return "cannot look at /: " + reason(errno);
    push(path);
    for (int links = 0; !parts.empty();) {
        const std::string name = parts.back();
        parts.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            folder = folderOf(folder);
            if (::lstat(folder.c_str(), &at) != 0) return "cannot look at " + folder + ": " + reason(errno);
            continue;
        }
        const std::string part = join(folder, name);
        struct stat st {};
        if (::lstat(part.c_str(), &st) != 0) return "cannot look at " + part + ": " + reason(errno);
        if (!ours(at.st_uid)) return "the folder " + folder + " belongs to " + whose(at.st_uid);
        if (at.st_mode & (S_IWGRP | S_IWOTH)) {
            const std::string who = at.st_mode & S_IWOTH ? "everyone may write the folder " + folder
                                                         : "the group of the folder " + folder + " may write it";
            if (!(at.st_mode & S_ISVTX)) return who + ", and it has no sticky bit";
            if (!ours(st.st_uid)) return part + " belongs to " + whose(st.st_uid) + ", who may replace it, as " + who;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40) return path + " leads through more than 40 links";
            std::vector<char> target(PATH_MAX + 1);
            const ssize_t n = ::readlink(part.c_str(), target.data(), target.size());
            if (n <= 0 || size_t(n) >= target.size()) return "cannot read the link " + part;
            const std::string to(target.data(), size_t(n));
            if (to.front() == '/') {
                folder = "/";
                if (::lstat("/", &at) != 0) return "cannot look at /: " + reason(errno);
            }
            push(to);
            continue;
        }
        if (!parts.empty()) {
            if (!S_ISDIR(st.st_mode)) return part + " is not a folder";
            folder = part;
            at = st;
            continue;
        }
        if (!ours(st.st_uid)) return part + " belongs to " + whose(st.st_uid);
        if (st.st_mode & S_IWOTH) return "everyone may write " + part;
        if (st.st_mode & S_IWGRP) return "the group of " + part + " may write it";
        // A script's interpreter runs too: judged the same way.
        char head[256] = {};
        const int fd = ::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return "cannot read " + part + " to tell whether it is a script: " + reason(errno);
        const ssize_t n = ::read(fd, head, sizeof head);
        ::close(fd);
        if (n < 2 || head[0] != '#' || head[1] != '!') break;
        // Its interpreter alone: what the line gives it besides is not judged.
        const std::string line(head + 2, size_t(n) - 2);
        const size_t from = line.find_first_not_of(" \t"), end = line.find_first_of(" \t\n", from);
        const std::string interpreter = from == std::string::npos ? "" : line.substr(from, end - from);
        const size_t more = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
        if (more != std::string::npos && line[more] != '\n') return part + " is a script whose #! line gives its interpreter arguments";
        const bool whole = line.find('\n') != std::string::npos || size_t(n) < sizeof head;
        if (interpreter.empty() || interpreter.front() != '/' || !whole || ++links > 40)
            return part + " is a script whose interpreter cannot be told";
        folder = "/";
        if (::lstat("/", &at) != 0) return "cannot look at /: " + reason(errno);
        push(interpreter);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> whoElseMayChange(const std::string& path, const std::vector<uid_t>& trusted, ActsOn acts) {
    using namespace registry_detail;
    auto ours = [&](uid_t uid) { return uid == 0 || std::find(trusted.begin(), trusted.end(), uid) != trusted.end(); };
    if (path.empty() || path.front() != '/') return "the path " + path + " is not absolute";
    if (acts == ActsOn::followed) return whoElseMayRedirect(path, ours);
    std::string folder = "/";
    struct stat at {};
    if (::lstat("/", &at) != 0) return "cannot look at /: " + reason(errno);
    for (size_t from = 1; from <= path.size();) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        const std::string name = path.substr(from, slash - from);
        from = slash + 1;
        if (name.empty()) continue;
        if (name == "." || name == "..") return "the path " + path + " is not a real path";
        const std::string part = join(folder, name);
        const bool last = slash == path.size() || path.find_first_not_of('/', slash) == std::string::npos;
        struct stat st {};
        if (::lstat(part.c_str(), &st) != 0) return "cannot look at " + part + ": " + reason(errno);
        // Who may replace the part in its folder.
        if (!last || acts != ActsOn::entry) {
            if (!ours(at.st_uid)) return "the folder " + folder + " belongs to " + whose(at.st_uid);
            if (at.st_mode & (S_IWGRP | S_IWOTH)) {
                const std::string who = at.st_mode & S_IWOTH ? "everyone may write the folder " + folder
                                                             : "the group of the folder " + folder + " may write it";
                if (!(at.st_mode & S_ISVTX)) return who + ", and it has no sticky bit";
                if (!ours(st.st_uid))
                    return part + " belongs to " + whose(st.st_uid) + ", who may replace it, as " + who;
            }
        }
        if (last && acts == ActsOn::entry) break;
        if (S_ISLNK(st.st_mode)) return part + " is a symbolic link";
        if (last) {
            if (acts == ActsOn::target) break;
            if (!ours(st.st_uid)) return part + " belongs to " + whose(st.st_uid);
            if (st.st_mode & S_IWOTH) return "everyone may write " + part;
            if (st.st_mode & S_IWGRP) return "the group of " + part + " may write it";
            break;
        }
        if (!S_ISDIR(st.st_mode)) return part + " is not a folder";
        folder = part;
        at = st;
    }
    return std::nullopt;
}

}  // namespace platform
