// A server file for ddhost's tests: the device description of the real
// server, except that computing one of a few items raises an automation
// error, as a computation may on an odd current value, and computing
// root_menu throws an exception of another kind, as a fault would.
#include <map>
#include <stdexcept>
#include <string>

#include "platform/error.h"
#include "platform/server.h"
#include "shell/public_classes.h"
#include "shell/server_ids.h"

#define DD_EXPORT extern "C" __attribute__((visibility("default")))

using host::IHostComponentModel;
using host::IHostItemRefList;
using host::IHostKernel;
using platform::Guid;
using platform::HResult;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::VBool;

namespace {

// The items that raise, with their error, in the order the opening pass meets them.
const std::map<std::string, int32_t>& faults() {
    static const std::map<std::string, int32_t> f = {
        {"massflow_collection", platform::err::TypeMismatch},
        {"tag", platform::err::Overflow},
        {"descriptor", platform::err::InvalidUseOfNull},
    };
    return f;
}

void raiseFor(const Text& name) {
    if (name.str() == "root_menu") throw std::logic_error("faulty_server: root_menu has no procedure");
    auto it = faults().find(name.str());
    if (it != faults().end()) platform::raiseRuntimeError(it->second, "faulty_server");
}

class FaultyModel : public platform::Object<FaultyModel, host::IDDDataModel> {
public:
    Ref<platform::ICollection> GetCompilerAttrs() override { return real_->GetCompilerAttrs(); }
    void InitVariables(IHostComponentModel* cm, IHostItemRefList* c, IHostItemRefList* r) override { real_->InitVariables(cm, c, r); }
    void InitCommands(IHostComponentModel* cm, IHostItemRefList* c, IHostItemRefList* r) override { real_->InitCommands(cm, c, r); }
    void InitCollections(IHostComponentModel* cm, IHostItemRefList* c, IHostItemRefList* r) override { real_->InitCollections(cm, c, r); }
    void InitMenus(IHostComponentModel* cm, IHostItemRefList* c, IHostItemRefList* r) override { real_->InitMenus(cm, c, r); }
    void InitEditDisplays(IHostComponentModel* cm, IHostItemRefList* c, IHostItemRefList* r) override { real_->InitEditDisplays(cm, c, r); }
    void InitMethods(IHostComponentModel* cm, IHostItemRefList* c, IHostItemRefList* r) override { real_->InitMethods(cm, c, r); }
    void InitRelations(IHostComponentModel* cm, IHostItemRefList* c, IHostItemRefList* r) override { real_->InitRelations(cm, c, r); }
    void InitArrays(IHostComponentModel* cm, IHostItemRefList* c, IHostItemRefList* r) override { real_->InitArrays(cm, c, r); }

#define DD_FAULTY(member)                                                                             \
    Ref<IUnknown> member(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override { \
        raiseFor(name);                                                                               \
        return real_->member(k, cm, name, obj);                                                       \
    }
    DD_FAULTY(ComputeArrayAttrs)
    DD_FAULTY(ComputeCmdAttrs)
    DD_FAULTY(ComputeCollectionAttrs)
    DD_FAULTY(ComputeEditDisplayAttrs)
    DD_FAULTY(ComputeMenuAttrs)
    DD_FAULTY(ComputeMethodAttrs)
    DD_FAULTY(ComputeRefreshSpecifier)
    DD_FAULTY(ComputeUnitSpecifier)
    DD_FAULTY(ComputeVarAttrs)
    DD_FAULTY(ComputeWriteAsOneSpecifier)
    DD_FAULTY(ComputeVarType)
#undef DD_FAULTY

    void ExecuteMethodBody(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj, VBool& inAbort) override {
        real_->ExecuteMethodBody(k, cm, name, obj, inAbort);
    }
    VBool ComputeMethodValidity(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override {
        raiseFor(name);
        return real_->ComputeMethodValidity(k, cm, name, obj);
    }
    VBool ComputeVarValidity(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override {
        raiseFor(name);
        return real_->ComputeVarValidity(k, cm, name, obj);
    }

private:
    Ref<host::IDDDataModel> real_ = platform::make<dd::DDDataModel>();
};

template <class T>
HResult createObject(const Guid& iid, void** out) {
    try {
        return platform::make<T>()->QueryInterface(iid, out);
    } catch (...) {
        return platform::E_FAIL;
    }
}

constexpr platform::ServerClass classes[] = {
    {dd::ids::KernelInformation, dd::KernelInformationClassName, dd::ThreadingModel, &createObject<dd::KernelInformation>},
    {dd::ids::DDDataModel, dd::DDDataModelClassName, dd::ThreadingModel, &createObject<FaultyModel>},
};

const char moduleAnchor = 0;

platform::ServerModule& faultyModule() {
    static platform::ServerModule module(classes, std::size(classes), &moduleAnchor);
    return module;
}

}  // namespace

DD_EXPORT HResult DllGetClassObject(const Guid& clsid, const Guid& iid, void** out) {
    return faultyModule().getClassObject(clsid, iid, out);
}
DD_EXPORT HResult DllRegisterServer() { return platform::E_FAIL; }
DD_EXPORT HResult DllUnregisterServer() { return platform::E_FAIL; }
DD_EXPORT HResult DllCanUnloadNow() { return faultyModule().canUnloadNow(); }
DD_EXPORT const platform::ResourceTable* DllResources() { return &dd::resourceTable(); }
