#include "objects.h"

#include <algorithm>

#include "platform/error.h"

namespace hostlib {

// ---- owners of persistent sub-objects ----

Variable::Variable() : ItemObject("Variable") {
    classFlags = platform::make<ClassFlags>(this);
    type = Ref<IHostType>(platform::make<Type>(host()).get());
}

Variable::~Variable() { classFlags->owner_ = nullptr; }

Variant Variable::GetValue() {
    return traced("GetValue", host() ? host()->value(itemName()) : Variant());
}

Command::Command() : ItemObject("Command") { transactions = platform::make<TransactionList>(this); }

Command::~Command() { transactions->owner_ = nullptr; }

Method::Method() : ItemObject("Method") { classFlags = platform::make<MethodClassFlags>(this); }

Method::~Method() { classFlags->owner_ = nullptr; }

// ---- CharArray ----

void CharArray::SetSize(int32_t n) {
    data.assign(size_t(std::max(n, 0)), 0);
    trace("SetSize", n);
}

void CharArray::SetText(const Text& t) {
    const std::string& s = t.str();
    std::fill(data.begin(), data.end(), 0);
    std::copy_n(s.begin(), std::min(s.size(), data.size()), data.begin());
    trace("SetText", t);
}

std::string CharArray::text() const {
    auto end = std::find(data.begin(), data.end(), uint8_t(0));
    return std::string(data.begin(), end);
}

Text CharArray::GetText() { return traced("GetText", Text(text())); }

uint8_t CharArray::GetAt(int32_t index) {
    if (index < 0 || size_t(index) >= data.size())
        throw platform::AutomationError(9, "CharArray.GetAt", "Subscript out of range");
    return traced("GetAt", data[size_t(index)], index);
}

}  // namespace hostlib
