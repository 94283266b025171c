#include "platform/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

namespace platform {

RegistryError::~RegistryError() = default;

namespace {

std::string homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

bool sameName(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string reason(int err) { return std::generic_category().message(err); }

[[noreturn]] void fail(const std::string& what, int err) { throw RegistryError(what + ": " + reason(err)); }

// Fails with the reason in errno, read before the text is put together.
template <class... Parts>
[[noreturn]] void failErrno(const Parts&... parts) {
    const int err = errno;
    std::string what;
    (what += ... += parts);
    fail(what, err);
}

// A field as a message shows it: quoted, tab and line breaks visible.
std::string shown(const std::string& field) {
    std::string out = "\"";
    for (char c : field) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out + "\"";
}

// A field may hold neither the separator nor a line break.
void checkField(const std::string& field, const char* what) {
    if (field.find_first_of("\t\r\n") != std::string::npos)
        throw std::invalid_argument(std::string("the ") + what + " " + shown(field) +
                                    " holds a tab or a line break, which the registry cannot store");
}

void checkEntry(const RegistryEntry& e) {
    checkField(e.name, "class name");
    checkField(e.serverFile, "server file");
    checkField(e.threading, "threading model");
}

std::string lineOf(const RegistryEntry& e) {
    return e.clsid.str() + '\t' + e.name + '\t' + e.serverFile + '\t' + e.threading;
}

// The entry a line holds: four fields, the first a class id, none holding a
// carriage return.
std::optional<RegistryEntry> entryOf(const std::string& text) {
    std::vector<std::string> f;
    size_t start = 0;
    for (;;) {
        size_t tab = text.find('\t', start);
        f.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos || f.size() > 4) break;
        start = tab + 1;
    }
    RegistryEntry e;
    if (f.size() != 4 || !Guid::tryParse(f[0], e.clsid)) return std::nullopt;
    for (const auto& field : f)
        if (field.find('\r') != std::string::npos) return std::nullopt;
    e.name = f[1];
    e.serverFile = f[2];
    e.threading = f[3];
    return e;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names after following symbolic links in its last part.
struct Target {
    std::string path;
    std::string link;  // the registry path when it is a link, else empty
};

Target resolve(const std::string& path) {
    Target t{path, {}};
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(t.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return t;
        if (hops == 40) fail("cannot follow the registry link " + path, ELOOP);
        std::string to(size_t(st.st_size) + 256, '\0');
        ssize_t n = ::readlink(t.path.c_str(), to.data(), to.size());
        if (n < 0) failErrno("cannot follow the registry link ", t.path);
        to.resize(size_t(n));
        if (to.empty()) fail("cannot follow the registry link " + t.path, ENOENT);
        t.path = to[0] == '/' || t.path.find('/') == std::string::npos ? to : folderOf(t.path) + "/" + to;
        t.link = path;
    }
}

struct FileState {
    bool exists = false;
    struct stat st {};
    std::string bytes;
};

FileState readFile(const std::string& path) {
    FileState s;
    // Non-blocking, so that a named pipe in its place cannot hold us up.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return s;
        failErrno("cannot read the registry ", path);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &s.st) != 0) failErrno("cannot read the registry ", path);
    if (S_ISDIR(s.st.st_mode)) fail("cannot read the registry " + path, EISDIR);
    if (!S_ISREG(s.st.st_mode)) throw RegistryError("cannot read the registry " + path + ": not a regular file");
    s.exists = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failErrno("cannot read the registry ", path);
        if (n == 0) break;
        s.bytes.append(buf, size_t(n));
    }
    return s;
}

RegistryText readText(const std::string& path) { return RegistryText::parse(readFile(path).bytes, path); }

double lockTimeout() {
    if (const char* t = std::getenv("DD_PLATFORM_REGISTRY_LOCK_TIMEOUT"); t && *t) {
        char* end = nullptr;
        double s = std::strtod(t, &end);
        if (*end == '\0' && std::isfinite(s) && s >= 0) return s;
    }
    return 5;
}

