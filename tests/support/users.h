#pragma once
// Who the tests run as, and what they may do as others: the group that a
// user's files and processes take, and root's capabilities.
#include <linux/capability.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace ddsupport {

// The group of a user: ours for us, else the primary group that the user
// database gives; for a uid that it does not know, the group of no one
// (65534, nogroup), never a group of the uid's number.
inline gid_t groupOf(uid_t uid) {
    if (uid == ::geteuid()) return ::getegid();
    if (const passwd* pw = ::getpwuid(uid)) return pw->pw_gid;
    return 65534;
}

// Whether this process holds the capability `cap` (CAP_SYS_ADMIN, say) in
// its effective set.
inline bool holds(int cap) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("CapEff:", 0) != 0) continue;
        try {
            return (std::stoull(line.substr(7), nullptr, 16) >> cap) & 1;
        } catch (...) {
            return false;
        }
    }
    return false;
}

// Why this process cannot `what` (the capability's use), or nothing: it
// needs each of `caps`, which root holds unless its capabilities were cut
// (as a container's root has them).
inline std::string whyLacking(std::initializer_list<std::pair<int, const char*>> caps, const std::string& what) {
    std::string lacking;
    for (const auto& [cap, name] : caps)
        if (!holds(cap)) lacking += (lacking.empty() ? "" : ", ") + std::string(name);
    if (lacking.empty()) return "";
    return (::geteuid() == 0 ? "needs " + lacking + ", which this root lacks" : std::string("needs root")) + ": " + what;
}

// Why this process cannot act as other users: give files other owners, run
// programs as them, and reach and change their files; nothing when it can.
inline std::string whyNotRoot(const std::string& what) {
    if (::geteuid() != 0) return "needs root: " + what;
    return whyLacking({{CAP_CHOWN, "CAP_CHOWN"},
                       {CAP_SETUID, "CAP_SETUID"},
                       {CAP_SETGID, "CAP_SETGID"},
                       {CAP_DAC_OVERRIDE, "CAP_DAC_OVERRIDE"},
                       {CAP_FOWNER, "CAP_FOWNER"}},
                      what);
}

}  // namespace ddsupport
