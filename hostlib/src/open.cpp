#include "hostlib/open.h"

#include "platform/error.h"

namespace hostlib {

Ref<IUnknown> computeAttrs(host::IDDDataModel& model, Host& host, int32_t kind, const Text& name,
                           Ref<IUnknown>& obj) {
    auto k = host.kernel();
    auto cm = host.model();
    switch (kind) {
        case host::ItemKind::Variable: return model.ComputeVarAttrs(k.get(), cm.get(), name, obj);
        case host::ItemKind::Command: return model.ComputeCmdAttrs(k.get(), cm.get(), name, obj);
        case host::ItemKind::Menu: return model.ComputeMenuAttrs(k.get(), cm.get(), name, obj);
        case host::ItemKind::EditDisplay: return model.ComputeEditDisplayAttrs(k.get(), cm.get(), name, obj);
        case host::ItemKind::Method: return model.ComputeMethodAttrs(k.get(), cm.get(), name, obj);
        case host::ItemKind::RefreshRelation: return model.ComputeRefreshSpecifier(k.get(), cm.get(), name, obj);
        case host::ItemKind::Array: return model.ComputeArrayAttrs(k.get(), cm.get(), name, obj);
        case host::ItemKind::Collection: return model.ComputeCollectionAttrs(k.get(), cm.get(), name, obj);
        default: return obj;
    }
}

std::vector<OpeningError> openDevice(host::IDDDataModel& model, Host& host) {
    std::vector<OpeningError> errors;
    for (int32_t kind : {host::ItemKind::Collection, host::ItemKind::Array, host::ItemKind::Variable}) {
        for (size_t i = 0; i < host.items().size(); ++i) {
            const ItemInfo item = host.items()[i];  // a copy: a computation may register more
            if (item.kind != kind) continue;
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
