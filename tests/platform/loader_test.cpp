// The check of a server file before the system loader maps it.
#include <gtest/gtest.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "../../platform/src/server_check.h"
#include "../support/scoped.h"
#include "platform/fd.h"
#include "platform/loader.h"
#include "platform/module.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using Dynamic = ElfW(Dyn);
using SectionHeader = ElfW(Shdr);

// Reads the whole file through its stream buffer; binary mode keeps every byte as it is on disk.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The server file's bytes, its header and program headers editable in place.
struct Image {
    // The file's bytes; each accessor copies structures out of and back into this string with
    // memcpy, so odd offsets need no alignment.
    std::string bytes;

    // Needs at least sizeof(Header) bytes; callers change a copy and store it back through
    // setHeader or editHeader.
    Header header() const {
        Header h;
        std::memcpy(&h, bytes.data(), sizeof h);
        return h;
    }
    void setHeader(const Header& h) { std::memcpy(bytes.data(), &h, sizeof h); }
    // Reads e_phnum entries from e_phoff and takes each to be sizeof(ProgramHeader) long, whatever
    // e_phentsize says.
    std::vector<ProgramHeader> programHeaders() const {
        Header h = header();
        std::vector<ProgramHeader> ph(h.e_phnum);
        std::memcpy(ph.data(), bytes.data() + h.e_phoff, ph.size() * sizeof(ProgramHeader));
        return ph;
    }
    // Writes at the offset the header names now, so e_phoff must not have moved since the headers
    // were read.
    void setProgramHeaders(const std::vector<ProgramHeader>& ph) {
        std::memcpy(bytes.data() + header().e_phoff, ph.data(), ph.size() * sizeof(ProgramHeader));
    }
    void editHeader(const std::function<void(Header&)>& f) {
        Header h = header();
        f(h);
        setHeader(h);
    }
    // Changes only the first program header of `type`; with none of that type, the headers are
    // written back unchanged.
    void editFirst(uint32_t type, const std::function<void(ProgramHeader&)>& f) {
        auto ph = programHeaders();
        for (auto& p : ph)
            if (p.p_type == type) {
                f(p);
                break;
            }
        setProgramHeaders(ph);
    }
    void editFirstLoad(const std::function<void(ProgramHeader&)>& f) { editFirst(PT_LOAD, f); }
    // Throws std::logic_error rather than giving a default, so a case that needs the dynamic
    // segment fails on a file without one.
    ProgramHeader dynamicSegment() const {
        for (const auto& p : programHeaders())
            if (p.p_type == PT_DYNAMIC) return p;
        throw std::logic_error("no dynamic segment");
    }
    // The dynamic segment's entries, its end entries among them.
    std::vector<Dynamic> dynamicEntries() const {
        const ProgramHeader d = dynamicSegment();
        // The count comes from the segment's file size; a partial entry at the end is dropped by
        // the division.
        std::vector<Dynamic> entries(d.p_filesz / sizeof(Dynamic));
        std::memcpy(entries.data(), bytes.data() + d.p_offset, entries.size() * sizeof(Dynamic));
        return entries;
    }
    // Edits a copy and writes every entry back at the segment's offset, so `f` may change entries
    // but not their count.
    void editDynamic(const std::function<void(Dynamic*, size_t count)>& f) {
        std::vector<Dynamic> entries = dynamicEntries();
        f(entries.data(), entries.size());
        std::memcpy(bytes.data() + dynamicSegment().p_offset, entries.data(), entries.size() * sizeof(Dynamic));
    }
    // The file offset of the dynamic segment's entry `index`.
    size_t entryOffset(size_t index) const { return size_t(dynamicSegment().p_offset + index * sizeof(Dynamic)); }
    // The index of the first entry of `tag`.
    size_t entryOf(int64_t tag) const {
        // Searches every entry, end entries and those after them included; the index counts from
        // the segment's start, as entryOffset expects.
        const auto e = dynamicEntries();
        const auto at = std::find_if(e.begin(), e.end(), [&](const Dynamic& d) { return d.d_tag == tag; });
        if (at == e.end()) throw std::logic_error("no dynamic entry of tag " + std::to_string(tag));
        return size_t(at - e.begin());
    }
    // Puts an entry in place of the first end entry (DT_NULL) that another end
    // entry follows: the segment keeps its end, and the new entry comes last.
    void addDynamic(int64_t tag, uint64_t value) {
        editDynamic([&](Dynamic* e, size_t n) {
            // Example: entries X, NULL, NULL, NULL become X, tag, NULL, NULL; with a single NULL
            // at the end there is no pair, and the lambda throws.
            for (size_t i = 0; i + 1 < n; ++i)
                if (e[i].d_tag == DT_NULL && e[i + 1].d_tag == DT_NULL) {
                    e[i].d_tag = tag;
                    e[i].d_un.d_val = value;
                    return;
                }
            throw std::logic_error("no room for another dynamic entry");
        });
    }
    void setDynamic(int64_t tag, uint64_t value) {
        editDynamic([&](Dynamic* e, size_t n) {
            // Changes every entry of `tag`, not just the first; with none, the segment stays as it
            // was.
            for (size_t i = 0; i < n; ++i)
                if (e[i].d_tag == tag) e[i].d_un.d_val = value;
        });
    }
    // Makes `count` entries from `first` on entries of `tag` and `value`.
    void retag(size_t first, size_t count, int64_t tag, uint64_t value) {
        // Overwrites whole entries, turning them into another tag or repeating one; first + count
        // must stay within the entries.
        editDynamic([&](Dynamic* e, size_t) {
            for (size_t i = first; i < first + count; ++i) e[i] = Dynamic{tag, {value}};
        });
    }
    // The value of the first entry of `tag`; entryOf throws when there is none.
    uint64_t dynamicValue(int64_t tag) const { return dynamicEntries()[entryOf(tag)].d_un.d_val; }
    // Reads at e_shoff, so the header must name section headers that lie inside the bytes, as it
    // does for the whole file.
    SectionHeader firstSectionHeader() const {
        SectionHeader sh;
        std::memcpy(&sh, bytes.data() + header().e_shoff, sizeof sh);
        return sh;
    }
    void setFirstSectionHeader(const SectionHeader& sh) { std::memcpy(bytes.data() + header().e_shoff, &sh, sizeof sh); }
    // Zeroes every byte from `offset` on.
    void zeroFrom(size_t offset) { std::fill(bytes.begin() + std::ptrdiff_t(offset), bytes.end(), '\0'); }
    // Where the loadable segments end in the file.
    size_t loadEnd() const {
        // Example: loadable segments at offset 0 of size 0x1000 and at 0x2000 of size 0x500 give
        // 0x2500, one past the last loadable byte.
        size_t end = 0;
        for (const auto& p : programHeaders())
            if (p.p_type == PT_LOAD) end = std::max(end, size_t(p.p_offset + p.p_filesz));
        return end;
    }
};

