// The registry's place: the folder that holds the registry file, open, and the
// file's name there, reached one part of the path at a time so that each link
// on the way is judged on what was opened, never on a name looked up again.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "registry_internal.h"

namespace platform::registry_detail {

namespace {

constexpr int kMaxLinks = 40;
constexpr int kPathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// "uid 1000 (alice)", or "uid 1000" for one the user database does not know.
std::string whose(uid_t uid) {
    std::string out = "uid " + std::to_string(uid);
    passwd pw{}, *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &pw, buffer, sizeof buffer, &found) == 0 && found && pw.pw_name)
        out += std::string(" (") + pw.pw_name + ")";
    return out;
}

// The parts of a path, empty ones and "." left out.
std::vector<std::string> partsOf(const std::string& path) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= path.size();) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(at, slash - at);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        at = slash + 1;
    }
    return parts;
}

// A path whose last part is empty, "." or ".." names a folder: refused before
// anything is created. `link` is the link that points to it, if any.
void checkFileName(const std::string& path, const std::string& link = {}) {
    const std::string last = lastPartOf(path);
    if (!last.empty() && last != "." && last != "..") return;
    const std::string why = (last.empty() ? std::string("its last part is empty") : "its last part is " + quotedInput(last)) +
                            ", so it names a folder, not a file";
    if (link.empty()) throw RegistryError("cannot use the registry path " + quotedInput(path) + ": " + why);
    throw RegistryError("cannot follow the registry link " + link + " to " + quotedInput(path) + ": " + why);
}

// One walk from the registry path to its place, counting the links it follows.
class Walk {
public:
    explicit Walk(const std::string& registry) : registry_(registry) {}

    // Where `path` starts: "/" when it is absolute, else the folder `from`
    // (AT_FDCWD: the current folder). Its path as shown in `shown`.
    FileDescriptor start(const std::string& path, int from, const std::string& fromShown, std::string& shown) {
        FileDescriptor fd;
        if (!path.empty() && path.front() == '/') {
            fd.reset(::open("/", kPathFlags | O_DIRECTORY));
            shown = "/";
        } else {
            fd.reset(from == AT_FDCWD ? ::open(".", kPathFlags | O_DIRECTORY) : ::fcntl(from, F_DUPFD_CLOEXEC, 0));
            shown = fromShown;
        }
        if (!fd) failErrno("cannot read the registry ", registry_, ": cannot open the folder ", shown.empty() ? "." : shown);
        return fd;
    }

    // The folder reached from `at` through `parts`, each link followed as
    // judge allows; `shown` goes along. A part that does not exist ends the
    // walk: it and the parts after it are put in `missing`.
    FileDescriptor folders(FileDescriptor at, std::string& shown, const std::vector<std::string>& parts,
                           std::vector<std::string>& missing) {
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string path = join(shown, parts[i]);
            FileDescriptor next(::openat(at.get(), parts[i].c_str(), kPathFlags));
            if (!next && errno == ENOENT) {
                missing.assign(parts.begin() + std::ptrdiff_t(i), parts.end());
                return at;
            }
            if (!next) failErrno("cannot read the registry ", registry_);
            struct stat st {};
            if (::fstat(next.get(), &st) != 0) failErrno("cannot read the registry ", registry_);
            if (S_ISLNK(st.st_mode)) {
                const std::string to = target(next.get(), path);
                std::string toShown;
                std::vector<std::string> toMissing;
                FileDescriptor reached = folders(start(to, at.get(), shown, toShown), toShown, partsOf(to), toMissing);
                judge(st, path, reached.get(), to);
                at = std::move(reached);
                shown = toShown;
                if (!toMissing.empty()) {
                    behindLink = true;
                    missing = std::move(toMissing);
                    missing.insert(missing.end(), parts.begin() + std::ptrdiff_t(i) + 1, parts.end());
                    return at;
                }
                continue;
            }
            if (!S_ISDIR(st.st_mode)) fail("cannot read the registry " + registry_, ENOTDIR);
            at = std::move(next);
            shown = path;
        }
        return at;
    }

    // The target a link holds, read from the link as opened.
    std::string target(int link, const std::string& path) {
        if (++links_ > kMaxLinks) fail("cannot follow the registry link " + registry_, ELOOP);
        struct stat st {};
        if (::fstat(link, &st) != 0) failErrno("cannot follow the registry link ", path);
        std::string to(size_t(st.st_size) + 256, '\0');
        const ssize_t n = ::readlinkat(link, "", to.data(), to.size());
        if (n < 0) failErrno("cannot follow the registry link ", path);
        to.resize(size_t(n));
        if (to.empty()) fail("cannot follow the registry link " + path, ENOENT);
        return to;
    }

    // As root, a link is followed only when root owns it, or when its owner
    // owns what it leads to (`reached`, open): a link that another user
    // planted cannot lead root to a file or folder of someone else. Other
    // users follow any link, which can lead them nowhere they could not go.
    void judge(const struct stat& link, const std::string& path, int reached, const std::string& to) const {
        if (!root_ || link.st_uid == 0) return;
        struct stat st {};
        if (::fstat(reached, &st) != 0) failErrno("cannot follow the registry link ", path);
        if (st.st_uid == link.st_uid) return;
        const std::string which = path == registry_ ? "the registry link " + path
                                                    : "the link " + path + " on the way to the registry " + registry_;
        throw RegistryError("cannot follow " + which + ": it belongs to " + whose(link.st_uid) + " and leads to " +
                            quotedInput(to) + ", which belongs to " + whose(st.st_uid) +
                            "; as root, a link is followed only when root owns it or the owner of what it leads to");
    }

    bool behindLink = false;  // a missing part was reached through a link

