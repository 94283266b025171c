#include "platform/loader.h"

#include <dlfcn.h>

#include <stdexcept>

namespace platform {

namespace {

std::string lastError(const std::string& what) {
    const char* e = dlerror();
    return what + ": " + (e ? e : "unknown error");
}

}  // namespace

LoadedServer::LoadedServer(const std::string& path) : path_(path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(lastError("cannot load " + path));
    auto bind = [&](auto& fn, const char* name, bool required) {
        dlerror();
        void* sym = dlsym(handle_, name);
        if (!sym && required) {
            std::string msg = lastError(path + " lacks " + name);
            dlclose(handle_);
            handle_ = nullptr;
            throw std::runtime_error(msg);
        }
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(sym);
    };
    bind(getClassObject_, "DllGetClassObject", true);
    bind(register_, "DllRegisterServer", true);
    bind(unregister_, "DllUnregisterServer", true);
    bind(canUnload_, "DllCanUnloadNow", true);
    bind(resources_, "DllResources", false);
}

LoadedServer::~LoadedServer() {
    if (handle_) dlclose(handle_);
}

HResult LoadedServer::getClassObject(const Guid& clsid, Ref<IClassFactory>& out) const {
    out.reset();
    void* p = nullptr;
    HResult hr = getClassObject_(clsid, IClassFactory::iid, &p);
    if (succeeded(hr) && p) out = Ref<IClassFactory>::adopt(static_cast<IClassFactory*>(p));
    return hr;
}

HResult LoadedServer::registerServer() const { return register_(); }
HResult LoadedServer::unregisterServer() const { return unregister_(); }
bool LoadedServer::canUnloadNow() const { return canUnload_() == S_OK; }
const ResourceTable* LoadedServer::resources() const { return resources_ ? resources_() : nullptr; }

}  // namespace platform
