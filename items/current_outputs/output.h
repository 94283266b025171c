#pragma once
// The current outputs 1 to 3. Each output is configured through the same
// families of variables, a member named by its family and the output number
// ("CURROUTPSPAN" + n). A family is defined once, for any output n; the
// members' named procedures forward to that definition:
//
//   void failsafeGroups(Var& v, int n) { v.classFlags({2}); ... }
//   const Family failsafe{whenAssigned, failsafeGroups};
//   DD_CURRENT_OUTPUT(CURROUTPFAILSAFEMODE, failsafe)   // members 1, 2 and 3
//
// Availability: output 1 is always fitted; output 2 while slot 2 or slot 3
// holds a current output module, output 3 while both do. A family's own
// condition is read for outputs 2 and 3 only while the module is fitted.
#include <string>

#include "items/identity/family.h"
#include "items/identity/gates.h"

namespace dd::current_outputs {

using form::Condition;
using form::Validity;
using form::Var;

// Output n's member of a family.
std::string member(const char* family, int n);

// Output n's module is fitted (outputs 2 and 3; slot 2 read first).
Condition moduleFitted(int n);

// The output's own condition behind its module: output 1 the condition
// alone, outputs 2 and 3 if the module is fitted then the condition, else
// false (the condition read only while the module is fitted).
Condition onFittedOutput(int n, Condition condition);

// Output n's assignment is not 0 (the output is not switched off).
Condition assigned(int n);

// The availability rules: the output itself (output 1 always valid, reading
// nothing); an assigned output; an assigned output with further conditions.
Validity present(int n);
Validity whenAssigned(int n);
Validity available(int n, Condition familyCondition);

// One family: its availability and the groups after the validity, for output n.
struct Family {
    Validity (*availability)(int n);
    void (*groups)(Var& v, int n);
};

// The validity, then the family's groups.
Ref<IHostVariable> attrs(Var v, const Family& family, int n);
// The validity alone.
Ref<IHostVariable> validity(Var v, const Family& family, int n);

// The unit of the currents.
inline constexpr const char* MilliAmpere = "|en|mA";

}  // namespace dd::current_outputs

// VarAttrs_ and VarValidity_ of family##1 to family##3, from one definition.
#define DD_CURRENT_OUTPUT_MEMBER(name, definition, n) \
    DD_FAMILY_VARIABLE(name, ::dd::current_outputs::attrs, ::dd::current_outputs::validity, definition, n)
#define DD_CURRENT_OUTPUT(family, definition)           \
    DD_CURRENT_OUTPUT_MEMBER(family##1, definition, 1) \
    DD_CURRENT_OUTPUT_MEMBER(family##2, definition, 2) \
    DD_CURRENT_OUTPUT_MEMBER(family##3, definition, 3)
