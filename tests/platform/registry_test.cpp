#include <gtest/gtest.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/error_info.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/server.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr Guid kA = Guid::parse("33333333-0000-0000-0000-00000000000a");
constexpr Guid kB = Guid::parse("33333333-0000-0000-0000-00000000000b");

// Points the registry at a fresh file in a folder that does not exist yet.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ddplatform-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        path_ = (dir_ / "sub" / "registry").string();
        ::setenv("DD_PLATFORM_REGISTRY", path_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("DD_PLATFORM_REGISTRY");
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string path_;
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

TEST_F(RegistryTest, RejectsSeparatorsInFields) {
    for (const char* bad : {"a\tb", "a\nb", "a\rb"}) {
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

TEST_F(RegistryTest, ServerRegistersEachClassWithItsFile) {
    const ServerClass classes[] = {{kA, "Lib.A", "Apartment", noCreate}, {kB, "Lib.B", "Apartment", noCreate}};
    ServerModule m(classes, 2, reinterpret_cast<const void*>(&noCreate));
    ASSERT_EQ(m.registerServer(), S_OK);
    auto entries = registryEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Lib.B");
    EXPECT_EQ(entries[1].serverFile, moduleFile(reinterpret_cast<const void*>(&noCreate)));
    EXPECT_EQ(entries[1].threading, "Apartment");
    ASSERT_EQ(m.unregisterServer(), S_OK);
    EXPECT_TRUE(registryEntries().empty());
}

// ---- The registry under hostile files: a table of files times register and unregister ----

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// What the tests see of a path: its kind, and for a regular file (reached
// through links) its bytes, mode and owner.
struct Snapshot {
    bool exists = false;
    bool link = false;
    fs::file_type type = fs::file_type::none;
    std::string bytes;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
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
        s.bytes = slurp(p);
        s.mode = st.st_mode & 07777;
        s.uid = st.st_uid;
        s.gid = st.st_gid;
    }
    return s;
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

// Runs the operation; as an ordinary user when asked to and we are root,
// where permission bits do not bind: in a child process that gives up root.
Result attempt(const std::function<HResult()>& op, bool unprivileged) {
    if (!unprivileged || ::geteuid() != 0) {
        HResult hr = op();
        return {hr, takeErrorInfo()};
    }
    int fds[2];
    if (::pipe(fds) != 0) return {E_FAIL, "pipe failed"};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Result r{E_FAIL, "cannot drop root"};
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            r.hr = op();
            r.error = takeErrorInfo();
        }
        std::string out = std::to_string(r.hr) + "\n" + r.error;
        ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(n == ssize_t(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string in;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) in.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    size_t nl = in.find('\n');
    if (nl == std::string::npos) return {E_FAIL, "the child said nothing"};
    return {HResult(std::stol(in.substr(0, nl))), in.substr(nl + 1)};
}

// The two classes of a test server, its file the test program.
const ServerClass kClasses[] = {{kA, "Lib.A", "Apartment", noCreate}, {kB, "Lib.B", "Apartment", noCreate}};

std::string serverFile() { return moduleFile(reinterpret_cast<const void*>(&noCreate)); }
std::string lineA() { return kA.str() + "\tLib.A\t" + serverFile() + "\tApartment"; }
std::string lineB() { return kB.str() + "\tLib.B\t" + serverFile() + "\tApartment"; }
const std::string kOldA = kA.str() + "\tLib.A\t/old/place.so\tApartment";
const std::string kForeign = "aaaaaaaa-0000-0000-0000-000000000001\tOther.Class\t/opt/other.dll\tBoth";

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
};

class RegistryFileTest : public RegistryTest {
protected:
    void check(const Row& row, bool registering, const Expect& expect) {
        SCOPED_TRACE(row.name + (registering ? ": register" : ": unregister"));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::all);  // reachable by an ordinary user
        fs::path registry = dir_ / "registry";
        ::setenv("DD_PLATFORM_REGISTRY", registry.c_str(), 1);
        row.make(dir_);
        fs::path checked = dir_ / row.checked;
        const Snapshot path0 = snapshot(registry), file0 = snapshot(checked);

        int lockFd = -1;
        if (row.holdLock) {
            lockFd = ::open((checked.string() + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
            ::setenv("DD_PLATFORM_REGISTRY_LOCK_TIMEOUT", "0.3", 1);
        }
        ServerModule m(kClasses, 2, reinterpret_cast<const void*>(&noCreate));
        auto start = std::chrono::steady_clock::now();
        Result r = attempt([&] { return registering ? m.registerServer() : m.unregisterServer(); }, row.unprivileged);
        auto took = std::chrono::steady_clock::now() - start;
        if (lockFd >= 0) ::close(lockFd);
        ::unsetenv("DD_PLATFORM_REGISTRY_LOCK_TIMEOUT");

        EXPECT_LT(took, std::chrono::seconds(3));
        if (!expect.error.empty()) {
            EXPECT_EQ(r.hr, SELFREG_E_CLASS);
            EXPECT_NE(r.error.find(expect.error), std::string::npos) << r.error;
            EXPECT_TRUE(snapshot(registry) == path0) << "the registry changed";
            EXPECT_TRUE(snapshot(checked) == file0) << "the file changed";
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
            } else if (file.exists) {
                EXPECT_EQ(file.mode, 0666 & ~currentUmask());
            }
            if (path0.exists) {
                EXPECT_EQ(snapshot(registry).link, path0.link);
            }
        }
        for (const auto& e : fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied))
            EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << "left behind: " << e.path();
        fs::permissions(dir_, fs::perms::all);  // removable again
    }
};

TEST_F(RegistryFileTest, KeepsWhatIsNotOursAndFailsWithoutChangingAnything) {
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
    const std::vector<Row> rows = {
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
        {"another owner",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n", 0640)(dir);
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown((dir / "registry").c_str(), 4321, 4322), 0);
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
         fails("Is a directory"), fails("Is a directory")},
        {"a named pipe", [](const fs::path& dir) { ::mkfifo((dir / "registry").c_str(), 0644); }, "registry",
         fails("not a regular file"), fails("not a regular file")},
        {"a path through a file",
         [](const fs::path& dir) {
             put(dir / "file", "x");
             ::setenv("DD_PLATFORM_REGISTRY", (dir / "file/registry").c_str(), 1);
         },
         "file", fails("Not a directory"), fails("Not a directory")},
        {"unreadable", file(F + "\n" + A + "\n", 0), "registry", fails("cannot read the registry"),
         fails("cannot read the registry"), true},
        {"read-only", file(F + "\n" + A + "\n", 0444), "registry", fails("cannot write the registry"),
         fails("cannot write the registry"), true},
        {"unwritable folder",
         [&](const fs::path& dir) {
             file(F + "\n" + A + "\n")(dir);
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         },
         "registry", fails("Permission denied"), fails("Permission denied"), true},
        {"a NUL byte", file(F + "\n" + std::string("x\0y\n", 4) + A + "\n"), "registry", fails("NUL byte"), fails("NUL byte")},
        {"a class id twice", file(F + "\n" + A + "\n" + kOldA + "\n"), "registry", fails("repeats the class id " + kA.str()),
         fails("repeats the class id")},
        {"a foreign class id twice", file(F + "\n" + F + "\n"), "registry", fails("line 2 repeats"), fails("line 2 repeats")},
        {"hard links",
         [&](const fs::path& dir) {
             put(dir / "registry", F + "\n" + A + "\n");
             fs::create_hard_link(dir / "registry", dir / "other");
         },
         "other", fails("hard links"), fails("hard links")},
        {"lock held", file(F + "\n" + A + "\n"), "registry", fails("gave up after 0.3 s"), fails("gave up after 0.3 s"), false,
         true},
    };
    for (const Row& row : rows) {
        check(row, true, row.onRegister);
        check(row, false, row.onUnregister);
    }
}

