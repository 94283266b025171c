#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <link.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/error_info.h"
#include "platform/fd.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/server.h"

#include "../../platform/src/registry_internal.h"
#include "../support/closed.h"
#include "../support/process.h"
#include "../support/scoped.h"
#include "../support/users.h"

using namespace platform;
namespace fs = std::filesystem;
using ddsupport::ScopedEnv;

namespace {

constexpr Guid kA = Guid::parse("33333333-0000-0000-0000-00000000000a");
constexpr Guid kB = Guid::parse("33333333-0000-0000-0000-00000000000b");

// Points the registry at a fresh file in a folder that does not exist yet,
// below a new folder of the test's own, which the users whom rows run as may
// reach.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::stat(dir_.c_str(), &made_) != 0) throw std::system_error(errno, std::generic_category(), "stat " + dir_.string());
        registry_.set(path_);
    }
    // Empties the test's folder and gives it back the owner and mode it was
    // made with, and no default ACL.
    void emptyFolder() const {
        if (::chown(dir_.c_str(), made_.st_uid, made_.st_gid) != 0 || ::chmod(dir_.c_str(), 0700) != 0)
            throw std::system_error(errno, std::generic_category(), "chown or chmod " + dir_.string());
        static_cast<void>(::removexattr(dir_.c_str(), "system.posix_acl_default"));  // fails when there is none
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path());
        for (const fs::path& p : names) fs::remove_all(p);
        if (::chmod(dir_.c_str(), made_.st_mode & 07777) != 0)
            throw std::system_error(errno, std::generic_category(), "chmod " + dir_.string());
    }
    const ddsupport::PrivateFolder folder_{"ddplatform-test-", 0755, ddsupport::Reach::others};
    const fs::path dir_ = folder_.path();
    const std::string path_ = (dir_ / "sub" / "registry").string();
    struct stat made_ {};
    // Restored whatever the test set them to.
    ScopedEnv registry_{"DD_PLATFORM_REGISTRY", std::nullopt};
    ScopedEnv lockTimeout_{"DD_PLATFORM_REGISTRY_LOCK_TIMEOUT", std::nullopt};
};

TEST_F(RegistryTest, RoundTrip) {
    EXPECT_EQ(registryPath(), path_);
    EXPECT_TRUE(registryEntries().empty());
    registryAdd({kA, "Lib.A", "/srv/a b.so", "Apartment"});
    registryAdd({kB, "Lib.B", "/srv/b.so", "Apartment"});
    registryAdd({kA, "Lib.A", "/srv/a2.so", "Both"});  // replaces

    auto entries = registryEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].clsid, kA);
    EXPECT_EQ(entries[0].serverFile, "/srv/a2.so");
    EXPECT_EQ(entries[0].threading, "Both");
    EXPECT_EQ(registryFindByName("lib.b")->clsid, kB);
    EXPECT_FALSE(registryFindByName("Lib.C"));

    std::ifstream in(path_);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "33333333-0000-0000-0000-00000000000a\tLib.A\t/srv/a2.so\tBoth");

    EXPECT_TRUE(registryRemove(kA));
    EXPECT_FALSE(registryRemove(kA));
    EXPECT_FALSE(registryFind(kA));
    EXPECT_EQ(registryFind(kB)->name, "Lib.B");
}

// Every byte the reader refuses, the writer refuses.
TEST_F(RegistryTest, RejectsSeparatorsInFields) {
    for (const std::string& bad : {std::string("a\tb"), std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)}) {
        EXPECT_THROW(registryAdd({kA, bad, "/x.so", "Apartment"}), std::invalid_argument);
        EXPECT_THROW(registryAdd({kA, "A", bad, "Apartment"}), std::invalid_argument);
    }
    EXPECT_TRUE(registryEntries().empty());
}

TEST_F(RegistryTest, SkipsLinesItCannotRead) {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_) << "garbage\n"
                         << "not-a-guid\tX\t/x.so\tApartment\n"
                         << kB.str() << "\tLib.B\t/b.so\tApartment\n";
    ASSERT_EQ(registryEntries().size(), 1u);
    registryAdd({kA, "Lib.A", "/a.so", "Apartment"});
    EXPECT_EQ(registryEntries().size(), 2u);
}

HResult noCreate(const Guid&, void**) { return E_FAIL; }

// ---- The registry under hostile files: a table of files times register and unregister ----

// A file's bytes; none when it cannot be read.
std::string slurp(const fs::path& p) {
    std::string out;
    FileDescriptor fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd && !readAll(fd.get(), out)) out.clear();
    return out;
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A file's extended attributes, its ACL among them.
std::map<std::string, std::string> xattrsOf(const fs::path& p) {
    std::map<std::string, std::string> out;
    std::string names(65536, '\0');
    ssize_t n = ::listxattr(p.c_str(), names.data(), names.size());
    for (size_t at = 0; n > 0 && at < size_t(n);) {
        std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value(65536, '\0');
        ssize_t v = ::getxattr(p.c_str(), name.c_str(), value.data(), value.size());
        value.resize(v < 0 ? 0 : size_t(v));
        out[name] = value;
    }
    return out;
}

// What the tests see of a path: its kind, and for a regular file (reached
// through links) its bytes (of a file beyond 1 MiB only its size and the time
// of its last change), mode, owner, inode and extended attributes.
struct Snapshot {
    bool exists = false;
    bool link = false;
    fs::file_type type = fs::file_type::none;
    std::string bytes;
    off_t size = 0;
    long changed = 0;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    ino_t ino = 0;
    std::map<std::string, std::string> xattrs;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const fs::path& p) {
    Snapshot s;
    struct stat l {};
    if (::lstat(p.c_str(), &l) != 0) return s;
    s.exists = true;
    s.link = S_ISLNK(l.st_mode);
    std::error_code ec;
    s.type = fs::status(p, ec).type();
    struct stat st {};
    if (s.type == fs::file_type::regular && ::stat(p.c_str(), &st) == 0) {
        if (st.st_size <= (1 << 20)) s.bytes = slurp(p);
        s.size = st.st_size;
        s.changed = st.st_mtim.tv_sec * 1000000000L + st.st_mtim.tv_nsec;
        s.mode = st.st_mode & 07777;
        s.uid = st.st_uid;
        s.gid = st.st_gid;
        s.ino = st.st_ino;
        s.xattrs = xattrsOf(p);
    }
    return s;
}

// What each operation did, a line each: "NAME: no error", "NAME: " and the
// RegistryError's text, or "NAME: not a RegistryError: ...".
template <size_t N>
std::string outcomes(const std::pair<const char*, std::function<void()>> (&ops)[N]) {
    std::string said;
    for (const auto& [name, op] : ops) {
        try {
            op();
            said += std::string(name) + ": no error\n";
        } catch (const RegistryError& e) {
            said += std::string(name) + ": " + e.what() + "\n";
        } catch (const std::exception& e) {
            said += std::string(name) + ": not a RegistryError: " + e.what() + "\n";
        }
    }
    return said;
}

mode_t currentUmask() {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// The result of DllRegisterServer or DllUnregisterServer, and its error info.
struct Result {
    HResult hr = E_FAIL;
    std::string error;
};

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 65533;

// The lines a child process wrote to a pipe until it closed it.
std::string drain(int fd) {
    std::string in;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) in.append(buf, size_t(n));
    ::close(fd);
    return in;
}

