// What each display line shows. The main, additional and information lines
// offer lists of their own, a multiplex twin its line's; the lists follow the
// modules in slots 2 and 3, the totalizers, the device's options and the
// access level, read at each computation.
#include <initializer_list>

#include "items/display/lines.h"
#include "items/identity/gates.h"
#include "items/identity/offers.h"

namespace dd {

using namespace form;
using display::List;
using measurement::Choice;

namespace {

// The lists an entry stands in.
enum On : unsigned { M = 1, A = 2, I = 4, MA = M | A, AI = A | I, MAI = M | A | I };

// Bit of a list, tested against an Offer's mask: a list numbered 1 gives 2, which A, MA, AI and
// MAI contain.
unsigned bitOf(List list) { return 1u << unsigned(list); }

// value is what is stored; on is the mask of the lists that show the entry.
struct Offer {
    int32_t value;
    const char* text;
    unsigned on;
};

// The entries of the offers that stand in the list.
Entries offered(List list, std::initializer_list<Offer> offers) {
    // Keeps the offers' order and drops those whose mask lacks the list's bit; with bit 4, {10,
    // ..., AI} stays and {20, ..., MA} goes, so the result may be empty.
    Entries entries;
    for (const Offer& o : offers)
        if (o.on & bitOf(list)) entries.emplace_back(o.value, o.text);
    return entries;
}

// Adds items without a condition of their own.
void append(Entries& into, const Entries& items) { into.insert(into.end(), items.begin(), items.end()); }

// A block stored while the condition holds; a list that offers none of its
// entries has no block (and reads nothing for it).
void addBlock(Entries& into, Condition condition, Entries items) {
    // Example: for a list whose bit is 4, the totalizer offers are all MA, so no block is added
    // and no TOTASSIGN value is read.
    if (!items.empty()) into.push_back(when(std::move(condition), std::move(items)));
}

// totalizing(2) tests TOTASSIGN2 against 0.
Condition totalizing(int n) { return ne(("TOTASSIGN" + std::to_string(n)).c_str(), 0); }

// The values of the density function and the deviations of the diagnostics, on every list.
Entries densityAndDiagnostics() {
    // Each condition is built once and used by two when() blocks.
    const Condition massFlows = offers::massFlows();
    const Condition volumeFlows = offers::volumeFlows();
    const Condition correctedFlows = offers::correctedFlows();
    // No masks here: every list gets these same entries, appended after its own.
    Entries entries = {
        when(massFlows, {{61, "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET"},
                         {62, "|en|PERC.TARG.M.FL.|de|% ZIEL MASSE FL.|fr|PERC.TARG.M.FL.|it|%POR.MASSA TARG"}}),
        when(volumeFlows, {{63, "|en|TARG.VOL.FLOW|de|ZIEL VOL. FLUSS|fr|TARG.VOL.FLOW|it|PORT.VOL.TARGET"},
                           {64, "|en|PERC.TARG.V.FL.|de|% ZIEL VOL. FL.|fr|PERC.TARG.V.FL.|it|%PORT.VOL.TARG"}}),
        when(correctedFlows, {{65, "|en|COR.TARG.V.FL.|de|ZIEL N. VOL. FL.|fr|COR.TARG.V.FL.|it|POR.VOL.COR.TARG"}}),
        when(massFlows, {{66, "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR"},
                         {67, "|en|PERC.CARR.M.FL|de|%TRÄGER MASSE FL|fr|PERC.CARR.M.FL|it|%PORT.MASSA CARR"}}),
        when(volumeFlows, {{68, "|en|CARR.VOL.FLOW|de|TRÄGER VOL FLUSS|fr|CARR.VOL.FLOW|it|PORT.VOLUM.CARR."},
                           {69, "|en|PERC.CARR.V.FL.|de|%TRÄGER VOL. FL.|fr|PERC.CARR.V.FL.|it|%PORT.VOL.CARR"}}),
        when(correctedFlows, {{70, "|en|COR.CARR.V.FL|de|TRÄGER N. VOL FL|fr|COR.CARR.V.FL|it|POR.VOL.COR.CARR"}}),
    };
    // Density functions 2 to 8.
    static constexpr const char* results[] = {"|en|%-BLACK LIQUOR", "|en|øBAUME",   "|en|øBAUME", "|en|øAPI",
                                              "|en|øPLATO",         "|en|øBALLING", "|en|øBRIX"};
    // Values follow the function number: k = 2 gives 71 with results[0] and k = 8 gives 77 with
    // results[6], filling the gap between 70 and 78.
    for (int k = 2; k <= 8; ++k) entries.push_back(when(offers::densityFunctionIs(k), {{69 + k, results[k - 2]}}));
    // Appended after the loop so that 78 to 84 come after 77.
    append(entries, {when(offers::otherDensity(), {{78, "|en|OTHERS|de|ANDERE|fr|AUTRE|it|ALTRI"}}),
                     when(offers::diagnosticsAcquiring(),
                          {
                              {79, "|en|MASSFLOW DEV.|de|ABWEICH. MASSEFL|fr|MASSFLOW DEV.|it|DEV PORT MASS"},
                              {80, "|en|DENSITY DEV.|de|ABWEICH. DICHTE|fr|DENSITY DEV.|it|DEV DENSITA"},
                              {81, "|en|REF.DENSITY DEV.|de|ABW. NORMDICHTE|fr|REF.DENSITY DEV.|it|DEV DENS RIFER"},
                              {82, "|en|TEMPERATURE DEV.|de|ABWEICHUNG TEMP.|fr|TEMPERATURE DEV.|it|DEV.TEMPERATURA"},
                              {83, "|en|TUBE DAMP.DEV.|de|ABWEICH.ROHRDÄMP|fr|TUBE DAMP.DEV.|it|DEV DAMP TUBO"},
                              {84, "|it|DEV.SENS.EL.DIN|en|EL.DYN.SENS.DEV.|de|ABW.EL.DY.SENSOR|fr|EL.DYN.SENS.DEV."},
                          })});
    return entries;
}

// The batching values: the drip values at administrator access only.
Entries batching(List list) {
    Entries entries;
    // This block sits inside the BatchingFunction block, so the drip values need both that option
    // and administrator access; on a list with bit 4 both offers drop and no block is made.
    addBlock(entries, gates::administratorAccess(),
             offered(list, {{58, "|en|DRIP.QUANTITY|de|NACHLAUFMENGE|fr|DRIP.QUANTITY|it|QUANTITA  CODA", MA},
                            {59, "|en|EXTREMA DRIP|de|EXTREMA DRIP|fr|EXTREMA DRIP|it|EXTREMA DRIP", MA}}));
    append(entries,
           offered(list, {
                             {52, "|en|BATCH NAME|de|FÜLL NAME|fr|BATCH NAME|it|NOME BATCH", MA},
                             {53, "|en|BATCH QUANTITY|de|FÜLLMENGE|fr|BATCH QUANTITY|it|QUANTITA  BATCH", MA},
                             {54, "|en|BATCH COUNTER|de|FÜLLMENGENZÄHLER|fr|BATCH COUNTER|it|CONTATORE BATCH", MA},
                             {55, "|en|BATCH SUM|de|GESAMT FÜLLMENGE|fr|BATCH SUM|it|SOMMA BATCH", MA},
                             {56, "|en|BATCH UPWARDS|de|FÜLLUNG AUFWÄRTS|fr|BATCH UPWARDS|it|BATCH CRESCENTE", A},
                             {57, "|en|BATCH DOWNWARDS|de|FÜLLUNG ABWÄRTS|fr|BATCH DOWNWARDS|it|BATCH DECRESCEN", A},
                             {60, "|en|BATCHING KEYS|de|FÜLLBEDIENTASTEN|fr|BATCHING KEYS|it|TASTIERA BATCH", I},
                         }));
    return entries;
}

// The list of a line, in the order it is built.
Entries lineAssignments(List list) {
    using gates::Module::CurrentOutput;
    using gates::Module::PulseFrequencyStatusOutput;
    // The bar graphs 10 to 12 carry AI; values 13, 14 and 25 are never offered.
    Entries entries =
        offered(list, {
                          {0, measurement::text::Off, MAI},
                          {1, "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA", MAI},
                          {2, "|en|MASS FLOW IN %|de|MASSEFLUSS IN %|fr|DEBIT MASSE EN %|it|PORTATA MASSA %", MAI},
                          {3, "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR", MAI},
                          {4, "|en|VOLUME FLOW IN %|de|VOL.FLUSS IN %|fr|DEBIT VOL. EN %|it|PORTATA VOLUME %", MAI},
                          {5, "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD.", MAI},
                          {6, "|en|COR.VOLFLOW IN %|de|NORMVOL.FL. IN %|fr|COR.VOLFLOW IN %|it|PORT. VOL. STD.%", MAI},
                          {7, "|en|DENSITY|de|DICHTE|fr|DENSITE|it|DENSITA", MAI},
                          {8, "|en|REF. DENSITY|de|NORMDICHTE|fr|DENSITE NORMEE|it|DENSITA RIFERIM.", MAI},
                          {9, "|en|TEMPERATURE|de|TEMPERATUR|fr|TEMPERATURE|it|TEMPERATURA", MAI},
                          {10, "|en|MASS.FL.BARGR.%|de|MASSEFL.BARGR.%|fr|DEBIT MASS.BAR.%|it|BARGR%PORT.MASS.", AI},
                          {11, "|en|VOL.FLOW BARGR.%|de|VOL.FL. BARGR.%|fr|BARGRAPH% DEBI-V|it|BARG %PORT.VOLUM", AI},
                          {12, "|en|COR.VOL.FL.BAR.%|de|NORMVOL.FL.BAR.%|fr|COR.VOL.FL.BAR.%|it|BARG%PORT.VOL.ST", AI},
                          {15, "|en|ACTUAL CURRENT1|de|ISTWERT STROM 1|fr|COURANT NOM. 1|it|CORRENTENOMIN. 1", MAI},
                      });
    // Current 2 needs a current output module in either slot and current 3 in both, the same rule
    // that current output availability uses.
    addBlock(entries, gates::slot2Or3Holds(CurrentOutput),
             {{16, "|en|ACTUAL CURRENT2|de|ISTWERT STROM 2|fr|COURANT NOM. 2|it|CORRENTENOMIN. 2"}});
    addBlock(entries, gates::slots2And3Hold(CurrentOutput),
             {{17, "|en|ACTUAL CURRENT3|de|ISTWERT STROM 3|fr|COURANT NOM. 3|it|CORRENTENOMIN. 3"}});
    // The frequencies follow that rule for pulse/frequency/status output modules.
    addBlock(entries, gates::slot2Or3Holds(PulseFrequencyStatusOutput),
             {{18, "|en|ACTUAL FREQ. 1|de|ISTWERT FREQ. 1|fr|LECTURE FREQ. 1|it|FREQ.ATTUALE 1"}});
    addBlock(entries, gates::slots2And3Hold(PulseFrequencyStatusOutput),
             {{19, "|en|ACTUAL FREQ. 2|de|ISTWERT FREQ. 2|fr|LECTURE FREQ. 2|it|FREQ.ATTUALE 2"}});
    // Totalizer n is offered while TOTASSIGNn is not 0, and only on lists whose bit is in MA.
    addBlock(entries, totalizing(1),
             offered(list, {{20, "|en|TOTALIZER 1|de|SUMMENZÄHLER 1|fr|TOTALISATEUR 1|it|TOTALIZZATORE 1", MA}}));
    addBlock(entries, totalizing(2),
             offered(list, {{21, "|en|TOTALIZER 2|de|SUMMENZÄHLER 2|fr|TOTALISATEUR 2|it|TOTALIZZATORE 2", MA}}));
    addBlock(entries, totalizing(3),
             offered(list, {{22, "|en|TOTALIZER 3|de|SUMMENZÄHLER 3|fr|TOTALISATEUR 3|it|TOTALIZZATORE 3", MA}}));
    append(
        entries,
        offered(list, {
                          {23, "|en|TAG NAME|de|MESSSTELLENBEZNG|fr|NOM REPERE|it|NOME TAG", AI},
                          {24, "|en|OPER/SYS.CONDIT.|de|BETR/SYS.ZUSTAND|fr|CONDIT.FONCT.SYS|it|CONDIZ.OPER/SIST", I},
                          {26, "|en|DISPL. FLOW DIR.|de|ANZ.DURCHFLRICHT|fr|SENS ECOULEMENT|it|DIREZIONE FLUSSO", I},
                      }));
    // batching(list) is called on every build; the block only decides whether its entries are
    // offered.
    addBlock(entries, gates::optionOn(gates::BatchingFunction), batching(list));
    // The same conditions on every list, built anew at each call.
    append(entries, densityAndDiagnostics());
    return entries;
}

// A line's assignment: always valid, the list of its line.
Choice assignment(display::LineId line) {
    // The entries are built when assignment() is called for the line, from the list that
    // listOf(line) names.
    return {.validity = Validity::always(),
            .label = "|en|ASSIGN|de|ZUORDNUNG|fr|AFFECTATION|it|ASSEGNAZIONE",
            .entries = lineAssignments(display::listOf(line))};
}

}  // namespace

// One parameter per LineId, each built from assignment() through ofLine with that line.
DD_PARAMETER(HMIASSIGNLINE, display::ofLine<assignment>(display::Main))
DD_PARAMETER(HMIASSIGNLINEMULTMAIN, display::ofLine<assignment>(display::MultMain))
DD_PARAMETER(HMIASSIGNLINEADD, display::ofLine<assignment>(display::Add))
DD_PARAMETER(HMIASSIGNLINEMULTADD, display::ofLine<assignment>(display::MultAdd))
DD_PARAMETER(HMIASSIGNLINEINFO, display::ofLine<assignment>(display::Info))
DD_PARAMETER(HMIASSIGNLINEMULTINFO, display::ofLine<assignment>(display::MultInfo))

}  // namespace dd
