// The yes-or-no flags that methods fill and conditions read: local to the
// description, labelled with their own name, no validity and no handling.
#include <string>

#include "items/identity/family.h"

namespace dd {

using namespace form;

namespace {

Ref<IHostVariable> methodFlag(Var v, const char* name) {
    v.label("|en|" + std::string(name));
    v.classFlags({12});
    v.type(UnsignedInteger{.size = 1});
    return v.done();
}

}  // namespace

#define DD_METHOD_FLAG(name) DD_FAMILY_VARIABLE(name, methodFlag, family::noValidity, #name)

DD_METHOD_FLAG(is_Curr2Symmetry)
DD_METHOD_FLAG(is_Curr3Symmetry)
DD_METHOD_FLAG(is_Freq1Symmetry)
DD_METHOD_FLAG(is_Freq2Symmetry)
DD_METHOD_FLAG(is_State1Symmetry)
DD_METHOD_FLAG(is_State2Symmetry)
DD_METHOD_FLAG(is_Rel1Symmetry)
DD_METHOD_FLAG(is_Rel2Symmetry)
DD_METHOD_FLAG(is_PulseAssign1)
DD_METHOD_FLAG(is_FreqAssign1)
DD_METHOD_FLAG(is_StateAssign1)
DD_METHOD_FLAG(is_PulseAssign2)
DD_METHOD_FLAG(is_FreqAssign2)
DD_METHOD_FLAG(is_StateAssign2)

#undef DD_METHOD_FLAG

}  // namespace dd
