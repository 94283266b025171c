#pragma once
// The check of a server file before the system loader maps it, one function
// per table of the file. Each throws std::runtime_error "cannot load PATH:
// reason" when the file fails it, or when reading it fails ("cannot read it:
// " and the system's reason). Exported for the tests only.
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/export.h"

namespace platform::detail {

using ElfHeader = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);
using Dynamic = ElfW(Dyn);

// A server file open for the check.
struct ServerFile {
    int fd;
    uint64_t size;     // the file's size, as its status gives it
    std::string path;  // for the messages
};

// A tag of the dynamic segment's entries, as the messages name it.
struct DynamicTag {
    int64_t tag;
    const char* what;
};

// The tags the check reads: the tables the system loader reads before anything
// of the module runs, their sizes and the sizes of their entries, the strings
// it reads and the functions it calls first.
inline constexpr DynamicTag kDynamicTags[] = {
    {DT_STRTAB, "string table (DT_STRTAB)"},
    {DT_STRSZ, "size of the string table (DT_STRSZ)"},
    {DT_SYMTAB, "symbol table (DT_SYMTAB)"},
    {DT_SYMENT, "size of a symbol (DT_SYMENT)"},
    {DT_HASH, "hash table (DT_HASH)"},
    {DT_GNU_HASH, "hash table (DT_GNU_HASH)"},
    {DT_RELA, "relocations (DT_RELA)"},
    {DT_RELASZ, "size of the relocations (DT_RELASZ)"},
    {DT_RELAENT, "size of a relocation (DT_RELAENT)"},
    {DT_RELACOUNT, "number of relative relocations (DT_RELACOUNT)"},
    {DT_REL, "relocations (DT_REL)"},
    {DT_RELSZ, "size of the relocations (DT_RELSZ)"},
    {DT_RELENT, "size of a relocation (DT_RELENT)"},
    {DT_RELCOUNT, "number of relative relocations (DT_RELCOUNT)"},
    {DT_JMPREL, "procedure linkage relocations (DT_JMPREL)"},
    {DT_PLTRELSZ, "size of the procedure linkage relocations (DT_PLTRELSZ)"},
    {DT_PLTREL, "kind of the procedure linkage relocations (DT_PLTREL)"},
    {DT_INIT_ARRAY, "initialisers (DT_INIT_ARRAY)"},
    {DT_INIT_ARRAYSZ, "size of the initialisers (DT_INIT_ARRAYSZ)"},
    {DT_FINI_ARRAY, "finalisers (DT_FINI_ARRAY)"},
    {DT_FINI_ARRAYSZ, "size of the finalisers (DT_FINI_ARRAYSZ)"},
    {DT_INIT, "initialiser (DT_INIT)"},
    {DT_FINI, "finaliser (DT_FINI)"},
    {DT_VERSYM, "symbol versions (DT_VERSYM)"},
    {DT_VERNEED, "version needs (DT_VERNEED)"},
    {DT_VERNEEDNUM, "number of version needs (DT_VERNEEDNUM)"},
    {DT_VERDEF, "version definitions (DT_VERDEF)"},
    {DT_VERDEFNUM, "number of version definitions (DT_VERDEFNUM)"},
    {DT_NEEDED, "name of a library needed (DT_NEEDED)"},
    {DT_SONAME, "name of the library (DT_SONAME)"},
    {DT_RPATH, "library path (DT_RPATH)"},
    {DT_RUNPATH, "run path (DT_RUNPATH)"},
};

// Checks the open file: a shared object of this machine whose loadable
// segments lie inside it, before the system loader maps it (a segment past the
// end of the file would be mapped anyway and fault when touched), and whose
// dynamic segment and section headers are whole, not zeroed or cut (the loader
// would relocate with null tables and fault). A file made to pass can still
// crash the loader.
PLATFORM_API void checkServerFile(int fd, const struct stat& st, const std::string& path);

// The ELF header: a shared object of this machine's class, byte order and
// architecture, with program headers of the expected size.
PLATFORM_API ElfHeader checkElfHeader(const ServerFile& file);
// The program headers: inside the file, each loadable segment too, at least
// one loadable segment and one dynamic segment.
PLATFORM_API std::vector<ProgramHeader> checkProgramHeaders(const ServerFile& file, const ElfHeader& header);
// A dynamic segment of `segments`: inside a loadable segment, at the same place
// in the file and in memory, not empty and ended. Its entries before the end.
PLATFORM_API std::vector<Dynamic> checkDynamicSegment(const ServerFile& file, const std::vector<ProgramHeader>& segments,
                                                      const ProgramHeader& dynamic);
// The entries of a dynamic segment that the check reads (kDynamicTags), none
// named twice but DT_NEEDED. The tables they name: the required ones named,
// each in a loadable segment's bytes from the file. The sizes of entries this
// machine's, the kind of the procedure linkage relocations one the system
// loader applies, the numbers of relative relocations within their tables,
// the strings' offsets within the string table, the functions' addresses in an
// executable loadable segment.
PLATFORM_API void checkDynamicTables(const ServerFile& file, const std::vector<ProgramHeader>& segments,
                                     const ProgramHeader& dynamic, const std::vector<Dynamic>& entries);
// The section headers, when the file has them: inside the file, naming their
// table of section names.
PLATFORM_API void checkSectionHeaders(const ServerFile& file, const ElfHeader& header);

}  // namespace platform::detail