// Runs the operation in a child process, whose changes to itself (its user,
// its limits) go with it.
Result inChild(const std::function<HResult()>& op) {
    int fds[2];
    if (::pipe(fds) != 0) return {E_FAIL, "pipe failed"};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        HResult hr = E_FAIL;
        try {
            hr = op();
        } catch (const std::exception& e) {
            setErrorInfo(std::string("the child failed: ") + e.what());
        }
        std::string out = std::to_string(hr) + "\n" + takeErrorInfo();
        ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(n == ssize_t(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    const std::string in = drain(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    size_t nl = in.find('\n');
    if (nl == std::string::npos) return {E_FAIL, "the child said nothing"};
    return {HResult(std::stol(in.substr(0, nl))), in.substr(nl + 1)};
}

// Runs the operation; as an ordinary user (`uid`, nobody unless given, in its
// group) when asked to and we are root, where permission bits do not bind: in
// a child process that gives up root.
Result attempt(const std::function<HResult()>& op, bool unprivileged, uid_t uid = kNobody) {
    if (!unprivileged || ::geteuid() != 0) {
        HResult hr = op();
        return {hr, takeErrorInfo()};
    }
    return inChild([&] {
        if (::setgroups(0, nullptr) == 0 && ::setgid(ddsupport::groupOf(uid)) == 0 && ::setuid(uid) == 0) return op();
        setErrorInfo("cannot drop root");
        return E_FAIL;
    });
}

// The two classes of a test server.
const ServerClass kClasses[] = {{kA, "Lib.A", "Apartment", noCreate}, {kB, "Lib.B", "Apartment", noCreate}};

// An address in the test server's file, for ServerModule. The file is a
// loaded copy of tools/loaded_marker (which does nothing while
// DD_TEST_LOADED_MARKER is unset) in a folder of the test's own that every
// user may reach, so that the users whom the tests run as may read it
// wherever the checkout and the temporary folder lie (either may be closed to
// them, or mounted noexec). The copy is the user's running the tests, whom
// the registry's rule trusts, wherever the build lies.
const void* serverAddress() {
    static const struct Copy {
        const ddsupport::PrivateFolder folder{"ddplatform-server-", 0755, ddsupport::Reach::others,
                                              ddsupport::Holds::programs};
        void* handle = nullptr;
        Copy() {
            const fs::path copy = folder.path() / "server.dll";
            fs::copy_file(DD_LOADED_MARKER_PATH, copy);
            fs::permissions(copy, fs::perms(0644));
            handle = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) throw std::runtime_error(std::string("dlopen: ") + ::dlerror());
        }
        ~Copy() { ::dlclose(handle); }
    } copy;
    link_map* map = nullptr;
    if (::dlinfo(copy.handle, RTLD_DI_LINKMAP, &map) != 0) throw std::runtime_error(std::string("dlinfo: ") + ::dlerror());
    return map->l_ld;
}

// Where the test server's copy goes, and why it can go nowhere.
ddsupport::Place serverPlace() { return ddsupport::placeFor(ddsupport::Reach::others, ddsupport::Holds::programs); }

std::string serverFile() { return moduleFile(serverAddress()); }
std::string lineA() { return kA.str() + "\tLib.A\t" + serverFile() + "\tApartment"; }
std::string lineB() { return kB.str() + "\tLib.B\t" + serverFile() + "\tApartment"; }
const std::string kOldA = kA.str() + "\tLib.A\t/old/place.so\tApartment";
const std::string kForeign = "aaaaaaaa-0000-0000-0000-000000000001\tOther.Class\t/opt/other.dll\tBoth";

TEST_F(RegistryTest, ServerRegistersEachClassWithItsFile) {
    if (const std::string why = serverPlace().why; !why.empty()) GTEST_SKIP() << why;
    const ServerClass classes[] = {{kA, "Lib.A", "Apartment", noCreate}, {kB, "Lib.B", "Apartment", noCreate}};
    ServerModule m(classes, 2, serverAddress());
    ASSERT_EQ(m.registerServer(), S_OK);
    auto entries = registryEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Lib.B");
    EXPECT_EQ(entries[1].serverFile, serverFile());
    EXPECT_EQ(entries[1].threading, "Apartment");
    ASSERT_EQ(m.unregisterServer(), S_OK);
    EXPECT_TRUE(registryEntries().empty());
}

// What an operation on a row's file leads to: success and the checked file's
// bytes (none: no file), or failure with a part of its reason, everything
// left as it was.
struct Expect {
    std::optional<std::string> bytes;
    std::string error;  // empty: succeeds
};
Expect yields(std::string bytes) { return {std::move(bytes), {}}; }
Expect noFile() { return {}; }
Expect fails(std::string error) { return {std::nullopt, std::move(error)}; }

struct Row {
    std::string name;
    // Makes the registry in the empty folder `dir`; the registry is dir/registry.
    std::function<void(const fs::path& dir)> make;
    // The file whose bytes are checked, relative to dir: the registry or a link's target.
    std::string checked;
    Expect onRegister, onUnregister;
    bool unprivileged = false;  // run as an ordinary user
    bool holdLock = false;      // another process holds the registry's lock
    const char* timeout = nullptr;  // DD_PLATFORM_REGISTRY_LOCK_TIMEOUT (0.3 when the lock is held)
    bool xattrs = false;  // needs extended attributes and ACLs in the temporary folder
    std::vector<std::string> notKept = {};  // extended attributes that the new copy does not take over
    std::vector<std::string> stays = {};    // files beside it, relative to dir, that must stay as they were
    // Where it fails: the remedy that ends the refusal, followed in a shell as
    // the user who runs the row; the operation then works, and the checked
    // file holds `remedied` (after register, after unregister).
    std::string remedy = "";
    std::string remedyNote = "";  // what the message says after the remedy's command
    std::array<std::string, 2> remedied = {};
};

// The file belongs to nobody, in nobody's group, as the registry of the
// ordinary user that unprivileged rows run as (when we are root; else it is
// ours anyway).
void ownedByNobody(const fs::path& p) {
    if (::geteuid() == 0) {
        EXPECT_EQ(::chown(p.c_str(), kNobody, ddsupport::groupOf(kNobody)), 0) << p;
    }
}

// The pid of a process that is gone.
pid_t goneProcess() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

void setXattr(const fs::path& p, const std::string& name, const std::string& value) {
    EXPECT_EQ(::setxattr(p.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << p << " " << name << ": " << errno;
}

// An ACL as system.posix_acl_access and _default hold it: version 2, then per
// entry its tag, permissions and id, little-endian.
constexpr uint32_t kUserObj = 0x01, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20, kNoId = 0xffffffff;
std::string acl(std::initializer_list<std::array<uint32_t, 3>> entries) {
    std::string out;
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
    };
    le(2, 4);
    for (const auto& [tag, perm, id] : entries) {
        le(tag, 2);
        le(perm, 2);
        le(id, 4);
    }
    return out;
}

// Whether files in dir take user attributes and ACLs.
bool xattrsSupported(const fs::path& dir) {
    const fs::path probe = dir / "probe";
    put(probe, "");
    const std::string a = acl({{kUserObj, 6, kNoId}, {kGroupObj, 4, kNoId}, {kOther, 4, kNoId}});
    bool ok = ::setxattr(probe.c_str(), "user.probe", "x", 1, 0) == 0 &&
              ::setxattr(probe.c_str(), "system.posix_acl_access", a.data(), a.size(), 0) == 0;
    fs::remove(probe);
    return ok;
}

class RegistryFileTest : public RegistryTest {
protected:
    void check(const Row& row, bool registering, const Expect& expect) {
        SCOPED_TRACE(row.name + (registering ? ": register" : ": unregister"));
        emptyFolder();
        // The registry's folder: the user's who runs the row, no one else may write it.
        fs::permissions(dir_, fs::perms(0755));
        if (row.unprivileged) ownedByNobody(dir_);
        fs::path registry = dir_ / "registry";
        registry_.set(registry.string());
        lockTimeout_.set(std::nullopt);
        row.make(dir_);
        fs::path checked = dir_ / row.checked;
        const Snapshot path0 = snapshot(registry), file0 = snapshot(checked);
        std::vector<Snapshot> stays0;
        for (const std::string& name : row.stays) stays0.push_back(snapshot(dir_ / name));
        const fs::path lockFile = checked.string() + ".lock";
        std::error_code unseen;  // in a folder that we may not enter
        const bool lock0 = fs::exists(fs::symlink_status(lockFile, unseen));

        int lockFd = -1;
        if (row.holdLock) {
            lockFd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
            lockTimeout_.set("0.3");
        }
        if (row.timeout) lockTimeout_.set(row.timeout);
        ServerModule m(kClasses, 2, serverAddress());
        auto start = std::chrono::steady_clock::now();
        const auto op = [&] { return registering ? m.registerServer() : m.unregisterServer(); };
        Result r = attempt(op, row.unprivileged);
        auto took = std::chrono::steady_clock::now() - start;
        if (lockFd >= 0) ::close(lockFd);
        lockTimeout_.set(std::nullopt);

        // A bound for a hang, not a measure of speed: sanitizers and a loaded
        // machine slow it down many times. What gave up at once, and not
        // after the lock timeout, the message says.
        EXPECT_LT(took, std::chrono::seconds(120));
        if (!expect.error.empty()) {
            EXPECT_EQ(r.hr, SELFREG_E_CLASS);
            EXPECT_NE(r.error.find(expect.error), std::string::npos) << r.error;
            EXPECT_TRUE(snapshot(registry) == path0) << "the registry changed";
            EXPECT_TRUE(snapshot(checked) == file0) << "the file changed";
            if (!row.remedy.empty()) {
                EXPECT_TRUE(r.error.ends_with("; " + row.remedy + row.remedyNote)) << r.error;
                const Result followed =
                    attempt([&] { return std::system(row.remedy.c_str()) == 0 ? S_OK : E_FAIL; }, row.unprivileged);
                EXPECT_EQ(followed.hr, S_OK) << row.remedy;
                const Result again = attempt(op, row.unprivileged);
                EXPECT_EQ(again.hr, S_OK) << again.error;
                EXPECT_EQ(snapshot(checked).bytes, row.remedied[registering ? 0 : 1]);
            }
        } else {
            EXPECT_EQ(r.hr, S_OK) << r.error;
            EXPECT_EQ(r.error, "");
            Snapshot file = snapshot(checked);
            EXPECT_EQ(file.exists, expect.bytes.has_value());
            if (expect.bytes) {
                EXPECT_EQ(file.bytes, *expect.bytes);
            }
            if (file0.exists) {
                EXPECT_EQ(file.mode, file0.mode);
                EXPECT_EQ(file.uid, file0.uid);
                EXPECT_EQ(file.gid, file0.gid);
                auto kept = file0.xattrs;
                for (const std::string& name : row.notKept) EXPECT_EQ(kept.erase(name), 1u) << name << " was not there";
                EXPECT_EQ(file.xattrs, kept);
            } else if (file.exists) {
                EXPECT_EQ(file.mode, 0644 & ~currentUmask());
            }
            if (path0.exists) {
                EXPECT_EQ(snapshot(registry).link, path0.link);
            }
            if (expect.bytes == file0.bytes && file0.exists) {  // a request that changes nothing
                EXPECT_EQ(file.ino, file0.ino) << "the file was written";
                EXPECT_EQ(fs::exists(fs::symlink_status(lockFile)), lock0) << "the registry was locked";
            }
        }
        for (size_t i = 0; i < row.stays.size(); ++i)
            EXPECT_TRUE(snapshot(dir_ / row.stays[i]) == stays0[i]) << row.stays[i] << " changed";
        for (const auto& e : fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied)) {
            const std::string name = e.path().filename().string();
            if (std::find(row.stays.begin(), row.stays.end(), name) != row.stays.end()) continue;
            EXPECT_EQ(name.find(".tmp."), std::string::npos) << "left behind: " << e.path();
        }
        fs::permissions(dir_, fs::perms::owner_all);  // removable again
    }
};

TEST_F(RegistryFileTest, KeepsWhatIsNotOursAndFailsWithoutChangingAnything) {
    if (const std::string why = serverPlace().why; !why.empty()) GTEST_SKIP() << why;
    const std::string A = lineA(), B = lineB(), F = kForeign;
    auto file = [](std::string bytes, mode_t mode = 0644) {
        return [bytes, mode](const fs::path& dir) {
            put(dir / "registry", bytes);
            ::chmod((dir / "registry").c_str(), mode);
        };
    };
    const std::string others = "# a comment\n" + F + "\n\n" + "three\tfields\tonly\n" + kA.str() +
                               "\tfive\tfields\tof\tours\n" + "not-a-guid\tX\t/x.so\tBoth\n" + kB.str() +
                               "\tLib.B\t/b\r.so\tBoth\n" + "junk \xff\xfe\t\n";
    // A registry with user attributes and an ACL, and where we are root trusted
    // and security attributes (which need CAP_SYS_ADMIN).
    const std::string whyNoRootsAttributes =
        ::geteuid() == 0 ? ddsupport::whyLacking({{CAP_SYS_ADMIN, "CAP_SYS_ADMIN"}}, "to set trusted.* and security.* attributes")
                         : "";
    const bool rootsAttributes = ::geteuid() == 0 && whyNoRootsAttributes.empty();
    auto asRoot = [&](std::vector<std::string> names) { return rootsAttributes ? names : std::vector<std::string>{}; };
    auto attributes = [&](const fs::path& dir) {
        file(F + "\n" + A + "\n", 0640)(dir);
        const fs::path r = dir / "registry";
        setXattr(r, "user.origin", "edited by hand");
        setXattr(r, "user.empty", "");
        setXattr(r, "system.posix_acl_access",
                 acl({{kUserObj, 6, kNoId}, {kGroupObj, 0, kNoId}, {kGroup, 4, 4322}, {kMask, 4, kNoId}, {kOther, 0, kNoId}}));
        if (rootsAttributes) {
            setXattr(r, "trusted.origin", "root's");
            setXattr(r, "security.origin", "a label");
        }
    };
    // The user's own registry, as the unprivileged rows run.
    auto ours = [&](std::string bytes, mode_t mode) {
        return [=](const fs::path& dir) {
            file(bytes, mode)(dir);
            ownedByNobody(dir / "registry");
        };
    };
    // "cannot read the registry R: Permission denied; chmod u+r R"; without
    // `rights`, up to the remedy.
    auto denied = [&](const std::string& what, const std::string& rights, const std::string& name) {
        const std::string path = (dir_ / name).string();
        return "cannot " + what + " " + path + ": Permission denied; " +
               (rights.empty() ? "" : "chmod u+" + rights + " " + platform::shellQuotedPath(path).value());
    };
    // "chmod u+rw R", the registry or its folder (no name) as the remedies quote it.
    auto chmodOwn = [&](const std::string& mode, const std::string& name) {
        return "chmod " + mode + " " + platform::shellQuotedPath((name.empty() ? dir_ : dir_ / name).string()).value();
    };
    const std::string folderDenied = "cannot create files in " + dir_.string() + ": Permission denied; " + chmodOwn("u+wx", "");
    const std::string notEntered = "cannot read the registry " + (dir_ / "registry").string() + ": cannot enter the folder " +
                                   dir_.string() + ": Permission denied; " + chmodOwn("u+wx", "");
    // What the registry holds once register or unregister worked.
    const std::array<std::string, 2> written = {F + "\n" + A + "\n" + B + "\n", F + "\n"};
    // The user's own registry and folder, with these modes.
    auto ownFolder = [&](std::string bytes, mode_t mode, mode_t folderMode) {
        return [=](const fs::path& dir) {
            ours(bytes, mode)(dir);
            ::chmod(dir.c_str(), folderMode);
        };
    };
    // The user's own registry, where we are root in a group that the user who
    // runs the row is not in.
    const gid_t anotherGroup = ddsupport::groupOf(kNobody) - 1;
    auto inAnotherGroup = [&](mode_t mode) {
        return [=](const fs::path& dir) {
            ours(F + "\n" + A + "\n", mode)(dir);
            if (::geteuid() == 0) {
                EXPECT_EQ(::chown((dir / "registry").c_str(), uid_t(-1), anotherGroup), 0);
            }
        };
    };
    const group* another = ::getgrgid(anotherGroup);
    const std::string anotherGroupWord =
        another ? platform::shellQuoted(another->gr_name).value() : std::to_string(anotherGroup);
    const std::string groupNotKept =
        "cannot keep the group of the registry " + (dir_ / "registry").string() + ": Operation not permitted; ";
    // The group that the user who runs the row runs in, by its name where it has one.
    const gid_t runsIn = ::geteuid() == 0 ? ddsupport::groupOf(kNobody) : ::getegid();
    const group* runs = ::getgrgid(runsIn);
    const std::string runsInWord = runs ? platform::shellQuoted(runs->gr_name).value() : std::to_string(runsIn);
    const std::string chgrp = "chgrp " + runsInWord + " " + platform::shellQuotedPath((dir_ / "registry").string()).value();
    // Whose right the regroup takes, and why.
    const std::string readTaken = " (this takes the right to read it from the members of the group " + anotherGroupWord +
                                  ", so that the group " + runsInWord +
                                  " gives it to no one who lacked it before: a write keeps the registry's group, and you "
                                  "may give it only a group of yours)";
    const std::string readRunTaken = " (this takes the rights to read and run it from the members of the group " +
                                       anotherGroupWord + ", so that the group " + runsInWord +
                                       " gives them to no one who lacked them before: a write keeps the registry's group, "
                                       "and you may give it only a group of yours)";
    const std::string lockWord = platform::shellQuotedPath((dir_ / "registry.lock").string()).value();  // in a command
    const std::string rmRegistry = "rm -f " + platform::shellQuotedPath((dir_ / "registry").string()).value();
    const std::string twoLinks = "it has 2 hard links, and replacing it would part them; remove its other links, or set "
                               "DD_PLATFORM_REGISTRY to another registry";
    const std::string gone = std::to_string(goneProcess());
    const std::string theirs = "registry.tmp." + gone + ".5", linked = "registry.tmp." + gone + ".6",
                      folderCopy = "registry.tmp." + gone + ".7";
    std::vector<std::string> plantedForUs;  // the names a counter from 0 would give this process's copies
    for (int n = 0; n <= 100; ++n) plantedForUs.push_back("registry.tmp." + std::to_string(::getpid()) + "." + std::to_string(n));
    std::vector<Row> rows = {
        {"no file, no folder", [](const fs::path& dir) { ::setenv("DD_PLATFORM_REGISTRY", (dir / "sub/registry").c_str(), 1); },
         "sub/registry", yields(A + "\n" + B + "\n"), noFile()},
        {"empty file", file(""), "registry", yields(A + "\n" + B + "\n"), yields("")},
        {"comments, blank lines, lines of three and five fields, junk", file(others), "registry",
         yields(others + A + "\n" + B + "\n"), yields(others)},
        {"our entries among foreign lines", file("# c\n" + kOldA + "\n" + F + "\n" + B + "\ntail\n"), "registry",
         yields("# c\n" + A + "\n" + F + "\n" + B + "\ntail\n"), yields("# c\n" + F + "\ntail\n")},
        {"CRLF lines", file("# c\r\n" + kOldA + "\r\n" + F + "\r\n"), "registry",
         yields("# c\r\n" + A + "\r\n" + F + "\r\n" + B + "\r\n"), yields("# c\r\n" + F + "\r\n")},
        {"last line without an end", file(F + "\n" + A), "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n")},
        {"mode 0600", file(F + "\n" + A + "\n", 0600), "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n")},
        {"another group",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n", 0640)(dir);
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown((dir / "registry").c_str(), 0, 4322), 0);
             }
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n")},
        {"symbolic link",
         [&](const fs::path& dir) {
             fs::create_directories(dir / "real");
             put(dir / "real/target", F + "\n" + A + "\n");
             fs::create_symlink("real/target", dir / "registry");
         },
         "real/target", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n")},
        {"link to a link",
         [&](const fs::path& dir) {
             put(dir / "target", F + "\n");
             fs::create_symlink(dir / "target", dir / "middle");
             fs::create_symlink("middle", dir / "registry");
         },
         "target", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n")},
        {"dangling link", [](const fs::path& dir) { fs::create_symlink("target", dir / "registry"); }, "target",
         yields(A + "\n" + B + "\n"), noFile()},
        {"dangling link into a missing folder", [](const fs::path& dir) { fs::create_symlink("nowhere/target", dir / "registry"); },
         "nowhere/target", fails("folder"), noFile()},
        {"link loop", [](const fs::path& dir) { fs::create_symlink("registry", dir / "registry"); }, "registry",
         fails("Too many levels of symbolic links"), fails("Too many levels of symbolic links")},
        {"a directory", [](const fs::path& dir) { fs::create_directories(dir / "registry"); }, "registry",
         fails("not a regular file"), fails("not a regular file")},
        {"a named pipe", [](const fs::path& dir) { ::mkfifo((dir / "registry").c_str(), 0644); }, "registry",
         fails("not a regular file"), fails("not a regular file")},
        {"a path through a file",
         [](const fs::path& dir) {
             put(dir / "file", "x");
             ::setenv("DD_PLATFORM_REGISTRY", (dir / "file/registry").c_str(), 1);
         },
         "file", fails("Not a directory"), fails("Not a directory")},
        // What the user may not do with its own registry or folder, it may
        // give itself the right to, all that a write needs at once; done, the
        // write keeps the lines that are not ours.
        {.name = "unreadable",
         .make = ours(F + "\n" + A + "\n", 0),
         .checked = "registry",
         .onRegister = fails(denied("read the registry", "rw", "registry")),
         .onUnregister = fails(denied("read the registry", "rw", "registry")),
         .unprivileged = true,
         .remedy = chmodOwn("u+rw", "registry"),
         .remedied = written},
        {.name = "read-only",
         .make = ours(F + "\n" + A + "\n", 0444),
         .checked = "registry",
         .onRegister = fails(denied("write the registry", "w", "registry")),
         .onUnregister = fails(denied("write the registry", "w", "registry")),
         .unprivileged = true,
         .remedy = chmodOwn("u+w", "registry"),
         .remedied = written},
        {.name = "unwritable folder",
         .make = ownFolder(F + "\n" + A + "\n", 0644, 0555),
         .checked = "registry",
         .onRegister = fails(folderDenied),
         .onUnregister = fails(folderDenied),
         .unprivileged = true,
         .remedy = chmodOwn("u+wx", ""),
         .remedied = written},
        {.name = "read-only, in an unwritable folder",
         .make = ownFolder(F + "\n", 0444, 0555),
         .checked = "registry",
         .onRegister = fails(folderDenied + " && " + chmodOwn("u+w", "registry")),
         .onUnregister = yields(F + "\n"),
         .unprivileged = true,
         .remedy = chmodOwn("u+wx", "") + " && " + chmodOwn("u+w", "registry"),
         .remedied = {F + "\n" + A + "\n" + B + "\n", ""}},
        {.name = "a folder that the user may not enter (0600)",
         .make = ownFolder(F + "\n" + A + "\n", 0644, 0600),
         .checked = "registry",
         .onRegister = fails(notEntered),
         .onUnregister = fails(notEntered),
         .unprivileged = true,
         .remedy = chmodOwn("u+wx", ""),
         .remedied = written},
        {.name = "no folder, in a folder that the user may not write",
         .make =
             [](const fs::path& dir) {
                 ::setenv("DD_PLATFORM_REGISTRY", (dir / "sub/registry").c_str(), 1);
                 ::chmod(dir.c_str(), 0555);
             },
         .checked = "sub/registry",
         .onRegister = fails("cannot create the folder " + (dir_ / "sub").string() + ": Permission denied; " + chmodOwn("u+wx", "")),
         .onUnregister = noFile(),
         .unprivileged = true,
         .remedy = chmodOwn("u+wx", ""),
         .remedied = {A + "\n" + B + "\n", ""}},
        // The user's own registry in a group that the user is not in, which a
        // copy cannot keep: given a group of the user's, after the rights of
        // the group that others lack are taken back.
        {.name = "the user's own registry, in another group",
         .make = inAnotherGroup(0644),
         .checked = "registry",
         .onRegister = ::geteuid() == 0 ? fails(groupNotKept + chgrp) : yields(F + "\n" + A + "\n" + B + "\n"),
         .onUnregister = ::geteuid() == 0 ? fails(groupNotKept + chgrp) : yields(F + "\n"),
         .unprivileged = true,
         .remedy = chgrp,
         .remedied = written},
        {.name = "the user's own registry, in another group that may read it",
         .make = inAnotherGroup(0640),
         .checked = "registry",
         .onRegister = ::geteuid() == 0 ? fails(groupNotKept + chmodOwn("g-r", "registry") + " && " + chgrp + readTaken)
                                        : yields(F + "\n" + A + "\n" + B + "\n"),
         .onUnregister = ::geteuid() == 0 ? fails(groupNotKept + chmodOwn("g-r", "registry") + " && " + chgrp + readTaken)
                                          : yields(F + "\n"),
         .unprivileged = true,
         .remedy = chmodOwn("g-r", "registry") + " && " + chgrp,
         .remedyNote = readTaken,
         .remedied = written},
        {.name = "the user's own registry, in another group that may read and run it",
         .make = inAnotherGroup(0650),
         .checked = "registry",
         .onRegister = ::geteuid() == 0 ? fails(groupNotKept + chmodOwn("g-rx", "registry") + " && " + chgrp + readRunTaken)
                                        : yields(F + "\n" + A + "\n" + B + "\n"),
         .onUnregister = ::geteuid() == 0 ? fails(groupNotKept + chmodOwn("g-rx", "registry") + " && " + chgrp + readRunTaken)
                                          : yields(F + "\n"),
         .unprivileged = true,
         .remedy = chmodOwn("g-rx", "registry") + " && " + chgrp,
         .remedyNote = readRunTaken,
         .remedied = written},
        // Others may read it, its group may not: with a group of the user's,
        // either that group's members or those of its own would read it
        // otherwise than before. No command.
        {.name = "the user's own registry, in another group that may not read it, though others may",
         .make = inAnotherGroup(0604),
         .checked = "registry",
         .onRegister = ::geteuid() == 0 ? fails(groupNotKept + "its group " + anotherGroupWord +
                                                " may not read it, though others may: a group of yours would keep that "
                                                "group's members from doing so, or else let those of the group " +
                                                anotherGroupWord + " read it; give it a group of yours")
                                        : yields(F + "\n" + A + "\n" + B + "\n"),
         .onUnregister = ::geteuid() == 0 ? fails(groupNotKept + "its group " + anotherGroupWord + " may not read it")
                                          : yields(F + "\n"),
         .unprivileged = true},
        // Root's, which only root's copy could keep, in the user's folder:
        // the user may remove it, else a registry of one's own.
        {"root's registry, which the user may not write", file(F + "\n" + A + "\n"), "registry",
         ::geteuid() == 0 ? fails(denied("write the registry", "", "registry") + "remove it (" + rmRegistry +
                                  "), or set DD_PLATFORM_REGISTRY to a registry of your own")
                          : yields(F + "\n" + A + "\n" + B + "\n"),
         ::geteuid() == 0 ? fails(denied("write the registry", "", "registry") + "remove it (" + rmRegistry + ")")
                          : yields(F + "\n"),
         true},
        {"root's registry, which the user may not read", file(F + "\n" + A + "\n", 0600), "registry",
         ::geteuid() == 0 ? fails(denied("read the registry", "", "registry") + "remove it (" + rmRegistry +
                                  "), or set DD_PLATFORM_REGISTRY to a registry of your own")
                          : yields(F + "\n" + A + "\n" + B + "\n"),
         ::geteuid() == 0 ? fails(denied("read the registry", "", "registry") + "remove it (" + rmRegistry + ")")
                          : yields(F + "\n"),
         true},
        // Where the user may not write the folder either, nothing is the user's to remove.
        {"root's registry, which the user may not write, in a folder that the user may not write",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             if (::geteuid() == 0) ::chmod(dir.c_str(), 0555);
         },
         "registry",
         ::geteuid() == 0 ? fails("; set DD_PLATFORM_REGISTRY to a registry of your own") : yields(F + "\n" + A + "\n" + B + "\n"),
         ::geteuid() == 0 ? fails("; set DD_PLATFORM_REGISTRY to a registry of your own") : yields(F + "\n"), true},
        {"a NUL byte", file(F + "\n" + std::string("x\0y\n", 4) + A + "\n"), "registry", fails("NUL byte"), fails("NUL byte")},
        {"a class id twice", file(F + "\n" + A + "\n" + kOldA + "\n"), "registry", fails("repeats the class id " + kA.str()),
         fails("repeats the class id")},
        {"a foreign class id twice", file(F + "\n" + F + "\n"), "registry", fails("line 2 repeats"), fails("line 2 repeats")},
        {"hard links",
         [&](const fs::path& dir) {
             put(dir / "registry", F + "\n" + A + "\n");
             fs::create_hard_link(dir / "registry", dir / "other");
         },
         "other", fails(twoLinks), fails(twoLinks)},
        {"lock held", file(F + "\n" + A + "\n"), "registry", fails("gave up after 0.3 s"), fails("gave up after 0.3 s"), false,
         true},
        {"a folder we may write and search but not read (0300)",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             ownedByNobody(dir / "registry");
             fs::permissions(dir, fs::perms::owner_write | fs::perms::owner_exec);
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n"), true},
        {"one byte more than the limit",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             ASSERT_EQ(::truncate((dir / "registry").c_str(), off_t(kRegistryMaxBytes + 1)), 0);
         },
         "registry", fails("registry: it holds more than 64 MiB (67108864 bytes), the most a registry may hold"),
         fails("it holds more than 64 MiB")},
        {"a named pipe as the lock file",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             ::mkfifo((dir / "registry.lock").c_str(), 0644);
         },
         "registry", fails("registry.lock is not a regular file"), fails("registry.lock is not a regular file")},
        {"a folder as the lock file",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             fs::create_directory(dir / "registry.lock");
         },
         "registry", fails("registry.lock is not a regular file"), fails("registry.lock is not a regular file")},
        // Said so before its owner is judged: no remedy removes it.
        {"another user's named pipe as the lock file",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             ::mkfifo((dir / "registry.lock").c_str(), 0644);
             ownedByNobody(dir / "registry.lock");
         },
         "registry", fails("its lock file " + (dir_ / "registry.lock").string() + " is not a regular file"),
         fails("its lock file " + (dir_ / "registry.lock").string() + " is not a regular file")},
        {"a link to the registry as the lock file",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             fs::create_symlink("registry", dir / "registry.lock");
         },
         "registry", fails("registry.lock is not a regular file (a symbolic link"), fails("registry.lock is not a regular file")},
        // A lock file that the user running cannot open: root's, which root
        // (refusing a folder of another user's) never uses, or the user's own.
        {"a lock file of root's, mode 0600, in the user's folder",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             ownedByNobody(dir / "registry");
             put(dir / "registry.lock", "");
             ::chmod((dir / "registry.lock").c_str(), 0600);
         },
         "registry",
         ::geteuid() == 0 ? fails("cannot open " + (dir_ / "registry.lock").string() +
                                  " (it belongs to uid 0 and has mode 0600): Permission denied; no writer uses it, since root "
                                  "never writes a registry in another user's folder: remove it, e.g. rm -f " +
                                  lockWord)
                          : yields(F + "\n" + A + "\n" + B + "\n"),
         ::geteuid() == 0 ? fails("since root never writes a registry in another user's folder: remove it")
                          : yields(F + "\n"),
         true},
        {"the user's own lock file, which the user may not read",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             ownedByNobody(dir / "registry");
             put(dir / "registry.lock", "");
             ownedByNobody(dir / "registry.lock");
             ::chmod((dir / "registry.lock").c_str(), 0200);
         },
         "registry",
         fails("(it belongs to uid " + std::to_string(::geteuid() == 0 ? kNobody : ::geteuid()) +
               " and has mode 0200): Permission denied; remove it, e.g. rm -f " + lockWord + ", when no writer runs"),
         fails("remove it, e.g. rm -f " + lockWord + ", when no writer runs"),
         true},
        {"a lock file made under umask 077",
         [&](const fs::path& dir) {
             file(A + "\n")(dir);
             ownedByNobody(dir / "registry");
             ServerModule m(kClasses, 2, serverAddress());
             const Result r = attempt(
                 [&] {
                     ::umask(077);
                     return m.unregisterServer();
                 },
                 true);
             EXPECT_EQ(r.hr, S_OK) << r.error;
             struct stat st {};
             EXPECT_EQ(::stat((dir / "registry.lock").c_str(), &st), 0);
             EXPECT_EQ(st.st_mode & 07777, 0600u);
             put(dir / "registry", F + "\n" + A + "\n");
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n"), true},
        {"another user's attempt, refused before it makes a lock file",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             ownedByNobody(dir / "registry");
             ServerModule m(kClasses, 2, serverAddress());
             const Result r = attempt([&] { return m.registerServer(); }, true, kSomeoneElse);
             if (::geteuid() == 0) {
                 EXPECT_NE(r.error.find("the folder " + dir.string() + " belongs to uid 65534"), std::string::npos) << r.error;
                 EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "registry.lock")));
             }
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n"), true},
        // The sweep removes only what a writer of ours could have made: not
        // another user's file, one with other links, or a folder.
        {"copies that writers which are gone left behind",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             put(dir / ("registry.tmp." + gone + ".0"), F + "\n" + A + "\n" + B + "\n");
             put(dir / ("registry.tmp." + gone + ".12"), F + "\n");
             if (::geteuid() == 0) {  // only root can give a file to another user
                 put(dir / theirs, "another user's\n");
                 EXPECT_EQ(::chown((dir / theirs).c_str(), kNobody, ddsupport::groupOf(kNobody)), 0);
             }
             put(dir / linked, "linked\n");
             fs::create_hard_link(dir / linked, dir / "linked-elsewhere");
             fs::create_directory(dir / folderCopy);
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n"), false, false, nullptr, false, {},
         [&] {
             std::vector<std::string> stays = ::geteuid() == 0 ? std::vector<std::string>{theirs} : std::vector<std::string>{};
             stays.insert(stays.end(), {linked, "linked-elsewhere", folderCopy});
             return stays;
         }()},
        // A copy's name cannot be taken ahead to stop the writer.
        {"names of copies made ahead for this writer",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             for (const std::string& name : plantedForUs) put(dir / name, "planted\n");
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n"), false, false, nullptr, false, {},
         plantedForUs},
        {"read-only in a read-only folder, registered already",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n" + B + "\n", 0444)(dir);
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), fails("cannot write the registry"), true},
        {"read-only in a read-only folder, not registered",
         [&](const fs::path& dir) {
             file(F + "\n", 0444)(dir);
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         },
         "registry", fails("cannot write the registry"), yields(F + "\n"), true},
        {"a path ending in /", [](const fs::path& dir) { ::setenv("DD_PLATFORM_REGISTRY", (dir / "sub/").c_str(), 1); }, "sub",
         fails("its last part is empty, so it names a folder"), fails("its last part is empty")},
        {"a path ending in /..", [](const fs::path& dir) { ::setenv("DD_PLATFORM_REGISTRY", (dir / "sub/..").c_str(), 1); },
         "sub", fails("its last part is '..'"), fails("its last part is '..'")},
        {"a link to a path ending in /", [](const fs::path& dir) { fs::create_symlink("nowhere/", dir / "registry"); }, "nowhere",
         fails("nowhere/': its last part is empty"), fails("its last part is empty")},
        {"lock timeout inf", file(F + "\n" + A + "\n"), "registry",
         fails("DD_PLATFORM_REGISTRY_LOCK_TIMEOUT='inf' is no number of seconds from 0 to 86400"), fails("'inf'"), false,
         false, "inf"},
        {"lock timeout 1s, lock held", file(F + "\n" + A + "\n"), "registry", fails("'1s' is no number"),
         fails("'1s' is no number"), false, true, "1s"},
        {"lock timeout -1", file(F + "\n" + A + "\n"), "registry", fails("'-1' is no number"), fails("'-1'"), false, false,
         "-1"},
        {"lock timeout in hex after a blank, lock held", file(F + "\n" + A + "\n"), "registry",
         fails("' 0x1p-1' is no number"), fails("' 0x1p-1'"), false, true, " 0x1p-1"},
        {"lock timeout 1e300", file(F + "\n" + A + "\n"), "registry", fails("'1e300' is no number"), fails("'1e300'"),
         false, false, "1e300"},
        {"lock timeout beyond a day", file(F + "\n" + A + "\n"), "registry", fails("'86400.5' is no number"),
         fails("'86400.5'"), false, false, "86400.5"},
        {"lock timeout a day", file(F + "\n" + A + "\n"), "registry", yields(F + "\n" + A + "\n" + B + "\n"),
         yields(F + "\n"), false, false, "86400"},
        {"lock timeout 0, lock held", file(F + "\n" + A + "\n"), "registry", fails("gave up after 0 s"),
         fails("gave up after 0 s"), false, true, "0"},
        {"lock timeout .25, lock held", file(F + "\n" + A + "\n"), "registry", fails("gave up after .25 s"),
         fails("gave up after .25 s"), false, true, ".25"},
        // The rows from here on need extended attributes and ACLs.
        {"an ACL whose mask hides the owning group's bits",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n", 0640)(dir);
             ownedByNobody(dir / "registry");
             setXattr(dir / "registry", "system.posix_acl_access",
                      acl({{kUserObj, 6, kNoId}, {kGroupObj, 0, kNoId}, {kGroup, 6, 4322}, {kMask, 4, kNoId}, {kOther, 0, kNoId}}));
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n"), true, false, nullptr, true},
        // user.* and the ACL are kept; trusted.* (set where we are root) only
        // by root, who alone sees them; security.* is the system's.
        {"extended attributes, written by their owner",
         [&](const fs::path& dir) {
             attributes(dir);
             ownedByNobody(dir / "registry");
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n"), true, false, nullptr, true,
         asRoot({"trusted.origin", "security.origin"})},
        {"extended attributes, written by root", attributes, "registry", yields(F + "\n" + A + "\n" + B + "\n"),
         yields(F + "\n"), false, false, nullptr, true, asRoot({"security.origin"})},
        {"no ACL, in a folder that gives new files one",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             setXattr(dir, "system.posix_acl_default",
                      acl({{kUserObj, 7, kNoId}, {kGroupObj, 5, kNoId}, {kGroup, 7, 4322}, {kMask, 7, kNoId}, {kOther, 5, kNoId}}));
         },
         "registry", yields(F + "\n" + A + "\n" + B + "\n"), yields(F + "\n"), false, false, nullptr, true},
    };
    const bool xattrs = xattrsSupported(dir_);
    for (const Row& row : rows) {
        if (row.xattrs && !xattrs) GTEST_SKIP() << "files in " << dir_ << " take no extended attributes or ACLs: skipped from \"" << row.name << "\" on";
        check(row, true, row.onRegister);
        check(row, false, row.onUnregister);
    }
    if (!whyNoRootsAttributes.empty()) GTEST_SKIP() << "not run: the rows of root's attributes: " << whyNoRootsAttributes;
}

