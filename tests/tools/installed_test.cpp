// ddhost as an installed command: found through PATH and run from any folder,
// it loads the server beside its own program, never a file of the folder it
// is run in.
#include <endian.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/files.h"
#include "../support/process.h"
#include "../support/scoped.h"
#include "../support/shells.h"
#include "../support/users.h"

namespace {

namespace fs = std::filesystem;
using ddsupport::Holds;
using ddsupport::Reach;

// Where a test's copies of programs run from (the temporary folder may be
// mounted noexec), and why they can run nowhere.
ddsupport::Place programsPlace(Reach reach = Reach::ours) { return ddsupport::placeFor(reach, Holds::programs); }

// "755", "644": a mode as chmod takes it.
std::string octal(fs::perms mode) {
    std::ostringstream text;
    text << std::oct << static_cast<unsigned>(mode);
    return text.str();
}

// Why the dynamic entries of a file cannot be read here; empty when readelf is there.
std::string whyNoReadelf() {
    return ddsupport::commandPath("readelf").empty() ? "readelf is not installed: no file's run path can be read" : "";
}

bool isElf(const fs::path& file) {
    char magic[4] = {};
    std::ifstream(file, std::ios::binary).read(magic, sizeof magic);
    return std::string(magic, sizeof magic) == "\x7f" "ELF";
}

// The ELF files under a folder, links left out.
std::vector<fs::path> elfFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink() && isElf(entry.path())) files.push_back(entry.path());
    return files;
}

// What the system loader searches by: an ELF file's run paths (RUNPATH,
// RPATH) and the libraries it needs, as readelf shows them.
struct Dynamic {
    std::vector<std::string> runPaths, needed;
};
Dynamic dynamicOf(const fs::path& file) {
    const ddsupport::Ran r = ddsupport::run({"readelf", "-d", "-W", file.string()});
    EXPECT_EQ(r.status, 0) << file << ": " << r.err;
    Dynamic d;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find('['), close = line.rfind(']');
        if (open == std::string::npos || close < open) continue;
        const std::string value = line.substr(open + 1, close - open - 1);
        if (line.find("(RUNPATH)") != std::string::npos || line.find("(RPATH)") != std::string::npos)
            d.runPaths.push_back(value);
        else if (line.find("(NEEDED)") != std::string::npos)
            d.needed.push_back(value);
    }
    return d;
}

// Each ELF file under the folder has no run path, or $ORIGIN alone: no
// folder of the build, no relative or empty entry (the current folder).
void expectRunPathsOriginAlone(const fs::path& folder) {
    const std::vector<fs::path> files = elfFilesIn(folder);
    EXPECT_FALSE(files.empty()) << folder;
    for (const fs::path& file : files)
        for (const std::string& runPath : dynamicOf(file).runPaths) EXPECT_EQ(runPath, "$ORIGIN") << file;
}

// Fills `folder` with junk files named as every library that `files` need,
// at each place relative to a run path entry where the system loader looks.
void plantJunkLibraries(const fs::path& folder, const std::vector<fs::path>& files) {
    const char* places[] = {"",    "glibc-hwcaps/x86-64-v2", "glibc-hwcaps/x86-64-v3", "glibc-hwcaps/x86-64-v4",
                            "tls", "tls/x86_64",             "tls/x86_64/x86_64",      "x86_64",
                            "x86_64/x86_64"};
    for (const fs::path& file : files)
        for (const std::string& library : dynamicOf(file).needed)
            for (const char* place : places) {
                fs::create_directories(folder / place);
                std::ofstream(folder / place / library) << "junk\n";
            }
}

// The files that the system loader tried by a path relative to the current
// folder, as LD_DEBUG=libs shows them.
std::vector<std::string> relativeTries(const std::string& debug) {
    std::vector<std::string> tries;
    std::istringstream lines(debug);
    for (std::string line; std::getline(lines, line);)
        if (const size_t at = line.find("trying file="); at != std::string::npos && line[at + 12] != '/')
            tries.push_back(line.substr(at + 12));
    return tries;
}

