#include "server_check.h"

#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace platform::detail {

namespace {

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

// The tables the dynamic segment names that the system loader reads before
// anything of the module runs, and the entries giving their sizes.
struct DynamicTable {
    int64_t tag;
    int64_t sizeTag;  // DT_NULL: size unknown
    const char* what;
    const char* sizeWhat;
    bool required;
};
constexpr DynamicTable kDynamicTables[] = {
    {DT_STRTAB, DT_STRSZ, "string table (DT_STRTAB)", "size of the string table (DT_STRSZ)", true},
    {DT_SYMTAB, DT_NULL, "symbol table (DT_SYMTAB)", nullptr, true},
    {DT_HASH, DT_NULL, "hash table (DT_HASH)", nullptr, false},
    {DT_GNU_HASH, DT_NULL, "hash table (DT_GNU_HASH)", nullptr, false},
    {DT_RELA, DT_RELASZ, "relocations (DT_RELA)", "size of the relocations (DT_RELASZ)", false},
    {DT_REL, DT_RELSZ, "relocations (DT_REL)", "size of the relocations (DT_RELSZ)", false},
    {DT_JMPREL, DT_PLTRELSZ, "procedure linkage relocations (DT_JMPREL)",
     "size of the procedure linkage relocations (DT_PLTRELSZ)", false},
    {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "initialisers (DT_INIT_ARRAY)", "size of the initialisers (DT_INIT_ARRAYSZ)", false},
    {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "finalisers (DT_FINI_ARRAY)", "size of the finalisers (DT_FINI_ARRAYSZ)", false},
};

[[noreturn]] void refuse(const ServerFile& file, const std::string& why) {
    throw std::runtime_error("cannot load " + file.path + ": " + why);
}

// Reads exactly `size` bytes at `offset`: false when the file ends first. A
// read error refuses the file with the system's reason, not taken for its end.
bool readAt(const ServerFile& file, void* out, size_t size, uint64_t offset) {
    auto* p = static_cast<unsigned char*>(out);
    while (size > 0) {
        const ssize_t n = ::pread(file.fd, p, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) refuse(file, "cannot read it: " + std::generic_category().message(errno));
        if (n == 0) return false;
        p += n;
        size -= size_t(n);
        offset += uint64_t(n);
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

// "twice", "3 times".
std::string times(size_t n) { return n == 2 ? "twice" : std::to_string(n) + " times"; }

// "5", "5 and 23", "5, 23 and 30".
std::string list(const std::vector<size_t>& numbers) {
    std::string out;
    for (size_t i = 0; i < numbers.size(); ++i)
        out += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    return out;
}

std::string describe(const ProgramHeader& dynamic) {
    return "the dynamic segment (" + std::to_string(dynamic.p_filesz) + " bytes at offset " +
           std::to_string(dynamic.p_offset) + ", address " + hex(dynamic.p_vaddr) + ")";
}

}  // namespace

ElfHeader checkElfHeader(const ServerFile& file) {
    ElfHeader eh{};
    if (file.size < sizeof eh || !readAt(file, &eh, sizeof eh, 0)) refuse(file, "too short to be a shared object");
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) refuse(file, "not an ELF file");
    if (eh.e_ident[EI_CLASS] != kElfClass) refuse(file, "an ELF file of another class (32 or 64 bits) than this machine's");
    if (eh.e_ident[EI_DATA] != kElfData) refuse(file, "an ELF file of another byte order than this machine's");
    if (eh.e_ident[EI_VERSION] != EV_CURRENT || eh.e_version != EV_CURRENT) refuse(file, "an ELF file of unknown version");
    if (eh.e_type != ET_DYN) refuse(file, "an ELF file that is no shared object (type " + std::to_string(eh.e_type) + ")");
    if (eh.e_machine != kElfMachine)
        refuse(file, "a shared object for another machine (" + std::to_string(eh.e_machine) + ", this is " +
                         std::to_string(kElfMachine) + ")");
    if (eh.e_phentsize != sizeof(ProgramHeader) || eh.e_phnum == 0 || eh.e_phnum == PN_XNUM)
        refuse(file, "program headers of unexpected size or number");
    return eh;
}

std::vector<ProgramHeader> checkProgramHeaders(const ServerFile& file, const ElfHeader& header) {
    const uint64_t size = file.size;
    const uint64_t tableSize = uint64_t(header.e_phnum) * sizeof(ProgramHeader);
    if (header.e_phoff > size || tableSize > size - header.e_phoff) refuse(file, "program headers past the end of the file");
    std::vector<ProgramHeader> ph(header.e_phnum);
    if (!readAt(file, ph.data(), size_t(tableSize), header.e_phoff))
        refuse(file, "program headers past the end of the file");
    bool loads = false, dynamic = false;
    for (size_t i = 0; i < ph.size(); ++i) {
        const ProgramHeader& p = ph[i];
        dynamic = dynamic || p.p_type == PT_DYNAMIC;
        if (p.p_type != PT_LOAD) continue;
        loads = true;
        if (p.p_offset > size || p.p_filesz > size - p.p_offset)
            refuse(file, "segment " + std::to_string(i) + " (" + std::to_string(p.p_filesz) + " bytes at offset " +
                             std::to_string(p.p_offset) + ") reaches past the end of the file (" + std::to_string(size) +
                             " bytes); is the file truncated?");
    }
    if (!loads) refuse(file, "no loadable segment");
    if (!dynamic) refuse(file, "no dynamic segment");
    return ph;
}

std::vector<Dynamic> checkDynamicSegment(const ServerFile& file, const std::vector<ProgramHeader>& segments,
                                         const ProgramHeader& dynamic) {
    // Its bytes in the file are the bytes mapped at its address.
    const bool mapped = std::any_of(segments.begin(), segments.end(), [&](const ProgramHeader& l) {
        return l.p_type == PT_LOAD && inside(dynamic.p_offset, dynamic.p_filesz, l.p_offset, l.p_filesz) &&
               inside(dynamic.p_vaddr, dynamic.p_memsz, l.p_vaddr, l.p_memsz) &&
               dynamic.p_offset - l.p_offset == dynamic.p_vaddr - l.p_vaddr;
    });
    const std::string where = describe(dynamic);
    if (!mapped) refuse(file, where + " lies outside every loadable segment (in the file or in memory)");

    // Its entries up to the first empty one, which ends them.
    std::vector<Dynamic> entries;
    bool ended = false;
    for (uint64_t at = 0, end = dynamic.p_filesz / sizeof(Dynamic) * sizeof(Dynamic); at < end && !ended;) {
        Dynamic chunk[64];
        const size_t n = size_t(std::min<uint64_t>(end - at, sizeof chunk));
        if (!readAt(file, chunk, n, dynamic.p_offset + at)) refuse(file, where + " reaches past the end of the file");
        for (size_t i = 0; i < n / sizeof(Dynamic) && !ended; ++i) {
            ended = chunk[i].d_tag == DT_NULL;
            if (!ended) entries.push_back(chunk[i]);
        }
        at += n;
    }
    if (ended && entries.empty()) refuse(file, where + " is empty: its first entry ends it (DT_NULL); is the file's tail zeroed?");
    if (!ended) refuse(file, where + " has no end entry (DT_NULL); is it cut or overwritten?");
    return entries;
}

void checkDynamicTables(const ServerFile& file, const std::vector<ProgramHeader>& segments, const ProgramHeader& dynamic,
                        const std::vector<Dynamic>& entries) {
    // The value of a tag's one entry. The system loader takes a tag's last
    // entry: one named twice is refused, not checked in one entry and used in
    // another.
    auto value = [&](int64_t tag, const char* what) -> std::optional<uint64_t> {
        std::vector<size_t> at;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].d_tag == tag) at.push_back(i);
        if (at.size() > 1)
            refuse(file, describe(dynamic) + " names the " + what + " " + times(at.size()) + " (entries " + list(at) + ")");
        if (at.empty()) return std::nullopt;
        return uint64_t(entries[at.front()].d_un.d_val);
    };
    // Whether [address, address + length) holds bytes of the file.
    auto fromFile = [&](uint64_t address, uint64_t length) {
        return std::any_of(segments.begin(), segments.end(), [&](const ProgramHeader& l) {
            return l.p_type == PT_LOAD && inside(address, length, l.p_vaddr, l.p_filesz);
        });
    };
    for (const DynamicTable& t : kDynamicTables) {
        const auto address = value(t.tag, t.what);
        const uint64_t length = t.sizeTag == DT_NULL ? 0 : value(t.sizeTag, t.sizeWhat).value_or(0);
        if (!address) {
            if (t.required) refuse(file, describe(dynamic) + " names no " + t.what);
            continue;
        }
        if (!fromFile(*address, length))
            refuse(file, "the " + std::string(t.what) + " (" + std::to_string(length) + " bytes at address " + hex(*address) +
                             ") lies outside the file's bytes of every loadable segment");
    }
}

