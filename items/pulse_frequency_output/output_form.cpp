// The module gate, the staged validity and the common sequence of the output
// variables.
#include "items/pulse_frequency_output/output_form.h"

#include "items/identity/gates.h"

namespace dd::outputs {

using namespace form;

Operand valueOf(const char* prefix, int n) { return Operand(numbered(prefix, n).c_str()); }

// Any n other than 1 takes the stricter gate, so output 2 disappears as soon as either slot stops
// holding the module, while output 1 stays as long as one slot does.
Condition modulePresent(int n) {
    constexpr int module = gates::Module::PulseFrequencyStatusOutput;
    return n == 1 ? gates::slot2Or3Holds(module) : gates::slots2And3Hold(module);
}

Validity staged(int n, std::initializer_list<Condition> stage2) {
    // The module gate guards the And of the stage-2 terms, so an absent output's operation mode
    // and assignment are not read at all.
    return Validity::when(IfThen(modulePresent(n), And(stage2)));
}

// The enum values are the stored mode codes: inFamily(2, Status) compares output 2's operation
// mode with 2.
Condition inFamily(int n, Family f) { return eq(valueOf(OperationMode, n), int(f)); }

Condition assigned(const char* assignment, int n) { return ne(valueOf(assignment, n), 0); }

Validity assignedFamily(int n, Family f, const char* assignment) {
    return staged(n, {inFamily(n, f), assigned(assignment, n)});
}

Validity assignedFamily(int n, Family f, const char* assignment, Condition further) {
    // The further term comes last, so it is read only after the family and assignment terms.
    return staged(n, {inFamily(n, f), assigned(assignment, n), std::move(further)});
}

Ref<IHostVariable> attrs(Var v, const Variable& variable) {
    v.validity(variable.validity);
    // A dynamic value carries class 9 in addition to class 2.
    if (variable.dynamic)
        v.classFlags({2, 9});
    else
        v.classFlags({2});
    v.label(variable.label);
    if (variable.readOnly)
        v.readOnly();
    else
        v.readWrite();
    // An action becomes a list of its one method, placed before or after editing by its When.
    if (const auto& action = variable.action) {
        if (action->when == Action::PreEdit)
            v.preEditActions({action->method.c_str()});
        else
            v.postEditActions({action->method.c_str()});
    }
    if (variable.unit) variable.unit->apply(v);
    // std::visit calls the type overload that matches whichever of Float or Enumerated the variant
    // holds.
    std::visit([&v](const auto& type) { v.type(type); }, variable.type);
    return v.done();
}

Action symmetryCheck(const char* kind, int n) { return preEdit(measurement::symmetryMethod(kind, n)); }

const Entries& signalEntries() {
    // The list is built on the first call and the same reference is returned afterwards; entries 0
    // to 3 cover passive and active, each positive and negative.
    static const Entries entries = {
        {0, "|en|PASSIVE/POSITIVE|de|PASSIV-POSITIV|fr|PASSIF / POSITIF|it|PASSIVA/POSITIVA"},
        {1, "|en|PASSIVE/NEGATIVE|de|PASSIV-NEGATIV|fr|PASSIF / NEGATIF|it|PASSIVA/NEGATIVA"},
        {2, "|en|ACTIVE/POSITIVE|de|AKTIV-POSITIV|fr|ACTIF / POSITIF|it|ATTIVA/POSITIVA"},
        {3, "|en|ACTIVE/NEGATIVE|de|AKTIV-NEGATIV|fr|ACTIF / NEGATIF|it|ATTIVA/NEGATIVA"},
    };
    return entries;
}

}  // namespace dd::outputs
