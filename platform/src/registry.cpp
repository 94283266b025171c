// The class registry's public part: where it is, its update, its lookups.
#include "platform/registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "registry_internal.h"

namespace platform {

RegistryError::~RegistryError() = default;

RegistryReport& registry_detail::report() {
    thread_local RegistryReport r;
    return r;
}

using namespace registry_detail;

namespace {

// HOME, else the user database's home folder of our uid. With neither there
// is no default: a shared folder such as /tmp would let another user plant
// the registry.
std::string homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    throw RegistryError("cannot find the registry: there is no home folder (HOME is unset or empty, and uid " +
                        std::to_string(::getuid()) +
                        " has none in the user database); set DD_PLATFORM_REGISTRY to the registry's path");
}

// "lines 2 and 5", "lines 2, 5 and 9".
std::string linesText(const std::vector<size_t>& lines) {
    std::string out = "lines";
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i == 0 ? " " : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
    return out;
}

// Every operation runs through here: the thread's report is cleared, and a
// refusal for another user's sake, or of a folder that the user running may
// not enter, says what to do for what it does, the entries that it adds among
// it.
template <class F>
auto operation(Access access, F f, const std::vector<RegistryEntry>& add = {}) -> decltype(f()) {
    report() = {};
    try {
        return f();
    } catch (const OwnedByOther& refusal) {
        throw RegistryError(explained(refusal, access, add));
    } catch (const FolderDenied& refusal) {
        if (access == Access::write) throw RegistryError(refusal.forWrite());
        throw;
    }
}

RegistryText readText(const Place& place) { return RegistryText::parse(readFile(place, Access::read).bytes, place.path); }

// The registry's bytes with the request applied.
struct Change {
    RegistryText text;
    bool changed = false;
    std::vector<RegistryEntry> removed;
};

Change applied(const FileState& file, const Place& place, const std::vector<RegistryEntry>& add,
               const std::vector<Guid>& remove) {
    Change c{RegistryText::parse(file.bytes, place.path), false, {}};
    for (const auto& id : remove)
        if (auto entry = c.text.remove(id)) c.removed.push_back(std::move(*entry));
    for (const auto& e : add) c.changed = c.text.put(e) || c.changed;
    c.changed = c.changed || !c.removed.empty();
    return c;
}

}  // namespace

std::string registryPath() {
    if (const char* p = std::getenv("DD_PLATFORM_REGISTRY"); p && *p) return p;
    return homeFolder() + "/.ddplatform/registry";
}

namespace {

// How often the registry's folder may be found moved or replaced once locked
// before an update gives up.
constexpr int kMaxMoves = 10;

// One try of an update at the place `at`; none when the registry path led
// elsewhere once the lock was taken (the folder moved or replaced while it
// was waited for), the registry left as it was.
std::optional<std::vector<RegistryEntry>> updateAt(Place& at, const std::vector<RegistryEntry>& add,
                                                   const std::vector<Guid>& remove, const LockTimeout& timeout) {
    // A first look, without the lock: a request that changes nothing is
    // done, and a registry that cannot be read, parsed or replaced says so
    // before anything is created.
    FileState old = readFile(at, Access::write);
    if (!applied(old, at, add, remove).changed) return std::vector<RegistryEntry>{};
    if (!old.exists) makeFolders(at);
    checkWritable(at, old);

    // The change goes where the path leads once the lock is taken, or nowhere.
    std::optional<WriteLock> lock;
    try {
        lock.emplace(at, timeout);
        if (whileLockedForTests) whileLockedForTests();
        ensurePlaceUnmoved(at);
    } catch (const PlaceMoved&) {
        return std::nullopt;
    }
    // What the registry holds now, which is what the change removes from.
    old = readFile(at, Access::write, true);
    Change change = applied(old, at, add, remove);
    if (!change.changed) return std::vector<RegistryEntry>{};
    checkWritable(at, old);
    std::string bytes = change.text.str();
    if (bytes.size() > kRegistryMaxBytes)
        throw RegistryError("cannot write the registry " + at.path + ": " + tooLarge("it would hold"));
    removeStaleCopies(at);
    replaceFile(at, old, bytes, [&] {
        if (beforeRenameForTests) beforeRenameForTests();
        if (!stillLeadsTo(at))
            throw RegistryError("cannot write the registry " + at.path + ": its folder " + at.folderPath +
                                " was moved or replaced while this process held its lock; the registry was left as it was");
        // Last, as close to the rename as it can be.
        lock->ensureLockFileUnchanged();
    });
    return std::move(change.removed);
}

}  // namespace

