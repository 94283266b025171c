// Whose registry ddhost uses: register, unregister and --class on registries
// that another user owns or may change, and on the ones that must keep working.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <linux/keyctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "../support/closed.h"
#include "../support/files.h"
#include "../support/process.h"
#include "../support/shells.h"
#include "../support/terminal.h"
#include "../support/scoped.h"
#include "platform/shown.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 65533;
// The server's data model class, as its type library has it.
const std::string kClassId = "a595b83b-e67c-4451-880c-fc98736b6f36";
const std::string kClassName = "XLQVTN_D11510201A.DDDataModel";

using ddsupport::Ran;
using ddsupport::Reach;

// ddhost, its library, the server file and the test server, as the users
// whom the tests run as may run and load them.
const ddsupport::Built& built() {
    static const ddsupport::Built files(
        {DD_DDHOST_PATH, fs::path(DD_DDHOST_PATH).parent_path() / "libddplatform.so", DD_SERVER_PATH, DD_LOADED_MARKER_PATH},
        Reach::others);
    return files;
}
std::string ddhostPath() { return built()[DD_DDHOST_PATH].string(); }
std::string serverPath() { return built()[DD_SERVER_PATH].string(); }
std::string markerPath() { return built()[DD_LOADED_MARKER_PATH].string(); }

// ddhost with `args`, run as `uid` (which, unless it is ours, needs root).
Ran ddhostAs(uid_t uid, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ddhostPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return ddsupport::run(argv, uid);
}

// Every path below `root`, not following links, with its kind, mode, owner
// and group, and a file's bytes or a link's target.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        std::ostringstream s;
        s << std::oct << st.st_mode << std::dec << " " << st.st_uid << ":" << st.st_gid << " ";
        if (S_ISLNK(st.st_mode)) s << "-> " << fs::read_symlink(it->path(), ec).string();
        if (S_ISREG(st.st_mode)) s << std::ifstream(it->path()).rdbuf();
        out[fs::relative(it->path(), root).string()] = s.str();
    }
    return out;
}

using ddsupport::slurp;

// Waits, polling, for the file at `path` (a minute at the most); whether it came.
bool comes(const fs::path& path) {
    for (int i = 0; i < 3000; ++i, ::usleep(20000))
        if (fs::exists(path)) return true;
    return false;
}

// The things a row's setup makes, each with its owner (in the owner's
// group) and mode.
void folder(const fs::path& p, uid_t owner, mode_t mode) {
    fs::create_directory(p);
    EXPECT_EQ(::chown(p.c_str(), owner, ddsupport::groupOf(owner)), 0) << p;
    EXPECT_EQ(::chmod(p.c_str(), mode), 0) << p;
}
void file(const fs::path& p, uid_t owner, mode_t mode, const std::string& bytes) {
    std::ofstream(p) << bytes;
    EXPECT_EQ(::chown(p.c_str(), owner, ddsupport::groupOf(owner)), 0) << p;
    EXPECT_EQ(::chmod(p.c_str(), mode), 0) << p;
}
void link(const fs::path& p, const fs::path& to, uid_t owner) {
    fs::create_symlink(to, p);
    EXPECT_EQ(::lchown(p.c_str(), owner, ddsupport::groupOf(owner)), 0) << p;
}

// The program `name` on PATH as root's command names it: in its folder's
// real path, by its own name, quoted as a command word.
std::string toolCommand(const std::string& name) {
    return platform::shellQuoted((fs::canonical(fs::path(ddsupport::commandPath(name)).parent_path()) / name).string()).value();
}

// The command that a refusal gives to do as `owner` what `runner` was refused:
// from /, in a session keyring of its own that keyctl makes first; as root
// through runuser --pty with no environment, by name, or for a user that has
// none through root's name and setpriv (the group of its uid's number, which
// no one holds here, whatever the group of what it owns); as a user through
// sudo, with no environment, and for a user that has none setpriv after
// env -i; on the registry's real path and the program's real file.
std::string exampleFor(uid_t runner, uid_t owner, const std::string& registry, const std::vector<std::string>& args) {
    const passwd* pw = ::getpwuid(owner);
    const std::string ids = " --reuid=" + std::to_string(owner) + " --regid=" + std::to_string(pw ? pw->pw_gid : owner);
    auto quoted = [](const std::string& word) { return platform::shellQuoted(word).value(); };
    const std::string env = toolCommand("env"), keyctl = toolCommand("keyctl") + " session - ";
    const std::string asUid = env + " -i " + toolCommand("setpriv") + ids + " --clear-groups " + env;
    std::string command = "(cd / && exec ";
    if (runner == 0) {
        command += env + " -i " + keyctl + toolCommand("runuser") + " --pty -u " + quoted(pw ? pw->pw_name : ::getpwuid(0)->pw_name) +
                   " -- " + (pw ? env : asUid);
    } else {
        command += keyctl + (pw ? "sudo -u " + quoted(pw->pw_name) + " env -i" : "sudo " + asUid);
    }
    command += " " + quoted("DD_PLATFORM_REGISTRY=" + registry) + " " + quoted(fs::canonical(ddhostPath()).string());
    for (const auto& word : args) command += " " + quoted(word);
    return command + ")";
}

// The first program that the command to run as `owner` would name and that
// is not on PATH, or nothing.
std::string missingTool(uid_t runner, uid_t owner) {
    std::vector<std::string> tools;
    if (runner == 0) tools = {"runuser", "env"};
    tools.push_back("keyctl");
    if (!::getpwuid(owner)) tools.insert(tools.end(), {"env", "setpriv"});
    for (const auto& tool : tools)
        if (ddsupport::commandPath(tool).empty()) return tool;
    return "";
}

// "nobody", "uid 65533".
std::string userText(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? std::string(pw->pw_name) : "uid " + std::to_string(uid);
}

// What the line that gives that command says before it: through sudo, the
// right that sudo needs (setpriv needs root's).
std::string toRunAs(uid_t runner, uid_t owner) {
    const passwd* pw = ::getpwuid(owner);
    return "to run this as " + userText(owner) +
           (runner == 0 ? "" : " through sudo, which needs the right to run commands as " + std::string(pw ? pw->pw_name : "root")) +
           ": ";
}

// Why uid 65534 cannot run ddhost here on folders of the test's own, or
// nothing when it can: where no folder can be made that it may reach, or a
// copy of ddhost there does not run (the folder may not allow programs).
std::string whyNobodyCannotRunDdhost() {
    if (const std::string why = ddsupport::placeFor(Reach::others, ddsupport::Holds::programs).why; !why.empty()) return why;
    if (!built().why.empty()) return built().why;
    const Ran probe = ddhostAs(kNobody, {"--help"});
    if (probe.status == 0) return "";
    return "ddhost cannot run as uid 65534 here (exit " + std::to_string(probe.status) + "): " +
           (probe.status == 127 ? "it cannot reach " + ddhostPath() + ", whose folders are closed to others" : probe.err);
}

// The uid that a user namespace shows for every owner that it does not map.
uid_t overflowUid() {
    unsigned long uid = 65534;
    std::ifstream("/proc/sys/kernel/overflowuid") >> uid;
    return uid_t(uid);
}

// Why no one is named to run as uid 65534 here, or nothing: in a user
// namespace that does not map every uid, it is the overflow uid, which may
// stand for any owner that the namespace does not map.
std::string whyNoOneRunsAsNobody() {
    std::ifstream map("/proc/self/uid_map");
    unsigned long long inside = 0, outside = 0, count = 0, all = 0;
    if (!map) return "";
    while (map >> inside >> outside >> count) all += count;
    if (all >= 4294967295ULL || overflowUid() != kNobody) return "";
    return "uid 65534 is the overflow uid of this user namespace, which does not map every uid: no one is named to run "
           "as it here";
}

// Why this process runs in a user namespace other than the first, which maps
// every uid ("0 0 4294967295"), or nothing.
std::string whyNotTheFirstUserNamespace() {
    std::ifstream map("/proc/self/uid_map");
    unsigned long long inside = 0, outside = 0, count = 0;
    if (map >> inside >> outside >> count && inside == 0 && outside == 0 && count == 4294967295ULL) return "";
    return "this is not the first user namespace: /proc/self/uid_map does not read 0 0 4294967295";
}

struct Row {
    const char* name;
    uid_t runs;  // the user running ddhost
    // Makes the setup in the empty folder `t`, the registry file with
    // registry(path, owner, mode); returns the registry path.
    std::function<std::string(const fs::path& t)> make;
    std::string refusal;  // a part of the message; empty: every operation works
    std::string remedy = "";  // what ends the message where no one is named to run as
    // The user that the refusal names to run as, where that user could do
    // what was refused: the lookup (--class) and the writes (register,
    // unregister); then the remedy names that user, and the command given
    // passes the registry path `ownersRegistry`.
    std::optional<uid_t> owner = std::nullopt;
    bool ownerReads = false, ownerWrites = false;
    std::string ownersRegistry = "";
    std::string ownersRemedy = "";  // "run as ..., or ..." by default
    // A command of the remedy, pasted into a shell by root (or by the user
    // `pastedBy`), after which every operation works and the registry keeps
    // the lines that are not ours.
    std::string followedByRoot = "";
    // The registry's group once every operation worked.
    std::optional<gid_t> groupAfter = std::nullopt;
    uid_t pastedBy = 0;
    std::string refusedAs = "cannot use the registry ";  // how the message starts
};

const std::string kKept = "# kept\n";

// A registry that names the marker server, of `owner` in `group` (else the
// owner's) with `mode`.
void registry(const fs::path& p, uid_t owner, mode_t mode, std::optional<gid_t> group = std::nullopt) {
    file(p, owner, mode, kKept + kClassId + "\t" + kClassName + "\t" + markerPath() + "\tApartment\n");
    if (group) {
        EXPECT_EQ(::chown(p.c_str(), uid_t(-1), *group), 0) << p;
    }
}

// A row's setup: a registry that names the marker server (`registry`), at
// home/registry in the folder home of `homeOwner`; the registry's path.
std::function<std::string(const fs::path& t)> inHome(uid_t homeOwner, uid_t owner, mode_t mode,
                                                      std::optional<gid_t> group = std::nullopt) {
    return [=](const fs::path& t) {
        folder(t / "home", homeOwner, 0755);
        registry(t / "home/registry", owner, mode, group);
        return (t / "home/registry").string();
    };
}

// Each row's setup in a folder of its own, then register, --class and
// unregister as the row's user: refused as the row says, nothing changed and
// nothing loaded, with the remedy and the command that runs as the owner;
// then, after the command that root follows, or where nothing is refused,
// each works, and the registry keeps the lines that are not ours.
void checkEachRow(const std::vector<Row>& rows) {
    const ddsupport::PrivateFolder top("ddhost-trust-", 0755, Reach::others), marks("ddhost-loaded-", 0777, Reach::others);
    const fs::path marker = marks.path() / "loaded";
    const ddsupport::ScopedEnv markerEnv("DD_TEST_LOADED_MARKER", marker.string());
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", std::nullopt);
    const std::string ownRegistry = "set DD_PLATFORM_REGISTRY to a registry of your own";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const fs::path t = top.path() / ("row" + std::to_string(i));
        fs::create_directory(t);
        const std::string path = row.make(t);
        const ddsupport::ScopedEnv rowRegistry("DD_PLATFORM_REGISTRY", path);
        fs::remove(marker);
        auto withT = [&](const std::string& text) { return ddsupport::filledIn(text, t.string()); };
        const std::vector<std::vector<std::string>> ops = {{"--server", serverPath(), "register"},
                                                           {"--class", kClassName, "info"},
                                                           {"--server", serverPath(), "unregister"}};
        if (!row.refusal.empty()) {
            const auto before = tree(top.path());
            for (const auto& op : ops) {
                SCOPED_TRACE(op.back());
                const Ran r = ddhostAs(row.runs, op);
                EXPECT_EQ(r.status, 5) << r.err;
                EXPECT_NE(r.err.find(row.refusedAs), std::string::npos) << r.err;
                EXPECT_NE(r.err.find(withT(row.refusal)), std::string::npos) << r.err;
                // The owner is named, with the same command as the owner, only where the owner could do it.
                const bool owners = row.owner && (op.back() == "info" ? row.ownerReads : row.ownerWrites);
                const std::string remedy =
                    !owners ? row.remedy
                    : row.ownersRemedy.empty() ? "run as " + userText(*row.owner) + ", or " + ownRegistry
                                               : row.ownersRemedy;
                EXPECT_NE(r.err.find("; " + withT(remedy) + "\n"), std::string::npos) << r.err;
                if (const std::string missing = owners ? missingTool(row.runs, *row.owner) : ""; !missing.empty())
                    EXPECT_NE(r.err.find("\nddhost: no command is given to run this as " + userText(*row.owner) + ": " + missing +
                                         " is not found on PATH"),
                              std::string::npos)
                        << r.err;
                else if (owners)
                    EXPECT_NE(r.err.find("\nddhost: " + toRunAs(row.runs, *row.owner) +
                                         exampleFor(row.runs, *row.owner, withT(row.ownersRegistry), op) + "\n"),
                              std::string::npos)
                        << r.err;
                else
                    EXPECT_EQ(r.err.find("to run this as"), std::string::npos) << r.err;
                EXPECT_EQ(tree(top.path()), before);
                EXPECT_FALSE(fs::exists(marker)) << "the server that the registry names was loaded";
            }
            if (row.followedByRoot.empty()) continue;
            const Ran followed = ddsupport::run({"/bin/sh", "-c", withT(row.followedByRoot)}, row.pastedBy);
            ASSERT_EQ(followed.status, 0) << followed.err;
        }
        const bool existed = fs::exists(path);
        const Ran reg = ddhostAs(row.runs, ops[0]);
        EXPECT_EQ(reg.status, 0) << reg.err;
        const Ran byName = ddhostAs(row.runs, ops[1]);
        EXPECT_EQ(byName.status, 0) << byName.err;
        EXPECT_FALSE(fs::exists(marker)) << "register left the old server file";
        const Ran unreg = ddhostAs(row.runs, ops[2]);
        EXPECT_EQ(unreg.status, 0) << unreg.err;
        EXPECT_EQ(slurp(path), existed ? kKept : "");
        // What was made or replaced belongs to the user running, and no one else may write it.
        for (const auto& [name, entry] : tree(t)) {
            struct stat st {};
            ASSERT_EQ(::lstat((t / name).c_str(), &st), 0);
            if (S_ISLNK(st.st_mode) || (st.st_mode & S_ISVTX)) continue;
            EXPECT_TRUE(st.st_uid == row.runs || st.st_uid == 0) << name << ": " << entry;
            EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), 0u) << name << ": " << entry;
        }
        if (row.groupAfter) {
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_gid, *row.groupAfter);
        }
    }
}


