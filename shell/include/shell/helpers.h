#pragma once
// Helpers shared by every variable procedure: each attribute procedure clears
// the class and handling flags before it sets its own.
#include "host/interfaces.h"

namespace dd {

// Sets class flags 0 to 12 false, in ascending order. Kernel and
// ComponentModel are passed on by every caller and not used.
void ClearClassFlags(host::IHostKernel* Kernel, host::IHostComponentModel* ComponentModel,
                     platform::Ref<host::IHostClassFlags>& ClassFlags);

// Sets the write flag, then the read flag, false.
void ClearHandling(host::IHostKernel* Kernel, host::IHostComponentModel* ComponentModel,
                   platform::Ref<host::IHostVariable>& Obj);

// True (-1) when all exponent bits of Value are set: a NaN or an infinity.
platform::VBool IsNaNOrInfinity(double Value);

}  // namespace dd
