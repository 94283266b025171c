#include "platform/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

#include "platform/fd.h"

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

bool allDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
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

// A text as a message shows it: quoted, tabs, line breaks and NUL bytes visible.
std::string shown(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\0') out += "\\0";
        else out += c;
    }
    return out + "\"";
}

// A field may hold neither the separator, nor a line break, nor a NUL byte,
// which makes the reader refuse the whole file.
void checkField(const std::string& field, const char* what) {
    const char* holds = field.find_first_of("\t\r\n") != std::string::npos ? "a tab or a line break"
                        : field.find('\0') != std::string::npos            ? "a NUL byte"
                                                                           : nullptr;
    if (holds)
        throw std::invalid_argument(std::string("the ") + what + " " + shown(field) + " holds " + holds +
                                    ", which the registry cannot store");
}

void checkEntry(const RegistryEntry& e) {
    checkField(e.name, "class name");
    checkField(e.serverFile, "server file");
    checkField(e.threading, "threading model");
}

std::string lineOf(const RegistryEntry& e) {
    return e.clsid.str() + '\t' + e.name + '\t' + e.serverFile + '\t' + e.threading;
}

// "lines 2 and 5", "lines 2, 5 and 9".
std::string linesText(const std::vector<size_t>& lines) {
    std::string out = "lines";
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i == 0 ? " " : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
    return out;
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

std::string lastPartOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A path whose last part is empty, "." or ".." names a folder: refused before
// anything is created. `link` is the link that points to it, if any.
void checkFileName(const std::string& path, const std::string& link = {}) {
    const std::string last = lastPartOf(path);
    if (!last.empty() && last != "." && last != "..") return;
    const std::string why = (last.empty() ? std::string("its last part is empty") : "its last part is " + shown(last)) +
                            ", so it names a folder, not a file";
    if (link.empty()) throw RegistryError("cannot use the registry path " + shown(path) + ": " + why);
    throw RegistryError("cannot follow the registry link " + link + " to " + shown(path) + ": " + why);
}

std::string registryFile() {
    std::string path = registryPath();
    checkFileName(path);
    return path;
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
        const std::string from = t.path;
        t.path = to[0] == '/' || t.path.find('/') == std::string::npos ? to : folderOf(t.path) + "/" + to;
        t.link = path;
        checkFileName(t.path, from);
    }
}

// A file's extended attributes (its ACL among them): names and values.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Calls get(buffer, size) as the *xattr calls take them, first for the size,
// until the bytes fit; false with errno set when it fails.
template <class Get>
bool readSized(Get get, std::string& out) {
    for (;;) {
        ssize_t n = get(nullptr, 0);
        if (n < 0) return false;
        out.assign(size_t(n), '\0');
        if (n == 0) return true;
        n = get(out.data(), out.size());
        if (n >= 0) {
            out.resize(size_t(n));
            return true;
        }
        if (errno != ERANGE) return false;  // ERANGE: it grew meanwhile
    }
}

