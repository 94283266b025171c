/*
 * Declares the pure-virtual interfaces through which the component talks to the host: a kernel
 * that resolves item references to typed views, a component model that holds the item store and
 * error log, and one interface per item kind with its lists and entries. Items are named by
 * IHostItemRef, a name plus an ItemKind code. Each typed item object is tied to its reference with
 * SetReference and reached generically through GetItem. Attributes are mostly built bottom-up:
 * entries are filled, added to a list, and the list is handed to its owner with a Set call. A
 * running method reaches the device, current values and the user through IHostMethodBuiltins,
 * which it gets from the component model.
 */
#pragma once
// The host component library's interfaces, as the component calls them.
// Texts are platform::Text, Booleans platform::VBool (true -1, false 0).
// An object result may be empty where the host finds nothing.
#include <cstdint>

#include "platform/collection.h"
#include "platform/ref.h"
#include "platform/text.h"
#include "platform/variant.h"

namespace host {

using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::Variant;
using platform::VBool;

// Declared ahead so that any interface can name another in its signatures whatever the order of
// definition; IHostKernel, for instance, returns Ref<IHostVariable> before IHostVariable is
// defined.
struct IHostItem;
struct IHostItemRef;
struct IHostItemRefList;
struct IHostItemCollection;
struct IHostErrorLog;
struct IHostVariable;
struct IHostClassFlags;
struct IHostType;
struct IHostEnumEntry;
struct IHostBitEnumEntry;
struct IHostStatusClass;
struct IHostOutputStatusList;
struct IHostOutputStatus;
struct IHostIndexList;
struct IHostCommand;
struct IHostTransactionList;
struct IHostTransaction;
struct IHostDataItemList;
struct IHostDataItem;
struct IHostResponseCodeList;
struct IHostResponseCode;
struct IHostArray;
struct IHostArrayElementList;
struct IHostArrayElement;
struct IHostCollection;
struct IHostCollectionMemberList;
struct IHostCollectionMember;
struct IHostRefreshRelation;
struct IHostRelationRefList;
struct IHostMenu;
struct IHostMenuItemList;
struct IHostMenuItem;
struct IHostMethod;
struct IHostMethodClassFlags;
struct IHostMethodBuiltins;
struct IHostCharArray;

// Item kind codes of item references.
namespace ItemKind {
// The kind half of an item reference, given to IHostItemRef::SetTarget and read back by GetKind;
// the item store's Find and the kernel's lookups match on it together with the name. Codes 6 and 7
// have no name here.
constexpr int32_t Variable = 0;
constexpr int32_t Command = 1;
constexpr int32_t Menu = 2;
constexpr int32_t EditDisplay = 3;
constexpr int32_t Method = 4;
constexpr int32_t RefreshRelation = 5;
constexpr int32_t Array = 8;
constexpr int32_t Collection = 9;
}  // namespace ItemKind

// Position argument of the lists' Add: 1 inserts before the first entry, 0 appends.
namespace ListPosition {
// Taken by the Add of the reference, transaction, data-item, response-code, array-element,
// relation and menu-item lists. The output-status, index and collection-member lists take no
// position. Example: adding with First to a list of two puts the new entry at Item(1), and the old
// first entry moves to Item(2).
constexpr int32_t Append = 0;
constexpr int32_t First = 1;
}  // namespace ListPosition

namespace HandlingFlag {
// The flag argument of IHostVariable::SetHandling, which switches one handling flag at a time. A
// readable variable is set with SetHandling(Read, -1), that is SetHandling(1, -1).
constexpr int32_t Write = 0;
constexpr int32_t Read = 1;
}  // namespace HandlingFlag

namespace VarTypeCode {
// Codes for IHostType::SetTypeCode; the gaps (1, 9, 10) have no name here. An Enumerated type's
// entries go through SetEnumEntry, a BitEnumerated one's through SetBitEnumEntry, and an Index
// type's through SetIndexedArray and SetValidIndices.
constexpr int32_t Float = 0;
constexpr int32_t Integer = 2;
constexpr int32_t UnsignedInteger = 3;
constexpr int32_t Enumerated = 4;
constexpr int32_t BitEnumerated = 5;
constexpr int32_t Index = 6;
constexpr int32_t Ascii = 7;
constexpr int32_t PackedAscii = 8;
constexpr int32_t Date = 11;
}  // namespace VarTypeCode

// Ends each interface with a protected defaulted destructor, so deleting through an interface
// pointer does not compile outside derived classes and lifetime is left to reference counting
// through Ref. The macro is undefined again at the end of the file, so it stays local to this
// header.
#define HOST_INTERFACE_END(Name) \
protected:                       \
    ~Name() = default;

// ---- lookup service and item store ----

// The host's lookup service, passed as Kernel.
struct IHostKernel : IUnknown {
    DD_IID("4c2b5e98-e6ed-485d-93fe-6e449f589fdb");
    // Each reference-based lookup returns the typed view of the item the reference names, or an
    // empty Ref when the host has none. The element and member lookups below instead take the
    // container object and return the generic IHostItem, whose Get* methods then give the typed
    // view.
    virtual Ref<IHostVariable> GetVariable(IHostItemRef* ref) = 0;
    virtual Ref<IHostArray> GetArray(IHostItemRef* ref) = 0;
    // The item that the element with this index refers to, or nothing.
    virtual Ref<IHostItem> GetArrayElement(IHostArray* array, const Variant& index) = 0;
    virtual Ref<IHostCollection> GetCollection(IHostItemRef* ref) = 0;
    // The item of the member with this name, or nothing.
    virtual Ref<IHostItem> GetCollectionMember(IHostCollection* collection, const Text& member) = 0;
    virtual Ref<IHostMethod> GetMethod(IHostItemRef* ref) = 0;
    HOST_INTERFACE_END(IHostKernel)
};

// The host's item store, passed as ComponentModel.
struct IHostComponentModel : IUnknown {
    DD_IID("950e3dd4-0027-4fcf-a8ee-213e3dec272b");
    // The store where items are registered by Add and looked up again by Find. The error log
    // collects texts through AddError.
    virtual Ref<IHostItemCollection> GetItems() = 0;
    virtual Ref<IHostErrorLog> GetErrorLog() = 0;
    // The context of a running method: its builtins (also offering IHostMethodContext).
    virtual Ref<IHostMethodBuiltins> GetMethodContext(IUnknown* obj, const Text& name) = 0;
    HOST_INTERFACE_END(IHostComponentModel)
};

struct IHostItemCollection : IUnknown {
    DD_IID("5379fd3c-d177-44aa-a999-45cfc41c3c8b");
    // Find matches both the name and the kind of the reference. A variable and a command of the
    // same name are therefore different entries.
    virtual void Add(IHostItem* item) = 0;
    // The registered item of that name and kind, or nothing.
    virtual Ref<IHostItem> Find(IHostItemRef* ref) = 0;
    HOST_INTERFACE_END(IHostItemCollection)
};

struct IHostErrorLog : IUnknown {
    DD_IID("b189a6f2-d896-42c6-bb29-03d7d6684bcc");
    virtual int32_t AddError(const Text& text) = 0;
    HOST_INTERFACE_END(IHostErrorLog)
};

// The generic view of one registered item.
struct IHostItem : IUnknown {
    DD_IID("44aed5cb-5470-4874-ac12-48534617c604");
    // The four typed getters are views of one registered item. GetReference gives back the name
    // and kind under which it is known.
    virtual Ref<IHostVariable> GetVariable() = 0;
    virtual Ref<IHostArray> GetArray() = 0;
    virtual Ref<IHostCollection> GetCollection() = 0;
    virtual Ref<IHostMethod> GetMethod() = 0;
    virtual Ref<IHostItemRef> GetReference() = 0;
    HOST_INTERFACE_END(IHostItem)
};

// A reference to an item by name and kind.
struct IHostItemRef : IUnknown {
    DD_IID("cb992a0d-31c3-418b-bb68-135ad1d2e8f2");
    // Sets name and kind in one call; kind takes an ItemKind code.
    virtual void SetTarget(const Text& name, int32_t kind) = 0;
    virtual int32_t GetKind() = 0;
    virtual Text GetName() = 0;
    HOST_INTERFACE_END(IHostItemRef)
};

// An ordered list of item references (CommandList, RelationList, action lists, abort methods).
struct IHostItemRefList : IUnknown {
    DD_IID("1a3b38bb-b152-4f92-a29c-bceaf590014e");
    virtual void Add(IHostItemRef* ref, int32_t position, int32_t reserved) = 0;
    virtual int32_t Count() = 0;
    // Entry at position 1 to Count; nothing outside.
    virtual Ref<IHostItemRef> Item(int32_t position) = 0;
    HOST_INTERFACE_END(IHostItemRefList)
};

// ---- variables ----

struct IHostVariable : IUnknown {
    DD_IID("30becb43-bdd9-46ec-ba70-63e3601b6251");
    // VBool arguments use -1 for true and 0 for false, not 1.
    virtual void SetValidity(VBool valid) = 0;
    virtual VBool GetValidity() = 0;
    virtual Ref<IHostClassFlags> GetClass() = 0;
    virtual void SetLabel(const Text& label) = 0;
    virtual void SetHelp(const Text& help) = 0;
    virtual void SetConstantUnit(const Text& unit) = 0;
    virtual void SetHandling(int32_t flag, VBool on) = 0;
    // The four action lists each take a whole IHostItemRefList of references, typically methods,
    // built and filled before the call.
    virtual void SetPreEditActions(IHostItemRefList* list) = 0;
    virtual void SetPostEditActions(IHostItemRefList* list) = 0;
    virtual void SetPostReadActions(IHostItemRefList* list) = 0;
    virtual void SetPostWriteActions(IHostItemRefList* list) = 0;
    virtual void SetType(IHostType* type) = 0;
    virtual Ref<IHostType> GetType() = 0;
    virtual Variant GetValue() = 0;
    virtual Ref<IHostItem> GetItem() = 0;
    // Binds the variable to its own reference. Command, array, collection, refresh relation, menu
    // and method each have the same SetReference and GetItem pair.
    virtual void SetReference(IHostItemRef* ref) = 0;
    HOST_INTERFACE_END(IHostVariable)
};

// The 13 class flags of a variable.
struct IHostClassFlags : IUnknown {
    DD_IID("f845a637-2fc5-4c7c-ab9b-38c0aaba56be");
    // Each call switches one of the flags, chosen by index, on or off.
    virtual void SetFlag(int32_t index, VBool on) = 0;
    HOST_INTERFACE_END(IHostClassFlags)
};

struct IHostType : IUnknown {
    DD_IID("100622ad-e814-4937-9958-838b20b48c6f");
    virtual void SetTypeCode(int32_t code) = 0;
    virtual void SetSize(int16_t size) = 0;
    virtual void SetScalingFactor(const Variant& factor) = 0;
    virtual void SetDisplayFormat(const Text& format) = 0;
    virtual void SetEditFormat(const Text& format) = 0;
    virtual void SetArithmeticFlag(int16_t flag) = 0;
    // Bounds are kept per rangeIndex, so one type can hold several min/max pairs; a min and a max
    // with the same rangeIndex form one range.
    virtual void SetMinValue(int32_t rangeIndex, const Variant& bound) = 0;
    virtual void SetMaxValue(int32_t rangeIndex, const Variant& bound) = 0;
    virtual void SetEnumUpperBound(int32_t bound) = 0;
    // Entries are keyed by value; GetEnumEntry(value) with a value never set returns an empty Ref,
    // so callers check before calling GetDescription.
    virtual void SetEnumEntry(int32_t value, IHostEnumEntry* entry) = 0;
    // The entry stored under value, or nothing.
    virtual Ref<IHostEnumEntry> GetEnumEntry(int32_t value) = 0;
    virtual void SetBitEnumUpperBound(int32_t bound) = 0;
    virtual void SetBitEnumEntry(int32_t bit, IHostBitEnumEntry* entry) = 0;
    // For an Index type: the array whose elements the variable's value selects, and the list of
    // indices allowed.
    virtual void SetIndexedArray(IHostArray* array) = 0;
    virtual Ref<IHostArray> GetIndexedArray() = 0;
    virtual void SetValidIndices(IHostIndexList* list) = 0;
    virtual Ref<IHostIndexList> GetValidIndices() = 0;
    HOST_INTERFACE_END(IHostType)
};

struct IHostEnumEntry : IUnknown {
    DD_IID("dd0c5715-9393-4e55-961a-01e8ae54833d");
    virtual void SetValue(int32_t value) = 0;
    virtual void SetDescription(const Text& text) = 0;
    virtual void SetHelp(const Text& text) = 0;
    virtual Text GetDescription() = 0;
    HOST_INTERFACE_END(IHostEnumEntry)
};

struct IHostBitEnumEntry : IUnknown {
    DD_IID("e72af963-19ed-4e07-a929-27d5f4a8a44c");
    virtual void SetValue(int32_t bit) = 0;
    virtual void SetDescription(const Text& text) = 0;
    virtual void SetHelp(const Text& text) = 0;
    // Actions and class are taken as plain IUnknown, so any object is accepted here; only the
    // status class has a typed getter.
    virtual void SetActions(IUnknown* actions) = 0;
    virtual void SetClass(IUnknown* functionalClass) = 0;
    virtual void SetStatusClass(IHostStatusClass* statusClass) = 0;
    virtual Ref<IHostStatusClass> GetStatusClass() = 0;
    HOST_INTERFACE_END(IHostBitEnumEntry)
};

struct IHostStatusClass : IUnknown {
    DD_IID("d035d98c-50e2-40d9-9dfc-2a54c3dc2722");
    // Holds a list of output statuses as a whole, plus flags switched one at a time.
    virtual void SetOutputStatuses(IHostOutputStatusList* list) = 0;
    virtual Ref<IHostOutputStatusList> GetOutputStatuses() = 0;
    virtual void SetFlag(int32_t statusClass, VBool on) = 0;
    HOST_INTERFACE_END(IHostStatusClass)
};

struct IHostOutputStatusList : IUnknown {
    DD_IID("be040fcc-4b0b-409a-99fd-004bcd732757");
    virtual void Add(IHostOutputStatus* status) = 0;
    HOST_INTERFACE_END(IHostOutputStatusList)
};

struct IHostOutputStatus : IUnknown {
    DD_IID("18047a98-88b3-4d48-b11a-9f007f2062bc");
    virtual void SetKind(int32_t kind) = 0;
    virtual void SetFlag(int32_t flag, VBool on) = 0;
    HOST_INTERFACE_END(IHostOutputStatus)
};

// The valid indices of an INDEX variable.
struct IHostIndexList : IUnknown {
    DD_IID("1606ef3f-508d-44d3-b2e5-a8c6422cdc56");
    virtual void Add(const Variant& index) = 0;
    HOST_INTERFACE_END(IHostIndexList)
};

// ---- commands ----

struct IHostCommand : IUnknown {
    DD_IID("8ce55d3d-679d-4ace-8575-9fcc25779b47");
    // The number is a 16-bit value, the same type the builtins' SendCommand takes.
    virtual void SetNumber(int16_t number) = 0;
    virtual void SetOperation(int32_t operation) = 0;
    // The command's own list; it exists from the start and is never replaced.
    virtual Ref<IHostTransactionList> GetTransactions() = 0;
    // Response codes are handed over as a whole list. Transactions, by contrast, are added into
    // the list GetTransactions returns.
    virtual void SetResponseCodes(IHostResponseCodeList* list) = 0;
    virtual Ref<IHostResponseCodeList> GetResponseCodes() = 0;
    virtual void SetReference(IHostItemRef* ref) = 0;
    virtual Ref<IHostItem> GetItem() = 0;
    HOST_INTERFACE_END(IHostCommand)
};

struct IHostTransactionList : IUnknown {
    DD_IID("c392a61b-2a9c-4937-8831-7279076ca63e");
    virtual void Add(IHostTransaction* transaction, int32_t position, int32_t reserved) = 0;
    HOST_INTERFACE_END(IHostTransactionList)
};

struct IHostTransaction : IUnknown {
    DD_IID("cc00c412-4531-4176-bc4f-cee00a7b73d2");
    virtual void SetNumber(int16_t number) = 0;
    // Request and reply are separate data-item lists, each built and then set as a whole.
    virtual void SetRequest(IHostDataItemList* list) = 0;
    virtual void SetReply(IHostDataItemList* list) = 0;
    virtual Ref<IHostDataItemList> GetRequest() = 0;
    virtual Ref<IHostDataItemList> GetReply() = 0;
    HOST_INTERFACE_END(IHostTransaction)
};

struct IHostDataItemList : IUnknown {
    DD_IID("a125a24e-4064-4864-ac59-e7b55627eb1a");
    virtual void Add(IHostDataItem* item, int32_t position, int32_t reserved) = 0;
    HOST_INTERFACE_END(IHostDataItemList)
};

struct IHostDataItem : IUnknown {
    DD_IID("052eaf34-7bd6-4558-8ade-8aa3d50c353c");
    virtual void SetKind(int32_t kind) = 0;  // 1 reference, 0 constant
    // SetItemRef applies to a data item of kind 1 and SetConstant to one of kind 0, following the
    // kind comment above.
    virtual void SetItemRef(IHostItemRef* ref) = 0;
    virtual void SetMask(int32_t mask) = 0;
    virtual void SetInfoFlag(VBool on) = 0;
    virtual void SetIndexFlag(VBool on) = 0;
    virtual void SetConstant(int16_t value) = 0;
    HOST_INTERFACE_END(IHostDataItem)
};

struct IHostResponseCodeList : IUnknown {
    DD_IID("f33f7011-5a17-4fe5-9448-e60dad3ccde9");
    virtual void Add(IHostResponseCode* code, int32_t position, int32_t reserved) = 0;
    HOST_INTERFACE_END(IHostResponseCodeList)
};

struct IHostResponseCode : IUnknown {
    DD_IID("5a029f4c-fc1d-4cc0-b777-c58a73aa2fe1");
    // Code is 16-bit, while DisplayResponseStatus and the send results carry response codes as
    // 32-bit values.
    virtual void SetCode(int16_t code) = 0;
    virtual void SetType(int32_t type) = 0;
    virtual void SetDescription(const Text& text) = 0;
    virtual void SetHelp(const Text& text) = 0;
    HOST_INTERFACE_END(IHostResponseCode)
};

// ---- arrays and collections ----

struct IHostArray : IUnknown {
    DD_IID("531b686a-ad80-403f-83bc-88ba51a2a5e3");
    // Elements are addressed by a 16-bit index set with SetIndex. The kernel's GetArrayElement
    // takes the index as a Variant.
    virtual void SetElements(IHostArrayElementList* list) = 0;
    virtual Ref<IHostArrayElementList> GetElements() = 0;
    virtual void SetHelp(const Text& text) = 0;
    virtual void SetReference(IHostItemRef* ref) = 0;
    virtual Ref<IHostItem> GetItem() = 0;
    HOST_INTERFACE_END(IHostArray)
};

struct IHostArrayElementList : IUnknown {
    DD_IID("c8c70ad4-0bdf-42a8-a2ff-cb0f21dfadfe");
    virtual void Add(IHostArrayElement* element, int32_t position, int32_t reserved) = 0;
    virtual int32_t Count() = 0;
    // Element at position 1 to Count; nothing outside.
    virtual Ref<IHostArrayElement> Item(int32_t position) = 0;
    HOST_INTERFACE_END(IHostArrayElementList)
};

struct IHostArrayElement : IUnknown {
    DD_IID("5be61b88-cdf5-438d-ac42-3c94ee4fcde8");
    virtual void SetIndex(int16_t index) = 0;
    virtual void SetItemRef(IHostItemRef* ref) = 0;
    virtual void SetDescription(const Text& text) = 0;
    virtual void SetHelp(const Text& text) = 0;
    // Returns the index through the out argument rather than as a result.
    virtual void GetIndex(int16_t& index) = 0;
    HOST_INTERFACE_END(IHostArrayElement)
};

struct IHostCollection : IUnknown {
    DD_IID("88b52dfb-e564-4697-a5dd-b7f35cafe06b");
    virtual void SetLabel(const Text& label) = 0;
    // Members are found by the kernel through the name given with SetName.
    virtual void SetMembers(IHostCollectionMemberList* list) = 0;
    virtual Ref<IHostCollectionMemberList> GetMembers() = 0;
    virtual void SetReference(IHostItemRef* ref) = 0;
    virtual Ref<IHostItem> GetItem() = 0;
    HOST_INTERFACE_END(IHostCollection)
};

struct IHostCollectionMemberList : IUnknown {
    DD_IID("dd6d1348-e9ad-428c-89f4-8fa9b6468a16");
    virtual void Add(IHostCollectionMember* member) = 0;
    HOST_INTERFACE_END(IHostCollectionMemberList)
};

struct IHostCollectionMember : IUnknown {
    DD_IID("38496183-cb66-4013-bb98-1c9c795ed6bb");
    virtual void SetName(const Text& name) = 0;
    virtual void SetItemRef(IHostItemRef* ref) = 0;
    virtual void SetDescription(const Text& text) = 0;
    virtual void SetHelp(const Text& text) = 0;
    HOST_INTERFACE_END(IHostCollectionMember)
};

// ---- refresh relations ----

struct IHostRefreshRelation : IUnknown {
    DD_IID("519d7fab-ec56-4771-92e3-88c473184e3b");
    // A relation holds two separate reference lists, set and read independently.
    virtual void SetRefreshList(IHostRelationRefList* list) = 0;
    virtual void SetWatchList(IHostRelationRefList* list) = 0;
    virtual Ref<IHostRelationRefList> GetRefreshList() = 0;
    virtual Ref<IHostRelationRefList> GetWatchList() = 0;
    virtual void SetReference(IHostItemRef* ref) = 0;
    virtual Ref<IHostItem> GetItem() = 0;
    HOST_INTERFACE_END(IHostRefreshRelation)
};

struct IHostRelationRefList : IUnknown {
    DD_IID("345e52b3-d02d-4da9-8ac9-b020f3e830a4");
    virtual void Add(IHostItemRef* ref, int32_t position, int32_t reserved) = 0;
    HOST_INTERFACE_END(IHostRelationRefList)
};

// ---- menus ----

struct IHostMenu : IUnknown {
    DD_IID("436aa25e-576e-4666-ac00-ab8673dc5093");
    virtual void SetLabel(const Text& label) = 0;
    // Menu items are references with qualifier flags switched by index.
    virtual void SetItems(IHostMenuItemList* list) = 0;
    virtual Ref<IHostMenuItemList> GetItems() = 0;
    virtual void SetReference(IHostItemRef* ref) = 0;
    virtual Ref<IHostItem> GetItem() = 0;
    HOST_INTERFACE_END(IHostMenu)
};

struct IHostMenuItemList : IUnknown {
    DD_IID("a98638a6-8dc0-4900-ad61-81e34bceeeb2");
    virtual void Add(IHostMenuItem* item, int32_t position, int32_t reserved) = 0;
    HOST_INTERFACE_END(IHostMenuItemList)
};

struct IHostMenuItem : IUnknown {
    DD_IID("ceb78584-1908-4cc9-ba01-b8e12b883ac4");
    virtual void SetItemRef(IHostItemRef* ref) = 0;
    virtual void SetQualifier(int32_t index, VBool on) = 0;
    HOST_INTERFACE_END(IHostMenuItem)
};

// ---- methods ----

struct IHostMethod : IUnknown {
    DD_IID("326e6251-b704-4ebf-af45-5534105f7645");
    virtual void SetLabel(const Text& label) = 0;
    virtual void SetHelp(const Text& help) = 0;
    // The method's flags live in their own object, fetched here and changed with SetFlag.
    virtual Ref<IHostMethodClassFlags> GetClass() = 0;
    virtual VBool GetValidity() = 0;
    virtual void SetReference(IHostItemRef* ref) = 0;
    virtual Ref<IHostItem> GetItem() = 0;
    HOST_INTERFACE_END(IHostMethod)
};

// The 11 class flags of a method.
struct IHostMethodClassFlags : IUnknown {
    DD_IID("451b960f-4584-43dd-9c2e-8d2429039c69");
    virtual void SetFlag(int32_t index, VBool on) = 0;
    HOST_INTERFACE_END(IHostMethodClassFlags)
};

// The services a running method calls.
struct IHostMethodBuiltins : IUnknown {
    DD_IID("04d6db3d-202c-41b9-9113-ad23328160b8");
    // Answers through the out argument.
    virtual void IsAborted(VBool& aborted) = 0;
    virtual Ref<IHostItemRefList> GetAbortMethods() = 0;
    // Takes the method by name and answers a VBool; the methods added so far are read back as
    // references from GetAbortMethods.
    virtual VBool AddAbortMethod(const Text& methodName) = 0;
    virtual void SetStatusMaskAction(uint8_t mask, int32_t action) = 0;
    virtual void SetStatusMaskAction2(uint8_t mask, int32_t action) = 0;
    virtual void SetDefaultAction(int32_t action) = 0;
    virtual void SetDefaultAction2(int32_t action) = 0;
    virtual int32_t SendCommand(int16_t command) = 0;
    // Sends one transaction of a command; SendCommand takes the command alone.
    virtual int32_t SendCommandTrans(int16_t command, int16_t transaction) = 0;
    // The host fills status; element 0 is the response code.
    virtual int32_t SendWithStatus(int16_t command, IHostCharArray* status) = 0;
    virtual void DisplayResponseStatus(int16_t command, int32_t responseCode) = 0;
    // Integer values come back as 16-bit.
    virtual int16_t GetIntValue(const Text& variable) = 0;
    virtual int16_t GetIntValue2(const Text& variable) = 0;
    virtual double GetFloatValue(const Text& variable) = 0;
    virtual VBool AssignInt(const Text& variable, int16_t value) = 0;
    virtual VBool AssignInt2(const Text& variable, int16_t value) = 0;
    // Takes a float, so a double passed in is narrowed at the call, while GetFloatValue returns a
    // double.
    virtual VBool AssignFloat(const Text& variable, float value) = 0;
    virtual VBool AssignVar(const Text& destination, const Text& source) = 0;
    virtual double SetActionFloatValue(double value) = 0;
    virtual int32_t SaveValues() = 0;
    virtual Text GetLanguageText(const Text& multiLanguageText) = 0;
    // Hands the method's locals to the host as a keyed collection.
    virtual void SetLocalVars(platform::ICollection* locals) = 0;
    // The variable IDs are passed as one 16-bit value.
    virtual int32_t Acknowledge(const Text& prompt, int16_t variableIds) = 0;
    virtual int32_t PromptForVarValue(const Text& prompt, int16_t variableIds, const Text& variable) = 0;
    HOST_INTERFACE_END(IHostMethodBuiltins)
};

// Second view of the method context; it has no operations of its own.
struct IHostMethodContext : IUnknown {
    DD_IID("b6a215eb-b97d-4ef9-9f89-d7fee265cd67");
    HOST_INTERFACE_END(IHostMethodContext)
};

// A character-array local of a running method.
struct IHostCharArray : IUnknown {
    DD_IID("6141f4ae-0a0d-4202-b741-d4e28831e412");
    // After SendWithStatus, GetAt(0) reads the response code the host stored in element 0; GetAt
    // gives one byte per call.
    virtual void SetSize(int32_t size) = 0;
    virtual void SetText(const Text& text) = 0;
    virtual Text GetText() = 0;
    virtual uint8_t GetAt(int32_t index) = 0;
    HOST_INTERFACE_END(IHostCharArray)
};

#undef HOST_INTERFACE_END

}  // namespace host
