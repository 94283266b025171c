/*
 * Holds one error description per thread; takeErrorInfo returns it and clears it, so a second take
 * returns an empty string.
 */
#include "platform/error_info.h"

#include <utility>

namespace platform {

namespace {
thread_local std::string description;
}

void setErrorInfo(std::string text) { description = std::move(text); }

std::string takeErrorInfo() { return std::exchange(description, std::string()); }

}  // namespace platform
