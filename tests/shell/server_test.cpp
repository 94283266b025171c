// The built server file, loaded by path as a host loads it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "host/component.h"
#include "hostlib/host.h"
#include "platform/loader.h"
#include "platform/registry.h"
#include "shell/server_ids.h"
#include "../support/files.h"
#include "../support/scoped.h"

namespace {

using platform::Ref;

// The tests of this suite share one loaded server, loaded once before the first test and deleted
// after the last. Each test must therefore leave no object or lock alive, or the unload checks of
// later tests change.
class ServerTest : public ::testing::Test {
protected:
    // The built server file, or where the build lies in another user's folder
    // (whose server file the registry's rule refuses to register), a copy.
    static void SetUpTestSuite() {
        // With Reach::ours, Built names either the built file's real path or a copy in a folder
        // the registry's rule accepts; its why field says why neither could be made.
        static const ddsupport::Built built({DD_SERVER_PATH}, ddsupport::Reach::ours);
        // Throwing here stops the suite with the reason instead of loading a path that does not
        // serve.
        if (!built.why.empty()) throw std::runtime_error(built.why);
        server = new platform::LoadedServer(built[DD_SERVER_PATH].string());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static platform::LoadedServer* server;
};

platform::LoadedServer* ServerTest::server = nullptr;

TEST_F(ServerTest, CreatesBothClassesAndOnlyThose) {
    // The last check asks the kernel-information class for the data model interface, so create
    // must give an empty reference there.
    EXPECT_TRUE(server->create<host::IKernelInformation>(dd::ids::KernelInformation));
    EXPECT_TRUE(server->create<host::IDDDataModel>(dd::ids::DDDataModel));
    EXPECT_FALSE(server->create<host::IDDDataModel>(dd::ids::KernelInformation));

    Ref<platform::IClassFactory> factory;
    // The type library id names no creatable class, so getClassObject must report the class as not
    // available and leave factory empty.
    EXPECT_EQ(server->getClassObject(dd::ids::TypeLibrary, factory), platform::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(factory);
}

TEST_F(ServerTest, UnloadsOnlyWhenNoObjectOrLockLives) {
    // This holds only if no earlier test left an object or lock alive.
    EXPECT_TRUE(server->canUnloadNow());
    {
        auto info = server->create<host::IKernelInformation>(dd::ids::KernelInformation);
        auto model = server->create<host::IDDDataModel>(dd::ids::DDDataModel);
        EXPECT_FALSE(server->canUnloadNow());
        // Releasing one object is not enough, since the model still holds the server until the
        // block ends.
        info.reset();
        EXPECT_FALSE(server->canUnloadNow());
    }
    EXPECT_TRUE(server->canUnloadNow());

    Ref<platform::IClassFactory> factory;
    ASSERT_EQ(server->getClassObject(dd::ids::DDDataModel, factory), platform::S_OK);
    // A lock alone keeps the server from unloading with no object alive, and unlocking must
    // release it exactly.
    factory->LockServer(true);
    EXPECT_FALSE(server->canUnloadNow());
    factory->LockServer(false);
    EXPECT_TRUE(server->canUnloadNow());
}

TEST_F(ServerTest, ServerPathAndNameNameTheLoadedFile) {
    auto info = server->create<host::IKernelInformation>(dd::ids::KernelInformation);
    // equivalent compares the files themselves, so the joined path matches even when spelled
    // differently from path().
    std::string file = info->ServerPath().str() + "/" + info->ServerName().str();
    EXPECT_TRUE(std::filesystem::equivalent(file, server->path())) << file;
}

TEST_F(ServerTest, RegistersAndUnregistersItsClasses) {
    // DD_PLATFORM_REGISTRY points registry lookups at a file inside a private folder for this
    // test.
    const ddsupport::PrivateFolder folder("dd_shell_registry_");
    const auto registry = folder.path() / "registry";
    const ddsupport::ScopedEnv registryPath("DD_PLATFORM_REGISTRY", registry.string());

    // Each class must be found with its class name, apartment threading, and the loaded file as
    // its server; unregistering must then remove both entries.
    EXPECT_EQ(server->registerServer(), platform::S_OK);
    for (auto [clsid, name] : {std::pair{dd::ids::KernelInformation, dd::KernelInformationClassName},
                               std::pair{dd::ids::DDDataModel, dd::DDDataModelClassName}}) {
        auto entry = platform::registryFind(clsid);
        ASSERT_TRUE(entry) << name;
        EXPECT_EQ(entry->name, name);
        EXPECT_EQ(entry->threading, "Apartment");
        EXPECT_TRUE(std::filesystem::equivalent(entry->serverFile, server->path()));
    }
    EXPECT_EQ(server->unregisterServer(), platform::S_OK);
    EXPECT_FALSE(platform::registryFind(dd::ids::KernelInformation));
    EXPECT_FALSE(platform::registryFind(dd::ids::DDDataModel));
}

TEST_F(ServerTest, ResourcesHoldIconsVersionStringAndTypeLibrary) {
    const platform::ResourceTable* r = server->resources();
    ASSERT_TRUE(r);
    // Icon resources 100 and 101 are 32 and 48 pixels square at 24 bits, hence 3072 and 6912
    // bytes, the same sizes the kernel-information icons have.
    for (auto [id, size] : {std::pair{100, 32}, std::pair{101, 48}}) {
        const platform::IconResource* icon = r->icon(id);
        ASSERT_TRUE(icon) << id;
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        EXPECT_EQ(icon->bitsPerPixel, 24);
        EXPECT_EQ(icon->size, size_t(size * size * 3));
    }
    ASSERT_TRUE(r->string(1000));
    EXPECT_STREQ(r->string(1000), "VELMORA+TARVIK");

    const platform::VersionResource& v = *r->version;
    // The product version's numbers differ from the file version's, and the string table spells
    // both differently again, so each is checked on its own.
    EXPECT_EQ(std::vector<uint16_t>(v.fileVersion, v.fileVersion + 4), (std::vector<uint16_t>{1, 4, 188, 39}));
    EXPECT_EQ(std::vector<uint16_t>(v.productVersion, v.productVersion + 4), (std::vector<uint16_t>{1, 4, 0, 188}));
    std::map<std::string, std::string> strings;
    // Gathering the strings into a map makes the checks independent of their order; a missing key
    // reads as empty.
    for (size_t i = 0; i < v.stringCount; ++i) strings[v.strings[i].key] = v.strings[i].value;
    EXPECT_EQ(strings["FileVersion"], "1.04.0188");
    EXPECT_EQ(strings["ProductVersion"], "1.4.188.39");
    EXPECT_EQ(strings["OriginalFilename"], "XLQVTN_D11510201A.dll");
    EXPECT_EQ(strings["CompanyName"], "Velmora+Tarvik");
    EXPECT_EQ(strings["ProductName"], "Fluvant / 83 / V1.02.0x");
    // Only the presence of OLESelfRegister is required, not its value.
    EXPECT_TRUE(strings.count("OLESelfRegister"));

    const platform::TypeLibDescription& tl = *r->typeLib;
    EXPECT_STREQ(tl.name, "XLQVTN_D11510201A");
    EXPECT_EQ(tl.majorVersion, 1);
    EXPECT_EQ(tl.minorVersion, 0);
    EXPECT_STREQ(tl.threading, "Apartment");
    ASSERT_EQ(tl.classCount, 2u);
    // Each class: its empty default interface, then the host interface it implements.
    const std::tuple<const char*, const char*, platform::Guid> classes[] = {
        {"KernelInformation", "_KernelInformation", host::IKernelInformation::iid},
        {"DDDataModel", "_DDDataModel", host::IDDDataModel::iid},
    };
    // The two classes must appear in the table's order, each with exactly two interfaces.
    for (size_t i = 0; i < 2; ++i) {
        const auto& [name, defaultName, implemented] = classes[i];
        const platform::TypeLibClass& c = tl.classes[i];
        EXPECT_STREQ(c.name, name);
        EXPECT_TRUE(c.creatable);
        ASSERT_EQ(c.interfaceCount, 2u);
        EXPECT_STREQ(c.interfaces[0].name, defaultName);
        EXPECT_TRUE(c.interfaces[0].isDefault);
        EXPECT_EQ(c.interfaces[1].iid, implemented);
        EXPECT_FALSE(c.interfaces[1].isDefault);
        // Every class the type library lists must also be creatable from the loaded server.
        EXPECT_TRUE(server->create<platform::IUnknown>(c.clsid)) << name;
    }
}

TEST_F(ServerTest, RegistersEveryItemWithTheHostStandIn) {
    // The host library's classes are registered first. The model is then driven through the seven
    // Init calls in catalogue order.
    hostlib::registerClasses();
    hostlib::Host host;
    auto model = server->create<host::IDDDataModel>(dd::ids::DDDataModel);
    auto cm = host.model();
    auto cl = host.commandList();
    auto rl = host.relationList();
    model->InitVariables(cm.get(), cl.get(), rl.get());
    model->InitCommands(cm.get(), cl.get(), rl.get());
    model->InitMenus(cm.get(), cl.get(), rl.get());
    model->InitMethods(cm.get(), cl.get(), rl.get());
    model->InitRelations(cm.get(), cl.get(), rl.get());
    model->InitArrays(cm.get(), cl.get(), rl.get());
    model->InitCollections(cm.get(), cl.get(), rl.get());
    // This is the same total as the in-process registration test expects.
    EXPECT_EQ(host.items().size(), 993u);

    platform::Ref<platform::IUnknown> obj = host.find("device_status", host::ItemKind::Variable);
    platform::Ref<platform::IUnknown> given = obj;
    // ComputeVarAttrs must hand back the very object passed in for device_status. given keeps a
    // second reference to the original, so the comparison holds even if the call changes obj.
    EXPECT_EQ(model->ComputeVarAttrs(host.kernel().get(), cm.get(), "device_status", obj).get(), given.get());
}

}  // namespace