std::vector<RegistryEntry> registryUpdate(const std::vector<RegistryEntry>& add, const std::vector<Guid>& remove) {
    return operation(Access::write, [&] {
        // What no registry can store is said before whose registry it is.
        for (const auto& e : add) checkEntry(e);
        const std::string path = registryPath();
        Place place = locate(path);
        const LockTimeout timeout = lockTimeout();
        std::vector<RegistryEntry> removed = withMemory(place.path, [&] {
            for (int moves = 0;; ++moves) {
                if (moves > 0) place = locate(path);
                if (auto done = updateAt(place, add, remove, timeout)) return std::move(*done);
                if (moves == kMaxMoves)
                    throw RegistryError("cannot write the registry " + place.path + ": its folder " + place.folderPath +
                                        " was moved or replaced each time this process locked it; the registry was left as it was");
            }
        });
        report().removed = removed;
        return removed;
    }, add);
}

void registryAdd(const RegistryEntry& entry) { registryUpdate({entry}, {}); }

bool registryRemove(const Guid& clsid) { return !registryUpdate({}, {clsid}).empty(); }

RegistryReport lastRegistryReport() { return report(); }

namespace {

// A lookup: f(place) with the registry found; memory running out while it
// reads is a RegistryError that names the file.
template <class F>
auto lookup(F f) -> decltype(f(std::declval<const Place&>())) {
    return operation(Access::read, [&] {
        const Place place = locate(registryPath());
        return withMemory(place.path, [&] { return f(place); });
    });
}

std::string nameOnLines(const std::string& name, const std::vector<std::pair<size_t, RegistryEntry>>& named) {
    std::vector<size_t> lines;
    for (const auto& n : named) lines.push_back(n.first);
    return "the class name " + quotedInput(name) + " is on " + linesText(lines);
}

}  // namespace

std::vector<RegistryEntry> registryEntries() {
    return lookup([](const Place& place) { return readText(place).entries(); });
}

std::optional<RegistryEntry> registryFind(const Guid& clsid) {
    return lookup([&](const Place& place) -> std::optional<RegistryEntry> {
        for (auto& e : readText(place).entries())
            if (e.clsid == clsid) return e;
        return std::nullopt;
    });
}

std::optional<RegistryEntry> registryFindByName(const std::string& name) {
    return lookup([&](const Place& place) -> std::optional<RegistryEntry> {
        const auto named = readText(place).entriesNamed(name);
        if (named.empty()) return std::nullopt;
        if (named.size() > 1)
            throw RegistryError("cannot choose a class in the registry " + place.path + ": " + nameOnLines(name, named) +
                                ", and which of them counts is unclear");
        return named.front().second;
    });
}

std::vector<std::pair<size_t, std::string>> registryUnreadIdsNamed(const std::string& name) {
    return lookup([&](const Place& place) { return readText(place).unreadIdsNamed(name); });
}

std::vector<std::string> registryNameClashes(const std::vector<Guid>& clsids) {
    return lookup([&](const Place& place) {
        const RegistryText text = readText(place);
        std::vector<std::string> out;
        for (const auto& id : clsids)
            for (const auto& e : text.entries()) {
                if (e.clsid != id) continue;
                const auto named = text.entriesNamed(e.name);
                if (named.size() > 1) out.push_back(nameOnLines(e.name, named) + " of the registry " + place.path);
            }
        return out;
    });
}

}  // namespace platform
