#include "failure.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/module.h"
#include "platform/registry.h"
#include "platform/shown.h"
#include "cli.h"
#include "output.h"
#include "values.h"

namespace ddhost {

void report(const std::string& message) { std::cerr << "ddhost: " << shownText(message) << "\n"; }

int reportAutomationError(const platform::AutomationError& e) {
    report("automation error " + std::to_string(e.number()) + " from " + e.source() + ": " + e.description());
    return kComponentError;
}

int reportFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const UsageError& e) {
        report(e.what());
        return kBadInput;
    } catch (const LoadError& e) {
        report(e.what());
        return kLoadFailed;
    } catch (const platform::AutomationError& e) {
        return reportAutomationError(e);
    } catch (const platform::RegistryError& e) {
        report(e.what());
        return kRegistryFailed;
    } catch (const std::exception& e) {
        report(std::string("unexpected failure: ") + e.what());
        return kInternalError;
    } catch (...) {
        report("unexpected failure");
        return kInternalError;
    }
}

namespace {

// The real path of `path`, resolved whole, where it can be.
std::optional<std::string> resolved(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string out = real;
    std::free(real);
    return out;
}

// `path` with its folder's real path and its own last part: a link there
// stays a link. None where the folder cannot be resolved.
std::optional<std::string> inRealFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    const auto folder = resolved(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    if (!folder) return std::nullopt;
    return (*folder == "/" ? *folder : *folder + "/") + name;
}

// The real path, or for a file that is not there its folder's real path and
// its name.
std::optional<std::string> realPath(const std::string& path) {
    if (auto full = resolved(path)) return full;
    return inRealFolder(path);
}

// The path made absolute, so that it names the same file from any folder.
std::string absolutePath(const std::string& path) {
    std::string full = path;
    if (const auto real = realPath(path)) {
        full = *real;
    } else if (path.front() != '/') {
        if (char* here = ::getcwd(nullptr, 0)) {
            full = std::string(here) + "/" + path;
            std::free(here);
        }
    }
    return full;
}

// The path by which root's command names the program `name` on PATH, where
// no one but root could change what it runs before the paste; else why not.
// The name found is kept, in its folder's real path, for a multi-call
// program (busybox) acts by the name that it is run by: every folder and
// link that that path passes through is judged, as the system follows it,
// and the file. Where another could change one, the file's real path serves
// only where that is the program's name.
struct RootsProgram {
    std::string path, why;
};
RootsProgram rootsProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty() || folder.front() != '/') continue;
        const std::string file = folder + "/" + name;
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(file.c_str(), X_OK) != 0) continue;
        const auto found = inRealFolder(file);
        if (!found) continue;
        const auto other = platform::whoElseMayChange(*found, {0}, platform::ActsOn::followed);
        if (!other) return {*found, ""};
        if (const auto real = realPath(*found); real && real->substr(real->rfind('/') + 1) == name &&
                                                 !platform::whoElseMayChange(*real, {0}, platform::ActsOn::followed))
            return {*real, ""};
        return {"", "another user could change " + *found + ", which the command would run, before it is pasted: " + *other};
    }
    std::string why = " (the command names it by the path where it is found)";
    if (name == "runuser") why = " (root's command runs through runuser --pty, which gives it a terminal of its own and nothing of root's)";
    if (name == "keyctl")
        why = " (the command runs the user's code in a session keyring of its own, through keyctl session, so that it reads no "
              "key of the runner's; keyctl comes with keyutils)";
    return {"", name + " is not found on PATH" + why};
}

}  // namespace

