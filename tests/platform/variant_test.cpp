/*
 * Tests the scripting-style value type and its helpers: three-valued comparisons across numbers,
 * texts, Empty and Null; the errors raised for values that cannot be compared; rounding and text
 * conversion; trace descriptions; identity; three-valued logic; the null Text; and the automation
 * error. The tests are table-driven. Each row is traced with describe(), so a failing row names
 * its operands, and describe() must not itself raise. Calls that may raise go through raised(), so
 * one check can expect either a result or a specific error number. Tri results pass through name()
 * so a mismatch prints a readable word.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/error.h"
#include "platform/object.h"
#include "platform/variant.h"

using namespace platform;

namespace {

// Minimal object implementing IUnknown, used only to put an object into a Variant.
struct Dummy : Object<Dummy, IUnknown> {};

// Each call makes a new object, so two calls give values that are not identical, while one stored
// result is identical to itself.
Variant anObject() { return Variant(Ref<IUnknown>(make<Dummy>())); }

// The error number a call raises, or 0 when it raises none.
template <class F>
int32_t raised(F f) {
    // Only AutomationError is caught; any other exception escapes and fails the test as an error
    // rather than as a wrong number.
    try {
        f();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

// Turns a Tri into a word so that EXPECT_STREQ reports readable values instead of enum numbers.
const char* name(Tri t) { return t == Tri::True ? "True" : t == Tri::False ? "False" : "Null"; }

// One comparison row: the expected a == b and a < b; the other four operators are derived from
// these two in the loop.
struct CompareCase {
    Variant a, b;
    Tri eq, lt;
};

TEST(Variant, ComparesNumbersTextsAndNullAsTheRuntimeDoes) {
    const Tri T = Tri::True, F = Tri::False, N = Tri::Null;
    // Mixed subtypes meet on a common footing. Currency 15000 equals 1.5, and Boolean true equals
    // -1. Of "a" and "A", neither is equal to or less than the other, because texts compare by
    // character code and 'a' sorts after 'A'.
    const CompareCase cases[] = {
        {Variant(), int16_t(0), T, F},                      // Empty is 0 against a number
        {Variant(), int16_t(1), F, T},
        {Variant(), "", T, F},                              // and "" against a text
        {Variant(), "a", F, T},
        {Variant(), Variant(), T, F},
        {" 12.5 ", 12.5, T, F},                             // numeric text against a number
        {"1e3", int32_t(1000), T, F},
        {"-2", int16_t(-1), F, T},
        {"10", "9", F, T},                                  // two texts: by characters
        {"a", "A", F, F},
        {"abc", "abc", T, F},
        {Variant::boolean(true), int16_t(-1), T, F},
        {Variant::boolean(false), Variant(), T, F},
        {Variant::currency(15000), 1.5, T, F},
        {Variant::byte(255), int32_t(255), T, F},
        {Variant::date(2.5), Variant::decimal(2.5), T, F},
        {float(1.5), 1.5, T, F},
        {Variant::null(), int16_t(0), N, N},               // Null makes it Null
        {"x", Variant::null(), N, N},
        {Variant::null(), Variant::null(), N, N},
        {anObject(), Variant::null(), N, N},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.describe() + " vs " + c.b.describe());
        EXPECT_STREQ(name(compareEq(c.a, c.b)), name(c.eq));
        EXPECT_STREQ(name(compareLt(c.a, c.b)), name(c.lt));
        // Derived operators are checked only for rows with a definite answer; Null rows check just
        // Eq and Lt.
        if (c.eq != N) {
            // Ne must be the negation of Eq and Ge the negation of Lt. Swapping the operands turns
            // Gt into Lt and Le into not-Lt. For "-2" against -1, Lt is True, so Ge is False and
            // compareGt(-1, "-2") is True.
            EXPECT_STREQ(name(compareNe(c.a, c.b)), name(triNot(c.eq)));
            EXPECT_STREQ(name(compareGe(c.a, c.b)), name(triNot(c.lt)));
            EXPECT_STREQ(name(compareGt(c.b, c.a)), name(c.lt));
            EXPECT_STREQ(name(compareLe(c.b, c.a)), name(triNot(c.lt)));
        }
    }
}

// Values the runtime cannot compare raise, whichever way round and whatever
// the operator: 13, or 6 for a numeric text beyond the Double range. (The
// component's conditions never get here: they compare by number.)
TEST(Variant, IncomparableValuesRaiseAsTheRuntimeDoes) {
    using platform::err::Overflow, platform::err::TypeMismatch;
    // Each row gives two operands and the error number every operator must raise for them. NaN, an
    // empty text and a text that only partly parses count as no number.
    const struct {
        Variant a, b;
        int32_t error;
    } cases[] = {
        {"abc", int16_t(1), TypeMismatch},
        {int16_t(1), "", TypeMismatch},  // an empty text is no number
        {"1,5", 1.5, TypeMismatch},
        {"1.5x", 1.5, TypeMismatch},
        {"1E+400", 1.0, Overflow},
        {anObject(), int16_t(1), TypeMismatch},
        {anObject(), anObject(), TypeMismatch},
        {Variant(Ref<IUnknown>()), Variant(), TypeMismatch},
        {Variant::array({int16_t(1)}), int16_t(1), TypeMismatch},
        {Variant::error(5), int32_t(5), TypeMismatch},
        {"a", anObject(), TypeMismatch},
        {std::nan(""), 1.0, TypeMismatch},
        {std::nan(""), std::nan(""), TypeMismatch},
        {float(std::nanf("")), Variant(), TypeMismatch},
        {Variant::date(std::nan("")), 0.0, TypeMismatch},
    };
    using Compare = Tri (*)(const Variant&, const Variant&);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.describe() + " vs " + c.b.describe());
        // All six operators must raise the same number, and in both operand orders, so no operator
        // or direction can slip through to a result.
        for (Compare op : {compareEq, compareNe, compareLt, compareLe, compareGt, compareGe}) {
            EXPECT_EQ(raised([&] { op(c.a, c.b); }), c.error);
            EXPECT_EQ(raised([&] { op(c.b, c.a); }), c.error);
        }
    }
}

// Infinities are not treated as incomparable the way NaN is. +inf lies above the largest finite
// double, and -inf lies below the text "-1E+300" once that text is read as a number.
TEST(Variant, InfinitiesCompareAsTheirSign) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(compareGt(inf, std::numeric_limits<double>::max()), Tri::True);
    EXPECT_EQ(compareLt(-inf, "-1E+300"), Tri::True);
    EXPECT_EQ(compareEq(inf, inf), Tri::True);
}

// The text of a value, or "" for one that has none; nothing raises.
TEST(Variant, TextOrEmpty) {
    // Values without a usable text (Empty, Null, objects, arrays, and dates outside range or NaN)
    // give "". Numbers and errors still give their normal text.
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), ""},
        {Variant::null(), ""},
        {anObject(), ""},
        {Variant(Ref<IUnknown>()), ""},
        {Variant::array({int16_t(1)}), ""},
        {Variant::date(1e10), ""},
        {Variant::date(std::nan("")), ""},
        {Variant("kg"), "kg"},
        {Variant(int16_t(-3)), "-3"},
        {Variant(2.5), "2.5"},
        {Variant::error(5), "Error 5"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value.describe());
        // The inner check runs inside raised(), so a textOrEmpty that throws shows as a nonzero
        // error number rather than aborting the loop.
        EXPECT_EQ(raised([&] { EXPECT_EQ(value.textOrEmpty().str(), text); }), 0);
    }
}

// Ties round to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2. The range check comes
// after rounding. 32767.5 rounds to 32768 and overflows, and -32768.5 rounds to the even -32768
// and fits, but -32768.6 gives -32769. NaN and infinity raise Overflow, a text that underflows
// gives 0, and Null raises InvalidUseOfNull rather than becoming 0.
TEST(Variant, ConvertsToIntegersRoundingHalfToEven) {
    struct Case {
        Variant v;
        int32_t expected;  // or the error number when raises is set
        bool raises = false;
    };
    const Case toInteger[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3},
        {Variant(), 0}, {" 7 ", 7}, {"3.5", 4}, {Variant::boolean(true), -1}, {Variant::currency(25000), 2},
        {32767.4, 32767}, {-32768.5, -32768},
        {32767.5, err::Overflow, true}, {-32768.6, err::Overflow, true}, {int32_t(40000), err::Overflow, true},
        {std::nan(""), err::Overflow, true}, {std::numeric_limits<double>::infinity(), err::Overflow, true},
        {"1e-999", 0}, {"1e999", err::Overflow, true},
        {"abc", err::TypeMismatch, true}, {anObject(), err::TypeMismatch, true},
        {Variant::null(), err::InvalidUseOfNull, true},
    };
    for (const auto& c : toInteger) {
        SCOPED_TRACE(c.v.describe());
        if (c.raises)
            EXPECT_EQ(raised([&] { c.v.toInteger(); }), c.expected);
        else
            EXPECT_EQ(c.v.toInteger(), c.expected);
    }
    // toLong follows the same rule over the 32-bit range. 2147483647.5 rounds up to 2147483648 and
    // overflows, and -2147483648.5 rounds to the even minimum.
    EXPECT_EQ(Variant(2147483647.4).toLong(), 2147483647);
    EXPECT_EQ(Variant(-2147483648.5).toLong(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(raised([] { Variant(2147483647.5).toLong(); }), err::Overflow);
    EXPECT_EQ(Variant(int32_t(40000)).toLong(), 40000);
}

// Doubles print plainly up to 15 digits and switch to an upper-case exponent of at least two
// digits (1E+21, 1E-05). A Single prints from its own precision, so 0.1f reads "0.1". Currency
// prints up to four decimals. A date with a whole part prints date and time, and a bare fraction
// prints time only.
TEST(Variant, ConvertsToText) {
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), ""},
        {int16_t(-3), "-3"},
        {int32_t(16777215), "16777215"},
        {Variant::byte(255), "255"},
        {Variant::boolean(true), "True"},
        {Variant::boolean(false), "False"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-0.0, "0"},
        {1e21, "1E+21"},
        {1e-5, "1E-05"},
        {123456789012345.0, "123456789012345"},
        {float(0.1f), "0.1"},
        {Variant::currency(-15000), "-1.5"},
        {Variant::currency(12345678), "1234.5678"},
        {Variant::date(2.5), "1900-01-01 12:00:00"},
        {Variant::date(0.25), "06:00:00"},
        {"as is ", "as is "},
    };
    for (const auto& [v, text] : cases) {
        SCOPED_TRACE(v.describe());
        EXPECT_EQ(v.toText().str(), text);
    }
    // Unlike textOrEmpty, toText raises for Null and for objects.
    EXPECT_EQ(raised([] { Variant::null().toText(); }), err::InvalidUseOfNull);
    EXPECT_EQ(raised([] { anObject().toText(); }), err::TypeMismatch);
}

// Each description is the subtype name and then the value. Strings are quoted with quote,
// backslash, newline and control characters escaped. Doubles use the lower-case exponent form,
// unlike toText. An array shows only its element count.
TEST(Variant, DescribesForTraces) {
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), "Empty"},
        {Variant::null(), "Null"},
        {int16_t(3), "Integer 3"},
        {int32_t(16777215), "Long 16777215"},
        {float(1.5f), "Single 1.5"},
        {float(0.1f), "Single 0.1"},
        {1e21, "Double 1e+21"},
        {0.1, "Double 0.1"},
        {Variant::currency(15000), "Currency 1.5"},
        {Variant::date(2.5), "Date 2.5"},
        {"a\"b\\\n\x01", "String \"a\\\"b\\\\\\n\\u0001\""},
        {anObject(), "Object"},
        {Variant(Ref<IUnknown>()), "Object Nothing"},
        {Variant::error(5), "Error 5"},
        {Variant::boolean(true), "Boolean True"},
        {Variant::byte(255), "Byte 255"},
        {Variant::decimal(1.5), "Decimal 1.5"},
        {Variant::array({int16_t(1), "x"}), "Array(2)"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(v.describe(), text);
}

// Identity needs the same subtype as well as the same value. Integer 1 and Long 1 differ, as do a
// Double and a Date. A null Text and "" differ here even though compareEq finds them equal. Arrays
// are compared element by element, subtypes included, and objects by instance.
TEST(Variant, IdenticalNeedsSameSubtypeAndValue) {
    EXPECT_TRUE(Variant(int16_t(1)).identical(int16_t(1)));
    EXPECT_FALSE(Variant(int16_t(1)).identical(int32_t(1)));
    EXPECT_FALSE(Variant(1.0).identical(Variant::date(1.0)));
    EXPECT_FALSE(Variant(Text::null()).identical(Text("")));
    EXPECT_TRUE(Variant::array({int16_t(1), "x"}).identical(Variant::array({int16_t(1), "x"})));
    EXPECT_FALSE(Variant::array({int16_t(1)}).identical(Variant::array({int32_t(1)})));
    Variant o = anObject();
    EXPECT_TRUE(o.identical(o));
    EXPECT_FALSE(o.identical(anObject()));
}

// False decides And and True decides Or; otherwise a Null operand makes the result Null. Each row
// is checked in both operand orders.
TEST(Variant, ThreeValuedLogic) {
    const Tri T = Tri::True, F = Tri::False, N = Tri::Null;
    struct Case {
        Tri a, b, andR, orR;
    };
    const Case cases[] = {
        {T, T, T, T}, {T, F, F, T}, {F, F, F, F}, {F, N, F, N}, {T, N, N, T}, {N, N, N, N},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(triAnd(c.a, c.b), c.andR);
        EXPECT_EQ(triAnd(c.b, c.a), c.andR);
        EXPECT_EQ(triOr(c.a, c.b), c.orR);
        EXPECT_EQ(triOr(c.b, c.a), c.orR);
    }
    EXPECT_EQ(triNot(N), N);
    // holds(N) is false: a Null outcome does not count as satisfied.
    EXPECT_FALSE(holds(N));
}

// A default or nullptr Text is null, yet it compares equal to "" and reads as "". Equality is
// case-sensitive.
TEST(Text, NullDiffersFromEmptyButReadsAsEmpty) {
    Text null, empty("");
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(Text(static_cast<const char*>(nullptr)).isNull());
    EXPECT_EQ(null, empty);
    EXPECT_EQ(null.str(), "");
    EXPECT_FALSE(Text("a") == Text("A"));
    EXPECT_EQ(compareEq(Variant(null), Variant(empty)), Tri::True);
}

TEST(AutomationError, CarriesTheStandardDescription) {
    try {
        raiseObjectNotSet("src");
        // Reached only if raiseObjectNotSet returns instead of throwing.
        FAIL();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), 91);
        EXPECT_EQ(e.source(), "src");
        EXPECT_STREQ(e.what(), "Object variable or With block variable not set");
    }
    Ref<IUnknown> none;
    // need() on an empty reference raises the same object-not-set error.
    EXPECT_EQ(raised([&] { need(none, "x"); }), err::ObjectNotSet);
}

}  // namespace
