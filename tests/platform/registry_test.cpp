#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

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

}  // namespace
