/*
 * Includes catalogue.def once with all seven kind macros defined, so every listed item gets the
 * declarations of its kind, named by a kind prefix and the item name; the subsystem argument is
 * dropped. The Proc aliases are pointer types with exactly these signatures, so the procedures can
 * be stored and called through them. The macros are undefined afterwards, which lets catalogue.h
 * and pending.h define the same names again.
 */
#pragma once
// Declarations of every item procedure, one set per item of the catalogue.
// Each procedure fills the host object Obj of its item and returns that same
// object; method bodies return nothing.
#include "host/interfaces.h"

namespace dd {

using host::IHostArray;
using host::IHostCollection;
using host::IHostCommand;
using host::IHostComponentModel;
using host::IHostKernel;
using host::IHostMenu;
using host::IHostMethod;
using host::IHostRefreshRelation;
using host::IHostVariable;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::VBool;

using VarProc = Ref<IHostVariable> (*)(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostVariable>& Obj);
using CmdProc = Ref<IHostCommand> (*)(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostCommand>& Obj);
using MenuProc = Ref<IHostMenu> (*)(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostMenu>& Obj);
using MethodProc = Ref<IHostMethod> (*)(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostMethod>& Obj);
using MethodBodyProc = void (*)(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj, VBool& InAbort);
using RelationProc = Ref<IHostRefreshRelation> (*)(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostRefreshRelation>& Obj);
using ArrayProc = Ref<IHostArray> (*)(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostArray>& Obj);
using CollectionProc = Ref<IHostCollection> (*)(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostCollection>& Obj);

// DD_VARIABLE(FOO, meas) declares VarAttrs_FOO and VarValidity_FOO. Each needs a definition in its
// subsystem or in a pending.cpp, else any use of it fails to link.
#define DD_VARIABLE(name, subsystem)                                                  \
    Ref<IHostVariable> VarAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>&); \
    Ref<IHostVariable> VarValidity_##name(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>&);
#define DD_COMMAND(name, subsystem) \
    Ref<IHostCommand> CmdAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostCommand>&);
#define DD_MENU(name, subsystem) \
    Ref<IHostMenu> MenuAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostMenu>&);
// The body differs from the other two: it takes the Name it was dispatched with and a generic
// IUnknown Obj rather than an IHostMethod, and returns nothing, as MethodBodyProc does.
#define DD_METHOD(name, subsystem)                                                           \
    Ref<IHostMethod> MethodAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>&);    \
    Ref<IHostMethod> MethodValidity_##name(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>&); \
    void MethodBody_##name(IHostKernel*, IHostComponentModel*, const Text&, Ref<IUnknown>&, VBool&);
// Relation procedures take the prefix RefreshSpec_, the name that pending.h defines for them too.
#define DD_RELATION(name, subsystem) \
    Ref<IHostRefreshRelation> RefreshSpec_##name(IHostKernel*, IHostComponentModel*, Ref<IHostRefreshRelation>&);
#define DD_ARRAY(name, subsystem) \
    Ref<IHostArray> ArrayAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostArray>&);
#define DD_COLLECTION(name, subsystem) \
    Ref<IHostCollection> CollectionAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostCollection>&);
#include "shell/catalogue.def"
#undef DD_VARIABLE
#undef DD_COMMAND
#undef DD_MENU
#undef DD_METHOD
#undef DD_RELATION
#undef DD_ARRAY
#undef DD_COLLECTION

}  // namespace dd
