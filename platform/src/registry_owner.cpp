// Who owns what a writer of the registry makes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "registry_internal.h"

namespace platform::registry_detail {

bool giveOwner(int fd, const Owner& owner) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (st.st_uid == owner.uid && st.st_gid == owner.gid) return true;
    // Works on descriptors opened with O_PATH too, as our folders are.
    return ::fchownat(fd, "", owner.uid, owner.gid, AT_EMPTY_PATH) == 0;
}

bool takeOwner(int fd, int folder, const struct stat* registry) {
    if (::geteuid() != 0) return true;
    if (registry) return giveOwner(fd, {registry->st_uid, registry->st_gid});
    struct stat st {};
    return ::fstat(folder, &st) == 0 && giveOwner(fd, {st.st_uid, st.st_gid});
}

bool mayKeepOwner(const struct stat& registry) { return ::geteuid() == 0 || ::geteuid() == registry.st_uid; }

}  // namespace platform::registry_detail