// Processes that register and unregister classes of their own at once, while
// the lock file is left alone, kept being removed, or is a link to the
// registry: a writer that fails says why and replaces nothing (no look shows
// an entry whose add failed), and a reader never sees a file that is half
// written. Unless the lock file is removed, no entry is lost (every add that
// succeeded stays, every remove that succeeded holds); while it is, a writer
// stopped between its last check and its rename may undo another's change.
TEST_F(RegistryTest, WritersAtOnceLoseNoEntryUnlessTheLockFileIsRemoved) {
    enum class Attack { none, lockRemoved, lockLinkToRegistry };
    struct Case {
        const char* name;
        Attack attack;
        const char* refusal;  // what every failure says; none may fail without one
        bool losesNone;       // else the registry holds only entries of adds that succeeded
    };
    const Case cases[] = {
        {"lock left alone", Attack::none, nullptr, true},
        {"lock file removed again and again", Attack::lockRemoved, "was removed or replaced", false},
        {"lock file a link to the registry", Attack::lockLinkToRegistry, "registry.lock is not a regular file", true},
    };
    constexpr int kWriters = 6, kCycles = 20;
    lockTimeout_.set("60");
    auto entry = [](int w, int c) {
        RegistryEntry e{{}, "Writer." + std::to_string(w) + "." + std::to_string(c), "/srv/writer.so", "Both"};
        char id[40];
        std::snprintf(id, sizeof id, "44444444-0000-0000-%04d-%012d", w, c);
        EXPECT_TRUE(Guid::tryParse(id, e.clsid)) << id;
        return e;
    };
    auto lineOf = [](const RegistryEntry& e) { return e.clsid.str() + "\t" + e.name + "\t/srv/writer.so\tBoth"; };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        emptyFolder();
        fs::create_directories(fs::path(path_).parent_path());
        put(path_, kForeign + "\n");
        const std::string lockFile = path_ + ".lock";
        if (k.attack == Attack::lockLinkToRegistry) fs::create_symlink(path_, lockFile);
        pid_t saboteur = -1;
        if (k.attack == Attack::lockRemoved) {
            saboteur = ::fork();
            if (saboteur == 0)
                for (;;) {
                    ::unlink(lockFile.c_str());
                    ::usleep(2000);
                }
        }
        // Writer w adds its entries (w, c) and removes each even one after the
        // next is added; it reports each step: "A c +", "R c -why", "! fault".
        std::vector<pid_t> writers;
        std::vector<int> reports;
        for (int w = 0; w < kWriters; ++w) {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                std::string out;
                for (int c = 0; c < kCycles; ++c) {
                    for (const bool adding : {true, false}) {
                        if (!adding && c % 2 == 0) continue;
                        const RegistryEntry e = entry(w, adding ? c : c - 1);
                        out += std::string(adding ? "A " : "R ") + std::to_string(adding ? c : c - 1) + " ";
                        try {
                            if (adding) registryAdd(e);
                            else registryRemove(e.clsid);
                            const bool there = registryFind(e.clsid) == e;
                            out += there == adding || !k.losesNone ? "+\n" : "+\n! read back wrong after the change\n";
                        } catch (const RegistryError& x) {
                            out += std::string("-") + x.what() + "\n";
                        } catch (const std::exception& x) {
                            out += std::string("-\n! ") + x.what() + "\n";
                        }
                    }
                }
                ssize_t n = ::write(fds[1], out.data(), out.size());
                ::_exit(n == ssize_t(out.size()) ? 0 : 1);
            }
            ::close(fds[1]);
            writers.push_back(pid);
            reports.push_back(fds[0]);
        }
        // Read while they write: each look is whole lines, each of them known.
        std::vector<std::string> known = {kForeign};
        for (int w = 0; w < kWriters; ++w)
            for (int c = 0; c < kCycles; ++c) known.push_back(lineOf(entry(w, c)));
        std::vector<std::string> said(writers.size());
        std::string badLook;
        std::set<std::string> seen;
        for (size_t w = 0; w < writers.size(); ++w) {
            // Until the writer ends, and once after: a loaded machine may run
            // the writers to their end before the first look.
            for (bool running = true; running;) {
                running = ::waitpid(writers[w], nullptr, WNOHANG) == 0;
                const std::string bytes = slurp(path_);
                std::istringstream in(bytes);
                bool whole = !bytes.empty() && bytes.back() == '\n';
                for (std::string line; std::getline(in, line); seen.insert(line))
                    whole = whole && std::find(known.begin(), known.end(), line) != known.end();
                if (!whole && badLook.empty()) badLook = bytes;
            }
            said[w] = drain(reports[w]);
        }
        if (saboteur > 0) {
            ::kill(saboteur, SIGKILL);
            ::waitpid(saboteur, nullptr, 0);
        }
        EXPECT_EQ(badLook, "") << "a look at the registry found it half written";

        // What the reports say the registry must hold.
        std::vector<std::string> expected = {kForeign}, added = {kForeign}, failedAdds;
        size_t failures = 0;
        for (int w = 0; w < kWriters; ++w) {
            std::map<int, bool> there;
            std::istringstream in(said[size_t(w)]);
            int steps = 0;
            for (std::string line; std::getline(in, line); ++steps) {
                ASSERT_FALSE(line.empty());
                ASSERT_NE(line[0], '!') << "writer " << w << ": " << line.substr(1);
                const size_t sign = line.find(' ', 2) + 1;
                const int c = std::stoi(line.substr(2));
                if (line[sign] == '-') {
                    ++failures;
                    EXPECT_TRUE(k.refusal && line.find(k.refusal) != std::string::npos) << "writer " << w << ": " << line;
                    if (line[0] == 'A') failedAdds.push_back(lineOf(entry(w, c)));
                } else {
                    there[c] = line[0] == 'A';
                    if (line[0] == 'A') added.push_back(lineOf(entry(w, c)));
                }
            }
            EXPECT_EQ(steps, kCycles + kCycles / 2) << "writer " << w << " said " << said[size_t(w)];
            for (const auto& [c, is] : there)
                if (is) expected.push_back(lineOf(entry(w, c)));
        }
        std::vector<std::string> found;
        std::istringstream in(slurp(path_));
        for (std::string line; std::getline(in, line);) found.push_back(line);
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        for (const std::string& line : failedAdds) EXPECT_EQ(seen.count(line), 0u) << "an add that failed was written: " << line;
        if (k.losesNone) {
            EXPECT_EQ(found, expected);
        } else {
            EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a line twice";
            for (const std::string& line : found)
                EXPECT_NE(std::find(added.begin(), added.end(), line), added.end()) << "not added, or its add failed: " << line;
        }
        EXPECT_EQ(slurp(path_).rfind(kForeign + "\n", 0), 0u);
        if (k.attack == Attack::lockLinkToRegistry) {
            EXPECT_EQ(failures, size_t(kWriters * kCycles));  // every add; removes of nothing succeed
        }
    }
}

