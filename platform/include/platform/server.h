#pragma once
#include <atomic>
#include <string>

#include "platform/classes.h"
#include "platform/export.h"
#include "platform/registry.h"

// The four exports of an in-process server, and the resource table:
//   extern "C" HResult DllGetClassObject(const Guid& clsid, const Guid& iid, void** out);
//   extern "C" HResult DllRegisterServer();
//   extern "C" HResult DllUnregisterServer();
//   extern "C" HResult DllCanUnloadNow();      // S_OK when no object or lock is alive
//   extern "C" const ResourceTable* DllResources();

namespace platform {

// One creatable class of a server.
struct ServerClass {
    Guid clsid;
    const char* name;
    const char* threading;
    // Creates a new object and queries iid on it.
    HResult (*create)(const Guid& iid, void** out);
};

// Book-keeping of a server module: its classes, its live objects and locks.
// A server defines one, and its exports forward to it.
class PLATFORM_API ServerModule {
public:
    ServerModule(const ServerClass* classes, size_t count, const void* addressInModule);

    HResult getClassObject(const Guid& clsid, const Guid& iid, void** out);
    // Add or remove the entries of every class in one change of the registry;
    // on failure SELFREG_E_CLASS, the reason in the thread's error info.
    HResult registerServer();
    HResult unregisterServer();
    HResult canUnloadNow() const;

    void objectCreated() { ++objects_; }
    void objectDestroyed() { --objects_; }
    void lock(bool on) { locks_ += on ? 1 : -1; }
    long liveObjects() const { return objects_; }
    long locks() const { return locks_; }
    std::string serverFile() const;

private:
    const ServerClass* classes_;
    size_t count_;
    const void* address_;
    std::atomic<long> objects_{0};
    std::atomic<long> locks_{0};
};

// Counts an object of a server in its module for its whole life.
class ModuleObject {
public:
    explicit ModuleObject(ServerModule& m) : m_(m) { m_.objectCreated(); }
    ModuleObject(const ModuleObject&) = delete;
    ~ModuleObject() { m_.objectDestroyed(); }

private:
    ServerModule& m_;
};

}  // namespace platform
