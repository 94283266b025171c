/*
 * Declares the host object kinds that a component drives through the host interfaces. Each setter
 * stores its argument, mostly in Maybe or FlagMap fields so that unset stays distinct from set,
 * and records a line through trace; each getter answers the stored value or a default through
 * traced. Item objects build on ItemObject, while sub-objects owned by a variable, method or
 * command take the owner's host and carry its name. A MethodContext reads and writes the host's
 * values and shares one MethodRun with the other contexts of the same running method.
 */
#pragma once
// The host object kinds. Each holds what its setters give and returns it from
// its getters; the public members are the host-side view of that state and
// never record.
#include <array>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

#include "node.h"
#include "platform/error.h"

namespace hostlib {

// A set of flags by index, as the setters left them.
using FlagMap = std::map<int32_t, bool>;

// Unset means the setter never ran; getters then answer a fixed default such as VTrue, -1, an
// empty text or a null reference.
template <class T>
using Maybe = std::optional<T>;  // never set when empty

// The indices of the flags that are on, ascending.
Json flagIndices(const FlagMap& flags);

// ---- references ----

class ItemRef final : public HostObject<ItemRef, IHostItemRef> {
public:
    // Binds to the given host, or to the current one when none is passed; its calls record on that
    // host.
    explicit ItemRef(std::shared_ptr<State> host = currentState()) : Impl("ItemRef", std::move(host)) {}
    // Name and kind are always replaced together, so a later SetTarget overwrites both.
    void SetTarget(const Text& n, int32_t k) override {
        name = n;
        kind = k;
        trace("SetTarget", n, k);
    }
    // A reference whose target was never set answers kind -1 and an empty name.
    int32_t GetKind() override { return traced("GetKind", kind.value_or(-1)); }
    Text GetName() override { return traced("GetName", name.value_or(Text())); }

    Maybe<Text> name;
    Maybe<int32_t> kind;
};

class ItemRefList final : public ListObject<ItemRefList, IHostItemRefList, IHostItemRef> {
public:
    // fixedName: the trace name of a host singleton list.
    explicit ItemRefList(std::shared_ptr<State> host = currentState(), const char* fixedName = nullptr)
        : ListObject("ItemRefList", std::move(host)) {
        // With a fixed name the list traces under that name instead of a numbered ItemRefList
        // name; null keeps the numbered name.
        fixedName_ = fixedName;
    }
    int32_t Count() override { return traced("Count", int32_t(entries.size())); }
    // Positions are 1-based. With three entries Item(3) answers the last one, and Item(0) or
    // Item(4) answers an empty reference, which also marks the call as having answered nothing.
    Ref<IHostItemRef> Item(int32_t position) override { return traced("Item", entryAt(entries, position), position); }
};

// ---- variables ----

// A set of flags set by index (class flags of variables and methods).
template <class Derived, class I>
class FlagSet : public HostObject<Derived, I> {
public:
    // The flag set takes its owner's host rather than the current one, and through owner_ it
    // carries the owner's item name in traces.
    FlagSet(const char* cls, Node* owner) : Impl<Derived, Node, I>(cls, owner->host()) { this->owner_ = owner; }
    void SetFlag(int32_t index, VBool on) override {
        // Any nonzero VBool counts as on; setting the same index again overwrites it.
        flags[index] = on != 0;
        this->trace("SetFlag", index, Bool{on});
    }
    // Only indices that are on appear: SetFlag(3, on), SetFlag(1, on), SetFlag(2, off) dump as [1,
    // 3].
    Json dump() const override { return flagIndices(flags); }

    FlagMap flags;
};

class ClassFlags final : public FlagSet<ClassFlags, IHostClassFlags> {
public:
    explicit ClassFlags(Node* owner) : FlagSet("ClassFlags", owner) {}
};

class Variable final : public ItemObject<Variable, IHostVariable> {
public:
    // Each enumerator indexes one of the four slots of actions.
    enum Actions { PreEdit, PostEdit, PostRead, PostWrite };

    Variable();
    ~Variable() override;

