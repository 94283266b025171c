/*
 * A process-wide table maps class ids to a name and a factory, guarded by one mutex.
 * registerClassObject puts or replaces the entry for an id, revokeClassObject drops it,
 * getClassObject hands out the factory, and createInstance looks the factory up and asks it for an
 * object with no outer object.
 */
#include "platform/classes.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct ClassEntry {
    std::string name;
    Ref<IClassFactory> factory;
};

struct ClassTable {
    std::mutex mutex;
    std::map<Guid, ClassEntry> classes;
};

// Never destroyed: the factories may live in libraries that are already
// unloaded when static objects are torn down at exit.
ClassTable& table() {
    static ClassTable* t = new ClassTable;
    return *t;
}

}  // namespace

void registerClassObject(const Guid& clsid, const std::string& name, Ref<IClassFactory> factory) {
    // Declared before the lock, so the replaced factory is released after the mutex is unlocked,
    // and any code its Release runs never runs under the table's lock.
    ClassEntry old;  // released outside the lock
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // operator[] creates an empty entry for a new id, which the exchange then fills.
    auto& entry = t.classes[clsid];
    old = std::exchange(entry, ClassEntry{name, std::move(factory)});
}

void revokeClassObject(const Guid& clsid) {
    ClassEntry old;
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.classes.find(clsid);
    if (it == t.classes.end()) return;
    old = std::move(it->second);
    t.classes.erase(it);
}

HResult getClassObject(const Guid& clsid, Ref<IClassFactory>& out) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.classes.find(clsid);
    if (it == t.classes.end()) {
        out.reset();
        return REGDB_E_CLASSNOTREG;
    }
    out = it->second.factory;
    return S_OK;
}

HResult createInstance(const Guid& clsid, const Guid& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    Ref<IClassFactory> factory;
    HResult hr = getClassObject(clsid, factory);
    if (failed(hr)) return hr;
    // An entry registered with a null factory counts as not registered.
    if (!factory) return REGDB_E_CLASSNOTREG;
    return factory->CreateInstance(nullptr, iid, out);
}

}  // namespace platform