Attributes attributesOf(int fd, const std::string& file) {
    Attributes out;
    std::string names;
    if (!readSized([&](char* b, size_t n) { return ::flistxattr(fd, b, n); }, names)) {
        if (errno == ENOTSUP) return out;
        failErrno("cannot read the extended attributes of ", file);
    }
    for (size_t at = 0; at < names.size();) {
        std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value;
        if (!readSized([&](char* b, size_t n) { return ::fgetxattr(fd, name.c_str(), b, n); }, value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            failErrno("cannot read the extended attribute ", name, " of ", file);
        }
        out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

struct FileState {
    bool exists = false;
    struct stat st {};
    std::string bytes;
    Attributes attributes;  // read when asked for
};

FileState readFile(const std::string& path, bool attributes = false) {
    FileState s;
    // Non-blocking, so that a named pipe in its place cannot hold us up.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) {
        if (errno == ENOENT) return s;
        failErrno("cannot read the registry ", path);
    }
    if (::fstat(fd.get(), &s.st) != 0) failErrno("cannot read the registry ", path);
    if (S_ISDIR(s.st.st_mode)) fail("cannot read the registry " + path, EISDIR);
    if (!S_ISREG(s.st.st_mode)) throw RegistryError("cannot read the registry " + path + ": not a regular file");
    s.exists = true;
    if (!readAll(fd.get(), s.bytes)) failErrno("cannot read the registry ", path);
    if (attributes) s.attributes = attributesOf(fd.get(), "the registry " + path);
    return s;
}

RegistryText readText(const std::string& path) { return RegistryText::parse(readFile(path).bytes, path); }

// DD_PLATFORM_REGISTRY_LOCK_TIMEOUT: seconds in decimal digits with an
// optional fraction (no sign, exponent or blank), from 0 to a day.
struct LockTimeout {
    double seconds;
    std::string text;
};

LockTimeout lockTimeout() {
    constexpr const char* kName = "DD_PLATFORM_REGISTRY_LOCK_TIMEOUT";
    constexpr double kDay = 86400;
    const char* value = std::getenv(kName);
    if (!value || !*value) return {5, "5"};
    const std::string text = value;
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot), fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    bool ok = !(whole.empty() && fraction.empty()) && allDigits(whole) && allDigits(fraction);
    double seconds = 0;
    for (size_t i = 0; ok && i < whole.size(); ++i) {
        seconds = seconds * 10 + (whole[i] - '0');
        ok = seconds <= kDay;
    }
    double unit = 1;
    for (size_t i = 0; ok && i < fraction.size(); ++i) {
        unit /= 10;
        seconds += (fraction[i] - '0') * unit;
    }
    if (!ok || seconds > kDay)
        throw RegistryError(std::string("the registry's lock timeout ") + kName + "=" + shown(text) +
                            " is no number of seconds from 0 to 86400 in decimal digits (such as 5 or 0.5)");
    return {seconds, text};
}

// Whether a file of ours may be given this owner and group (the group is left
// to fchown to judge).
bool mayGiveOwner(const struct stat& st) { return ::geteuid() == 0 || ::geteuid() == st.st_uid; }

// Refuses a registry that we could not replace, before anything is created.
void checkWritable(const std::string& path, const FileState& file) {
    const std::string folder = folderOf(path);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        failErrno("cannot write the registry ", path, ": cannot create files in ", folder);
    if (!file.exists) return;
    if (file.st.st_nlink > 1)
        throw RegistryError("cannot write the registry " + path + ": it has " + std::to_string(file.st.st_nlink) +
                            " hard links, and replacing it would part them");
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) failErrno("cannot write the registry ", path);
    if (!mayGiveOwner(file.st))
        throw RegistryError("cannot write the registry " + path + ": it belongs to uid " + std::to_string(file.st.st_uid) +
                            ", and a new copy made by uid " + std::to_string(::geteuid()) + " cannot keep that owner");
}

// The lock file beside the registry, opened without blocking: anything but a
// regular file is refused. One that we make can be opened by every user who
// may write the registry: mode 0644 whatever the umask, and the registry's
// owner and group where we may give them (as root; only root and the owner
// get this far, see checkWritable).
FileDescriptor openLockFile(const std::string& file, const std::string& lockFile, const FileState& registry) {
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0;; ++attempt) {
        FileDescriptor fd(::open(lockFile.c_str(), flags | O_CREAT | O_EXCL, 0644));
        const bool made = bool(fd);
        if (!fd && errno == EEXIST) fd.reset(::open(lockFile.c_str(), flags));
        if (!fd) {
            if (errno == ENOENT && attempt < 10) continue;  // removed in between, or a dangling link
            const int err = errno;
            std::string whose;
            struct stat st {};
            if (err == EACCES && ::stat(lockFile.c_str(), &st) == 0) {
                char mode[8];
                std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
                whose = " (it belongs to uid " + std::to_string(st.st_uid) + " and has mode " + mode + ")";
            }
            fail("cannot lock the registry " + file + ": cannot open " + lockFile + whose, err);
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) failErrno("cannot lock the registry ", file, ": ", lockFile);
        if (!S_ISREG(st.st_mode))
            throw RegistryError("cannot lock the registry " + file + ": " + lockFile + " is not a regular file");
        if (made) {
            if (::fchmod(fd.get(), 0644) != 0) failErrno("cannot lock the registry ", file, ": cannot share ", lockFile);
            if (registry.exists && (st.st_uid != registry.st.st_uid || st.st_gid != registry.st.st_gid) &&
                ::fchown(fd.get(), registry.st.st_uid, registry.st.st_gid) != 0) {
                // The mode alone lets the owner open it.
            }
        }
        return fd;
    }
}

