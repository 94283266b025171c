#include "platform/loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "module.h"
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

// What a server file must be for this process to load it.
constexpr unsigned char kElfClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kElfData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
#if defined(__x86_64__)
constexpr uint16_t kElfMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kElfMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kElfMachine = EM_386;
#elif defined(__arm__)
constexpr uint16_t kElfMachine = EM_ARM;
#elif defined(__riscv)
constexpr uint16_t kElfMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr uint16_t kElfMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr uint16_t kElfMachine = EM_S390;
#elif defined(__loongarch__)
constexpr uint16_t kElfMachine = EM_LOONGARCH;
#else
#error "the ELF machine number of this architecture is missing"
#endif

using ElfHeader = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Reads exactly `size` bytes at `offset`; false at the end of the file.
bool readAt(int fd, void* out, size_t size, off_t offset) {
    auto* p = static_cast<unsigned char*>(out);
    while (size > 0) {
        ssize_t n = ::pread(fd, p, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

// Checks the open file: a shared object of this machine whose loadable
// segments lie inside it, before the system loader maps it: a segment past the
// end of the file would be mapped anyway and fault when touched.
void checkServerFile(int fd, const struct stat& st, const std::string& path) {
    auto bad = [&](const std::string& why) { throw std::runtime_error("cannot load " + path + ": " + why); };
    if (!S_ISREG(st.st_mode)) bad("not a regular file");
    const uint64_t size = uint64_t(st.st_size);

    ElfHeader eh{};
    if (size < sizeof eh || !readAt(fd, &eh, sizeof eh, 0)) bad("too short to be a shared object");
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) bad("not an ELF file");
    if (eh.e_ident[EI_CLASS] != kElfClass) bad("an ELF file of another class (32 or 64 bits) than this machine's");
    if (eh.e_ident[EI_DATA] != kElfData) bad("an ELF file of another byte order than this machine's");
    if (eh.e_ident[EI_VERSION] != EV_CURRENT || eh.e_version != EV_CURRENT) bad("an ELF file of unknown version");
    if (eh.e_type != ET_DYN) bad("an ELF file that is no shared object (type " + std::to_string(eh.e_type) + ")");
    if (eh.e_machine != kElfMachine) bad("a shared object for another machine (" + std::to_string(eh.e_machine) + ", this is " + std::to_string(kElfMachine) + ")");
    if (eh.e_phentsize != sizeof(ProgramHeader) || eh.e_phnum == 0 || eh.e_phnum == PN_XNUM)
        bad("program headers of unexpected size or number");
    const uint64_t tableSize = uint64_t(eh.e_phnum) * sizeof(ProgramHeader);
    if (eh.e_phoff > size || tableSize > size - eh.e_phoff) bad("program headers past the end of the file");

    std::vector<ProgramHeader> ph(eh.e_phnum);
    if (!readAt(fd, ph.data(), size_t(tableSize), off_t(eh.e_phoff))) bad("program headers past the end of the file");
    bool loadable = false;
    for (size_t i = 0; i < ph.size(); ++i) {
        const ProgramHeader& p = ph[i];
        if (p.p_type != PT_LOAD) continue;
        loadable = true;
        if (p.p_offset > size || p.p_filesz > size - p.p_offset)
            bad("segment " + std::to_string(i) + " (" + std::to_string(p.p_filesz) + " bytes at offset " +
                std::to_string(p.p_offset) + ") reaches past the end of the file (" + std::to_string(size) +
                " bytes); is the file truncated?");
    }
    if (!loadable) bad("no loadable segment");
}

// Opens and checks a server file by its absolute path.
FileDescriptor openServerFile(const std::string& path, struct stat& st) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd || ::fstat(fd.get(), &st) != 0)
        throw std::runtime_error("cannot load " + path + ": " + std::generic_category().message(errno));
    checkServerFile(fd.get(), st, path);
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

LoadedServer::LoadedServer(const std::string& path) : path_(absolute(path)) {
    struct stat st {};
    FileDescriptor fd = openServerFile(path_, st);
    // The file checked is the file mapped: loaded through its descriptor.
    name_ = detail::holdForLoading(std::move(fd), st, path_);
    auto fail = [&](const std::string& why) {
        if (handle_) dlclose(handle_);
        handle_ = nullptr;
        detail::releaseHold(name_);
        throw std::runtime_error("cannot load " + path_ + ": " + why);
    };
    if (::access(name_.c_str(), R_OK) != 0)
        fail("it is loaded through " + name_ + ", which cannot be opened (" + std::generic_category().message(errno) +
             "); is /proc mounted?");
    handle_ = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) fail(loaderError(name_));
    auto bind = [&](auto& fn, const char* symbol, bool required) {
        dlerror();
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
    dlclose(handle_);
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
