/*
 * Implements DDDataModel as a thin layer over the registration and dispatch functions. Each Init*
 * method passes the host's component model and lists straight to the matching Register* function.
 * Each attribute, validity and method-body request goes to the matching Dispatch* name switch.
 * Edit-display attributes, unit specifiers and write-as-one specifiers go to functions that return
 * obj unchanged. The object itself holds no state, so the only link between calls is what the host
 * keeps in cm and the two lists.
 */
#include "platform/collection.h"
#include "shell/dispatch.h"
#include "shell/public_classes.h"
#include "shell/registration.h"

namespace dd {

// Nothing is added to the collection here, so the host always receives an empty one.
Ref<platform::ICollection> DDDataModel::GetCompilerAttrs() { return platform::newCollection(); }

void DDDataModel::InitVariables(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) {
    RegisterVariables(cm, commandList, relationList);
}
void DDDataModel::InitCommands(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) {
    RegisterCommands(cm, commandList, relationList);
}
void DDDataModel::InitCollections(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) {
    RegisterCollections(cm, commandList, relationList);
}
void DDDataModel::InitMenus(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) {
    RegisterMenus(cm, commandList, relationList);
}
void DDDataModel::InitEditDisplays(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) {
    RegisterEditDisplays(cm, commandList, relationList);
}
void DDDataModel::InitMethods(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) {
    RegisterMethods(cm, commandList, relationList);
}
void DDDataModel::InitRelations(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) {
    RegisterRelations(cm, commandList, relationList);
}
void DDDataModel::InitArrays(IHostComponentModel* cm, IHostItemRefList* commandList, IHostItemRefList* relationList) {
    RegisterArrays(cm, commandList, relationList);
}

// The attribute calls return obj after dispatch. That is either the host's object as passed, or
// the different object the item's procedure returned, which dispatch has also stored back into
// obj.
Ref<IUnknown> DDDataModel::ComputeArrayAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return DispatchArrayAttrs(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeCmdAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return DispatchCmdAttrs(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeCollectionAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return DispatchCollectionAttrs(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeEditDisplayAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    // The description has no edit displays, so obj comes back exactly as passed.
    return ComputeNoEditDisplayAttrs(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeMenuAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return DispatchMenuAttrs(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeMethodAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return DispatchMethodAttrs(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeRefreshSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return DispatchRefreshSpecifier(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeUnitSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    // Unit specifiers are not computed; obj is returned untouched.
    return ComputeNoUnitSpecifier(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeVarAttrs(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return DispatchVarAttrs(k, cm, name, obj);
}
Ref<IUnknown> DDDataModel::ComputeWriteAsOneSpecifier(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return ComputeNoWriteAsOneSpecifier(k, cm, name, obj);
}
// The body may set inAbort through the reference; an unknown method name leaves it as it was.
void DDDataModel::ExecuteMethodBody(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj, VBool& inAbort) {
    DispatchMethodBody(k, cm, name, obj, inAbort);
}
VBool DDDataModel::ComputeMethodValidity(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    return DispatchMethodValidity(k, cm, name, obj);
}
// A type request runs the variable's whole attribute computation.
Ref<IUnknown> DDDataModel::ComputeVarType(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    // The call goes through the virtual ComputeVarAttrs, so overriding that method also changes
    // how type requests behave.
    return ComputeVarAttrs(k, cm, name, obj);
}
VBool DDDataModel::ComputeVarValidity(IHostKernel* k, IHostComponentModel* cm, const Text& name, Ref<IUnknown>& obj) {
    // Runs the variable's attribute procedure before its validity is read, so obj can be replaced
    // here as well.
    return DispatchVarValidity(k, cm, name, obj);
}

}  // namespace dd
