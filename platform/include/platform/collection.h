#pragma once
#include <cstdint>

#include "platform/export.h"
#include "platform/ref.h"
#include "platform/text.h"
#include "platform/variant.h"

namespace platform {

// The platform's standard automation collection: items in insertion order,
// reached by position (1 to Count) or by an optional unique key.
struct ICollection : IUnknown {
    DD_IID("a4c46780-499f-101b-bb78-00aa00383cbb");
    virtual int32_t Count() = 0;
    // Raises error 457 when the key is already taken.
    virtual void Add(const Variant& item, const Text& key = Text::null()) = 0;
    // By position (a number) or by key (a text); raises error 5 when absent.
    virtual Variant Item(const Variant& indexOrKey) = 0;
    virtual void Remove(const Variant& indexOrKey) = 0;
    // Key of the item at position (1-based); null when it has none.
    virtual Text KeyAt(int32_t position) = 0;

protected:
    ~ICollection() = default;
};

PLATFORM_API Ref<ICollection> newCollection();

}  // namespace platform
