/*
 * Creates a host object for every catalogue name and names it with a new item reference. Each
 * object's generic item is added to the component model's item collection. Only commands and
 * refresh relations also append their references to a caller-supplied list, in catalogue order;
 * the other list parameters are ignored. Variables go one at a time through RegisterVariable,
 * which edit displays never reach because they register nothing.
 */
#include "shell/registration.h"

#include <span>
#include <string_view>

#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/catalogue.h"
#include "shell/server_ids.h"

namespace dd {
namespace {

using host::IHostItemRef;
using platform::Ref;
using platform::Text;

// Shorthand for platform::need carrying the type library name.
template <class P>
P& need(const P& p) {
    return platform::need(p, TypeLibraryName);
}

// One kind of item: its host class and its ItemKind.
struct Kind {
    // Class used to create the host object.
    platform::Guid clsid;
    // Item kind written into the reference's target.
    int32_t itemKind;
};

constexpr Kind VariableKind{host::clsid::HostVariable, host::ItemKind::Variable};
constexpr Kind CommandKind{host::clsid::HostCommand, host::ItemKind::Command};
constexpr Kind MenuKind{host::clsid::HostMenu, host::ItemKind::Menu};
constexpr Kind MethodKind{host::clsid::HostMethod, host::ItemKind::Method};
constexpr Kind RelationKind{host::clsid::HostRefreshRelation, host::ItemKind::RefreshRelation};
constexpr Kind ArrayKind{host::clsid::HostArray, host::ItemKind::Array};
constexpr Kind CollectionKind{host::clsid::HostCollection, host::ItemKind::Collection};

// Registers one item: new object, new reference naming it, the reference
// appended to list (when the kind has one), set on the object, and the
// object's generic item added to the item collection.
template <class I>
void registerItem(const Kind& kind, IHostComponentModel* ComponentModel, const Text& name, IHostItemRefList* list) {
    // Each call creates a new object and a new reference, so registering a name twice yields two
    // objects.
    Ref<I> object = platform::create<I>(kind.clsid);
    Ref<IHostItemRef> ref = platform::create<IHostItemRef>(host::clsid::HostItemRef);
    ref->SetTarget(name, kind.itemKind);
    // Append keeps the list in the order the names were registered.
    if (list) list->Add(ref.get(), host::ListPosition::Append, 0);
    object->SetReference(ref.get());
    Ref<host::IHostItem> item = object->GetItem();
    // Both the component model and its item collection go through need before the item is added.
    need(need(ComponentModel)->GetItems())->Add(item.get());
}

template <class I>
void registerAll(const Kind& kind, std::span<const std::string_view> names, IHostComponentModel* ComponentModel,
                 IHostItemRefList* list = nullptr) {
    // Registers in catalogue order, and every name shares the same list.
    for (std::string_view name : names) registerItem<I>(kind, ComponentModel, Text(name), list);
}

}  // namespace

void RegisterVariable(IHostComponentModel* ComponentModel, const Text& Name) {
    registerItem<host::IHostVariable>(VariableKind, ComponentModel, Name, nullptr);
}

// Variables are registered without a list, one name at a time.
void RegisterVariables(IHostComponentModel* ComponentModel, IHostItemRefList*, IHostItemRefList*) {
    for (std::string_view name : catalogue::variables) RegisterVariable(ComponentModel, Text(name));
}

void RegisterCommands(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList*) {
    // The command list goes through need once, before any command is created.
    registerAll<host::IHostCommand>(CommandKind, catalogue::commands, ComponentModel, need(CommandList));
}

void RegisterMenus(IHostComponentModel* ComponentModel, IHostItemRefList*, IHostItemRefList*) {
    registerAll<host::IHostMenu>(MenuKind, catalogue::menus, ComponentModel);
}

void RegisterMethods(IHostComponentModel* ComponentModel, IHostItemRefList*, IHostItemRefList*) {
    registerAll<host::IHostMethod>(MethodKind, catalogue::methods, ComponentModel);
}

void RegisterRelations(IHostComponentModel* ComponentModel, IHostItemRefList*, IHostItemRefList* RelationList) {
    // The relation list, the third argument, goes through need, while the command list is ignored.
    registerAll<host::IHostRefreshRelation>(RelationKind, catalogue::relations, ComponentModel, need(RelationList));
}

void RegisterArrays(IHostComponentModel* ComponentModel, IHostItemRefList*, IHostItemRefList*) {
    registerAll<host::IHostArray>(ArrayKind, catalogue::arrays, ComponentModel);
}

void RegisterCollections(IHostComponentModel* ComponentModel, IHostItemRefList*, IHostItemRefList*) {
    registerAll<host::IHostCollection>(CollectionKind, catalogue::collections, ComponentModel);
}

// Registers nothing.
void RegisterEditDisplays(IHostComponentModel*, IHostItemRefList*, IHostItemRefList*) {}

}  // namespace dd
