#pragma once
// Logical shifts of the bit pattern of a Byte, Integer or Long variant, read
// back in the value's own type. A negative count shifts the other way; a
// count of 0 returns a copy of any value. Other subtypes raise 0x80070057
// "wrong data type" with the raising procedure as source.
#include <cstdint>

#include "platform/variant.h"

namespace dd::BinaryShift {

platform::Variant RShift(const platform::Variant& Value, int32_t Count);
platform::Variant LShift(const platform::Variant& Value, int32_t Count);

}  // namespace dd::BinaryShift
