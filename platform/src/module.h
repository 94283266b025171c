#pragma once
// Server files that the loader maps through their open descriptors, and the
// paths they came from.
#include <sys/stat.h>

#include <string>

#include "platform/fd.h"

namespace platform::detail {

// The system loader maps a checked file by the name of its descriptor
// (/proc/self/fd/N), so that it maps the file checked whatever its path names
// meanwhile. It keeps that name among the module's names and hands the module
// out again for it; so the descriptor stays open, and its number taken, as
// long as a loaded module may carry the name.

// Takes over the descriptor of a checked file opened by `path` (absolute), of
// status `st`, and returns the name to load it by; a file held already keeps
// its first name.
std::string holdForLoading(FileDescriptor fd, const struct stat& st, const std::string& path);
// Gives up one hold of a name, after the module loaded by it was closed or
// failed to load; the descriptor goes when no loaded module carries the name.
void releaseHold(const std::string& name);
// The real path of the file behind a name from holdForLoading; empty for any
// other name.
std::string heldFile(const std::string& name);

}  // namespace platform::detail
