#pragma once
// The one shape of every version parameter of the device's modules:
// validity, one class flag, label, read only, then the type on the object the
// host holds.
#include "shell/form.h"
#include "shell/procedures.h"

namespace dd::version {

template <class Type>
Ref<IHostVariable> attrs(form::Var v, const form::Validity& validity, int32_t classFlag, const Text& label,
                         const Type& type) {
    v.validity(validity);
    v.classFlags({classFlag});
    v.label(label);
    v.readOnly();
    v.type(type);
    return v.done();
}

}  // namespace dd::version
