// Whose registry ddhost uses: register, unregister and --class on registries
// that another user owns or may change, and on the ones that must keep working.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/files.h"
#include "../support/process.h"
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

// ddhost with `args`, run as `uid` (which, unless it is ours, needs root).
Ran ddhostAs(uid_t uid, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {DD_DDHOST_PATH};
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

// The things a row's setup makes, each with its owner and mode.
void folder(const fs::path& p, uid_t owner, mode_t mode) {
    fs::create_directory(p);
    EXPECT_EQ(::chown(p.c_str(), owner, owner), 0) << p;
    EXPECT_EQ(::chmod(p.c_str(), mode), 0) << p;
}
void file(const fs::path& p, uid_t owner, mode_t mode, const std::string& bytes) {
    std::ofstream(p) << bytes;
    EXPECT_EQ(::chown(p.c_str(), owner, owner), 0) << p;
    EXPECT_EQ(::chmod(p.c_str(), mode), 0) << p;
}
void link(const fs::path& p, const fs::path& to, uid_t owner) {
    fs::create_symlink(to, p);
    EXPECT_EQ(::lchown(p.c_str(), owner, owner), 0) << p;
}

struct Row {
    const char* name;
    uid_t runs;  // the user running ddhost
    // Makes the setup in the empty folder `t`, the registry file with
    // registry(path, owner, mode); returns the registry path.
    std::function<std::string(const fs::path& t)> make;
    std::string refusal;  // a part of the message; empty: every operation works
    std::string remedy = "";  // what ends the message
    // The user that the refusal names to run as, as sudo -u takes it; empty
    // when it names none.
    std::string owner = "";
};

// Each row: register, unregister and --class as the row's user. A refused
// row fails each with exit code 5, its reason and remedy, changes nothing on
// disk and loads no server (the registry names one that tells when it is
// loaded); a working row registers, loads the server by its class name and
// unregisters, leaving the registry's other lines.
TEST(RegistryTrust, ARegistryThatAnotherUserOwnsOrMayChangeIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "every row needs root: to give files other owners, or to run as another user";
    const ddsupport::PrivateFolder top("ddhost-trust-"), marks("ddhost-loaded-", 0777);
    const fs::path marker = marks.path() / "loaded";
    const ddsupport::ScopedEnv markerEnv("DD_TEST_LOADED_MARKER", marker.string());
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", std::nullopt);
    const std::string kept = "# kept\n";
    const std::string markerLine = kClassId + "\t" + kClassName + "\t" + DD_LOADED_MARKER_PATH + "\tApartment\n";
    auto registry = [&](const fs::path& p, uid_t owner, mode_t mode) { file(p, owner, mode, kept + markerLine); };

    const uid_t root = 0, u = kNobody, v = kSomeoneElse;
    const std::string ownRegistry = "set DD_PLATFORM_REGISTRY to a registry of your own";
    const std::string runAs = "run as nobody, or " + ownRegistry;
    const std::string runAsOther = "run as uid 65533, or " + ownRegistry;
    const std::string ownFolder = "set DD_PLATFORM_REGISTRY to a registry in a folder of your own";
    const std::vector<Row> rows = {
        {"another user's registry", root,
         [&](const fs::path& t) {
             registry(t / "registry", u, 0644);
             return t / "registry";
         },
         "it belongs to uid 65534 (nobody)", runAs, "nobody"},
        // Root makes no folder in another user's folder (sudo keeping HOME).
        {"another user's folder, the registry not there yet", root,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             return t / "home/new/registry";
         },
         "the folder {t}/home belongs to uid 65534", runAs, "nobody"},
        {"root's registry in another user's folder", root,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             registry(t / "home/registry", root, 0644);
             return t / "home/registry";
         },
         "the folder {t}/home belongs to uid 65534", runAs, "nobody"},
        {"another user's link as the registry, to root's file", root,
         [&](const fs::path& t) {
             registry(t / "roots", root, 0644);
             link(t / "registry", "roots", u);
             return t / "registry";
         },
         "the link {t}/registry belongs to uid 65534", runAs, "nobody"},
        {"another user's link on the way, to root's folder", root,
         [&](const fs::path& t) {
             folder(t / "roots", root, 0755);
             registry(t / "roots/registry", root, 0644);
             link(t / "dd", t / "roots", u);
             return t / "dd/registry";
         },
         "the link {t}/dd belongs to uid 65534", runAs, "nobody"},
        {"another user's lock file", root,
         [&](const fs::path& t) {
             registry(t / "registry", root, 0644);
             file(t / "registry.lock", u, 0644, "");
             return t / "registry";
         },
         "its lock file {t}/registry.lock belongs to uid 65534", "remove it when no writer runs, or " + runAs, "nobody"},
        {"a registry that its group may write", root,
         [&](const fs::path& t) {
             registry(t / "registry", root, 0664);
             return t / "registry";
         },
         "registry: its group may write it", "chmod go-w {t}/registry"},
        {"a registry that everyone may write", root,
         [&](const fs::path& t) {
             registry(t / "registry", root, 0646);
             return t / "registry";
         },
         "registry: everyone may write it", "chmod go-w {t}/registry"},
        {"a folder on the way that its group may write", root,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0775);
             folder(t / "shared/mine", root, 0755);
             registry(t / "shared/mine/registry", root, 0644);
             return t / "shared/mine/registry";
         },
         "the group of the folder {t}/shared may write it, and it has no sticky bit", "chmod go-w {t}/shared"},
        {"a folder on the way that everyone may write, without the sticky bit", root,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0777);
             folder(t / "shared/mine", root, 0755);
             registry(t / "shared/mine/registry", root, 0644);
             return t / "shared/mine/registry";
         },
         "everyone may write the folder {t}/shared, and it has no sticky bit", "chmod go-w {t}/shared"},
        {"the registry's folder, which everyone may write, without the sticky bit", root,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0777);
             registry(t / "shared/registry", root, 0644);
             return t / "shared/registry";
         },
         "everyone may write the folder {t}/shared", "chmod go-w {t}/shared"},
        {"the registry's folder, which its group may write", root,
         [&](const fs::path& t) {
             folder(t / "shared", root, 0775);
             registry(t / "shared/registry", root, 0644);
             return t / "shared/registry";
         },
         "the group of the folder {t}/shared may write it", "chmod go-w {t}/shared"},
        {"the registry's folder, shared with the sticky bit", root,
         [&](const fs::path& t) {
             folder(t / "tmp", root, 01777);
             registry(t / "tmp/registry", root, 0644);
             return t / "tmp/registry";
         },
         "everyone may write its folder {t}/tmp (a shared folder may be on the way to a registry, but may not hold one)",
         ownFolder},
        {"as a user, another user's registry in the user's folder", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             registry(t / "home/registry", v, 0644);
             return t / "home/registry";
         },
         "it belongs to uid 65533", runAsOther, "#65533"},
        {"as a user, another user's link to the user's own folder", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             folder(t / "home/real", u, 0755);
             registry(t / "home/real/registry", u, 0644);
             link(t / "home/dd", "real", v);
             return t / "home/dd/registry";
         },
         "the link {t}/home/dd belongs to uid 65533", runAsOther, "#65533"},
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
         "the group of the folder {t}/shared may write it, and it has no sticky bit", "have root run chmod go-w {t}/shared"},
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
    const Ran probe = ddhostAs(kNobody, {"--help"});
    if (probe.status != 0) GTEST_SKIP() << "ddhost cannot run as uid 65534 here (" << probe.status << "): " << probe.err;

    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const fs::path t = top.path() / ("row" + std::to_string(i));
        fs::create_directory(t);
        const std::string path = row.make(t);
        const ddsupport::ScopedEnv rowRegistry("DD_PLATFORM_REGISTRY", path);
        fs::remove(marker);
        auto withT = [&](std::string text) {
            for (size_t at; (at = text.find("{t}")) != std::string::npos;) text.replace(at, 3, t.string());
            return text;
        };
        const std::vector<std::vector<std::string>> ops = {{"--server", DD_SERVER_PATH, "register"},
                                                           {"--class", kClassName, "info"},
                                                           {"--server", DD_SERVER_PATH, "unregister"}};
        if (!row.refusal.empty()) {
            const auto before = tree(top.path());
            for (const auto& op : ops) {
                SCOPED_TRACE(op.back());
                const Ran r = ddhostAs(row.runs, op);
                EXPECT_EQ(r.status, 5) << r.err;
                EXPECT_NE(r.err.find("cannot use the registry "), std::string::npos) << r.err;
                EXPECT_NE(r.err.find(withT(row.refusal)), std::string::npos) << r.err;
                EXPECT_NE(r.err.find("; " + withT(row.remedy) + "\n"), std::string::npos) << r.err;
                // The same command as the owner, on the same registry.
                std::string example = "sudo -u " + platform::shellQuoted(row.owner) + " env " +
                                      platform::shellQuoted("DD_PLATFORM_REGISTRY=" + path) + " " +
                                      platform::shellQuoted(DD_DDHOST_PATH);
                for (const auto& word : op) example += " " + platform::shellQuoted(word);
                const std::string who = row.owner[0] == '#' ? "uid " + row.owner.substr(1) : row.owner;
                if (row.owner.empty())
                    EXPECT_EQ(r.err.find("to run this as"), std::string::npos) << r.err;
                else
                    EXPECT_NE(r.err.find("\nddhost: to run this as " + who + ": " + example + "\n"), std::string::npos) << r.err;
                EXPECT_EQ(tree(top.path()), before);
                EXPECT_FALSE(fs::exists(marker)) << "the server that the registry names was loaded";
            }
            continue;
        }
        const bool existed = fs::exists(path);
        const Ran reg = ddhostAs(row.runs, ops[0]);
        EXPECT_EQ(reg.status, 0) << reg.err;
        const Ran byName = ddhostAs(row.runs, ops[1]);
        EXPECT_EQ(byName.status, 0) << byName.err;
        EXPECT_FALSE(fs::exists(marker)) << "register left the old server file";
        const Ran unreg = ddhostAs(row.runs, ops[2]);
        EXPECT_EQ(unreg.status, 0) << unreg.err;
        EXPECT_EQ(slurp(path), existed ? kept : "");
        // What was made or replaced belongs to the user running, and no one else may write it.
        for (const auto& [name, entry] : tree(t)) {
            struct stat st {};
            ASSERT_EQ(::lstat((t / name).c_str(), &st), 0);
            if (S_ISLNK(st.st_mode) || (st.st_mode & S_ISVTX)) continue;
            EXPECT_TRUE(st.st_uid == row.runs || st.st_uid == 0) << name << ": " << entry;
            EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), 0u) << name << ": " << entry;
        }
    }
}

}  // namespace

