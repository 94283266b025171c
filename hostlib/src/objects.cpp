/*
 * Implements the parts of the host objects that are not inline. Owners build their sub-objects
 * once, restore them in place and count a call on any of them as reaching the owner. CharArray
 * keeps a zero-filled byte buffer of fixed size.
 */
#include "objects.h"

#include <algorithm>

#include "platform/error.h"

namespace hostlib {

// ---- owners of persistent sub-objects ----

Variable::Variable() : ItemObject("Variable") {
    // The flag set and the own type are made once and kept for the owner's whole life, so
    // references handed out by GetClass stay valid across restore.
    classFlags = platform::make<ClassFlags>(this);
    ownType_ = platform::make<Type>(host());
    type = Ref<IHostType>(ownType_.get());
}

// The flag set can outlive its owner through references held elsewhere; clearing owner_ stops its
// itemName from following a pointer to a dead variable.
Variable::~Variable() { classFlags->owner_ = nullptr; }

void Variable::restore() {
    renew(validity);
    // Sub-objects are restored in place rather than replaced, so references already given out keep
    // pointing at live objects.
    classFlags->restore();
    renew(label);
    renew(help);
    renew(unit);
    renew(handling);
    renew(actions);
    ownType_->restore();
    // SetType may have replaced the type, so type is pointed back at the own type to match a new
    // variable.
    type = Ref<IHostType>(ownType_.get());
}

bool Variable::reached() const { return Node::reached() || classFlags->reached() || ownType_->reached(); }

void Variable::settle() {
    Node::settle();
    classFlags->settle();
    ownType_->settle();
}

void Type::restore() {
    renew(code);
    renew(size);
    renew(scaling);
    renew(displayFormat);
    renew(editFormat);
    renew(arithmetic);
    renew(minValues);
    renew(maxValues);
    renew(enumUpperBound);
    renew(enumEntries);
    renew(bitEnumUpperBound);
    renew(bitEnumEntries);
    renew(indexedArray);
    renew(validIndices);
}

Variant Variable::GetValue() {
    return traced("GetValue", host() ? host()->value(itemName()) : Variant());
}

Command::Command() : ItemObject("Command") { transactions = platform::make<TransactionList>(this); }

Command::~Command() { transactions->owner_ = nullptr; }

void Command::restore() {
    renew(number);
    renew(operation);
    // Only the entries are emptied; the list object itself stays, because GetTransactions hands
    // out that same object.
    renew(transactions->entries);
    renew(responseCodes);
}

Method::Method() : ItemObject("Method") { classFlags = platform::make<MethodClassFlags>(this); }

Method::~Method() { classFlags->owner_ = nullptr; }

// ---- CharArray ----

void CharArray::SetSize(int32_t n) {
    // A negative size gives an empty buffer, and every byte starts at zero: SetSize(4) gives four
    // zero bytes.
    data.assign(size_t(std::max(n, 0)), 0);
    trace("SetSize", n);
}

void CharArray::SetText(const Text& t) {
    const std::string& s = t.str();
    std::fill(data.begin(), data.end(), 0);
    // Longer text is cut. With size 4, SetText("hello") stores four bytes and no zero, so text()
    // answers all four; shorter text leaves zeros after it.
    std::copy_n(s.begin(), std::min(s.size(), data.size()), data.begin());
    trace("SetText", t);
}

std::string CharArray::text() const {
    auto end = std::find(data.begin(), data.end(), uint8_t(0));
    return std::string(data.begin(), end);
}

Text CharArray::GetText() { return traced("GetText", Text(text())); }

uint8_t CharArray::GetAt(int32_t index) {
    // Indices are zero-based. An index outside 0 to size-1 throws error 9 through hostOperation,
    // which keeps the error as State::raised, and the failed call records no trace line.
    if (index < 0 || size_t(index) >= data.size())
        hostOperation(host().get(), [] { throw platform::AutomationError(9, "CharArray.GetAt", "Subscript out of range"); });
    return traced("GetAt", data[size_t(index)], index);
}

}  // namespace hostlib
