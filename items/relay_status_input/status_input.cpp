// The status input on its module in slot 4: the function a signal triggers,
// the signal's level and minimum pulse width, its present state, its
// simulation and its terminal pair.
#include "items/relay_status_input/lists.h"
#include "items/relay_status_input/relay.h"

namespace dd {

using namespace form;
using measurement::Choice;
using measurement::Handling;
using measurement::Value;

namespace {

// Both names are read by the validity conditions below and are also declared as variables at the
// end, so renaming one side alone breaks the conditions.
constexpr const char* Assignment = "STATEINPASSIGN";
constexpr const char* Simulation = "STATEINPSIM";

// Built once at static initialization and shared: the validities below all start from this same
// condition, and they are declared after it, so it is initialized first.
const Condition fitted = gates::statusInputFitted();
const Validity moduleFitted = Validity::when(fitted);
// Shared by the active level, pulse width, present state and simulation: false without the module,
// otherwise true only while the assignment is not 0 (Off).
const Validity assigned = relay::whenFitted(fitted, relay::assigned(Assignment));
// Only the simulated level uses this. Besides the module being fitted, the assignment must be
// nonzero and the simulation must be 1.
const Validity simulated = relay::whenFitted(fitted, relay::simulated(Assignment, Simulation));

// Key 0 is low and key 1 is high; the active level, present state and simulated level all use this
// one list.
const Entries levels = {{0, "|en|LOW|de|TIEF|fr|BAS|it|ATTIVO BASSO"}, {1, "|en|HIGH|de|HOCH|fr|HAUT|it|ATTIVO ALTO"}};

// Only the module matters here, not the assignment's own value. Entry 7 appears only with
// administrator access, and entries 9 to 11 only with the batching option. Keys keep their
// numbers, so without both conditions the list runs 0 to 6, then 8.
const Choice assignment{
    .validity = moduleFitted,
    .label = "|en|ASSIGN STATUS IN|de|ZUORD.STATUSEING|fr|AFFECT.ENTR.AUX.|it|ASS.INGRES.STATO",
    .entries = {
        {0, measurement::text::Off},
        {1, "|en|RESET TOTAL.1|de|RESET ZÄHLER 1|fr|RAZ TOTALIS. 1|it|RESET TOTALIZZ.1"},
        {2, "|en|RESET TOTAL.2|de|RESET ZÄHLER 2|fr|RAZ TOTALIS. 2|it|RESET TOTALIZZ.2"},
        {3, "|en|RESET TOTAL.3|de|RESET ZÄHLER 3|fr|RAZ TOTALIS. 3|it|RESET TOTALIZZ.3"},
        {4, "|en|RESET ALL TOTAL.|de|RESET ALLE ZÄHL.|fr|RAZ TOUS TOTALIS|it|RESET TUTTI TOT."},
        {5, "|en|POS. ZERO RETURN|de|MESSWERTUNTERDR.|fr|BLOCAGE MESURE|it|RITOR.ZERO POSIT"},
        {6, "|en|RESET FAULTMESSG|de|RESET STöRMELD.|fr|RAZ DEFAUT|it|RESET MES.GUASTO"},
        when(gates::administratorAccess(), {{7, "|en|TEST DISPLAY|de|TEST ANZEIGE|fr|TEST AFFICHEUR|it|TEST DISPLAY"}}),
        {8, "|en|ZEROPOINT ADJUST|de|NULLPUNKT ABGL.|fr|AJUSTEMENT ZERO|it|CORR.STATIC.ZERO"},
        when(gates::optionOn(gates::BatchingFunction),
             {
                 {9, "|en|RUN BATCHING|de|START ABFÜLLEN|fr|RUN BATCHING|it|BATCH IN CORSO"},
                 {10, "|en|HOLD BATCHING|de|PAUSE ABFÜLLEN|fr|HOLD BATCHING|it|BATCH SOSPESO"},
                 {11, "|en|RESET BATCHSUM|de|RESET FÜLLMENGE|fr|RESET BATCHSUM|it|BATCHSUM RESET"},
             }),
    }};

const Choice activeLevel{.validity = assigned,
                         .label = "|en|ACTIVE LEVEL|de|AKTIVER PEGEL|fr|NIVEAU ACTIVATI.|it|LIVELLO ATTIVO",
                         .entries = levels,
                         .updateNotice = false};

// Editable from 20 to 100 ms, with both bounds given as 16-bit integers.
const Value minimumPulseWidth{.validity = assigned,
                              .label = "|en|MIN.PULSE WIDTH|de|MIN.PULSBREITE|fr|LARG.IMPULS.MINI|it|MIN. AMP.IMPULSO",
                              .unit = "|en|ms",
                              .type = {.format = "5.4f", .min = I16(20), .max = I16(100)}};

// Read only and dynamic, and it uses the same keys as the active level, so 0 and 1 mean low and
// high here too.
const Choice presentState{.validity = assigned,
                          .label = "|en|ACT. STATUS IN|de|ISTZ.STATUSEING.|fr|ETAT ENTREE AUX.|it|COND.INGR.STATO",
                          .entries = levels,
                          .handling = Handling::ReadOnly,
                          .updateNotice = false,
                          .dynamic = true};

const Choice simulation{.validity = assigned,
                        .label = "|en|SIM. STATUS IN|de|SIMUL.STATUSEING|fr|SIM. ENTREE AUX.|it|SIM.INGRES.STATO",
                        .entries = lists::offOn()};

// Uses the level keys; while the simulation is 0 it is not valid, even when the input is assigned.
const Choice simulatedLevel{.validity = simulated,
                            .label = "|en|VAL.SIM.STAT.IN|de|WERT SIM.ST.EING|fr|VAL.SIM ENT.ETAT|it|SIMUL.INGR.STATO",
                            .entries = levels,
                            .updateNotice = false};

// Valid whenever the module is fitted, assigned or not, and read only, like the relays' terminal
// pairs.
const Choice terminal{.validity = moduleFitted,
                      .label = lists::TerminalLabel,
                      .entries = lists::terminals(),
                      .handling = Handling::ReadOnly,
                      .updateNotice = false};

}  // namespace

DD_PARAMETER(STATEINPASSIGN, assignment)
DD_PARAMETER(STATEINPACTIVELEVEL, activeLevel)
DD_PARAMETER(STATEINPMINPULSEWIDTH, minimumPulseWidth)
DD_PARAMETER(STATEINPNOMINALSTATE, presentState)
DD_PARAMETER(STATEINPSIM, simulation)
DD_PARAMETER(STATEINPSIMVAL, simulatedLevel)
DD_PARAMETER(STATEINPTERMINALNO, terminal)

}  // namespace dd
