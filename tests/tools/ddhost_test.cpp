// The command-line host, run as a program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Outcome ddhost(const std::string& args, const std::string& server = DD_SERVER_PATH) {
    auto dir = std::filesystem::temp_directory_path();
    std::string errFile = (dir / ("ddhost_err_" + std::to_string(::getpid()))).string();
    std::string cmd = std::string(DD_DDHOST_PATH) + " --server " + server + " " + args + " 2>" + errFile;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    Outcome r{WIFEXITED(st) ? WEXITSTATUS(st) : -1, out, slurp(errFile)};
    std::filesystem::remove(errFile);
    return r;
}

TEST(Ddhost, ItemsListsEveryItemInRegistrationOrder) {
    Outcome r = ddhost("items");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 993u);
    EXPECT_EQ(lines.front(), "0 company_identification_code");
    EXPECT_EQ(lines[649], "0 __XLQ__InterfaceVersion");
    EXPECT_EQ(lines.back(), "9 DTMData");

    Outcome commands = ddhost("items command");
    ASSERT_EQ(commands.status, 0);
    EXPECT_EQ(commands.lines().size(), 24u);
    EXPECT_EQ(commands.lines().front(), "1 read_unique_identifier");
}

TEST(Ddhost, InfoTellsNullFromEmptyMenuNames) {
    Outcome r = ddhost("info --json");
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["DeviceName"], "Fluvant / 83 / V1.02.0x");
    EXPECT_EQ(j["ServerName"], "XLQVTN_D11510201A.dll");
    EXPECT_TRUE(j["StdMenuEntry"]["0"].is_null());
    EXPECT_EQ(j["StdMenuEntry"]["7"], "");
    EXPECT_EQ(j["StdMenuEntry"]["1"], "UPLOAD_MENU_DTM");
    EXPECT_EQ(j["typeLibrary"]["name"], "XLQVTN_D11510201A");
    EXPECT_EQ(j["DeviceIcon"]["width"], 48);

    Outcome plain = ddhost("info");
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("StdMenuEntry(0): (null)"), std::string::npos);
    EXPECT_NE(plain.out.find("StdMenuEntry(8): \"\""), std::string::npos);
}

TEST(Ddhost, AttrsOfAnUnregisteredNameChangesNothingAndSaysSo) {
    Outcome r = ddhost("attrs variable Device_status --json");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no variable named 'Device_status' is registered"), std::string::npos);
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["name"], "Device_status");
    EXPECT_FALSE(j.contains("label"));
    EXPECT_EQ(j["errors"], nlohmann::json::array());
}

TEST(Ddhost, AttrsWithTraceListsTheHostCalls) {
    Outcome r = ddhost("attrs variable device_status --json --trace");
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["name"], "device_status");
    EXPECT_EQ(j["kind"], "variable");
    EXPECT_TRUE(j["trace"].is_array());
    EXPECT_TRUE(j["errors"].is_array());
}

TEST(Ddhost, BadInputGivesAClearMessageAndNonZeroExit) {
    auto dir = std::filesystem::temp_directory_path();
    std::string badJson = (dir / "ddhost_bad_values.json").string();
    std::ofstream(badJson) << "{ \"a\": [1, 2] }";
    std::string notJson = (dir / "ddhost_not_json.json").string();
    std::ofstream(notJson) << "not json";

    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"attrs widget x", 2, "unknown kind 'widget'"},
        {"items widget", 2, "unknown kind 'widget'"},
        {"attrs variable tag --set novalue", 2, "malformed --set 'novalue'"},
        {"attrs variable tag --set =3", 2, "malformed --set '=3'"},
        {"attrs variable tag --values /nonexistent/values.json", 2, "cannot read values file"},
        {"attrs variable tag --values " + badJson, 2, "neither number, text, Boolean nor null"},
        {"attrs variable tag --values " + notJson, 2, "is no JSON"},
        {"validity command tag", 2, "validity takes variable or method"},
    };
    for (const auto& c : cases) {
        Outcome r = ddhost(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }

    Outcome missing = ddhost("info", "/nonexistent/XLQVTN_D11510201A.dll");
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("cannot load the server"), std::string::npos);
}

