// Reads of other variables and the conditions built on them.
#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/form/condition.h"
#include "shell/server_ids.h"

namespace dd::form {

using platform::need;

Ref<host::IHostItemRef> itemRef(const Text& name, int32_t kind) {
    auto ref = platform::create<host::IHostItemRef>(host::clsid::HostItemRef);
    ref->SetTarget(name, kind);
    return ref;
}

namespace {
Ref<host::IHostVariable> lookUp(IHostKernel* Kernel, const Text& variable) {
    auto ref = itemRef(variable, host::ItemKind::Variable);
    if (!Kernel) platform::raiseObjectNotSet(TypeLibraryName);
    return Kernel->GetVariable(ref.get());
}
}  // namespace

Variant readValue(IHostKernel* Kernel, const Text& variable) {
    return need(lookUp(Kernel, variable), TypeLibraryName)->GetValue();
}

Text readText(IHostKernel* Kernel, const Text& variable) {
    auto item = need(lookUp(Kernel, variable), TypeLibraryName)->GetItem();
    auto same = need(item, TypeLibraryName)->GetVariable();
    return need(same, TypeLibraryName)->GetValue().textOrEmpty();
}

// ---- operands ----

Operand::Operand(const char* variable) : variable_(variable) {}

Operand::Operand(int constant)
    : constant_(constant >= INT16_MIN && constant <= INT16_MAX ? Variant(int16_t(constant)) : Variant(int32_t(constant))) {}

Operand::Operand(double constant) : constant_(constant) {}

Operand operator*(Operand value, double factor) {
    value.factor_ = value.factor_.value_or(1.0) * factor;
    return value;
}

Variant Operand::evaluate(IHostKernel* Kernel) const {
    Variant value = variable_.isNull() ? constant_ : readValue(Kernel, variable_);
    if (!factor_) return value;
    // What is no number stays unusable: Null, which no comparison holds for.
    const std::optional<double> number = value.comparableNumber();
    if (!number) return Variant::null();
    return Variant(*number * *factor_);  // beyond the Double range: an infinity
}

// ---- comparisons and combinations ----

namespace {
using Compare = Tri (*)(const Variant&, const Variant&);

Condition compare(Compare op, Operand a, Operand b) {
    return Condition([op, a = std::move(a), b = std::move(b)](IHostKernel* Kernel) {
        Variant left = a.evaluate(Kernel);
        Variant right = b.evaluate(Kernel);
        return op(left, right);
    });
}

// Folds the operands' results with op, evaluating every operand in order;
// identity is the result of no operand at all.
Condition combine(Tri (*op)(Tri, Tri), Tri identity, std::initializer_list<Condition> operands) {
    return Condition([op, identity, operands = std::vector<Condition>(operands)](IHostKernel* Kernel) {
        std::optional<Tri> result;
        for (const auto& operand : operands) {
            Tri value = operand.evaluate(Kernel);
            result = result ? op(*result, value) : value;
        }
        return result.value_or(identity);
    });
}
}  // namespace

Condition eq(Operand a, Operand b) { return compare(platform::compareEq, std::move(a), std::move(b)); }
Condition ne(Operand a, Operand b) { return compare(platform::compareNe, std::move(a), std::move(b)); }
Condition ge(Operand a, Operand b) { return compare(platform::compareGe, std::move(a), std::move(b)); }
Condition le(Operand a, Operand b) { return compare(platform::compareLe, std::move(a), std::move(b)); }
Condition gt(Operand a, Operand b) { return compare(platform::compareGt, std::move(a), std::move(b)); }
Condition lt(Operand a, Operand b) { return compare(platform::compareLt, std::move(a), std::move(b)); }

Condition And(std::initializer_list<Condition> operands) { return combine(platform::triAnd, Tri::True, operands); }
Condition Or(std::initializer_list<Condition> operands) { return combine(platform::triOr, Tri::False, operands); }

Condition IfThen(Condition a, Condition b) {
    return Condition([a = std::move(a), b = std::move(b)](IHostKernel* Kernel) {
        return a.holds(Kernel) ? b.evaluate(Kernel) : Tri::False;
    });
}

}  // namespace dd::form
