// The assignment of current outputs 1 to 3: the measured quantity the output
// carries. The same list for every output; the target, carrier and
// concentration quantities come with the density functions, test points with
// administrator access, the batch quantities and diagnostic deviations with
// their options.
#include "items/current_outputs/output.h"
#include "items/identity/offers.h"
#include "items/measurement/parameter_form.h"

namespace dd {

using namespace form;
using current_outputs::Family;
using offers::densityFunctionIs;

namespace {

// Gates entries 16 and 21, the corrected target and carrier volume flows, which are offered only
// with this density function.
constexpr int TwoFluids = offers::Function::PercentMassVolume;  // "%-MASS/%-VOLUME"

// Target and carrier quantities of one basis.
const Condition massBased = offers::massFlows();
// Together with massBased this splits the target and carrier entries: mass 12, 13, 17, 18; volume
// 14, 15, 19, 20.
const Condition volumeBased = offers::volumeFlows();
// Gates entry 29 only.
const Condition others = offers::otherDensity();
// Gates the six deviation entries 58 to 63.
const Condition diagnosing = offers::diagnosticsAcquiring();

// The stored values have gaps, such as 1, 3, 4 and 10, and entries inside when() are offered only
// while their condition holds. Values 23 and 24 share a text but belong to density functions 3 and
// 4. Values 52 and 53 are the batch assignments that make the scale values read-only.
const Enumerated quantities{.entries = {
    {0, measurement::text::Off},
    {2, "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA"},
    {5, "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR"},
    {6, "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD."},
    {7, "|en|DENSITY|de|DICHTE|fr|DENSITE|it|DENSITA"},
    {8, "|en|REF. DENSITY|de|NORMDICHTE|fr|DENSITE NORMEE|it|DENSITA RIFERIM."},
    {9, "|en|TEMPERATURE|de|TEMPERATUR|fr|TEMPERATURE|it|TEMPERATURA"},
    when(gates::administratorAccess(), {{11, "|en|TESTPOINTS|de|TESTPUNKTE|fr|POINTS TEST|it|PUNTI DI PROVA"}}),
    when(massBased, {{12, "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET"},
                     {13, "|en|PERC.TARG.M.FL.|de|% ZIEL MASSE FL.|fr|PERC.TARG.M.FL.|it|%POR.MASSA TARG"}}),
    when(volumeBased, {{14, "|en|TARG.VOL.FLOW|de|ZIEL VOL. FLUSS|fr|TARG.VOL.FLOW|it|PORT.VOL.TARGET"},
                       {15, "|en|PERC.TARG.V.FL.|de|% ZIEL VOL. FL.|fr|PERC.TARG.V.FL.|it|%PORT.VOL.TARG"}}),
    when(densityFunctionIs(TwoFluids),
         {{16, "|en|COR.TARG.V.FL.|de|ZIEL N. VOL. FL.|fr|COR.TARG.V.FL.|it|POR.VOL.COR.TARG"}}),
    when(massBased, {{17, "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR"},
                     {18, "|en|PERC.CARR.M.FL|de|%TRÄGER MASSE FL|fr|PERC.CARR.M.FL|it|%PORT.MASSA CARR"}}),
    when(volumeBased, {{19, "|en|CARR.VOL.FLOW|de|TRÄGER VOL FLUSS|fr|CARR.VOL.FLOW|it|PORT.VOLUM.CARR."},
                       {20, "|en|PERC.CARR.V.FL.|de|%TRÄGER VOL. FL.|fr|PERC.CARR.V.FL.|it|%PORT.VOL.CARR"}}),
    when(densityFunctionIs(TwoFluids),
         {{21, "|en|COR.CARR.V.FL|de|TRÄGER N. VOL FL|fr|COR.CARR.V.FL|it|POR.VOL.COR.CARR"}}),
    when(densityFunctionIs(2), {{22, "|en|%-BLACK LIQUOR"}}),
    when(densityFunctionIs(3), {{23, "|en|øBAUME"}}),
    when(densityFunctionIs(4), {{24, "|en|øBAUME"}}),
    when(densityFunctionIs(5), {{25, "|en|øAPI"}}),
    when(densityFunctionIs(6), {{26, "|en|øPLATO"}}),
    when(densityFunctionIs(7), {{27, "|en|øBALLING"}}),
    when(densityFunctionIs(8), {{28, "|en|øBRIX"}}),
    when(others, {{29, "|en|OTHERS|de|ANDERE|fr|AUTRE|it|ALTRI"}}),
    when(gates::optionOn(gates::BatchingFunction),
         {{52, "|en|BATCH UPWARDS|de|FÜLLUNG AUFWÄRTS|fr|BATCH UPWARDS|it|BATCH CRESCENTE"},
          {53, "|en|BATCH DOWNWARDS|de|FÜLLUNG ABWÄRTS|fr|BATCH DOWNWARDS|it|BATCH DECRESCEN"}}),
    when(diagnosing, {{58, "|en|MASSFLOW DEV.|de|ABWEICH. MASSEFL|fr|MASSFLOW DEV.|it|DEV PORT MASS"},
                      {59, "|en|DENSITY DEV.|de|ABWEICH. DICHTE|fr|DENSITY DEV.|it|DEV DENSITA"},
                      {60, "|en|REF.DENSITY DEV.|de|ABW. NORMDICHTE|fr|REF.DENSITY DEV.|it|DEV DENS RIFER"},
                      {61, "|en|TEMPERATURE DEV.|de|ABWEICHUNG TEMP.|fr|TEMPERATURE DEV.|it|DEV.TEMPERATURA"},
                      {62, "|en|TUBE DAMP.DEV.|de|ABWEICH.ROHRDÄMP|fr|TUBE DAMP.DEV.|it|DEV DAMP TUBO"},
                      {63, "|it|DEV.SENS.EL.DIN|en|EL.DYN.SENS.DEV.|de|ABW.EL.DY.SENSOR|fr|EL.DYN.SENS.DEV."}}),
}};

void assignmentGroups(Var& v, int) {
    v.classFlags({2});
    v.label("|en|ASSIGN CURRENT|de|ZUORDNUNG STROM|fr|AFFECT.SOR.COUR.|it|ASSEGN. CORRENTE");
    v.readWrite();
    // Sent after an edit because the scale values' unit and writability are derived from this
    // value.
    v.postEditActions({measurement::UpdateNotice});
    v.type(quantities);
}

// Uses present, not whenAssigned: whenAssigned requires this very value to be non-zero, so an
// output set to Off could never be switched on again.
const Family assignment{current_outputs::present, assignmentGroups};

}  // namespace

// Produces CURROUTPASSIGN1 to 3, the names that assigned() and the scale values read through
// member().
DD_CURRENT_OUTPUT(CURROUTPASSIGN, assignment)

}  // namespace dd