// A writer in a child process, adding one entry; it reports "ok" or why not.
struct Writer {
    pid_t pid = -1;
    int report = -1;
};

// A writer that does not share the lock that we hold through `ours`.
Writer startWriter(const RegistryEntry& entry, FileDescriptor& ours) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ours.reset();
        // Ready: from now on a descriptor of the lock file is the writer's own.
        if (::write(fds[1], "R", 1) != 1) ::_exit(1);
        std::string out = "ok";
        try {
            registryAdd(entry);
        } catch (const std::exception& e) {
            out = e.what();
        }
        ::_exit(::write(fds[1], out.data(), out.size()) == ssize_t(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    char ready = 0;
    if (::read(fds[0], &ready, 1) != 1 || ready != 'R') ADD_FAILURE() << "the writer did not start";
    return {pid, fds[0]};
}

// What the writer reported once it ended, and the processor time it used.
std::string finish(const Writer& w, std::chrono::microseconds& cpu) {
    const std::string said = drain(w.report);
    rusage usage{};
    int status = 0;
    ::wait4(w.pid, &status, 0, &usage);
    cpu = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return said;
}

// A writer waits for the lock that we hold, having opened the lock file, when
// the lock file is removed or replaced, or the registry's folder removed; then
// we release it, or keep it until the writer ends. The writer locks the lock
// file that has the name now (it checks the name once it got the lock), a
// folder that is gone fails at once rather than being waited for, and one
// replaced is left for the folder that the path leads to now.
TEST_F(RegistryTest, AWriterWaitingForTheLockLocksTheLockFileThatHasTheNameNow) {
    const std::string folder = fs::path(path_).parent_path().string(), lockFile = path_ + ".lock";
    const RegistryEntry entry{kA, "Lib.A", "/srv/a.so", "Both"};
    const std::string line = kA.str() + "\tLib.A\t/srv/a.so\tBoth\n";
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        const char* says;       // "ok", or a part of the reason
        const char* registry;  // what the registry holds after; null: no registry
        bool holderLetsGo = true;  // else we hold the lock until the writer ends
    };
    auto removeFolder = [&] {
        ASSERT_TRUE(fs::remove(lockFile));
        ASSERT_TRUE(fs::remove(path_));
        ASSERT_TRUE(fs::remove(folder));
    };
    const fs::path moved = dir_ / "moved";
    // The new folder, whole with its registry in it, and the old swap names
    // in one step: a writer that looks at any moment finds one of the two.
    auto replaceFolder = [&] {
        const fs::path whole = dir_ / "whole";
        fs::create_directory(whole);
        put((whole / "registry").string(), kForeign + "\n");
        ASSERT_EQ(::renameat2(AT_FDCWD, whole.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE), 0) << std::strerror(errno);
        fs::rename(whole, moved);
    };
    const Case cases[] = {
        {"lock file left alone", [] {}, "ok", "both"},
        {"lock file removed", [&] { ASSERT_EQ(::unlink(lockFile.c_str()), 0); }, "ok", "both"},
        {"lock file replaced",
         [&] {
             ASSERT_EQ(::unlink(lockFile.c_str()), 0);
             put(lockFile, "");
         },
         "ok", "both"},
        {"folder removed", removeFolder, "cannot lock the registry", nullptr},
        // Were the folder not noticed, the writer would wait out the timeout
        // and blame the holder.
        {"folder removed, the holder keeping the lock", removeFolder, "cannot lock the registry", nullptr, false},
        // The change goes where the path leads once the lock is taken.
        {"folder replaced", replaceFolder, "ok", "both"},
        {"folder replaced, the holder keeping the lock", replaceFolder, "ok", "both", false},
    };
    // Swapping two folders in one step is the file system's to allow.
    emptyFolder();
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    const bool swaps = ::renameat2(AT_FDCWD, (dir_ / "a").c_str(), AT_FDCWD, (dir_ / "b").c_str(), RENAME_EXCHANGE) == 0;
    const std::string noSwap = std::strerror(errno);
    lockTimeout_.set("3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!swaps && std::string(c.name).rfind("folder replaced", 0) == 0) continue;
        emptyFolder();
        fs::create_directories(folder);
        put(path_, kForeign + "\n");
        FileDescriptor held(::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644));
        ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
        const Writer w = startWriter(entry, held);
        ASSERT_GT(w.pid, 0);
        EXPECT_TRUE(ddsupport::opensWithin(w.pid, lockFile, std::chrono::seconds(20))) << "the writer never opened the lock file";
        c.meanwhile();
        if (c.holderLetsGo) held.reset();
        std::chrono::microseconds cpu{};
        const std::string said = finish(w, cpu);
        held.reset();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // Waiting is sleeping: far less than the 3 s the lock could be waited for.
        EXPECT_LT(cpu, std::chrono::milliseconds(1000));
        if (c.registry) {
            EXPECT_EQ(slurp(path_), kForeign + "\n" + line);
        } else {
            EXPECT_NE(said.find("its folder " + folder + " was removed"), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(folder));
        }
        if (fs::exists(moved)) {
            EXPECT_EQ(slurp((moved / "registry").string()), kForeign + "\n") << "the folder moved away was changed";
        }
    }
    if (!swaps) GTEST_SKIP() << "not run: the cases of a folder replaced, as " << dir_ << " swaps no two folders in one step: " << noSwap;
}