// A file that takes one case's bytes after another, written only where they
// differ from what it holds: most cases change a few bytes of a server file
// of tens of megabytes. Only for files that the check refuses: the system
// loader may keep a file that it mapped mapped after it was unloaded, which
// a write would change under it.
class CaseFile {
public:
    explicit CaseFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // Makes the file hold `bytes`; whether it could.
    bool write(const std::string& bytes) {
        // No O_TRUNC: the bytes already in the file are what held_ records, so matching blocks
        // need no write, and ftruncate sets the size afterwards.
        const FileDescriptor fd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        if (fd.get() < 0) return false;
        // Example: a file holding 200000 bytes that is given 150000 has kept = 150000; the blocks
        // at 0, 65536 and 131072 (18928 bytes) are each written only if they differ from held_,
        // and the file is then cut to 150000.
        constexpr size_t block = 1 << 16;
        const size_t kept = std::min(held_.size(), bytes.size());  // what may be left as it is
        // Resized first so the memcpy below stays inside held_; blocks beyond kept fail the at + n
        // <= kept test and are always written.
        held_.resize(bytes.size());
        for (size_t at = 0; at < bytes.size(); at += block) {
            const size_t n = std::min(block, bytes.size() - at);
            // Compares with held_, not with the disk, so held_ is updated only after a block's
            // whole write succeeds.
            if (at + n <= kept && std::memcmp(bytes.data() + at, held_.data() + at, n) == 0) continue;
            if (::pwrite(fd.get(), bytes.data() + at, n, off_t(at)) != ssize_t(n)) return false;
            std::memcpy(held_.data() + at, bytes.data() + at, n);
        }
        return ::ftruncate(fd.get(), off_t(bytes.size())) == 0;
    }

private:
    std::string path_;
    // Empty at first, so the first write writes every block.
    std::string held_;  // what the file holds
};

