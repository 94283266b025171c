/*
 * Runs a data model's registration steps against a host's component model and lists, and sends
 * attribute computation to the method for each item kind. openDevice computes attributes for the
 * host's items in three passes: collections, then arrays, then variables. It collects automation
 * errors instead of stopping, then clears the host's errors. The Host overloads only pass on the
 * host's kernel, model and lists as raw pointers.
 */
#include "hostlib/open.h"

#include "platform/error.h"

namespace hostlib {

void registerAll(host::IDDDataModel& model, host::IHostComponentModel* cm, host::IHostItemRefList* commandList,
                 host::IHostItemRefList* relationList) {
    model.InitVariables(cm, commandList, relationList);
    model.InitCommands(cm, commandList, relationList);
    model.InitMenus(cm, commandList, relationList);
    model.InitMethods(cm, commandList, relationList);
    model.InitRelations(cm, commandList, relationList);
    model.InitArrays(cm, commandList, relationList);
    model.InitCollections(cm, commandList, relationList);
    model.InitEditDisplays(cm, commandList, relationList);
}

void registerAll(host::IDDDataModel& model, Host& host) {
    registerAll(model, host.model().get(), host.commandList().get(), host.relationList().get());
}

Ref<IUnknown> computeAttrs(host::IDDDataModel& model, host::IHostKernel* k, host::IHostComponentModel* cm,
                           int32_t kind, const Text& name, Ref<IUnknown>& obj) {
    switch (kind) {
        case host::ItemKind::Variable: return model.ComputeVarAttrs(k, cm, name, obj);
        case host::ItemKind::Command: return model.ComputeCmdAttrs(k, cm, name, obj);
        case host::ItemKind::Menu: return model.ComputeMenuAttrs(k, cm, name, obj);
        case host::ItemKind::EditDisplay: return model.ComputeEditDisplayAttrs(k, cm, name, obj);
        case host::ItemKind::Method: return model.ComputeMethodAttrs(k, cm, name, obj);
        case host::ItemKind::RefreshRelation: return model.ComputeRefreshSpecifier(k, cm, name, obj);
        case host::ItemKind::Array: return model.ComputeArrayAttrs(k, cm, name, obj);
        case host::ItemKind::Collection: return model.ComputeCollectionAttrs(k, cm, name, obj);
        // Kinds without a Compute method here return obj unchanged.
        default: return obj;
    }
}

Ref<IUnknown> computeAttrs(host::IDDDataModel& model, Host& host, int32_t kind, const Text& name,
                           Ref<IUnknown>& obj) {
    return computeAttrs(model, host.kernel().get(), host.model().get(), kind, name, obj);
}

std::vector<OpeningError> openDevice(host::IDDDataModel& model, Host& host) {
    std::vector<OpeningError> errors;
    for (int32_t kind : {host::ItemKind::Collection, host::ItemKind::Array, host::ItemKind::Variable}) {
        // size() is read on every iteration, so items appended during a computation are also
        // visited in this pass when their kind matches.
        for (size_t i = 0; i < host.items().size(); ++i) {
            const ItemInfo item = host.items()[i];  // a copy: a computation may register more
            if (item.kind != kind) continue;
            // obj is a local reference to the item's object, passed by reference so the
            // computation may replace it.
            Ref<IUnknown> obj = item.object;
            try {
                computeAttrs(model, host, kind, Text(item.name), obj);
            } catch (const platform::AutomationError& e) {
                errors.push_back({kind, item.name, e.number(), e.source(), e.description()});
            }
        }
    }
    host.clearErrors();
    return errors;
}

}  // namespace hostlib