// Serialises read-modify-write between processes through a lock file beside
// the registry file.
class WriteLock {
public:
    // Gives up with RegistryError when the lock cannot be taken in time.
    explicit WriteLock(const std::string& file) {
        std::string lockFile = file + ".lock";
        fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) failErrno("cannot lock the registry ", file, ": cannot open ", lockFile);
        double timeout = lockTimeout();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            if (err == EINTR) continue;
            if (err != EWOULDBLOCK) {
                ::close(fd_);
                fail("cannot lock the registry " + file + " through " + lockFile, err);
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::close(fd_);
                std::ostringstream msg;
                msg << "cannot lock the registry " << file << ": another process holds " << lockFile << "; gave up after "
                    << timeout << " s";
                throw RegistryError(msg.str());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~WriteLock() {
        if (fd_ >= 0) ::close(fd_);  // releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_ = -1;
};

void writeAll(int fd, const std::string& bytes, const std::string& tmp) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failErrno("cannot write ", tmp);
        done += size_t(n);
    }
}

// Replaces the file in one step, so that a reader sees the old or the new
// content, never a part; the old file's mode and owner carry over. The new
// content is on disk before the rename, the rename before we return.
void replaceFile(const std::string& path, const FileState& old, const std::string& bytes) {
    if (old.exists) {
        if (old.st.st_nlink > 1)
            throw RegistryError("cannot write the registry " + path + ": it has " + std::to_string(old.st.st_nlink) +
                                " hard links, and replacing it would part them");
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) failErrno("cannot write the registry ", path);
    }
    static std::atomic<unsigned> counter{0};
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        // An existing file starts private and takes the old mode below; a new one
        // gets the usual mode under the umask.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old.exists ? 0600 : 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) failErrno("cannot write the registry ", path, ": cannot create ", tmp);
    }
    try {
        if (old.exists) {
            struct stat st {};
            if (::fstat(fd, &st) != 0) failErrno("cannot write ", tmp);
            if ((st.st_uid != old.st.st_uid || st.st_gid != old.st.st_gid) && ::fchown(fd, old.st.st_uid, old.st.st_gid) != 0)
                failErrno("cannot keep the owner and group of the registry ", path);
            if ((st.st_mode & 07777) != (old.st.st_mode & 07777) && ::fchmod(fd, old.st.st_mode & 07777) != 0)
                failErrno("cannot keep the mode of the registry ", path);
        }
        writeAll(fd, bytes, tmp);
        if (::fsync(fd) != 0) failErrno("cannot write ", tmp);
        int c = ::close(fd);
        fd = -1;
        if (c != 0) failErrno("cannot write ", tmp);
        if (::rename(tmp.c_str(), path.c_str()) != 0) failErrno("cannot replace the registry ", path);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    std::string folder = folderOf(path);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) failErrno("replaced the registry ", path, " but cannot flush its folder");
    int r = ::fsync(dir);
    int err = errno;
    ::close(dir);
    if (r != 0 && err != EINVAL) fail("replaced the registry " + path + " but cannot flush its folder", err);
}

// Creates the folders of a registry file that is to be created.
void makeFolder(const Target& t) {
    std::string folder = folderOf(t.path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return;
    if (errno != ENOENT) failErrno("cannot create the registry ", t.path, " in ", folder);
    if (!t.link.empty())
        throw RegistryError("cannot create the registry " + t.path + ", to which the link " + t.link + " points: the folder " +
                            folder + " does not exist");
    for (size_t at = folder[0] == '/' ? 1 : 0;;) {
        size_t slash = folder.find('/', at);
        std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) failErrno("cannot create the folder ", part);
        if (slash == std::string::npos) return;
        at = slash + 1;
    }
}

}  // namespace

