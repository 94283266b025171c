// Whose registry ddhost uses: register, unregister and --class on registries
// that another user owns or may change, and on the ones that must keep working.
#include <fcntl.h>
#include <grp.h>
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
#include "../support/scoped.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 65533;
// The server's data model class, as its type library has it.
const std::string kClassId = "a595b83b-e67c-4451-880c-fc98736b6f36";
const std::string kClassName = "XLQVTN_D11510201A.DDDataModel";

struct Ran {
    int status = -1;
    std::string out, err;
};

std::string readAll(FILE* f) {
    std::string out;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return out;
}

// ddhost with `args`, run as `uid` (which, unless it is ours, needs root).
Ran ddhostAs(uid_t uid, const std::vector<std::string>& args) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    if (!out || !err) return {-1, "", "no temporary file"};
    std::vector<std::string> words = {DD_DDHOST_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(fileno(out), STDOUT_FILENO) < 0 || ::dup2(fileno(err), STDERR_FILENO) < 0) ::_exit(126);
        if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Ran r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readAll(out);
    r.err = readAll(err);
    return r;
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
    const std::string runAs = "run as nobody, e.g. sudo -u nobody ddhost register, or " + ownRegistry;
    const std::string runAsOther = "run as uid 65533, e.g. sudo -u '#65533' ddhost register, or " + ownRegistry;
    const std::string ownFolder = "set DD_PLATFORM_REGISTRY to a registry in a folder of your own";
    const std::vector<Row> rows = {
        {"another user's registry", root,
         [&](const fs::path& t) {
             registry(t / "registry", u, 0644);
             return t / "registry";
         },
         "it belongs to uid 65534 (nobody)", runAs},
        // Root makes no folder in another user's folder (sudo keeping HOME).
        {"another user's folder, the registry not there yet", root,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             return t / "home/new/registry";
         },
         "the folder {t}/home belongs to uid 65534", runAs},
        {"root's registry in another user's folder", root,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             registry(t / "home/registry", root, 0644);
             return t / "home/registry";
         },
         "the folder {t}/home belongs to uid 65534", runAs},
        {"another user's link as the registry, to root's file", root,
         [&](const fs::path& t) {
             registry(t / "roots", root, 0644);
             link(t / "registry", "roots", u);
             return t / "registry";
         },
         "the link {t}/registry belongs to uid 65534", runAs},
        {"another user's link on the way, to root's folder", root,
         [&](const fs::path& t) {
             folder(t / "roots", root, 0755);
             registry(t / "roots/registry", root, 0644);
             link(t / "dd", t / "roots", u);
             return t / "dd/registry";
         },
         "the link {t}/dd belongs to uid 65534", runAs},
        {"another user's lock file", root,
         [&](const fs::path& t) {
             registry(t / "registry", root, 0644);
             file(t / "registry.lock", u, 0644, "");
             return t / "registry";
         },
         "its lock file {t}/registry.lock belongs to uid 65534", "remove it when no writer runs, or " + runAs},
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
         "it belongs to uid 65533", runAsOther},
        {"as a user, another user's link to the user's own folder", u,
         [&](const fs::path& t) {
             folder(t / "home", u, 0755);
             folder(t / "home/real", u, 0755);
             registry(t / "home/real/registry", u, 0644);
             link(t / "home/dd", "real", v);
             return t / "home/dd/registry";
         },
         "the link {t}/home/dd belongs to uid 65533", runAsOther},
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