    void SetValidity(VBool valid) override {
        validity = valid;
        trace("SetValidity", Bool{valid});
    }
    // A variable whose validity was never set answers VTrue.
    VBool GetValidity() override { return traced("GetValidity", Bool{validity.value_or(platform::VTrue)}); }
    // Answers the same owned flag set on every call, for the whole life of the variable.
    Ref<IHostClassFlags> GetClass() override { return traced("GetClass", Ref<IHostClassFlags>(classFlags.get())); }
    void SetLabel(const Text& t) override { set(label, t, "SetLabel"); }
    void SetHelp(const Text& t) override { set(help, t, "SetHelp"); }
    void SetConstantUnit(const Text& t) override { set(unit, t, "SetConstantUnit"); }
    // Handling flags are kept by flag index; any nonzero VBool is on, and a repeated flag
    // overwrites the earlier setting.
    void SetHandling(int32_t flag, VBool on) override {
        handling[flag] = on != 0;
        trace("SetHandling", flag, Bool{on});
    }
    void SetPreEditActions(IHostItemRefList* l) override { setActions(PreEdit, l, "SetPreEditActions"); }
    void SetPostEditActions(IHostItemRefList* l) override { setActions(PostEdit, l, "SetPostEditActions"); }
    void SetPostReadActions(IHostItemRefList* l) override { setActions(PostRead, l, "SetPostReadActions"); }
    void SetPostWriteActions(IHostItemRefList* l) override { setActions(PostWrite, l, "SetPostWriteActions"); }
    // Replaces the own type as the answer of GetType; the own type stays owned, and restore points
    // type back at it.
    void SetType(IHostType* t) override {
        type = t;
        trace("SetType", t);
    }
    Ref<IHostType> GetType() override { return traced("GetType", type); }
    Variant GetValue() override;
    Json dump() const override;

    Maybe<VBool> validity;
    Ref<ClassFlags> classFlags;
    Maybe<Text> label, help, unit;
    FlagMap handling;  // by HandlingFlag
    // One slot per Actions value; a slot set with a null list still counts as set, unlike a slot
    // that was never set.
    std::array<Maybe<Ref<IHostItemRefList>>, 4> actions;
    // Points at the own type until SetType replaces it.
    Ref<IHostType> type;

private:
    void set(Maybe<Text>& field, const Text& t, const char* op) {
        field = t;
        trace(op, t);
    }
    // Stores the list in its slot, replacing any earlier list for that slot, then records the
    // call.
    void setActions(Actions which, IHostItemRefList* l, const char* op) {
        actions[which] = Ref<IHostItemRefList>(l);
        trace(op, l);
    }
};

class Type final : public HostObject<Type, IHostType> {
public:
    // A type built by a variable gets the variable's host; other types bind to the current host.
    explicit Type(std::shared_ptr<State> host = currentState()) : Impl("Type", std::move(host)) {}
    void SetTypeCode(int32_t c) override { set(code, c, "SetTypeCode"); }
    void SetSize(int16_t s) override { set(size, s, "SetSize"); }
    void SetScalingFactor(const Variant& f) override { set(scaling, f, "SetScalingFactor"); }
    void SetDisplayFormat(const Text& f) override { set(displayFormat, f, "SetDisplayFormat"); }
    void SetEditFormat(const Text& f) override { set(editFormat, f, "SetEditFormat"); }
    void SetArithmeticFlag(int16_t f) override { set(arithmetic, f, "SetArithmeticFlag"); }
    // Bounds are kept per range index; a second bound for the same range replaces the first.
    void SetMinValue(int32_t range, const Variant& bound) override {
        minValues[range] = bound;
        trace("SetMinValue", range, bound);
    }
    void SetMaxValue(int32_t range, const Variant& bound) override {
        maxValues[range] = bound;
        trace("SetMaxValue", range, bound);
    }
    // A new upper bound starts the entry table afresh.
    void SetEnumUpperBound(int32_t bound) override {
        // Because the table is cleared before the bound is stored, entries must be set after their
        // bound: two entries followed by SetEnumUpperBound(5) leave no entries.
        enumEntries.clear();
        set(enumUpperBound, bound, "SetEnumUpperBound");
    }
    void SetEnumEntry(int32_t value, IHostEnumEntry* entry) override {
        enumEntries[value] = entry;
        trace("SetEnumEntry", value, entry);
    }
    // A value that has no entry answers an empty reference rather than failing.
    Ref<IHostEnumEntry> GetEnumEntry(int32_t value) override {
        auto it = enumEntries.find(value);
        return traced("GetEnumEntry", it == enumEntries.end() ? Ref<IHostEnumEntry>() : it->second, value);
    }
    // Clears the bit entries the same way, so they too must follow their bound.
    void SetBitEnumUpperBound(int32_t bound) override {
        bitEnumEntries.clear();
        set(bitEnumUpperBound, bound, "SetBitEnumUpperBound");
    }
    void SetBitEnumEntry(int32_t bit, IHostBitEnumEntry* entry) override {
        bitEnumEntries[bit] = entry;
        trace("SetBitEnumEntry", bit, entry);
    }
    // A null array still marks the field as set.
    void SetIndexedArray(IHostArray* a) override { set(indexedArray, Ref<IHostArray>(a), "SetIndexedArray"); }
    // An unset array answers a null reference, the same as one set with null.
    Ref<IHostArray> GetIndexedArray() override { return traced("GetIndexedArray", indexedArray.value_or(nullptr)); }
    void SetValidIndices(IHostIndexList* l) override { set(validIndices, Ref<IHostIndexList>(l), "SetValidIndices"); }
    Ref<IHostIndexList> GetValidIndices() override { return traced("GetValidIndices", validIndices.value_or(nullptr)); }
    Json dump() const override;