// Sets a hook of the tests for the scope, and resets it whatever the assertions.
struct ScopedHook {
    ScopedHook(std::function<void()>& hook, std::function<void()> f) : hook_(hook) { hook_ = std::move(f); }
    ~ScopedHook() { hook_ = nullptr; }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    std::function<void()>& hook_;
};

// A writer whose lock file is removed or replaced while it holds the lock
// (another writer may lock the new one and write meanwhile) checks right
// before it replaces the registry, replaces nothing and fails.
TEST_F(RegistryTest, AWriterWhoseLockFileGoesWhileHeldReplacesNothing) {
    const std::string lockFile = path_ + ".lock";
    struct Case {
        const char* name;
        std::function<void()> whileLocked;
        bool replaces;
    };
    const Case cases[] = {
        {"left alone", [] {}, true},
        {"removed", [&] { ASSERT_EQ(::unlink(lockFile.c_str()), 0); }, false},
        {"replaced",
         [&] {
             ASSERT_EQ(::unlink(lockFile.c_str()), 0);
             put(lockFile, "");
         },
         false},
        {"renamed over by another file",
         [&] {
             put(lockFile + ".new", "");
             ASSERT_EQ(::rename((lockFile + ".new").c_str(), lockFile.c_str()), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        fs::create_directories(fs::path(path_).parent_path());
        put(path_, kForeign + "\n");
        const Snapshot before = snapshot(path_);
        ScopedHook hook(registry_detail::whileLockedForTests, c.whileLocked);
        try {
            registryAdd({kA, "Lib.A", "/srv/a.so", "Both"});
            EXPECT_TRUE(c.replaces) << "the registry was replaced";
        } catch (const RegistryError& e) {
            EXPECT_FALSE(c.replaces) << e.what();
            EXPECT_NE(std::string(e.what()).find("was removed or replaced while this process held it"), std::string::npos)
                << e.what();
            EXPECT_TRUE(snapshot(path_) == before);
        }
        EXPECT_EQ(registryFind(kA).has_value(), c.replaces);
    }
}

// The registry's folder replaced by another once a writer holds the lock: at
// its look after the lock, the writer tries again where the path leads, ten
// times at most; right before its rename, it replaces nothing and fails. No
// folder moved away is changed.
TEST_F(RegistryTest, AWriterWhoseFolderIsReplacedOnceLockedWritesOnlyWhereThePathLeads) {
    const fs::path folder = fs::path(path_).parent_path();
    const std::string line = kA.str() + "\tLib.A\t/srv/a.so\tBoth\n";
    struct Case {
        const char* name;
        std::function<void()>& hook;
        int replacements;  // how many of the hook's calls replace the folder
        int calls;         // how many calls the hook gets
        const char* fails;  // a part of the reason; null: the registry at the path now is written
    };
    const Case cases[] = {
        {"replaced once, after the lock", registry_detail::whileLockedForTests, 1, 2, nullptr},
        {"replaced each time, after the lock", registry_detail::whileLockedForTests, 20, 11,
         "was moved or replaced each time this process locked it; the registry was left as it was"},
        {"replaced right before the rename", registry_detail::beforeRenameForTests, 1, 1,
         "was moved or replaced while this process held its lock; the registry was left as it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        fs::create_directories(folder);
        put(path_, kForeign + "\n");
        int calls = 0;
        ScopedHook hook(c.hook, [&] {
            if (calls++ >= c.replacements) return;
            fs::rename(folder, dir_ / ("moved" + std::to_string(calls)));
            fs::create_directory(folder);
            put(path_, kForeign + "\n");
        });
        try {
            registryAdd({kA, "Lib.A", "/srv/a.so", "Both"});
            EXPECT_EQ(c.fails, nullptr) << "the registry was replaced";
        } catch (const RegistryError& e) {
            ASSERT_NE(c.fails, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find("its folder " + folder.string() + " " + c.fails), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(slurp(path_), kForeign + "\n" + (c.fails ? "" : line));
        for (int i = 1; i <= std::min(calls, c.replacements); ++i)
            EXPECT_EQ(slurp(dir_ / ("moved" + std::to_string(i)) / "registry"), kForeign + "\n") << "moved" << i;
    }
}

// A seccomp filter: the first of the system calls `kill` kills the process;
// with noUnnamedFiles, opening an unnamed file (O_TMPFILE) fails with
// EOPNOTSUPP, as on a file system that has none. False when it cannot be set.
bool filterSystemCalls(const std::vector<long>& kill, bool noUnnamedFiles) {
    constexpr uint32_t kUnnamed = O_TMPFILE & ~O_DIRECTORY;
    constexpr uint32_t kFlagsLow = offsetof(seccomp_data, args[2]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
    std::vector<sock_filter> code = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (long nr : kill) {
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(nr), 0, 1));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    if (noUnnamedFiles) {
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(__NR_openat), 0, 4));
        code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlagsLow));
        code.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kUnnamed));
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUnnamed, 0, 1));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP));
    }
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A writer under umask 077 is killed at each step of making the lock file,
// made without a name or, on a file system without unnamed files, under a
// temporary one: any lock file it leaves has mode 0600 from the moment it has
// its name, and the next register works and removes what was left. Not
// killed, it writes the registry and leaves only the lock file.
TEST_F(RegistryTest, AWriterKilledWhileMakingTheLockFileLocksNoOneOut) {
    struct Moment {
        const char* name;
        std::vector<long> calls;
    };
    const Moment moments[] = {
        {"giving it its mode", {
#ifdef __NR_fchmod
                                   __NR_fchmod,
#endif
                                   __NR_fchmodat}},
        {"giving it its name", {
#ifdef __NR_link
                                   __NR_link,
#endif
                                   __NR_linkat}},
        {"not killed", {}},
    };
    const std::string folder = fs::path(path_).parent_path().string(), lockFile = path_ + ".lock";
    for (const bool unnamed : {true, false}) {
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(m.name) + (unnamed ? "" : ", on a file system without unnamed files"));
            emptyFolder();
            fs::create_directories(folder);
            put(path_, kForeign + "\n");
            const Snapshot before = snapshot(path_);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::umask(077);
                if (!filterSystemCalls(m.calls, !unnamed)) ::_exit(3);
                try {
                    registryAdd({kA, "Lib.A", "/srv/a.so", "Both"});
                } catch (...) {
                    ::_exit(2);
                }
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no seccomp filter can be set here";
            struct stat st {};
            if (m.calls.empty()) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                EXPECT_EQ(slurp(path_), kForeign + "\n" + kA.str() + "\tLib.A\t/srv/a.so\tBoth\n");
                ASSERT_EQ(::lstat(lockFile.c_str(), &st), 0);
                std::vector<std::string> names;
                for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
                std::sort(names.begin(), names.end());
                EXPECT_EQ(names, (std::vector<std::string>{"registry", "registry.lock"}));
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "not killed at that step: " << status;
                EXPECT_TRUE(snapshot(path_) == before);
            }
            if (::lstat(lockFile.c_str(), &st) == 0) {
                EXPECT_EQ(st.st_mode & 07777, 0600u);
                EXPECT_EQ(st.st_uid, ::geteuid());
            }
            registryAdd({kB, "Lib.B", "/srv/b.so", "Both"});
            for (const auto& e : fs::directory_iterator(folder))
                EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << "left behind: " << e.path();
        }
    }
}

