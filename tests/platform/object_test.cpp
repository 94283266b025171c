/*
 * Exercises the platform's object model: objects built from Object<...> answer only the interfaces
 * they list and live until their last Ref goes; a class table creates registered classes and
 * refuses others with error 429; a ServerModule counts live objects and server locks to decide
 * whether it can unload; the file holding a code address is found; pictures copy an icon's pixels;
 * and loading a server file fails cleanly. The alive counter is shared by every FooBar test, so
 * each test must leave it at zero for the later checks to hold.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

#include "platform/classes.h"
#include "platform/error.h"
#include "platform/loader.h"
#include "platform/module.h"
#include "platform/picture.h"
#include "platform/server.h"

using namespace platform;

namespace {

struct IFoo : IUnknown {
    DD_IID("11111111-0000-0000-0000-000000000001");
    virtual int foo() = 0;

protected:
    // The protected destructor stops deletion through an interface pointer, so an object's
    // lifetime ends only through its reference count.
    ~IFoo() = default;
};

struct IBar : IUnknown {
    DD_IID("11111111-0000-0000-0000-000000000002");
    virtual int bar() = 0;

protected:
    ~IBar() = default;
};

// No class here implements INone, so queries for it take the refusal path.
struct INone : IUnknown {
    DD_IID("11111111-0000-0000-0000-0000000000ff");
};

// Counts live FooBar instances: the constructor adds one and the destructor takes one away.
int alive = 0;

class FooBar : public Object<FooBar, IFoo, IBar> {
public:
    FooBar() { ++alive; }
    ~FooBar() override { --alive; }
    int foo() override { return 1; }
    int bar() override { return 2; }
};

TEST(Object, LivesUntilTheLastReferenceGoes) {
    {
        Ref<IFoo> foo = make<FooBar>();
        // Both Refs point at one object, as sameObject confirms, so resetting foo must leave it
        // alive while bar or its copy holds it.
        Ref<IBar> bar = foo.query<IBar>();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->bar(), 2);
        EXPECT_TRUE(sameObject(foo, bar));
        foo.reset();
        EXPECT_EQ(alive, 1);
        Ref<IBar> copy = bar;
        bar.reset();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(Object, AnswersOnlyItsInterfaces) {
    Ref<FooBar> obj = make<FooBar>();
    // out starts non-null so the test can see a refused query write nullptr into it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(obj->QueryInterface(INone::iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(obj->QueryInterface(IFoo::iid, nullptr), E_POINTER);
    EXPECT_FALSE(obj.query<INone>());
    // A raw QueryInterface adds a reference that no Ref owns, hence the explicit Release.
    ASSERT_EQ(obj->QueryInterface(IUnknown::iid, &out), S_OK);
    EXPECT_EQ(out, obj->unknown());
    static_cast<IUnknown*>(out)->Release();
}

constexpr Guid kFooClass = Guid::parse("22222222-0000-0000-0000-000000000001");
constexpr Guid kNoClass = Guid::parse("22222222-0000-0000-0000-0000000000ff");

TEST(ClassTable, CreatesRegisteredClassesOnly) {
    long locks = 0;
    registerClassObject(kFooClass, "Test.FooBar", make<ClassFactory<FooBar>>(&locks));
    // The created object is held only by a temporary Ref that goes at the end of the statement, so
    // alive is back at 0.
    EXPECT_EQ(create<IBar>(kFooClass)->bar(), 2);
    EXPECT_EQ(alive, 0);

    void* out = nullptr;
    EXPECT_EQ(createInstance(kNoClass, IFoo::iid, &out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(createInstance(kFooClass, INone::iid, &out), E_NOINTERFACE);
    for (const Guid& clsid : {kNoClass, kFooClass}) {
        try {
            // Two different failures, an unknown class and a class lacking the interface, both
            // surface as the same AutomationError 429.
            clsid == kNoClass ? (void)create<IFoo>(clsid) : (void)create<INone>(clsid);
            ADD_FAILURE() << "no error for " << clsid.str();
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), 429);
            EXPECT_STREQ(e.what(), "ActiveX component can't create object");
        }
    }
    revokeClassObject(kFooClass);
    EXPECT_EQ(createInstance(kFooClass, IFoo::iid, &out), REGDB_E_CLASSNOTREG);
}

// A server module whose one class is FooBar, counted in the module.
ServerModule& testModule();

class CountedFooBar : public FooBar {
    // Each CountedFooBar holds a ModuleObject, which counts it in testModule for canUnloadNow.
    ModuleObject counted_{testModule()};
};

HResult createCounted(const Guid& iid, void** out) { return make<CountedFooBar>()->QueryInterface(iid, out); }

const ServerClass kClasses[] = {{kFooClass, "Test.FooBar", "Apartment", createCounted}};

ServerModule& testModule() {
    // The address of createCounted ties the module to this program's file, which the Module test
    // checks through serverFile.
    static ServerModule m(kClasses, 1, reinterpret_cast<const void*>(&createCounted));
    return m;
}

TEST(ServerModule, CanUnloadOnlyWithoutObjectsAndLocks) {
    ServerModule& m = testModule();
    void* out = nullptr;
    EXPECT_EQ(m.getClassObject(kNoClass, IClassFactory::iid, &out), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(m.getClassObject(kFooClass, IClassFactory::iid, &out), S_OK);
    auto factory = Ref<IClassFactory>::adopt(static_cast<IClassFactory*>(out));
    EXPECT_EQ(m.canUnloadNow(), S_OK);  // a class object alone keeps nothing alive

    ASSERT_EQ(factory->CreateInstance(nullptr, IFoo::iid, &out), S_OK);
    auto foo = Ref<IFoo>::adopt(static_cast<IFoo*>(out));
    // Passing an outer object asks for aggregation, which the factory refuses.
    EXPECT_EQ(factory->CreateInstance(foo.get(), IFoo::iid, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(m.canUnloadNow(), S_FALSE);
    foo.reset();
    EXPECT_EQ(m.canUnloadNow(), S_OK);

    factory->LockServer(true);
    EXPECT_EQ(m.canUnloadNow(), S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(m.canUnloadNow(), S_OK);
}

TEST(Module, ReportsTheFileOfTheCode) {
    char exe[PATH_MAX];
    // readlink writes no terminator, so n gives the length; one byte of the buffer is held back.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string file(exe, size_t(n));
    EXPECT_EQ(moduleFile(reinterpret_cast<const void*>(&createCounted)), file);
    EXPECT_EQ(moduleFolder(reinterpret_cast<const void*>(&createCounted)), file.substr(0, file.rfind('/')));
    EXPECT_EQ(testModule().serverFile(), file);
    // The platform's own code lies in its library, not in this program.
    EXPECT_NE(moduleFile(reinterpret_cast<const void*>(&platform::raiseCannotCreate)), file);
}

TEST(Picture, HoldsACopyOfTheIcon) {
    // A 2 by 3 icon at 24 bits per pixel takes 3 bytes per pixel, so 18 bytes, each set to 7.
    std::vector<uint8_t> pixels(2 * 3 * 3, 7);
    IconResource icon{100, 2, 3, 24, pixels.data(), pixels.size()};
    auto a = createPictureFromIcon(icon), b = createPictureFromIcon(icon);
    // Clearing the caller's buffer after creation shows that each picture kept its own copy of the
    // pixels.
    pixels.assign(pixels.size(), 0);
    EXPECT_FALSE(sameObject(a, b));
    EXPECT_EQ(a->Width(), 2);
    EXPECT_EQ(a->Height(), 3);
    EXPECT_EQ(a->BitsPerPixel(), 24);
    EXPECT_EQ(a->Pixels(), std::vector<uint8_t>(18, 7));
}

TEST(LoadedServer, FailsOnMissingFilesAndExports) {
    EXPECT_THROW(LoadedServer("/nonexistent/server.so"), std::runtime_error);
    // The platform library is loadable but exports no server entry points.
    std::string platformLib = moduleFile(reinterpret_cast<const void*>(&platform::raiseCannotCreate));
    try {
        LoadedServer server(platformLib);
        ADD_FAILURE() << "loaded " << platformLib;
    } catch (const std::runtime_error& e) {
        // The message must name DllGetClassObject, the first entry point the loader looked for and
        // did not find.
        EXPECT_NE(std::string(e.what()).find("DllGetClassObject"), std::string::npos) << e.what();
    }
}

}  // namespace
