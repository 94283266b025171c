/*
 * Each macro expands to definitions matching the declarations that procedures.h makes for one
 * item, with Kernel and ComponentModel left unnamed. The expansions name Ref and the host
 * interfaces without qualification through the using-declarations of namespace dd, so they have to
 * be used inside that namespace.
 */
#pragma once
// Procedures of items whose subsystem is not built yet: each returns Obj
// unchanged (a method body does nothing). A subsystem's pending.cpp lists its
// items that still wait for their own procedures.
#include "shell/procedures.h"

// Defines both variable procedures at once, so an item listed twice, or also given its own
// procedures elsewhere, fails to compile or link.
#define DD_PENDING_VARIABLE(name)                                                                              \
    Ref<IHostVariable> VarAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; } \
    Ref<IHostVariable> VarValidity_##name(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }
#define DD_PENDING_COMMAND(name) \
    Ref<IHostCommand> CmdAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostCommand>& Obj) { return Obj; }
#define DD_PENDING_MENU(name) \
    Ref<IHostMenu> MenuAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostMenu>& Obj) { return Obj; }
// All three method procedures; the body ignores Name, Obj and InAbort, so running it through
// DispatchMethodBody leaves Obj and InAbort as they were.
#define DD_PENDING_METHOD(name)                                                                                   \
    Ref<IHostMethod> MethodAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>& Obj) { return Obj; }    \
    Ref<IHostMethod> MethodValidity_##name(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>& Obj) { return Obj; } \
    void MethodBody_##name(IHostKernel*, IHostComponentModel*, const Text&, Ref<IUnknown>&, VBool&) {}
#define DD_PENDING_RELATION(name)                                                                             \
    Ref<IHostRefreshRelation> RefreshSpec_##name(IHostKernel*, IHostComponentModel*, Ref<IHostRefreshRelation>& Obj) { \
        return Obj;                                                                                           \
    }
#define DD_PENDING_ARRAY(name) \
    Ref<IHostArray> ArrayAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostArray>& Obj) { return Obj; }
#define DD_PENDING_COLLECTION(name) \
    Ref<IHostCollection> CollectionAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostCollection>& Obj) { return Obj; }