private:
    const std::string& registry_;
    const bool root_ = ::geteuid() == 0;
    int links_ = 0;
};

// The entry `name` of the folder, opened without following it; none when it
// does not exist.
FileDescriptor entryOf(int folder, const std::string& name, const std::string& shown) {
    FileDescriptor fd(::openat(folder, name.c_str(), kPathFlags));
    if (!fd && errno != ENOENT) failErrno("cannot read the registry ", shown);
    return fd;
}

bool isLink(int fd, struct stat& st, const std::string& shown) {
    if (::fstat(fd, &st) != 0) failErrno("cannot read the registry ", shown);
    return S_ISLNK(st.st_mode);
}

}  // namespace

Place locate(const std::string& registryPath) {
    checkFileName(registryPath);
    Walk walk(registryPath);
    Place p;
    p.path = registryPath;
    const size_t slash = registryPath.rfind('/');
    const std::string folderPart = slash == std::string::npos ? "" : registryPath.substr(0, slash + 1);
    std::string shown;
    p.folder = walk.folders(walk.start(registryPath, AT_FDCWD, "", shown), shown, partsOf(folderPart), p.missing);
    p.folderPath = shown.empty() ? "." : shown;
    p.name = lastPartOf(registryPath);
    // The file, and each link in its place in turn.
    FileDescriptor entry = p.missing.empty() ? entryOf(p.folder.get(), p.name, p.path) : FileDescriptor();
    struct stat st {};
    while (entry && isLink(entry.get(), st, p.path)) {
        const std::string to = walk.target(entry.get(), p.path);
        const std::string next = to[0] == '/' || p.path.find('/') == std::string::npos ? to : folderOf(p.path) + "/" + to;
        checkFileName(next, p.path);
        const size_t toSlash = to.rfind('/');
        std::string toShown;
        std::vector<std::string> missing;
        FileDescriptor folder =
            walk.folders(walk.start(to, p.folder.get(), shown, toShown), toShown,
                         partsOf(toSlash == std::string::npos ? "" : to.substr(0, toSlash + 1)), missing);
        const std::string name = lastPartOf(to);
        FileDescriptor reached = missing.empty() ? entryOf(folder.get(), name, next) : FileDescriptor();
        // What it leads to, or for a target not there yet its folder.
        walk.judge(st, p.path, reached ? reached.get() : folder.get(), to);
        p.folder = std::move(folder);
        p.folderPath = toShown.empty() ? "." : toShown;
        shown = toShown;
        p.name = name;
        p.link = registryPath;
        p.path = next;
        p.missing = std::move(missing);
        entry = std::move(reached);
    }
    p.missingBehindLink = walk.behindLink || (!p.link.empty() && !p.missing.empty());
    return p;
}

void makeFolders(Place& p) {
    if (p.missing.empty()) return;
    if (p.missingBehindLink) {
        const std::string folder = join(p.folderPath, p.missing.front());
        if (!p.link.empty())
            throw RegistryError("cannot create the registry " + p.path + ", to which the link " + p.link +
                                " points: the folder " + folder + " does not exist");
        throw RegistryError("cannot create the registry " + p.path + ": the folder " + folder +
                            ", to which a link on its way points, does not exist");
    }
    for (const std::string& part : p.missing) {
        const std::string path = join(p.folderPath, part);
        const bool made = ::mkdirat(p.folder.get(), part.c_str(), 0777) == 0;
        if (!made && errno != EEXIST) failErrno("cannot create the folder ", path);
        FileDescriptor next(::openat(p.folder.get(), part.c_str(), kPathFlags | O_DIRECTORY));
        if (!next) failErrno("cannot create the folder ", path);
        if (made && !takeOwner(next.get(), p.folder.get(), nullptr))
            failErrno("cannot create the folder ", path, ": cannot give it the owner and group of ", p.folderPath);
        p.folder = std::move(next);
        p.folderPath = path;
    }
    p.missing.clear();
}

}  // namespace platform::registry_detail
