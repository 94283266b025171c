// A library that tells when it is loaded: its constructor creates the file
// that DD_TEST_LOADED_MARKER names. The tests register it where no server may
// be loaded, so that loading it shows.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void markLoaded() {
    const char* path = std::getenv("DD_TEST_LOADED_MARKER");
    if (!path || !*path) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) static_cast<void>(::close(fd));  // the file's existence is the whole message
}

}  // namespace
