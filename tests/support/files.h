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

}  // namespace ddsupport
