#pragma once
// The check of a server file before the system loader maps it, one function
// per table of the file. Each throws std::runtime_error "cannot load PATH:
// reason" when the file fails it, or when reading it fails ("cannot read it:
// " and the system's reason). Exported for the tests only.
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
// The tables a dynamic segment's entries name: the required ones named, none
// named twice nor its size given twice, each in a loadable segment's bytes
// from the file.
PLATFORM_API void checkDynamicTables(const ServerFile& file, const std::vector<ProgramHeader>& segments,
                                     const ProgramHeader& dynamic, const std::vector<Dynamic>& entries);
// The section headers, when the file has them: inside the file, naming their
// table of section names.
PLATFORM_API void checkSectionHeaders(const ServerFile& file, const ElfHeader& header);

}  // namespace platform::detail
