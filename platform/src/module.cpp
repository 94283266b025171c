#include "platform/module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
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

namespace {

// The link map of the program itself, whose name the system loader takes from
// how the program was run.
const link_map* programMap() {
    static const link_map* const map = [] {
        link_map* found = nullptr;
        if (void* self = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD)) {
            if (dlinfo(self, RTLD_DI_LINKMAP, &found) != 0) found = nullptr;
            static_cast<void>(dlclose(self));  // drops only the reference this look took
        }
        static_cast<void>(dlerror());
        return found;
    }();
    return map;
}

}  // namespace

std::string programFile() {
    constexpr const char* kSelf = "/proc/self/exe";
    auto fail = [](int err, const std::string& why) {
        throw std::system_error(err, std::generic_category(), "cannot find the program's own file: " + why);
    };
    struct stat st {};
    if (::stat(kSelf, &st) != 0) {
        const int err = errno;
        if (!procShowsThisProcess()) fail(err, "/proc does not show this process, so " + std::string(kSelf) + " cannot be read");
        fail(err, std::string(kSelf) + " cannot be read");
    }
    if (st.st_nlink == 0) fail(ENOENT, "it was removed while the program ran");
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink(kSelf, path.data(), path.size());
    if (n < 0) fail(errno, std::string(kSelf) + " cannot be read");
    if (size_t(n) >= path.size()) fail(ENAMETOOLONG, "its path is too long");
    path.resize(size_t(n));
    if (path.empty() || path.front() != '/') fail(ENOENT, std::string(kSelf) + " names no file");
    return path;
}

bool procShowsThisProcess() {
    // A pipe of our own: /proc/self/fd/N leads to it only through a /proc
    // that shows this process.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return true;  // cannot tell: what needs /proc says what fails
    struct stat mine {}, shown {};
    const bool shows = ::fstat(ends[0], &mine) == 0 &&
                       ::stat(("/proc/self/fd/" + std::to_string(ends[0])).c_str(), &shown) == 0 &&
                       mine.st_dev == shown.st_dev && mine.st_ino == shown.st_ino;
    for (const int end : ends) static_cast<void>(::close(end));  // a pipe that was only looked at
    return shows;
}

std::string moduleFile(const void* addressInModule) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(addressInModule, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !info.dli_fname) return {};
    if (map && map == programMap()) {
        try {
            return programFile();
        } catch (const std::system_error&) {
            return {};
        }
    }
    if (!*info.dli_fname) return {};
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
