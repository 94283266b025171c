#pragma once
// An open file descriptor that is closed when its holder goes.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

namespace platform {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    // Closes the descriptor now; 0, or -1 with errno set when close failed
    // (a write that did not reach the file may show only here).
    int close() {
        if (fd_ < 0) return 0;
        return ::close(std::exchange(fd_, -1));
    }
    // Closes any descriptor held, ignoring the result, and holds fd.
    void reset(int fd = -1) {
        // Only a descriptor whose writes were checked by close() matters, and
        // its holder calls close(); here nothing is left to report.
        if (fd_ >= 0) static_cast<void>(::close(fd_));
        fd_ = fd;
    }
    // Hands the descriptor over without closing it.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// Reads fd from where it stands to its end, appending to out; false with
// errno set when a read fails, EFBIG when the file holds more than `limit`
// bytes (out then holds the first limit + 1 of them at most) and ENOMEM when
// the memory runs out.
inline bool readAll(int fd, std::string& out, size_t limit = SIZE_MAX) {
    char buffer[65536];
    size_t total = 0;
    try {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                if (errno != EINTR) return false;
                continue;
            }
            const size_t take = std::min(size_t(n), limit - total + (limit == SIZE_MAX ? 0 : 1));
            out.append(buffer, take);
            total += size_t(n);
            if (total > limit) {
                errno = EFBIG;
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
}

}  // namespace platform
