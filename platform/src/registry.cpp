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

// Every operation starts here: the thread's report is cleared, then the
// registry found.
Place registryPlace() {
    report() = {};
    return locate(registryPath());
}

RegistryText readText(const Place& place) { return RegistryText::parse(readFile(place).bytes, place.path); }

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

std::vector<RegistryEntry> registryUpdate(const std::vector<RegistryEntry>& add, const std::vector<Guid>& remove) {
    Place place = registryPlace();
    for (const auto& e : add) checkEntry(e);
    const LockTimeout timeout = lockTimeout();
    std::vector<RegistryEntry> removed = withMemory(place.path, [&]() -> std::vector<RegistryEntry> {
        // A first look, without the lock: a request that changes nothing is
        // done, and a registry that cannot be read, parsed or replaced says so
        // before anything is created.
        FileState old = readFile(place);
        if (!applied(old, place, add, remove).changed) return {};
        if (!old.exists) makeFolders(place);
        checkWritable(place, old);

        WriteLock lock(place, timeout);
        if (whileLockedForTests) whileLockedForTests();
        // What the registry holds now, which is what the change removes from.
        old = readFile(place, true);
        Change change = applied(old, place, add, remove);
        if (!change.changed) return {};
        checkWritable(place, old);
        std::string bytes = change.text.str();
        if (bytes.size() > kRegistryMaxBytes)
            throw RegistryError("cannot write the registry " + place.path + ": " + tooLarge("it would hold"));
        removeStaleCopies(place);
        replaceFile(place, old, bytes, [&] { lock.ensureLockFileUnchanged(); });
        return std::move(change.removed);
    });
    report().removed = removed;
    return removed;
}

void registryAdd(const RegistryEntry& entry) { registryUpdate({entry}, {}); }

bool registryRemove(const Guid& clsid) { return !registryUpdate({}, {clsid}).empty(); }

RegistryReport lastRegistryReport() { return report(); }

std::vector<RegistryEntry> registryEntries() {
    const Place place = registryPlace();
    return withMemory(place.path, [&] { return readText(place).entries(); });
}

std::optional<RegistryEntry> registryFind(const Guid& clsid) {
    const Place place = registryPlace();
    return withMemory(place.path, [&]() -> std::optional<RegistryEntry> {
        for (auto& e : readText(place).entries())
            if (e.clsid == clsid) return e;
        return std::nullopt;
    });
}

namespace {

std::string nameOnLines(const std::string& name, const std::vector<std::pair<size_t, RegistryEntry>>& named) {
    std::vector<size_t> lines;
    for (const auto& n : named) lines.push_back(n.first);
    return "the class name " + quotedInput(name) + " is on " + linesText(lines);
}

}  // namespace

std::optional<RegistryEntry> registryFindByName(const std::string& name) {
    const Place place = registryPlace();
    const std::string& file = place.path;
    const auto named = withMemory(file, [&] { return readText(place).entriesNamed(name); });
    if (named.empty()) return std::nullopt;
    if (named.size() > 1)
        throw RegistryError("cannot choose a class in the registry " + file + ": " + nameOnLines(name, named) +
                            ", and which of them counts is unclear");
    return named.front().second;
}

std::vector<std::string> registryNameClashes(const std::vector<Guid>& clsids) {
    const Place place = registryPlace();
    const std::string& file = place.path;
    return withMemory(file, [&] {
        const RegistryText text = readText(place);
        std::vector<std::string> out;
        for (const auto& id : clsids)
            for (const auto& e : text.entries()) {
                if (e.clsid != id) continue;
                const auto named = text.entriesNamed(e.name);
                if (named.size() > 1) out.push_back(nameOnLines(e.name, named) + " of the registry " + file);
            }
        return out;
    });
}

}  // namespace platform