TEST(Ddhost, SetAcceptsEmptyIntegerNumberAndText) {
    Outcome r = ddhost("attrs variable tag --set a= --set b=12 --set c=-1.5 --set d=hello --json");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace

namespace {

TEST(Ddhost, RunExecutesAMethodBodyAndShowsWhatItChanged) {
    const struct {
        const char* deviceStatus;
        int headerStatus;
    } cases[] = {{"1", 1}, {"64", 0}};
    for (const auto& c : cases) {
        Outcome r = ddhost(std::string("run header_status_update --set device_status=") + c.deviceStatus + " --json");
        ASSERT_EQ(r.status, 0) << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["changed"]["header_status"]["after"], c.headerStatus) << c.deviceStatus;
    }

    Outcome unknown = ddhost("run no_such_method");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no method named 'no_such_method' is registered"), std::string::npos);
}

}  // namespace

namespace {

// Registry failures: exit code 5 with the reason; a server file that cannot be
// loaded: exit code 3, never a signal.
TEST(Ddhost, RegistryAndLoadFailuresExitWithTheirCodeAndReason) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ddhost-registry-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "tab\tfolder");
    fs::copy_file(DD_SERVER_PATH, dir / "tab\tfolder/XLQVTN_D11510201A.dll");
    std::ofstream(dir / "file") << "x";
    {
        std::ifstream in(DD_SERVER_PATH, std::ios::binary);
        std::string head(100000, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(dir / "truncated.dll", std::ios::binary) << head;
    }
    std::ofstream(dir / "locked") << "";
    int lockFd = ::open((dir / "locked.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
    ::setenv("DD_PLATFORM_REGISTRY_LOCK_TIMEOUT", "1", 1);

    const std::string good = DD_SERVER_PATH, truncated = (dir / "truncated.dll").string();
    const std::string tabbed = "'" + (dir / "tab\tfolder/XLQVTN_D11510201A.dll").string() + "'";
    struct Case {
        std::string registry;
        std::string server;
        std::string args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {dir / "file/registry", good, "register", 5, "DllRegisterServer failed (0x80040201): cannot read the registry " + (dir / "file/registry").string() + ": Not a directory"},
        {dir / "file/registry", good, "unregister", 5, "DllUnregisterServer failed (0x80040201): cannot read the registry"},
        {dir, good, "register", 5, "cannot read the registry " + dir.string() + ": Is a directory"},
        {dir, good, "--class XLQVTN_D11510201A.DDDataModel info", 5, "ddhost: cannot read the registry " + dir.string() + ": Is a directory"},
        {dir / "new", tabbed, "register", 5, "holds a tab or a line break"},
        {dir / "locked", good, "register", 5, "another process holds " + (dir / "locked.lock").string() + "; gave up after 1 s"},
        {dir / "new", truncated, "register", 3, "cannot load the server: cannot load " + truncated + ": segment"},
        {dir / "new", truncated, "unregister", 3, "reaches past the end of the file"},
        {dir / "new", truncated, "info", 3, "reaches past the end of the file"},
        {dir / "new", dir / "missing.dll", "register", 3, "cannot load the server"},
        {dir / "new", dir / "file", "info", 3, "too short to be a shared object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args + " with registry " + c.registry + " and server " + c.server);
        ::setenv("DD_PLATFORM_REGISTRY", c.registry.c_str(), 1);
        auto start = std::chrono::steady_clock::now();
        Outcome r = ddhost(c.args, c.server);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "new"));
    EXPECT_EQ(slurp((dir / "locked").string()), "");

    ::close(lockFd);
    ::unsetenv("DD_PLATFORM_REGISTRY");
    ::unsetenv("DD_PLATFORM_REGISTRY_LOCK_TIMEOUT");
    fs::remove_all(dir);
}

TEST(Ddhost, RegisterThenLoadByClassName) {
    namespace fs = std::filesystem;
    const fs::path registry = fs::temp_directory_path() / ("ddhost-registry-" + std::to_string(::getpid()));
    fs::remove(registry);
    std::ofstream(registry) << "# kept\r\n";
    ::setenv("DD_PLATFORM_REGISTRY", registry.c_str(), 1);

    EXPECT_EQ(ddhost("register").status, 0);
    Outcome byName = ddhost("--class xlqvtn_d11510201a.dddatamodel items command");
    EXPECT_EQ(byName.status, 0) << byName.err;
    EXPECT_EQ(byName.lines().size(), 24u);
    EXPECT_EQ(ddhost("unregister").status, 0);
    EXPECT_EQ(slurp(registry.string()), "# kept\r\n");
    Outcome gone = ddhost("--class XLQVTN_D11510201A.DDDataModel info");
    EXPECT_EQ(gone.status, 3);
    EXPECT_NE(gone.err.find("is not registered in " + registry.string()), std::string::npos) << gone.err;

    ::unsetenv("DD_PLATFORM_REGISTRY");
    fs::remove(registry);
    fs::remove(registry.string() + ".lock");
}

}  // namespace