    Maybe<int32_t> code;
    Maybe<int16_t> size;
    Maybe<Variant> scaling;
    Maybe<Text> displayFormat, editFormat;
    Maybe<int16_t> arithmetic;
    std::map<int32_t, Variant> minValues, maxValues;  // by range index
    Maybe<int32_t> enumUpperBound;
    std::map<int32_t, Ref<IHostEnumEntry>> enumEntries;
    Maybe<int32_t> bitEnumUpperBound;
    std::map<int32_t, Ref<IHostBitEnumEntry>> bitEnumEntries;
    Maybe<Ref<IHostArray>> indexedArray;
    Maybe<Ref<IHostIndexList>> validIndices;

private:
    // Stores into the Maybe, which marks the field as set, then records the value given. V may
    // differ from F, as when a Ref is stored into a Maybe of Ref.
    template <class F, class V>
    void set(Maybe<F>& field, const V& v, const char* op) {
        field = v;
        trace(op, v);
    }
};

class EnumEntry final : public HostObject<EnumEntry, IHostEnumEntry> {
public:
    // Entry objects bind to the host that is current when they are made.
    EnumEntry() : Impl("EnumEntry") {}
    void SetValue(int32_t v) override {
        value = v;
        trace("SetValue", v);
    }
    void SetDescription(const Text& t) override {
        description = t;
        trace("SetDescription", t);
    }
    void SetHelp(const Text& t) override {
        help = t;
        trace("SetHelp", t);
    }
    // An entry that was never described answers an empty text.
    Text GetDescription() override { return traced("GetDescription", description.value_or(Text())); }
    Json dump() const override;

    Maybe<int32_t> value;
    Maybe<Text> description, help;
};

class BitEnumEntry final : public HostObject<BitEnumEntry, IHostBitEnumEntry> {
public:
    BitEnumEntry() : Impl("BitEnumEntry") {}
    void SetValue(int32_t v) override {
        value = v;
        trace("SetValue", v);
    }
    void SetDescription(const Text& t) override {
        description = t;
        trace("SetDescription", t);
    }
    void SetHelp(const Text& t) override {
        help = t;
        trace("SetHelp", t);
    }
    // Actions and class are kept as plain objects, and traces show them by object name.
    void SetActions(IUnknown* a) override {
        actions = Ref<IUnknown>(a);
        trace("SetActions", a);
    }
    void SetClass(IUnknown* c) override {
        functionalClass = Ref<IUnknown>(c);
        trace("SetClass", c);
    }
    void SetStatusClass(IHostStatusClass* c) override {
        statusClass = Ref<IHostStatusClass>(c);
        trace("SetStatusClass", c);
    }
    // An unset status class answers a null reference.
    Ref<IHostStatusClass> GetStatusClass() override { return traced("GetStatusClass", statusClass.value_or(nullptr)); }
    Json dump() const override;

    Maybe<int32_t> value;
    Maybe<Text> description, help;
    Maybe<Ref<IUnknown>> actions, functionalClass;
    Maybe<Ref<IHostStatusClass>> statusClass;
};

class StatusClass final : public HostObject<StatusClass, IHostStatusClass> {
public:
    StatusClass() : Impl("StatusClass") {}
    void SetOutputStatuses(IHostOutputStatusList* l) override {
        outputStatuses = Ref<IHostOutputStatusList>(l);
        trace("SetOutputStatuses", l);
    }
    Ref<IHostOutputStatusList> GetOutputStatuses() override {
        return traced("GetOutputStatuses", outputStatuses.value_or(nullptr));
    }
    // Any nonzero VBool is on; setting the same index again overwrites it.
    void SetFlag(int32_t index, VBool on) override {
        flags[index] = on != 0;
        trace("SetFlag", index, Bool{on});
    }

