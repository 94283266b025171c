/*
 * Checks dd::BinaryShift's RShift and LShift on platform Variants: both move the bit pattern
 * within the subtype's width, 8 bits for a byte, 16 for an integer and 32 for a long, with zeros
 * entering and a count at or beyond the width giving 0. A negative count runs the opposite
 * procedure, and count 0 returns any value as it is. Other subtypes raise an AutomationError whose
 * source names the procedure that did the shifting, and the most negative count raises Overflow
 * for any value. Each test walks a table of cases through shift.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/error.h"
#include "shell/binary_shift.h"

namespace {

using dd::BinaryShift::LShift;
using dd::BinaryShift::RShift;
using platform::Variant;

enum class Dir { R, L };

struct ShiftCase {
    Dir dir;
    Variant value;
    int32_t count;
    Variant expected;
};

Variant shift(Dir d, const Variant& v, int32_t count) { return d == Dir::R ? RShift(v, count) : LShift(v, count); }

const Variant byte(uint8_t b) { return Variant::byte(b); }
// The parameter type picks the Variant constructor, so integer(1) and lng(1) give different
// subtypes and thus different widths.
const Variant integer(int16_t i) { return Variant(i); }
const Variant lng(int32_t l) { return Variant(l); }

TEST(BinaryShift, ShiftsTheBitPatternOfItsWidth) {
    // Example: integer(-1) is the 16-bit pattern of all ones; shifted right by 1 a zero enters the
    // top, giving 32767, whereas a sign-keeping shift would leave -1.
    const ShiftCase cases[] = {
        // Byte: never signed
        {Dir::R, byte(128), 7, byte(1)},
        {Dir::R, byte(255), 1, byte(127)},
        {Dir::L, byte(255), 1, byte(254)},
        {Dir::L, byte(1), 7, byte(128)},
        {Dir::R, byte(255), 8, byte(0)},
        {Dir::L, byte(255), 8, byte(0)},
        // Integer: zeros enter at the top, the sign bit moves down
        {Dir::R, integer(3), 1, integer(1)},
        {Dir::R, integer(-1), 1, integer(32767)},
        {Dir::R, integer(-32768), 15, integer(1)},
        {Dir::L, integer(1), 15, integer(-32768)},
        {Dir::L, integer(16384), 1, integer(-32768)},
        {Dir::L, integer(-1), 1, integer(-2)},
        {Dir::R, integer(-1), 16, integer(0)},
        {Dir::L, integer(-1), 16, integer(0)},
        // Long
        {Dir::R, lng(-1), 1, lng(2147483647)},
        {Dir::R, lng(-1), 31, lng(1)},
        {Dir::L, lng(1), 31, lng(std::numeric_limits<int32_t>::min())},
        {Dir::L, lng(0x40000000), 1, lng(std::numeric_limits<int32_t>::min())},
        {Dir::R, lng(-1), 32, lng(0)},
        {Dir::L, lng(-1), std::numeric_limits<int32_t>::max(), lng(0)},
        // A negative count shifts the other way
        {Dir::R, integer(1), -3, integer(8)},
        {Dir::L, integer(-32768), -3, integer(4096)},
        {Dir::L, lng(-1), -32, lng(0)},
        // Count 0 copies any value, without a subtype test
        {Dir::R, Variant("text"), 0, Variant("text")},
        {Dir::L, Variant(2.5), 0, Variant(2.5)},
        {Dir::L, Variant(), 0, Variant()},
    };
    for (const ShiftCase& c : cases) {
        Variant got = shift(c.dir, c.value, c.count);
        // On failure the message shows the call, its result and the expected value.
        EXPECT_TRUE(got.identical(c.expected)) << (c.dir == Dir::R ? "RShift(" : "LShift(") << c.value.describe() << ", "
                                               << c.count << ") = " << got.describe() << ", expected "
                                               << c.expected.describe();
    }
}

TEST(BinaryShift, OtherSubtypesRaiseWrongDataTypeFromTheProcedureThatShifts) {
    struct ErrorCase {
        Dir dir;
        Variant value;
        int32_t count;
        const char* source;
    };
    // With a negative count the source is the other procedure: RShift with -3 reports
    // BinaryShift.LShift, LShift with -1 reports BinaryShift.RShift.
    const ErrorCase cases[] = {
        {Dir::R, Variant("3"), 1, "BinaryShift.RShift"},
        {Dir::L, Variant(1.0), 1, "BinaryShift.LShift"},
        {Dir::R, Variant::boolean(true), 2, "BinaryShift.RShift"},
        {Dir::L, Variant(), 1, "BinaryShift.LShift"},
        {Dir::R, Variant::null(), 40, "BinaryShift.RShift"},
        {Dir::R, Variant(float(1)), -3, "BinaryShift.LShift"},  // negative count: the other procedure
        {Dir::L, Variant::currency(10000), -1, "BinaryShift.RShift"},
    };
    for (const ErrorCase& c : cases) {
        try {
            shift(c.dir, c.value, c.count);
            ADD_FAILURE() << c.value.describe() << " shifted";
        } catch (const platform::AutomationError& e) {
            EXPECT_EQ(e.number(), int32_t(0x80070057u)) << c.value.describe();
            EXPECT_EQ(e.source(), c.source) << c.value.describe();
            EXPECT_EQ(e.description(), "wrong data type") << c.value.describe();
        }
    }
}

TEST(BinaryShift, TheMostNegativeCountOverflows) {
    for (Dir d : {Dir::R, Dir::L})
        for (const Variant& v : {lng(1), Variant("text")}) {
            try {
                shift(d, v, std::numeric_limits<int32_t>::min());
                ADD_FAILURE() << "no error";
            } catch (const platform::AutomationError& e) {
                EXPECT_EQ(e.number(), platform::err::Overflow);
            }
        }
}

}  // namespace
