#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/ref.h"
#include "platform/text.h"

namespace platform {

// Subtype codes of the automation variant.
enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,   // signed 16-bit
    Long = 3,      // signed 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,  // 64-bit integer scaled by 10000
    Date = 7,      // days since 30 Dec 1899, as a double
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
    Decimal = 14,
    Byte = 17,
    Array = 0x2000,  // an array of variants
};

// Three-valued result of a comparison: a Null operand makes it Null.
enum class Tri { False, True, Null };

// The automation variant.
class PLATFORM_API Variant {
public:
    Variant() = default;  // Empty
    Variant(int16_t v) : type_(VarType::Integer) { n_.i16 = v; }
    Variant(int32_t v) : type_(VarType::Long) { n_.i32 = v; }
    Variant(float v) : type_(VarType::Single) { n_.f32 = v; }
    Variant(double v) : type_(VarType::Double) { n_.f64 = v; }
    Variant(Text v) : type_(VarType::String), text_(std::move(v)) {}
    Variant(const char* v) : Variant(Text(v)) {}
    Variant(std::string v) : Variant(Text(std::move(v))) {}
    Variant(Ref<IUnknown> v) : type_(VarType::Object), object_(std::move(v)) {}

    static Variant null() { Variant v; v.type_ = VarType::Null; return v; }
    static Variant boolean(bool b) { Variant v; v.type_ = VarType::Boolean; v.n_.i16 = b ? -1 : 0; return v; }
    static Variant byte(uint8_t b) { Variant v; v.type_ = VarType::Byte; v.n_.u8 = b; return v; }
    static Variant currency(int64_t scaled) { Variant v; v.type_ = VarType::Currency; v.n_.i64 = scaled; return v; }
    static Variant date(double d) { Variant v; v.type_ = VarType::Date; v.n_.f64 = d; return v; }
    static Variant error(int32_t code) { Variant v; v.type_ = VarType::Error; v.n_.i32 = code; return v; }
    static Variant decimal(double d) { Variant v; v.type_ = VarType::Decimal; v.n_.f64 = d; return v; }
    static Variant array(std::vector<Variant> items);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNumeric() const;  // Integer, Long, Single, Double, Currency, Date, Byte, Boolean, Decimal

    // Raw access; only valid for the matching subtype.
    int16_t asInteger() const { return n_.i16; }
    int32_t asLong() const { return n_.i32; }
    float asSingle() const { return n_.f32; }
    double asDouble() const { return n_.f64; }
    uint8_t asByte() const { return n_.u8; }
    bool asBoolean() const { return n_.i16 != 0; }
    int64_t asCurrency() const { return n_.i64; }
    const Text& asText() const { return text_; }
    const Ref<IUnknown>& asObject() const { return object_; }
    const std::vector<Variant>& asArray() const;

    // Conversions with the runtime's rules. Empty converts to 0 or "";
    // a numeric text converts to its number; anything else raises error 13
    // (type mismatch), a value out of range error 6 (overflow), Null error 94.
    double toDouble() const;
    int16_t toInteger() const;  // rounds half to even, as the runtime does
    int32_t toLong() const;
    Text toText() const;

    // The number a value stands for: Empty is 0, a numeric text its number,
    // Boolean -1 or 0. Null, NaN and anything that cannot be
    // read as a Double (objects, arrays, errors, other texts, a numeric text
    // beyond the Double range) give nothing. Raises nothing.
    std::optional<double> comparableNumber() const;

    // The value's text as toText gives it, or the empty text for a value
    // that has none (Null, objects, arrays, a date beyond the calendar).
    // Raises nothing.
    Text textOrEmpty() const;

    // Exact equality of subtype and value (not the runtime's comparison).
    bool identical(const Variant& o) const;

    // Text for traces and dumps, such as `Integer 3`, `String "a"`, `Empty`.
    std::string describe() const;

private:
    VarType type_ = VarType::Empty;
    union {
        int16_t i16;
        int32_t i32;
        int64_t i64;
        float f32;
        double f64;
        uint8_t u8;
    } n_{};
    Text text_;
    Ref<IUnknown> object_;
    std::shared_ptr<const std::vector<Variant>> array_;
};

// The runtime's comparisons of two values: numeric when both are numbers or
// when one is a number and the other a numeric text or Empty; texts compare by
// their characters. Null makes the result Null. Values that cannot be
// compared (objects, arrays, errors, NaN, a text that is no number against a
// number) raise error 13, a numeric text beyond the Double range error 6.
PLATFORM_API Tri compareEq(const Variant& a, const Variant& b);
PLATFORM_API Tri compareNe(const Variant& a, const Variant& b);
PLATFORM_API Tri compareLt(const Variant& a, const Variant& b);
PLATFORM_API Tri compareLe(const Variant& a, const Variant& b);
PLATFORM_API Tri compareGt(const Variant& a, const Variant& b);
PLATFORM_API Tri compareGe(const Variant& a, const Variant& b);

// And / Or / Not of three-valued results, as the runtime combines them.
PLATFORM_API Tri triAnd(Tri a, Tri b);
PLATFORM_API Tri triOr(Tri a, Tri b);
PLATFORM_API Tri triNot(Tri a);
// An If statement takes Null as false.
inline bool holds(Tri t) { return t == Tri::True; }

}  // namespace platform
