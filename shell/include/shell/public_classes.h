/*
 * Declares the two objects the host creates from this server. DDDataModel is called by the host to
 * register the description's items and to compute their attributes, validity and method bodies.
 * KernelInformation answers the host's questions about the device's identity. In data_model.cpp
 * every DDDataModel method forwards to a registration or dispatch function, so the class keeps no
 * state besides live_. Both classes tie their lifetime to serverModule() through a ModuleObject
 * member.
 */
#pragma once
// The two public classes of the server. Each object counts as a live object
// of the server module for its whole life.
#include "host/component.h"
#include "platform/object.h"
#include "platform/server.h"
#include "shell/server.h"

namespace dd {

using host::IHostComponentModel;
using host::IHostItemRefList;
using host::IHostKernel;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::VBool;

// The device description: registration, attribute requests, method bodies.
class DDDataModel : public platform::Object<DDDataModel, host::IDDDataModel> {
public:
    // Returns a new, empty collection on every call.
    Ref<platform::ICollection> GetCompilerAttrs() override;
    // Each Init* call registers one kind of item into cm, appending commands to commandList and
    // refresh relations to relationList as registration.h describes; InitEditDisplays adds
    // nothing.
    void InitVariables(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) override;
    void InitCommands(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) override;
    void InitCollections(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) override;
    void InitMenus(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) override;
    void InitEditDisplays(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) override;
    void InitMethods(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) override;
    void InitRelations(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) override;
    void InitArrays(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) override;
    // Each Compute*Attrs call looks up name among its kind's items and lets that item's procedure
    // work on obj; an unknown name leaves obj as passed.
    Ref<IUnknown> ComputeArrayAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeCmdAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeCollectionAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeEditDisplayAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeMenuAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeMethodAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeRefreshSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    // Unit and write-as-one specifiers, like edit-display attributes, come back as obj unchanged.
    Ref<IUnknown> ComputeUnitSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeVarAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeWriteAsOneSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    // inAbort is passed on by reference to the method's body; an unknown method name runs nothing.
    void ExecuteMethodBody(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj, VBool& inAbort) override;
    // Runs the method's attribute procedure before reading validity from obj, so obj may be
    // replaced as a side effect.
    VBool ComputeMethodValidity(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    Ref<IUnknown> ComputeVarType(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;
    VBool ComputeVarValidity(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) override;

private:
    // Initialised in place from serverModule(), so every constructor ties the object to the module
    // without extra code.
    platform::ModuleObject live_{serverModule()};
};

// The device's identity: names, icons, server file, standard menu names.
class KernelInformation : public platform::Object<KernelInformation, host::IKernelInformation> {
public:
    Ref<platform::IPictureDisp> ManufacturerIcon() override;
    Text ManufacturerName() override;
    Ref<platform::IPictureDisp> DeviceIcon() override;
    Text DeviceName() override;
    Text DeviceDescription() override;
    Text ExternalHelpFile() override;
    // StdMenuEntry takes a menu id, while ExtMenuEntry and GetExtMenuDescription take an index;
    // GetExtMenuDescription returns its three results through the reference parameters.
    Text StdMenuEntry(int32_t menuId) override;
    Text ExtMenuEntry(int32_t index) override;
    void GetExtMenuDescription(int32_t index, int32_t& applicationId, Text& name, Text& description) override;
    Text ServerPath() override;
    Text ServerName() override;
    Text GetLocalVersion() override;

private:
    // Same module tie as DDDataModel::live_.
    platform::ModuleObject live_{serverModule()};
};

}  // namespace dd