TEST_F(RegistryTest, OneClassThatCannotBeStoredChangesNoClass) {
    fs::create_directories(fs::path(path_).parent_path());
    put(path_, kForeign + "\n" + kOldA + "\n");
    const ServerClass classes[] = {{kA, "Lib.A", "Apartment", noCreate}, {kB, "Lib\tB", "Apartment", noCreate}};
    ServerModule m(classes, 2, reinterpret_cast<const void*>(&noCreate));
    EXPECT_EQ(m.registerServer(), SELFREG_E_CLASS);
    EXPECT_NE(takeErrorInfo().find("class name \"Lib\\tB\" holds a tab"), std::string::npos);
    EXPECT_EQ(slurp(path_), kForeign + "\n" + kOldA + "\n");
    EXPECT_EQ(takeErrorInfo(), "");  // taking clears
}

TEST_F(RegistryTest, LookupsOfARegistryThatCannotBeReadSaySo) {
    fs::create_directories(path_);
    EXPECT_THROW(registryFindByName("Lib.A"), RegistryError);
    fs::remove(path_);
    fs::create_directories(fs::path(path_).parent_path());
    put(path_, kForeign + "\n" + std::string("\0", 1));
    try {
        registryFind(kA);
        ADD_FAILURE() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_NE(std::string(e.what()).find(path_ + ": a NUL byte at offset"), std::string::npos) << e.what();
    }
}

}  // namespace
