#pragma once
// Texts that a variable procedure computes: constant texts, the current text
// of another variable, descriptions copied from a table variable's entry, and
// unit chains.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "shell/form/condition.h"

namespace dd::form {

// A text: a constant, or the current text of a variable (readText).
class TextSource {
public:
    TextSource(const char* text) : constant_(text) {}
    TextSource(Text text) : constant_(std::move(text)) {}
    TextSource(std::string text) : constant_(Text(std::move(text))) {}

    // The current text of variable.
    static TextSource ofVariable(Text variable);

    Text resolve(IHostKernel* Kernel) const;

private:
    TextSource() = default;
    Text constant_;
    Text variable_;  // null for a constant
};

// The current text of a variable, read at each computation.
inline TextSource textOf(const char* variable) { return TextSource::ofVariable(variable); }

// The description of an enumeration or bit-enumeration entry.
class Description {
public:
    Description(const char* text) : source_(text) {}
    Description(Text text) : source_(std::move(text)) {}
    Description(std::string text) : source_(std::move(text)) {}
    Description(TextSource source) : source_(std::move(source)) {}

    // The description of the entry of the same value in table (a variable),
    // read through the host at each computation.
    static Description copiedFrom(Text table);

    // The text for the entry of this value.
    Text resolve(IHostKernel* Kernel, int32_t value) const;

private:
    TextSource source_;
    Text table_;  // null unless copied
};

// A description copied from table's entry of the same value.
inline Description copyOf(const char* table) { return Description::copiedFrom(table); }

// The description of table's entry of value: reference (kind 0), GetVariable,
// GetItem, GetVariable, GetType, GetEnumEntry(value), GetDescription. Raises
// error 91 where the host holds no such variable or entry.
Text copiedDescription(IHostKernel* Kernel, const Text& table, int32_t value);

// A rule that chooses a unit text, or nothing. Rules read only what they
// need: the first test that holds wins and nothing further is read.
class UnitRule {
public:
    using Choose = std::function<std::optional<Text>(IHostKernel*)>;
    UnitRule(Choose choose) : choose_(std::move(choose)) {}
    // Always this text.
    UnitRule(TextSource text);
    UnitRule(const char* text) : UnitRule(TextSource(text)) {}

    std::optional<Text> choose(IHostKernel* Kernel) const { return choose_(Kernel); }

private:
    Choose choose_;
};

// A rule that chooses nothing.
UnitRule noUnit();

// One case of select: the constants it matches and the rule it applies.
struct UnitCase {
    std::vector<Operand> values;
    UnitRule rule;
};

// Reads selector once and compares it for equality with the cases' values in
// order; the first equal value applies its rule. No match: otherwise, if
// given, else nothing.
UnitRule select(Operand selector, std::vector<UnitCase> cases, std::optional<UnitRule> otherwise = std::nullopt);

// One case of firstOf: a test and the rule it applies.
struct UnitWhen {
    Condition test;
    UnitRule rule;
};

// Evaluates the tests in order; the first that holds applies its rule. None
// holds: otherwise, if given, else nothing.
UnitRule firstOf(std::vector<UnitWhen> cases, std::optional<UnitRule> otherwise = std::nullopt);

}  // namespace dd::form
