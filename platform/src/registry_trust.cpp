// Whom the registry trusts: the user running and root. Every link, folder and
// file on the way to the registry is judged here, on what was opened.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "registry_internal.h"

namespace platform::registry_detail {

namespace {

// The user's name in the user database, if it has one.
std::optional<std::string> nameOf(uid_t uid) {
    passwd pw{}, *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &pw, buffer, sizeof buffer, &found) == 0 && found && pw.pw_name && *pw.pw_name)
        return std::string(pw.pw_name);
    return std::nullopt;
}

// "uid 1000 (alice)", or "uid 1000" for one the user database does not know.
std::string whose(uid_t uid) {
    const auto name = nameOf(uid);
    return "uid " + std::to_string(uid) + (name ? " (" + shownText(*name) + ")" : "");
}

// What to do about something that another user owns; the caller, which
// knows its command, finds the user in the thread's report.
std::string runAs(uid_t uid) {
    const auto name = nameOf(uid);
    report().refusedFor = RegistryReport::User{uid, name.value_or("")};
    return "run as " + (name ? shownText(*name) : "uid " + std::to_string(uid)) +
           ", or set DD_PLATFORM_REGISTRY to a registry of your own";
}

// "chmod go-w PATH", run by root when root owns it and we are not root.
std::string chmodGoW(const struct stat& st, const std::string& path) {
    return (st.st_uid != ::geteuid() ? "have root run chmod go-w " : "chmod go-w ") + shellQuoted(path);
}

// The step's thing, as the messages name it.
std::string named(Step step, const std::string& path) {
    switch (step) {
        case Step::link: return "the link " + path;
        case Step::folder: return "the folder " + path;
        case Step::ownFolder: return "its folder " + path;
        case Step::registry: return "it";
        case Step::lockFile: return "its lock file " + path;
    }
    return path;
}

[[noreturn]] void refuse(const std::string& registry, const std::string& what, const std::string& remedy) {
    throw RegistryError("cannot use the registry " + registry + ": " + what + "; " + remedy);
}

}  // namespace

bool trusted(uid_t uid) { return uid == 0 || uid == ::geteuid(); }

void ensureTrusted(const struct stat& st, Step step, const std::string& path, const std::string& registry) {
    if (!trusted(st.st_uid)) {
        const std::string remedy = step == Step::lockFile ? "remove it when no writer runs, or " + runAs(st.st_uid)
                                                          : runAs(st.st_uid);
        refuse(registry, named(step, path) + " belongs to " + whose(st.st_uid), remedy);
    }
    // A link's own mode means nothing; what it leads to is judged in turn.
    if (step == Step::link || step == Step::lockFile) return;
    const mode_t others = st.st_mode & (S_IWGRP | S_IWOTH);
    if (!others) return;
    const bool sticky = (st.st_mode & S_ISVTX) != 0;
    const bool everyone = (others & S_IWOTH) != 0;
    // "everyone may write the folder F", "the group of the folder F may write it".
    auto mayWrite = [&](const std::string& thing) {
        return everyone ? "everyone may write " + thing : "the group of " + thing + " may write it";
    };
    switch (step) {
        case Step::folder:
            // Others may add names to a sticky folder, never remove or replace
            // ours, and what they add is judged in turn.
            if (sticky) return;
            refuse(registry, mayWrite("the folder " + path) + ", and it has no sticky bit", chmodGoW(st, path));
        case Step::ownFolder:
            // A shared folder is meant to stay shared: no chmod is offered.
            if (sticky)
                refuse(registry,
                       mayWrite("its folder " + path) + " (a shared folder may be on the way to a registry, but may not hold one)",
                       "set DD_PLATFORM_REGISTRY to a registry in a folder of your own");
            refuse(registry, mayWrite("its folder " + path),
                   "set DD_PLATFORM_REGISTRY to a registry in a folder of your own, or " + chmodGoW(st, path));
        case Step::registry:
            refuse(registry, everyone ? "everyone may write it" : "its group may write it", chmodGoW(st, path));
        case Step::link:
        case Step::lockFile: return;
    }
}

void ensureTrusted(int fd, Step step, const std::string& path, const std::string& registry) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) failErrno("cannot read the registry ", registry);
    ensureTrusted(st, step, path, registry);
}

}  // namespace platform::registry_detail
