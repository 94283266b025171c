// The exports of the server file. Nothing may escape them as an exception.
#include <exception>

#include "platform/server.h"
#include "shell/server.h"

// C linkage and default visibility let the host find these entry points by their unmangled names.
#define DD_EXPORT extern "C" __attribute__((visibility("default")))

using platform::Guid;
using platform::HResult;

namespace {

// Runs f and turns any exception into onFailure, so no throw crosses the C boundary; a normal
// result passes through unchanged.
template <class F>
HResult guarded(F&& f, HResult onFailure) noexcept {
    try {
        return f();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace

DD_EXPORT HResult DllGetClassObject(const Guid& clsid, const Guid& iid, void** out) {
    return guarded([&] { return dd::serverModule().getClassObject(clsid, iid, out); }, platform::E_FAIL);
}

DD_EXPORT HResult DllRegisterServer() {
    return guarded([] { return dd::serverModule().registerServer(); }, platform::SELFREG_E_CLASS);
}

DD_EXPORT HResult DllUnregisterServer() {
    return guarded([] { return dd::serverModule().unregisterServer(); }, platform::SELFREG_E_CLASS);
}

DD_EXPORT HResult DllCanUnloadNow() {
    // On a failure the module answers S_FALSE, meaning it is not ready to unload.
    return guarded([] { return dd::serverModule().canUnloadNow(); }, platform::S_FALSE);
}

DD_EXPORT const platform::ResourceTable* DllResources() { return &dd::resourceTable(); }
