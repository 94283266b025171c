// The registry's place: the folder that holds the registry file, open, and the
// file's name there, reached one part of the path at a time so that each link
// and folder on the way is judged on what was opened, never on a name looked
// up again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "registry_internal.h"

namespace platform::registry_detail {

namespace {

constexpr int kMaxLinks = 40;
constexpr size_t kMaxTarget = 1 << 20;  // far beyond any path the system takes
constexpr int kPathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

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
    if (link.empty()) throw RegistryError("cannot use " + the("path " + quotedInput(path)) + ": " + why);
    throw RegistryError("cannot follow " + the("link " + link) + " to " + quotedInput(path) + ": " + why);
}

// Fails for the error in errno, met in the folder `folder` (shown as `shown`)
// on the way to `subjectPath`: where it may not be entered, with what to do.
[[noreturn]] void denied(int folder, const std::string& shown, const std::string& subjectPath) {
    const int err = errno;
    const std::string what = "cannot read " + the(subjectPath);
    Lacking lacking{err, {}, shown.empty() ? "." : shown, "x"};
    if (err != EACCES || ::fstat(folder, &lacking.st) != 0) fail(what, err);
    throw FolderDenied(what + ": cannot enter the folder " + lacking.path, lacking);
}

// One walk from the registry path to its place, counting the links it follows.
class Walk {
public:
    explicit Walk(const std::string& registry) : registry_(registry) {}

    // Where `path` starts: "/" when it is absolute, else the folder `from`
    // (AT_FDCWD: the current folder). Its path as shown in `shown`. A folder
    // opened here is on the way; `from` was judged when it was reached.
    FileDescriptor start(const std::string& path, int from, const std::string& fromShown, std::string& shown) {
        FileDescriptor fd;
        const bool absolute = !path.empty() && path.front() == '/';
        if (absolute) {
            fd.reset(::open("/", kPathFlags | O_DIRECTORY));
            shown = "/";
        } else {
            fd.reset(from == AT_FDCWD ? ::open(".", kPathFlags | O_DIRECTORY) : ::fcntl(from, F_DUPFD_CLOEXEC, 0));
            shown = fromShown;
        }
        const std::string folder = shown.empty() ? "." : shown;
        if (!fd) failErrno("cannot read ", the(registry_), ": cannot open the folder ", folder);
        if (absolute || from == AT_FDCWD) ensureTrusted(fd.get(), Step::folder, folder, registry_);
        return fd;
    }

    // The folder reached from `at` through `parts`, each link and folder
    // judged as it is opened; `shown` goes along. A part that does not exist
    // ends the walk: it and the parts after it are put in `missing`.
    FileDescriptor folders(FileDescriptor at, std::string& shown, const std::vector<std::string>& parts,
                           std::vector<std::string>& missing) {
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string path = join(shown, parts[i]);
            FileDescriptor next(::openat(at.get(), parts[i].c_str(), kPathFlags));
            if (!next && errno == ENOENT) {
                missing.assign(parts.begin() + std::ptrdiff_t(i), parts.end());
                return at;
            }
            if (!next) denied(at.get(), shown, registry_);
            struct stat st {};
            if (::fstat(next.get(), &st) != 0) failErrno("cannot read ", the(registry_));
            if (S_ISLNK(st.st_mode)) {
                ensureTrusted(st, Step::link, path, registry_);
                const std::string to = target(next.get(), path);
                std::string toShown;
                std::vector<std::string> toMissing;
                at = folders(start(to, at.get(), shown, toShown), toShown, partsOf(to), toMissing);
                shown = toShown;
                if (!toMissing.empty()) {
                    behindLink = true;
                    missing = std::move(toMissing);
                    missing.insert(missing.end(), parts.begin() + std::ptrdiff_t(i) + 1, parts.end());
                    return at;
                }
                continue;
            }
            if (!S_ISDIR(st.st_mode)) fail("cannot read " + the(registry_), ENOTDIR);
            ensureTrusted(st, Step::folder, path, registry_);
            at = std::move(next);
            shown = path;
        }
        return at;
    }

    // The target a link holds, read from the link as opened.
    std::string target(int link, const std::string& path) {
        if (++links_ > kMaxLinks) fail("cannot follow " + the("link " + registry_), ELOOP);
        struct stat st {};
        if (::fstat(link, &st) != 0) failErrno("cannot follow ", the("link " + path));
        // The size that fstat tells may be short (links of /proc tell 0): a
        // target that fills the buffer is read again with a larger one.
        std::string to;
        for (size_t size = size_t(st.st_size) + 256;; size *= 2) {
            to.assign(size, '\0');
            const ssize_t n = ::readlinkat(link, "", to.data(), to.size());
            if (n < 0) failErrno("cannot follow ", the("link " + path));
            if (size_t(n) < size) {
                to.resize(size_t(n));
                break;
            }
            if (size > kMaxTarget) fail("cannot follow " + the("link " + path), ENAMETOOLONG);
        }
        if (to.empty()) fail("cannot follow " + the("link " + path), ENOENT);
        return to;
    }

