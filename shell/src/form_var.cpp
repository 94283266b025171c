// The attribute groups of a variable, each with its host calls in their order.
#include <algorithm>
#include <iterator>
#include <vector>

#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/form.h"
#include "shell/helpers.h"
#include "shell/server_ids.h"

namespace dd::form {

using platform::create;
using platform::need;
using platform::VTrue;
namespace clsid = host::clsid;

namespace {
// Display and edit format that numeric writes before applying any given format.
const Text DefaultFormat = "%G";
}

// Every attribute call goes through obj(), which passes obj_ to need with the type library name
// and then dereferences it.
IHostVariable& Var::obj() const { return *need(obj_, TypeLibraryName); }

// Fetches the type from the host on every call, so calls made after newType reach the type just
// set on the variable.
Ref<IHostType> Var::currentType() const {
    auto type = obj().GetType();
    need(type, TypeLibraryName);
    return type;
}

// ---- validity, class, texts ----

Var& Var::validity(const Validity& validity) {
    // None touches nothing. Any other form first sets validity true. A conditional form then
    // evaluates its condition and sets the result, so the host gets two SetValidity calls.
    if (validity.form() == Validity::Form::None) return *this;
    obj().SetValidity(VTrue);
    if (validity.form() == Validity::Form::Conditional) {
        bool valid = holds(*validity.condition());
        obj().SetValidity(platform::toVBool(valid));
    }
    return *this;
}

Var& Var::classFlags(std::initializer_list<int32_t> flags) {
    // ClearClassFlags sets class flags 0 to 12 false. Each listed flag is then set on the class
    // fetched again for that flag. An empty list leaves every class flag cleared.
    auto set = obj().GetClass();
    ClearClassFlags(kernel_, model_, set);
    for (int32_t flag : flags) need(obj().GetClass(), TypeLibraryName)->SetFlag(flag, VTrue);
    return *this;
}

Var& Var::label(const Text& text) {
    obj().SetLabel(text);
    return *this;
}

Var& Var::help(const Text& text) {
    obj().SetHelp(text);
    return *this;
}

// ---- handling ----

Var& Var::clearHandling() {
    // Clears Write, then Read, on obj_.
    ClearHandling(kernel_, model_, obj_);
    return *this;
}

Var& Var::setHandling(int32_t flag) {
    obj().SetHandling(flag, VTrue);
    return *this;
}

// Together with readWrite and writeOnly this fixes the host's call order: clear Write, clear Read,
// set Read, then set Write for readWrite.
Var& Var::readOnly() { return clearHandling().setHandling(host::HandlingFlag::Read); }

Var& Var::readWrite() { return readOnly().setHandling(host::HandlingFlag::Write); }

Var& Var::writeOnly() { return clearHandling().setHandling(host::HandlingFlag::Write); }

// The condition is evaluated after both flags are cleared and before Read is set, so any host
// reads it makes fall between those calls.
Var& Var::readWriteWhen(const Condition& writable) {
    clearHandling();
    bool write = holds(writable);
    setHandling(host::HandlingFlag::Read);
    if (write) setHandling(host::HandlingFlag::Write);
    return *this;
}

// ---- unit ----

Var& Var::unit(const Text& text) {
    obj().SetConstantUnit(text);
    return *this;
}

Var& Var::unitChain(const UnitRule& rule) {
    // Always writes the empty unit first, then the chosen text if the rule gives one. A
    // computation therefore records "" and then, at most, one unit.
    obj().SetConstantUnit("");
    if (auto text = rule.choose(kernel_)) obj().SetConstantUnit(*text);
    return *this;
}

// ---- action lists ----

Var& Var::actions(void (IHostVariable::*install)(host::IHostItemRefList*), std::initializer_list<const char*> methods) {
    auto list = create<host::IHostItemRefList>(clsid::HostItemRefList);
    // Walks the names backwards and inserts each at the front, which leaves the list in the given
    // order. For example, {a, b, c} adds c, then b before it, then a.
    for (auto method = std::rbegin(methods); method != std::rend(methods); ++method) {
        auto ref = itemRef(*method, host::ItemKind::Method);
        list->Add(ref.get(), host::ListPosition::First, 0);
    }
    (obj().*install)(list.get());
    return *this;
}

Var& Var::preEditActions(std::initializer_list<const char*> methods) {
    return actions(&IHostVariable::SetPreEditActions, methods);
}
Var& Var::postEditActions(std::initializer_list<const char*> methods) {
    return actions(&IHostVariable::SetPostEditActions, methods);
}
Var& Var::postReadActions(std::initializer_list<const char*> methods) {
    return actions(&IHostVariable::SetPostReadActions, methods);
}
Var& Var::postWriteActions(std::initializer_list<const char*> methods) {
    return actions(&IHostVariable::SetPostWriteActions, methods);
}

// ---- type ----

void Var::newType() {
    // Only the Float and Integer overloads attach a fresh type. The other type overloads write to
    // whatever type the variable already returns.
    auto type = create<IHostType>(clsid::HostType);
    obj().SetType(type.get());
}

void Var::typeCode(int32_t code) { currentType()->SetTypeCode(code); }

void Var::size(int16_t size) { currentType()->SetSize(size); }

void Var::numeric(const std::optional<Text>& format, const std::optional<Bound>& min, const std::optional<Bound>& max) {
    // Resets scaling to 1, both formats to %G and the arithmetic flag to 0 before anything
    // optional. Without that reset, values from an earlier computation would stay on a reused
    // type.
    currentType()->SetScalingFactor(Variant(int16_t(1)));
    currentType()->SetDisplayFormat(DefaultFormat);
    currentType()->SetEditFormat(DefaultFormat);
    currentType()->SetArithmeticFlag(0);
    if (format) {
        currentType()->SetDisplayFormat(*format);
        currentType()->SetEditFormat(*format);
    }
    // Bounds go to slot 0 and only when given. An absent bound leaves the host's slot as it was.
    if (min) currentType()->SetMinValue(0, min->value());
    if (max) currentType()->SetMaxValue(0, max->value());
}

TypeHandle Var::type(const Float& t) {
    newType();
    typeCode(host::VarTypeCode::Float);
    numeric(t.format, t.min, t.max);
    return TypeHandle(*this);
}

TypeHandle Var::type(const Integer& t) {
    newType();
    typeCode(host::VarTypeCode::Integer);
    size(t.size);
    numeric(t.format, t.min, t.max);
    return TypeHandle(*this);
}

TypeHandle Var::type(const UnsignedInteger& t) {
    typeCode(host::VarTypeCode::UnsignedInteger);
    size(t.size);
    numeric(t.format, t.min, t.max);
    return TypeHandle(*this);
}

TypeHandle Var::type(const Enumerated& t) {
    typeCode(host::VarTypeCode::Enumerated);
    size(t.size);
    // An explicit bound wins. Otherwise it is computed over every entry, whatever its conditions,
    // so the bound does not change with which entries are stored.
    currentType()->SetEnumUpperBound(t.upperBound.value_or(upperBound(t.entries)));
    storeEntries(t.entries);
    return TypeHandle(*this);
}

void Var::storeEntries(const Entries& entries) {
    for (const auto& item : entries) {
        if (item.isBlock()) {
            // A block whose condition fails is skipped with everything nested in it. Conditions
            // are evaluated in list order, which fixes the order of their host reads.
            if (holds(item.condition())) storeEntries(item.items());
            continue;
        }
        auto entry = create<host::IHostEnumEntry>(clsid::HostEnumEntry);
        entry->SetValue(item.value());
        // The description is resolved against the kernel with the entry's own value.
        entry->SetDescription(item.description().resolve(kernel_, item.value()));
        entry->SetHelp(item.help());
        currentType()->SetEnumEntry(item.value(), entry.get());
    }
}

TypeHandle Var::type(const BitEnumerated& t) {
    typeCode(host::VarTypeCode::BitEnumerated);
    size(t.size);
    int32_t highest = 0;
    // Highest bit number among the entries. It stays 0 when no bits are given.
    for (const auto& entry : t.bits) highest = std::max(highest, entry.bit);
    currentType()->SetBitEnumUpperBound(highest);
    for (const auto& entry : t.bits) storeBit(entry);
    return TypeHandle(*this);
}

void Var::storeBit(const BitEntry& bit) {
    auto entry = create<host::IHostBitEnumEntry>(clsid::HostBitEnumEntry);
    entry->SetValue(bit.bit);
    entry->SetDescription(bit.description.resolve(kernel_, bit.bit));
    entry->SetHelp("");
    entry->SetActions(nullptr);
    entry->SetClass(nullptr);
    // Without status data the entry gets a null status class. Otherwise a new class and output
    // list are attached and then filled.
    if (!bit.status) {
        entry->SetStatusClass(nullptr);
    } else {
        // Every call goes to the status class the entry returns at that moment.
        auto statusClass = [&] { return need(entry->GetStatusClass(), TypeLibraryName); };
        auto newClass = create<host::IHostStatusClass>(clsid::HostStatusClass);
        entry->SetStatusClass(newClass.get());
        auto newList = create<host::IHostOutputStatusList>(clsid::HostOutputStatusList);
        statusClass()->SetOutputStatuses(newList.get());
        for (int32_t flag : bit.status->flags) statusClass()->SetFlag(flag, VTrue);
        for (const auto& output : bit.status->outputs) {
            auto status = create<host::IHostOutputStatus>(clsid::HostOutputStatus);
            status->SetKind(output.kind);
            // Flag 0 carries manual and flag 1 carries bad.
            status->SetFlag(0, platform::toVBool(output.manual));
            status->SetFlag(1, platform::toVBool(output.bad));
            need(statusClass()->GetOutputStatuses(), TypeLibraryName)->Add(status.get());
        }
    }
    // Stored under its bit number only after all of its attributes are set.
    currentType()->SetBitEnumEntry(bit.bit, entry.get());
}

TypeHandle Var::type(const Index& t) {
    typeCode(host::VarTypeCode::Index);
    size(t.size);
    auto ref = itemRef(t.array, host::ItemKind::Array);
    // A missing kernel raises before the array is looked up.
    if (!kernel_) platform::raiseObjectNotSet(TypeLibraryName);
    auto array = kernel_->GetArray(ref.get());
    auto item = need(array, TypeLibraryName)->GetItem();
    auto indexed = need(item, TypeLibraryName)->GetArray();
    // Reaches the array object through the named array's item and sets it as the type's indexed
    // array.
    currentType()->SetIndexedArray(indexed.get());
    auto indices = create<host::IHostIndexList>(clsid::HostIndexList);
    currentType()->SetValidIndices(indices.get());
    // An array that holds no element list yet (its own attributes not yet
    // computed) offers no valid index.
    auto elements = need(currentType()->GetIndexedArray(), TypeLibraryName)->GetElements();
    int32_t count = elements ? elements->Count() : 0;
    // Positions are 1-based up to Count. For example, with three elements, positions 1, 2 and 3
    // each add their 16-bit index as a valid index.
    for (int32_t position = 1; position <= count; ++position) {
        int16_t index = 0;
        need(elements->Item(position), TypeLibraryName)->GetIndex(index);
        need(currentType()->GetValidIndices(), TypeLibraryName)->Add(Variant(index));
    }
    return TypeHandle(*this);
}

TypeHandle Var::type(const Ascii& t) {
    typeCode(host::VarTypeCode::Ascii);
    size(t.size);
    return TypeHandle(*this);
}

TypeHandle Var::type(const PackedAscii& t) {
    typeCode(host::VarTypeCode::PackedAscii);
    size(t.size);
    return TypeHandle(*this);
}

TypeHandle Var::type(const Date& t) {
    typeCode(host::VarTypeCode::Date);
    size(t.size);
    return TypeHandle(*this);
}

// ---- later single type calls ----

TypeHandle& TypeHandle::displayFormat(const Text& format) {
    // Like the two setters below, this acts on the variable's current type, so it only affects a
    // type set up by an earlier type call.
    var_.currentType()->SetDisplayFormat(format);
    return *this;
}

TypeHandle& TypeHandle::editFormat(const Text& format) {
    var_.currentType()->SetEditFormat(format);
    return *this;
}

TypeHandle& TypeHandle::scalingFactor(const Bound& factor) {
    var_.currentType()->SetScalingFactor(factor.value());
    return *this;
}

}  // namespace dd::form
