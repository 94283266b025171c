#include "platform/loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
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
using SectionHeader = ElfW(Shdr);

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

// Whether [start, start + size) lies inside [from, from + length).
bool inside(uint64_t start, uint64_t size, uint64_t from, uint64_t length) {
    return start >= from && start - from <= length && size <= length - (start - from);
}

std::string hex(uint64_t n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(n));
    return buf;
}

// The tables the dynamic segment names that the system loader reads before
// anything of the module runs, and the entries giving their sizes.
struct DynamicTable {
    int64_t tag;
    int64_t sizeTag;  // DT_NULL: size unknown
    const char* what;
    bool required;
};
constexpr DynamicTable kDynamicTables[] = {
    {DT_STRTAB, DT_STRSZ, "string table (DT_STRTAB)", true},
    {DT_SYMTAB, DT_NULL, "symbol table (DT_SYMTAB)", true},
    {DT_HASH, DT_NULL, "hash table (DT_HASH)", false},
    {DT_GNU_HASH, DT_NULL, "hash table (DT_GNU_HASH)", false},
    {DT_RELA, DT_RELASZ, "relocations (DT_RELA)", false},
    {DT_REL, DT_RELSZ, "relocations (DT_REL)", false},
    {DT_JMPREL, DT_PLTRELSZ, "procedure linkage relocations (DT_JMPREL)", false},
    {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "initialisers (DT_INIT_ARRAY)", false},
    {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "finalisers (DT_FINI_ARRAY)", false},
};

using Dynamic = ElfW(Dyn);

// Checks the open file: a shared object of this machine whose loadable
// segments lie inside it, before the system loader maps it (a segment past the
// end of the file would be mapped anyway and fault when touched), and whose
// dynamic segment and section headers are whole, not zeroed or cut (the loader
// would relocate with null tables and fault). A file made to pass can still
// crash the loader.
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
    std::vector<const ProgramHeader*> loads, dynamics;
    for (size_t i = 0; i < ph.size(); ++i) {
        const ProgramHeader& p = ph[i];
        if (p.p_type == PT_DYNAMIC) dynamics.push_back(&p);
        if (p.p_type != PT_LOAD) continue;
        loads.push_back(&p);
        if (p.p_offset > size || p.p_filesz > size - p.p_offset)
            bad("segment " + std::to_string(i) + " (" + std::to_string(p.p_filesz) + " bytes at offset " +
                std::to_string(p.p_offset) + ") reaches past the end of the file (" + std::to_string(size) +
                " bytes); is the file truncated?");
    }
    if (loads.empty()) bad("no loadable segment");
    if (dynamics.empty()) bad("no dynamic segment");

    // Whether [address, address + length) holds bytes of the file.
    auto fromFile = [&](uint64_t address, uint64_t length) {
        return std::any_of(loads.begin(), loads.end(), [&](const ProgramHeader* l) {
            return inside(address, length, l->p_vaddr, l->p_filesz);
        });
    };
    for (const ProgramHeader* d : dynamics) {
        // Its bytes in the file are the bytes mapped at its address.
        const bool mapped = std::any_of(loads.begin(), loads.end(), [&](const ProgramHeader* l) {
            return inside(d->p_offset, d->p_filesz, l->p_offset, l->p_filesz) &&
                   inside(d->p_vaddr, d->p_memsz, l->p_vaddr, l->p_memsz) &&
                   d->p_offset - l->p_offset == d->p_vaddr - l->p_vaddr;
        });
        const std::string where = "the dynamic segment (" + std::to_string(d->p_filesz) + " bytes at offset " +
                                  std::to_string(d->p_offset) + ", address " + hex(d->p_vaddr) + ")";
        if (!mapped) bad(where + " lies outside every loadable segment (in the file or in memory)");

        // Its entries up to the first empty one, which ends them.
        std::vector<Dynamic> entries;
        bool ended = false;
        for (uint64_t at = 0, end = d->p_filesz / sizeof(Dynamic) * sizeof(Dynamic); at < end && !ended;) {
            Dynamic chunk[64];
            const size_t n = size_t(std::min<uint64_t>(end - at, sizeof chunk));
            if (!readAt(fd, chunk, n, off_t(d->p_offset + at))) bad(where + " reaches past the end of the file");
            for (size_t i = 0; i < n / sizeof(Dynamic) && !ended; ++i) {
                ended = chunk[i].d_tag == DT_NULL;
                if (!ended) entries.push_back(chunk[i]);
            }
            at += n;
        }
        if (ended && entries.empty()) bad(where + " is empty: its first entry ends it (DT_NULL); is the file's tail zeroed?");
        if (!ended) bad(where + " has no end entry (DT_NULL); is it cut or overwritten?");
        auto value = [&](int64_t tag) -> std::optional<uint64_t> {
            for (const Dynamic& e : entries)
                if (e.d_tag == tag) return uint64_t(e.d_un.d_val);
            return std::nullopt;
        };
        for (const DynamicTable& t : kDynamicTables) {
            const auto address = value(t.tag);
            if (!address) {
                if (t.required) bad(where + " names no " + t.what);
                continue;
            }
            const uint64_t length = t.sizeTag == DT_NULL ? 0 : value(t.sizeTag).value_or(0);
            if (!fromFile(*address, length))
                bad("the " + std::string(t.what) + " (" + std::to_string(length) + " bytes at address " + hex(*address) +
                    ") lies outside the file's bytes of every loadable segment");
        }
    }

    // The section headers, which the system loader does not read, come last
    // in the file: a file cut or zeroed after its segments loses them.
    if (eh.e_shoff == 0) return;
    SectionHeader first{};
    if (eh.e_shentsize != sizeof first) bad("section headers of unexpected size");
    if (eh.e_shoff > size || sizeof first > size - eh.e_shoff || !readAt(fd, &first, sizeof first, off_t(eh.e_shoff)))
        bad("section headers past the end of the file; is the file truncated?");
    const uint64_t sections = eh.e_shnum ? eh.e_shnum : first.sh_size;
    const uint64_t names = eh.e_shstrndx == SHN_XINDEX ? first.sh_link : eh.e_shstrndx;
    if (sections > (size - eh.e_shoff) / sizeof first) bad("section headers past the end of the file; is the file truncated?");
    SectionHeader namesHeader{};
    if (names == SHN_UNDEF || names >= sections ||
        !readAt(fd, &namesHeader, sizeof namesHeader, off_t(eh.e_shoff + names * sizeof namesHeader)) ||
        namesHeader.sh_type != SHT_STRTAB)
        bad("the section headers name no table of section names; is the file's tail zeroed?");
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