// The index of the entry after the last one of a tag the check reads.
size_t afterLastChecked(const Image& image) {
    // Gives 0 when no entry carries a tag of detail::kDynamicTags, otherwise one past the last
    // entry that does, wherever the end entries lie.
    const auto e = image.dynamicEntries();
    size_t after = 0;
    for (size_t i = 0; i < e.size(); ++i)
        if (std::any_of(std::begin(detail::kDynamicTags), std::end(detail::kDynamicTags),
                        [&](const detail::DynamicTag& t) { return t.tag == e[i].d_tag; }))
            after = i + 1;
    return after;
}

TEST(LoaderTest, RefusesFilesThatAreNoLoadableSharedObjectOfThisMachine) {
    // whole stays untouched for the cases that need section headers; server becomes its loadable
    // part alone.
    const Image whole{slurp(DD_SERVER_PATH)};
    Image server = whole;
    ASSERT_GT(server.bytes.size(), sizeof(Header));
    const size_t loadEnd = server.loadEnd();
    ASSERT_LE(loadEnd, server.bytes.size());
    // The rest (section headers, debug data) is not loaded; without it the
    // file has no section headers.
    server.bytes.resize(loadEnd);
    // Left as they were, these fields would name section headers past the cut file's new end, and
    // the check would refuse it for that.
    server.editHeader([](Header& h) { h.e_shoff = 0, h.e_shnum = 0, h.e_shstrndx = SHN_UNDEF; });

    // `error` is a part that the check's message must contain, not the whole message, so several
    // cases can share one.
    struct Case {
        const char* name;
        std::function<void(Image&)> change;
        const char* error;  // null: passes the check and loads
    };
    // loadEnd is captured by reference: a file one byte short of it is refused, and one cut
    // exactly there loads.
    const std::vector<Case> cases = {
        {"empty", [](Image& i) { i.bytes.clear(); }, "too short"},
        {"cut inside the header", [](Image& i) { i.bytes.resize(sizeof(Header) - 1); }, "too short"},
        {"cut inside the program headers", [](Image& i) { i.bytes.resize(i.header().e_phoff + sizeof(ProgramHeader) + 3); },
         "program headers past the end of the file"},
        {"cut after 100000 bytes", [](Image& i) { i.bytes.resize(100000); }, "reaches past the end of the file"},
        {"cut one byte into the last segment", [&](Image& i) { i.bytes.resize(loadEnd - 1); }, "reaches past the end of the file"},
        {"cut where the last segment ends", [&](Image& i) { i.bytes.resize(loadEnd); }, nullptr},
        {"text", [](Image& i) { i.bytes = std::string(4096, 'x'); }, "not an ELF file"},
        {"other class", [](Image& i) { i.editHeader([](Header& h) { h.e_ident[EI_CLASS] = h.e_ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64; }); },
         "another class"},
        {"other byte order", [](Image& i) { i.editHeader([](Header& h) { h.e_ident[EI_DATA] = h.e_ident[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB; }); },
         "another byte order"},
        {"unknown version", [](Image& i) { i.editHeader([](Header& h) { h.e_version = 2; }); }, "unknown version"},
        {"executable", [](Image& i) { i.editHeader([](Header& h) { h.e_type = ET_EXEC; }); }, "no shared object"},
        {"relocatable", [](Image& i) { i.editHeader([](Header& h) { h.e_type = ET_REL; }); }, "no shared object"},
        {"other machine", [](Image& i) { i.editHeader([](Header& h) { h.e_machine = h.e_machine == EM_S390 ? EM_SPARC : EM_S390; }); },
         "another machine"},
        {"program header size", [](Image& i) { i.editHeader([](Header& h) { h.e_phentsize = 32; }); }, "unexpected size or number"},
        {"no program headers", [](Image& i) { i.editHeader([](Header& h) { h.e_phnum = 0; }); }, "unexpected size or number"},
        {"program headers at an offset that wraps around", [](Image& i) { i.editHeader([](Header& h) { h.e_phoff = decltype(h.e_phoff)(-8); }); },
         "program headers past the end of the file"},
        {"segment at an offset that wraps around",
         [](Image& i) { i.editFirstLoad([](ProgramHeader& p) { p.p_offset = decltype(p.p_offset)(-16); }); },
         "reaches past the end of the file"},
        {"segment size that wraps around", [](Image& i) { i.editFirstLoad([](ProgramHeader& p) { p.p_filesz = decltype(p.p_filesz)(-1); }); },
         "reaches past the end of the file"},
        {"no loadable segment",
         [](Image& i) {
             // Turns every loadable segment into PT_NULL, not just the first, so none is left.
             auto ph = i.programHeaders();
             for (auto& p : ph)
                 if (p.p_type == PT_LOAD) p.p_type = PT_NULL;
             i.setProgramHeaders(ph);
         },
         "no loadable segment"},
        {"tail zeroed from the dynamic segment on", [](Image& i) { i.zeroFrom(i.dynamicSegment().p_offset); },
         "is empty: its first entry ends it (DT_NULL); is the file's tail zeroed?"},
        {"tail zeroed from the entry of DT_STRTAB on", [](Image& i) { i.zeroFrom(i.entryOffset(i.entryOf(DT_STRTAB))); },
         "names no string table (DT_STRTAB)"},
        {"first dynamic entry empty", [](Image& i) { i.editDynamic([](Dynamic* e, size_t) { e[0] = Dynamic{}; }); }, "is empty"},
        {"dynamic segment without its end entry",
         [](Image& i) {
             // Finds the first end entry and shrinks the segment's file and memory size to the
             // entries before it, so the segment no longer holds DT_NULL.
             size_t end = 0;
             i.editDynamic([&](Dynamic* e, size_t n) { end = size_t(std::find_if(e, e + n, [](const Dynamic& d) { return d.d_tag == DT_NULL; }) - e); });
             i.editFirst(PT_DYNAMIC, [&](ProgramHeader& p) { p.p_filesz = p.p_memsz = end * sizeof(Dynamic); });
         },
         "has no end entry (DT_NULL)"},
        {"dynamic segment outside every loadable segment",
         [](Image& i) { i.editFirst(PT_DYNAMIC, [](ProgramHeader& p) { p.p_offset = p.p_vaddr = decltype(p.p_vaddr)(-0x100); }); },
         "lies outside every loadable segment"},
        {"dynamic segment at the file offset of another segment than its address's",
         [](Image& i) { i.editFirst(PT_DYNAMIC, [](ProgramHeader& p) { p.p_offset = 0; }); }, "lies outside every loadable segment"},
        {"dynamic segment at the address of another segment than its file offset's",
         [](Image& i) { i.editFirst(PT_DYNAMIC, [](ProgramHeader& p) { p.p_vaddr = 0; }); }, "lies outside every loadable segment"},
        {"no dynamic segment", [](Image& i) { i.editFirst(PT_DYNAMIC, [](ProgramHeader& p) { p.p_type = PT_NULL; }); }, "no dynamic segment"},
        {"string table outside every loadable segment", [](Image& i) { i.setDynamic(DT_STRTAB, uint64_t(1) << 40); },
         "the string table (DT_STRTAB)"},
        {"relocations reaching past their segment", [](Image& i) { i.setDynamic(DT_RELASZ, uint64_t(1) << 30); },
         "the relocations (DT_RELA)"},
        {"relocations whose address plus size wraps around",
         [](Image& i) { i.setDynamic(DT_RELASZ, 0x10 - i.dynamicValue(DT_RELA)); }, "the relocations (DT_RELA)"},
        {"symbol versions outside every loadable segment", [](Image& i) { i.setDynamic(DT_VERSYM, uint64_t(1) << 40); },
         "the symbol versions (DT_VERSYM)"},
        // The ELF header read as a hash table counts 65794 symbols or more
        // (its class, byte order and version): more versions than its segment holds.
        {"symbol versions fewer than the symbols of the hash table", [](Image& i) { i.addDynamic(DT_HASH, 0); },
         "the symbol versions (DT_VERSYM) ("},
        {"version needs whose size wraps around", [](Image& i) { i.setDynamic(DT_VERNEEDNUM, uint64_t(1) << 60); },
         "the version needs (DT_VERNEED)"},
        {"version definitions outside every loadable segment", [](Image& i) { i.addDynamic(DT_VERDEF, uint64_t(1) << 40); },
         "the version definitions (DT_VERDEF)"},
        {"the last library needed named at the end of the string table",
         [](Image& i) {
             // DT_STRSZ is the table's size, so as an offset it names the byte just past the
             // table.
             const uint64_t end = i.dynamicValue(DT_STRSZ);
             i.editDynamic([&](Dynamic* e, size_t n) {
                 Dynamic* last = nullptr;
                 // Stops at the first end entry, so an entry after it is not taken as the last
                 // library needed.
                 for (size_t k = 0; k < n && e[k].d_tag != DT_NULL; ++k)
                     if (e[k].d_tag == DT_NEEDED) last = &e[k];
                 last->d_un.d_val = end;
             });
         },
         "the name of a library needed (DT_NEEDED) in entry "},
        {"run path past the end of the string table", [](Image& i) { i.setDynamic(DT_RUNPATH, uint64_t(1) << 32); },
         "the run path (DT_RUNPATH)"},
        {"size of a relocation", [](Image& i) { i.setDynamic(DT_RELAENT, 25); }, "the size of a relocation (DT_RELAENT) is 25"},
        {"size of a relocation without addend", [](Image& i) { i.addDynamic(DT_RELENT, 4); }, "the size of a relocation (DT_RELENT) is 4"},
        {"size of a symbol", [](Image& i) { i.setDynamic(DT_SYMENT, 0); }, "the size of a symbol (DT_SYMENT) is 0"},
        {"relocations without the size of a relocation",
         [](Image& i) { i.retag(i.entryOf(DT_RELAENT), 1, DT_CHECKSUM, 0); },
         "names the relocations (DT_RELA) without the size of a relocation (DT_RELAENT)"},
        {"unknown kind of procedure linkage relocations", [](Image& i) { i.setDynamic(DT_PLTREL, 15); },
         "the kind of the procedure linkage relocations (DT_PLTREL) is 15"},
        {"one relative relocation more than the relocations",
         [](Image& i) { i.setDynamic(DT_RELACOUNT, i.dynamicValue(DT_RELASZ) / sizeof(ElfW(Rela)) + 1); },
         "the number of relative relocations (DT_RELACOUNT) is "},
        {"initialiser outside every executable segment", [](Image& i) { i.setDynamic(DT_INIT, i.dynamicValue(DT_STRTAB)); },
         "the initialiser (DT_INIT) (address "},
        {"finaliser outside every segment", [](Image& i) { i.setDynamic(DT_FINI, uint64_t(1) << 40); },
         "the finaliser (DT_FINI) (address "},
        // The system loader takes a tag's last entry; the check must not pass
        // the first and let the loader use another.
        {"string table named twice", [](Image& i) { i.addDynamic(DT_STRTAB, 0x7fff0000); },
         "names the string table (DT_STRTAB) twice (entries "},
        {"symbol table named twice", [](Image& i) { i.addDynamic(DT_SYMTAB, 0x7fff0000); },
         "names the symbol table (DT_SYMTAB) twice (entries "},
        {"size of the relocations named twice", [](Image& i) { i.addDynamic(DT_RELASZ, uint64_t(1) << 30); },
         "names the size of the relocations (DT_RELASZ) twice (entries "},
        {"size of a relocation named twice", [](Image& i) { i.addDynamic(DT_RELAENT, sizeof(ElfW(Rela))); },
         "names the size of a relocation (DT_RELAENT) twice (entries "},
        {"size of a symbol named 3 times", [](Image& i) { i.retag(0, 2, DT_SYMENT, sizeof(ElfW(Sym))); },
         "names the size of a symbol (DT_SYMENT) 3 times (entries 0, 1 and "},
        // Not every entry: a crafted file may repeat a tag thousands of times.
        {"size of a symbol named 6 times", [](Image& i) { i.retag(0, 5, DT_SYMENT, sizeof(ElfW(Sym))); },
         "names the size of a symbol (DT_SYMENT) 6 times (entries 0, 1, 2, …, "},
        // A library needed may be named again; each of its entries is checked.
        {"a library needed twice",
         [](Image& i) { i.addDynamic(DT_NEEDED, i.dynamicEntries()[i.entryOf(DT_NEEDED)].d_un.d_val); }, nullptr},
        {"whole file", [&](Image& i) { i = whole; }, nullptr},
        {"whole file with section headers at an offset that wraps around",
         [&](Image& i) {
             // The section-header cases start from the whole file, since server names no section
             // headers.
             i = whole;
             i.editHeader([](Header& h) { h.e_shoff = decltype(h.e_shoff)(-16); });
         },
         "section headers past the end of the file"},
        {"whole file naming its table of section names in the first section header, past the last",
         [&](Image& i) {
             // With e_shstrndx set to SHN_XINDEX, ELF takes the real index from the first section
             // header's sh_link, and 0xffffffff there lies past the last section.
             i = whole;
             SectionHeader first = i.firstSectionHeader();
             first.sh_link = 0xffffffff;
             i.setFirstSectionHeader(first);
             i.editHeader([](Header& h) { h.e_shstrndx = SHN_XINDEX; });
         },
         "the section headers name no table of section names"},
        {"whole file cut after its segments", [&](Image& i) { i.bytes = whole.bytes.substr(0, loadEnd); }, "section headers past the end of the file"},
        {"whole file zeroed from the dynamic entry after the last one the check reads",
         [&](Image& i) {
             // Everything the dynamic check reads stays as it was, so the zeroed tail must be
             // caught later, by the section-header check.
             i = whole;
             i.zeroFrom(i.entryOffset(afterLastChecked(i)));
         },
         "the section headers name no table of section names; is the file's tail zeroed?"},
    };
    // Skips when no folder of ours may hold programs, giving the reason placeFor reports.
    if (const std::string why = ddsupport::placeFor(ddsupport::Reach::ours, ddsupport::Holds::programs).why; !why.empty())
        GTEST_SKIP() << why;
    const ddsupport::PrivateFolder folder("ddplatform-loader-", 0755, ddsupport::Reach::ours, ddsupport::Holds::programs);
    const fs::path& dir = folder.path();
    CaseFile refused((dir / "server.dll").string());
    // Assigned server for each case, so its string reuses the room of the previous case's bytes.
    Image image;  // each case's, its room kept from case to case
    int loads = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the cut server, not from the previous case's changes.
        image = server;
        c.change(image);
        if (!c.error) {
            // A file of its own, never written again.
            const std::string path = (dir / ("loads-" + std::to_string(++loads) + ".dll")).string();
            std::ofstream out(path, std::ios::binary);
            out << image.bytes;
            out.close();
            ASSERT_TRUE(out) << "cannot write " << path;
            // Constructing LoadedServer checks and loads the file; the temporary is destroyed at
            // the end of the statement.
            EXPECT_NO_THROW(LoadedServer{path});
            continue;
        }
        // errno is reported right after the failed write, so it is the one the failing system call
        // left.
        ASSERT_TRUE(refused.write(image.bytes)) << "cannot write " << refused.path() << ": " << std::strerror(errno);
        const std::string& path = refused.path();
        try {
            // Each refusal must throw std::runtime_error; reaching the next line means the file
            // loaded.
            LoadedServer loaded(path);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            // The message must carry the prefix that names the path, and the case's expected part
            // anywhere.
            EXPECT_NE(std::string(e.what()).find("cannot load " + path + ": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // Besides the changed images, a folder and a path with no file behind it must be refused with
    // their own reasons.
    for (const auto& [path, error] : {std::pair{dir.string(), "not a regular file"}, {(dir / "missing.dll").string(), "No such file"}}) {
        try {
            LoadedServer loaded(path);
            ADD_FAILURE() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
}

// A read error is reported with its reason wherever the check reads, not
// taken for the file's end. A pipe fails every read at an offset (ESPIPE), as
// a failing disk fails with EIO, while its status says a regular file of the
// server file's size.
TEST(LoaderTest, ReportsAReadErrorWithItsReason) {
    const Image whole{slurp(DD_SERVER_PATH)};
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Both ends are owned so they are closed when the test ends; nothing is ever written into
    // `out`.
    const FileDescriptor in(ends[0]), out(ends[1]);
    const std::string path = "/servers/server.dll";
    // Claims the server file's size for the pipe, so each check takes the bytes it wants to be
    // there and goes on to read them.
    const detail::ServerFile file{in.get(), whole.bytes.size(), path};
    // A made-up status that declares a regular file of the server file's size, as the existing
    // comment above requires of the pipe.
    struct stat st {};
    st.st_mode = S_IFREG | 0644;
    st.st_size = off_t(whole.bytes.size());
    // Headers and segments come from the real file, so each check gets valid input up to the read.
    const Header header = whole.header();
    const auto segments = whole.programHeaders();
    const ProgramHeader dynamic = whole.dynamicSegment();
    // The whole file must name section headers, so the section-header check has something to read.
    ASSERT_NE(header.e_shoff, 0u);

    const std::pair<const char*, std::function<void()>> checks[] = {
        {"the ELF header", [&] { detail::checkServerFile(in.get(), st, path); }},
        // They throw rather than return.
        {"the program headers", [&] { static_cast<void>(detail::checkProgramHeaders(file, header)); }},
        {"the dynamic segment", [&] { static_cast<void>(detail::checkDynamicSegment(file, segments, dynamic)); }},
        {"the section headers", [&] { detail::checkSectionHeaders(file, header); }},
    };
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        try {
            check();
            ADD_FAILURE() << "passed";
        } catch (const std::runtime_error& e) {
            // The whole message is compared: the path prefix, the fixed reason and ESPIPE's text
            // as std::generic_category gives it, so a read error taken for the file's end would
            // not match.
            EXPECT_EQ(std::string(e.what()), "cannot load " + path + ": cannot read it: " + std::generic_category().message(ESPIPE));
        }
    }
}

// A bare name, like any relative path, names a file from the current folder.
// The system loader maps the file checked, and the module knows its path
// however often it is loaded, and whichever file was loaded before.
TEST(LoaderTest, LoadsTheFileCheckedWhichKnowsItsPath) {
    if (const std::string why = ddsupport::placeFor(ddsupport::Reach::ours, ddsupport::Holds::programs).why; !why.empty())
        GTEST_SKIP() << why;
    const ddsupport::PrivateFolder top("ddplatform-loader-path-", 0755, ddsupport::Reach::ours, ddsupport::Holds::programs);
    const fs::path& dir = top.path();
    // Two identical copies in folders a and b, so only the path tells them apart.
    for (const char* folder : {"a", "b"}) {
        static_cast<void>(fs::create_directories(dir / folder));  // true: made
        ASSERT_TRUE(fs::copy_file(DD_SERVER_PATH, dir / folder / "server.dll"));
    }
    // Held in an optional so the working folder can change: reset ends one scope before emplace
    // starts the next.
    std::optional<ddsupport::ScopedWorkingFolder> cwd(std::in_place, (dir / "a").string());
    // Asks the loaded module for its file through its resources, not through the path LoadedServer
    // was given.
    auto fileOf = [](const LoadedServer& s) { return moduleFile(s.resources()); };
    {
        // With a as the working folder, the bare name resolves to a's copy; path() and the module
        // both give the absolute path.
        LoadedServer bare("server.dll");
        EXPECT_EQ(bare.path(), (dir / "a/server.dll").string());
        EXPECT_EQ(fileOf(bare), (dir / "a/server.dll").string());
        {
            // The same file again is the same module.
            LoadedServer again((dir / "a/server.dll").string());
            EXPECT_EQ(again.resources(), bare.resources());
        }
        // After the second handle is gone, the module still reports a's file.
        EXPECT_EQ(fileOf(bare), (dir / "a/server.dll").string());
    }
    cwd.reset();
    cwd.emplace(dir.string());
    {
        // Relative to the parent folder now, naming b's copy, whose bytes equal a's.
        LoadedServer relative("b/server.dll");
        EXPECT_EQ(relative.path(), (dir / "b/server.dll").string());
        EXPECT_EQ(fileOf(relative), (dir / "b/server.dll").string());
        EXPECT_EQ(moduleFolder(relative.resources()), (dir / "b").string());
    }
    // Loaded after b's copy, from the absolute path: the module reports a's file, not the one
    // loaded before.
    LoadedServer first((dir / "a/server.dll").string());
    EXPECT_EQ(fileOf(first), (dir / "a/server.dll").string());
    cwd.reset();
}

}  // namespace
