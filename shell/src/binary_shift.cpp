/*
 * Implements RShift and LShift for Byte, Integer and Long variants as logical shifts on the
 * unsigned bit pattern of the same width. A negative count shifts the other way, and any other
 * type raises an invalid-argument error naming the entry point.
 */
#include "shell/binary_shift.h"

#include <limits>

#include "platform/error.h"
#include "shell/server_ids.h"

namespace dd::BinaryShift {
namespace {

using platform::Variant;
using platform::VarType;

enum class Direction { Right, Left };

const char* sourceOf(Direction d) { return d == Direction::Right ? "BinaryShift.RShift" : "BinaryShift.LShift"; }

// The value's bit pattern shifted logically by count (1 or more): zeros enter,
// bits leaving the width are lost.
template <class Unsigned>
Unsigned shifted(Unsigned pattern, int32_t count, Direction d) {
    // A count of the full width or more gives 0, because shifting by the width is undefined in
    // C++; a Byte shifted by 8 gives 0.
    if (count >= std::numeric_limits<Unsigned>::digits) return 0;
    return Unsigned(d == Direction::Right ? pattern >> count : pattern << count);
}

Variant shift(const Variant& value, int32_t count, Direction d) {
    if (count < 0) {
        // Negating INT32_MIN would overflow, so it raises an overflow error instead.
        if (count == std::numeric_limits<int32_t>::min()) platform::raiseOverflow(TypeLibraryName);
        return shift(value, -count, d == Direction::Right ? Direction::Left : Direction::Right);
    }
    if (count == 0) return value;
    switch (value.type()) {
    case VarType::Byte:
        return Variant::byte(shifted<uint8_t>(value.asByte(), count, d));
    case VarType::Integer:
        // Going through uint16_t lets the sign bit shift like any other bit: -1 shifted right by 1
        // gives 0x7FFF, which is 32767.
        return Variant(int16_t(shifted<uint16_t>(uint16_t(value.asInteger()), count, d)));
    case VarType::Long:
        return Variant(int32_t(shifted<uint32_t>(uint32_t(value.asLong()), count, d)));
    default:
        throw platform::AutomationError(platform::err::InvalidArgument, sourceOf(d), "wrong data type");
    }
}

}  // namespace

Variant RShift(const Variant& Value, int32_t Count) { return shift(Value, Count, Direction::Right); }
Variant LShift(const Variant& Value, int32_t Count) { return shift(Value, Count, Direction::Left); }

}  // namespace dd::BinaryShift
