/*
 * Each operation funnels through op or fresh, which raise the shared counts.calls, while Factory
 * raises counts.created only for objects made through the class table, so a caller can copy counts
 * before a run and subtract it afterwards. The objects keep no state: a getter such as GetType or
 * GetItem builds a new object on every call, so two calls never give the same instance and nothing
 * set earlier is read back. registerClasses must run before the component creates host classes by
 * id, and revokeClasses removes those same ids. Host bundles the kernel, component model and two
 * reference lists.
 */
#pragma once
// A host whose operations do nothing: every IHost... interface, each
// operation returning a fresh empty object where the component needs one, a
// zero, an empty value or True otherwise. Registered as the class table's host
// classes, it lets a benchmark show the component's own share of a request.
// It counts the operations called and the objects created through the class
// table.
#include <cstdint>

#include "host/classes.h"
#include "host/interfaces.h"
#include "platform/classes.h"

namespace nullhost {

using namespace host;
using platform::ICollection;
using platform::IUnknown;
using platform::make;
using platform::Ref;
using platform::Text;
using platform::Variant;
using platform::VBool;

struct Counts {
    uint64_t calls = 0;    // operations called on host objects
    uint64_t created = 0;  // objects created through the class table
};
// inline gives one instance shared by every translation unit that includes this header, so tallies
// from Factory and from the objects' operations land in the same place.
inline Counts counts;

// Counts one operation and gives its result.
inline void op() { ++counts.calls; }
// Passes its argument through untouched after counting, so one helper serves Text, integer, VBool,
// Variant and Ref returns alike; op(Text("")) counts 1 and answers an empty Text.
template <class R>
R op(R result) {
    ++counts.calls;
    return result;
}
// Counts one operation that answers a fresh T.
template <class T>
Ref<T> fresh() {
    // One call counted but nothing created: make bypasses the class table and Factory, so
    // counts.created stays as it was.
    ++counts.calls;
    return make<T>();
}

// An alias only; every class below passes itself as Derived and then lists the interfaces it
// answers.
template <class Derived, class... I>
using Impl = platform::Object<Derived, I...>;

// These names exist early because the members that build Item or Array objects are defined out of
// line, after those classes are complete, since fresh<T> needs a complete T.
struct ItemRef;
struct Item;
struct Variable;
struct Array;
struct Collection;
struct Method;

// SetTarget drops its arguments, so GetKind reports a variable and GetName an empty Text whatever
// target was set.
struct ItemRef final : Impl<ItemRef, IHostItemRef> {
    void SetTarget(const Text&, int32_t) override { op(); }
    int32_t GetKind() override { return op(ItemKind::Variable); }
    Text GetName() override { return op(Text("")); }
};

// Add discards its item, so Count stays 0 and Item answers an empty Ref; a caller looping up to
// Count never calls Item.
struct ItemRefList final : Impl<ItemRefList, IHostItemRefList> {
    void Add(IHostItemRef*, int32_t, int32_t) override { op(); }
    int32_t Count() override { return op(0); }
    Ref<IHostItemRef> Item(int32_t) override { return op(Ref<IHostItemRef>()); }
};

struct ClassFlags final : Impl<ClassFlags, IHostClassFlags> {
    void SetFlag(int32_t, VBool) override { op(); }
};

// The setters drop their values; GetDescription answers an empty Text even after SetDescription.
struct EnumEntry final : Impl<EnumEntry, IHostEnumEntry> {
    void SetValue(int32_t) override { op(); }
    void SetDescription(const Text&) override { op(); }
    void SetHelp(const Text&) override { op(); }
    Text GetDescription() override { return op(Text("")); }
};

struct OutputStatus final : Impl<OutputStatus, IHostOutputStatus> {
    void SetKind(int32_t) override { op(); }
    void SetFlag(int32_t, VBool) override { op(); }
};

struct OutputStatusList final : Impl<OutputStatusList, IHostOutputStatusList> {
    void Add(IHostOutputStatus*) override { op(); }
};

// GetOutputStatuses makes a new list on each call instead of returning what SetOutputStatuses
// received.
struct StatusClass final : Impl<StatusClass, IHostStatusClass> {
    void SetOutputStatuses(IHostOutputStatusList*) override { op(); }
    Ref<IHostOutputStatusList> GetOutputStatuses() override { return fresh<OutputStatusList>(); }
    void SetFlag(int32_t, VBool) override { op(); }
};

// GetStatusClass hands out a new StatusClass on each call, counted as one operation;
// SetStatusClass keeps nothing.
struct BitEnumEntry final : Impl<BitEnumEntry, IHostBitEnumEntry> {
    void SetValue(int32_t) override { op(); }
    void SetDescription(const Text&) override { op(); }
    void SetHelp(const Text&) override { op(); }
    void SetActions(IUnknown*) override { op(); }
    void SetClass(IUnknown*) override { op(); }
    void SetStatusClass(IHostStatusClass*) override { op(); }
    Ref<IHostStatusClass> GetStatusClass() override { return fresh<StatusClass>(); }
};

struct IndexList final : Impl<IndexList, IHostIndexList> {
    void Add(const Variant&) override { op(); }
};

struct ArrayElement final : Impl<ArrayElement, IHostArrayElement> {
    void SetIndex(int16_t) override { op(); }
    void SetItemRef(IHostItemRef*) override { op(); }
    void SetDescription(const Text&) override { op(); }
    void SetHelp(const Text&) override { op(); }
    // Answers through the reference: index is overwritten with 0, and the call is counted.
    void GetIndex(int16_t& index) override { index = op(int16_t(0)); }
};

// Empty whatever was added: Count is 0 and Item answers an empty Ref for any position.
struct ArrayElementList final : Impl<ArrayElementList, IHostArrayElementList> {
    void Add(IHostArrayElement*, int32_t, int32_t) override { op(); }
    int32_t Count() override { return op(0); }
    Ref<IHostArrayElement> Item(int32_t) override { return op(Ref<IHostArrayElement>()); }
};

// Every setter is a counted no-op; the three getters each build a new object, so GetEnumEntry
// ignores its index and gives a new EnumEntry per call.
struct Type final : Impl<Type, IHostType> {
    void SetTypeCode(int32_t) override { op(); }
    void SetSize(int16_t) override { op(); }
    void SetScalingFactor(const Variant&) override { op(); }
    void SetDisplayFormat(const Text&) override { op(); }
    void SetEditFormat(const Text&) override { op(); }
    void SetArithmeticFlag(int16_t) override { op(); }
    void SetMinValue(int32_t, const Variant&) override { op(); }
    void SetMaxValue(int32_t, const Variant&) override { op(); }
    void SetEnumUpperBound(int32_t) override { op(); }
    void SetEnumEntry(int32_t, IHostEnumEntry*) override { op(); }
    Ref<IHostEnumEntry> GetEnumEntry(int32_t) override { return fresh<EnumEntry>(); }
    void SetBitEnumUpperBound(int32_t) override { op(); }
    void SetBitEnumEntry(int32_t, IHostBitEnumEntry*) override { op(); }
    void SetIndexedArray(IHostArray*) override { op(); }
    // Defined after Array below, since fresh<Array> needs the complete class.
    Ref<IHostArray> GetIndexedArray() override;
    void SetValidIndices(IHostIndexList*) override { op(); }
    Ref<IHostIndexList> GetValidIndices() override { return fresh<IndexList>(); }
};

// The members every item object shares.
template <class Derived, class I>
struct ItemObject : Impl<Derived, I> {
    // Shared by Variable, Command, Array, Collection, RefreshRelation, Menu and Method;
    // SetReference keeps nothing.
    void SetReference(IHostItemRef*) override { op(); }
    // Defined after Item below; each call returns a new Item, not a view of this object.
    Ref<IHostItem> GetItem() override;
};

// GetValidity answers VTrue even after SetValidity with false; GetClass and GetType make a new
// object per call, and GetValue answers an empty Variant.
struct Variable final : ItemObject<Variable, IHostVariable> {
    void SetValidity(VBool) override { op(); }
    VBool GetValidity() override { return op(platform::VTrue); }
    Ref<IHostClassFlags> GetClass() override { return fresh<ClassFlags>(); }
    void SetLabel(const Text&) override { op(); }
    void SetHelp(const Text&) override { op(); }
    void SetConstantUnit(const Text&) override { op(); }
    void SetHandling(int32_t, VBool) override { op(); }
    void SetPreEditActions(IHostItemRefList*) override { op(); }
    void SetPostEditActions(IHostItemRefList*) override { op(); }
    void SetPostReadActions(IHostItemRefList*) override { op(); }
    void SetPostWriteActions(IHostItemRefList*) override { op(); }
    void SetType(IHostType*) override { op(); }
    Ref<IHostType> GetType() override { return fresh<Type>(); }
    Variant GetValue() override { return op(Variant()); }
};

struct TransactionList final : Impl<TransactionList, IHostTransactionList> {
    void Add(IHostTransaction*, int32_t, int32_t) override { op(); }
};

struct DataItemList final : Impl<DataItemList, IHostDataItemList> {
    void Add(IHostDataItem*, int32_t, int32_t) override { op(); }
};

struct DataItem final : Impl<DataItem, IHostDataItem> {
    void SetKind(int32_t) override { op(); }
    void SetItemRef(IHostItemRef*) override { op(); }
    void SetMask(int32_t) override { op(); }
    void SetInfoFlag(VBool) override { op(); }
    void SetIndexFlag(VBool) override { op(); }
    void SetConstant(int16_t) override { op(); }
};

// GetRequest and GetReply answer new empty DataItemList objects, not the lists passed to
// SetRequest and SetReply.
struct Transaction final : Impl<Transaction, IHostTransaction> {
    void SetNumber(int16_t) override { op(); }
    void SetRequest(IHostDataItemList*) override { op(); }
    void SetReply(IHostDataItemList*) override { op(); }
    Ref<IHostDataItemList> GetRequest() override { return fresh<DataItemList>(); }
    Ref<IHostDataItemList> GetReply() override { return fresh<DataItemList>(); }
};

struct ResponseCodeList final : Impl<ResponseCodeList, IHostResponseCodeList> {
    void Add(IHostResponseCode*, int32_t, int32_t) override { op(); }
};

struct ResponseCode final : Impl<ResponseCode, IHostResponseCode> {
    void SetCode(int16_t) override { op(); }
    void SetType(int32_t) override { op(); }
    void SetDescription(const Text&) override { op(); }
    void SetHelp(const Text&) override { op(); }
};

// GetTransactions and GetResponseCodes each build a new list per call, ignoring anything set
// before.
struct Command final : ItemObject<Command, IHostCommand> {
    void SetNumber(int16_t) override { op(); }
    void SetOperation(int32_t) override { op(); }
    Ref<IHostTransactionList> GetTransactions() override { return fresh<TransactionList>(); }
    void SetResponseCodes(IHostResponseCodeList*) override { op(); }
    Ref<IHostResponseCodeList> GetResponseCodes() override { return fresh<ResponseCodeList>(); }
};

struct Array final : ItemObject<Array, IHostArray> {
    void SetElements(IHostArrayElementList*) override { op(); }
    Ref<IHostArrayElementList> GetElements() override { return fresh<ArrayElementList>(); }
    void SetHelp(const Text&) override { op(); }
};

struct CollectionMemberList final : Impl<CollectionMemberList, IHostCollectionMemberList> {
    void Add(IHostCollectionMember*) override { op(); }
};

struct CollectionMember final : Impl<CollectionMember, IHostCollectionMember> {
    void SetName(const Text&) override { op(); }
    void SetItemRef(IHostItemRef*) override { op(); }
    void SetDescription(const Text&) override { op(); }
    void SetHelp(const Text&) override { op(); }
};

struct Collection final : ItemObject<Collection, IHostCollection> {
    void SetLabel(const Text&) override { op(); }
    void SetMembers(IHostCollectionMemberList*) override { op(); }
    Ref<IHostCollectionMemberList> GetMembers() override { return fresh<CollectionMemberList>(); }
};

struct RelationRefList final : Impl<RelationRefList, IHostRelationRefList> {
    void Add(IHostItemRef*, int32_t, int32_t) override { op(); }
};

// Both lists are built anew on each get, so two GetWatchList calls give two distinct objects.
struct RefreshRelation final : ItemObject<RefreshRelation, IHostRefreshRelation> {
    void SetRefreshList(IHostRelationRefList*) override { op(); }
    void SetWatchList(IHostRelationRefList*) override { op(); }
    Ref<IHostRelationRefList> GetRefreshList() override { return fresh<RelationRefList>(); }
    Ref<IHostRelationRefList> GetWatchList() override { return fresh<RelationRefList>(); }
};

struct MenuItemList final : Impl<MenuItemList, IHostMenuItemList> {
    void Add(IHostMenuItem*, int32_t, int32_t) override { op(); }
};

struct MenuItem final : Impl<MenuItem, IHostMenuItem> {
    void SetItemRef(IHostItemRef*) override { op(); }
    void SetQualifier(int32_t, VBool) override { op(); }
};

struct Menu final : ItemObject<Menu, IHostMenu> {
    void SetLabel(const Text&) override { op(); }
    void SetItems(IHostMenuItemList*) override { op(); }
    Ref<IHostMenuItemList> GetItems() override { return fresh<MenuItemList>(); }
};

struct MethodClassFlags final : Impl<MethodClassFlags, IHostMethodClassFlags> {
    void SetFlag(int32_t, VBool) override { op(); }
};

// GetValidity is VTrue on every call; GetClass builds MethodClassFlags, a class separate from the
// ClassFlags that Variable returns.
struct Method final : ItemObject<Method, IHostMethod> {
    void SetLabel(const Text&) override { op(); }
    void SetHelp(const Text&) override { op(); }
    Ref<IHostMethodClassFlags> GetClass() override { return fresh<MethodClassFlags>(); }
    VBool GetValidity() override { return op(platform::VTrue); }
};

// SetText is not stored: GetText is empty and GetAt answers 0 for any index, in range or not.
struct CharArray final : Impl<CharArray, IHostCharArray> {
    void SetSize(int32_t) override { op(); }
    void SetText(const Text&) override { op(); }
    Text GetText() override { return op(Text("")); }
    uint8_t GetAt(int32_t) override { return op(uint8_t(0)); }
};

// Never aborted; sends answer 0; values read as 0.
struct MethodContext final : Impl<MethodContext, IHostMethodBuiltins, IHostMethodContext> {
    // Writes VFalse into the out parameter and counts one call.
    void IsAborted(VBool& aborted) override { aborted = op(platform::VFalse); }
    Ref<IHostItemRefList> GetAbortMethods() override { return fresh<ItemRefList>(); }
    // Reports success, yet GetAbortMethods still answers a new empty list, so an added method
    // never shows up there.
    VBool AddAbortMethod(const Text&) override { return op(platform::VTrue); }
    void SetStatusMaskAction(uint8_t, int32_t) override { op(); }
    void SetStatusMaskAction2(uint8_t, int32_t) override { op(); }
    void SetDefaultAction(int32_t) override { op(); }
    void SetDefaultAction2(int32_t) override { op(); }
    int32_t SendCommand(int16_t) override { return op(0); }
    int32_t SendCommandTrans(int16_t, int16_t) override { return op(0); }
    int32_t SendWithStatus(int16_t, IHostCharArray*) override { return op(0); }
    void DisplayResponseStatus(int16_t, int32_t) override { op(); }
    int16_t GetIntValue(const Text&) override { return op(int16_t(0)); }
    int16_t GetIntValue2(const Text&) override { return op(int16_t(0)); }
    double GetFloatValue(const Text&) override { return op(0.0); }
    VBool AssignInt(const Text&, int16_t) override { return op(platform::VTrue); }
    VBool AssignInt2(const Text&, int16_t) override { return op(platform::VTrue); }
    VBool AssignFloat(const Text&, float) override { return op(platform::VTrue); }
    VBool AssignVar(const Text&, const Text&) override { return op(platform::VTrue); }
    // Echoes its argument: 2.5 in gives 2.5 out, so a value the component passes returns
    // unchanged.
    double SetActionFloatValue(double value) override { return op(value); }
    int32_t SaveValues() override { return op(0); }
    // Echoes the text unchanged as one counted call; no translation takes place.
    Text GetLanguageText(const Text& text) override { return op(text); }
    void SetLocalVars(ICollection*) override { op(); }
    int32_t Acknowledge(const Text&, int16_t) override { return op(0); }
    int32_t PromptForVarValue(const Text&, int16_t, const Text&) override { return op(0); }
};

// The generic view of an item: every typed view a fresh object.
struct Item final : Impl<Item, IHostItem> {
    // Each getter builds a new object of the requested kind, so any item answers every typed view,
    // and each view counts as one call.
    Ref<IHostVariable> GetVariable() override { return fresh<Variable>(); }
    Ref<IHostArray> GetArray() override { return fresh<Array>(); }
    Ref<IHostCollection> GetCollection() override { return fresh<Collection>(); }
    Ref<IHostMethod> GetMethod() override { return fresh<Method>(); }
    Ref<IHostItemRef> GetReference() override { return fresh<ItemRef>(); }
};

// Out-of-line body of the getter declared in Type; Array is complete at this point.
inline Ref<IHostArray> Type::GetIndexedArray() { return fresh<Array>(); }

template <class Derived, class I>
Ref<IHostItem> ItemObject<Derived, I>::GetItem() {
    // One counted call and one new Item; neither the Derived object nor its interface plays any
    // part.
    return fresh<Item>();
}

// Lookups ignore their arguments, null included, and answer a new object of the requested kind, so
// an unknown reference still yields an object.
struct Kernel final : Impl<Kernel, IHostKernel> {
    Ref<IHostVariable> GetVariable(IHostItemRef*) override { return fresh<Variable>(); }
    Ref<IHostArray> GetArray(IHostItemRef*) override { return fresh<Array>(); }
    Ref<IHostItem> GetArrayElement(IHostArray*, const Variant&) override { return fresh<Item>(); }
    Ref<IHostCollection> GetCollection(IHostItemRef*) override { return fresh<Collection>(); }
    Ref<IHostItem> GetCollectionMember(IHostCollection*, const Text&) override { return fresh<Item>(); }
    Ref<IHostMethod> GetMethod(IHostItemRef*) override { return fresh<Method>(); }
};

// Add keeps nothing, so Find builds a new Item for any reference rather than returning one that
// was added.
struct ItemCollection final : Impl<ItemCollection, IHostItemCollection> {
    void Add(IHostItem*) override { op(); }
    Ref<IHostItem> Find(IHostItemRef*) override { return fresh<Item>(); }
};

// AddError discards the message and answers 0.
struct ErrorLog final : Impl<ErrorLog, IHostErrorLog> {
    int32_t AddError(const Text&) override { return op(0); }
};

// The getters build new objects per call, so an error sent through one GetErrorLog result or an
// item added through one GetItems result is not seen through the next.
struct ComponentModel final : Impl<ComponentModel, IHostComponentModel> {
    Ref<IHostItemCollection> GetItems() override { return fresh<ItemCollection>(); }
    Ref<IHostErrorLog> GetErrorLog() override { return fresh<ErrorLog>(); }
    // Ignores the object and name it is given and answers a new MethodContext through its
    // IHostMethodBuiltins interface.
    Ref<IHostMethodBuiltins> GetMethodContext(IUnknown*, const Text&) override { return fresh<MethodContext>(); }
};

// Creates T through the class table, counting it.
template <class T>
struct Factory final : Impl<Factory<T>, platform::IClassFactory> {
    // A null out gives E_POINTER first; *out is then cleared so the refusal cases leave it null,
    // an outer object is refused, and only after those checks is created counted, even when
    // QueryInterface then rejects the iid.
    platform::HResult CreateInstance(IUnknown* outer, const platform::Guid& iid, void** out) override {
        if (!out) return platform::E_POINTER;
        *out = nullptr;
        if (outer) return platform::CLASS_E_NOAGGREGATION;
        ++counts.created;
        return make<T>()->QueryInterface(iid, out);
    }
    // Locks are not tracked; locking and unlocking both answer S_OK.
    platform::HResult LockServer(bool) override { return platform::S_OK; }
};

// One row of the table below: the class id, the registered name and a function making its factory;
// id refers to the Guid rather than copying it.
struct ClassEntry {
    const platform::Guid& id;
    const char* name;
    Ref<platform::IClassFactory> (*factory)();
};

// Each call makes a new factory; registerClasses calls it once per row.
template <class T>
Ref<platform::IClassFactory> factory() {
    return make<Factory<T>>();
}

// 29 rows; ClassFlags, MethodClassFlags, TransactionList, Item, Kernel, ItemCollection, ErrorLog,
// ComponentModel and MethodContext are absent, reached only through getters or Host, so
// counts.created never includes them.
inline const ClassEntry classes[] = {
    {clsid::HostItemRef, "NullHost.ItemRef", factory<ItemRef>},
    {clsid::HostItemRefList, "NullHost.ItemRefList", factory<ItemRefList>},
    {clsid::HostVariable, "NullHost.Variable", factory<Variable>},
    {clsid::HostCommand, "NullHost.Command", factory<Command>},
    {clsid::HostMenu, "NullHost.Menu", factory<Menu>},
    {clsid::HostMethod, "NullHost.Method", factory<Method>},
    {clsid::HostRefreshRelation, "NullHost.RefreshRelation", factory<RefreshRelation>},
    {clsid::HostArray, "NullHost.Array", factory<Array>},
    {clsid::HostCollection, "NullHost.Collection", factory<Collection>},
    {clsid::HostType, "NullHost.Type", factory<Type>},
    {clsid::HostEnumEntry, "NullHost.EnumEntry", factory<EnumEntry>},
    {clsid::HostBitEnumEntry, "NullHost.BitEnumEntry", factory<BitEnumEntry>},
    {clsid::HostStatusClass, "NullHost.StatusClass", factory<StatusClass>},
    {clsid::HostOutputStatusList, "NullHost.OutputStatusList", factory<OutputStatusList>},
    {clsid::HostOutputStatus, "NullHost.OutputStatus", factory<OutputStatus>},
    {clsid::HostIndexList, "NullHost.IndexList", factory<IndexList>},
    {clsid::HostTransaction, "NullHost.Transaction", factory<Transaction>},
    {clsid::HostDataItemList, "NullHost.DataItemList", factory<DataItemList>},
    {clsid::HostDataItem, "NullHost.DataItem", factory<DataItem>},
    {clsid::HostResponseCodeList, "NullHost.ResponseCodeList", factory<ResponseCodeList>},
    {clsid::HostResponseCode, "NullHost.ResponseCode", factory<ResponseCode>},
    {clsid::HostArrayElementList, "NullHost.ArrayElementList", factory<ArrayElementList>},
    {clsid::HostArrayElement, "NullHost.ArrayElement", factory<ArrayElement>},
    {clsid::HostCollectionMemberList, "NullHost.CollectionMemberList", factory<CollectionMemberList>},
    {clsid::HostCollectionMember, "NullHost.CollectionMember", factory<CollectionMember>},
    {clsid::HostRelationRefList, "NullHost.RelationRefList", factory<RelationRefList>},
    {clsid::HostMenuItemList, "NullHost.MenuItemList", factory<MenuItemList>},
    {clsid::HostMenuItem, "NullHost.MenuItem", factory<MenuItem>},
    {clsid::HostCharArray, "NullHost.CharArray", factory<CharArray>},
};

// Makes these the host classes of the class table, and back.
inline void registerClasses() {
    // Registers the rows in table order, each with its own new factory object.
    for (const auto& c : classes) platform::registerClassObject(c.id, c.name, c.factory());
}
inline void revokeClasses() {
    // Revokes by id alone, the same ids that registerClasses registered.
    for (const auto& c : classes) platform::revokeClassObject(c.id);
}

// The host's own objects, passed to the Init and Compute members.
struct Host {
    // Made with make, not through the class table or fresh, so building a Host changes neither
    // count.
    Ref<IHostKernel> kernel = make<Kernel>();
    Ref<IHostComponentModel> model = make<ComponentModel>();
    Ref<IHostItemRefList> commandList = make<ItemRefList>();
    Ref<IHostItemRefList> relationList = make<ItemRefList>();
};

}  // namespace nullhost