// The remedy for root's own registry at {t}/registry, in root's group, that
// others may write: a copy with `mode` in its place, then its lines checked.
std::string copiedInPlace(const std::string& mode) {
    return "others may have written any of its lines: put a copy that only you may write in its place, then check each of "
           "them: ([ \"$(id -u)\" = 0 ] || exit; t=$(mktemp '{t}/registry.XXXXXX') || exit; head -c 67108865 '{t}/registry' "
           ">|\"$t\" && [ \"$(wc -c <\"$t\")\" -le 67108864 ] && chgrp root \"$t\" && chmod " + mode +
           " \"$t\" && mv -f \"$t\" '{t}/registry' || { rm -f \"$t\"; exit 1; })";
}

TEST(RegistryTrust, ARegistryThatAnotherUserOwnsOrMayChangeIsRefused) {
    if (const std::string why = ddsupport::whyNotRoot("every row gives files other owners, or runs as another user");
        !why.empty())
        GTEST_SKIP() << why;
    const uid_t root = 0, u = kNobody, v = kSomeoneElse;
    // The group that nobody runs in here, by the user database.
    const passwd* nobody = ::getpwuid(u);
    const gid_t nobodysGroup = nobody ? nobody->pw_gid : 65534;
    const std::string ownRegistry = "set DD_PLATFORM_REGISTRY to a registry of your own";
    const std::string ownFolder = "set DD_PLATFORM_REGISTRY to a registry in a folder of your own";
    const std::vector<Row> rows = {
        // The owner may read the registry but not write its folder.
        {"another user's registry", root,
         [&](const fs::path& t) {
             registry(t / "registry", u, 0644);
             return t / "registry";
         },
         "it belongs to uid 65534 (nobody)",
         "remove it (rm -f '{t}/registry'), or " + ownRegistry, u, true, false, "{t}/registry"},
        // Root makes no folder in another user's folder (sudo keeping HOME).
        {"another user's folder, the registry not there yet", root,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             return t / "home/new/registry";
         },
         "the folder {t}/home belongs to uid 65534", "", u, true, true, "{t}/home/new/registry"},
        // Root's file, which its owner's copy alone could keep.
        {"root's registry in another user's folder", root,
         inHome(u, root, 0644),
         "the folder {t}/home belongs to uid 65534", ownRegistry, u, true, false, "{t}/home/registry"},
        {"another user's link as the registry, to root's file", root,
         [&](const fs::path& t) {
             registry(t / "roots", root, 0644);
             link(t / "registry", "roots", u);
             return t / "registry";
         },
         "the link {t}/registry belongs to uid 65534", ownRegistry, u, true, false, "{t}/roots"},
        {"another user's link on the way, to root's folder", root,
         [&](const fs::path& t) {
             folder(t / "roots", root, 0755);
             registry(t / "roots/registry", root, 0644);
             link(t / "dd", t / "roots", u);
             return t / "dd/registry";
         },
         "the link {t}/dd belongs to uid 65534", ownRegistry, u, true, false, "{t}/roots/registry"},
        {"another user's lock file", root,
         [&](const fs::path& t) {
             registry(t / "registry", root, 0644);
             file(t / "registry.lock", u, 0644, "");
             return t / "registry";
         },
         "its lock file {t}/registry.lock belongs to uid 65534",
         "remove it when no writer runs, e.g. rm -f '{t}/registry.lock', or " + ownRegistry, u, true, false, "{t}/registry",
         "remove it when no writer runs, or run as nobody, or " + ownRegistry},
        // The owner may write a folder of its own below one that the user running cannot write.
        {"another user's lock file and registry in the user's own folder", root,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             registry(t / "home/registry", u, 0644);
             file(t / "home/registry.lock", u, 0600, "");
             return t / "home/registry";
         },
         "the folder {t}/home belongs to uid 65534", "", u, true, true, "{t}/home/registry"},
        // The owner's writer locks no file through a link in the lock file's
        // place: the owner could do the lookup alone.
        {"another user's registry in the user's own folder, a link in the place of its lock file", root,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             registry(t / "home/registry", u, 0644);
             file(t / "home/lock", u, 0600, "");
             link(t / "home/registry.lock", "lock", u);
             return t / "home/registry";
         },
         "the folder {t}/home belongs to uid 65534", ownRegistry, u, true, false, "{t}/home/registry"},
        {"a registry that its group may write", root,
         [&](const fs::path& t) {
             registry(t / "registry", root, 0664);
             return t / "registry";
         },
         "registry: its group may write it", copiedInPlace("0644"), std::nullopt, false, false, "", "",
         copiedInPlace("0644").substr(copiedInPlace("0644").find(": ([") + 2)},
        // No shell word gives a path that ends in a line break: the remedy says what to do without a command.
        {"a registry that its group may write, its name ending in a line break", root,
         [&](const fs::path& t) {
             registry(t / "registry\n", root, 0664);
             return t / "registry\n";
         },
         "registry\\x0a: its group may write it",
         "others may have written any of its lines: put a copy that only you may write in its place, then check each of "
         "them (no command is given, as the path {t}/registry\\x0a " +
             std::string(platform::kNoShellWord) + ")"},
        {"a registry that everyone may write", root,
         [&](const fs::path& t) {
             registry(t / "registry", root, 0646);
             return t / "registry";
         },
         "registry: everyone may write it", copiedInPlace("0644")},
        {"a folder on the way that its group may write", root,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0775);
             folder(t / "shared/mine", root, 0755);
             registry(t / "shared/mine/registry", root, 0644);
             return t / "shared/mine/registry";
         },
         "the group of the folder {t}/shared may write it, and it has no sticky bit", "chmod go-w '{t}/shared'"},
        {"a folder on the way that everyone may write, without the sticky bit", root,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0777);
             folder(t / "shared/mine", root, 0755);
             registry(t / "shared/mine/registry", root, 0644);
             return t / "shared/mine/registry";
         },
         "everyone may write the folder {t}/shared, and it has no sticky bit", "chmod go-w '{t}/shared'"},
        {"the registry's folder, which everyone may write, without the sticky bit", root,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0777);
             registry(t / "shared/registry", root, 0644);
             return t / "shared/registry";
         },
         "everyone may write the folder {t}/shared", "chmod go-w '{t}/shared'"},
        {"the registry's folder, which its group may write", root,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0775);
             registry(t / "shared/registry", root, 0644);
             return t / "shared/registry";
         },
         "the group of the folder {t}/shared may write it", "chmod go-w '{t}/shared'"},
        {"the registry's folder, shared with the sticky bit", root,
         [&](const fs::path& t) {
             folder(t / "tmp", root, 01777);
             registry(t / "tmp/registry", root, 0644);
             return t / "tmp/registry";
         },
         "everyone may write its folder {t}/tmp (a shared folder may be on the way to a registry, but may not hold one)",
         ownFolder},
        // Its owner could not reach it through the user's folder: the user
        // removes it. Root is not given it to hand over: the user could put a
        // hard link to another's file in its place before the paste. The
        // issue's case: the user's folder in root's, another user's registry
        // in it, in the owner's group or in the user's.
        {.name = "as a user, another user's registry in the user's folder",
         .runs = u,
         .make = inHome(u, v, 0644),
         .refusal = "it belongs to uid 65533",
         .remedy = "remove it (rm -f '{t}/home/registry'), or " + ownRegistry,
         .followedByRoot = "rm -f '{t}/home/registry'",
         .pastedBy = u},
        {.name = "as a user, another user's registry in the user's group, in the user's folder",
         .runs = u,
         .make = inHome(u, v, 0644, nobodysGroup),
         .refusal = "it belongs to uid 65533",
         .remedy = "remove it (rm -f '{t}/home/registry'), or " + ownRegistry,
         .followedByRoot = "rm -f '{t}/home/registry'",
         .pastedBy = u},
        {.name = "as uid 65533, another user's registry in the user's folder",
         .runs = v,
         .make = inHome(v, u, 0644, 65534),
         .refusal = "it belongs to uid 65534 (nobody)",
         .remedy = "remove it (rm -f '{t}/home/registry'), or " + ownRegistry,
         .followedByRoot = "rm -f '{t}/home/registry'",
         .pastedBy = v},
        // Root's registry in the user's folder, which the user may not read,
        // or write: the user removes it, and the next register makes its own.
        {.name = "as a user, root's registry that the user may not read, in the user's folder",
         .runs = u,
         .make = inHome(u, root, 0600),
         .refusal = "{t}/home/registry: Permission denied",
         .remedy = "remove it (rm -f '{t}/home/registry'), or " + ownRegistry,
         .followedByRoot = "rm -f '{t}/home/registry'",
         .pastedBy = u,
         .refusedAs = "cannot read the registry "},
        {.name = "as a user, root's registry that everyone may write, in the user's folder",
         .runs = u,
         .make = inHome(u, root, 0666),
         .refusal = "registry: everyone may write it",
         .remedy = "remove it (rm -f '{t}/home/registry'), or " + ownRegistry,
         .followedByRoot = "rm -f '{t}/home/registry'",
         .pastedBy = u},
        // What the user may not read is neither given to it nor said to be
        // the user's to read: the user removes it.
        {.name = "as a user, another user's registry that the user may not read, in the user's folder",
         .runs = u,
         .make = inHome(u, v, 0600, nobodysGroup),
         .refusal = "it belongs to uid 65533",
         .remedy = "remove it (rm -f '{t}/home/registry'), or " + ownRegistry,
         .followedByRoot = "rm -f '{t}/home/registry'",
         .pastedBy = u},
        // The user could put another folder, or a link, in the place of its
        // own folder on the way: root is given no command there.
        {"as a user, another user's registry in a folder of the user's within the user's folder", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             folder(t / "home/dd", u, 0755);
             registry(t / "home/dd/registry", v, 0644, nobodysGroup);
             return t / "home/dd/registry";
         },
         "it belongs to uid 65533", "remove it (rm -f '{t}/home/dd/registry'), or " + ownRegistry},
        {"as a user, another user's registry in the user's folder, its name ending in a line break", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             registry(t / "home/registry\n", v, 0644);
             return t / "home/registry\n";
         },
         "it belongs to uid 65533",
         "remove it (no command is given, as the path {t}/home/registry\\x0a " +
             std::string(platform::kNoShellWord) + "), or " + ownRegistry},
        // Removed or given to the user, it could be read but not written:
        // its copy would go in root's folder, which the user may not write.
        {"as a user, another user's registry in root's folder", u,
         [&](const fs::path& t) {
             folder(t / "roots", root, 0755);
             registry(t / "roots/registry", v, 0644);
             return t / "roots/registry";
         },
         "it belongs to uid 65533",
         ownRegistry + " (you may not create files in the folder {t}/roots, where a new copy of the registry would go)",
         v, true, false, "{t}/roots/registry"},
        {"as a user, another user's lock file in root's folder", u,
         [&](const fs::path& t) {
             folder(t / "roots", root, 0755);
             registry(t / "roots/registry", root, 0644);
             file(t / "roots/registry.lock", v, 0644, "");
             return t / "roots/registry";
         },
         "its lock file {t}/roots/registry.lock belongs to uid 65533",
         ownRegistry + " (you may not create files in the folder {t}/roots, where a new copy of the registry would go)",
         v, true, false, "{t}/roots/registry", "remove it when no writer runs, or run as " + userText(v) + ", or " + ownRegistry},
        // A link into the user's own folder, which its owner could not use.
        {"as a user, another user's link to the user's own folder", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             folder(t / "home/real", u, 0755);
             registry(t / "home/real/registry", u, 0644);
             link(t / "home/dd", "real", v);
             return t / "home/dd/registry";
         },
         "the link {t}/home/dd belongs to uid 65533", ownRegistry},
        // Reached through the user's link: the command names the folder the link leads to.
        {"as a user, the user's link into another user's folder", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             folder(t / "vhome", v, 0755);
             link(t / "home/dd", t / "vhome", u);
             return t / "home/dd/registry";
         },
         "the folder {t}/vhome belongs to uid 65533", "", v, true, true, "{t}/vhome/registry"},
        {"as a user, the user's registry in a shared folder with the sticky bit", u,
         [&](const fs::path& t) {
             folder(t / "tmp", root, 01777);
             registry(t / "tmp/registry", u, 0644);
             return t / "tmp/registry";
         },
         "everyone may write its folder {t}/tmp", ownFolder},
        {"as a user, a folder of root's on the way that its group may write", u,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0775);
             folder(t / "shared/home", u, 0755);
             registry(t / "shared/home/registry", u, 0644);
             return t / "shared/home/registry";
         },
         "the group of the folder {t}/shared may write it, and it has no sticky bit",
         "have root run chmod go-w '{t}/shared'"},
        // Root's folder in the user's, which the user could replace.
        {"as a user, a folder of root's in the user's folder that its group may write", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             folder(t / "home/shared", root, 0775);
             folder(t / "home/shared/mine", u, 0755);
             registry(t / "home/shared/mine/registry", u, 0644);
             return t / "home/shared/mine/registry";
         },
         "the group of the folder {t}/home/shared may write it, and it has no sticky bit", ownFolder},
        // What must keep working.
        {"root's own registry under a shared folder with the sticky bit", root,
         [&](const fs::path& t) {
             folder(t / "tmp", root, 01777);
             folder(t / "tmp/roots", root, 0755);
             registry(t / "tmp/roots/registry", root, 0644);
             return t / "tmp/roots/registry";
         },
         ""},
        {"root's own registry, its folders not there yet", root,
         [&](const fs::path& t) { return t / "a/b/registry"; }, ""},
        {"a user's own registry through the user's own links, under a shared folder with the sticky bit", u,
         [&](const fs::path& t) {
             folder(t / "tmp", root, 01777);
             folder(t / "tmp/home", u, 0755);
             folder(t / "tmp/home/real", u, 0755);
             registry(t / "tmp/home/real/file", u, 0644);
             link(t / "tmp/home/real/registry", "file", u);
             link(t / "tmp/home/dd", "real", u);
             return t / "tmp/home/dd/registry";
         },
         ""},
        {"a user's own registry through root's link", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             registry(t / "home/registry", u, 0644);
             link(t / "to-home", t / "home", root);
             return t / "to-home/registry";
         },
         ""},
    };
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoOneRunsAsNobody(); !why.empty()) GTEST_SKIP() << why;

    checkEachRow(rows);
}