    Maybe<Ref<IHostOutputStatusList>> outputStatuses;
    FlagMap flags;
};

class OutputStatusList final : public HostObject<OutputStatusList, IHostOutputStatusList> {
public:
    OutputStatusList() : Impl("OutputStatusList") {}
    // Appends only. Unlike the ListObject lists it takes no position, so entries stay in the order
    // they were added.
    void Add(IHostOutputStatus* s) override {
        entries.emplace_back(s);
        trace("Add", s);
    }

    std::vector<Ref<IHostOutputStatus>> entries;
};

class OutputStatus final : public HostObject<OutputStatus, IHostOutputStatus> {
public:
    OutputStatus() : Impl("OutputStatus") {}
    void SetKind(int32_t k) override {
        kind = k;
        trace("SetKind", k);
    }
    void SetFlag(int32_t index, VBool on) override {
        flags[index] = on != 0;
        trace("SetFlag", index, Bool{on});
    }
    Json dump() const override;

    Maybe<int32_t> kind;
    FlagMap flags;  // 0 manual, 1 bad
};

class IndexList final : public HostObject<IndexList, IHostIndexList> {
public:
    IndexList() : Impl("IndexList") {}
    // Appends in call order and keeps duplicates.
    void Add(const Variant& index) override {
        entries.push_back(index);
        trace("Add", index);
    }

    std::vector<Variant> entries;
};

// ---- commands ----

class TransactionList final : public ListObject<TransactionList, IHostTransactionList, IHostTransaction> {
public:
    // Traces as Transactions and, through owner_, under the owning command's name; it shares the
    // command's host.
    explicit TransactionList(Node* owner) : ListObject("Transactions", owner->host()) { owner_ = owner; }
};

class Command final : public ItemObject<Command, IHostCommand> {
public:
    Command();
    ~Command() override;
    void SetNumber(int16_t n) override {
        number = n;
        trace("SetNumber", n);
    }
    void SetOperation(int32_t o) override {
        operation = o;
        trace("SetOperation", o);
    }
    // Answers the same owned list on every call; restore empties its entries but keeps the object.
    Ref<IHostTransactionList> GetTransactions() override {
        return traced("GetTransactions", Ref<IHostTransactionList>(transactions.get()));
    }
    void SetResponseCodes(IHostResponseCodeList* l) override {
        responseCodes = Ref<IHostResponseCodeList>(l);
        trace("SetResponseCodes", l);
    }
    Ref<IHostResponseCodeList> GetResponseCodes() override {
        return traced("GetResponseCodes", responseCodes.value_or(nullptr));
    }
    Json dump() const override;

    Maybe<int16_t> number;
    Maybe<int32_t> operation;
    Ref<TransactionList> transactions;
    Maybe<Ref<IHostResponseCodeList>> responseCodes;
};

class Transaction final : public HostObject<Transaction, IHostTransaction> {
public:
    Transaction() : Impl("Transaction") {}
    void SetNumber(int16_t n) override {
        number = n;
        trace("SetNumber", n);
    }
    void SetRequest(IHostDataItemList* l) override {
        request = Ref<IHostDataItemList>(l);
        trace("SetRequest", l);
    }
    void SetReply(IHostDataItemList* l) override {
        reply = Ref<IHostDataItemList>(l);
        trace("SetReply", l);
    }
    // Unset request and reply lists answer a null reference.
    Ref<IHostDataItemList> GetRequest() override { return traced("GetRequest", request.value_or(nullptr)); }
    Ref<IHostDataItemList> GetReply() override { return traced("GetReply", reply.value_or(nullptr)); }
    Json dump() const override;