// Serialises read-modify-write between processes through a lock file beside
// the registry file.
class WriteLock {
public:
    // Gives up with RegistryError when the lock cannot be taken in time.
    WriteLock(const std::string& file, const FileState& registry, const LockTimeout& timeout) {
        const std::string lockFile = file + ".lock";
        fd_ = openLockFile(file, lockFile, registry);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout.seconds);
        while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            if (err == EINTR) continue;
            if (err != EWOULDBLOCK) fail("cannot lock the registry " + file + " through " + lockFile, err);
            if (std::chrono::steady_clock::now() >= deadline)
                throw RegistryError("cannot lock the registry " + file + ": another process holds " + lockFile +
                                    "; gave up after " + timeout.text + " s");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    FileDescriptor fd_;  // closing it releases the lock
};

// The process id in the name of a copy, "PID.N" after "REGISTRY.tmp.".
std::optional<pid_t> writerOf(const std::string& rest) {
    const size_t dot = rest.find('.');
    if (dot == 0 || dot > 9 || dot == std::string::npos || dot + 1 == rest.size()) return std::nullopt;
    const std::string pid = rest.substr(0, dot);
    if (!allDigits(pid) || !allDigits(rest.substr(dot + 1))) return std::nullopt;
    return pid_t(std::stol(pid));
}

// Removes the copies that writers which are gone left beside the registry
// (killed between creating and renaming theirs). Runs under the lock; best
// effort: a folder that cannot be listed keeps them.
void removeStaleCopies(const std::string& path) {
    const std::string prefix = lastPartOf(path) + ".tmp.";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::optional<pid_t> pid = writerOf(name.substr(prefix.size()));
        if (pid && *pid > 0 && *pid != ::getpid() && ::kill(*pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

void writeAll(int fd, const std::string& bytes, const std::string& tmp) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failErrno("cannot write ", tmp);
        done += size_t(n);
    }
}

// Gives the new copy the old file's owner and group, then its extended
// attributes (and only those: an ACL inherited from the folder goes), then its
// mode: chown clears the set-id bits, and the mode set after the ACL makes the
// ACL's mask the old group bits, which it was.
void keepAttributes(int fd, const std::string& tmp, const std::string& path, const FileState& old) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) failErrno("cannot write ", tmp);
    if ((st.st_uid != old.st.st_uid || st.st_gid != old.st.st_gid) && ::fchown(fd, old.st.st_uid, old.st.st_gid) != 0)
        failErrno("cannot keep the owner and group of the registry ", path);
    const Attributes now = attributesOf(fd, tmp);
    for (const auto& attribute : now) {
        const std::string& name = attribute.first;
        const bool kept = std::any_of(old.attributes.begin(), old.attributes.end(), [&](const auto& a) { return a.first == name; });
        if (!kept && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
            failErrno("cannot write the registry ", path, ": cannot drop the extended attribute ", name,
                      " that its new copy took from the folder");
    }
    for (const auto& attribute : old.attributes) {
        if (std::find(now.begin(), now.end(), attribute) != now.end()) continue;
        const auto& [name, value] = attribute;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            failErrno("cannot keep the extended attribute ", name, " of the registry ", path);
    }
    if (::fchmod(fd, old.st.st_mode & 07777) != 0) failErrno("cannot keep the mode of the registry ", path);
}

