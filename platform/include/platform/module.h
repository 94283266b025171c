#pragma once
#include <string>

#include "platform/export.h"

namespace platform {

// The file of the loaded module (program or shared library) that holds the
// given address, and its folder; empty when the system cannot say. The
// folder has no trailing "/" except the root folder "/". The program's own
// file is the one the system started (/proc/self/exe), never found from the
// name it was run by.
PLATFORM_API std::string moduleFile(const void* addressInModule);
PLATFORM_API std::string moduleFolder(const void* addressInModule);

// The real absolute path of the program this process runs, as the system
// tells it (/proc/self/exe). Throws std::system_error, saying why, when the
// system cannot tell: /proc does not show this process, or the file was
// removed.
PLATFORM_API std::string programFile();

// Whether /proc shows this process, through which the program's own file is
// found and server files are loaded: false where none is mounted, or the one
// mounted is another PID namespace's, in which this process has no entry.
PLATFORM_API bool procShowsThisProcess();

}  // namespace platform
