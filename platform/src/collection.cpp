#include "platform/collection.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/object.h"

namespace platform {

namespace {

const char* const kSource = "Collection";

// Keys compare without regard to letter case (ASCII letters; other
// characters compare exactly).
bool sameKey(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Items are few in practice, so keys are found by a linear search.
class Collection : public Object<Collection, ICollection> {
public:
    int32_t Count() override { return int32_t(items_.size()); }

    void Add(const Variant& item, const Text& key) override {
        if (!key.isNull() && find(key.str()) != items_.end()) raiseRuntimeError(err::KeyAlreadyUsed, kSource);
        items_.push_back({item, key});
    }

    Variant Item(const Variant& indexOrKey) override { return at(indexOrKey)->value; }

    void Remove(const Variant& indexOrKey) override { items_.erase(at(indexOrKey)); }

    Text KeyAt(int32_t position) override {
        if (position < 1 || position > Count()) raiseRuntimeError(err::InvalidProcedureCall, kSource);
        return items_[size_t(position) - 1].key;
    }

private:
    struct Entry {
        Variant value;
        Text key;  // null when the item has none
    };
    using Iter = std::vector<Entry>::iterator;

    Iter find(const std::string& key) {
        return std::find_if(items_.begin(), items_.end(),
                            [&](const Entry& e) { return !e.key.isNull() && sameKey(e.key.str(), key); });
    }

    // A text is a key; anything else a position (Null raises 94, an object 13).
    Iter at(const Variant& indexOrKey) {
        if (indexOrKey.type() == VarType::String) {
            auto it = find(indexOrKey.asText().str());
            if (it == items_.end()) raiseRuntimeError(err::InvalidProcedureCall, kSource);
            return it;
        }
        int32_t position = 0;
        try {
            position = indexOrKey.toLong();
        } catch (const AutomationError& e) {
            if (e.number() != err::Overflow) throw;
        }
        if (position < 1 || position > Count()) raiseRuntimeError(err::InvalidProcedureCall, kSource);
        return items_.begin() + (position - 1);
    }

    std::vector<Entry> items_;
};

}  // namespace

Ref<ICollection> newCollection() { return make<Collection>(); }

}  // namespace platform
