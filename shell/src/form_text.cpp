// Computed texts: variable texts, copied entry descriptions, unit rules.
#include "platform/error.h"
#include "shell/form/text.h"
#include "shell/server_ids.h"

namespace dd::form {

using platform::need;

// This source reads the variable's text on each resolve, whereas a plain TextSource holds
// constant_.
TextSource TextSource::ofVariable(Text variable) {
    TextSource source;
    source.variable_ = std::move(variable);
    return source;
}

// A null variable_ selects the constant text.
Text TextSource::resolve(IHostKernel* Kernel) const {
    return variable_.isNull() ? constant_ : readText(Kernel, variable_);
}

// The empty text is never used: a copied description looks up value's entry in table's enumeration
// instead.
Description Description::copiedFrom(Text table) {
    Description description("");
    description.table_ = std::move(table);
    return description;
}

Text Description::resolve(IHostKernel* Kernel, int32_t value) const {
    return table_.isNull() ? source_.resolve(Kernel) : copiedDescription(Kernel, table_, value);
}

// Walks from the variable to its item, that item's variable, its type and then the enumeration
// entry for value; each step passes through need.
Text copiedDescription(IHostKernel* Kernel, const Text& table, int32_t value) {
    auto ref = itemRef(table, host::ItemKind::Variable);
    if (!Kernel) platform::raiseObjectNotSet(TypeLibraryName);
    auto variable = Kernel->GetVariable(ref.get());
    auto item = need(variable, TypeLibraryName)->GetItem();
    auto same = need(item, TypeLibraryName)->GetVariable();
    auto type = need(same, TypeLibraryName)->GetType();
    auto entry = need(type, TypeLibraryName)->GetEnumEntry(value);
    return need(entry, TypeLibraryName)->GetDescription();
}

// ---- unit rules ----

UnitRule::UnitRule(TextSource text)
    : choose_([text = std::move(text)](IHostKernel* Kernel) -> std::optional<Text> { return text.resolve(Kernel); }) {}

// A rule whose choice is always empty, meaning no unit.
UnitRule noUnit() {
    return UnitRule(UnitRule::Choose([](IHostKernel*) -> std::optional<Text> { return std::nullopt; }));
}

namespace {
// Without an otherwise rule the result is empty.
std::optional<Text> fallBack(const std::optional<UnitRule>& otherwise, IHostKernel* Kernel) {
    if (otherwise) return otherwise->choose(Kernel);
    return std::nullopt;
}
}  // namespace

UnitRule select(Operand selector, std::vector<UnitCase> cases, std::optional<UnitRule> otherwise) {
    return UnitRule(UnitRule::Choose(
        [selector = std::move(selector), cases = std::move(cases), otherwise = std::move(otherwise)](IHostKernel* Kernel) {
            // The selector is evaluated once, while each candidate is evaluated only when it is
            // reached.
            Variant value = selector.evaluate(Kernel);
            for (const auto& c : cases) {
                for (const auto& candidate : c.values) {
                    // Cases are tried in order and the first equal candidate wins. A Null selector
                    // never matches, since Equal needs numbers on both sides.
                    if (compare(Relation::Equal, value, candidate.evaluate(Kernel))) return c.rule.choose(Kernel);
                }
            }
            return fallBack(otherwise, Kernel);
        }));
}

UnitRule firstOf(std::vector<UnitWhen> cases, std::optional<UnitRule> otherwise) {
    return UnitRule(UnitRule::Choose([cases = std::move(cases), otherwise = std::move(otherwise)](IHostKernel* Kernel) {
        for (const auto& c : cases) {
            // The first case whose test holds picks the rule; later tests are not evaluated.
            if (c.test.holds(Kernel)) return c.rule.choose(Kernel);
        }
        return fallBack(otherwise, Kernel);
    }));
}

}  // namespace dd::form
