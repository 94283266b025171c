#include "platform/module.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace platform {

std::string moduleFile(const void* addressInModule) {
    Dl_info info{};
    if (!dladdr(addressInModule, &info) || !info.dli_fname || !*info.dli_fname) return {};
    char buf[PATH_MAX];
    if (!realpath(info.dli_fname, buf)) return info.dli_fname;
    return buf;
}

std::string moduleFolder(const void* addressInModule) {
    std::string file = moduleFile(addressInModule);
    auto slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace platform
