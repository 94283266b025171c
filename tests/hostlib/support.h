#pragma once
// Building host objects the way the component does: through the class table.
#include <gtest/gtest.h>

#include "host/classes.h"
#include "hostlib/dump.h"
#include "hostlib/host.h"
#include "platform/classes.h"

namespace hostlib::test {

using namespace host;
using platform::Guid;

template <class I>
Ref<I> newObject(const Guid& clsid) {
    registerClasses();
    return platform::create<I>(clsid);
}

inline Ref<IHostItemRef> ref(const char* name, int32_t kind) {
    auto r = newObject<IHostItemRef>(clsid::HostItemRef);
    r->SetTarget(name, kind);
    return r;
}

// A new item object named by a new reference and added to the host's item collection.
template <class I>
Ref<I> registerItem(Host& host, const Guid& clsid, const char* name, int32_t kind) {
    auto object = newObject<I>(clsid);
    object->SetReference(ref(name, kind).get());
    host.model()->GetItems()->Add(object->GetItem().get());
    return object;
}

}  // namespace hostlib::test
