#pragma once
// Named procedures of the members of a variable family: each member's
// VarAttrs_ and VarValidity_ forward to the family's one definition with the
// member's own arguments.
#include <string>

#include "shell/form.h"
#include "shell/procedures.h"

namespace dd::family {

// A member's name: the family's prefix followed by the number ("STATERELOUTPASSIGN" + 2).
inline std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// The validity procedure of a variable without validity attribute: Obj as it came.
template <class... Args>
Ref<IHostVariable> noValidity(form::Var v, const Args&...) {
    return v.done();
}

}  // namespace dd::family

// VarAttrs_name returns attrs(Var, args...), VarValidity_name validity(Var, args...).
#define DD_FAMILY_VARIABLE(name, attrs, validity, ...)                                                              \
    Ref<IHostVariable> VarAttrs_##name(IHostKernel* Kernel, IHostComponentModel* ComponentModel,                   \
                                       Ref<IHostVariable>& Obj) {                                                  \
        return attrs(::dd::form::Var(Kernel, ComponentModel, Obj), __VA_ARGS__);                                  \
    }                                                                                                              \
    Ref<IHostVariable> VarValidity_##name(IHostKernel* Kernel, IHostComponentModel* ComponentModel,                \
                                          Ref<IHostVariable>& Obj) {                                               \
        return validity(::dd::form::Var(Kernel, ComponentModel, Obj), __VA_ARGS__);                               \
    }