// With no home folder (HOME unset, no user database entry for the uid) there
// is no default registry: every operation refuses and says what to set, and
// nothing is made under /tmp, where another user could plant a registry.
TEST_F(RegistryTest, NoHomeFolderNoRegistry) {
    if (const std::string why = ddsupport::whyNotRoot("to run as an uid that the user database does not know"); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = serverPlace().why; !why.empty()) GTEST_SKIP() << why;
    uid_t homeless = 3000000;
    while (::getpwuid(homeless)) ++homeless;
    const Snapshot tmp0 = snapshot("/tmp/.ddplatform"), registry0 = snapshot("/tmp/.ddplatform/registry");
    ScopedEnv home("HOME", std::nullopt);
    registry_.set(std::nullopt);
    const void* server = serverAddress();
    const Result r = attempt(
        [server] {
            ServerModule m(kClasses, 2, server);
            const std::pair<const char*, std::function<void()>> ops[] = {
                {"path", [] { registryPath(); }},
                {"entries", [] { registryEntries(); }},
                {"find by name", [] { registryFindByName("Lib.A"); }},
                {"add", [] { registryAdd({kA, "Lib.A", "/srv/a.so", "Both"}); }},
                {"remove", [] { registryRemove(kA); }},
                {"register", [&] {
                     if (m.registerServer() != SELFREG_E_CLASS) throw std::logic_error("registered");
                     throw RegistryError(takeErrorInfo());
                 }},
            };
            setErrorInfo(outcomes(ops));
            return S_OK;
        },
        true, homeless);
    ASSERT_EQ(r.hr, S_OK) << r.error;
    std::istringstream lines(r.error);
    int ops = 0;
    for (std::string line; std::getline(lines, line); ++ops)
        EXPECT_NE(line.find(": cannot find the registry: there is no home folder"), std::string::npos) << line;
    EXPECT_EQ(ops, 6) << r.error;
    EXPECT_NE(r.error.find("set DD_PLATFORM_REGISTRY"), std::string::npos) << r.error;
    EXPECT_TRUE(snapshot("/tmp/.ddplatform") == tmp0);
    EXPECT_TRUE(snapshot("/tmp/.ddplatform/registry") == registry0);
}

