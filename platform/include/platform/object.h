#pragma once
#include <atomic>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/ref.h"

namespace platform {

// Hooks a module can set to count its live objects (for DllCanUnloadNow).
struct ObjectCounter {
    std::atomic<long> live{0};
};

// Reference counting and interface queries for a class implementing Interfaces...
// The interfaces are listed once; QueryInterface answers IUnknown and each of them.
//
//   class Foo : public platform::Object<Foo, IFoo, IBar> { ... };
//   auto foo = platform::make<Foo>(args...);
template <class Derived, class... Interfaces>
class Object : public Interfaces... {
public:
    HResult QueryInterface(const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IUnknown::iid) {
            *out = static_cast<IUnknown*>(static_cast<First*>(this));
        } else {
            (void)((iid == Interfaces::iid && (*out = static_cast<Interfaces*>(this)) != nullptr) || ...);
            if (!*out) *out = static_cast<Derived*>(this)->queryExtra(iid);
        }
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t n = --refs_;
        if (n == 0) delete static_cast<Derived*>(this);
        return n;
    }

    // Further interfaces a class answers beyond its list; none by default.
    void* queryExtra(const Guid&) { return nullptr; }

    // The object as IUnknown.
    IUnknown* unknown() { return static_cast<IUnknown*>(static_cast<First*>(this)); }

protected:
    Object() = default;
    virtual ~Object() = default;

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    uint32_t refs_ = 0;
};

// Creates an object and returns the first reference to it.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace platform