// Replaces the file in one step, so that a reader sees the old or the new
// content, never a part; the old file's owner, group, extended attributes and
// mode carry over. The new content is on disk before the rename; once it is
// in place nothing reports failure: flushing the folder is best effort (a
// folder we may write but not read cannot be opened for it).
void replaceFile(const std::string& path, const FileState& old, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    std::string tmp;
    FileDescriptor fd;
    for (int attempt = 0; !fd; ++attempt) {
        tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        // An existing file starts private and takes the old mode below; a new one
        // gets the usual mode under the umask.
        fd.reset(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old.exists ? 0600 : 0666));
        if (!fd && (errno != EEXIST || attempt == 100)) failErrno("cannot write the registry ", path, ": cannot create ", tmp);
    }
    try {
        if (old.exists) keepAttributes(fd.get(), tmp, path, old);
        writeAll(fd.get(), bytes, tmp);
        if (::fsync(fd.get()) != 0) failErrno("cannot write ", tmp);
        if (fd.close() != 0) failErrno("cannot write ", tmp);
        if (::rename(tmp.c_str(), path.c_str()) != 0) failErrno("cannot replace the registry ", path);
    } catch (...) {
        fd.reset();
        ::unlink(tmp.c_str());
        throw;
    }
    FileDescriptor dir(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir && ::fsync(dir.get()) != 0) {
        // Best effort, see above.
    }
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

// The registry's bytes with the request applied.
struct Change {
    RegistryText text;
    bool changed = false;
    size_t removed = 0;
};

Change applied(const FileState& file, const std::string& path, const std::vector<RegistryEntry>& add,
               const std::vector<Guid>& remove) {
    Change c{RegistryText::parse(file.bytes, path)};
    for (const auto& id : remove)
        if (c.text.remove(id)) ++c.removed;
    for (const auto& e : add) c.changed = c.text.put(e) || c.changed;
    c.changed = c.changed || c.removed > 0;
    return c;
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

std::vector<std::pair<size_t, RegistryEntry>> RegistryText::entriesNamed(const std::string& name) const {
    std::vector<std::pair<size_t, RegistryEntry>> out;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].entry && sameName(lines_[i].entry->name, name)) out.emplace_back(i + 1, *lines_[i].entry);
    return out;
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
    const LockTimeout timeout = lockTimeout();
    const Target target = resolve(registryFile());
    // A first look, without the lock: a request that changes nothing is done,
    // and a registry that cannot be read, parsed or replaced says so before
    // anything is created.
    FileState old = readFile(target.path);
    if (!applied(old, target.path, add, remove).changed) return 0;
    if (!old.exists) makeFolder(target);
    checkWritable(target.path, old);

    WriteLock lock(target.path, old, timeout);
    old = readFile(target.path, true);
    Change change = applied(old, target.path, add, remove);
    if (!change.changed) return 0;
    checkWritable(target.path, old);
    removeStaleCopies(target.path);
    replaceFile(target.path, old, change.text.str());
    return change.removed;
}

void registryAdd(const RegistryEntry& entry) { registryUpdate({entry}, {}); }

bool registryRemove(const Guid& clsid) { return registryUpdate({}, {clsid}) > 0; }

std::vector<RegistryEntry> registryEntries() { return readText(registryFile()).entries(); }

std::optional<RegistryEntry> registryFind(const Guid& clsid) {
    for (auto& e : registryEntries())
        if (e.clsid == clsid) return e;
    return std::nullopt;
}

namespace {

std::string nameOnLines(const std::string& name, const std::vector<std::pair<size_t, RegistryEntry>>& named) {
    std::vector<size_t> lines;
    for (const auto& n : named) lines.push_back(n.first);
    return "the class name " + shown(name) + " is on " + linesText(lines);
}

}  // namespace

std::optional<RegistryEntry> registryFindByName(const std::string& name) {
    const std::string file = registryFile();
    const auto named = readText(file).entriesNamed(name);
    if (named.empty()) return std::nullopt;
    if (named.size() > 1)
        throw RegistryError("cannot choose a class in the registry " + file + ": " + nameOnLines(name, named) +
                            ", and which of them counts is unclear");
    return named.front().second;
}

std::vector<std::string> registryNameClashes(const std::vector<Guid>& clsids) {
    const std::string file = registryFile();
    const RegistryText text = readText(file);
    std::vector<std::string> out;
    for (const auto& id : clsids)
        for (const auto& e : text.entries()) {
            if (e.clsid != id) continue;
            const auto named = text.entriesNamed(e.name);
            if (named.size() > 1) out.push_back(nameOnLines(e.name, named) + " of the registry " + file);
        }
    return out;
}

}  // namespace platform
