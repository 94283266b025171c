#pragma once
// Pieces shared by the procedures of this folder.
#include "shell/form.h"
#include "shell/procedures.h"

namespace dd::measurement {

// The validity procedure of an always valid variable: SetValidity(true), Obj.
// Takes and ignores a family's arguments (DD_FAMILY_VARIABLE).
template <class... Args>
Ref<IHostVariable> alwaysValid(form::Var v, const Args&...) {
    return v.validity(form::Validity::always()).done();
}

// The post-edit action of the editable parameters.
inline constexpr const char* UpdateNotice = "give_update_notice";

}  // namespace dd::measurement
