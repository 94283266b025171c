// The class registry's public part: where it is, its update, its lookups.
#include "platform/registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "registry_internal.h"

namespace platform {

RegistryError::~RegistryError() = default;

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

// A path whose last part is empty, "." or ".." names a folder: refused before
// anything is created. `link` is the link that points to it, if any.
void checkFileName(const std::string& path, const std::string& link = {}) {
    const std::string last = lastPartOf(path);
    if (!last.empty() && last != "." && last != "..") return;
    const std::string why = (last.empty() ? std::string("its last part is empty") : "its last part is " + quotedInput(last)) +
                            ", so it names a folder, not a file";
    if (link.empty()) throw RegistryError("cannot use the registry path " + quotedInput(path) + ": " + why);
    throw RegistryError("cannot follow the registry link " + link + " to " + quotedInput(path) + ": " + why);
}

std::string registryFile() {
    std::string path = registryPath();
    checkFileName(path);
    return path;
}

// The file a path names after following symbolic links in its last part.
Target resolve(const std::string& path) {
    Target t{path, {}};
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(t.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return t;
        if (hops == 40) fail("cannot follow the registry link " + path, ELOOP);
        std::string to(size_t(st.st_size) + 256, '\0');
        ssize_t n = ::readlink(t.path.c_str(), to.data(), to.size());
        if (n < 0) failErrno("cannot follow the registry link ", t.path);
        to.resize(size_t(n));
        if (to.empty()) fail("cannot follow the registry link " + t.path, ENOENT);
        const std::string from = t.path;
        t.path = to[0] == '/' || t.path.find('/') == std::string::npos ? to : folderOf(t.path) + "/" + to;
        t.link = path;
        checkFileName(t.path, from);
    }
}

RegistryText readText(const std::string& path) { return RegistryText::parse(readFile(path).bytes, path); }

// The registry's bytes with the request applied.
struct Change {
    RegistryText text;
    bool changed = false;
    size_t removed = 0;
};

Change applied(const FileState& file, const std::string& path, const std::vector<RegistryEntry>& add,
               const std::vector<Guid>& remove) {
    Change c{RegistryText::parse(file.bytes, path)};
    for (const auto& id : remove)
        if (c.text.remove(id)) ++c.removed;
    for (const auto& e : add) c.changed = c.text.put(e) || c.changed;
    c.changed = c.changed || c.removed > 0;
    return c;
}

}  // namespace

std::string registryPath() {
    if (const char* p = std::getenv("DD_PLATFORM_REGISTRY"); p && *p) return p;
    return homeFolder() + "/.ddplatform/registry";
}

size_t registryUpdate(const std::vector<RegistryEntry>& add, const std::vector<Guid>& remove) {
    for (const auto& e : add) checkEntry(e);
    const LockTimeout timeout = lockTimeout();
    const Target target = resolve(registryFile());
    return withMemory(target.path, [&]() -> size_t {
        // A first look, without the lock: a request that changes nothing is
        // done, and a registry that cannot be read, parsed or replaced says so
        // before anything is created.
        FileState old = readFile(target.path);
        if (!applied(old, target.path, add, remove).changed) return 0;
        if (!old.exists) makeFolder(target);
        checkWritable(target.path, old);

        WriteLock lock(target.path, old, timeout);
        old = readFile(target.path, true);
        Change change = applied(old, target.path, add, remove);
        if (!change.changed) return 0;
        checkWritable(target.path, old);
        std::string bytes = change.text.str();
        if (bytes.size() > kRegistryMaxBytes)
            throw RegistryError("cannot write the registry " + target.path + ": " + tooLarge("it would hold"));
        removeStaleCopies(target.path);
        replaceFile(target.path, old, bytes, [&] { lock.check(target.path); });
        return change.removed;
    });
}

void registryAdd(const RegistryEntry& entry) { registryUpdate({entry}, {}); }

bool registryRemove(const Guid& clsid) { return registryUpdate({}, {clsid}) > 0; }

std::vector<RegistryEntry> registryEntries() {
    const std::string file = registryFile();
    return withMemory(file, [&] { return readText(file).entries(); });
}

std::optional<RegistryEntry> registryFind(const Guid& clsid) {
    const std::string file = registryFile();
    return withMemory(file, [&]() -> std::optional<RegistryEntry> {
        for (auto& e : readText(file).entries())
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
    const std::string file = registryFile();
    const auto named = withMemory(file, [&] { return readText(file).entriesNamed(name); });
    if (named.empty()) return std::nullopt;
    if (named.size() > 1)
        throw RegistryError("cannot choose a class in the registry " + file + ": " + nameOnLines(name, named) +
                            ", and which of them counts is unclear");
    return named.front().second;
}

std::vector<std::string> registryNameClashes(const std::vector<Guid>& clsids) {
    const std::string file = registryFile();
    return withMemory(file, [&] {
        const RegistryText text = readText(file);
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
