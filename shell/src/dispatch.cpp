// The name switches. Each kind's names sit in a constant hash index built at
// compile time from the catalogue; each switch has a table of procedures in
// the same order, so a name's position selects its procedure.
#include "shell/dispatch.h"

#include "platform/error.h"
#include "shell/catalogue.h"
#include "shell/name_index.h"
#include "shell/procedures.h"
#include "shell/server_ids.h"

namespace dd {
namespace {

// Each NameIndex is built at compile time over one catalogue list, and find returns a name's
// position in that list or NotFound. The procedure tables below must keep the same order so that
// the positions match.
constexpr NameIndex variableIndex(catalogue::variables);
constexpr NameIndex commandIndex(catalogue::commands);
constexpr NameIndex menuIndex(catalogue::menus);
constexpr NameIndex methodIndex(catalogue::methods);
constexpr NameIndex relationIndex(catalogue::relations);
constexpr NameIndex arrayIndex(catalogue::arrays);
constexpr NameIndex collectionIndex(catalogue::collections);

// Procedure tables, in catalogue order.
#define DD_VARIABLE(name, subsystem) &VarAttrs_##name,
// Each table re-includes catalogue.def with a single DD_* macro defined, giving one entry per item
// of that kind in catalogue order.
constexpr VarProc varAttrs[] = {
#include "shell/catalogue.def"
};
#undef DD_VARIABLE
// Validity reuses the DD_VARIABLE list, so varValidity lines up entry for entry with varAttrs and
// variableIndex.
#define DD_VARIABLE(name, subsystem) &VarValidity_##name,
constexpr VarProc varValidity[] = {
#include "shell/catalogue.def"
};
#undef DD_VARIABLE
#define DD_COMMAND(name, subsystem) &CmdAttrs_##name,
constexpr CmdProc cmdAttrs[] = {
#include "shell/catalogue.def"
};
#undef DD_COMMAND
#define DD_MENU(name, subsystem) &MenuAttrs_##name,
constexpr MenuProc menuAttrs[] = {
#include "shell/catalogue.def"
};
#undef DD_MENU
#define DD_METHOD(name, subsystem) &MethodAttrs_##name,
constexpr MethodProc methodAttrs[] = {
#include "shell/catalogue.def"
};
#undef DD_METHOD
// Method attributes, validity and bodies all come from the same DD_METHOD list, so the three
// tables share methodIndex positions.
#define DD_METHOD(name, subsystem) &MethodValidity_##name,
constexpr MethodProc methodValidity[] = {
#include "shell/catalogue.def"
};
#undef DD_METHOD
#define DD_METHOD(name, subsystem) &MethodBody_##name,
constexpr MethodBodyProc methodBody[] = {
#include "shell/catalogue.def"
};
#undef DD_METHOD
#define DD_RELATION(name, subsystem) &RefreshSpec_##name,
constexpr RelationProc refreshSpecifiers[] = {
#include "shell/catalogue.def"
};
#undef DD_RELATION
#define DD_ARRAY(name, subsystem) &ArrayAttrs_##name,
constexpr ArrayProc arrayAttrs[] = {
#include "shell/catalogue.def"
};
#undef DD_ARRAY
#define DD_COLLECTION(name, subsystem) &CollectionAttrs_##name,
constexpr CollectionProc collectionAttrs[] = {
#include "shell/catalogue.def"
};
#undef DD_COLLECTION

// The procedure shape shared by every table except method bodies: kernel, component model and the
// typed item in, and the item to use afterwards out.
template <class I>
using ItemProc = Ref<I> (*)(IHostKernel*, IHostComponentModel*, Ref<I>&);

// One switch: its names and the procedure of each name.
template <class I, size_t N>
struct Switch {
    // Held by reference; the switches below refer to namespace-level constants, which live for the
    // whole program.
    const NameIndex<N>& names;
    // A reference to an array of exactly N procedures, so a table whose length differs from N will
    // not bind and the code fails to compile.
    const ItemProc<I> (&procs)[N];