    Maybe<int16_t> number;
    Maybe<Ref<IHostDataItemList>> request, reply;
};

class DataItemList final : public ListObject<DataItemList, IHostDataItemList, IHostDataItem> {
public:
    DataItemList() : ListObject("DataItemList") {}
};

class DataItem final : public HostObject<DataItem, IHostDataItem> {
public:
    DataItem() : Impl("DataItem") {}
    void SetKind(int32_t k) override {
        kind = k;
        trace("SetKind", k);
    }
    void SetItemRef(IHostItemRef* r) override {
        ref = Ref<IHostItemRef>(r);
        trace("SetItemRef", r);
    }
    void SetMask(int32_t m) override {
        mask = m;
        trace("SetMask", m);
    }
    void SetInfoFlag(VBool on) override {
        // Any nonzero VBool is stored as true.
        info = on != 0;
        trace("SetInfoFlag", Bool{on});
    }
    void SetIndexFlag(VBool on) override {
        index = on != 0;
        trace("SetIndexFlag", Bool{on});
    }
    void SetConstant(int16_t v) override {
        constant = v;
        trace("SetConstant", v);
    }
    Json dump() const override;

    Maybe<int32_t> kind;
    Maybe<Ref<IHostItemRef>> ref;
    Maybe<int32_t> mask;
    // Unset stays distinct from false.
    Maybe<bool> info, index;
    Maybe<int16_t> constant;
};

class ResponseCodeList final : public ListObject<ResponseCodeList, IHostResponseCodeList, IHostResponseCode> {
public:
    ResponseCodeList() : ListObject("ResponseCodeList") {}
};

class ResponseCode final : public HostObject<ResponseCode, IHostResponseCode> {
public:
    ResponseCode() : Impl("ResponseCode") {}
    void SetCode(int16_t c) override {
        code = c;
        trace("SetCode", c);
    }
    void SetType(int32_t t) override {
        type = t;
        trace("SetType", t);
    }
    void SetDescription(const Text& t) override {
        description = t;
        trace("SetDescription", t);
    }
    void SetHelp(const Text& t) override {
        help = t;
        trace("SetHelp", t);
    }
    Json dump() const override;

    Maybe<int16_t> code;
    Maybe<int32_t> type;
    Maybe<Text> description, help;
};

// ---- arrays and collections ----

class Array final : public ItemObject<Array, IHostArray> {
public:
    // Besides its own interface, an Array answers the generic item view: GetArray there answers
    // this object, and the other views answer an empty reference.
    Array() : ItemObject("Array") {}
    void SetElements(IHostArrayElementList* l) override {
        elements = Ref<IHostArrayElementList>(l);
        trace("SetElements", l);
    }
    Ref<IHostArrayElementList> GetElements() override { return traced("GetElements", elements.value_or(nullptr)); }
    void SetHelp(const Text& t) override {
        help = t;
        trace("SetHelp", t);
    }
    Json dump() const override;

    Maybe<Ref<IHostArrayElementList>> elements;
    Maybe<Text> help;
};

class ArrayElementList final : public ListObject<ArrayElementList, IHostArrayElementList, IHostArrayElement> {
public:
    ArrayElementList() : ListObject("ArrayElementList") {}
    // Count and Item follow the same 1-based rule as ItemRefList.
    int32_t Count() override { return traced("Count", int32_t(entries.size())); }
    Ref<IHostArrayElement> Item(int32_t position) override {
        return traced("Item", entryAt(entries, position), position);
    }
};

class ArrayElement final : public HostObject<ArrayElement, IHostArrayElement> {
public:
    ArrayElement() : Impl("ArrayElement") {}
    void SetIndex(int16_t i) override {
        index = i;
        trace("SetIndex", i);
    }
    void SetItemRef(IHostItemRef* r) override {
        ref = Ref<IHostItemRef>(r);
        trace("SetItemRef", r);
    }
    void SetDescription(const Text& t) override {
        description = t;
        trace("SetDescription", t);
    }
    void SetHelp(const Text& t) override {
        help = t;
        trace("SetHelp", t);
    }
    // Writes through the out parameter; an element whose index was never set gives 0.
    void GetIndex(int16_t& out) override { out = traced("GetIndex", index.value_or(int16_t(0))); }
    Json dump() const override;

    Maybe<int16_t> index;
    Maybe<Ref<IHostItemRef>> ref;
    Maybe<Text> description, help;
};

class Collection final : public ItemObject<Collection, IHostCollection> {
public:
    // Through the item view, GetCollection answers this object, while GetVariable, GetArray and
    // GetMethod answer nothing.
    Collection() : ItemObject("Collection") {}
    void SetLabel(const Text& t) override {
        label = t;
        trace("SetLabel", t);
    }
    void SetMembers(IHostCollectionMemberList* l) override {
        members = Ref<IHostCollectionMemberList>(l);
        trace("SetMembers", l);
    }
    Ref<IHostCollectionMemberList> GetMembers() override { return traced("GetMembers", members.value_or(nullptr)); }
    Json dump() const override;

