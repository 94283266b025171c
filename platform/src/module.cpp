#include "platform/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "module.h"

namespace platform {

namespace {

// A server file held open for the system loader.
struct Held {
    FileDescriptor fd;
    dev_t device;
    ino_t inode;
    std::string name;  // /proc/self/fd/N
    std::string file;  // its real path
    size_t holds;
    uint64_t generation;  // counts the holds taken
};

std::mutex heldMutex;

std::vector<Held>& held() {
    static std::vector<Held> files;
    return files;
}

// The real path of the file a descriptor name opens; `path` when unknown.
std::string realFile(const std::string& name, const std::string& path) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink(name.c_str(), buf, sizeof buf);
    if (n > 0 && size_t(n) < sizeof buf && buf[0] == '/') return std::string(buf, size_t(n));
    if (realpath(path.c_str(), buf)) return buf;
    return path;
}

}  // namespace

namespace detail {

std::string holdForLoading(FileDescriptor fd, const struct stat& st, const std::string& path) {
    std::lock_guard lock(heldMutex);
    for (Held& h : held())
        if (h.device == st.st_dev && h.inode == st.st_ino) {
            ++h.holds;
            ++h.generation;
            return h.name;
        }
    std::string name = "/proc/self/fd/" + std::to_string(fd.get());
    std::string file = realFile(name, path);
    held().push_back({std::move(fd), st.st_dev, st.st_ino, name, std::move(file), 1, 0});
    return name;
}

void releaseHold(const std::string& name) {
    auto find = [&] {
        auto& files = held();
        return std::find_if(files.begin(), files.end(), [&](const Held& h) { return h.name == name; });
    };
    uint64_t generation;
    {
        std::lock_guard lock(heldMutex);
        auto h = find();
        if (h == held().end() || --h->holds > 0) return;
        generation = h->generation;
    }
    // A module that stays loaded (one that cannot be unloaded, or one loaded
    // elsewhere as well) keeps the name. Asked without the lock, which a
    // module's constructor, run under the system loader's lock, may take.
    if (void* still = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        static_cast<void>(dlclose(still));  // drops only the reference this look took
        return;
    }
    static_cast<void>(dlerror());  // clears the error the look left
    std::lock_guard lock(heldMutex);
    // Unless it was held again meanwhile.
    if (auto h = find(); h != held().end() && h->holds == 0 && h->generation == generation) held().erase(h);
}

std::string heldFile(const std::string& name) {
    std::lock_guard lock(heldMutex);
    for (const Held& h : held())
        if (h.name == name) return h.file;
    return {};
}

}  // namespace detail

std::string moduleFile(const void* addressInModule) {
    Dl_info info{};
    if (!dladdr(addressInModule, &info) || !info.dli_fname || !*info.dli_fname) return {};
    // A server file mapped through its descriptor.
    if (std::string file = detail::heldFile(info.dli_fname); !file.empty()) return file;
    char buf[PATH_MAX];
    if (!realpath(info.dli_fname, buf)) return info.dli_fname;
    return buf;
}

std::string moduleFolder(const void* addressInModule) {
    std::string file = moduleFile(addressInModule);
    auto slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace platform