namespace {

// The words of a command as a shell reads it when pasted as it is.
std::vector<std::string> shellWords(const std::string& command) {
    const Ran r = ddsupport::run({"bash", "-c", "words() { printf '%s\\0' \"$@\"; }; words " + command});
    std::vector<std::string> words;
    for (size_t at = 0; at < r.out.size();) {
        const size_t end = r.out.find('\0', at);
        words.push_back(r.out.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Runs a command that a refusal suggested, pasted as it is: through sudo
// where the machine has it, else as the user it names by the means of the
// table above, with the environment that sudo leaves (none of ours).
Ran runPasted(const std::string& command) {
    if (ddsupport::run({"sh", "-c", "command -v sudo"}).status == 0) return ddsupport::run({"bash", "-c", command});
    std::vector<std::string> words = shellWords(command);
    if (words.size() < 3 || words[0] != "sudo" || words[1] != "-u") return {-1, "", "not a sudo command: " + command};
    const std::string& user = words[2];
    uid_t uid = 0;
    if (user[0] == '#') uid = uid_t(std::stoul(user.substr(1)));
    else if (const passwd* pw = ::getpwnam(user.c_str())) uid = pw->pw_uid;
    else return {-1, "", "no user " + user};
    return ddsupport::run(std::vector<std::string>(words.begin() + 3, words.end()), uid,
                          std::vector<std::string>{"PATH=/usr/bin:/bin"});
}

}  // namespace

// A refusal that names a user to run as gives the command that does what was
// refused as that user, on the same registry: pasted into a shell as it is,
// the register, --class and unregister that root was refused each work, and
// the registry shows it. The user known by name and one known by number, in
// a folder whose name needs quoting.
TEST(RegistryTrust, TheCommandThatARefusalGivesDoesWhatWasRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: to be refused a user's registry, and to run as that user";
    const Ran probe = ddhostAs(kNobody, {"--help"});
    if (probe.status != 0) GTEST_SKIP() << "ddhost cannot run as uid 65534 here (" << probe.status << "): " << probe.err;
    const ddsupport::PrivateFolder top("ddhost-example-");
    struct Case {
        uid_t owner;
        const char* folder;
    };
    const Case cases[] = {{kNobody, "home"}, {kSomeoneElse, "home of 'v'\tand $HOME"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path home = top.path() / c.folder, registry = home / "dd" / "registry";
        folder(home, c.owner, 0755);
        const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", registry.string());
        const std::string entry = kClassId + "\t" + kClassName + "\t";
        struct Op {
            std::vector<std::string> args;
            bool registered;  // whether the registry holds the class after
        };
        const Op ops[] = {{{"--server", DD_SERVER_PATH, "register"}, true},
                          {{"--class", kClassName, "info"}, true},
                          {{"--server", DD_SERVER_PATH, "unregister"}, false}};
        for (const Op& op : ops) {
            SCOPED_TRACE(op.args.back());
            const Ran refused = ddhostAs(0, op.args);
            EXPECT_EQ(refused.status, 5) << refused.err;
            const std::string lead = "\nddhost: to run this as ";
            const size_t at = refused.err.find(lead);
            ASSERT_NE(at, std::string::npos) << refused.err;
            const size_t from = refused.err.find(": ", at + lead.size()) + 2, to = refused.err.find('\n', from);
            const Ran done = runPasted(refused.err.substr(from, to - from));
            EXPECT_EQ(done.status, 0) << done.err;
            EXPECT_EQ(slurp(registry).find(entry) != std::string::npos, op.registered) << slurp(registry);
            struct stat st {};
            ASSERT_EQ(::stat(registry.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, c.owner);
        }
    }
}