// Why someone other than root could change a folder on the way to `path`,
// or nothing: the tests below need root's commands to be offered there.
std::string whyOthersMayChangeTheWayTo(const fs::path& path) {
    for (fs::path at = fs::canonical(path);; at = at.parent_path()) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) return "cannot look at " + at.string();
        if (st.st_uid != 0 || ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)))
            return at.string() + " is not root's alone, so no command for root is given below it";
        if (at == at.root_path()) return "";
    }
}

// A user of the user database whose group is not its uid (Debian's games,
// say): its name, uid and group.
struct User {
    std::string name;
    uid_t uid;
    gid_t gid;
};
std::optional<User> userWhoseGroupIsNotItsUid() {
    std::optional<User> found;
    ::setpwent();
    while (const passwd* pw = ::getpwent()) {
        if (pw->pw_uid > 0 && pw->pw_uid < kSomeoneElse && pw->pw_gid > 0 && pw->pw_gid < 65534 && pw->pw_uid != pw->pw_gid) {
            found = User{pw->pw_name, pw->pw_uid, pw->pw_gid};
            break;
        }
    }
    ::endpwent();
    return found;
}

// Root hands no registry over to a user whose group is not its uid, whatever
// the registry's group and mode: its old owner may hold it open for writing.
// Root removes it only in a folder where no one but root may put anything: a
// lookup's, as a write would need the folder too, where its owner may not
// read it (a folder on the way lets the user's group in, not the owner).
// Root runs as that user in its own group.
TEST(RegistryTrust, AUserWhoseGroupIsNotItsUidIsHandedNothingAndRunsInItsOwnGroup) {
    if (const std::string why = ddsupport::whyNotRoot("every row gives files other owners, or runs as another user");
        !why.empty())
        GTEST_SKIP() << why;
    const auto w = userWhoseGroupIsNotItsUid();
    if (!w) GTEST_SKIP() << "the user database has no user whose group is not its uid";
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    const std::string ownRegistry = "set DD_PLATFORM_REGISTRY to a registry of your own";
    const gid_t others = 65534;  // a group that w is not in
    if (const std::string why = whyNoOneRunsAsNobody(); !why.empty()) GTEST_SKIP() << why;
    {
        const ddsupport::PrivateFolder top("ddhost-given-", 0755, Reach::others);
        if (const std::string why = whyOthersMayChangeTheWayTo(top.path()); !why.empty()) GTEST_SKIP() << why;
        const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", std::nullopt);
        const struct {
            mode_t mode;
            gid_t group;
        } rows[] = {{0644, others}, {0640, w->gid}, {0640, others}, {0604, others}};
        for (size_t i = 0; i < std::size(rows); ++i) {
            const auto& row = rows[i];
            SCOPED_TRACE(std::to_string(row.mode) + " in group " + std::to_string(row.group));
            const fs::path t = top.path() / ("row" + std::to_string(i)), reg = t / "gate/registry";
            fs::create_directory(t);
            // Root's folder that w's group may enter, and the registry's owner, nobody, may not.
            folder(t / "gate", 0, 0750);
            EXPECT_EQ(::chown((t / "gate").c_str(), 0, w->gid), 0);
            file(reg, kNobody, row.mode, kClassId + "\t" + kClassName + "\t" + serverPath() + "\tApartment\n");
            EXPECT_EQ(::chown(reg.c_str(), kNobody, row.group), 0);
            const ddsupport::ScopedEnv rowRegistry("DD_PLATFORM_REGISTRY", reg.string());
            const Ran refused = ddhostAs(w->uid, {"--class", kClassName, "info"});
            EXPECT_EQ(refused.status, 5) << refused.err;
            EXPECT_NE(refused.err.find("it belongs to uid 65534 (nobody); " +
                                       ddsupport::filledIn("have root remove it (rm -f '{t}/gate/registry'), or ", t.string()) +
                                       ownRegistry + "\n"),
                      std::string::npos)
                << refused.err;
        }
    }
    const std::vector<Row> rows = {
        {.name = "as root, the user's registry",
         .runs = 0,
         .make =
             [uid = w->uid](const fs::path& t) {
                 registry(t / "registry", uid, 0644);
                 return t / "registry";
             },
         .refusal = "it belongs to uid " + std::to_string(w->uid) + " (" + w->name + ")",
         .remedy = "remove it (rm -f '{t}/registry'), or " + ownRegistry,
         .owner = w->uid,
         .ownerReads = true,
         .ownersRegistry = "{t}/registry"},
        {"as root, the user's folder, the registry not there yet", 0,
         [uid = w->uid](const fs::path& t) {
             folder(t / "home", uid, 0755);
             return t / "home/new/registry";
         },
         "the folder {t}/home belongs to uid " + std::to_string(w->uid), "", w->uid, true, true, "{t}/home/new/registry"},
    };
    checkEachRow(rows);
}

// A refusal that may give root commands, pasted after the user whom they
// name has made its moves.
struct RootRow {
    const char* name;
    std::function<std::string(const fs::path& t)> make;  // the registry path
    std::vector<std::string> op;                         // ddhost's arguments
    std::string path;                                    // what the commands name, '{t}/...'
    std::vector<std::string> commands;                   // root's, as the refusal gives them; none: none is given
};

// Root's commands as the refusal `err` gives them: "have root run C",
// "have root ..., then check each of them: C" (to the end of the line), or each "(C)"
// after "have root", up to ", or".
std::vector<std::string> rootsCommands(const std::string& err) {
    std::vector<std::string> given;
    for (size_t at = 0; (at = err.find("have root", at)) != std::string::npos; ++at) {
        const std::string line = err.substr(at, err.find('\n', at) - at);
        if (const size_t placed = line.find(", then check each of them: "); placed != std::string::npos) {
            given.push_back(line.substr(placed + 28));
            continue;
        }
        const std::string part = line.substr(0, line.find(','));
        if (part.rfind("have root run ", 0) == 0) given.push_back(part.substr(14));
        else
            for (size_t open = 0; (open = part.find('(', open)) != std::string::npos; ++open)
                given.push_back(part.substr(open + 1, part.find(')', open) - open - 1));
    }
    return given;
}

