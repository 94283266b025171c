#pragma once
// Files as the tests read them.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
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

// Puts the built file `built` at `to` with the mode `mode`, ours (or root's)
// and no one else's to write: a hard link to it where it is so already and
// the system lets us link it there (the same file system, and mount), which
// costs nothing where a sanitized program is 60 MB; else a copy. Only for a
// file that the test neither changes nor removes while it runs: a link
// shares the built file's status and bytes.
inline void linkOrCopy(const std::filesystem::path& built, const std::filesystem::path& to, std::filesystem::perms mode) {
    struct stat st {};
    if (::stat(built.c_str(), &st) == 0 && (st.st_uid == 0 || st.st_uid == ::geteuid()) &&
        (st.st_mode & 07777) == static_cast<mode_t>(mode) && ::link(built.c_str(), to.c_str()) == 0)
        return;
    std::filesystem::copy_file(built, to);
    std::filesystem::permissions(to, mode);
}

// How a test takes a built file: a copy of its own, which it may change or
// remove, or one that it only runs or loads (linkOrCopy).
enum class Taken { copied, asItIs };

// The ddhost program `built`, with the library that it finds beside itself,
// in the existing `folder`; the program's path there.
inline std::filesystem::path copyOfDdhost(const std::filesystem::path& built, const std::filesystem::path& folder,
                                          Taken taken = Taken::copied) {
    for (const char* name : {"ddhost", "libddplatform.so"}) {
        if (taken == Taken::asItIs) linkOrCopy(built.parent_path() / name, folder / name, std::filesystem::perms(0755));
        else std::filesystem::copy_file(built.parent_path() / name, folder / name);
    }
    return folder / "ddhost";
}

// Why a built file cannot be used as it is by the users whom a test runs as
// (`reach`), or nothing: they may reach and read it, and it lies where the
// class registry's rule lets us register and load it (only we or root may
// change it and each folder on its way).
inline std::string whyNotAsBuilt(const std::filesystem::path& file, Reach reach) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "cannot stat " + file.string();
    if (reach == Reach::others && !(st.st_mode & S_IROTH)) return "others may not read " + file.string();
    if (st.st_uid != 0 && st.st_uid != ::geteuid()) return file.string() + " belongs to uid " + std::to_string(st.st_uid);
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "others may write " + file.string();
    return whyNoPlace(file.parent_path(), reach, Holds::programs);
}

// Built files (a program, the library that it finds beside itself, server
// files) as the users whom a test runs as (`reach`) may run, load and
// register them, each by its real path, as ddhost names files (the build may
// be reached through a link): the built files where they serve as they are
// (whyNotAsBuilt), else copies of them (or links, linkOrCopy), of the same
// names, no one else may write, in a folder of ours (the checkout may lie in
// a folder closed to others, under /root, say, or belong to another user).
// `why` says why there are none.
class Built {
public:
    Built(const std::vector<std::filesystem::path>& built, Reach reach) {
        bool asBuilt = true;
        for (const auto& file : built) asBuilt = asBuilt && whyNotAsBuilt(file, reach).empty();
        if (!asBuilt) {
            why = placeFor(reach, Holds::programs).why;
            if (!why.empty()) return;
            copies_.emplace("dd-built-", 0755, reach, Holds::programs);
        }
        for (const auto& file : built) {
            if (!copies_) {
                real_[file] = std::filesystem::canonical(file);
                continue;
            }
            real_[file] = copies_->path() / file.filename();
            linkOrCopy(file, real_[file], std::filesystem::perms(0755));
        }
    }

    // Where those users find the built file `built` (where `why` says why
    // nowhere, the file as it was given).
    std::filesystem::path operator[](const std::filesystem::path& built) const {
        const auto found = real_.find(built);
        return found != real_.end() ? found->second : built;
    }

    std::string why;

private:
    std::optional<PrivateFolder> copies_;
    std::map<std::filesystem::path, std::filesystem::path> real_;
};

}  // namespace ddsupport
