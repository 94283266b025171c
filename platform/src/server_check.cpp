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

// What a server file must be for this process to load it, and whether this
// machine's system loader takes the procedure linkage relocations only with
// addends (DT_RELA), or also without them (DT_REL).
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
#if defined(__i386__) || defined(__arm__)
constexpr bool kRelaOnly = false;
#else
constexpr bool kRelaOnly = true;
#endif

// The tables the dynamic segment names that the system loader reads before
// anything of the module runs, and the entries giving their sizes: in bytes
// (unit 1) or in entries of `unit` bytes. Each holds at least `least` bytes,
// whatever its size says: the part the loader reads first.
struct DynamicTable {
    int64_t tag;
    int64_t sizeTag;  // DT_NULL: size unknown
    uint64_t unit;
    uint64_t least;
    bool required;
};
constexpr DynamicTable kDynamicTables[] = {
    {DT_STRTAB, DT_STRSZ, 1, 0, true},
    {DT_SYMTAB, DT_NULL, 1, 0, true},
    {DT_HASH, DT_NULL, 1, 2 * sizeof(Elf_Symndx), false},  // its numbers of buckets and of symbols
    {DT_GNU_HASH, DT_NULL, 1, 0, false},
    {DT_RELA, DT_RELASZ, 1, 0, false},
    {DT_REL, DT_RELSZ, 1, 0, false},
    {DT_JMPREL, DT_PLTRELSZ, 1, 0, false},
    {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, 1, 0, false},
    {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, 1, 0, false},
    // One version per symbol, when DT_HASH gives their number (see below).
    {DT_VERSYM, DT_NULL, sizeof(ElfW(Versym)), sizeof(ElfW(Versym)), false},
    // Records linked by their offsets; at least as many records as their
    // count gives, one after the other.
    {DT_VERNEED, DT_VERNEEDNUM, sizeof(ElfW(Verneed)), sizeof(ElfW(Verneed)), false},
    {DT_VERDEF, DT_VERDEFNUM, sizeof(ElfW(Verdef)), sizeof(ElfW(Verdef)), false},
};

// The sizes of a table's entries, this machine's. The system loader reads the
// size of a relocation wherever their table is named.
struct EntrySize {
    int64_t tag;
    int64_t table;  // DT_NULL: may be missing
    uint64_t size;
};
constexpr EntrySize kEntrySizes[] = {
    {DT_SYMENT, DT_NULL, sizeof(ElfW(Sym))},
    {DT_RELAENT, DT_RELA, sizeof(ElfW(Rela))},
    {DT_RELENT, DT_REL, sizeof(ElfW(Rel))},
};

// The numbers of relative relocations, which come first in their table.
struct EntryCount {
    int64_t tag;
    int64_t table;
    int64_t sizeTag;
    uint64_t entrySize;
};
constexpr EntryCount kEntryCounts[] = {
    {DT_RELACOUNT, DT_RELA, DT_RELASZ, sizeof(ElfW(Rela))},
    {DT_RELCOUNT, DT_REL, DT_RELSZ, sizeof(ElfW(Rel))},
};

// The entries giving an offset in the string table.
constexpr int64_t kStringTags[] = {DT_NEEDED, DT_SONAME, DT_RPATH, DT_RUNPATH};

// The entries giving the address of a function.
constexpr int64_t kFunctionTags[] = {DT_INIT, DT_FINI};

// The index of a tag in kDynamicTags, its size when it is not there.
constexpr size_t indexOf(int64_t tag) {
    size_t i = 0;
    while (i < std::size(kDynamicTags) && kDynamicTags[i].tag != tag) ++i;
    return i;
}
constexpr bool known(int64_t tag) { return tag == DT_NULL || indexOf(tag) < std::size(kDynamicTags); }
static_assert(std::all_of(std::begin(kDynamicTables), std::end(kDynamicTables),
                          [](const DynamicTable& t) { return known(t.tag) && known(t.sizeTag); }));
static_assert(std::all_of(std::begin(kEntrySizes), std::end(kEntrySizes),
                          [](const EntrySize& e) { return known(e.tag) && known(e.table); }));
static_assert(std::all_of(std::begin(kEntryCounts), std::end(kEntryCounts),
                          [](const EntryCount& e) { return known(e.tag) && known(e.table) && known(e.sizeTag); }));
static_assert(std::all_of(std::begin(kStringTags), std::end(kStringTags), known) && known(DT_STRSZ) && known(DT_PLTREL));
static_assert(std::all_of(std::begin(kFunctionTags), std::end(kFunctionTags), known));

// "the string table (DT_STRTAB)".
std::string the(int64_t tag) { return std::string("the ") + kDynamicTags[indexOf(tag)].what; }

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
    // Fits: 18 characters at most.
    static_cast<void>(std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(n)));
    return buf;
}

// Where a dynamic segment names a tag: how often, the first entries and the
// last (counted from 0), and the last one's value.
struct Named {
    size_t count = 0;
    size_t first[3] = {};
    size_t last = 0;
    uint64_t value = 0;
};