    Maybe<Text> label;
    Maybe<Ref<IHostCollectionMemberList>> members;
};

class CollectionMemberList final : public HostObject<CollectionMemberList, IHostCollectionMemberList> {
public:
    CollectionMemberList() : Impl("CollectionMemberList") {}
    // Appends in call order; there is no position argument.
    void Add(IHostCollectionMember* m) override {
        entries.emplace_back(m);
        trace("Add", m);
    }

    std::vector<Ref<IHostCollectionMember>> entries;
};

class CollectionMember final : public HostObject<CollectionMember, IHostCollectionMember> {
public:
    CollectionMember() : Impl("CollectionMember") {}
    void SetName(const Text& t) override {
        name = t;
        trace("SetName", t);
    }
    void SetItemRef(IHostItemRef* r) override {
        ref = Ref<IHostItemRef>(r);
        trace("SetItemRef", r);
    }
    void SetDescription(const Text& t) override {
        description = t;
        trace("SetDescription", t);
    }
    void SetHelp(const Text& t) override {
        help = t;
        trace("SetHelp", t);
    }
    Json dump() const override;

    Maybe<Text> name;
    Maybe<Ref<IHostItemRef>> ref;
    Maybe<Text> description, help;
};

// ---- refresh relations ----

class RefreshRelation final : public ItemObject<RefreshRelation, IHostRefreshRelation> {
public:
    // Traces under the class name Relation.
    RefreshRelation() : ItemObject("Relation") {}
    void SetRefreshList(IHostRelationRefList* l) override {
        refresh = Ref<IHostRelationRefList>(l);
        trace("SetRefreshList", l);
    }
    void SetWatchList(IHostRelationRefList* l) override {
        watch = Ref<IHostRelationRefList>(l);
        trace("SetWatchList", l);
    }
    // Unset refresh and watch lists answer a null reference.
    Ref<IHostRelationRefList> GetRefreshList() override { return traced("GetRefreshList", refresh.value_or(nullptr)); }
    Ref<IHostRelationRefList> GetWatchList() override { return traced("GetWatchList", watch.value_or(nullptr)); }
    Json dump() const override;

    Maybe<Ref<IHostRelationRefList>> refresh, watch;
};

class RelationRefList final : public ListObject<RelationRefList, IHostRelationRefList, IHostItemRef> {
public:
    // Add takes a position as the other ListObject lists do: position 1 inserts first, while 0 or
    // a position past the end appends.
    RelationRefList() : ListObject("RelationRefList") {}
};

// ---- menus ----

class Menu final : public ItemObject<Menu, IHostMenu> {
public:
    Menu() : ItemObject("Menu") {}
    void SetLabel(const Text& t) override {
        label = t;
        trace("SetLabel", t);
    }
    void SetItems(IHostMenuItemList* l) override {
        items = Ref<IHostMenuItemList>(l);
        trace("SetItems", l);
    }
    Ref<IHostMenuItemList> GetItems() override { return traced("GetItems", items.value_or(nullptr)); }
    Json dump() const override;

    Maybe<Text> label;
    Maybe<Ref<IHostMenuItemList>> items;
};

class MenuItemList final : public ListObject<MenuItemList, IHostMenuItemList, IHostMenuItem> {
public:
    MenuItemList() : ListObject("MenuItemList") {}
};

class MenuItem final : public HostObject<MenuItem, IHostMenuItem> {
public:
    MenuItem() : Impl("MenuItem") {}
    void SetItemRef(IHostItemRef* r) override {
        ref = Ref<IHostItemRef>(r);
        trace("SetItemRef", r);
    }
    // Qualifiers are kept by index; any nonzero VBool is on.
    void SetQualifier(int32_t index, VBool on) override {
        qualifiers[index] = on != 0;
        trace("SetQualifier", index, Bool{on});
    }
    Json dump() const override;

