#pragma once
// Files as the tests read them.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ddsupport {

// A file's bytes; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the ddhost program `built`, with the library that it finds
// beside itself, in the existing `folder`; the copy's path.
inline std::filesystem::path copyOfDdhost(const std::filesystem::path& built, const std::filesystem::path& folder) {
    for (const char* name : {"ddhost", "libddplatform.so"}) std::filesystem::copy_file(built.parent_path() / name, folder / name);
    return folder / "ddhost";
}

}  // namespace ddsupport