// Runs `argv` from a folder that holds junk under the name of every library
// that `files` need: it must run as elsewhere, trying no library there.
void expectRunsAmidJunkLibraries(const std::vector<std::string>& argv, const std::vector<fs::path>& files) {
    SCOPED_TRACE(argv.front());
    const ddsupport::PrivateFolder junk("ddhost-junk-");
    plantJunkLibraries(junk.path(), files);
    const ddsupport::ScopedWorkingFolder in(junk.path().string());
    const ddsupport::Ran r = ddsupport::run(argv, ::geteuid(),
                                            std::vector<std::string>{"PATH=/usr/bin:/bin", "HOME=" + junk.path().string(),
                                                                     "LD_DEBUG=libs"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(relativeTries(r.err), std::vector<std::string>{}) << r.err;
}

TEST(InstalledDdhost, ThroughPathItLoadsTheServerBesideItsOwnProgramFromAnyFolder) {
    // The marker where it could be loaded, were it taken.
    if (const std::string why = programsPlace().why; !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddhost-path-", 0755, Reach::ours, Holds::programs);
    const fs::path marker = top.path() / "loaded";
    // A folder with a server file planted under the default name, which tells
    // when it is loaded, and an entry named ddhost; and an empty folder.
    const fs::path planted = top.path() / "planted", empty = top.path() / "empty";
    fs::create_directory(planted);
    fs::create_directory(empty);
    fs::copy_file(DD_LOADED_MARKER_PATH, planted / fs::path(DD_SERVER_PATH).filename());
    std::ofstream(planted / "ddhost").put('\n');
    const std::string bin = fs::path(DD_DDHOST_PATH).parent_path().string();
    // The program is looked for on our PATH, and its environment has the same.
    const std::string path = bin + ":/usr/bin:/bin";
    const ddsupport::ScopedEnv pathEnv("PATH", path);
    const std::vector<std::string> env = {"PATH=" + path, "DD_TEST_LOADED_MARKER=" + marker.string(), "HOME=" + top.path().string()};
    for (const fs::path& folder : {planted, empty}) {
        SCOPED_TRACE(folder.string());
        const ddsupport::ScopedWorkingFolder here(folder.string());
        const ddsupport::Ran r = ddsupport::run({"ddhost", "info", "--json"}, ::geteuid(), env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["DeviceName"], "Fluvant / 83 / V1.02.0x");
        EXPECT_FALSE(fs::exists(marker)) << "the server file of the current folder was loaded";
    }
}

// A program file removed while ddhost runs (here, before it starts) names no
// folder to find the default server in: ddhost loads nothing, exits 3 and
// offers --server, which works.
TEST(InstalledDdhost, ARemovedProgramSaysSoAndTakesItsServerByPath) {
    if (const std::string why = programsPlace().why; !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddhost-removed-", 0755, Reach::ours, Holds::programs);
    const fs::path copy = ddsupport::copyOfDdhost(DD_DDHOST_PATH, top.path());
    // Run through a descriptor of its own that the program inherits, once its name is gone.
    const int fd = ::open(copy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    fs::remove(copy);
    const std::string program = "/proc/self/fd/" + std::to_string(fd);
    const ddsupport::Ran bare = ddsupport::run({program, "info"});
    const ddsupport::Ran named = ddsupport::run({program, "--server", DD_SERVER_PATH, "info"});
    static_cast<void>(::close(fd));  // only read
    EXPECT_EQ(bare.status, 3) << bare.err;
    EXPECT_EQ(bare.err,
              "ddhost: cannot find the default server file, which lies beside ddhost: cannot find the program's own file: it "
              "was removed while the program ran: No such file or directory; name the server file with --server PATH\n");
    EXPECT_EQ(named.status, 0) << named.err;
}

// A copy of ddhost without its library does not start: the system loader
// looks for the library beside the program alone, never in the build folder.
TEST(InstalledDdhost, ACopyWithoutItsLibraryDoesNotStart) {
    if (const std::string why = programsPlace().why; !why.empty()) GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddhost-alone-", 0755, Reach::ours, Holds::programs);
    fs::copy_file(DD_DDHOST_PATH, top.path() / "ddhost");
    const ddsupport::Ran r = ddsupport::run({(top.path() / "ddhost").string(), "info"});
    EXPECT_EQ(r.status, 127) << r.err;
    EXPECT_NE(r.err.find("libddplatform.so: cannot open shared object file"), std::string::npos) << r.err;
}

// Every file the build makes finds the libraries it needs beside itself and
// in the system's folders alone: ddhost and a host that loads the server file
// (one that has no C++ library loaded before it) start from a folder that
// holds junk named as each of those libraries.
TEST(InstalledDdhost, WhatTheBuildMakesFindsItsLibrariesBesideItselfAndInTheSystemAlone) {
    if (const std::string why = whyNoReadelf(); !why.empty()) GTEST_SKIP() << why;
    const fs::path bin = fs::path(DD_DDHOST_PATH).parent_path();
    expectRunPathsOriginAlone(bin);
    const std::vector<fs::path> files = {DD_DDHOST_PATH, DD_SERVER_PATH, bin / "libddplatform.so", DD_SERVER_PROBE_PATH};
    expectRunsAmidJunkLibraries({DD_DDHOST_PATH, "info"}, files);
    expectRunsAmidJunkLibraries({DD_SERVER_PROBE_PATH, DD_SERVER_PATH}, files);
}

// A default ACL on a folder that gives `user` all rights on what is made in
// it, written as the kernel keeps it (the xattr that setfacl -d writes); the
// folder's own, or none, is put back when the scope ends. why() says why it
// could not be set, empty when it was.
class ScopedDefaultAcl {
public:
    ScopedDefaultAcl(const fs::path& folder, uid_t user) : folder_(folder), user_(user) {
        std::string old(4096, '\0');
        if (const ssize_t size = ::getxattr(folder.c_str(), kName, old.data(), old.size()); size >= 0) {
            old_ = old.substr(0, static_cast<size_t>(size));
        } else if (errno != ENODATA) {
            fail();
            return;
        }
        // A header, then the entries in the order of their tags: the owner,
        // the user, the group, the mask, others.
        const uint32_t none = static_cast<uint32_t>(-1);
        const struct {
            uint16_t tag, perm;
            uint32_t id;
        } entries[] = {{0x01, 7, none}, {0x02, 7, user}, {0x04, 5, none}, {0x10, 7, none}, {0x20, 5, none}};
        std::string acl;
        auto put = [&acl](auto value) { acl.append(reinterpret_cast<const char*>(&value), sizeof value); };
        put(htole32(2));
        for (const auto& e : entries) {
            put(htole16(e.tag));
            put(htole16(e.perm));
            put(htole32(e.id));
        }
        if (::setxattr(folder.c_str(), kName, acl.data(), acl.size(), 0) != 0) {
            fail();
            return;
        }
        set_ = true;
    }
    ~ScopedDefaultAcl() {
        if (!set_) return;
        const int failed = old_ ? ::setxattr(folder_.c_str(), kName, old_->data(), old_->size(), 0)
                                : ::removexattr(folder_.c_str(), kName);
        if (failed != 0) std::abort();  // the folder would go on giving that user what is made in it
    }
    ScopedDefaultAcl(const ScopedDefaultAcl&) = delete;
    ScopedDefaultAcl& operator=(const ScopedDefaultAcl&) = delete;

    const std::string& why() const { return why_; }

private:
    static constexpr const char* kName = "system.posix_acl_default";
    void fail() {
        why_ = "no default ACL that gives uid " + std::to_string(user_) + " all rights can be set on " + folder_.string() +
               ": " + std::strerror(errno);
    }

    fs::path folder_;
    uid_t user_;
    std::optional<std::string> old_;
    bool set_ = false;
    std::string why_;
};

// cmake --install puts ddhost, its library and the server together under the
// prefix (DESTDIR before it, a relative prefix taken from the current folder),
// with a link to ddhost beside them in its bin folder, listed with them.
// Whatever the umask, the folders that it makes are 0755 (after an install
// that stopped partway too), a folder that was there keeps its mode, no one
// else may write what it makes, and the list of what it installed is 0644
// (made anew, or there before, anyone's to write and held open; under a
// default ACL of the build folder that lets another user write too). Run
// through PATH from another folder, by root and by another user, and from a
// folder of junk libraries, the installed ddhost loads the installed files
// alone.
TEST(InstalledDdhost, CmakeInstallGivesADdhostThatWorksThroughPath) {
    if (::access(DD_BUILD_DIR, W_OK) != 0)
        GTEST_SKIP() << "cmake --install writes its list of installed files into the build folder " << DD_BUILD_DIR
                     << ", which this user may not write";
    if (const std::string why = whyNoReadelf(); !why.empty()) GTEST_SKIP() << why;
    // Why the installed ddhost is not run as another user (after all else is checked).
    std::string whyNoOtherUser = ddsupport::whyNotRoot("to run the installed ddhost as another user");
    if (whyNoOtherUser.empty()) whyNoOtherUser = programsPlace(Reach::others).why;
    const Reach reach = whyNoOtherUser.empty() ? Reach::others : Reach::ours;
    if (const std::string why = programsPlace(reach).why; !why.empty()) GTEST_SKIP() << why;
    const fs::path manifest = fs::path(DD_BUILD_DIR) / "install_manifest.txt";
    std::string whyNoAcl;
    const fs::perms othersWrite = fs::perms::group_write | fs::perms::others_write;
    const struct {
        const char* umask;
        bool manifestThere;  // before the install, anyone's to write, and held open
        bool stoppedBefore;  // an install stopped partway before it (a file where bin goes)
        bool defaultAcl;     // the build folder gives uid 65534 all rights on what is made in it
    } rows[] = {{"000", false, false, false},
                {"077", true, false, false},
                {"077", false, true, false},
                {"027", false, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("umask ") + row.umask + (row.stoppedBefore ? ", after an install that stopped" : "") +
                     (row.defaultAcl ? ", under a default ACL" : ""));
        const ddsupport::PrivateFolder top("ddhost-install-", 0755, reach, Holds::programs);
        const fs::path destdir = top.path() / "dest", prefix = "rel prefix", here = top.path() / "elsewhere";
        const fs::path root = destdir / (top.path() / prefix).relative_path(), folder = root / "lib/ddhost";
        const fs::perms destdirMode = fs::perms(0711);  // a folder that was there, with a mode of its own
        fs::create_directory(here);
        fs::create_directory(destdir);
        fs::permissions(destdir, destdirMode);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("DESTDIR=" + destdir.string());
        std::optional<ScopedDefaultAcl> acl;
        if (row.defaultAcl) {
            acl.emplace(DD_BUILD_DIR, 65534);
            if (!acl->why().empty()) {
                whyNoAcl = acl->why();
                continue;
            }
        }
        int held = -1;
        if (row.manifestThere) {
            std::ofstream(manifest, std::ios::app).put('\n');
            fs::permissions(manifest, fs::perms(0666));
            held = ::open(manifest.c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(held, 0);
        } else {
            fs::remove(manifest);
        }
        auto install = [&] {
            const ddsupport::ScopedWorkingFolder from(top.path().string());
            return ddsupport::run({"/bin/sh", "-c", std::string("umask ") + row.umask + " && exec \"$0\" \"$@\"",
                                   DD_CMAKE_COMMAND, "--install", DD_BUILD_DIR, "--prefix", prefix.string()},
                                  ::geteuid(), env);
        };
        if (row.stoppedBefore) {
            // The prefix's folders made here, 0755, and a file where bin goes:
            // the install makes lib/ddhost and fills it, then stops.
            fs::create_directories(root);
            for (fs::path made = root; made != destdir; made = made.parent_path()) fs::permissions(made, fs::perms(0755));
            std::ofstream(root / "bin").put('\n');
            const ddsupport::Ran stopped = install();
            EXPECT_NE(stopped.status, 0) << stopped.out << stopped.err;
            fs::remove(root / "bin");
        }
        const ddsupport::Ran installed = install();
        acl.reset();
        if (held >= 0) {
            // What one that held it open could write into it now.
            EXPECT_EQ(::write(held, "junk\n", 5), 5);
            static_cast<void>(::close(held));
        }
        ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
        EXPECT_EQ(octal(fs::status(manifest).permissions()), "644");
        if (::geteuid() == 0) {
            EXPECT_NE(ddsupport::run({"/bin/sh", "-c", ": >> \"$0\"", manifest.string()}, 65534).status, 0)
                << "uid 65534 may write " << manifest;
        }
        EXPECT_EQ(octal(fs::status(destdir).permissions()), octal(destdirMode));
        for (const auto& entry : fs::recursive_directory_iterator(destdir)) {
            if (entry.is_symlink()) continue;
            if (entry.is_directory())
                EXPECT_EQ(octal(entry.status().permissions()), "755") << entry.path();
            else
                EXPECT_EQ(octal(entry.status().permissions() & othersWrite), "0") << entry.path();
        }
        EXPECT_EQ(fs::read_symlink(root / "bin/ddhost"), "../lib/ddhost/ddhost");
        EXPECT_TRUE(fs::is_regular_file(root / "bin/ddhost")) << "the link leads nowhere";
        std::vector<std::string> listed;
        std::istringstream lines(ddsupport::slurp(manifest));
        for (std::string line; std::getline(lines, line);) listed.push_back(line);
        EXPECT_NE(std::find(listed.begin(), listed.end(), (top.path() / prefix / "bin/ddhost").string()), listed.end())
            << ddsupport::slurp(manifest);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "junk"), 0) << ddsupport::slurp(manifest);
        expectRunPathsOriginAlone(destdir);
        const std::string path = (root / "bin").string() + ":/usr/bin:/bin";
        const ddsupport::ScopedEnv pathEnv("PATH", path);
        const ddsupport::ScopedWorkingFolder in(here.string());
        // The system loader says which libraries it loads.
        const std::vector<std::string> runEnv = {"PATH=" + path, "HOME=" + here.string(), "LD_DEBUG=libs"};
        std::vector<uid_t> users = {::geteuid()};
        if (whyNoOtherUser.empty()) {
            if (ddsupport::run({"/bin/sh", "-c", "cd -- \"$0\"", top.path().string()}, 65534).status == 0)
                users.push_back(65534);
            else
                whyNoOtherUser = "uid 65534 cannot reach " + top.path().string() + ", whose folders are closed to others";
        }
        for (const uid_t uid : users) {
            SCOPED_TRACE("uid " + std::to_string(uid));
            const ddsupport::Ran r = ddsupport::run({"ddhost", "info", "--json"}, uid, runEnv);
            ASSERT_EQ(r.status, 0) << r.err;
            const auto info = nlohmann::json::parse(r.out);
            EXPECT_EQ(info["DeviceName"], "Fluvant / 83 / V1.02.0x");
            EXPECT_EQ(info["ServerPath"], folder.string());
            EXPECT_NE(r.err.find("calling init: " + (folder / "libddplatform.so").string() + "\n"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find(fs::path(DD_DDHOST_PATH).parent_path().string()), std::string::npos) << r.err;
        }
        expectRunsAmidJunkLibraries({(root / "bin/ddhost").string(), "info"},
                                    {folder / "ddhost", folder / "libddplatform.so", folder / fs::path(DD_SERVER_PATH).filename()});
    }
    if (!whyNoOtherUser.empty() || !whyNoAcl.empty())
        GTEST_SKIP() << whyNoOtherUser << (whyNoOtherUser.empty() || whyNoAcl.empty() ? "" : "; ") << whyNoAcl;
}

// Without a /proc that shows ddhost's process no server file is found or
// loaded, named or not: ddhost says so first and exits 3, with no remedy that
// would fail too (no other server, registry or user to run as), for no /proc
// (an empty folder over it) and for another PID namespace's, in a mount
// namespace of their own. The system loader finds ddhost's library through
// /proc as well, so ddhost starts there only with the library on
// LD_LIBRARY_PATH.
TEST(InstalledDdhost, WithoutAProcThatShowsItItSaysSoFirst) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's runtime needs /proc (the stack's bounds from /proc/self/maps): without it, "
                    "it reports errors that are none";
#endif
    std::vector<std::string> unshare = {"unshare", "--mount", "--propagation", "private"};
    if (::geteuid() != 0) unshare.insert(unshare.begin() + 1, "--map-root-user");
    const struct {
        const char* name;
        const char* mount;  // what the shell in the new mount namespace does before it runs the command
    } procs[] = {
        {"no /proc", "mount -t tmpfs none /proc"},
        {"another PID namespace's /proc", "unshare --pid --fork mount -t proc proc /proc"},
    };
    // Another user's registry, where that user could look the class up.
    const ddsupport::PrivateFolder top("ddhost-noproc-", 0755, ddsupport::Reach::others);
    const fs::path home = top.path() / "home";
    fs::create_directory(home);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(home.c_str(), 65534, ddsupport::groupOf(65534)), 0);
    }
    const ddsupport::ScopedEnv registry("DD_PLATFORM_REGISTRY", (home / "registry").string());
    const std::string library = "LD_LIBRARY_PATH=" + fs::path(DD_DDHOST_PATH).parent_path().string();
    const std::string says =
        "ddhost: cannot load a server file: /proc does not show this process (none is mounted, or another PID "
        "namespace's is), and ddhost finds and loads a server file through it; a /proc that shows this process must be "
        "mounted\n";
    for (const auto& proc : procs) {
        SCOPED_TRACE(proc.name);
        auto within = [&](const std::vector<std::string>& command) {
            std::vector<std::string> argv = unshare;
            argv.insert(argv.end(), {"/bin/sh", "-c", std::string(proc.mount) + " && exec \"$0\" \"$@\""});
            argv.insert(argv.end(), command.begin(), command.end());
            return ddsupport::run(argv);
        };
        const ddsupport::Ran probe = within({"/bin/true"});
        if (probe.status != 0)
            GTEST_SKIP() << proc.name << " cannot be made in a mount namespace of our own here (exit " << probe.status
                         << "): " << probe.err;
        const ddsupport::Ran bare = within({DD_DDHOST_PATH, "info"});
        EXPECT_EQ(bare.status, 127) << bare.err;
        EXPECT_NE(bare.err.find("libddplatform.so: cannot open shared object file"), std::string::npos) << bare.err;
        for (const std::vector<std::string>& args : {std::vector<std::string>{"info"},
                                                     {"--server", DD_SERVER_PATH, "info"},
                                                     {"--class", "XLQVTN_D11510201A.DDDataModel", "info"},
                                                     {"register"}}) {
            SCOPED_TRACE(args.front());
            std::vector<std::string> command = {"env", library, DD_DDHOST_PATH};
            command.insert(command.end(), args.begin(), args.end());
            const ddsupport::Ran r = within(command);
            EXPECT_EQ(r.status, 3) << r.err;
            EXPECT_EQ(r.err, says);
        }
    }
}

}  // namespace