    Maybe<Ref<IHostItemRef>> ref;
    FlagMap qualifiers;
};

// ---- methods ----

class MethodClassFlags final : public FlagSet<MethodClassFlags, IHostMethodClassFlags> {
public:
    // Owned by a Method, whose destructor clears owner_.
    explicit MethodClassFlags(Node* owner) : FlagSet("MethodClassFlags", owner) {}
};

class Method final : public ItemObject<Method, IHostMethod> {
public:
    Method();
    ~Method() override;
    void SetLabel(const Text& t) override {
        label = t;
        trace("SetLabel", t);
    }
    void SetHelp(const Text& t) override {
        help = t;
        trace("SetHelp", t);
    }
    // Answers the same owned flag set on every call.
    Ref<IHostMethodClassFlags> GetClass() override {
        return traced("GetClass", Ref<IHostMethodClassFlags>(classFlags.get()));
    }
    // Unset validity answers VTrue, as it does for variables.
    VBool GetValidity() override { return traced("GetValidity", Bool{validity.value_or(platform::VTrue)}); }
    Json dump() const override;

    Maybe<Text> label, help;
    Ref<MethodClassFlags> classFlags;
    Maybe<VBool> validity;  // set host-side only
};

class CharArray final : public HostObject<CharArray, IHostCharArray> {
public:
    CharArray() : Impl("CharArray") {}
    void SetSize(int32_t n) override;
    void SetText(const Text& t) override;
    Text GetText() override;
    // Zero-based, unlike the 1-based list positions; an index out of range raises an automation
    // error rather than answering nothing.
    uint8_t GetAt(int32_t index) override;

    std::string text() const;  // the contents up to the first zero
    // Its size is fixed by SetSize; SetText never grows it.
    std::vector<uint8_t> data;
};

// What the contexts of one running method share: the aborted state and the
// abort-method list. Abort methods run with the aborted method's object and
// find the same.
struct MethodRun {
    // The run is shared through a shared_ptr, so an abort seen by one context is seen by every
    // context of the same run.
    bool aborted = false;
    // GetAbortMethods answers this same list whichever context asks.
    Ref<ItemRefList> abortMethods;
};

// The context of a running method. Values go through the host's current
// values; sends go to the host's simulated device, messages and prompts to its
// scripted user, each kept as an Interaction of the host.
class MethodContext final : public HostObject<MethodContext, IHostMethodBuiltins, IHostMethodContext> {
public:
    // The run is shared with the host's State::runs entry, which holds it only by weak pointer, so
    // the run lives as long as some context holds it.
    MethodContext(Ref<IUnknown> method, Text name, std::shared_ptr<MethodRun> run, std::shared_ptr<State> host);

    // Writes the shared run's aborted flag through the out parameter.
    void IsAborted(VBool& out) override { out = traced("IsAborted", Bool{platform::toVBool(run->aborted)}); }
    Ref<IHostItemRefList> GetAbortMethods() override {
        return traced("GetAbortMethods", Ref<IHostItemRefList>(run->abortMethods.get()));
    }
    VBool AddAbortMethod(const Text& methodName) override;
    // Status and default actions are only recorded; no state is kept.
    void SetStatusMaskAction(uint8_t mask, int32_t action) override { trace("SetStatusMaskAction", mask, action); }
    void SetStatusMaskAction2(uint8_t mask, int32_t action) override { trace("SetStatusMaskAction2", mask, action); }
    void SetDefaultAction(int32_t action) override { trace("SetDefaultAction", action); }
    void SetDefaultAction2(int32_t action) override { trace("SetDefaultAction2", action); }
    // A send answers the command's response code.
    int32_t SendCommand(int16_t command) override {
        // Sends with no transaction and no status array.
        return traced("SendCommand", send("SendCommand", command, std::nullopt, nullptr), command);
    }
    int32_t SendCommandTrans(int16_t command, int16_t transaction) override {
        return traced("SendCommandTrans", send("SendCommandTrans", command, transaction, nullptr), command, transaction);
    }
    // Fills status with the response code, the device status byte and 0.
    int32_t SendWithStatus(int16_t command, IHostCharArray* status) override {
        return traced("SendWithStatus", send("SendWithStatus", command, std::nullopt, status), command, status);
    }
    void DisplayResponseStatus(int16_t command, int32_t code) override;
    // A value the runtime cannot convert raises its error, with this builtin as the source.
    int16_t GetIntValue(const Text& v) override {
        // converted runs before traced, so a failing conversion throws without writing a trace
        // line.
        return traced("GetIntValue", converted("GetIntValue", [&] { return value(v).toInteger(); }), v);
    }
    int16_t GetIntValue2(const Text& v) override {
        return traced("GetIntValue2", converted("GetIntValue2", [&] { return value(v).toInteger(); }), v);
    }
    double GetFloatValue(const Text& v) override {
        return traced("GetFloatValue", converted("GetFloatValue", [&] { return value(v).toDouble(); }), v);
    }
    // The trace shows the number given, not the Variant built from it.
    VBool AssignInt(const Text& v, int16_t x) override { return assign("AssignInt", v, Variant(x), x); }
    VBool AssignInt2(const Text& v, int16_t x) override { return assign("AssignInt2", v, Variant(x), x); }
    VBool AssignFloat(const Text& v, float x) override { return assign("AssignFloat", v, Variant(x), x); }
    VBool AssignVar(const Text& destination, const Text& source) override {
        // Reads the source's current value first, then assigns it; the trace shows the source name
        // as the second argument.
        return assign("AssignVar", destination, value(source), source);
    }
    // Answers its argument unchanged and records it.
    double SetActionFloatValue(double x) override { return traced("SetActionFloatValue", x, x); }
    // Always answers 0 and saves nothing.
    int32_t SaveValues() override { return traced("SaveValues", int32_t(0)); }
    // The text in the host's language.
    Text GetLanguageText(const Text& t) override;
    void SetLocalVars(platform::ICollection* l) override {
        // Replaces any earlier collection of local variables.
        locals = Ref<platform::ICollection>(l);
        trace("SetLocalVars", l);
    }
    int32_t Acknowledge(const Text& prompt, int16_t ids) override;
    int32_t PromptForVarValue(const Text& prompt, int16_t ids, const Text& v) override;

