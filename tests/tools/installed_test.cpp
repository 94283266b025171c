// ddhost as an installed command: found through PATH and run from any folder,
// it loads the server beside its own program, never a file of the folder it
// is run in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/files.h"
#include "../support/process.h"
#include "../support/scoped.h"

namespace {

namespace fs = std::filesystem;

TEST(InstalledDdhost, ThroughPathItLoadsTheServerBesideItsOwnProgramFromAnyFolder) {
    const ddsupport::PrivateFolder top("ddhost-path-");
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
    const ddsupport::PrivateFolder top("ddhost-removed-");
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

// Without /proc (hidden under an empty folder in a mount namespace of its
// own) no server file loads, named or not: ddhost exits 3 saying that /proc
// must be mounted, and offers no remedy that would fail too.
TEST(InstalledDdhost, WithoutProcItSaysProcMustBeMounted) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's runtime needs /proc (the stack's bounds from /proc/self/maps): without it, "
                    "it reports errors that are none";
#endif
    std::vector<std::string> unshare = {"unshare", "--mount", "--propagation", "private"};
    if (::geteuid() != 0) unshare.insert(unshare.begin() + 1, "--map-root-user");
    auto withoutProc = [&](const std::vector<std::string>& command) {
        std::vector<std::string> argv = unshare;
        for (const char* word : {"/bin/sh", "-c", "mount -t tmpfs none /proc && exec \"$0\" \"$@\""}) argv.push_back(word);
        argv.insert(argv.end(), command.begin(), command.end());
        return ddsupport::run(argv);
    };
    const ddsupport::Ran probe = withoutProc({"/bin/true"});
    if (probe.status != 0)
        GTEST_SKIP() << "/proc cannot be hidden in a mount namespace of our own here (unshare exits " << probe.status
                     << "): " << probe.err;
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"info"},
         "ddhost: cannot find the default server file, which lies beside ddhost: cannot find the program's own file: /proc "
         "is not mounted, so /proc/self/exe cannot be read: No such file or directory; /proc must be mounted, through which "
         "ddhost finds and loads a server file\n"},
        {{"--server", DD_SERVER_PATH, "info"},
         "ddhost: cannot load " + fs::canonical(DD_SERVER_PATH).string() +
             ": /proc is not mounted, and a server file is loaded through it (/proc/self/fd/N); /proc must be mounted\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> command = {DD_DDHOST_PATH};
        command.insert(command.end(), c.args.begin(), c.args.end());
        ddsupport::Ran r = withoutProc(command);
        EXPECT_EQ(r.status, 3) << r.err;
        // The descriptor's number is the loader's.
        const std::string fd = "/proc/self/fd/";
        if (const size_t at = r.err.find(fd); at != std::string::npos)
            r.err.replace(at + fd.size(), r.err.find_first_not_of("0123456789", at + fd.size()) - at - fd.size(), "N");
        EXPECT_EQ(r.err, c.says);
    }
}

}  // namespace
