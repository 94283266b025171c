// The variables that commands, collections and conditions use: the percent of
// range, the range, unit and off-value placeholders, the sub-index, the
// parameter index variables and the hardware slot codes. None has a validity.
#include <string>

#include "items/identity/family.h"

namespace dd {

using namespace form;

namespace {

// The help is one literal joined from adjacent pieces: the English text leads without a marker,
// and each further language follows its own |fr|, |de| or |kt| marker, as the label of
// flow_percent_range does too.
const char* const percentRangeHelp =
    "Percent of Range- Variable that tracks the Digital Value representation with respect to the range defined by the "
    "Lower Range Value and Upper Range Value, for normal operating modes. The units of this variable are always in "
    "percent."
    "|fr|Pourcentage d'échelle- Variable qui suit la valeur numérique par rapport à l'échelle définie par la valeur "
    "basse et la valeur haute d'échelle, en fonctionnement normal. L'unité de cette variable est toujours le "
    "pourcentage."
    "|de|Prozent vom Messbereich- Variable, die den Digitalwert bezogen auf den durch Messanfang und Messende "
    "festgelegten Messbereich im normalen Betrieb wiedergibt. Die Einheit dieser Variablen ist immer Prozent."
    "|kt|rennzi pa-sennto - tuuzyouno dousamo-dode, kagennti to zyougennti de teigisareta rennzini taisuru "
    "dezitaruti wo simesu hennsuudesu. konohennsuuno tanniha tuneni pa-sennto desu.";

// A read-only placeholder or slot code: class, label, read only, a new numeric type.
template <class Numeric>
Ref<IHostVariable> readOnlyValue(Var v, int32_t classFlag, const Text& label, const Numeric& type) {
    // The class flag goes in as a one-element list; the DD_FAMILY_VARIABLE lines below pass 8 for
    // the range placeholders and slot codes and 12 for the off value.
    v.classFlags({classFlag});
    v.label(label);
    v.readOnly();
    // Numeric is whatever type the caller passes: Float{} for the range and off-value
    // placeholders, Integer{.size = 1} for slot codes.
    v.type(type);
    return v.done();
}

// The parameter index variable of sub-index sub in command group group
// (varIdx + group + sub): it indexes arrVarParams<group>SubIdx<sub>.
Ref<IHostVariable> indexVariable(Var v, int group, int sub) {
    // Group and sub are joined as decimal text with no separator, so group 1, sub 2 gives "12" and
    // the label "|en|Index 12"; labels stay distinct per member only while both numbers are single
    // digits, as they are for every member below.
    const std::string digits = std::to_string(group) + std::to_string(sub);
    v.label("|en|Index " + digits);
    v.classFlags({12});
    // The array name spells out group and sub separately: group 2, sub 1 gives
    // arrVarParams2SubIdx1, for member varIdx21.
    v.type(Index{.array = "arrVarParams" + std::to_string(group) + "SubIdx" + std::to_string(sub)});
    return v.done();
}

// The hardware slot code of slot n.
Ref<IHostVariable> slotCode(Var v, int n) {
    // The label number is n itself, so slot 3 reads "|en|HWBlockTableEntry3".
    return readOnlyValue(v, 8, "|en|HWBlockTableEntry" + std::to_string(n), Integer{.size = 1});
}

}  // namespace

Ref<IHostVariable> VarAttrs_flow_percent_range(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                               Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    // Two class flags, 9 and 2, in one list, where every other variable in this file gets a single
    // flag.
    v.classFlags({9, 2});
    v.label("PV % rnge|fr|% échelle VP|de|PV % Meßspanne|kt|.b.PV %.e.rennzi");
    v.help(percentRangeHelp);
    v.unit("%|kt|%");
    // Only a format is set, two decimals and no width, so 42.5 shows as "42.50"; no min or max is
    // given here.
    v.type(Float{.format = ".2f"});
    return v.done();
}
// Obj goes back as it came, without building a Var, so no validity condition is attached.
Ref<IHostVariable> VarValidity_flow_percent_range(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

// The range placeholders and the off value: read-only FLOAT values.
DD_FAMILY_VARIABLE(LOWERRANGEVALDUMMY, readOnlyValue, family::noValidity, 8, "|en|LOW RANGE VALUE (dummy)", Float{})
DD_FAMILY_VARIABLE(UPPERRANGEVALDUMMY, readOnlyValue, family::noValidity, 8, "|en|UP RANGE VALUE (dummy)", Float{})
DD_FAMILY_VARIABLE(OFFVALUE, readOnlyValue, family::noValidity, 12, "|en|OffValue", Float{})

Ref<IHostVariable> VarAttrs_dummy_unit(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                       Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.label("|en|Dummy unit");
    v.classFlags({12});
    // The single entry 251 is the only value this enumeration lists.
    v.type(Enumerated{.entries = {{251, "|en|None"}}});
    return v.done();
}
Ref<IHostVariable> VarValidity_dummy_unit(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_varSubIdx(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                      Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.label("|en|Subindex");
    v.classFlags({12});
    // The same one-byte INTEGER as the slot codes, but without the read-only setting.
    v.type(Integer{.size = 1});
    return v.done();
}
Ref<IHostVariable> VarValidity_varSubIdx(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

// Member names spell group then sub: varIdx21 is group 2, sub 1, while varIdx12 is group 1, sub 2.
// Both numbers also reach family::noValidity, which ignores them.
DD_FAMILY_VARIABLE(varIdx11, indexVariable, family::noValidity, 1, 1)
DD_FAMILY_VARIABLE(varIdx21, indexVariable, family::noValidity, 2, 1)
DD_FAMILY_VARIABLE(varIdx12, indexVariable, family::noValidity, 1, 2)
DD_FAMILY_VARIABLE(varIdx13, indexVariable, family::noValidity, 1, 3)
DD_FAMILY_VARIABLE(varIdx14, indexVariable, family::noValidity, 1, 4)
DD_FAMILY_VARIABLE(varIdx15, indexVariable, family::noValidity, 1, 5)
DD_FAMILY_VARIABLE(varIdx16, indexVariable, family::noValidity, 1, 6)

DD_FAMILY_VARIABLE(HWBLOCKTABLEENTRY2, slotCode, family::noValidity, 2)
DD_FAMILY_VARIABLE(HWBLOCKTABLEENTRY3, slotCode, family::noValidity, 3)
DD_FAMILY_VARIABLE(HWBLOCKTABLEENTRY4, slotCode, family::noValidity, 4)

}  // namespace dd