void reportRunningAsOwner(const CommandLine& line) {
    const platform::RegistryReport registry = platform::lastRegistryReport();
    if (line.arguments.empty()) return;
    if (const auto uid = registry.unmappedOwner)
        return report("no command is given to run this as its owner, shown as uid " + std::to_string(*uid) + ", " +
                      platform::unmappedUidNote(*uid) +
                      (platform::uidMapTellsNothing() ? ": which user that is cannot be told here"
                                                      : ": nothing here can run as a user that it does not map"));
    if (const auto& withheld = registry.runAsWithheld)
        return report("no command is given to run this as uid " + std::to_string(withheld->uid) + ": " + withheld->why);
    const auto& owner = registry.refusedFor;
    if (!owner) return;
    const std::string uid = std::to_string(owner->uid), who = owner->name.empty() ? "uid " + uid : owner->name;
    auto none = [&](const std::string& why) { report("no command is given to run this as " + who + ": " + why); };
    // Root needs neither sudo nor the user database; anyone else runs it
    // through sudo, which refuses a user that the user database does not know.
    const uid_t runner = ::geteuid();
    if (runner != 0 && !::getpwuid(runner))
        return none("it would run through sudo, which refuses uid " + std::to_string(runner) +
                    ", whom the user database does not know");
    std::string program;
    try {
        program = platform::programFile();
    } catch (const std::system_error& e) {
        return none(e.what());
    }
    // The paths that --server and --values take, made absolute: the files that the user must read.
    std::vector<std::string> files;
    const std::vector<std::string> args = line.words([&](const std::string& path) {
        if (path.empty()) return path;
        files.push_back(absolutePath(path));
        return files.back();
    });
    std::vector<std::pair<std::string, int>> used = {{program, X_OK}};
    for (const auto& file : files) used.emplace_back(file, R_OK);
    for (const auto& [file, mode] : used) {
        // What is not there, or cannot be, is so for every user; what we may
        // not look into is the user's to tell.
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 && errno != EACCES) {
            const int err = errno;
            return none(err == ENOENT ? "the file " + file + " does not exist"
                                      : "the file " + file + " cannot be reached: " + std::generic_category().message(err));
        }
        if (!platform::userMayUse(*owner, file, mode))
            return report("no command is given to run this as " + who + ", who may not " + (mode == X_OK ? "run " : "read ") + file);
    }
    // What the command runs as that user: the program, the library beside it,
    // and the server that it loads by path (one that the registry names is
    // judged as that user). No one else may change them before the paste.
    const std::string folder = program.substr(0, program.rfind('/') + 1);
    std::vector<std::string> code = {program, folder + DD_PLATFORM_LIBRARY};
    if (!line.classOption->count())
        code.push_back(line.serverOption->count() ? absolutePath(line.serverPath) : folder + DD_DEFAULT_SERVER);
    for (const auto& file : code)
        if (const auto other = platform::whoElseMayChange(file, {runner, owner->uid}, platform::ActsOn::contents))
            return none("another user could change " + file + ", which it would run as " + who +
                        ", before the command is pasted: " + *other);
    // Each word as a shell reads it back; no command where a word cannot be.
    std::string command, unquotable;
    auto add = [&](const std::string& word, const std::string& what) {
        if (const auto quoted = platform::shellQuoted(word)) command += " " + *quoted;
        else if (unquotable.empty()) unquotable = what;
    };
    // Root's programs that the command names, by their paths: env -i drops
    // PATH. The first that is missing, or that others could change.
    std::string missing;
    auto tool = [&](const char* name) {
        const auto found = rootsProgram(name);
        if (missing.empty()) missing = found.why;
        return found.path;
    };
    // The command starts in /, not in the runner's folder, below which the
    // user's code could open what is closed to it by a relative path. keyctl
    // gives it a session keyring of its own, new and empty, before the
    // user's uid is taken: runuser's and sudo's sessions may keep the
    // runner's, or make one that holds root's user keyring, and that user
    // could trace a process of its uid that still held either.
    std::string through, env = " env";
    command = " (cd / && exec";
    auto newSession = [&] {
        const std::string keyctl = tool("keyctl");
        add(keyctl, "the path " + keyctl);
        command += " session -";
    };
    // A user that has no name: setpriv, with no groups but the user's group,
    // after env -i drops the environment that runuser or sudo made for root.
    auto asUid = [&] {
        const std::string envPath = tool("env"), setpriv = tool("setpriv");
        add(envPath, "the path " + envPath);
        command += " -i";
        add(setpriv, "the path " + setpriv);
        command += " --reuid=" + uid + " --regid=" + std::to_string(owner->gid) + " --clear-groups";
        env.clear();
        add(envPath, "the path " + envPath);
    };
    if (runner == 0) {
        // Root's runs in a terminal of its own (runuser --pty), with none of
        // root's environment: what it runs as the user could push input into
        // root's terminal, read what root types next, or read root's settings.
        // runuser gives a user that has a name its groups, and takes only a
        // name: one that has none is reached through root's.
        const passwd* rootEntry = owner->name.empty() ? ::getpwuid(0) : nullptr;
        if (owner->name.empty() && !rootEntry)
            return none("runuser, which would run it, needs root's name, and the user database has none");
        const std::string name = owner->name.empty() ? rootEntry->pw_name : owner->name;
        // Every program by its path, the first too: a folder on root's PATH
        // could gain an env of another's before the paste.
        const std::string runuser = tool("runuser"), envPath = tool("env");
        add(envPath, "the path " + envPath);
        command += " -i";
        newSession();
        add(runuser, "the path " + runuser);
        command += " --pty -u";
        add(name, "the user name " + name);
        command += " --";
        if (owner->name.empty()) asUid();
        else {
            env.clear();
            add(envPath, "the path " + envPath);
        }
    } else {
        // sudo runs it only for whom it gives that right: setpriv needs root's.
        // What sudo's env_reset keeps of the runner's environment env -i drops.
        through = " through sudo, which needs the right to run commands as " + (owner->name.empty() ? "root" : owner->name);
        newSession();
        command += " sudo";
        if (owner->name.empty()) asUid();
        else {
            command += " -u";
            add(owner->name, "the user name " + owner->name);
            env = " env -i";
        }
    }
    if (!missing.empty()) return none(missing);
    // env passes the registry on, which sudo would drop. env would take a
    // program path that holds "=" for a setting: sh runs that one.
    command += env;
    add("DD_PLATFORM_REGISTRY=" + owner->registry, "the registry path " + owner->registry);
    if (program.find('=') != std::string::npos) command += " /bin/sh -c 'exec \"$0\" \"$@\"'";
    add(program, "the program's path " + program);
    for (const auto& argument : args) add(argument, "the argument " + quotedInput(argument));
    if (!unquotable.empty()) return none(unquotable + " " + platform::kNoShellWord);
    report("to run this as " + who + through + ":" + command + ")");
}

void loadServer(std::optional<platform::LoadedServer>& server, const ServerFile& file) {
    try {
        server.emplace(file.path, file.source);
    } catch (const std::exception& e) {
        throw LoadError(e.what());
    }
}

}  // namespace ddhost
