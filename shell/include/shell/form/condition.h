#pragma once
// Conditions of variable procedures: reads of other variables, comparisons,
// And / Or, the nested form, and the three validity forms.
//
// A Condition is data: building one reads nothing. Every read happens when
// the condition is evaluated, in the order the operands are written, and each
// read asks the host anew (new item reference, GetVariable, GetValue), also
// when one condition reads the same variable twice.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "host/interfaces.h"

namespace dd::form {

using host::IHostKernel;
using platform::Ref;
using platform::Text;
using platform::Variant;

// A new item reference to name, of the given kind (new IHostItemRef, SetTarget).
Ref<host::IHostItemRef> itemRef(const Text& name, int32_t kind);

// The current value of a variable: a new reference (kind 0), Kernel.GetVariable, GetValue.
Variant readValue(IHostKernel* Kernel, const Text& variable);

// The current value of a text variable, read through its generic item
// (reference, GetVariable, GetItem, GetVariable, GetValue) and converted to
// text: Empty, Null and a value with no text give "".
Text readText(IHostKernel* Kernel, const Text& variable);

// One side of a comparison: a variable's current value, a constant, or a
// current value times a floating-point constant.
class Operand {
public:
    Operand(const char* variable);  // the variable's current value, read at each evaluation
    Operand(int constant);          // a 16-bit integer (a 32-bit one beyond its range), as the runtime types literals
    Operand(double constant);       // a 64-bit floating-point constant

    // The current value of this variable times factor (Empty counts as 0; a
    // value with no number gives Null, which compares as no number; a product
    // beyond the Double range an infinity).
    friend Operand operator*(Operand value, double factor);

    Variant evaluate(IHostKernel* Kernel) const;

private:
    Text variable_;  // null for a constant
    Variant constant_;
    std::optional<double> factor_;
};

class Condition {
public:
    using Evaluate = std::function<bool(IHostKernel*)>;
    explicit Condition(Evaluate evaluate) : evaluate_(std::move(evaluate)) {}

    bool holds(IHostKernel* Kernel) const { return evaluate_(Kernel); }

private:
    Evaluate evaluate_;
};

enum class Relation { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// How every condition compares two values: by their numbers (Empty is 0,
// Boolean -1 or 0, a numeric text its number, the infinities as such). A
// value with no number (Null, NaN, a text that is no number or lies beyond
// the Double range, an Error value, an object, an array) equals nothing:
// every relation is false except NotEqual, which holds. Raises nothing.
bool compare(Relation relation, const Variant& a, const Variant& b);

// Comparisons by `compare`; the left operand is evaluated first.
Condition eq(Operand a, Operand b);
Condition ne(Operand a, Operand b);
Condition ge(Operand a, Operand b);
Condition le(Operand a, Operand b);
Condition gt(Operand a, Operand b);
Condition lt(Operand a, Operand b);

// And / Or of every operand, each evaluated in the order written, whatever
// the earlier ones gave (no short cut).
Condition And(std::initializer_list<Condition> operands);
Condition Or(std::initializer_list<Condition> operands);

// The nested form: if a holds, the value of b, else false; b is evaluated
// only when a holds.
Condition IfThen(Condition a, Condition b);

// The validity of a variable, one of three forms. Defined once per variable
// and used by both its procedures.
class Validity {
public:
    enum class Form { None, Always, Conditional };

    // No validity attribute: nothing is set.
    static Validity none() { return Validity(Form::None, std::nullopt); }
    // Always valid: SetValidity(true).
    static Validity always() { return Validity(Form::Always, std::nullopt); }
    // SetValidity(true), then the condition, then SetValidity(result).
    static Validity when(Condition condition) { return Validity(Form::Conditional, std::move(condition)); }

    Form form() const { return form_; }
    const std::optional<Condition>& condition() const { return condition_; }

private:
    Validity(Form form, std::optional<Condition> condition) : form_(form), condition_(std::move(condition)) {}
    Form form_;
    std::optional<Condition> condition_;
};

}  // namespace dd::form