// "twice (entries 5 and 23)", "4 times (entries 5, 23, 30 and 31)", and beyond
// that the first three and the last: "40000 times (entries 5, 6, 7, …, 40004)".
std::string repetition(const Named& n) {
    std::string out = (n.count == 2 ? "twice" : std::to_string(n.count) + " times") + " (entries ";
    const size_t shown = std::min(n.count - 1, std::size(n.first));
    for (size_t i = 0; i < shown; ++i) out += (i == 0 ? "" : ", ") + std::to_string(n.first[i]);
    return out + (n.count - 1 > shown ? ", …, " : " and ") + std::to_string(n.last) + ")";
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
    // The system loader takes a tag's last entry: one named twice is refused,
    // not checked in one entry and used in another. DT_NEEDED may repeat; each
    // of its entries is checked.
    Named seen[std::size(kDynamicTags)];
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t t = indexOf(entries[i].d_tag);
        if (t == std::size(kDynamicTags)) continue;
        Named& n = seen[t];
        if (n.count < std::size(n.first)) n.first[n.count] = i;
        ++n.count;
        n.last = i;
        n.value = uint64_t(entries[i].d_un.d_val);
    }
    for (size_t t = 0; t < std::size(kDynamicTags); ++t)
        if (seen[t].count > 1 && kDynamicTags[t].tag != DT_NEEDED)
            refuse(file, describe(dynamic) + " names the " + kDynamicTags[t].what + " " + repetition(seen[t]));
    auto value = [&](int64_t tag) -> std::optional<uint64_t> {
        const Named& n = seen[indexOf(tag)];
        if (n.count == 0) return std::nullopt;
        return n.value;
    };

    // Where [address, address + length) lies in the file, when it holds bytes
    // of the file.
    auto inFile = [&](uint64_t address, uint64_t length) -> std::optional<uint64_t> {
        for (const ProgramHeader& l : segments)
            if (l.p_type == PT_LOAD && inside(address, length, l.p_vaddr, l.p_filesz))
                return l.p_offset + (address - l.p_vaddr);
        return std::nullopt;
    };
    // The number of symbols, which the hash table (DT_HASH) gives, and only
    // by walking it the other one (DT_GNU_HASH).
    std::optional<uint64_t> symbols;
    for (const DynamicTable& t : kDynamicTables) {
        const auto address = value(t.tag);
        if (!address) {
            if (t.required) refuse(file, describe(dynamic) + " names no " + kDynamicTags[indexOf(t.tag)].what);
            continue;
        }
        const uint64_t count =
            t.tag == DT_VERSYM ? symbols.value_or(0) : t.sizeTag == DT_NULL ? 0 : value(t.sizeTag).value_or(0);
        const bool fits = count <= UINT64_MAX / t.unit;
        const uint64_t length = fits ? std::max(count * t.unit, t.least) : UINT64_MAX;
        const auto offset = fits ? inFile(*address, length) : std::nullopt;
        if (!offset) {
            const uint64_t n = std::max<uint64_t>(count, 1);
            const std::string extent = t.unit == 1 ? std::to_string(length) + " bytes"
                                                   : std::to_string(n) + (n == 1 ? " entry" : " entries") + " of " +
                                                         std::to_string(t.unit) + " bytes";
            refuse(file, the(t.tag) + " (" + extent + " at address " + hex(*address) +
                             ") lies outside the file's bytes of every loadable segment");
        }
        if (t.tag == DT_HASH) {
            Elf_Symndx numbers[2];
            if (!readAt(file, numbers, sizeof numbers, *offset))
                refuse(file, the(t.tag) + " reaches past the end of the file");
            symbols = numbers[1];
        }
    }

    for (const EntrySize& e : kEntrySizes) {
        const auto size = value(e.tag);
        if (size && *size != e.size)
            refuse(file, the(e.tag) + " is " + std::to_string(*size) + ", not this machine's " + std::to_string(e.size));
        if (!size && e.table != DT_NULL && value(e.table))
            refuse(file, describe(dynamic) + " names " + the(e.table) + " without " + the(e.tag));
    }
    if (const auto kind = value(DT_PLTREL); kind && *kind != DT_RELA && (*kind != DT_REL || kRelaOnly))
        refuse(file, the(DT_PLTREL) + " is " + std::to_string(*kind) +
                         (kRelaOnly ? ", not DT_RELA (" + std::to_string(DT_RELA) + ")"
                                    : ", neither DT_REL (" + std::to_string(DT_REL) + ") nor DT_RELA (" +
                                          std::to_string(DT_RELA) + ")"));
    for (const EntryCount& e : kEntryCounts) {
        const auto count = value(e.tag);
        const uint64_t held = value(e.sizeTag).value_or(0) / e.entrySize;
        if (count && *count > held)
            refuse(file, the(e.tag) + " is " + std::to_string(*count) + ", more than the " + std::to_string(held) +
                             " entries of " + the(e.table));
    }
    // The string table's size is known here: the table lies in the file.
    const uint64_t strings = value(DT_STRSZ).value_or(0);
    for (size_t i = 0; i < entries.size(); ++i)
        if (std::find(std::begin(kStringTags), std::end(kStringTags), entries[i].d_tag) != std::end(kStringTags) &&
            uint64_t(entries[i].d_un.d_val) >= strings)
            refuse(file, the(entries[i].d_tag) + " in entry " + std::to_string(i) + " starts at offset " +
                             std::to_string(entries[i].d_un.d_val) + " of the string table, at or past its end (DT_STRSZ, " +
                             std::to_string(strings) + " bytes)");
    for (const int64_t tag : kFunctionTags) {
        const auto address = value(tag);
        if (address && std::none_of(segments.begin(), segments.end(), [&](const ProgramHeader& l) {
                return l.p_type == PT_LOAD && (l.p_flags & PF_X) && inside(*address, 1, l.p_vaddr, l.p_memsz);
            }))
            refuse(file, the(tag) + " (address " + hex(*address) + ") lies outside every executable loadable segment");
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
