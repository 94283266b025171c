#include "platform/server.h"

#include <exception>

#include "platform/error_info.h"
#include "platform/module.h"
#include "registry_internal.h"

namespace platform {

namespace {

// The class object a server hands out for one of its classes. It does not
// count as a live object of the module; only its locks do.
class ServerClassFactory : public Object<ServerClassFactory, IClassFactory> {
public:
    ServerClassFactory(ServerModule& module, const ServerClass& cls) : module_(module), cls_(cls) {}

    HResult CreateInstance(IUnknown* outer, const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return cls_.create(iid, out);
    }
    HResult LockServer(bool lock) override {
        module_.lock(lock);
        return S_OK;
    }

private:
    ServerModule& module_;
    const ServerClass& cls_;
};

// Registration fails with SELFREG_E_CLASS, its reason left in the error info.
template <class F>
HResult selfRegistration(F f) {
    takeErrorInfo();
    try {
        f();
        return S_OK;
    } catch (const std::exception& e) {
        setErrorInfo(e.what());
        return SELFREG_E_CLASS;
    }
}

}  // namespace

ServerModule::ServerModule(const ServerClass* classes, size_t count, const void* addressInModule)
    : classes_(classes), count_(count), address_(addressInModule) {}

HResult ServerModule::getClassObject(const Guid& clsid, const Guid& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (size_t i = 0; i < count_; ++i)
        if (classes_[i].clsid == clsid) return make<ServerClassFactory>(*this, classes_[i])->QueryInterface(iid, out);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HResult ServerModule::registerServer() {
    return selfRegistration([&] {
        std::string file = serverFile();
        std::vector<RegistryEntry> entries;
        for (size_t i = 0; i < count_; ++i)
            entries.push_back({classes_[i].clsid, classes_[i].name, file, classes_[i].threading ? classes_[i].threading : ""});
        // No file that the registry's rule refuses is recorded; what no
        // registry can store is said first.
        for (const auto& e : entries) registry_detail::checkEntry(e);
        registry_detail::report() = {};  // no earlier operation's refusal is said for this one
        static_cast<void>(registry_detail::openTrustedServerFile(file));  // judged, then closed
        registryUpdate(entries, {});
    });
}

HResult ServerModule::unregisterServer() {
    return selfRegistration([&] {
        std::vector<Guid> ids;
        for (size_t i = 0; i < count_; ++i) ids.push_back(classes_[i].clsid);
        registryUpdate({}, ids);
    });
}

HResult ServerModule::canUnloadNow() const { return objects_ == 0 && locks_ == 0 ? S_OK : S_FALSE; }

std::string ServerModule::serverFile() const { return moduleFile(address_); }

}  // namespace platform
