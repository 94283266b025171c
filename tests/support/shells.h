#pragma once
// The shells that the commands ddhost suggests are read back in, as a user
// would paste them, and where each is installed.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shown.h"

namespace ddsupport {

// An expected message with the folder `t` put in for each {t}: a word in
// single quotes that starts with {t} ('{t}/registry') is a path in a command,
// quoted as the message quotes it (plainly where it needs no quotes, so a
// folder with a blank is quoted and another is not).
inline std::string filledIn(std::string text, const std::string& t) {
    for (size_t at; (at = text.find("'{t}")) != std::string::npos;) {
        const size_t end = text.find('\'', at + 1);
        if (end == std::string::npos) break;
        const std::string path = t + text.substr(at + 4, end - at - 4);
        text.replace(at, end + 1 - at, platform::shellQuotedPath(path).value_or(path));
    }
    for (size_t at; (at = text.find("{t}")) != std::string::npos;) text.replace(at, 3, t);
    return text;
}

// The program file that a command names on PATH (a shell's builtin of that
// name aside); empty when there is none.
inline std::string commandPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty() || folder.front() != '/') continue;
        const std::string file = folder + "/" + name;
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0) return file;
    }
    return "";
}

struct Shell {
    std::string name;               // a test name's part: letters, digits and _
    std::vector<std::string> argv;  // the shell, before "-c COMMAND"

    // argv with its program's path found on PATH; empty when it is not installed.
    std::vector<std::string> found() const {
        std::vector<std::string> out = argv;
        out.front() = commandPath(argv.front());
        return out.front().empty() ? std::vector<std::string>{} : out;
    }
    friend void PrintTo(const Shell& shell, std::ostream* os) { *os << shell.name; }
};

inline const std::vector<Shell>& pasteShells() {
    static const std::vector<Shell> shells = {
        {"dash", {"dash"}},   {"bash", {"bash"}}, {"bash_posix", {"bash", "--posix"}}, {"zsh", {"zsh"}},
        {"ksh93", {"ksh93"}}, {"mksh", {"mksh"}}, {"busybox_sh", {"busybox", "sh"}},   {"posh", {"posh"}},
    };
    return shells;
}

}  // namespace ddsupport
