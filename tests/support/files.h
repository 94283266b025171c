#pragma once
// Files as the tests read them.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scoped.h"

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

// Built files (a program, the library that it finds beside itself, server
// files) as users other than ours may run and load them: the built files
// where those users may reach and read them, else copies of them, of the same
// names, no one else may write, in a folder of ours that those users may
// reach (the checkout may lie in a folder closed to them, under /root, say).
// `why` says why there are none.
class BuiltForOthers {
public:
    explicit BuiltForOthers(const std::vector<std::filesystem::path>& built) {
        bool reached = true;
        for (const auto& file : built) {
            struct stat st {};
            reached = reached && ::stat(file.c_str(), &st) == 0 && (st.st_mode & S_IROTH) &&
                      whyOthersCannotReach(file.parent_path()).empty();
        }
        if (reached) return;
        why = placeOthersReach().why;
        if (!why.empty()) return;
        copies_.emplace("dd-built-", 0755, Reach::others);
        for (const auto& file : built) {
            std::filesystem::copy_file(file, copies_->path() / file.filename());
            std::filesystem::permissions(copies_->path() / file.filename(), std::filesystem::perms(0755));
        }
    }

    // Where those users find the built file `built`.
    std::filesystem::path operator[](const std::filesystem::path& built) const {
        return copies_ ? copies_->path() / built.filename() : built;
    }

    std::string why;

private:
    std::optional<PrivateFolder> copies_;
};

}  // namespace ddsupport
