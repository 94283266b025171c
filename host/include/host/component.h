/*
 * Declares what the host calls on the component. Through its Init calls, IDDDataModel hands over
 * the compiler attributes and registers the items kind by kind. It then answers attribute, type,
 * validity and specifier requests for one item at a time by item name, and runs method bodies.
 * IKernelInformation supplies the device's identity texts, icons and menu entries. In the requests
 * fuzzer every item is registered through hostlib::registerAll before any request or method body
 * runs.
 */
#pragma once
// The interfaces that the component's two public classes implement.
#include "host/interfaces.h"
#include "platform/picture.h"

namespace host {

// The device description: registration, attribute computation, methods.
// Obj is the host object of the requested item, passed by reference so that
// the procedure called can assign its result back; the object results are Obj.
struct IDDDataModel : IUnknown {
    DD_IID("c76dc331-763f-4b80-b580-1032bad6f621");
    virtual Ref<platform::ICollection> GetCompilerAttrs() = 0;
    // The eight Init calls share one signature: the host component model and the same two
    // item-reference lists.
    virtual void InitVariables(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) = 0;
    virtual void InitCommands(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) = 0;
    virtual void InitCollections(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) = 0;
    virtual void InitMenus(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) = 0;
    virtual void InitEditDisplays(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) = 0;
    virtual void InitMethods(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) = 0;
    virtual void InitRelations(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) = 0;
    virtual void InitArrays(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) = 0;
    // A Compute call that returns an object hands back Obj itself. The requests fuzzer faults when
    // either the result or obj after the call is another object than the one passed in. It accepts
    // automation error 91 for an empty Obj and error 13 for an Obj lacking the interface of the
    // request's kind.
    virtual Ref<IUnknown> ComputeArrayAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeCmdAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeCollectionAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeEditDisplayAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeMenuAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeMethodAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeRefreshSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeUnitSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeVarAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeWriteAsOneSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    // inAbort, like obj, is passed by reference yet must come back as given. When it is given as
    // False and the user aborts at an interaction, the body must make no further interactions of
    // its own, though its abort methods may.
    virtual void ExecuteMethodBody(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj, VBool& inAbort) = 0;
    virtual VBool ComputeMethodValidity(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual Ref<IUnknown> ComputeVarType(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;
    virtual VBool ComputeVarValidity(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) = 0;

protected:
    // A protected, non-virtual destructor forbids deleting an object through this interface, so
    // its lifetime is left to reference counting.
    ~IDDDataModel() = default;
};

// The device's identity.
struct IKernelInformation : IUnknown {
    DD_IID("0e46666a-2c6f-4423-aadb-785f58c29080");
    virtual Ref<platform::IPictureDisp> ManufacturerIcon() = 0;
    virtual Text ManufacturerName() = 0;
    virtual Ref<platform::IPictureDisp> DeviceIcon() = 0;
    virtual Text DeviceName() = 0;
    virtual Text DeviceDescription() = 0;
    virtual Text ExternalHelpFile() = 0;
    virtual Text StdMenuEntry(int32_t menuId) = 0;
    virtual Text ExtMenuEntry(int32_t index) = 0;
    // Gives its three results through the reference parameters rather than through a return value.
    virtual void GetExtMenuDescription(int32_t index, int32_t& applicationId, Text& name, Text& description) = 0;
    virtual Text ServerPath() = 0;
    virtual Text ServerName() = 0;
    virtual Text GetLocalVersion() = 0;

protected:
    ~IKernelInformation() = default;
};

}  // namespace host
