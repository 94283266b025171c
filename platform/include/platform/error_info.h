#pragma once
#include <string>

#include "platform/export.h"

namespace platform {

// Why a call that answers with a failed HResult failed, as an error-info
// object tells it: the callee sets the description on its thread before it
// returns the failure, the caller takes it after. One per thread, shared by
// every module that uses the platform library.
PLATFORM_API void setErrorInfo(std::string description);
// The description set last on this thread, which taking clears; empty when
// none was set.
PLATFORM_API std::string takeErrorInfo();

}  // namespace platform
