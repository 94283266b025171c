#pragma once
#include <cstdint>

#include "platform/guid.h"
#include "platform/result.h"

namespace platform {

// Base of every interface: reference counting and interface queries.
struct IUnknown {
    DD_IID("00000000-0000-0000-c000-000000000046");
    virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Creates objects of one class.
struct IClassFactory : IUnknown {
    DD_IID("00000001-0000-0000-c000-000000000046");
    virtual HResult CreateInstance(IUnknown* outer, const Guid& iid, void** out) = 0;
    virtual HResult LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

}  // namespace platform
