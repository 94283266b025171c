// The three totalizers: what each one sums (its assignment) and in which unit,
// its sum and overflow, its counting mode and reset; the inventory sum with
// its overflow, and the reset and failsafe mode of all totalizers together.
// Totalizer n reads only its own assignment and unit selections.
#include <array>
#include <string>
#include <vector>

#include "items/identity/offers.h"
#include "items/measurement/units.h"
#include "items/totalizers_supervision/common.h"

namespace dd {

using namespace form;
using measurement::Choice;
using measurement::Value;
using supervision::choiceReadFirst;
using supervision::serviceOrAdministrator;
namespace text = supervision::text;

namespace {

// ---- the flows a totalizer can sum ----

const Condition massFlows = offers::massFlows();
const Condition volumeFlows = offers::volumeFlows();
const Condition correctedFlows = offers::correctedFlows();

// Each conditional entry evaluates its condition for itself; the bound stays 39.
const Choice assignment{
    .validity = Validity::always(),
    .label = "|en|ASSIGN|de|ZUORDNUNG|fr|AFFECTATION|it|ASSEGNAZIONE",
    .entries = {{0, text::Off},
                {1, text::MassFlow},
                {2, text::VolumeFlow},
                {3, text::CorrectedVolumeFlow},
                when(massFlows, {{4, "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET"}}),
                when(volumeFlows, {{5, "|en|TARG.VOL.FLOW|de|ZIEL VOL. FLUSS|fr|TARG.VOL.FLOW|it|PORT.VOL.TARGET"}}),
                when(correctedFlows,
                     {{6, "|en|COR.TARG.V.FL.|de|ZIEL N. VOL. FL.|fr|COR.TARG.V.FL.|it|POR.VOL.COR.TARG"}}),
                when(massFlows, {{7, "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR"}}),
                when(volumeFlows, {{8, "|en|CARR.VOL.FLOW|de|TRÄGER VOL FLUSS|fr|CARR.VOL.FLOW|it|PORT.VOLUM.CARR."}}),
                when(correctedFlows,
                     {{9, "|en|COR.CARR.V.FL|de|TRÄGER N. VOL FL|fr|COR.CARR.V.FL|it|POR.VOL.COR.CARR"}})},
};

// ---- the assignment groups and their units ----

enum Group { Mass, Volume, CorrectedVolume };

// The assignment codes of a group (flow, target flow, carrier flow) and its
// unit selection: the entries of the system unit selection of the same kind,
// the method that reads the arbitrary unit's text before an edit (none where
// the kind has no arbitrary unit), and the unit table of the totalizer.
struct GroupForm {
    std::array<int, 3> codes;
    const char* systemUnit;
    const char* readArbitrary;
    UnitRule (*unit)(int n, units::Form form);
};

const std::array<GroupForm, 3> groups = {{
    {{1, 4, 7}, "SYSUNITMASS", "rd_SYSUNITARBITRARYMASS", units::totalizerMass},
    {{2, 5, 8}, "SYSUNITVOL", "rd_SYSUNITARBITRARYVOL", units::totalizerVol},
    {{3, 6, 9}, "SYSUNITSTDVOL", nullptr, units::totalizerStdVol},
}};

const char* const UnitLabel = "|en|UNIT TOTALIZER|de|EINH.SUMMENZÄHL.|fr|UNITE.TOTALISAT.|it|UNITA  TOTALIZZ.";

const char* const OverflowLabel = "|en|OVERFLOW|de|ÜBERLAUF|fr|SUR DEBIT|it|SUPERAMENTO PORT";

// The unit text of totalizer n's sum (Plain) or overflow (Overflow): the
// assignment, read once, picks its group's unit selection, whose code the
// totalizer table turns into the text ("E7 " before the unit of an overflow,
// the arbitrary text bare in both forms). No group, or a code the table does
// not hold: no text.
UnitRule TotalizerUnitText(const std::string& assignmentVariable, int n, units::Form form) {
    std::vector<UnitCase> cases;
    for (const GroupForm& g : groups) cases.push_back({{g.codes[0], g.codes[1], g.codes[2]}, g.unit(n, form)});
    return select(assignmentVariable.c_str(), std::move(cases));
}

// ---- the variables of one totalizer ----

// A sum or an overflow: its label, unit and own format.
struct Counter {
    Text label;
    UnitRule unit;
    const char* format;
};

// "SUM n" in each language.
Text sumLabel(int n) {
    const std::string d = std::to_string(n);
    return "|en|SUM " + d + "|de|SUMME " + d + "|fr|SUM " + d + "|it|SOMMA " + d;
}

struct Totalizer {
    explicit Totalizer(int n)
        : assignmentVariable("TOTASSIGN" + std::to_string(n)),
          assigned(Validity::when(ne(assignmentVariable.c_str(), 0))),
          unitSelections{unitSelection(Mass), unitSelection(Volume), unitSelection(CorrectedVolume)},
          counters{Counter{sumLabel(n), TotalizerUnitText(assignmentVariable, n, units::Form::Plain), "7.4f"},
                   Counter{OverflowLabel, TotalizerUnitText(assignmentVariable, n, units::Form::Overflow), "7.0f"}},
          mode{.validity = assigned,
               .label = "|en|TOTALIZER MODE|de|ZÄHLERMODUS|fr|MODE TOTALISAT.|it|MODAL.TOTALIZZ.",
               .entries = {{0, "|en|BALANCE|de|BILANZ|fr|SORTIE CORRIGEE|it|COMPEN.FLUS.IND."},
                           {1, "|en|FORWARD|de|VORWÄRTS|fr|POSITIF|it|NORMALEFRECCIA"},
                           {2, "|en|REVERSE|de|RÜCKWÄRTS|fr|NEGATIF|it|INVERSAINDIETRO"}},
               .updateNotice = false},
          reset{.validity = assigned,
                .label = "|en|RESET TOTAL.|de|RESET ZÄHLER|fr|RAZ TOTALIS.|it|RESET TOTALIZZ.",
                .entries = {{0, text::No}, {1, text::Yes}},
                .updateNotice = false} {}

