#pragma once
#include <cstddef>
#include <utility>

#include "platform/unknown.h"

namespace platform {

// Owning smart pointer to a reference-counted interface.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes a new reference to p.
    Ref(T* p) : p_(p) { if (p_) p_->AddRef(); }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }

    // Wraps a pointer that already carries one reference for us.
    static Ref adopt(T* p) { Ref r; r.p_ = p; return r; }
    // Gives up ownership without releasing.
    T* detach() { return std::exchange(p_, nullptr); }

    void reset() { if (auto p = std::exchange(p_, nullptr)) p->Release(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // The same object through another interface; empty when it has none.
    template <class U>
    Ref<U> query() const {
        void* out = nullptr;
        if (p_ && succeeded(p_->QueryInterface(U::iid, &out)) && out) return Ref<U>::adopt(static_cast<U*>(out));
        return {};
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// True when a and b are the same object (compared through IUnknown, as the platform does).
template <class A, class B>
bool sameObject(const Ref<A>& a, const Ref<B>& b) {
    return a.template query<IUnknown>().get() == b.template query<IUnknown>().get();
}

}  // namespace platform