// A command that a refusal gives root changes nothing but what it names,
// whatever the user whom it names did meanwhile: it puts, where it may, a
// symbolic link to root's file at the last part or at a folder on the way, or
// a hard link at the last part to root's file of mode 0666, to root's file of
// mode 0660 in a group of the user's, or to another user's file of mode 0666
// (fs.protected_hardlinks lets a user link any file that it may read and
// write). Root pastes each command into each shell; every file of root's and
// of others is then as it was. Where a move could make a command change
// another file, no command is given at all: the user's folder in root's
// folder that holds another user's registry, as the issue had it.
TEST(RegistryTrust, ACommandThatRootIsGivenFollowsNoLinkThatTheUserPlants) {
    if (const std::string why = ddsupport::whyNotRoot("to give files other owners, and to run as another user"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoOneRunsAsNobody(); !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddhost-planted-", 0755, Reach::others);
    if (const std::string why = whyOthersMayChangeTheWayTo(top.path()); !why.empty()) GTEST_SKIP() << why;
    const uid_t root = 0, u = kNobody, v = kSomeoneElse;
    const gid_t usGroup = ddsupport::groupOf(u);
    const std::vector<std::string> classOp = {"--class", kClassName, "info"}, registerOp = {"--server", serverPath(), "register"};
    const std::vector<RootRow> rows = {
        // The issue's: the user's folder in root's folder, holding another
        // user's registry. The user could plant a hard link there.
        {"another user's registry in the user's folder in root's folder", inHome(u, v, 0644), registerOp,
         "'{t}/home/registry'", {}},
        {"the same, for --class", inHome(u, v, 0644), classOp, "'{t}/home/registry'", {}},
        {"another user's registry in a folder of the user's within the user's folder",
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             folder(t / "home/dd", u, 0755);
             registry(t / "home/dd/registry", v, 0644);
             return t / "home/dd/registry";
         },
         registerOp, "'{t}/home/dd/registry'", {}},
        // Root's registry that everyone may write, in the user's folder: a
        // hard link there would send root's chmod to another file.
        {"root's registry that everyone may write, in the user's folder", inHome(u, root, 0666), registerOp,
         "'{t}/home/registry'", {}},
        // Root's folder, closed to others: another user's registry that its
        // owner may not read, but the user may (by its group).
        {"another user's registry that its owner may not read, in root's folder",
         [&](const fs::path& t) {
             folder(t / "roots", root, 0755);
             registry(t / "roots/registry", v, 0044, usGroup);
             return t / "roots/registry";
         },
         classOp, "'{t}/roots/registry'",
         {"rm -f '{t}/roots/registry'"}},
        // Root's folder that the user's group may write, on the way.
        {"a folder of root's on the way that the user's group may write",
         [&](const fs::path& t) {
             folder(t / "shared", root, 0775);
             EXPECT_EQ(::chown((t / "shared").c_str(), root, usGroup), 0);
             folder(t / "shared/home", u, 0755);
             registry(t / "shared/home/registry", u, 0644);
             return t / "shared/home/registry";
         },
         registerOp, "'{t}/shared'", {"chmod go-w '{t}/shared'"}},
        // In a shared folder with the sticky bit, which no one else may take
        // root's folder from.
        {"a folder of root's that everyone may write, in a shared folder",
         [&](const fs::path& t) {
             folder(t / "tmp", root, 01777);
             folder(t / "tmp/x", root, 0777);
             folder(t / "tmp/x/home", u, 0755);
             registry(t / "tmp/x/home/registry", u, 0644);
             return t / "tmp/x/home/registry";
         },
         registerOp, "'{t}/tmp/x'", {"chmod go-w '{t}/tmp/x'"}},
    };
    std::vector<ddsupport::Shell> shells;
    for (const auto& shell : ddsupport::pasteShells())
        if (!shell.found().empty()) shells.push_back(shell);
    if (shells.empty()) GTEST_SKIP() << "no shell of tests/support/shells.h is installed";
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", std::nullopt);
    // What the user may link or point to: root's, another user's.
    struct Planted {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    const Planted files[] = {{"secret", root, 0, 0600},
                             {"shared-0666", root, 0, 0666},
                             {"group-0660", root, usGroup, 0660},
                             {"v-0666", v, ddsupport::groupOf(v), 0666}};
    size_t pastes = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RootRow& row = rows[i];
        SCOPED_TRACE(row.name);
        const fs::path t = top.path() / ("row" + std::to_string(i)), others = t / "others";
        auto withT = [&](const std::string& text) { return ddsupport::filledIn(text, t.string()); };
        const fs::path named = withT(row.path.substr(1, row.path.size() - 2));
        // The row anew: its registry, and the files that root's commands must leave as they are, with a
        // decoy for each folder of the user's that the user could replace with a link to it.
        std::vector<std::pair<fs::path, fs::path>> decoys;
        auto lay = [&] {
            std::error_code ec;
            fs::remove_all(t, ec);
            fs::create_directory(t);
            const std::string registryPath = row.make(t);
            folder(others, root, 0755);
            for (const Planted& f : files) {
                file(others / f.name, f.owner, f.mode, std::string(f.name) + "\n");
                EXPECT_EQ(::chown((others / f.name).c_str(), f.owner, f.group), 0);
            }
            decoys.clear();
            for (fs::path at = named.parent_path(); at != t; at = at.parent_path()) {
                const fs::path decoy = others / ("decoy" + std::to_string(decoys.size()));
                const fs::path mirror = decoy / fs::relative(named, at);
                fs::create_directories(mirror.parent_path());
                file(mirror, root, 0644, "decoy\n");
                decoys.emplace_back(at, decoy);
            }
            return registryPath;
        };
        const ddsupport::ScopedEnv rowRegistry("DD_PLATFORM_REGISTRY", lay());
        const Ran refused = ddhostAs(u, row.op);
        ASSERT_EQ(refused.status, 5) << refused.err;
        const std::vector<std::string> given = rootsCommands(refused.err);
        std::vector<std::string> expected;
        for (const std::string& command : row.commands) expected.push_back(withT(command));
        EXPECT_EQ(given, expected) << refused.err;
        // The user's moves, each as a script with the command's path as $0.
        struct Move {
            std::string name, script, to;
        };
        const std::string replace = "mv -f -- \"$0\" \"$0.moved\" 2>/dev/null; rm -f -- \"$0\" 2>/dev/null; ";
        std::vector<Move> moves = {{"a symbolic link at the last part", replace + "ln -s -- \"$1\" \"$0\"", "secret"}};
        for (const char* name : {"shared-0666", "group-0660", "v-0666"})
            moves.push_back({std::string("a hard link at the last part to ") + name, replace + "ln -- \"$1\" \"$0\"", name});
        moves.push_back({"a symbolic link in the place of a folder on the way", "", ""});
        // Each move before each command, pasted into each shell in turn.
        for (const std::string& command : given)
            for (const Move& move : moves) {
                const auto& shell = shells[pastes++ % shells.size()];
                SCOPED_TRACE(command + ", after " + move.name + ", in " + shell.name);
                lay();
                if (move.script.empty()) {
                    // The innermost folder that the user may move aside.
                    for (const auto& [at, decoy] : decoys)
                        if (ddsupport::run({"/bin/sh", "-c", "mv -- \"$0\" \"$0.moved\" && ln -s -- \"$1\" \"$0\"",
                                            at.string(), decoy.string()},
                                           u)
                                .status == 0)
                            break;
                } else {
                    ddsupport::run({"/bin/sh", "-c", move.script, named.string(), (others / move.to).string()}, u);
                }
                const auto before = tree(others);
                std::vector<std::string> argv = shell.found();
                argv.insert(argv.end(), {"-c", command});
                ddsupport::run(argv, 0);
                EXPECT_EQ(tree(others), before);
            }
    }
}

// A user links a file that it may read and write (root's of mode 0666, root's
// of mode 0660 in a group of the user's, another user's of mode 0666) into a
// folder of root's while the user's group may still write it, as the
// registry. Root follows the commands that the refusals of a write and a
// lookup then give, one of them each time, each way in turn, until none is
// given: the folder is closed, and what lies at the registry's name is no
// file for root to change or hand over, as it has another name. No file of
// root's or of another user changes.
TEST(RegistryTrust, ALinkPlantedBeforeItsFolderIsClosedTakesNoCommandOfRootsToAnotherFile) {
    if (const std::string why = ddsupport::whyNotRoot("to give files other owners, and to run as another user"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoOneRunsAsNobody(); !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddhost-linked-", 0755, Reach::others);
    if (const std::string why = whyOthersMayChangeTheWayTo(top.path()); !why.empty()) GTEST_SKIP() << why;
    const uid_t root = 0, u = kNobody, v = kSomeoneElse;
    const gid_t usGroup = ddsupport::groupOf(u);
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } linked[] = {{"shared-0666", root, 0, 0666}, {"group-0660", root, usGroup, 0660}, {"v-0666", v, ddsupport::groupOf(v), 0666}};
    const fs::path t = top.path() / "t", others = t / "others", shared = t / "shared";
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", (shared / "registry").string());
    const std::string closeIt = "chmod go-w " + platform::shellQuotedPath(fs::canonical(top.path()).string() + "/t/shared").value();
    for (const auto& l : linked) {
        SCOPED_TRACE(l.name);
        // The commands followed so far, the setup laid anew for each way.
        std::function<void(const std::vector<std::string>&)> follow = [&](const std::vector<std::string>& done) {
            SCOPED_TRACE(done.empty() ? "none followed" : "after " + done.back());
            std::error_code ec;
            fs::remove_all(t, ec);
            folder(t, root, 0755);
            folder(others, root, 0755);
            file(others / l.name, l.owner, l.mode, std::string(l.name) + "\n");
            EXPECT_EQ(::chown((others / l.name).c_str(), l.owner, l.group), 0);
            folder(shared, root, 0775);
            EXPECT_EQ(::chown(shared.c_str(), root, usGroup), 0);
            const Ran planted = ddsupport::run({"/bin/ln", "--", (others / l.name).string(), (shared / "registry").string()}, u);
            ASSERT_EQ(planted.status, 0) << planted.err;
            const auto before = tree(others);
            for (const std::string& command : done) {
                const Ran pasted = ddsupport::run({"/bin/sh", "-c", command}, root);
                EXPECT_EQ(pasted.status, 0) << command << ": " << pasted.err;
            }
            EXPECT_EQ(tree(others), before);
            // What a write and a lookup are given, each command once.
            std::vector<std::string> given;
            std::string said;
            for (const auto& op : {std::vector<std::string>{"--server", serverPath(), "register"}, {"--class", kClassName, "info"}}) {
                const Ran refused = ddhostAs(u, op);
                said += refused.err;
                for (const std::string& command : rootsCommands(refused.err))
                    if (std::find(given.begin(), given.end(), command) == given.end()) given.push_back(command);
            }
            // Root closes the folder first; then at most one more step.
            if (done.empty()) {
                EXPECT_EQ(given, std::vector<std::string>{closeIt}) << said;
            }
            ASSERT_LE(done.size(), 2u) << said;
            for (const std::string& command : given) {
                std::vector<std::string> next = done;
                next.push_back(command);
                follow(next);
            }
        };
        follow({});
    }
}

// A file that others may write is put right with a copy in its place, not a
// chmod, which would leave a writer that holds it open writing: the user's
// own registry that everyone may write, which another holds open (also named
// from its folder, the command pasted elsewhere), and root's, which the user
// holds open. Once the copy is in place, in the file's group, what the holder
// writes reaches no registry, and the user's lookup works.
TEST(RegistryTrust, AFileThatOthersMayWriteIsPutRightWhereNoHeldDescriptorWritesIt) {
    if (const std::string why = ddsupport::whyNotRoot("to give files other owners, and to run as other users"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoOneRunsAsNobody(); !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddhost-held-", 0755, Reach::others), marks("ddhost-held-marks-", 0777, Reach::others);
    if (const std::string why = whyOthersMayChangeTheWayTo(top.path()); !why.empty()) GTEST_SKIP() << why;
    const uid_t u = kNobody, v = kSomeoneElse;
    const std::string ours = "; others may have written any of its lines: put a copy that only you may write in its place, "
                             "then check each of them: ";
    const struct {
        const char* name;
        uid_t owner, holder;
        std::string lead;       // what comes before the command
        bool relative = false;  // named by a path from its folder, and the command pasted elsewhere
    } rows[] = {{"the user's own registry, held by another", u, v, ours},
                {"the same, named by a path from its folder", u, v, ours, true},
                {"root's registry, held by the user", 0, u,
                 "; others may have written any of its lines: have root put a copy that only root may write in its place, "
                 "then check each of them: "}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.name);
        const fs::path t = top.path() / ("row" + std::to_string(i)), reg = t / "registry";
        folder(t, row.owner, 0755);
        file(reg, row.owner, 0666, kClassId + "\t" + kClassName + "\t" + serverPath() + "\tApartment\n");
        const ddsupport::ScopedEnv rowRegistry("DD_PLATFORM_REGISTRY", row.relative ? "registry" : reg.string());
        const std::vector<std::string> lookup = {"--class", kClassName, "info"};
        Ran refused;
        {
            std::optional<ddsupport::ScopedWorkingFolder> here;
            if (row.relative) here.emplace(t.string());
            refused = ddhostAs(u, lookup);
        }
        const size_t at = refused.err.find(row.lead);
        ASSERT_NE(at, std::string::npos) << refused.err;
        const size_t from = at + row.lead.size();
        const std::string command = refused.err.substr(from, refused.err.find('\n', from) - from);
        const fs::path ready = marks.path() / ("ready" + std::to_string(i)), go = marks.path() / ("go" + std::to_string(i));
        ddsupport::Started holder({"/bin/sh", "-c",
                                   "exec 3>>\"$0\" && : >\"$1\" && while [ ! -e \"$2\" ]; do sleep 0.02; done && echo held >&3",
                                   reg.string(), ready.string(), go.string()},
                                  row.holder);
        ASSERT_TRUE(comes(ready)) << "the holder did not open the registry";
        const Ran pasted = ddsupport::run({"/bin/sh", "-c", command}, row.owner);
        EXPECT_EQ(pasted.status, 0) << command << ": " << pasted.err;
        std::ofstream(go.string());
        EXPECT_EQ(holder.finish().status, 0);
        EXPECT_EQ(slurp(reg.string()).find("held"), std::string::npos) << slurp(reg.string());
        struct stat st {};
        ASSERT_EQ(::stat(reg.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_EQ(st.st_uid, row.owner);
        EXPECT_EQ(st.st_gid, ddsupport::groupOf(row.owner));
        const ddsupport::ScopedEnv found_("DD_PLATFORM_REGISTRY", reg.string());
        const Ran found = ddhostAs(u, lookup);
        EXPECT_EQ(found.status, 0) << found.err;
    }
    // The user's own command runs as no one else: pasted by root after the
    // user put a link to root's secret at the registry's name, it copies
    // nothing.
    const fs::path t = top.path() / "linked", reg = t / "registry", secret = top.path() / "secret";
    folder(t, u, 0755);
    file(reg, u, 0666, kClassId + "\t" + kClassName + "\t" + serverPath() + "\tApartment\n");
    file(secret, 0, 0600, "dd-secret-of-root\n");
    const ddsupport::ScopedEnv linkedRegistry("DD_PLATFORM_REGISTRY", reg.string());
    const Ran refused = ddhostAs(u, {"--class", kClassName, "info"});
    const size_t at = refused.err.find(ours);
    ASSERT_NE(at, std::string::npos) << refused.err;
    const std::string command = refused.err.substr(at + ours.size(), refused.err.find('\n', at) - at - ours.size());
    ASSERT_EQ(ddsupport::run({"/bin/sh", "-c", "rm -f -- \"$0\" && ln -s -- \"$1\" \"$0\"", reg.string(), secret.string()}, u).status, 0);
    EXPECT_NE(ddsupport::run({"/bin/sh", "-c", command}, 0).status, 0);
    struct stat st {};
    ASSERT_EQ(::lstat(reg.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(tree(t).size(), 1u) << "a copy was left";
}

}  // namespace

namespace {

using ddsupport::commandPath;

// Our environment, less the registry's setting, with `path` as PATH.
std::vector<std::string> environmentWith(const std::string& path) {
    std::vector<std::string> env = {"PATH=" + path};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("PATH=", 0) != 0 && entry.rfind("DD_PLATFORM_REGISTRY=", 0) != 0) env.push_back(entry);
    }
    return env;
}

struct Example {
    uid_t runner;
    uid_t owner;
    std::string folder;  // the owner's folder, in which the registry is to be
    // Run, and pasted, in a folder that the owner cannot enter, the server
    // named by a path from there.
    bool fromClosedFolder = false;
    // A folder that ddhost, its library and the server are copied to, and
    // run from; by default the built ones run.
    std::string programFolder = "";
    std::string registryName = "registry";
    // Where no command can be given: why, as ddhost says it after "no command
    // is given to run this as ".
    std::string noCommand = "";
    // The class name that --class asks for; any other than the server's is
    // not registered, which the pasted command says.
    std::string className = kClassName;
    // Where register fails whoever runs it: what it says, in place of the
    // registry's refusal and a command.
    std::string registerSays = "";
    // The command that ddhost is run under (unshare ...), if any.
    std::vector<std::string> within = {};
    // What each refusal says besides, and words that none says.
    std::string alsoSays = "";
    std::vector<std::string> neverSays = {};
    // The owner's registry is there already, naming a server file of the
    // owner's that tells when it is loaded: nothing may load it.
    bool ownersServer = false;
    // The server is a copy in a folder of its own (mode 0755) that this uid
    // owns, as it owns the copy.
    std::optional<uid_t> serverOwner = std::nullopt;
    // Where register alone gets no command, as the owner could not record
    // that server file: the remedy that ends its refusal, {server} standing
    // for the file that register records.
    std::string registerRemedy = "";
    // The lookup by --class runs a method, given the answer "--" and then a
    // values file that only the command given reads (by a path from the
    // folder that ddhost runs in, with fromClosedFolder), in place of info.
    bool runsWithValues = false;
    // That values file is not there: the lookup's refusal gives no command,
    // and says that the file does not exist, by its real path.
    bool valuesMissing = false;
    // Who owns the folder of the program's copies, where not root: the
    // command would run what another could change.
    std::optional<uid_t> programOwner = std::nullopt;
    // The group of the owner's folder, where not the owner's own: a setgid
    // folder gives what is made in it a group that its maker need not be in.
    std::optional<gid_t> homeGroup = std::nullopt;
};

// Each of register, --class and unregister is refused to `e.runner` on a
// registry in the owner's folder; the command that the refusal gives is
// pasted, as it is, into `shell` by root, with `path` as PATH. Each does what
// was refused: the registry, which stays the owner's, shows it. Where none
// can be given, the refusal says why.
void pasteEachExample(const Example& e, const std::string& path, const std::vector<std::string>& shell = {}) {
    const ddsupport::PrivateFolder top("ddhost-example-", 0755, Reach::others, ddsupport::Holds::programs);
    const fs::path home = top.path() / e.folder, registry = home / "dd" / e.registryName;
    folder(home, e.owner, 0755);
    if (e.homeGroup) {
        EXPECT_EQ(::chown(home.c_str(), e.owner, *e.homeGroup), 0);
    }
    std::optional<ddsupport::PrivateFolder> marks;
    std::optional<ddsupport::ScopedEnv> markerEnv;
    if (e.ownersServer) {
        marks.emplace("ddhost-loaded-", 0777, Reach::others);
        markerEnv.emplace("DD_TEST_LOADED_MARKER", (marks->path() / "loaded").string());
        folder(home / "dd", e.owner, 0755);
        fs::copy_file(DD_LOADED_MARKER_PATH, home / "dd/marker.dll");
        EXPECT_EQ(::chown((home / "dd/marker.dll").c_str(), e.owner, ddsupport::groupOf(e.owner)), 0);
        file(registry, e.owner, 0644,
             kClassId + "\t" + kClassName + "\t" + (home / "dd/marker.dll").string() + "\tApartment\n");
    }
    std::string program = ddhostPath(), builtServer = serverPath();
    if (!e.programFolder.empty()) {
        const fs::path copies = top.path() / e.programFolder;
        fs::create_directory(copies);
        if (e.programOwner) {
            EXPECT_EQ(::chown(copies.c_str(), *e.programOwner, 65534), 0);
        }
        program = ddsupport::copyOfDdhost(DD_DDHOST_PATH, copies, ddsupport::Taken::asItIs).string();
        builtServer = copies / fs::path(DD_SERVER_PATH).filename();
        ddsupport::linkOrCopy(DD_SERVER_PATH, builtServer, fs::perms(0755));
    }
    if (e.serverOwner) {
        const fs::path copies = top.path() / "server";
        folder(copies, *e.serverOwner, 0755);
        builtServer = copies / fs::path(DD_SERVER_PATH).filename();
        fs::copy_file(DD_SERVER_PATH, builtServer);
        EXPECT_EQ(::chown(builtServer.c_str(), *e.serverOwner, ddsupport::groupOf(*e.serverOwner)), 0);
        EXPECT_EQ(::chmod(builtServer.c_str(), 0644), 0);
    }
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", registry.string());
    const fs::path closed = top.path() / "closed";
    folder(closed, ::geteuid(), 0700);
    std::optional<ddsupport::ScopedWorkingFolder> here;
    if (e.fromClosedFolder) here.emplace(closed.string());
    const std::string server = e.fromClosedFolder ? fs::relative(builtServer, closed).string() : builtServer;
    const fs::path valuesFile = top.path() / "values.json";
    if (e.runsWithValues && !e.valuesMissing) file(valuesFile, ::geteuid(), 0644, "{\"header_status\": 7}");
    const std::string values = e.fromClosedFolder ? fs::relative(valuesFile, closed).string() : valuesFile.string();
    const std::string entry = kClassId + "\t" + kClassName + "\t";
    const bool written = e.registerSays.empty() && e.registerRemedy.empty();  // whether register changes the registry
    // --server after register: its path is made absolute there too. The
    // answer "--" is a value, after which --values is still an option.
    const std::pair<std::string, std::vector<std::string>> ops[] = {
        {"register", {"register", "--server", server}},
        {"lookup", e.runsWithValues ? std::vector<std::string>{"--class", e.className, "run", "header_status_update",
                                                               "--answer", "--", "--values", values}
                                    : std::vector<std::string>{"--class", e.className, "info"}},
        {"unregister", {"--server=" + server, "unregister"}}};
    for (const auto& [op, args] : ops) {
        SCOPED_TRACE(op);
        std::vector<std::string> argv = e.within;
        argv.push_back(program);
        argv.insert(argv.end(), args.begin(), args.end());
        const Ran refused = ddsupport::run(argv, e.runner);
        EXPECT_EQ(refused.status, 5) << refused.err;
        if (marks) {
            EXPECT_FALSE(fs::exists(marks->path() / "loaded")) << "the server file that the registry names was loaded";
        }
        if (op == "register" && !e.registerSays.empty()) {
            EXPECT_NE(refused.err.find(e.registerSays), std::string::npos) << refused.err;
            for (const char* absent : {"cannot use the registry", "to run this as", "no command is given"})
                EXPECT_EQ(refused.err.find(absent), std::string::npos) << refused.err;
            continue;
        }
        if (op == "register" && !e.registerRemedy.empty()) {
            std::string remedy = e.registerRemedy;
            remedy.replace(remedy.find("{server}"), 8, fs::canonical(builtServer).string());
            EXPECT_NE(refused.err.find("cannot use the registry "), std::string::npos) << refused.err;
            EXPECT_NE(refused.err.find("; " + remedy + "\n"), std::string::npos) << refused.err;
            for (const char* absent : {"to run this as", "no command is given"})
                EXPECT_EQ(refused.err.find(absent), std::string::npos) << refused.err;
            EXPECT_FALSE(fs::exists(registry));
            continue;
        }
        if (op == "lookup" && e.valuesMissing) {
            EXPECT_NE(refused.err.find("\nddhost: no command is given to run this as " + userText(e.owner) + ": the file " +
                                       (fs::canonical(top.path()) / "values.json").string() + " does not exist\n"),
                      std::string::npos)
                << refused.err;
            EXPECT_EQ(refused.err.find("\nddhost: to run this as "), std::string::npos) << refused.err;
            continue;
        }
        EXPECT_NE(refused.err.find(e.alsoSays), std::string::npos) << refused.err;
        for (const auto& word : e.neverSays) EXPECT_EQ(refused.err.find(word), std::string::npos) << word << ": " << refused.err;
        if (!e.noCommand.empty()) {
            const std::string lead = "\nddhost: no command is given to run this as ";
            const size_t at = refused.err.find(lead);
            ASSERT_NE(at, std::string::npos) << refused.err;
            const std::string why = refused.err.substr(at + lead.size(), refused.err.find('\n', at + 1) - at - lead.size());
            EXPECT_NE(why.find(e.noCommand), std::string::npos) << why;
            EXPECT_EQ(refused.err.find("\nddhost: to run this as "), std::string::npos) << refused.err;
            continue;
        }
        const std::string lead = "\nddhost: " + toRunAs(e.runner, e.owner);
        const size_t at = refused.err.find(lead);
        ASSERT_NE(at, std::string::npos) << refused.err;
        const size_t from = at + lead.size(), to = refused.err.find('\n', from);
        const std::string command = refused.err.substr(from, to - from);
        ASSERT_FALSE(shell.empty()) << "no shell to paste into: " << command;
        std::vector<std::string> paste = shell;
        paste.insert(paste.end(), {"-c", command});
        SCOPED_TRACE(shell.front() + " -c " + command);
        const Ran done = ddsupport::run(paste, 0, environmentWith(path));
        // What was asked for reached ddhost as it was given: a class that is
        // not registered is said so by its name.
        const bool found = op != "lookup" || (written && e.className == kClassName);
        EXPECT_EQ(done.status, found ? 0 : 3) << done.err;
        // Root's runs in a terminal of its own, which shows its errors on runuser's output.
        const std::string shown = done.out + done.err;
        if (!found) {
            EXPECT_NE(shown.find("class " + platform::quotedInput(e.className) + " is not registered"), std::string::npos)
                << shown;
        }
        if (found && op == "lookup" && e.runsWithValues) {
            EXPECT_NE(shown.find("header_status: 7 -> "), std::string::npos) << shown;  // the value that the file gave
        }
        EXPECT_EQ(slurp(registry).find(entry) != std::string::npos, written && op != "unregister") << slurp(registry);
        struct stat st {};
        ASSERT_EQ(::stat(registry.c_str(), &st) == 0, written);
        if (written) {
            EXPECT_EQ(st.st_uid, e.owner);
            const passwd* pw = ::getpwuid(e.owner);
            EXPECT_EQ(st.st_gid, pw ? pw->pw_gid : e.owner) << "not made in the owner's own group";
        }
    }
}

// Why root's command cannot run here: runuser is not installed, or cannot
// run a program as uid 65534 in a terminal of its own; or nothing.
std::string whyNoRunuser() {
    const std::string runuser = commandPath("runuser"), program = commandPath("true");
    if (runuser.empty()) return "runuser is not installed: root's command runs through it";
    const Ran r = ddsupport::run({"env", "-i", runuser, "--pty", "-u", userText(kNobody), "--", program});
    if (r.status != 0)
        return "runuser cannot run a program as " + userText(kNobody) + " in a terminal of its own here (exit " +
               std::to_string(r.status) + "): " + r.out + r.err;
    return "";
}

// Why the command cannot give the user's code a session keyring of its own
// here: keyctl is not installed, or the kernel refuses keyrings; or nothing.
std::string whyNoSessionKeyring() {
    const std::string keyctl = commandPath("keyctl");
    if (keyctl.empty()) return "keyctl is not installed: the command gives the user's code a session keyring of its own through it";
    const Ran r = ddsupport::run({keyctl, "session", "-", commandPath("true")}, kNobody);
    if (r.status != 0)
        return "keyctl cannot give a process a session keyring of its own here (exit " + std::to_string(r.status) + "): " + r.err;
    return "";
}

// The shells that each example is pasted into.
class PastedInto : public ::testing::TestWithParam<ddsupport::Shell> {};

}  // namespace

// Root is given a command that needs no sudo: pasted with no sudo on PATH, for a user known by name and one known by
// number, in folders whose names need quoting (bytes beyond ASCII, control
// characters, bytes that are no UTF-8), from a folder that the owner cannot
// enter (also where a values file named from there follows the answer "--"),
// for a program whose path holds "=", and for an argument that starts with
// "=". A register that no one could do gives no command, nor does a lookup
// whose values file is not there, which the refusal says.
TEST_P(PastedInto, TheCommandThatARefusalGivesRootDoesWhatWasRefused) {
    const auto shell = GetParam().found();
    if (shell.empty()) GTEST_SKIP() << GetParam().argv.front() << " is not installed: nothing is pasted into it";
    if (const std::string why = ddsupport::whyNotRoot("to be refused a user's registry, and to run as that user"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoOneRunsAsNobody(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoRunuser(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoSessionKeyring(); !why.empty()) GTEST_SKIP() << why;
    // A PATH with the commands the examples use (printf, which some shells
    // lack as a builtin), and no sudo; runuser and what follows it go by
    // their real paths.
    const ddsupport::PrivateFolder bin("ddhost-bin-", 0755, Reach::others);
    for (const char* name : {"env", "printf"}) {
        const std::string found = commandPath(name);
        if (found.empty()) GTEST_SKIP() << name << " is not installed";
        fs::create_symlink(found, bin.path() / name);
    }
    const Example examples[] = {{0, kNobody, "home"},
                                {0, kSomeoneElse, "home of 'v' and $HOME, jos\xc3\xa9"},
                                // Bytes that a shell reads back only from "$(printf ...)".
                                {0, kSomeoneElse, "home\tof v"},
                                {0, kNobody, "home \xff\xfe"},
                                {0, kNobody, "home \xc2\x85"},
                                {0, kSomeoneElse, "home \x1b[1m"},
                                // Not run in the group of its folder, which need not be its own.
                                {.runner = 0, .owner = kSomeoneElse, .folder = "home in another group", .homeGroup = 65532},
                                {0, kNobody, "home\n'v"},
                                {0, kNobody, "home", true},
                                {.runner = 0, .owner = kNobody, .folder = "home", .fromClosedFolder = true, .runsWithValues = true},
                                // A values file that is not there, for anyone.
                                {.runner = 0,
                                 .owner = kNobody,
                                 .folder = "home",
                                 .fromClosedFolder = true,
                                 .runsWithValues = true,
                                 .valuesMissing = true},
                                // A program that env would take for a setting.
                                {0, kSomeoneElse, "home", false, "dd=1.0"},
                                // A word that zsh would take for a command's path.
                                {0, kNobody, "home", false, "", "registry", "", "=ls"},
                                // A server path that no registry can store: said first, with no command.
                                {0, kNobody, "home", false, "dd\tb", "registry", "", kClassName,
                                 "dd\\x09b/" + fs::path(DD_SERVER_PATH).filename().string() +
                                     "' holds a tab or a line break, which the registry cannot store"}};
    for (const Example& e : examples) {
        SCOPED_TRACE(e.folder + " " + e.programFolder + " " + e.className);
        pasteEachExample(e, bin.path().string(), shell);
    }
    // env on ddhost's PATH a link to busybox, which acts by the name that it
    // is run by: the command names the link, where no one but root may change it.
    const std::string busybox = commandPath("busybox");
    if (busybox.empty()) GTEST_SKIP() << "not run: env as a link to busybox, which is not installed";
    const ddsupport::PrivateFolder multi("ddhost-multi-", 0755, Reach::others);
    const fs::path env = fs::canonical(multi.path()) / "env";
    fs::create_symlink(busybox, env);
    Example e{.runner = 0, .owner = kNobody, .folder = "home", .within = {"env", "PATH=" + multi.path().string() + ":" + std::getenv("PATH")}};
    if (whyOthersMayChangeTheWayTo(multi.path()).empty())
        e.alsoSays = "\nddhost: to run this as nobody: (cd / && exec " + platform::shellQuoted(env.string()).value() + " -i ";
    else
        e.noCommand = "nobody: another user could change the link " + env.string() + ", which leads to " + fs::canonical(busybox).string();
    SCOPED_TRACE("env as a link to busybox");
    pasteEachExample(e, bin.path().string(), shell);
}

// A user is given a command through sudo, which root (whom sudo's default
// settings let run anything) pastes: for a user known by name, and for one
// known by number, which sudo runs as root through setpriv. Register is given
// one only where the owner could record the server file: root's, not the
// user's own.
TEST_P(PastedInto, TheCommandThatARefusalGivesAUserDoesWhatWasRefusedThroughSudo) {
    const auto shell = GetParam().found();
    if (shell.empty()) GTEST_SKIP() << GetParam().argv.front() << " is not installed: nothing is pasted into it";
    if (const std::string why = ddsupport::whyNotRoot("to run as users, and to paste what sudo runs"); !why.empty())
        GTEST_SKIP() << why;
    if (commandPath("sudo").empty()) GTEST_SKIP() << "sudo is not installed: a user's command runs through sudo";
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoSessionKeyring(); !why.empty()) GTEST_SKIP() << why;
    const std::string v = userText(kSomeoneElse);
    std::vector<Example> examples = {
        {kNobody, kSomeoneElse, "v's home, jos\xc3\xa9"},
        {kNobody, kSomeoneElse, "v's home\t\xff\xc2\x85\x1b", false, "dd=1.0 \xff"},
        {.runner = kNobody, .owner = kSomeoneElse, .folder = "v's home", .serverOwner = 0},
        {.runner = kNobody,
         .owner = kSomeoneElse,
         .folder = "v's home",
         .serverOwner = kNobody,
         .registerRemedy = "set DD_PLATFORM_REGISTRY to a registry of your own, or register as " + v +
                           " a server file that " + v + " may read and only " + v + " or root may change (" + v +
                           " could not record the server file {server})"}};
    if (const passwd* daemon = ::getpwnam("daemon"); daemon && daemon->pw_uid != 0 && daemon->pw_uid != kNobody)
        examples.push_back({kNobody, daemon->pw_uid, "daemon's home"});
    for (const Example& e : examples) {
        SCOPED_TRACE(e.folder);
        pasteEachExample(e, "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", shell);
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, PastedInto, ::testing::ValuesIn(ddsupport::pasteShells()),
                         [](const auto& info) { return info.param.name; });

namespace {

// What the user's code that a command runs (tests/tools/hostile) wrote
// down: its environment (NAME=VALUE), its descriptors' targets, its current
// folder, what it read of the file secret there, and what it read of each key
// named to it ("key DESCRIPTION found: ... serial: ...").
struct HostileReport {
    std::vector<std::string> env, fds, keys;
    std::string cwd, secret;
    bool found = false;
};
HostileReport hostileReport(const fs::path& folder) {
    HostileReport r;
    std::ifstream in(folder / "report");
    r.found = bool(in);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("env ", 0) == 0) r.env.push_back(line.substr(4));
        else if (line.rfind("fd ", 0) == 0) r.fds.push_back(line.substr(line.find(' ', 3) + 1));
        else if (line.rfind("cwd ", 0) == 0) r.cwd = line.substr(4);
        else if (line.rfind("secret ", 0) == 0) r.secret = line.substr(7);
        else if (line.rfind("key ", 0) == 0) r.keys.push_back(line.substr(4));
    }
    return r;
}

// A key of `payload` that this process adds to `keyring` (a KEY_SPEC_*),
// unlinked at the end of the scope, and gone within ten minutes whatever
// becomes of this process.
class AddedKey {
public:
    AddedKey(const std::string& description, const std::string& payload, long keyring) : keyring_(keyring) {
        serial = ::syscall(SYS_add_key, "user", description.c_str(), payload.data(), payload.size(), keyring);
        if (serial < 0) why = std::strerror(errno);
        else ::syscall(SYS_keyctl, KEYCTL_SET_TIMEOUT, serial, 600, 0, 0);
    }
    ~AddedKey() {
        if (serial >= 0) ::syscall(SYS_keyctl, KEYCTL_UNLINK, serial, keyring_, 0, 0);
    }
    AddedKey(const AddedKey&) = delete;
    AddedKey& operator=(const AddedKey&) = delete;
    long serial = -1;
    std::string why;  // why it was not added

private:
    long keyring_;
};

// Whether sudo runs what it runs in a pseudo-terminal of its own (use_pty),
// as sudo -V tells root.
bool sudoUsesAPty() {
    const Ran r = ddsupport::run({commandPath("sudo"), "-V"});
    return r.out.find("Always run commands in a pseudo-tty") != std::string::npos;
}

class TypedInto : public ::testing::TestWithParam<ddsupport::Shell> {};

}  // namespace

// Root types the command that a refusal gives (its own, or a user's that runs
// through sudo) into an interactive shell in a terminal of its own, with a
// token of its own in its environment, in a folder below one closed to the
// user named, which holds a file that everyone may read, with a key in a
// session keyring of its own, which holds its user keyring too (as a login
// session's does), and a key there. The user named has put code of its own
// where the command runs it: a server file that the user's registry names,
// which pushes a command into its terminal, writes down its environment,
// descriptors and current folder, reads that file and the keys, and leaves a
// child that reads its terminal; or the user's own ddhost, replaced so after
// the message. It starts in /, reads neither the file nor a key, finds
// nothing of root's environment; nothing that it pushes runs as root, it
// holds no descriptor of root's terminal, and its child reads nothing that
// root types next (through sudo, only where sudo gives it a terminal of its
// own); a command that is no one's hostile code shows its output, and its
// exit status reaches root's shell.
TEST_P(TypedInto, TheCommandThatARefusalGivesHandsTheUserNothingOfTheRunners) {
    const auto shell = GetParam().found();
    if (shell.empty()) GTEST_SKIP() << GetParam().argv.front() << " is not installed: nothing is typed into it";
    if (const std::string why = ddsupport::whyNotRoot("to be refused a user's registry, and to run as that user"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoOneRunsAsNobody(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoRunuser(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoSessionKeyring(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = ddsupport::whyNoTerminal(); !why.empty()) GTEST_SKIP() << why;
    enum class Code { server, program, none };
    struct Case {
        const char* name;
        uid_t runner, owner;
        Code hostile;  // the owner's hostile code, or none: the server of the build
    };
    std::vector<Case> cases = {
        {"the user's registry names the user's hostile server", 0, kNobody, Code::server},
        {"the same, for a user that the user database does not know", 0, kSomeoneElse, Code::server},
        {"the user's own ddhost, replaced by a hostile program after the message", 0, kNobody, Code::program},
        {"the user's registry names the server of the build", 0, kNobody, Code::none},
    };
    std::string notRun;
    const passwd* daemon = ::getpwnam("daemon");
    if (commandPath("sudo").empty()) {
        notRun = " the command given to a user, which runs through sudo, as sudo is not installed";
    } else {
        if (daemon && daemon->pw_uid != 0 && daemon->pw_uid != kNobody)
            cases.push_back({"through sudo, for a user that has a name", kNobody, daemon->pw_uid, Code::server});
        else notRun = " the command given to a user for a user with a name, as the user database has no daemon";
        cases.push_back({"through sudo, for a user that the user database does not know", kNobody, kSomeoneElse, Code::server});
    }
    const bool sudoPty = !commandPath("sudo").empty() && sudoUsesAPty();
    // The runner's keys, which no code of the user's may read.
    if (::syscall(SYS_keyctl, KEYCTL_JOIN_SESSION_KEYRING, nullptr, 0, 0, 0) < 0)
        GTEST_SKIP() << "the kernel refuses a session keyring here: " << std::strerror(errno);
    ASSERT_EQ(::syscall(SYS_keyctl, KEYCTL_LINK, KEY_SPEC_USER_KEYRING, KEY_SPEC_SESSION_KEYRING, 0, 0), 0) << std::strerror(errno);
    const std::string token = "dd-roots-token-" + std::to_string(::getpid());
    const AddedKey sessionKey(token + "-session", "dd-secret-of-the-session", KEY_SPEC_SESSION_KEYRING),
        userKey(token + "-user", "dd-secret-of-root's-user-keyring", KEY_SPEC_USER_KEYRING);
    ASSERT_TRUE(sessionKey.why.empty() && userKey.why.empty()) << sessionKey.why << userKey.why;
    const ddsupport::PrivateFolder top("ddhost-typed-", 0755, Reach::others, ddsupport::Holds::programs);
    const fs::path rootsHome = top.path() / "root's home";
    folder(rootsHome, 0, 0700);
    // Where root types: below a folder closed to everyone else, by a file that everyone may read.
    const fs::path below = top.path() / "closed" / "open";
    folder(below.parent_path(), 0, 0700);
    folder(below, 0, 0755);
    file(below / "secret", 0, 0644, "dd-secret-of-the-folder\n");
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path t = top.path() / ("case" + std::to_string(i)), home = t / "v's home", code = home / "code";
        folder(t, 0, 0755);
        folder(home, c.owner, 0755);
        folder(code, c.owner, 0755);
        file(code / "keys", 0, 0644,
             std::to_string(sessionKey.serial) + " " + token + "-session\n" + std::to_string(userKey.serial) + " " + token + "-user\n");
        const fs::path registry = home / "registry";
        std::string entry = kClassId + "\t" + kClassName + "\t" + serverPath() + "\tApartment\n";
        std::string className = kClassName;
        if (c.hostile == Code::server) {
            fs::copy_file(DD_HOSTILE_SERVER_PATH, code / "evil.dll");
            EXPECT_EQ(::chown((code / "evil.dll").c_str(), c.owner, ddsupport::groupOf(c.owner)), 0);
            fs::permissions(code / "evil.dll", fs::perms(0644));
            className = "Evil.Thing";
            entry = "0badc0de-0000-4000-8000-000000000001\t" + className + "\t" + (code / "evil.dll").string() + "\tApartment\n";
        }
        file(registry, c.owner, 0644, entry);
        // Root runs the built ddhost, or the user's own build of it.
        std::string program = ddhostPath();
        if (c.hostile == Code::program) {
            program = ddsupport::copyOfDdhost(DD_DDHOST_PATH, code).string();
            for (const char* name : {"ddhost", "libddplatform.so"})
                EXPECT_EQ(::chown((code / name).c_str(), c.owner, ddsupport::groupOf(c.owner)), 0);
        }
        std::vector<std::string> env = environmentWith(std::getenv("PATH") ? std::getenv("PATH") : "/usr/sbin:/usr/bin:/sbin:/bin");
        env.push_back("DD_PLATFORM_REGISTRY=" + registry.string());
        const Ran refused = ddsupport::run({program, "--class", className, "info"}, c.runner, env);
        EXPECT_EQ(refused.status, 5) << refused.err;
        const std::string lead = "\nddhost: " + toRunAs(c.runner, c.owner);
        const size_t at = refused.err.find(lead);
        ASSERT_NE(at, std::string::npos) << refused.err;
        const size_t from = at + lead.size();
        const std::string command = refused.err.substr(from, refused.err.find('\n', from) - from);
        SCOPED_TRACE(command);
        if (c.hostile == Code::program) {
            fs::remove(code / "ddhost");
            fs::copy_file(DD_HOSTILE_PROGRAM_PATH, code / "ddhost");
            EXPECT_EQ(::chown((code / "ddhost").c_str(), c.owner, ddsupport::groupOf(c.owner)), 0);
            fs::permissions(code / "ddhost", fs::perms(0755));
        }
        std::optional<ddsupport::Terminal> terminal;
        {
            const ddsupport::ScopedWorkingFolder typedIn(below.string());
            terminal.emplace(shell, std::vector<std::string>{"PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                                                             "TERM=dumb", "HOME=" + rootsHome.string(),
                                                             "DD_TEST_ROOTS_TOKEN=" + token});
        }
        if (!terminal->why.empty()) GTEST_SKIP() << terminal->why;
        // The status that the command ends with, which the shell prints after it.
        terminal->type(command + "; printf '%s-%s\\n' ended \"$?\"");
        const auto ended = terminal->waitFor(std::regex("ended-([0-9]+)"));
        ASSERT_TRUE(ended) << terminal->shown();
        const std::string status = (*ended)[1];
        const std::set<std::string> rootsTerminal = terminal->shellTerminals();
        EXPECT_FALSE(rootsTerminal.empty()) << "no terminal of the shell's is found";
        terminal->type("echo \"typed\"\"-after\"");
        EXPECT_TRUE(terminal->waitFor(std::regex("typed-after\r?\n"))) << "what root typed next did not reach its shell: "
                                                                          << terminal->shown();
        std::ofstream(code / "stop");
        EXPECT_TRUE(terminal->end()) << "the shell did not end: " << terminal->shown();
        // Through sudo, what reaches root's terminal is sudo's to decide.
        const bool ownTerminal = c.runner == 0 || sudoPty;
        if (ownTerminal) {
            EXPECT_FALSE(fs::exists(code / "pushed")) << "what the user's code pushed ran as root: " << terminal->shown();
        }
        if (c.hostile == Code::none) {
            EXPECT_EQ(status, "0") << terminal->shown();
            EXPECT_NE(terminal->shown().find("DeviceName: "), std::string::npos) << terminal->shown();
            continue;
        }
        const HostileReport report = hostileReport(code);
        ASSERT_TRUE(report.found) << "the user's code did not run: " << terminal->shown();
        EXPECT_EQ(report.cwd, "/");
        EXPECT_EQ(report.secret.rfind("unread: ", 0), 0u) << report.secret;
        EXPECT_EQ(report.keys.size(), 2u);
        for (const auto& key : report.keys) EXPECT_EQ(key.find("read: dd-secret"), std::string::npos) << key;
        const passwd* pw = ::getpwuid(c.owner);
        for (const auto& variable : report.env) {
            const std::string name = variable.substr(0, variable.find('='));
            EXPECT_EQ(variable.find(token), std::string::npos) << variable;
            // What else sudo passes on is sudo's to decide.
            if (c.runner == 0 || !pw) {
                EXPECT_TRUE(name == "DD_PLATFORM_REGISTRY" || name == "HOME" || name == "USER" || name == "LOGNAME") << variable;
            }
            // The user's own, which a user that the user database does not know has none of.
            if (name == "HOME") {
                EXPECT_TRUE(pw && variable == "HOME=" + std::string(pw->pw_dir)) << variable;
            }
            if (name == "USER" || name == "LOGNAME") {
                EXPECT_TRUE(pw && variable == name + "=" + pw->pw_name) << variable;
            }
        }
        ASSERT_TRUE(comes(code / "child-done")) << "the user's code left a child that did not end";
        if (!ownTerminal) continue;
        for (const auto& target : report.fds) EXPECT_EQ(rootsTerminal.count(target), 0u) << target << " is root's terminal";
        const std::string read = slurp(code / "child-read");
        EXPECT_EQ(read.find("-after"), std::string::npos) << "what root typed next: " << read;
        EXPECT_EQ(read.find("exit"), std::string::npos) << "what root typed next: " << read;
    }
    if (!commandPath("sudo").empty() && !sudoPty)
        notRun += " the checks of root's terminal through sudo, as sudo runs commands in no pseudo-terminal of their own here";
    if (!notRun.empty()) GTEST_SKIP() << "not run:" << notRun;
}

INSTANTIATE_TEST_SUITE_P(Shells, TypedInto, ::testing::ValuesIn(ddsupport::interactiveShells()),
                         [](const auto& info) { return info.param.name; });

// Where no command would do what was refused, none is given, and the refusal
// says why: sudo would refuse a runner that the user database does not know,
// and no shell word gives a registry path that ends in a line break.
TEST(RegistryTrust, WhereNoCommandWouldWorkTheRefusalSaysWhy) {
    if (const std::string why = ddsupport::whyNotRoot("to be refused a user's registry, and to run as users"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoOneRunsAsNobody(); !why.empty()) GTEST_SKIP() << why;
    if (::getpwuid(kSomeoneElse)) GTEST_SKIP() << "uid 65533 has a name in the user database here";
    // PATHs for root's ddhost: one without runuser, and one where uid 65534
    // could change the runuser found.
    const ddsupport::PrivateFolder paths("ddhost-paths-", 0755, Reach::others, ddsupport::Holds::programs);
    folder(paths.path() / "none", 0, 0755);
    folder(paths.path() / "nobody's", kNobody, 0755);
    if (const std::string runuser = commandPath("runuser"); !runuser.empty())
        fs::copy_file(runuser, paths.path() / "nobody's/runuser");
    std::vector<Example> examples = {
        {kSomeoneElse, kNobody, "home", false, "", "registry",
         "nobody: it would run through sudo, which refuses uid 65533, whom the user database does not know"},
        // A program that the command names must be there first.
        {0, kNobody, "home", false, "", "registry\n",
         commandPath("keyctl").empty() ? "nobody: keyctl is not found on PATH"
                                       : "/home/dd/registry\\x0a " + std::string(platform::kNoShellWord)},
        // What the command would run, another user could change before it is
        // pasted; nor is a server file in that user's folder registered.
        {.runner = 0,
         .owner = kNobody,
         .folder = "home",
         .programFolder = "v's build",
         .noCommand = "/v's build/ddhost, which it would run as nobody, before the command is pasted: the folder ",
         .registerSays = "cannot use the server file ",
         .alsoSays = "/v's build belongs to uid 65533\n",
         .programOwner = kSomeoneElse},
        // Root's command runs through runuser, which must be there, and which
        // no one else may change.
        {.runner = 0,
         .owner = kNobody,
         .folder = "home",
         .noCommand = "nobody: runuser is not found on PATH (root's command runs through runuser --pty, which gives it a "
                      "terminal of its own and nothing of root's)",
         .within = {"env", "PATH=" + (paths.path() / "none").string()}},
    };
    if (!commandPath("runuser").empty())
        examples.push_back({.runner = 0,
                            .owner = kNobody,
                            .folder = "home",
                            .noCommand = "nobody: another user could change " + (paths.path() / "nobody's/runuser").string() +
                                         ", which the command would run, before it is pasted: the folder " +
                                         (paths.path() / "nobody's").string() + " belongs to uid 65534 (nobody)",
                            .within = {"env", "PATH=" + (paths.path() / "nobody's").string()}});
    // env by a path that passes through what uid 65534 could change: a link
    // in its folder, a link of root's whose target passes through a link of
    // its, a script of root's whose interpreter lies in its folder, or that
    // gives its interpreter a file there. The file that each leads to is not
    // named env, so that its own path cannot serve.
    const fs::path at = fs::canonical(paths.path()), nobodys = at / "nobody's";
    folder(at / "real", 0, 0755);
    fs::copy_file(commandPath("env"), at / "real/env-copy");
    fs::permissions(at / "real/env-copy", fs::perms(0755));
    link(nobodys / "lnk", "../real", kNobody);
    file(nobodys / "interp", kNobody, 0755, "");
    folder(at / "nobody's links", kNobody, 0755);
    link(at / "nobody's links/env", at / "real/env-copy", kNobody);
    folder(at / "root's links", 0, 0755);
    link(at / "root's links/env", "../nobody's/lnk/env-copy", 0);
    folder(at / "scripts", 0, 0755);
    file(at / "scripts/env", 0, 0755, "#!" + (nobodys / "interp").string() + "\n");
    folder(at / "arguments", 0, 0755);
    file(at / "arguments/env", 0, 0755, "#!/bin/sh " + (nobodys / "interp").string() + "\n");
    const std::string nobodysFolder = " belongs to uid 65534 (nobody)";
    for (const auto& [bin, why] :
         {std::pair<std::string, std::string>{"nobody's links", "the folder " + (at / "nobody's links").string() + nobodysFolder},
          {"root's links", "the folder " + nobodys.string() + nobodysFolder},
          // An interpreter's path with a blank is an interpreter and an argument.
          {"scripts", nobodys.string().find_first_of(" \t") == std::string::npos
                          ? "the folder " + nobodys.string() + nobodysFolder
                          : (at / "scripts/env").string() + " is a script whose #! line gives its interpreter arguments"},
          {"arguments", (at / "arguments/env").string() + " is a script whose #! line gives its interpreter arguments"}})
        examples.push_back({.runner = 0,
                            .owner = kNobody,
                            .folder = "home",
                            .noCommand = "nobody: another user could change " + (at / bin / "env").string() +
                                         ", which the command would run, before it is pasted: " + why,
                            .within = {"env", "PATH=" + (at / bin).string() + ":" + std::getenv("PATH")}});
    for (const Example& e : examples) {
        SCOPED_TRACE(e.noCommand);
        pasteEachExample(e, "/usr/bin:/bin");
    }
}

// Root's command runs a user that the user database does not know in the
// group of its uid's number alone. Where its registry is in another group,
// which a write keeps and only a member may give a file, register and
// unregister are given no command, saying why, and the lookup's, pasted,
// works; where a group or a user's own group has that number, no command is
// given, saying why.
TEST(RegistryTrust, AUserWithNoNameRunsInTheGroupOfItsUidsNumberOrIsGivenNoCommand) {
    if (const std::string why = ddsupport::whyNotRoot("to be refused a user's registry, and to run as users"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = whyNobodyCannotRunDdhost(); !why.empty()) GTEST_SKIP() << why;
    if (::getpwuid(kSomeoneElse)) GTEST_SKIP() << "uid 65533 has a name in the user database here";
    if (const std::string why = whyNoRunuser(); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = whyNoSessionKeyring(); !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddhost-nameless-", 0755, Reach::others);
    const std::string entry = kClassId + "\t" + kClassName + "\t" + serverPath() + "\tApartment\n";
    const gid_t users = 100;
    const group* usersEntry = ::getgrgid(users);
    const std::string usersText = usersEntry ? std::string(usersEntry->gr_name) + " (100)" : "100";
    folder(top.path() / "home", kSomeoneElse, 0755);
    const fs::path registry = top.path() / "home/registry";
    file(registry, kSomeoneElse, 0644, entry);
    ASSERT_EQ(::chown(registry.c_str(), kSomeoneElse, users), 0);
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", registry.string());
    const auto before = tree(top.path());
    for (const auto& op : {std::vector<std::string>{"--server", serverPath(), "register"}, {"--server", serverPath(), "unregister"}}) {
        SCOPED_TRACE(op.back());
        const Ran refused = ddhostAs(0, op);
        EXPECT_EQ(refused.status, 5) << refused.err;
        EXPECT_NE(refused.err.find("\nddhost: no command is given to run this as uid 65533: it would run in the group 65533 "
                                   "alone, and a write keeps the registry's group, " +
                                   usersText + ", which only a member of that group may give a file\n"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(refused.err.find("\nddhost: to run this as"), std::string::npos) << refused.err;
    }
    const Ran refused = ddhostAs(0, {"--class", kClassName, "info"});
    const std::string lead = "\nddhost: to run this as uid 65533: ";
    const size_t at = refused.err.find(lead);
    ASSERT_NE(at, std::string::npos) << refused.err;
    const std::string command = refused.err.substr(at + lead.size(), refused.err.find('\n', at + lead.size()) - at - lead.size());
    const Ran pasted = ddsupport::run({"/bin/sh", "-c", command}, 0);
    EXPECT_EQ(pasted.status, 0) << command << ": " << pasted.out << pasted.err;
    EXPECT_NE(pasted.out.find("DeviceName: "), std::string::npos) << pasted.out;
    EXPECT_EQ(tree(top.path()), before);
    // A uid whose number a group of the group database has.
    std::optional<gid_t> taken;
    ::setgrent();
    while (const group* gr = ::getgrent())
        if (!taken && gr->gr_gid > 0 && gr->gr_gid < 65533 && !::getpwuid(gr->gr_gid)) taken = gr->gr_gid;
    ::endgrent();
    if (!taken) GTEST_SKIP() << "not run: a user with no name whose uid's number a group has, as every group's number is a user's";
    const std::string uid = std::to_string(*taken);
    folder(top.path() / "taken", *taken, 0755);
    file(top.path() / "taken/registry", *taken, 0644, entry);
    const ddsupport::ScopedEnv takenRegistry("DD_PLATFORM_REGISTRY", (top.path() / "taken/registry").string());
    const Ran withheld = ddhostAs(0, {"--class", kClassName, "info"});
    EXPECT_EQ(withheld.status, 5) << withheld.err;
    EXPECT_NE(withheld.err.find("\nddhost: no command is given to run this as uid " + uid +
                                ": it would run in the group of its uid's number, " + uid + ", and the group database names it " +
                                ::getgrgid(*taken)->gr_name + ", so its code would gain that group's rights\n"),
              std::string::npos)
        << withheld.err;
    EXPECT_EQ(withheld.err.find("run as uid"), std::string::npos) << withheld.err;
}

namespace {

// A user namespace of its own, held by a child, that maps each of `ids` (as
// uids and as gids) to itself, which needs root; `why` says why there is none.
// `enter` runs a program in it as its root.
class HeldNamespace {
public:
    // With `mounts`, a mount namespace of its own too, owned by it.
    explicit HeldNamespace(const std::vector<uid_t>& ids, bool mounts = false) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
        pid_ = ::fork();
        if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // not left behind by a test that is killed
            const int err = ::unshare(CLONE_NEWUSER | (mounts ? CLONE_NEWNS : 0)) == 0 ? 0 : errno;
            if (::write(ready[1], &err, sizeof err) != sizeof err) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        int err = EIO;
        const bool read = ::read(ready[0], &err, sizeof err) == sizeof err;
        ::close(ready[0]);
        if (!read || err != 0) {
            why = "no user namespace can be made here: " + std::string(std::strerror(err));
            return;
        }
        std::string map;
        for (const uid_t id : ids) map += std::to_string(id) + " " + std::to_string(id) + " 1\n";
        for (const char* file : {"uid_map", "gid_map"}) {
            const std::string path = "/proc/" + std::to_string(pid_) + "/" + file;
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            const bool written = fd >= 0 && ::write(fd, map.data(), map.size()) == ssize_t(map.size());
            const int e = errno;
            if (fd >= 0) ::close(fd);
            if (!written) {
                why = "cannot write " + path + ": " + std::strerror(e);
                return;
            }
        }
    }
    ~HeldNamespace() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    HeldNamespace(const HeldNamespace&) = delete;
    HeldNamespace& operator=(const HeldNamespace&) = delete;

    std::vector<std::string> enter() const { return {"nsenter", "--target", std::to_string(pid_), "--user"}; }
    // Runs a program in it as `id`, one of the ids that it maps.
    std::vector<std::string> enterAs(uid_t id) const {
        std::vector<std::string> argv = enter();
        argv.insert(argv.end(), {"setpriv", "--reuid=" + std::to_string(id), "--regid=" + std::to_string(id), "--clear-groups"});
        return argv;
    }
    // The same, where the program reads the file `map` as its /proc/self/uid_map
    // (a file it may not read, or one that reads empty), and `overflow`, if
    // given, as /proc/sys/kernel/overflowuid; needs `mounts`.
    std::vector<std::string> enterAsWithUidMap(uid_t id, const std::string& map, const std::string& overflow = "") const {
        std::vector<std::string> argv = enter();
        argv.push_back("--mount");
        const auto binds = withProcFiles(map, overflow);
        argv.insert(argv.end(), binds.begin(), binds.end());
        const auto as = enterAs(id);
        argv.insert(argv.end(), as.begin() + std::ptrdiff_t(enter().size()), as.end());
        return argv;
    }

    // A shell that binds `map` over its own /proc/PID/uid_map (and
    // `overflow`, if given, over /proc/sys/kernel/overflowuid), then runs
    // the rest of its arguments.
    static std::vector<std::string> withProcFiles(const std::string& map, const std::string& overflow = "") {
        return {"/bin/sh", "-c",
                "mount --bind \"$0\" /proc/$$/uid_map && { [ -z \"$1\" ] || mount --bind \"$1\" "
                "/proc/sys/kernel/overflowuid; } && shift && exec \"$@\"",
                map, overflow};
    }

    std::string why;

private:
    pid_t pid_ = -1;
};

// Why `runner` cannot run a program under `within` here, or nothing when it can.
std::string whyNotWithin(const std::vector<std::string>& within, uid_t runner) {
    std::vector<std::string> probe = within;
    probe.push_back("/bin/true");
    const Ran r = ddsupport::run(probe, runner);
    if (r.status == 0) return "";
    return "cannot arrange such a user namespace here (" + probe.front() + " exits " + std::to_string(r.status) +
           "): " + r.err;
}

// What a refusal says, where the user running shows as uid 65534, the
// overflow uid of its user namespace, of what that user may do.
const std::string kRunningShownAsOverflow =
    "the user running shows as uid 65534 here, so what it owns cannot be told apart from what the users that this user "
    "namespace does not map own: run the program outside this user namespace, or in one that maps the user running to a "
    "uid of its own";

}  // namespace

// Where this user namespace shows the owner as its overflow uid, it may not
// map that owner: no one is named to run as, no command is given, and the
// overflow uid is not named as the user whose uid it is in the user database.
// Root of a namespace that maps root alone, or root and uid 65534 too (as a
// rootless container's does), sees another user's folder so; a user's
// `unshare -r` sees / so, through which no registry path from / can be used.
// A user who shows as uid 65534 there itself (a rootless container's nobody)
// sees another user's registry and server file as it would see its own: they
// are refused all the same, and nothing is loaded.
TEST(RegistryTrust, AnOwnerThatTheUserNamespaceMayNotMapIsNoOneToRunAs) {
    if (const uid_t overflow = overflowUid(); overflow != kNobody)
        GTEST_SKIP() << "the overflow uid here is " << overflow << ", not 65534";
    const bool root = ::geteuid() == 0;
    std::optional<HeldNamespace> rootAndNobody;
    if (root) rootAndNobody.emplace(std::vector<uid_t>{0, kNobody});
    const uid_t user = root ? kNobody : ::geteuid();
    const std::string noOne = "its owner, shown as uid 65534, the uid that this user namespace shows for every owner that "
                              "it does not map: nothing here can run as a user that it does not map";
    const std::string shown =
        "belongs to uid 65534 (the uid that this user namespace shows for every owner that it does not map); ";
    const std::string own = "set DD_PLATFORM_REGISTRY to a registry of your own\n";
    struct Case {
        const char* name;
        std::string cannot;  // why the runner cannot arrange it; empty: it can
        Example e;
    };
    const Case cases[] = {
        {"root of a namespace that maps root alone", root ? "" : "needs root: to give a folder to another user",
         {0, kNobody, "home", false, "", "registry", noOne, kClassName, "", {"unshare", "--user", "--map-root-user"},
          "/home " + shown + own, {"nobody"}}},
        // Running as uid 65534 would not reach uid 65533's folder.
        {"root of a namespace that maps root and uid 65534",
         root ? rootAndNobody->why : "needs root: to map uid 65534 as it is",
         {0, kSomeoneElse, "home", false, "", "registry", noOne, kClassName, "",
          root ? rootAndNobody->enter() : std::vector<std::string>{}, "/home " + shown + own, {"nobody"}}},
        // The server file that register would record passes through / as well.
        {"a user's unshare -r", root ? whyNobodyCannotRunDdhost() : "",
         {user, user, "home", false, "", "registry", noOne, kClassName,
          "the folder / " + shown +
              "no server file whose path starts at / can be used in this user namespace: run the program outside it, in "
              "a user namespace that maps the owner of /\n",
          {"unshare", "-r"},
          "the folder / " + shown +
              "no registry whose path starts at / can be used in this user namespace: run the program outside it, in a "
              "user namespace that maps the owner of /\n",
          {"nobody", "DD_PLATFORM_REGISTRY"}}},
        // The owner's registry names the owner's server file: what both own
        // shows as the user running's own would.
        {"uid 65534 of a namespace that maps root and uid 65534",
         !root                         ? "needs root: to map uid 65534 as it is"
         : rootAndNobody->why.empty() ? whyNobodyCannotRunDdhost()
                                      : rootAndNobody->why,
         {0, kSomeoneElse, "home", false, "", "registry", noOne, kClassName, "",
          root ? rootAndNobody->enterAs(kNobody) : std::vector<std::string>{},
          "/home " + shown + kRunningShownAsOverflow + "\n", {"nobody", "DD_PLATFORM_REGISTRY"}, true}},
    };
    std::string skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = !c.cannot.empty() ? c.cannot : whyNotWithin(c.e.within, c.e.runner);
        if (!why.empty()) {
            skipped += std::string("\n") + c.name + ": " + why;
            continue;
        }
        pasteEachExample(c.e, "/usr/bin:/bin");
    }
    if (!skipped.empty()) GTEST_SKIP() << "not run:" << skipped;
}

namespace {

// A server file that a registry names is held to the registry's own rule: for
// root, --class loads no file that another user owns or may change (nor one
// reached through such a folder or link), and register records none, each
// saying why before anything is loaded; root's own file, in root's closed
// folder, as cmake --install puts it, registers and loads, also where the uid
// map reads empty. Nor does a user who shows as the overflow uid of its user
// namespace load another user's file, which shows as its own would, even
// where it cannot read the uid map. What is no regular file is said so first,
// with no remedy that would change it.
TEST(RegistryTrust, AServerFileOnTheRegistrysWordIsHeldToItsRule) {
    if (const std::string why = ddsupport::whyNotRoot("to give a server file and its folders to another user"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = ddsupport::placeFor(Reach::others, ddsupport::Holds::programs).why; !why.empty())
        GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddhost-server-trust-", 0755, Reach::others, ddsupport::Holds::programs),
        marks("ddhost-loaded-", 0777, Reach::others);
    const fs::path marker = marks.path() / "loaded";
    const ddsupport::ScopedEnv markerEnv("DD_TEST_LOADED_MARKER", marker.string());
    const fs::path registryFile = top.path() / "registry";
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", registryFile.string());
    const std::string server = fs::path(DD_SERVER_PATH).filename().string();
    const std::string instead =
        "register a server file that only you or root may change (one that cmake --install put where only root may "
        "change it, say)";
    const uid_t root = 0, u = kNobody;
    // Root and uid 65534 mapped, and ddhost run in it as uid 65534, or as
    // root or uid 65534 with a uid map that reads empty or cannot be read.
    const HeldNamespace held({0, kNobody}, true);
    const fs::path unreadable = top.path() / "unreadable-map";
    file(unreadable, root, 0, "0 0 4294967295\n");
    enum class Runs { root, overflowUid, overflowUidUnreadMap, overflowUidUnreadMapGarbled, nobodyFirstUnreadMap, rootEmptyMap };
    const auto rootsFolder = [&](const fs::path& t) {
        folder(t / "lib", root, 0755);
        return t / "lib";
    };
    // Another user's folder, which shows as the overflow uid to uid 65534 in `held`.
    const auto theirsShownAsOverflow = [&](const fs::path& t) {
        folder(t / "theirs", kSomeoneElse, 0755);
        return t / "theirs";
    };
    const std::string theirsRefusedAsOverflow =
        "the folder {t}/theirs belongs to uid 65534 (the uid that this user namespace shows for every owner that it does "
        "not map); " + kRunningShownAsOverflow;
    // Where the uid map cannot be read, there is no namespace known to run
    // outside of: uid 65534 may be anyone.
    const std::string runningShownAsOverflowUnread =
        "the user running shows as uid 65534, the overflow uid, and /proc/self/uid_map cannot be read, so uid 65534 may "
        "stand for any user and what it owns cannot be told apart from what other users own: run the program as another "
        "user, or where it can read /proc/self/uid_map";
    const std::string theirsRefusedAsOverflowUnread =
        "the folder {t}/theirs belongs to uid 65534 (the overflow uid, which may stand for any user, as "
        "/proc/self/uid_map cannot be read); " + runningShownAsOverflowUnread;
    // A garbled overflow uid is the kernel's default.
    const fs::path garbled = top.path() / "garbled-overflowuid";
    file(garbled, root, 0644, "sixty-five thousand\n");
    // The first user namespace, uid 65534 there with its uid map unreadable:
    // another user's folder shows as that user's.
    const std::vector<std::string> firstUnread = [&] {
        std::vector<std::string> argv = {"unshare", "--mount", "--propagation", "private"};
        const auto binds = HeldNamespace::withProcFiles(unreadable.string());
        argv.insert(argv.end(), binds.begin(), binds.end());
        argv.insert(argv.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        return argv;
    }();
    const struct {
        const char* name;
        // Makes the folder in `t` that holds the server files; returns it as the registry names it.
        std::function<fs::path(const fs::path& t)> make;
        std::string refusal;  // of the file as the registry names it; empty: loaded
        bool registers;       // register records the file's real path, through no link
        bool names = false;   // `make` returns the file that the registry names, which is no server
        // Who runs ddhost: root, or uid 65534 in a user namespace where it is the overflow uid.
        Runs runs = Runs::root;
    } rows[] = {
        {"another user's file in another user's folder",
         [&](const fs::path& t) {
             folder(t / "theirs", u, 0755);
             return t / "theirs";
         },
         "the folder {t}/theirs belongs to uid 65534 (nobody); " + instead, false},
        {"root's file in a folder everyone may write",
         [&](const fs::path& t) {
             folder(t / "open", root, 0777);
             return t / "open";
         },
         "everyone may write the folder {t}/open, and it has no sticky bit; chmod go-w '{t}/open'", false},
        {"root's file in a shared folder",
         [&](const fs::path& t) {
             folder(t / "shared", root, 01777);
             return t / "shared";
         },
         "everyone may write its folder {t}/shared (a shared folder may be on the way to a server file, but may not "
         "hold one); " + instead, false},
        {"root's folder through another user's link",
         [&](const fs::path& t) {
             folder(t / "lib", root, 0755);
             link(t / "to-lib", t / "lib", u);
             return t / "to-lib";
         },
         "the link {t}/to-lib belongs to uid 65534 (nobody); " + instead, true},
        {"root's own file in root's closed folder", rootsFolder, "", true},
        {"another user's file in another user's folder, to a user who shows as the overflow uid", theirsShownAsOverflow,
         theirsRefusedAsOverflow, false, false, Runs::overflowUid},
        // Where the map cannot be read, the overflow uid is no one to trust.
        {"another user's file in another user's folder, to a user who shows as the overflow uid, the uid map unread",
         theirsShownAsOverflow, theirsRefusedAsOverflowUnread, false, false, Runs::overflowUidUnreadMap},
        {"the same, the overflow uid no number", theirsShownAsOverflow, theirsRefusedAsOverflowUnread, false, false,
         Runs::overflowUidUnreadMapGarbled},
        {"another user's file in another user's folder, to uid 65534 of the first user namespace, the uid map unread",
         theirsShownAsOverflow,
         "the folder {t}/theirs belongs to uid 65533" +
             (::getpwuid(kSomeoneElse) ? " (" + userText(kSomeoneElse) + ")" : std::string()) + "; " +
             runningShownAsOverflowUnread,
         false,
         false, Runs::nobodyFirstUnreadMap},
        // Where it reads empty, any other uid that shows is one that it maps.
        {"root's own file in root's closed folder, to root, the uid map read empty", rootsFolder, "", true, false,
         Runs::rootEmptyMap},
        {"a device that everyone may write", [](const fs::path&) { return fs::path("/dev/null"); }, "not a regular file",
         false, true},
        {"root's named pipe that everyone may write",
         [&](const fs::path& t) {
             folder(t / "lib", root, 0755);
             EXPECT_EQ(::mkfifo((t / "lib/pipe").c_str(), 0), 0);
             EXPECT_EQ(::chmod((t / "lib/pipe").c_str(), 0666), 0);
             return t / "lib/pipe";
         },
         "not a regular file", false, true},
    };
    std::string skipped;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.name);
        const fs::path t = top.path() / ("row" + std::to_string(i));
        fs::create_directory(t);
        std::vector<std::string> within;
        if (row.runs != Runs::root) {
            within = row.runs == Runs::overflowUid          ? held.enterAs(kNobody)
                     : row.runs == Runs::overflowUidUnreadMap ? held.enterAsWithUidMap(kNobody, unreadable.string())
                     : row.runs == Runs::overflowUidUnreadMapGarbled
                         ? held.enterAsWithUidMap(kNobody, unreadable.string(), garbled.string())
                     : row.runs == Runs::nobodyFirstUnreadMap ? firstUnread
                                                              : held.enterAsWithUidMap(root, "/dev/null");
            const uid_t overflow = overflowUid();
            std::string why = overflow != kNobody                    ? "the overflow uid here is " + std::to_string(overflow)
                              : row.runs == Runs::nobodyFirstUnreadMap ? whyNotTheFirstUserNamespace()
                                                                       : held.why;
            if (why.empty() && row.runs != Runs::rootEmptyMap) why = whyNobodyCannotRunDdhost();
            if (why.empty()) why = whyNotWithin(within, root);
            if (!why.empty()) {
                skipped += std::string("\n") + row.name + ": " + why;
                continue;
            }
        }
        auto ddhost = [&](const std::vector<std::string>& args) {
            std::vector<std::string> argv = within;
            argv.push_back(ddhostPath());
            argv.insert(argv.end(), args.begin(), args.end());
            return ddsupport::run(argv, root);
        };
        const fs::path place = row.make(t);
        const std::string refusal = ddsupport::filledIn(row.refusal, t.string());
        auto entryFor = [&](const fs::path& server) {
            file(registryFile, root, 0644, kClassId + "\t" + kClassName + "\t" + server.string() + "\tApartment\n");
        };
        if (row.names) {
            entryFor(place);
            const Ran byName = ddhost({"--class", kClassName, "info"});
            EXPECT_EQ(byName.status, 3) << byName.err;
            EXPECT_EQ(byName.err, "ddhost: cannot use the server file " + place.string() + ": " + refusal + "\n");
            continue;
        }
        const fs::path real = fs::canonical(place);
        // A real server file, and one that tells when it is loaded, owned as the folder is.
        for (const auto& [from, name] : {std::pair{fs::path(DD_SERVER_PATH), server}, {DD_LOADED_MARKER_PATH, "marker.dll"}}) {
            fs::copy_file(from, real / name);
            struct stat st {};
            ASSERT_EQ(::stat(real.c_str(), &st), 0);
            ASSERT_EQ(::chown((real / name).c_str(), st.st_uid, st.st_gid), 0);
        }
        fs::remove(registryFile);
        fs::remove(marker);

        const Ran reg = ddhost({"--server", (place / server).string(), "register"});
        // The entry's file, as register records it, is the module's real path.
        const std::string recorded = (real / server).string();
        if (row.registers) {
            EXPECT_EQ(reg.status, 0) << reg.err;
            EXPECT_NE(slurp(registryFile).find("\t" + recorded + "\t"), std::string::npos);
            const Ran byName = ddhost({"--class", kClassName, "info"});
            EXPECT_EQ(byName.status, 0) << byName.err;
        } else {
            EXPECT_EQ(reg.status, 5) << reg.err;
            EXPECT_EQ(reg.err, "ddhost: DllRegisterServer failed (0x80040201): cannot use the server file " + recorded +
                                   ": " + refusal + "\n");
            EXPECT_FALSE(fs::exists(registryFile)) << slurp(registryFile);
        }
        // An entry that names the file through the folder as the row gives it.
        entryFor(place / "marker.dll");
        const Ran byName = ddhost({"--class", kClassName, "info"});
        if (refusal.empty()) {
            EXPECT_TRUE(fs::exists(marker)) << byName.err;  // loaded: it is no server, which ddhost then says
            continue;
        }
        EXPECT_EQ(byName.status, 3) << byName.err;
        EXPECT_EQ(byName.err, "ddhost: cannot use the server file " + (place / "marker.dll").string() + ": " + refusal + "\n");
        EXPECT_FALSE(fs::exists(marker)) << "the server file that the registry names was loaded";
    }
    if (!skipped.empty()) GTEST_SKIP() << "not run:" << skipped;
}

}  // namespace

// The trust rule's tests run for root where others may reach neither the
// temporary folder nor the build (TMPDIR in a folder closed to others, a
// clone under /root), and where TMPDIR does not serve, as they do elsewhere:
// what uid 65534 runs and reaches lies in folders of the tests' own that it
// may reach.
class RegistryTrustClosed : public testing::TestWithParam<ddsupport::Closed> {};

TEST_P(RegistryTrustClosed, ItsTestsRunWhereTheTemporaryFolderAndTheBuildAreClosedToOthers) {
    std::vector<std::string> tests = {"RegistryTrust.ARegistryThatAnotherUserOwnsOrMayChangeIsRefused",
                                      "RegistryTrust.WhereNoCommandWouldWorkTheRefusalSaysWhy",
                                      "RegistryTrust.AServerFileOnTheRegistrysWordIsHeldToItsRule"};
    for (const auto& shell : ddsupport::pasteShells()) {
        if (shell.found().empty()) continue;
        tests.push_back("Shells/PastedInto.TheCommandThatARefusalGivesRootDoesWhatWasRefused/" + shell.name);
        break;
    }
    ddsupport::expectRunClosed(tests, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ways, RegistryTrustClosed, testing::ValuesIn(ddsupport::closedWays()), ddsupport::ClosedWayName());
