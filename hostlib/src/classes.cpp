// The class table entries of the library's creatable classes.
#include "host/classes.h"

#include "objects.h"
#include "platform/classes.h"

namespace hostlib {

namespace {

// Creates T for the current host and records `new <object>`.
template <class T>
class Factory final : public platform::Object<Factory<T>, platform::IClassFactory> {
public:
    // A null out gives E_POINTER before anything else. Otherwise out is cleared first, so every
    // later failure leaves it null. Any outer object is refused, since these classes take no
    // aggregation. Each call makes a fresh T. The `new` line is recorded only when the interface
    // query succeeds and the object has a recorder, so a refused interface leaves no trace line.
    platform::HResult CreateInstance(IUnknown* outer, const platform::Guid& iid, void** out) override {
        if (!out) return platform::E_POINTER;
        *out = nullptr;
        if (outer) return platform::CLASS_E_NOAGGREGATION;
        Ref<T> object = platform::make<T>();
        platform::HResult hr = object->QueryInterface(iid, out);
        if (platform::succeeded(hr))
            if (Recorder* r = object->recorder()) r->line("new " + object->traceName(*r, false));
        return hr;
    }
    // Locks are not counted: this does nothing and always reports success.
    platform::HResult LockServer(bool) override { return platform::S_OK; }
};

// One row of the class table: the class id it is registered under, its programmatic name, and a
// function that builds a factory for it. id is held by reference, so each clsid constant must live
// as long as the table.
struct ClassEntry {
    const platform::Guid& id;
    const char* name;
    Ref<platform::IClassFactory> (*factory)();
};

// Gives a new Factory<T> on each call, and registerClasses calls it once per row, so each
// registration gets its own factory object.
template <class T>
Ref<platform::IClassFactory> factory() {
    return platform::make<Factory<T>>();
}

// Registration and revocation both walk these rows in order. Adding a creatable class means adding
// a row here with its id, name and factory.
const ClassEntry classes[] = {
    {clsid::HostItemRef, "XLQHartComps.HostItemRef", factory<ItemRef>},
    {clsid::HostItemRefList, "XLQHartComps.HostItemRefList", factory<ItemRefList>},
    {clsid::HostVariable, "XLQHartComps.HostVariable", factory<Variable>},
    {clsid::HostCommand, "XLQHartComps.HostCommand", factory<Command>},
    {clsid::HostMenu, "XLQHartComps.HostMenu", factory<Menu>},
    {clsid::HostMethod, "XLQHartComps.HostMethod", factory<Method>},
    {clsid::HostRefreshRelation, "XLQHartComps.HostRefreshRelation", factory<RefreshRelation>},
    {clsid::HostArray, "XLQHartComps.HostArray", factory<Array>},
    {clsid::HostCollection, "XLQHartComps.HostCollection", factory<Collection>},
    {clsid::HostType, "XLQHartComps.HostType", factory<Type>},
    {clsid::HostEnumEntry, "XLQHartComps.HostEnumEntry", factory<EnumEntry>},
    {clsid::HostBitEnumEntry, "XLQHartComps.HostBitEnumEntry", factory<BitEnumEntry>},
    {clsid::HostStatusClass, "XLQHartComps.HostStatusClass", factory<StatusClass>},
    {clsid::HostOutputStatusList, "XLQHartComps.HostOutputStatusList", factory<OutputStatusList>},
    {clsid::HostOutputStatus, "XLQHartComps.HostOutputStatus", factory<OutputStatus>},
    {clsid::HostIndexList, "XLQHartComps.HostIndexList", factory<IndexList>},
    {clsid::HostTransaction, "XLQHartComps.HostTransaction", factory<Transaction>},
    {clsid::HostDataItemList, "XLQHartComps.HostDataItemList", factory<DataItemList>},
    {clsid::HostDataItem, "XLQHartComps.HostDataItem", factory<DataItem>},
    {clsid::HostResponseCodeList, "XLQHartComps.HostResponseCodeList", factory<ResponseCodeList>},
    {clsid::HostResponseCode, "XLQHartComps.HostResponseCode", factory<ResponseCode>},
    {clsid::HostArrayElementList, "XLQHartComps.HostArrayElementList", factory<ArrayElementList>},
    {clsid::HostArrayElement, "XLQHartComps.HostArrayElement", factory<ArrayElement>},
    {clsid::HostCollectionMemberList, "XLQHartComps.HostCollectionMemberList", factory<CollectionMemberList>},
    {clsid::HostCollectionMember, "XLQHartComps.HostCollectionMember", factory<CollectionMember>},
    {clsid::HostRelationRefList, "XLQHartComps.HostRelationRefList", factory<RelationRefList>},
    {clsid::HostMenuItemList, "XLQHartComps.HostMenuItemList", factory<MenuItemList>},
    {clsid::HostMenuItem, "XLQHartComps.HostMenuItem", factory<MenuItem>},
    {clsid::HostCharArray, "XLQHartComps.HostCharArray", factory<CharArray>},
};

// Makes both calls below idempotent: registering twice without a revoke in between does nothing
// the second time, and revoking before any registration does nothing.
bool registered = false;

}  // namespace

void registerClasses() {
    if (registered) return;
    for (const auto& c : classes) platform::registerClassObject(c.id, c.name, c.factory());
    registered = true;
}

void revokeClasses() {
    if (!registered) return;
    // Revocation goes by class id alone; the names and factories are not needed to undo a row.
    for (const auto& c : classes) platform::revokeClassObject(c.id);
    registered = false;
}

}  // namespace hostlib