// What register makes, no one else may write, whatever the umask or an ACL
// that the folder gives new files: folders 0755, the registry and its lock
// file 0644 and 0600, so that the next run does not refuse them.
TEST_F(RegistryTest, WhatRegisterMakesNoOneElseMayWrite) {
    struct Case {
        const char* name;
        bool defaultAcl;
    };
    const Case cases[] = {{"umask 0", false}, {"umask 0, a folder whose ACL lets a group write what is made in it", true}};
    const fs::path registry = dir_ / "a" / "b" / "registry";
    registry_.set(registry.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        if (c.defaultAcl) {
            if (!xattrsSupported(dir_)) GTEST_SKIP() << "files in " << dir_ << " take no ACLs";
            setXattr(dir_, "system.posix_acl_default",
                     acl({{kUserObj, 7, kNoId}, {kGroupObj, 7, kNoId}, {kGroup, 7, 4322}, {kMask, 7, kNoId}, {kOther, 7, kNoId}}));
        }
        const mode_t umask0 = ::umask(0);
        try {
            registryAdd({kA, "Lib.A", "/srv/a.so", "Both"});
        } catch (const RegistryError& e) {
            ADD_FAILURE() << e.what();
        }
        ::umask(umask0);
        for (const auto& [p, mode] : {std::pair{dir_ / "a", 0755u}, std::pair{dir_ / "a" / "b", 0755u}, std::pair{registry, 0644u},
                                      std::pair{fs::path(registry.string() + ".lock"), 0600u}}) {
            struct stat st {};
            ASSERT_EQ(::lstat(p.c_str(), &st), 0) << p;
            EXPECT_EQ(st.st_mode & 07777, mode) << p;
            EXPECT_EQ(st.st_uid, ::geteuid()) << p;
        }
        EXPECT_NO_THROW(registryAdd({kB, "Lib.B", "/srv/b.so", "Both"}));
        EXPECT_EQ(registryEntries().size(), 2u);
    }
}