    Ref<IUnknown> method;
    Text name;
    std::shared_ptr<MethodRun> run;
    Ref<platform::ICollection> locals;

private:
    Variant value(const Text& variable) const;
    template <class F>
    static std::invoke_result_t<F> converted(const char* op, F convert) {
        // Keeps the error's number and description and replaces only its source, so a conversion
        // error becomes one from MethodContext.GetIntValue, for example.
        try {
            return convert();
        } catch (const platform::AutomationError& e) {
            throw platform::AutomationError(e.number(), std::string("MethodContext.") + op, e.description());
        }
    }
    template <class X>
    VBool assign(const char* op, const Text& variable, const Variant& v, const X& shown);
    int32_t send(const char* op, int16_t command, std::optional<int16_t> transaction, IHostCharArray* status);
    // Numbers the interaction, lets the user abort during it, and keeps it.
    void interact(Interaction i);
};

// ---- the host's singletons ----

class Kernel final : public HostObject<Kernel, IHostKernel> {
public:
    // Host singletons trace under their fixed name instead of a numbered one.
    Kernel() : Impl("Kernel") { fixedName_ = "Kernel"; }
    Ref<IHostVariable> GetVariable(IHostItemRef* ref) override;
    Ref<IHostArray> GetArray(IHostItemRef* ref) override;
    Ref<IHostItem> GetArrayElement(IHostArray* array, const Variant& index) override;
    Ref<IHostCollection> GetCollection(IHostItemRef* ref) override;
    Ref<IHostItem> GetCollectionMember(IHostCollection* collection, const Text& member) override;
    Ref<IHostMethod> GetMethod(IHostItemRef* ref) override;
};

class Model final : public HostObject<Model, IHostComponentModel> {
public:
    // Traces as Model.
    Model() : Impl("Model") { fixedName_ = "Model"; }
    Ref<IHostItemCollection> GetItems() override;
    Ref<IHostErrorLog> GetErrorLog() override;
    Ref<IHostMethodBuiltins> GetMethodContext(IUnknown* obj, const Text& name) override;
};

class ItemCollection final : public HostObject<ItemCollection, IHostItemCollection> {
public:
    // Traces as Items.
    ItemCollection() : Impl("Items") { fixedName_ = "Items"; }
    void Add(IHostItem* item) override;
    Ref<IHostItem> Find(IHostItemRef* ref) override;
};

class ErrorLog final : public HostObject<ErrorLog, IHostErrorLog> {
public:
    // Traces as ErrorLog.
    ErrorLog() : Impl("ErrorLog") { fixedName_ = "ErrorLog"; }
    int32_t AddError(const Text& text) override;
};

}  // namespace hostlib
