#pragma once
// The name switches: each finds the item named Name among the items of its
// kind and calls that item's procedure with Obj seen through the kind's
// interface, assigning the result back to Obj. A name without a match runs
// nothing. On a match, an Obj without the kind's interface raises error 13; an
// empty Obj is passed on as it is.
#include "host/interfaces.h"

namespace dd {

using host::IHostComponentModel;
using host::IHostKernel;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::VBool;

// Attribute switches: return Obj.
Ref<IUnknown> DispatchVarAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
Ref<IUnknown> DispatchMenuAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
Ref<IUnknown> DispatchRefreshSpecifier(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
Ref<IUnknown> DispatchCollectionAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
Ref<IUnknown> DispatchMethodAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
Ref<IUnknown> DispatchCmdAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
Ref<IUnknown> DispatchArrayAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);

// Validity switches: return the validity flag that Obj reports afterwards,
// with or without a match (error 91 for an empty Obj, 13 for another kind).
VBool DispatchVarValidity(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
VBool DispatchMethodValidity(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);

// Runs the body of the method named Name, handing Obj and InAbort on as they
// are. Method bodies call it to run their abort methods.
void DispatchMethodBody(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj,
                        VBool& InAbort);

// Request kinds of which the description has no items: Obj unchanged.
Ref<IUnknown> ComputeNoEditDisplayAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
Ref<IUnknown> ComputeNoUnitSpecifier(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);
Ref<IUnknown> ComputeNoWriteAsOneSpecifier(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj);

}  // namespace dd