// The section headers, which the system loader does not read, come last in
// the file: a file cut or zeroed after its segments loses them.
void checkSectionHeaders(const ServerFile& file, const ElfHeader& header) {
    if (header.e_shoff == 0) return;
    const uint64_t size = file.size;
    SectionHeader first{};
    if (header.e_shentsize != sizeof first) refuse(file, "section headers of unexpected size");
    if (header.e_shoff > size || sizeof first > size - header.e_shoff ||
        !readAt(file, &first, sizeof first, header.e_shoff))
        refuse(file, "section headers past the end of the file; is the file truncated?");
    const uint64_t sections = header.e_shnum ? header.e_shnum : first.sh_size;
    const uint64_t names = header.e_shstrndx == SHN_XINDEX ? first.sh_link : header.e_shstrndx;
    if (sections > (size - header.e_shoff) / sizeof first)
        refuse(file, "section headers past the end of the file; is the file truncated?");
    SectionHeader namesHeader{};
    if (names == SHN_UNDEF || names >= sections ||
        !readAt(file, &namesHeader, sizeof namesHeader, header.e_shoff + names * sizeof namesHeader) ||
        namesHeader.sh_type != SHT_STRTAB)
        refuse(file, "the section headers name no table of section names; is the file's tail zeroed?");
}

void checkServerFile(int fd, const struct stat& st, const std::string& path) {
    const ServerFile file{fd, uint64_t(st.st_size), path};
    if (!S_ISREG(st.st_mode)) refuse(file, "not a regular file");
    const ElfHeader header = checkElfHeader(file);
    const std::vector<ProgramHeader> segments = checkProgramHeaders(file, header);
    for (const ProgramHeader& p : segments) {
        if (p.p_type != PT_DYNAMIC) continue;
        checkDynamicTables(file, segments, p, checkDynamicSegment(file, segments, p));
    }
    checkSectionHeaders(file, header);
}

}  // namespace platform::detail