// A folder that register makes is judged again once opened: another user's
// folder, or a link, swapped in between making it and opening it is refused,
// and keeps its owner, mode and what it holds; no registry is made.
TEST_F(RegistryTest, AFolderSwappedInAfterItIsMadeIsRefused) {
    if (const std::string why = ddsupport::whyNotRoot("to give the folder swapped in another owner"); !why.empty())
        GTEST_SKIP() << why;
    const fs::path theirs = dir_ / "theirs", outer = dir_ / "new", inner = outer / "inner";
    struct Case {
        const char* name;
        fs::path registry, swapped;
        bool asLink;
        std::string says;
    };
    const Case cases[] = {
        {"the registry's folder", outer / "registry", outer, false,
         "its folder " + outer.string() + " belongs to uid 65534"},
        {"a folder on the way", inner / "registry", outer, false,
         "the folder " + outer.string() + " belongs to uid 65534"},
        {"a link to another user's folder", outer / "registry", outer, true, "cannot create the folder " + outer.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolder();
        fs::create_directories(theirs);
        put(theirs / "file", "theirs\n");
        ASSERT_EQ(::chmod(theirs.c_str(), 0700), 0);
        ASSERT_EQ(::chown(theirs.c_str(), kNobody, ddsupport::groupOf(kNobody)), 0);
        ASSERT_EQ(::chown((theirs / "file").c_str(), kNobody, ddsupport::groupOf(kNobody)), 0);
        registry_.set(c.registry.string());
        bool swapped = false;
        ScopedHook hook(registry_detail::afterMakingFolderForTests, [&] {
            if (swapped) return;
            swapped = true;
            ASSERT_EQ(::rmdir(c.swapped.c_str()), 0);
            if (c.asLink) fs::create_symlink(theirs, c.swapped);
            else ASSERT_EQ(::rename(theirs.c_str(), c.swapped.c_str()), 0);
        });
        const fs::path now = c.asLink ? theirs : c.swapped;
        try {
            registryAdd({kA, "Lib.A", "/srv/a.so", "Both"});
            ADD_FAILURE() << "registered";
        } catch (const RegistryError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_TRUE(swapped);
        struct stat st {};
        ASSERT_EQ(::lstat(now.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(now)) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"file"});
        EXPECT_EQ(slurp(now / "file"), "theirs\n");
    }
}

TEST_F(RegistryTest, OneClassThatCannotBeStoredChangesNoClass) {
    fs::create_directories(fs::path(path_).parent_path());
    put(path_, kForeign + "\n" + kOldA + "\n");
    const ServerClass classes[] = {{kA, "Lib.A", "Apartment", noCreate}, {kB, "Lib\tB", "Apartment", noCreate}};
    ServerModule m(classes, 2, reinterpret_cast<const void*>(&noCreate));
    EXPECT_EQ(m.registerServer(), SELFREG_E_CLASS);
    EXPECT_NE(takeErrorInfo().find("class name 'Lib\\x09B' holds a tab"), std::string::npos);
    EXPECT_EQ(slurp(path_), kForeign + "\n" + kOldA + "\n");
    EXPECT_EQ(takeErrorInfo(), "");  // taking clears
}

// Memory running out while the registry is parsed is a RegistryError naming
// the file, for lookups and updates alike (in a child whose address space is
// cut to a little more than it uses; not under AddressSanitizer, which
// reserves far more).
TEST_F(RegistryTest, RunningOutOfMemoryIsARegistryError) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
    fs::create_directories(fs::path(path_).parent_path());
    put(path_, std::string(8000000, '\n'));  // 8 MB of empty lines, each some 200 bytes once parsed
    const Snapshot before = snapshot(path_);
    const Result r = inChild([&] {
            long pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
            const rlimit limit{room, room};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) throw std::runtime_error("setrlimit failed");
            const std::pair<const char*, std::function<void()>> ops[] = {
                {"entries", [] { registryEntries(); }},
                {"add", [] { registryAdd({kA, "Lib.A", "/srv/a.so", "Both"}); }},
            };
            setErrorInfo(outcomes(ops));
            return S_OK;
        });
    EXPECT_EQ(r.error, "entries: cannot read the registry " + path_ + ": Cannot allocate memory\nadd: cannot read the registry " +
                           path_ + ": Cannot allocate memory\n");
    EXPECT_TRUE(snapshot(path_) == before);
}

// A link whose size the system does not tell (those of /proc tell 0) is read
// whole however long its target, and a registry whose name leaves no room for
// a lock file's is still looked up.
TEST_F(RegistryTest, LongLinkTargetsAndNamesAreReadWhole) {
    fs::path deep = dir_;
    for (char c : {'a', 'b', 'c'}) deep /= std::string(150, c);
    fs::create_directories(deep);
    {
        const ddsupport::ScopedWorkingFolder in(deep.string());
        registry_.set("/proc/self/cwd/registry");
        registryAdd({kA, "Lib.A", "/srv/a.so", "Both"});
    }
    EXPECT_EQ(slurp(deep / "registry"), kA.str() + "\tLib.A\t/srv/a.so\tBoth\n");

    const fs::path longName = dir_ / std::string(252, 'r');
    put(longName, kForeign + "\n");
    registry_.set(longName.string());
    EXPECT_EQ(registryEntries().size(), 1u);
    EXPECT_FALSE(registryFind(kA));
}

// Each lookup of a registry that cannot be read or parsed says why, naming the
// file, and leaves it as it was. Where the user's own registry or folder
// refuses it, the remedy that ends the refusal, followed in a shell as that
// user, makes each work.
TEST_F(RegistryTest, LookupsOfARegistryThatCannotBeReadSaySo) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string says;
        std::string remedy = "";  // run as an ordinary user, who then follows it
    };
    const fs::path sub = fs::path(path_).parent_path();
    const std::string quoted = platform::shellQuotedPath(path_).value(), quotedSub = platform::shellQuotedPath(sub.string()).value();
    // The user's own registry in its own folder, with these modes.
    auto own = [&](mode_t mode, mode_t folderMode) {
        return [=, this] {
            put(path_, kForeign + "\n");
            ownedByNobody(sub);
            ownedByNobody(path_);
            ::chmod(path_.c_str(), mode);
            ::chmod(sub.c_str(), folderMode);
        };
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(path_); }, "cannot read the registry " + path_ + ": not a regular file"},
        {"a NUL byte", [&] { put(path_, kForeign + "\n" + std::string("\0", 1)); }, path_ + ": a NUL byte at offset"},
        {"one byte more than the limit",
         [&] {
             put(path_, kForeign + "\n");
             ASSERT_EQ(::truncate(path_.c_str(), off_t(kRegistryMaxBytes + 1)), 0);
         },
         "cannot read the registry " + path_ + ": it holds more than 64 MiB (67108864 bytes)"},
        {"the user's own registry, which it may not read", own(0, 0755),
         "cannot read the registry " + path_ + ": Permission denied; chmod u+r " + quoted, "chmod u+r " + quoted},
        {"the user's own folder, which it may not enter", own(0644, 0),
         "cannot read the registry " + path_ + ": cannot enter the folder " + sub.string() + ": Permission denied; chmod u+x " +
             quotedSub,
         "chmod u+x " + quotedSub},
    };
    const std::pair<const char*, std::function<void()>> lookups[] = {
        {"entries", [] { registryEntries(); }},
        {"find", [] { registryFind(kA); }},
        {"find by name", [] { registryFindByName("Lib.A"); }},
        {"name clashes", [] { registryNameClashes({kA}); }},
    };
    // As an ordinary user where we are root, as registry operations fail: what they said.
    auto asUser = [](const Case& c, const std::function<void()>& lookup) {
        return attempt(
            [&] {
                try {
                    lookup();
                    return S_OK;
                } catch (const RegistryError& e) {
                    setErrorInfo(e.what());
                    return E_FAIL;
                }
            },
            !c.remedy.empty());
    };
    std::string skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.remedy.empty() && ::geteuid() == 0)
            if (const std::string why = ddsupport::placeFor(ddsupport::Reach::others).why; !why.empty()) {
                skipped += std::string("\n") + c.name + ": " + why;
                continue;
            }
        emptyFolder();
        fs::create_directories(sub);
        c.make();
        const Snapshot before = snapshot(path_);
        for (const auto& [name, lookup] : lookups) {
            SCOPED_TRACE(name);
            const Result r = asUser(c, lookup);
            EXPECT_EQ(r.hr, E_FAIL) << "no error";
            EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        }
        EXPECT_TRUE(snapshot(path_) == before);
        if (!c.remedy.empty()) {
            EXPECT_EQ(attempt([&] { return std::system(c.remedy.c_str()) == 0 ? S_OK : E_FAIL; }, true).hr, S_OK) << c.remedy;
            for (const auto& [name, lookup] : lookups) {
                SCOPED_TRACE(name);
                const Result r = asUser(c, lookup);
                EXPECT_EQ(r.hr, S_OK) << r.error;
            }
        }
        fs::permissions(sub, fs::perms::owner_all);  // removable again
    }
    if (!skipped.empty()) GTEST_SKIP() << "not run:" << skipped;
}

// The tests that act as another user run for root where others may reach
// neither the temporary folder nor the build (TMPDIR in a folder closed to
// others, a clone under /root), and where TMPDIR does not serve, as they do
// elsewhere: the server file and the registries that those users use lie in
// folders of the tests' own that they may reach.
class RegistryAsAnotherUserClosed : public testing::TestWithParam<ddsupport::Closed> {};

TEST_P(RegistryAsAnotherUserClosed, ItsTestsRunWhereTheTemporaryFolderAndTheBuildAreClosedToOthers) {
    ddsupport::expectRunClosed({"RegistryTest.NoHomeFolderNoRegistry", "RegistryTest.LookupsOfARegistryThatCannotBeReadSaySo",
                                "RegistryFileTest.KeepsWhatIsNotOursAndFailsWithoutChangingAnything"},
                               GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ways, RegistryAsAnotherUserClosed, testing::ValuesIn(ddsupport::closedWays()),
                         ddsupport::ClosedWayName());

}  // namespace
