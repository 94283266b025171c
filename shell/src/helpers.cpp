/*
 * Provides host-side helpers that reset all 13 class flags, clear a variable's Read and Write
 * handling, and test a double for a non-finite value by its bits.
 */
#include "shell/helpers.h"

#include <bit>
#include <cstdint>

#include "platform/error.h"
#include "shell/server_ids.h"

namespace dd {

namespace {
constexpr int32_t ClassFlagCount = 13;
}

void ClearClassFlags(host::IHostKernel*, host::IHostComponentModel*, platform::Ref<host::IHostClassFlags>& ClassFlags) {
    auto& flags = platform::need(ClassFlags, TypeLibraryName);
    // Writes false to every flag index from 0 through 12.
    for (int32_t index = 0; index < ClassFlagCount; ++index) flags->SetFlag(index, platform::VFalse);
}

void ClearHandling(host::IHostKernel*, host::IHostComponentModel*, platform::Ref<host::IHostVariable>& Obj) {
    auto& variable = platform::need(Obj, TypeLibraryName);
    variable->SetHandling(host::HandlingFlag::Write, platform::VFalse);
    variable->SetHandling(host::HandlingFlag::Read, platform::VFalse);
}

platform::VBool IsNaNOrInfinity(double Value) {
    constexpr uint64_t exponent = 0x7FF0000000000000ull;
    // A value is non-finite exactly when all eleven exponent bits are set. NaN and both infinities
    // match; 1.0 does not.
    return platform::toVBool((std::bit_cast<uint64_t>(Value) & exponent) == exponent);
}

}  // namespace dd