    bool behindLink = false;  // a missing part was reached through a link

private:
    const std::string& registry_;
    int links_ = 0;
};

// The entry `name` of the folder (shown as `folderShown`), opened without
// following it; none when it does not exist.
FileDescriptor entryOf(int folder, const std::string& folderShown, const std::string& name, const std::string& shown) {
    FileDescriptor fd(::openat(folder, name.c_str(), kPathFlags));
    if (!fd && errno != ENOENT) denied(folder, folderShown, shown);
    return fd;
}

bool isLink(int fd, struct stat& st, const std::string& shown) {
    if (::fstat(fd, &st) != 0) failErrno("cannot read ", the(shown));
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
    FileDescriptor entry = p.missing.empty() ? entryOf(p.folder.get(), p.folderPath, p.name, p.path) : FileDescriptor();
    struct stat st {};
    while (entry && isLink(entry.get(), st, p.path)) {
        ensureTrusted(st, Step::link, p.path, registryPath);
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
        const std::string folderPath = toShown.empty() ? "." : toShown;
        FileDescriptor reached = missing.empty() ? entryOf(folder.get(), folderPath, name, next) : FileDescriptor();
        p.folder = std::move(folder);
        p.folderPath = folderPath;
        shown = toShown;
        p.name = name;
        p.link = registryPath;
        p.path = next;
        p.missing = std::move(missing);
        entry = std::move(reached);
    }
    p.missingBehindLink = walk.behindLink || (!p.link.empty() && !p.missing.empty());
    if (p.missing.empty()) ensureTrusted(p.folder.get(), Step::ownFolder, p.folderPath, p.path);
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
    // Every folder to be made is known before the first is: a ".." would
    // leave one of them for what lies beyond, judged only once it is made.
    if (const auto back = std::find(p.missing.begin(), p.missing.end(), ".."); back != p.missing.end()) {
        std::string folder = p.folderPath;
        for (auto it = p.missing.begin(); it != back; ++it) folder = join(folder, *it);
        const auto mkdir = commandOn("mkdir -p", folder);
        throw RegistryError("cannot create the registry " + p.path + ": its path goes back ('..') out of the folder " +
                            folder + ", which does not exist; create it first" +
                            (mkdir ? ", e.g. (umask 022; " + *mkdir + ")" : " (" + noCommandFor(folder) + ")") +
                            ", or set DD_PLATFORM_REGISTRY to a path without '..'");
    }
    for (size_t i = 0; i < p.missing.size(); ++i) {
        const std::string& part = p.missing[i];
        const std::string path = join(p.folderPath, part);
        if (::mkdirat(p.folder.get(), part.c_str(), 0755) != 0 && errno != EEXIST) {
            Lacking folder{errno, {}, p.folderPath, "wx"};
            if (folder.err != EACCES || ::fstat(p.folder.get(), &folder.st) != 0) fail("cannot create the folder " + path, folder.err);
            throw RegistryError("cannot create the folder " + path + ": " + reason(folder.err) + "; " + deniedRemedy({folder}));
        }
        if (afterMakingFolderForTests) afterMakingFolderForTests();
        // What has the name now, made by us or not, is judged as any folder.
        FileDescriptor next(::openat(p.folder.get(), part.c_str(), kPathFlags | O_DIRECTORY));
        if (!next) failErrno("cannot create the folder ", path);
        const bool own = i + 1 == p.missing.size();
        ensureTrusted(next.get(), own ? Step::ownFolder : Step::folder, path, p.path);
        p.folder = std::move(next);
        p.folderPath = path;
    }
    p.missing.clear();
}

bool stillLeadsTo(const Place& place) {
    const Place now = locate(place.registryPath());
    struct stat was {}, is {};
    return now.missing.empty() && place.missing.empty() && now.name == place.name &&
           ::fstat(place.folder.get(), &was) == 0 && ::fstat(now.folder.get(), &is) == 0 && was.st_dev == is.st_dev &&
           was.st_ino == is.st_ino;
}

std::string realPathOf(const Place& place) {
    const std::string name = "/proc/self/fd/" + std::to_string(place.folder.get());
    std::string folder(PATH_MAX, '\0');
    const ssize_t n = ::readlink(name.c_str(), folder.data(), folder.size());
    const int err = n < 0 ? errno : ENOENT;
    if (n <= 0 || size_t(n) >= folder.size() || folder.front() != '/')
        fail("cannot read the registry " + place.path + ": cannot tell the real path of its folder " + place.folderPath, err);
    folder.resize(size_t(n));
    for (const std::string& part : place.missing) folder = join(folder, part);
    return join(folder, place.name);
}

}  // namespace platform::registry_detail