RegistryText RegistryText::parse(const std::string& bytes, const std::string& file) {
    RegistryText r;
    if (size_t nul = bytes.find('\0'); nul != std::string::npos)
        throw RegistryError("cannot parse the registry " + file + ": a NUL byte at offset " + std::to_string(nul) +
                            " (no text file)");
    std::map<Guid, size_t> seen;  // class id, line number
    for (size_t start = 0; start < bytes.size();) {
        size_t nl = bytes.find('\n', start);
        Line line;
        if (nl == std::string::npos) {
            // A carriage return at the very end is a CRLF that lost its LF.
            line.text = bytes.substr(start);
            if (line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r";
            }
            start = bytes.size();
        } else {
            line.text = bytes.substr(start, nl - start);
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            start = nl + 1;
        }
        line.entry = entryOf(line.text);
        size_t number = r.lines_.size() + 1;
        if (line.entry) {
            auto [it, added] = seen.emplace(line.entry->clsid, number);
            if (!added)
                throw RegistryError("cannot parse the registry " + file + ": line " + std::to_string(number) +
                                    " repeats the class id " + it->first.str() + " of line " + std::to_string(it->second));
        }
        r.lines_.push_back(std::move(line));
    }
    return r;
}

std::string RegistryText::str() const {
    std::string out;
    for (const auto& l : lines_) out += l.text + l.end;
    return out;
}

std::vector<RegistryEntry> RegistryText::entries() const {
    std::vector<RegistryEntry> out;
    for (const auto& l : lines_)
        if (l.entry) out.push_back(*l.entry);
    return out;
}

bool RegistryText::put(const RegistryEntry& entry) {
    checkEntry(entry);
    for (auto& l : lines_) {
        if (!l.entry || l.entry->clsid != entry.clsid) continue;
        if (*l.entry == entry) return false;
        l.text = lineOf(entry);
        l.entry = entry;
        return true;
    }
    // A new line ends like the last line that has a whole end; the last line
    // gets its end first when it has none or half of a CRLF.
    std::string end = !lines_.empty() && lines_.back().end == "\r" ? "\r\n" : "\n";
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->end == "\n" || it->end == "\r\n") {
            end = it->end;
            break;
        }
    if (!lines_.empty()) {
        Line& last = lines_.back();
        if (last.end.empty()) last.end = end;
        if (last.end == "\r") last.end = "\r\n";
    }
    lines_.push_back({lineOf(entry), end, entry});
    return true;
}

bool RegistryText::remove(const Guid& clsid) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.entry && l.entry->clsid == clsid; });
    if (it == lines_.end()) return false;
    lines_.erase(it);
    return true;
}

std::string registryPath() {
    if (const char* p = std::getenv("DD_PLATFORM_REGISTRY"); p && *p) return p;
    return homeFolder() + "/.ddplatform/registry";
}

size_t registryUpdate(const std::vector<RegistryEntry>& add, const std::vector<Guid>& remove) {
    for (const auto& e : add) checkEntry(e);
    Target target = resolve(registryPath());
    // A first look, before the lock: a registry that cannot be read or parsed
    // says so now, and one that does not exist has nothing to remove.
    FileState old = readFile(target.path);
    RegistryText::parse(old.bytes, target.path);
    if (!old.exists && add.empty()) return 0;
    if (!add.empty()) makeFolder(target);

    WriteLock lock(target.path);
    old = readFile(target.path);
    RegistryText text = RegistryText::parse(old.bytes, target.path);
    bool changed = false;
    size_t removed = 0;
    for (const auto& id : remove)
        if (text.remove(id)) ++removed;
    for (const auto& e : add) changed = text.put(e) || changed;
    if (!changed && removed == 0) return 0;
    replaceFile(target.path, old, text.str());
    return removed;
}

void registryAdd(const RegistryEntry& entry) { registryUpdate({entry}, {}); }

bool registryRemove(const Guid& clsid) { return registryUpdate({}, {clsid}) > 0; }

std::vector<RegistryEntry> registryEntries() { return readText(registryPath()).entries(); }

std::optional<RegistryEntry> registryFind(const Guid& clsid) {
    for (auto& e : registryEntries())
        if (e.clsid == clsid) return e;
    return std::nullopt;
}

std::optional<RegistryEntry> registryFindByName(const std::string& name) {
    for (auto& e : registryEntries())
        if (sameName(e.name, name)) return e;
    return std::nullopt;
}

}  // namespace platform
