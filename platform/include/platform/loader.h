#pragma once
#include <string>

#include "platform/export.h"
#include "platform/ref.h"
#include "platform/resources.h"

namespace platform {

// On whose word a server file is loaded: the caller's, who names the file,
// or a registry's, whose entry names it. A file on a registry's word is held
// to the registry's rule (registry.h): it, its folder and every link and
// folder on its way belong to the user running or to root, and no one else
// may change them; otherwise nothing is loaded.
enum class ServerSource { named, registry };

// A server file loaded into the host by path, reached through its exports.
class PLATFORM_API LoadedServer {
public:
    // Loads the file; throws std::runtime_error "cannot load PATH: reason"
    // when it cannot be loaded or lacks an export. A relative path, a bare file
    // name too, names a file from the current folder. Before the system loader
    // sees the file it must be an ELF shared object of this machine's class,
    // byte order and architecture whose program headers and loadable segments
    // lie inside it and whose dynamic segment is whole, naming each table it
    // checks once; the loader then maps the file checked, through its open
    // descriptor. A read error is reported with its reason. From a registry,
    // a file that breaks the registry's rule throws RegistryError, before
    // anything is loaded.
    explicit LoadedServer(const std::string& path, ServerSource source = ServerSource::named);
    ~LoadedServer();
    LoadedServer(const LoadedServer&) = delete;
    LoadedServer& operator=(const LoadedServer&) = delete;

    HResult getClassObject(const Guid& clsid, Ref<IClassFactory>& out) const;
    // Creates an object of the class through interface I; empty on failure.
    template <class I>
    Ref<I> create(const Guid& clsid) const {
        Ref<IClassFactory> f;
        if (failed(getClassObject(clsid, f)) || !f) return {};
        void* out = nullptr;
        if (failed(f->CreateInstance(nullptr, I::iid, &out))) return {};
        return Ref<I>::adopt(static_cast<I*>(out));
    }
    HResult registerServer() const;
    HResult unregisterServer() const;
    bool canUnloadNow() const;
    // The server's resource table, or null when it has none.
    const ResourceTable* resources() const;
    // The absolute path of the file.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string name_;  // the name the system loader knows the file by
    void* handle_ = nullptr;
    HResult (*getClassObject_)(const Guid&, const Guid&, void**) = nullptr;
    HResult (*register_)() = nullptr;
    HResult (*unregister_)() = nullptr;
    HResult (*canUnload_)() = nullptr;
    const ResourceTable* (*resources_)() = nullptr;
};

}  // namespace platform