    ItemProc<I> find(const Text& name) const {
        // Positions run from 0 to N-1. NotFound gives nullptr, which callers treat as an unknown
        // name and ignore.
        int at = names.find(name.str());
        return at == NameIndex<N>::NotFound ? nullptr : procs[at];
    }
};

// The sizes are the item counts of each catalogue list. Adding an item means changing the count
// here too, otherwise neither the index nor the table reference will bind.
constexpr Switch<host::IHostVariable, 650> varAttrsSwitch{variableIndex, varAttrs};
constexpr Switch<host::IHostVariable, 650> varValiditySwitch{variableIndex, varValidity};
constexpr Switch<host::IHostCommand, 24> cmdAttrsSwitch{commandIndex, cmdAttrs};
constexpr Switch<host::IHostMenu, 186> menuAttrsSwitch{menuIndex, menuAttrs};
constexpr Switch<host::IHostMethod, 33> methodAttrsSwitch{methodIndex, methodAttrs};
constexpr Switch<host::IHostMethod, 33> methodValiditySwitch{methodIndex, methodValidity};
constexpr Switch<host::IHostRefreshRelation, 56> refreshSpecifierSwitch{relationIndex, refreshSpecifiers};
constexpr Switch<host::IHostArray, 10> arrayAttrsSwitch{arrayIndex, arrayAttrs};
constexpr Switch<host::IHostCollection, 34> collectionAttrsSwitch{collectionIndex, collectionAttrs};

// Obj through the kind's interface: empty stays empty; another kind is a type mismatch.
template <class I>
Ref<I> asKind(const Ref<IUnknown>& Obj) {
    // An empty Obj passes through as empty, so a procedure can receive a null item.
    if (!Obj) return {};
    Ref<I> typed = Obj.query<I>();
    // A non-empty Obj of another kind raises a type mismatch that names the type library.
    if (!typed) platform::raiseTypeMismatch(TypeLibraryName);
    return typed;
}

// Calls the item's procedure and assigns its result back to Obj.
template <class I>
void callItem(ItemProc<I> proc, IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IUnknown>& Obj) {
    Ref<I> typed = asKind<I>(Obj);
    // typed is passed by reference, so the procedure may change it; only the returned pointer is
    // compared below.
    Ref<I> result = proc(Kernel, ComponentModel, typed);
    // Obj is replaced only when the procedure returns a different object. Returning the same item,
    // or null for a null item, keeps the caller's reference.
    if (result.get() != typed.get()) Obj = result.template query<IUnknown>();
}

template <class I, size_t N>
Ref<IUnknown> dispatchAttrs(const Switch<I, N>& sw, IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                            const Text& Name, Ref<IUnknown>& Obj) {
    // An unknown name leaves Obj untouched and still returns it.
    if (ItemProc<I> proc = sw.find(Name)) callItem(proc, Kernel, ComponentModel, Obj);
    return Obj;
}

template <class I, size_t N>
VBool dispatchValidity(const Switch<I, N>& sw, IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                       const Text& Name, Ref<IUnknown>& Obj) {
    // Validity is read only after the attribute procedure has run, so it sees whatever that
    // procedure set; Obj reaches the caller updated through the reference.
    dispatchAttrs(sw, Kernel, ComponentModel, Name, Obj);
    // Obj goes through need with the type-library name and then through asKind, so a non-empty Obj
    // of another kind raises a type mismatch.
    Ref<I> typed = asKind<I>(platform::need(Obj, TypeLibraryName));
    // typed is dereferenced directly, relying on the two checks above for a non-null item.
    return typed->GetValidity();
}

}  // namespace

Ref<IUnknown> DispatchVarAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj) {
    return dispatchAttrs(varAttrsSwitch, Kernel, ComponentModel, Name, Obj);
}

VBool DispatchVarValidity(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj) {
    return dispatchValidity(varValiditySwitch, Kernel, ComponentModel, Name, Obj);
}

Ref<IUnknown> DispatchMenuAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj) {
    return dispatchAttrs(menuAttrsSwitch, Kernel, ComponentModel, Name, Obj);
}

Ref<IUnknown> DispatchRefreshSpecifier(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name,
                                       Ref<IUnknown>& Obj) {
    return dispatchAttrs(refreshSpecifierSwitch, Kernel, ComponentModel, Name, Obj);
}

Ref<IUnknown> DispatchCollectionAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name,
                                      Ref<IUnknown>& Obj) {
    return dispatchAttrs(collectionAttrsSwitch, Kernel, ComponentModel, Name, Obj);
}

Ref<IUnknown> DispatchMethodAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj) {
    return dispatchAttrs(methodAttrsSwitch, Kernel, ComponentModel, Name, Obj);
}

VBool DispatchMethodValidity(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj) {
    return dispatchValidity(methodValiditySwitch, Kernel, ComponentModel, Name, Obj);
}

Ref<IUnknown> DispatchCmdAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj) {
    return dispatchAttrs(cmdAttrsSwitch, Kernel, ComponentModel, Name, Obj);
}

Ref<IUnknown> DispatchArrayAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj) {
    return dispatchAttrs(arrayAttrsSwitch, Kernel, ComponentModel, Name, Obj);
}

void DispatchMethodBody(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name, Ref<IUnknown>& Obj,
                        VBool& InAbort) {
    // Method bodies take the name and the untyped Obj, so they bypass Switch and asKind and index
    // methodBody directly by methodIndex position.
    int at = methodIndex.find(Name.str());
    // An unknown method name runs nothing and leaves InAbort as passed.
    if (at != methodIndex.NotFound) methodBody[at](Kernel, ComponentModel, Name, Obj, InAbort);
}

// These three ignore every argument except Obj and return it as given, for requests this
// description computes nothing for.
Ref<IUnknown> ComputeNoEditDisplayAttrs(IHostKernel*, IHostComponentModel*, const Text&, Ref<IUnknown>& Obj) { return Obj; }
Ref<IUnknown> ComputeNoUnitSpecifier(IHostKernel*, IHostComponentModel*, const Text&, Ref<IUnknown>& Obj) { return Obj; }
Ref<IUnknown> ComputeNoWriteAsOneSpecifier(IHostKernel*, IHostComponentModel*, const Text&, Ref<IUnknown>& Obj) { return Obj; }

}  // namespace dd
