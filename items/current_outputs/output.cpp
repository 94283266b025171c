// The availability of the current output variables.
#include "items/current_outputs/output.h"

namespace dd::current_outputs {

using gates::Module::CurrentOutput;

// Plain concatenation with no separator: member("CURROUTPSPAN", 2) is "CURROUTPSPAN2".
std::string member(const char* family, int n) { return family + std::to_string(n); }

Condition moduleFitted(int n) {
    // Any n other than 3 takes the either-slot test, including 1, which every caller here handles
    // before calling.
    return n == 3 ? gates::slots2And3Hold(CurrentOutput) : gates::slot2Or3Holds(CurrentOutput);
}

Condition onFittedOutput(int n, Condition condition) {
    return n == 1 ? std::move(condition) : form::IfThen(moduleFitted(n), std::move(condition));
}

Condition assigned(int n) { return form::ne(member("CURROUTPASSIGN", n).c_str(), 0); }

Validity present(int n) { return n == 1 ? Validity::always() : Validity::when(moduleFitted(n)); }

Validity whenAssigned(int n) { return available(n, assigned(n)); }

Validity available(int n, Condition familyCondition) {
    return Validity::when(onFittedOutput(n, std::move(familyCondition)));
}

Ref<IHostVariable> attrs(Var v, const Family& family, int n) {
    // The validity is set before the groups run, so the Var receives them in that order.
    v.validity(family.availability(n));
    family.groups(v, n);
    return v.done();
}

// Same availability as attrs, without the groups.
Ref<IHostVariable> validity(Var v, const Family& family, int n) {
    return v.validity(family.availability(n)).done();
}

}  // namespace dd::current_outputs
