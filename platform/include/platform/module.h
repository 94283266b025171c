#pragma once
#include <string>

#include "platform/export.h"

namespace platform {

// The file of the loaded module (program or shared library) that holds the
// given address, and its folder. The folder has no trailing "/" except the
// root folder "/".
PLATFORM_API std::string moduleFile(const void* addressInModule);
PLATFORM_API std::string moduleFolder(const void* addressInModule);

}  // namespace platform
