// ddhost as an installed command: found through PATH and run from any folder,
// it loads the server beside its own program, never a file of the folder it
// is run in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

}  // namespace
