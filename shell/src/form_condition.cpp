// Reads of other variables and the conditions built on them.
#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/form/condition.h"
#include "shell/server_ids.h"

namespace dd::form {

using platform::need;

// Builds a new host item reference aimed at name with the given item kind; each call creates a
// separate object.
Ref<host::IHostItemRef> itemRef(const Text& name, int32_t kind) {
    auto ref = platform::create<host::IHostItemRef>(host::clsid::HostItemRef);
    ref->SetTarget(name, kind);
    return ref;
}

namespace {
Ref<host::IHostVariable> lookUp(IHostKernel* Kernel, const Text& variable) {
    auto ref = itemRef(variable, host::ItemKind::Variable);
    // A null Kernel raises object-not-set rather than being dereferenced.
    if (!Kernel) platform::raiseObjectNotSet(TypeLibraryName);
    return Kernel->GetVariable(ref.get());
}
}  // namespace

Variant readValue(IHostKernel* Kernel, const Text& variable) {
    // Reads the looked-up variable's current value as a Variant; the lookup result goes through
    // need first.
    return need(lookUp(Kernel, variable), TypeLibraryName)->GetValue();
}

Text readText(IHostKernel* Kernel, const Text& variable) {
    // Text is reached the long way round: the variable's item, then that item's variable, whose
    // value is turned into text by textOrEmpty.
    auto item = need(lookUp(Kernel, variable), TypeLibraryName)->GetItem();
    auto same = need(item, TypeLibraryName)->GetVariable();
    return need(same, TypeLibraryName)->GetValue().textOrEmpty();
}

// ---- operands ----

Operand::Operand(const char* variable) : variable_(variable) {}

// Whole constants that fit in 16 bits become Integer variants and the rest become Long: 300 is
// Integer, 40000 is Long.
Operand::Operand(int constant)
    : constant_(constant >= INT16_MIN && constant <= INT16_MAX ? Variant(int16_t(constant)) : Variant(int32_t(constant))) {}

Operand::Operand(double constant) : constant_(constant) {}

Operand operator*(Operand value, double factor) {
    // Factors multiply onto any earlier one, starting from 1, so (x * 2) * 0.5 carries a factor of
    // 1.0.
    value.factor_ = value.factor_.value_or(1.0) * factor;
    return value;
}

Variant Operand::evaluate(IHostKernel* Kernel) const {
    // A null variable_ marks a constant operand; a variable operand is read anew on every
    // evaluation.
    Variant value = variable_.isNull() ? constant_ : readValue(Kernel, variable_);
    // Without a factor the value keeps its own type; with one, the result is a Double or Null.
    if (!factor_) return value;
    // What has no number stays so: Null.
    const std::optional<double> number = value.comparableNumber();
    if (!number) return Variant::null();
    return Variant(*number * *factor_);  // beyond the Double range: an infinity
}

// ---- comparisons and combinations ----

bool compare(Relation relation, const Variant& a, const Variant& b) {
    const std::optional<double> x = a.comparableNumber();
    const std::optional<double> y = b.comparableNumber();
    // When either side has no comparable number, only NotEqual holds: Null = 5 is false, and Null
    // <> 5 is true.
    if (!x || !y) return relation == Relation::NotEqual;
    switch (relation) {
        case Relation::Equal: return *x == *y;
        case Relation::NotEqual: return *x != *y;
        case Relation::Less: return *x < *y;
        case Relation::LessOrEqual: return *x <= *y;
        case Relation::Greater: return *x > *y;
        case Relation::GreaterOrEqual: return *x >= *y;
    }
    // Reached only for a Relation value outside the listed ones.
    return false;
}

namespace {

// The operands are moved into the closure, so a variable operand is read each time the condition
// is tested.
Condition comparison(Relation relation, Operand a, Operand b) {
    return Condition([relation, a = std::move(a), b = std::move(b)](IHostKernel* Kernel) {
        Variant left = a.evaluate(Kernel);
        Variant right = b.evaluate(Kernel);
        return compare(relation, left, right);
    });
}

// Every operand is evaluated, in order, whatever the earlier ones gave (no
// short cut); `all` asks for And, else Or.
Condition combine(bool all, std::initializer_list<Condition> operands) {
    // The initializer list is copied into a vector because its backing array does not outlive this
    // call.
    return Condition([all, operands = std::vector<Condition>(operands)](IHostKernel* Kernel) {
        bool result = all;
        for (const auto& operand : operands) {
            const bool value = operand.holds(Kernel);
            // From the starting value, And over no operands gives true and Or over no operands
            // gives false.
            result = all ? result && value : result || value;
        }
        return result;
    });
}
}  // namespace

Condition eq(Operand a, Operand b) { return comparison(Relation::Equal, std::move(a), std::move(b)); }
Condition ne(Operand a, Operand b) { return comparison(Relation::NotEqual, std::move(a), std::move(b)); }
Condition ge(Operand a, Operand b) { return comparison(Relation::GreaterOrEqual, std::move(a), std::move(b)); }
Condition le(Operand a, Operand b) { return comparison(Relation::LessOrEqual, std::move(a), std::move(b)); }
Condition gt(Operand a, Operand b) { return comparison(Relation::Greater, std::move(a), std::move(b)); }
Condition lt(Operand a, Operand b) { return comparison(Relation::Less, std::move(a), std::move(b)); }

Condition And(std::initializer_list<Condition> operands) { return combine(true, operands); }
Condition Or(std::initializer_list<Condition> operands) { return combine(false, operands); }

Condition IfThen(Condition a, Condition b) {
    return Condition([a = std::move(a), b = std::move(b)](IHostKernel* Kernel) {
        // Holds only when both a and b hold, and b is not tested when a fails, so IfThen(false, x)
        // is false.
        return a.holds(Kernel) && b.holds(Kernel);
    });
}

}  // namespace dd::form
