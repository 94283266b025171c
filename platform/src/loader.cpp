#include "platform/loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <stdexcept>
#include <system_error>

#include "module.h"
#include "platform/module.h"
#include "registry_internal.h"
#include "server_check.h"
#include "platform/fd.h"

namespace platform {

namespace {

// The system loader's last error, without the name of the descriptor it
// loaded by, which the caller replaces with the file's path.
std::string loaderError(const std::string& name) {
    const char* e = dlerror();
    std::string why = e ? e : "unknown error";
    if (why.rfind(name + ": ", 0) == 0) why.erase(0, name.size() + 2);
    return why;
}

// Opens and checks a server file by its absolute path.
FileDescriptor openServerFile(const std::string& path, ServerSource source, struct stat& st) {
    FileDescriptor fd = source == ServerSource::registry
                            ? registry_detail::openTrustedServerFile(path)
                            : FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) {
        // What cannot be opened as a file (a socket) is said to be no file first.
        const int err = errno;
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw std::runtime_error("cannot load " + path + ": not a regular file");
        throw std::runtime_error("cannot load " + path + ": " + std::generic_category().message(err));
    }
    if (::fstat(fd.get(), &st) != 0)
        throw std::runtime_error("cannot load " + path + ": " + std::generic_category().message(errno));
    detail::checkServerFile(fd.get(), st, path);
    return fd;
}

// A path without a folder names a file in the current folder, as any other
// relative path does; the system loader would search its library path.
std::string absolute(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        throw std::runtime_error("cannot load " + path + ": the current folder: " + std::generic_category().message(errno));
    std::string folder = cwd;
    return folder + (folder.back() == '/' ? "" : "/") + path;
}

}  // namespace

LoadedServer::LoadedServer(const std::string& path, ServerSource source) : path_(absolute(path)) {
    struct stat st {};
    FileDescriptor fd = openServerFile(path_, source, st);
    // The file checked is the file mapped: loaded through its descriptor.
    name_ = detail::holdForLoading(std::move(fd), st, path_);
    auto fail = [&](const std::string& why) {
        if (handle_) static_cast<void>(dlclose(handle_));  // the failure that brought us here is what is reported
        handle_ = nullptr;
        detail::releaseHold(name_);
        throw std::runtime_error("cannot load " + path_ + ": " + why);
    };
    if (::access(name_.c_str(), R_OK) != 0) {
        const std::string why = std::generic_category().message(errno);
        if (!procShowsThisProcess())
            fail("/proc does not show this process, and a server file is loaded through it (" + name_ +
                 "); a /proc that shows this process must be mounted");
        fail("it is loaded through " + name_ + ", which cannot be opened (" + why + ")");
    }
    handle_ = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) fail(loaderError(name_));
    auto bind = [&](auto& fn, const char* symbol, bool required) {
        static_cast<void>(dlerror());  // clears an older error, so that a null symbol's is its own
        void* sym = dlsym(handle_, symbol);
        if (!sym && required) fail("it lacks the export " + std::string(symbol) + " (" + loaderError(name_) + ")");
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(sym);
    };
    bind(getClassObject_, "DllGetClassObject", true);
    bind(register_, "DllRegisterServer", true);
    bind(unregister_, "DllUnregisterServer", true);
    bind(canUnload_, "DllCanUnloadNow", true);
    bind(resources_, "DllResources", false);
}

LoadedServer::~LoadedServer() {
    if (!handle_) return;
    static_cast<void>(dlclose(handle_));  // a destructor has no one to tell; the module stays mapped then
    detail::releaseHold(name_);
}

HResult LoadedServer::getClassObject(const Guid& clsid, Ref<IClassFactory>& out) const {
    out.reset();
    void* p = nullptr;
    HResult hr = getClassObject_(clsid, IClassFactory::iid, &p);
    if (succeeded(hr) && p) out = Ref<IClassFactory>::adopt(static_cast<IClassFactory*>(p));
    return hr;
}

HResult LoadedServer::registerServer() const { return register_(); }
HResult LoadedServer::unregisterServer() const { return unregister_(); }
bool LoadedServer::canUnloadNow() const { return canUnload_() == S_OK; }
const ResourceTable* LoadedServer::resources() const { return resources_ ? resources_() : nullptr; }

}  // namespace platform
