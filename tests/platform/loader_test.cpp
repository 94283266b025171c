// The check of a server file before the system loader maps it.
#include <gtest/gtest.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/loader.h"
#include "platform/module.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The server file's bytes, its header and program headers editable in place.
struct Image {
    std::string bytes;

    Header header() const {
        Header h;
        std::memcpy(&h, bytes.data(), sizeof h);
        return h;
    }
    void setHeader(const Header& h) { std::memcpy(bytes.data(), &h, sizeof h); }
    std::vector<ProgramHeader> programHeaders() const {
        Header h = header();
        std::vector<ProgramHeader> ph(h.e_phnum);
        std::memcpy(ph.data(), bytes.data() + h.e_phoff, ph.size() * sizeof(ProgramHeader));
        return ph;
    }
    void setProgramHeaders(const std::vector<ProgramHeader>& ph) {
        std::memcpy(bytes.data() + header().e_phoff, ph.data(), ph.size() * sizeof(ProgramHeader));
    }
    void editHeader(const std::function<void(Header&)>& f) {
        Header h = header();
        f(h);
        setHeader(h);
    }
    void editFirstLoad(const std::function<void(ProgramHeader&)>& f) {
        auto ph = programHeaders();
        for (auto& p : ph)
            if (p.p_type == PT_LOAD) {
                f(p);
                break;
            }
        setProgramHeaders(ph);
    }
    // Where the loadable segments end in the file.
    size_t loadEnd() const {
        size_t end = 0;
        for (const auto& p : programHeaders())
            if (p.p_type == PT_LOAD) end = std::max(end, size_t(p.p_offset + p.p_filesz));
        return end;
    }
};

TEST(LoaderTest, RefusesFilesThatAreNoLoadableSharedObjectOfThisMachine) {
    Image server{slurp(DD_SERVER_PATH)};
    ASSERT_GT(server.bytes.size(), sizeof(Header));
    const size_t loadEnd = server.loadEnd();
    ASSERT_LE(loadEnd, server.bytes.size());
    server.bytes.resize(loadEnd);  // the rest (section headers, debug data) is not loaded

    struct Case {
        const char* name;
        std::function<void(Image&)> change;
        const char* error;  // null: passes the check and loads
    };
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
             auto ph = i.programHeaders();
             for (auto& p : ph)
                 if (p.p_type == PT_LOAD) p.p_type = PT_NULL;
             i.setProgramHeaders(ph);
         },
         "no loadable segment"},
    };
    const fs::path dir = fs::temp_directory_path() / ("ddplatform-loader-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = server;
        c.change(image);
        const std::string path = (dir / "server.dll").string();
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << image.bytes;
        if (!c.error) {
            EXPECT_NO_THROW(LoadedServer{path});
            continue;
        }
        try {
            LoadedServer loaded(path);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot load " + path + ": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    for (const auto& [path, error] : {std::pair{dir.string(), "not a regular file"}, {(dir / "missing.dll").string(), "No such file"}}) {
        try {
            LoadedServer loaded(path);
            ADD_FAILURE() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

// A bare name, like any relative path, names a file from the current folder.
// The system loader maps the file checked, and the module knows its path
// however often it is loaded, and whichever file was loaded before.
TEST(LoaderTest, LoadsTheFileCheckedWhichKnowsItsPath) {
    const fs::path dir = fs::canonical(fs::temp_directory_path()) / ("ddplatform-loader-path-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* folder : {"a", "b"}) {
        fs::create_directories(dir / folder);
        fs::copy_file(DD_SERVER_PATH, dir / folder / "server.dll");
    }
    const fs::path cwd = fs::current_path();
    fs::current_path(dir / "a");
    auto fileOf = [](const LoadedServer& s) { return moduleFile(s.resources()); };
    {
        LoadedServer bare("server.dll");
        EXPECT_EQ(bare.path(), (dir / "a/server.dll").string());
        EXPECT_EQ(fileOf(bare), (dir / "a/server.dll").string());
        {
            // The same file again is the same module.
            LoadedServer again((dir / "a/server.dll").string());
            EXPECT_EQ(again.resources(), bare.resources());
        }
        EXPECT_EQ(fileOf(bare), (dir / "a/server.dll").string());
    }
    fs::current_path(dir);
    {
        LoadedServer relative("b/server.dll");
        EXPECT_EQ(relative.path(), (dir / "b/server.dll").string());
        EXPECT_EQ(fileOf(relative), (dir / "b/server.dll").string());
        EXPECT_EQ(moduleFolder(relative.resources()), (dir / "b").string());
    }
    LoadedServer first((dir / "a/server.dll").string());
    EXPECT_EQ(fileOf(first), (dir / "a/server.dll").string());
    fs::current_path(cwd);
    fs::remove_all(dir);
}

}  // namespace
