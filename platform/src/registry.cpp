#include "platform/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

bool sameName(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// A field may hold neither the separator nor a line break.
void checkField(const std::string& field, const char* what) {
    if (field.find_first_of("\t\r\n") != std::string::npos)
        throw std::invalid_argument(std::string("registry: tab or line break in ") + what);
}

std::vector<RegistryEntry> readEntries(const std::string& path) {
    std::vector<RegistryEntry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream ls(line);
        for (std::string field; std::getline(ls, field, '\t');) f.push_back(field);
        RegistryEntry e;
        if (f.size() != 4 || !Guid::tryParse(f[0], e.clsid)) continue;  // not ours: skip
        e.name = f[1];
        e.serverFile = f[2];
        e.threading = f[3];
        entries.push_back(std::move(e));
    }
    return entries;
}

// Replaces the file in one step, so that a reader sees the old or the new
// content, never a part.
void writeEntries(const std::string& path, const std::vector<RegistryEntry>& entries) {
    std::string tmp = path + ".tmp." + std::to_string(getpid());
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto& e : entries) out << e.clsid.str() << '\t' << e.name << '\t' << e.serverFile << '\t' << e.threading << '\n';
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("registry: cannot write " + tmp);
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("registry: cannot replace " + path);
    }
}

// Serialises read-modify-write between processes through a lock file beside
// the registry.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent);
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~WriteLock() {
        if (fd_ >= 0) ::close(fd_);  // releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_ = -1;
};

template <class Change>
auto modify(Change change) {
    std::string path = registryPath();
    WriteLock lock(path);
    auto entries = readEntries(path);
    auto result = change(entries);
    writeEntries(path, entries);
    return result;
}

}  // namespace

std::string registryPath() {
    if (const char* p = std::getenv("DD_PLATFORM_REGISTRY"); p && *p) return p;
    return homeFolder() + "/.ddplatform/registry";
}

void registryAdd(const RegistryEntry& entry) {
    checkField(entry.name, "class name");
    checkField(entry.serverFile, "server file");
    checkField(entry.threading, "threading model");
    modify([&](std::vector<RegistryEntry>& entries) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.clsid == entry.clsid; });
        if (it != entries.end())
            *it = entry;
        else
            entries.push_back(entry);
        return true;
    });
}

bool registryRemove(const Guid& clsid) {
    if (!registryFind(clsid)) return false;
    return modify([&](std::vector<RegistryEntry>& entries) {
        return std::erase_if(entries, [&](const auto& e) { return e.clsid == clsid; }) > 0;
    });
}

std::vector<RegistryEntry> registryEntries() { return readEntries(registryPath()); }

std::optional<RegistryEntry> registryFind(const Guid& clsid) {
    for (auto& e : registryEntries())
        if (e.clsid == clsid) return e;
    return std::nullopt;
}

std::optional<RegistryEntry> registryFindByName(const std::string& name) {
    for (auto& e : registryEntries())
        if (sameName(e.name, name)) return e;
    return std::nullopt;
}

}  // namespace platform
