// A server file that a registry names is held to the registry's own rule
// before it is loaded or recorded: the registry trusts no file that another
// user may change, so that no one else's code runs on its word.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "registry_internal.h"

namespace platform::registry_detail {

FileDescriptor openTrustedServerFile(const std::string& path) {
    const WalkingTo server(kServerFileSubject);
    try {
        const Place p = locate(path);
        FileDescriptor fd;
        errno = ENOENT;
        if (p.missing.empty())
            fd.reset(::openat(p.folder.get(), p.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!fd) {
            // What cannot be opened as a file (a socket) is said to be no file first.
            const int err = errno;
            struct stat st {};
            if (p.missing.empty() && ::fstatat(p.folder.get(), p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                !S_ISLNK(st.st_mode))
                ensureTrusted(st, Step::registry, p.path, p.path);
            throw std::runtime_error("cannot load " + path + ": " + reason(err));
        }
        ensureTrusted(fd.get(), Step::registry, p.path, p.path);
        return fd;
    } catch (const OwnedByOther& refusal) {
        throw RegistryError(explained(refusal, Access::read));
    }
}

}  // namespace platform::registry_detail
