// What drives each output: the process value of a pulse or frequency output,
// the source that switches a status output. The lists follow the device's
// options, density function, diagnostics, totalizers, batching recipes and
// access level, read at each computation.
#include "items/identity/offers.h"
#include "items/pulse_frequency_output/output_form.h"
#include "items/relay_status_input/lists.h"

namespace dd {

using namespace form;
using namespace outputs;

namespace {

// Appends b's entries after a's. Because a is taken by value, the left list is never altered.
// Chained sums keep the written order: flowsAlways (4 entries) + a list of 6 gives 10 entries,
// with codes 0, 2, 5 and 6 first.
Entries operator+(Entries a, const Entries& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace flow {
// Language-tagged labels shared by the pulse and frequency lists, so the same code shows the same
// text in both. The target, carrier and corrected variants follow the codes they label below.
const char* const Mass = "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA";
const char* const Volume = "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR";
const char* const Corrected = "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD.";
const char* const TargetMass = "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET";
const char* const TargetVolume = "|en|TARG.VOL.FLOW|de|ZIEL VOL. FLUSS|fr|TARG.VOL.FLOW|it|PORT.VOL.TARGET";
const char* const TargetCorrected = "|en|COR.TARG.V.FL.|de|ZIEL N. VOL. FL.|fr|COR.TARG.V.FL.|it|POR.VOL.COR.TARG";
const char* const CarrierMass = "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR";
const char* const CarrierVolume = "|en|CARR.VOL.FLOW|de|TRÄGER VOL FLUSS|fr|CARR.VOL.FLOW|it|PORT.VOLUM.CARR.";
const char* const CarrierCorrected = "|en|COR.CARR.V.FL|de|TRÄGER N. VOL FL|fr|COR.CARR.V.FL|it|POR.VOL.COR.CARR";
}  // namespace flow

// Built once, when this file's statics are initialized. Each condition gates the same codes in
// both lists: massFlows gates 11 and 16, volumeFlows gates 13 and 18, and correctedFlows gates 15
// and 20.
const Condition massFlows = offers::massFlows();
const Condition volumeFlows = offers::volumeFlows();
const Condition correctedFlows = offers::correctedFlows();

// These entries carry no condition, so every pulse and frequency list offers them. Code 0 is the
// one that the helper methods' assigned() test counts as unassigned, because it checks for a value
// other than 0.
const Entries flowsAlways = {{0, text::Off}, {2, flow::Mass}, {5, flow::Volume}, {6, flow::Corrected}};

// The process values a pulse output counts out.
const Entries pulseAssignments = flowsAlways + Entries{
    when(massFlows, {{11, flow::TargetMass}}),
    when(volumeFlows, {{13, flow::TargetVolume}}),
    when(correctedFlows, {{15, flow::TargetCorrected}}),
    when(massFlows, {{16, flow::CarrierMass}}),
    when(volumeFlows, {{18, flow::CarrierVolume}}),
    when(correctedFlows, {{20, flow::CarrierCorrected}}),
};

// The process values a frequency output represents.
const Entries frequencyAssignments =
    flowsAlways +
    Entries{
        {7, "|en|DENSITY|de|DICHTE|fr|DENSITE|it|DENSITA"},
        {8, "|en|REF. DENSITY|de|NORMDICHTE|fr|DENSITE NORMEE|it|DENSITA RIFERIM."},
        {9, "|en|TEMPERATURE|de|TEMPERATUR|fr|TEMPERATURE|it|TEMPERATURA"},
        when(massFlows, {{11, flow::TargetMass},
                         {12, "|en|PERC.TARG.M.FL.|de|% ZIEL MASSE FL.|fr|PERC.TARG.M.FL.|it|%POR.MASSA TARG"}}),
        when(volumeFlows, {{13, flow::TargetVolume},
                           {14, "|en|PERC.TARG.V.FL.|de|% ZIEL VOL. FL.|fr|PERC.TARG.V.FL.|it|%PORT.VOL.TARG"}}),
        when(correctedFlows, {{15, flow::TargetCorrected}}),
        when(massFlows, {{16, flow::CarrierMass},
                         {17, "|en|PERC.CARR.M.FL|de|%TRÄGER MASSE FL|fr|PERC.CARR.M.FL|it|%PORT.MASSA CARR"}}),
        when(volumeFlows, {{18, flow::CarrierVolume},
                           {19, "|en|PERC.CARR.V.FL.|de|%TRÄGER VOL. FL.|fr|PERC.CARR.V.FL.|it|%PORT.VOL.CARR"}}),
        when(correctedFlows, {{20, flow::CarrierCorrected}}),
    } +
    lists::concentrations(19, {"|en|%-BLACK LIQUOR", "|en|øBAUME", "|en|øBAUME", "|en|øAPI", "|en|øPLATO",
                               "|en|øBALLING", "|en|øBRIX", "|en|OTHERS|de|ANDERE|fr|AUTRE|it|ALTRI"}) +
    Entries{when(offers::diagnosticsAcquiring(), {
        {51, "|en|MASSFLOW DEV.|de|ABWEICH. MASSEFL|fr|MASSFLOW DEV.|it|DEV PORT MASS"},
        {52, "|en|DENSITY DEV.|de|ABWEICH. DICHTE|fr|DENSITY DEV.|it|DEV DENSITA"},
        {53, "|en|REF.DENSITY DEV.|de|ABW. NORMDICHTE|fr|REF.DENSITY DEV.|it|DEV DENS RIFER"},
        {54, "|en|TEMPERATURE DEV.|de|ABWEICHUNG TEMP.|fr|TEMPERATURE DEV.|it|DEV.TEMPERATURA"},
        {55, "|en|TUBE DAMP.DEV.|de|ABWEICH.ROHRDÄMP|fr|TUBE DAMP.DEV.|it|DEV DAMP TUBO"},
        {56, "|it|DEV.SENS.EL.DIN|en|EL.DYN.SENS.DEV.|de|ABW.EL.DY.SENSOR|fr|EL.DYN.SENS.DEV."},
    })};

// What switches a status output: the relays' list but for the valves.
const Entries& statusAssignments() {
    // A function-local static is built on the first call rather than at load. So reading the
    // switch list does not depend on the order in which statics in other files are initialized.
    // Later calls return the same list.
    static const Entries entries = lists::switchAssignments(lists::Switch::StatusOutput);
    return entries;
}

// The assignment of a family: valid while the output works in that family.
Variable assignment(int n, Family f, const char* label, const Entries& entries) {
    // All three families share this shape, differing only in family, label and list. Validity ties
    // output n to working in family f, and an edit posts UpdateNotice.
    return {.validity = staged(n, {inFamily(n, f)}),
            .label = label,
            .type = Enumerated{.entries = entries},
            .action = postEdit(UpdateNotice)};
}

// Offers the pulse list, whose gated entries are the target and carrier flows only.
Variable pulseAssignment(int n) {
    return assignment(n, Pulse, "|en|ASSIGN PULSE|de|ZUORDNG.IMPULS|fr|ASSIGN PULSE|it|ASSEGN.IMPULSO",
                      pulseAssignments);
}

// Offers the frequency list: the always-present flows, density and temperature, the gated flow and
// percentage entries, the concentration entries, and the diagnostics deviations.
Variable frequencyAssignment(int n) {
    return assignment(n, Frequency, "|en|ASSIGN FREQUENCY|de|ZUORDNG.FREQUENZ|fr|AFFECT. FREQ.|it|ASSEGN.FREQUENZA",
                      frequencyAssignments);
}

// Takes the status output's list from the shared switch function on each call.
Variable statusAssignment(int n) {
    return assignment(n, Status, "|en|ASSIGN STATUS|de|ZUORDNUNG STATUS|fr|AFFECT.SORT.ETAT|it|ASSEGNAZ. STATO",
                      statusAssignments());
}

}  // namespace

// Each line pairs a variable's name prefix with the builder above. The builder receives the output
// number n, so one builder serves every output.
DD_OUTPUT_VARIABLE(FREQOUTPASSIGN, frequencyAssignment)
DD_OUTPUT_VARIABLE(PULSEOUTPASSIGN, pulseAssignment)
DD_OUTPUT_VARIABLE(STATEOUTPASSIGN, statusAssignment)

}  // namespace dd
