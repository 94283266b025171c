#pragma once
// The type group of a variable as data: one description per type code, with
// its bounds, formats and entries.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "shell/form/condition.h"
#include "shell/form/text.h"

namespace dd::form {

// A numeric argument passed as a variant of exactly the subtype the
// description gives: a bound, or a scaling factor.
class Bound {
public:
    const Variant& value() const { return value_; }
    friend Bound I16(int16_t v);
    friend Bound I32(int32_t v);
    friend Bound F64(double v);

private:
    explicit Bound(Variant v) : value_(std::move(v)) {}
    Variant value_;
};
inline Bound I16(int16_t v) { return Bound(Variant(v)); }
inline Bound I32(int32_t v) { return Bound(Variant(v)); }
inline Bound F64(double v) { return Bound(Variant(v)); }

// ---- enumeration entries ----

// One enumeration entry, or a block of entries stored only while a condition
// holds (blocks may nest).
class EnumItem {
public:
    EnumItem(int32_t value, Description description, Text help = "")
        : value_(value), description_(std::move(description)), help_(std::move(help)) {}

    // A block: its items are stored only when condition, evaluated at that point, holds.
    static EnumItem block(Condition condition, std::vector<EnumItem> items);

    bool isBlock() const { return condition_.has_value(); }
    int32_t value() const { return value_; }
    const Description& description() const { return description_; }
    const Text& help() const { return help_; }
    const Condition& condition() const { return *condition_; }
    const std::vector<EnumItem>& items() const { return items_; }

private:
    EnumItem(Condition condition, std::vector<EnumItem> items);
    int32_t value_ = 0;
    Description description_;
    Text help_;
    std::optional<Condition> condition_;
    std::vector<EnumItem> items_;
};
using Entries = std::vector<EnumItem>;

// A conditional block of entries.
inline EnumItem when(Condition condition, std::vector<EnumItem> items) {
    return EnumItem::block(std::move(condition), std::move(items));
}

// Values first to last (one value when last is left out).
struct ValueRange {
    ValueRange(int32_t value) : first(value), last(value) {}
    ValueRange(int32_t first, int32_t last) : first(first), last(last) {}
    int32_t first, last;
};

// Unconditional entries for the values given, each with the description of
// the table variable's entry of the same value and the empty help.
Entries copiedEntries(const char* table, std::initializer_list<ValueRange> values);

// The enumeration upper bound of a list: the sum of the values of the blocks
// directly in it, plus the largest value among the unconditional entries that
// follow its last block (all of them when it has no block; 0 when none follows).
int32_t upperBound(const Entries& entries);

// ---- bit-enumeration entries ----

namespace BitStatusClass {
constexpr int32_t Hardware = 0;
constexpr int32_t Software = 1;
constexpr int32_t Process = 2;
constexpr int32_t Misc = 5;
constexpr int32_t Event = 6;
constexpr int32_t State = 7;
constexpr int32_t Correctable = 9;
constexpr int32_t MoreStatusAvailable = 13;
constexpr int32_t IgnoreInTemporaryMaster = 15;
}  // namespace BitStatusClass

namespace OutputStatusKind {
constexpr int32_t DynamicVariable = 0;
constexpr int32_t AnalogOutput = 2;
}  // namespace OutputStatusKind

// One output status: its kind and its two flags, 0 manual (fixed) mode and 1 bad.
struct OutputStatus {
    int32_t kind;
    bool manual;
    bool bad;
};

// The status class of a bit entry: the status class flags switched on, in
// order, and its output statuses.
struct StatusClass {
    std::vector<int32_t> flags;
    std::vector<OutputStatus> outputs = {};
};

// A bit entry without status class (SetStatusClass with the empty reference).
inline constexpr std::nullopt_t NoStatusClass = std::nullopt;

struct BitEntry {
    int32_t bit;
    Description description;
    std::optional<StatusClass> status;
};
using BitEntries = std::vector<BitEntry>;

// ---- type descriptions, one per type code ----
// FLOAT and INTEGER get a new type object on every computation; the others
// keep the one the host holds.

struct Float {
    std::optional<Text> format = std::nullopt;  // own display and edit format, after the "%G" defaults
    std::optional<Bound> min = std::nullopt;
    std::optional<Bound> max = std::nullopt;
};

struct Integer {
    int16_t size = 1;
    std::optional<Text> format = std::nullopt;
    std::optional<Bound> min = std::nullopt;
    std::optional<Bound> max = std::nullopt;
};

struct UnsignedInteger {
    int16_t size = 1;
    std::optional<Text> format = std::nullopt;
    std::optional<Bound> min = std::nullopt;
    std::optional<Bound> max = std::nullopt;
};

struct Enumerated {
    int16_t size = 1;
    Entries entries = {};
    // Only where the description gives a bound other than the rule of upperBound().
    std::optional<int32_t> upperBound = std::nullopt;
};

struct BitEnumerated {
    int16_t size = 1;
    BitEntries bits = {};  // the upper bound is the highest bit among them
};

struct Index {
    Text array;  // the indexed array's name
    int16_t size = 2;
};

struct Ascii {
    int16_t size;
};

struct PackedAscii {
    int16_t size;
};

struct Date {
    int16_t size = 3;
};

}  // namespace dd::form