    // Valid while the assignment is one of the group's codes, read once per code.
    Choice unitSelection(Group group) const {
        const GroupForm& g = groups[group];
        const char* a = assignmentVariable.c_str();
        return {.validity = Validity::when(Or({eq(a, g.codes[0]), eq(a, g.codes[1]), eq(a, g.codes[2])})),
                .label = UnitLabel,
                .entries = units::entries(g.systemUnit)};
    }

    std::string assignmentVariable;
    Validity assigned;                     // the assignment is not 0
    std::array<Choice, 3> unitSelections;  // mass, volume, corrected volume
    std::array<Counter, 2> counters;       // sum, overflow
    Choice mode, reset;
};

const Totalizer& totalizer(int n) {
    static const std::array<Totalizer, 3> all{Totalizer(1), Totalizer(2), Totalizer(3)};
    return all.at(n - 1);
}

Ref<IHostVariable> unitAttrs(Var v, int n, Group group) {
    const Choice& selection = totalizer(n).unitSelections[group];
    const char* before = groups[group].readArbitrary;
    return before ? choiceReadFirst(v, selection, before) : measurement::attrs(v, selection);
}

Ref<IHostVariable> unitValidity(Var v, int n, Group group) {
    return measurement::validityOf(v, totalizer(n).unitSelections[group]);
}

enum Reading { Sum, Overflow };

const Condition serviceOrAdministratorAccess = serviceOrAdministrator();

// Written at service or administrator access only.
Ref<IHostVariable> counterAttrs(Var v, int n, Reading reading) {
    const Totalizer& t = totalizer(n);
    const Counter& c = t.counters[reading];
    v.validity(t.assigned);
    v.classFlags({2, 9});
    v.label(c.label);
    v.readWriteWhen(serviceOrAdministratorAccess);
    v.unitChain(c.unit);
    v.type(measurement::anyNumber(c.format));
    return v.done();
}

Ref<IHostVariable> counterValidity(Var v, int n, Reading) { return v.validity(totalizer(n).assigned).done(); }

// ---- the inventory, in kilograms, shown at service or administrator access ----

Value inventory(const char* label, const char* unit, const char* format) {
    return {.validity = Validity::when(serviceOrAdministratorAccess),
            .label = label,
            .unit = unit,
            .type = measurement::anyNumber(format),
            .handling = measurement::Handling::ReadOnly,
            .dynamic = true};
}

const Value inventorySum =
    inventory("|en|SUM INVENTORY|de|SUMME INVENTAR|fr|TOTAL GENERAL|it|SOMMA INVENTARIO", "|en|kg", "7.4f");
const Value inventoryOverflow =
    inventory("|en|OVERFL. INVENT.|de|ÜBERLAUF INVENT.|fr|DEPASS.TOT.GEN.|it|SUPERAM.INVENT.", "|en|E7 kg", "7.0f");

// ---- all totalizers together ----

const Choice resetAll{
    .validity = Validity::always(),
    .label = "|en|RESET ALL TOTAL.|de|RESET ALLE ZÄHL.|fr|RAZ TOUS TOTALIS|it|RESET TUTTI TOT.",
    .entries = {{0, text::No}, {1, text::Yes}},
    .updateNotice = false,
};

// Off is offered at administrator access only.
const Choice failsafeAll{
    .validity = Validity::always(),
    .label = "|en|FAILSAFE ALL TOT|de|FEHLERVERHALTEN|fr|MODE DEFAUT TOT.|it|SICUR.TUTTI TOT.",
    .entries = {{0, "|en|STOP|de|ANHALTEN|fr|STOP|it|STOP"},
                {1, "|en|ACTUAL VALUE|de|AKTUELLER WERT|fr|VAL. INSTANTANEE|it|VALORE ATTUALE"},
                {2, "|en|HOLD VALUE|de|LETZTER WERT|fr|BLOCAGE DERN.VAL|it|ULTIMO VALORE"},
                when(gates::administratorAccess(), {{3, text::Off}})},
    .updateNotice = false,
};

}  // namespace

DD_PARAMETER(TOTASSIGN1, assignment)
DD_PARAMETER(TOTASSIGN2, assignment)
DD_PARAMETER(TOTASSIGN3, assignment)
DD_FAMILY_VARIABLE(TOTUNITMASS1, unitAttrs, unitValidity, 1, Mass)
DD_FAMILY_VARIABLE(TOTUNITMASS2, unitAttrs, unitValidity, 2, Mass)
DD_FAMILY_VARIABLE(TOTUNITMASS3, unitAttrs, unitValidity, 3, Mass)
DD_FAMILY_VARIABLE(TOTUNITVOL1, unitAttrs, unitValidity, 1, Volume)
DD_FAMILY_VARIABLE(TOTUNITVOL2, unitAttrs, unitValidity, 2, Volume)
DD_FAMILY_VARIABLE(TOTUNITVOL3, unitAttrs, unitValidity, 3, Volume)
DD_FAMILY_VARIABLE(TOTUNITSTDVOL1, unitAttrs, unitValidity, 1, CorrectedVolume)
DD_FAMILY_VARIABLE(TOTUNITSTDVOL2, unitAttrs, unitValidity, 2, CorrectedVolume)
DD_FAMILY_VARIABLE(TOTUNITSTDVOL3, unitAttrs, unitValidity, 3, CorrectedVolume)

DD_FAMILY_VARIABLE(TOTSUM1, counterAttrs, counterValidity, 1, Sum)
DD_FAMILY_VARIABLE(TOTSUM2, counterAttrs, counterValidity, 2, Sum)
DD_FAMILY_VARIABLE(TOTSUM3, counterAttrs, counterValidity, 3, Sum)
DD_FAMILY_VARIABLE(TOTOVERFLOW1, counterAttrs, counterValidity, 1, Overflow)
DD_FAMILY_VARIABLE(TOTOVERFLOW2, counterAttrs, counterValidity, 2, Overflow)
DD_FAMILY_VARIABLE(TOTOVERFLOW3, counterAttrs, counterValidity, 3, Overflow)
DD_PARAMETER(TOTSUMINVENT, inventorySum)
DD_PARAMETER(TOTOVERFLOWINVENT, inventoryOverflow)

DD_PARAMETER(TOTMODE1, totalizer(1).mode)
DD_PARAMETER(TOTMODE2, totalizer(2).mode)
DD_PARAMETER(TOTMODE3, totalizer(3).mode)
DD_PARAMETER(TOTRST1, totalizer(1).reset)
DD_PARAMETER(TOTRST2, totalizer(2).reset)
DD_PARAMETER(TOTRST3, totalizer(3).reset)
DD_PARAMETER(TOTALLRST, resetAll)
DD_PARAMETER(TOTALLFAILSAFEMODE, failsafeAll)

}  // namespace dd
