#pragma once
#include <string>

#include "platform/error.h"
#include "platform/export.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace platform {

// The process-wide class table. A library registers a class object for each
// class it offers; anyone creates objects of it by class id, without linking
// the library that implements it.
PLATFORM_API void registerClassObject(const Guid& clsid, const std::string& name, Ref<IClassFactory> factory);
PLATFORM_API void revokeClassObject(const Guid& clsid);
PLATFORM_API HResult getClassObject(const Guid& clsid, Ref<IClassFactory>& out);
PLATFORM_API HResult createInstance(const Guid& clsid, const Guid& iid, void** out);

// Raises error 429 (cannot create object) for class clsid.
[[noreturn]] PLATFORM_API void raiseCannotCreate(const Guid& clsid);

// Creates an object of class clsid through interface I; raises error 429
// (cannot create object) when no such class is registered or the object
// lacks the interface.
template <class I>
Ref<I> create(const Guid& clsid) {
    void* out = nullptr;
    HResult hr = createInstance(clsid, I::iid, &out);
    if (failed(hr) || !out) raiseCannotCreate(clsid);
    return Ref<I>::adopt(static_cast<I*>(out));
}

// A class object that creates T with its default constructor. Hooks let a
// server count the objects and locks it hands out.
template <class T>
class ClassFactory : public Object<ClassFactory<T>, IClassFactory> {
public:
    explicit ClassFactory(long* locks = nullptr) : locks_(locks) {}
    HResult CreateInstance(IUnknown* outer, const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Ref<T> obj = make<T>();
        return obj->QueryInterface(iid, out);
    }
    HResult LockServer(bool lock) override {
        if (locks_) *locks_ += lock ? 1 : -1;
        return S_OK;
    }

private:
    long* locks_;
};

}  // namespace platform
