// What drives each output: the process value of a pulse or frequency output,
// the source that switches a status output. The lists follow the device's
// options, density function, diagnostics, totalizers, batching recipes and
// access level, read at each computation.
#include <array>
#include <string>

#include "items/identity/gates.h"
#include "items/pulse_frequency_output/output_form.h"

namespace dd {

using namespace form;
using namespace outputs;

namespace {

constexpr const char* FlexibleMode = "DENSITYPARAFLEXDENSMODE";
constexpr const char* DensityFunction = "DENSITYPARADENSFUNCTIONASSIGN";
constexpr const char* AcquisitionMode = "MAINTENANCEACQUSIITIONMODE";
constexpr const char* EmptyPipeDetection = "PROCPARAEPD";

constexpr int PercentMassVolume = 1;
constexpr int Flexible = 9;

// ---- entry conditions, each read at its place in the list ----

const Condition densityOption = gates::optionOn(gates::DensityFunctions);

// Density function 1, or the flexible function in mode a or b; reads the mode
// twice, the function twice, then the option.
Condition flexibleOr1(int a, int b) {
    return And({Or({And({Or({eq(FlexibleMode, a), eq(FlexibleMode, b)}), eq(DensityFunction, Flexible)}),
                    eq(DensityFunction, PercentMassVolume)}),
                densityOption});
}
const Condition massFlows = flexibleOr1(0, 2);    // %MASS 3D, %MASS 2D
const Condition volumeFlows = flexibleOr1(1, 3);  // %VOL 3D, %VOL 2D

// The density function k in use (the option, then the function).
Condition densityFunction(int k) { return And({densityOption, eq(DensityFunction, k)}); }
const Condition correctedFlows = densityFunction(PercentMassVolume);

const Condition diagnosis = And({gates::optionOn(gates::AdvancedDiagnostics), ne(AcquisitionMode, 0)});

// Some recipe fills in more than `stages` stages (recipes 1 to 6 in order),
// with the batching option, at service access.
Condition valveInUse(int stages) {
    auto recipe = [stages](int r) { return ge(numbered("BATCHINGBATCHSTAGES", r).c_str(), stages); };
    return And({And({Or({recipe(1), recipe(2), recipe(3), recipe(4), recipe(5), recipe(6)}),
                     gates::optionOn(gates::BatchingFunction)}),
                gates::serviceAccess()});
}

// ---- entries ----

// The concentration entries of density functions 2 to 9, codes function + offset.
Entries concentrations(int offset, const std::array<const char*, 8>& texts) {
    Entries entries;
    for (int k = 2; k <= 9; ++k) entries.push_back(when(densityFunction(k), {{k + offset, texts[k - 2]}}));
    return entries;
}

Entries operator+(Entries a, const Entries& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace flow {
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
    concentrations(19, {"|en|%-BLACK LIQUOR", "|en|øBAUME", "|en|øBAUME", "|en|øAPI", "|en|øPLATO", "|en|øBALLING",
                        "|en|øBRIX", "|en|OTHERS|de|ANDERE|fr|AUTRE|it|ALTRI"}) +
    Entries{when(diagnosis, {
        {51, "|en|MASSFLOW DEV.|de|ABWEICH. MASSEFL|fr|MASSFLOW DEV.|it|DEV PORT MASS"},
        {52, "|en|DENSITY DEV.|de|ABWEICH. DICHTE|fr|DENSITY DEV.|it|DEV DENSITA"},
        {53, "|en|REF.DENSITY DEV.|de|ABW. NORMDICHTE|fr|REF.DENSITY DEV.|it|DEV DENS RIFER"},
        {54, "|en|TEMPERATURE DEV.|de|ABWEICHUNG TEMP.|fr|TEMPERATURE DEV.|it|DEV.TEMPERATURA"},
        {55, "|en|TUBE DAMP.DEV.|de|ABWEICH.ROHRDÄMP|fr|TUBE DAMP.DEV.|it|DEV DAMP TUBO"},
        {56, "|it|DEV.SENS.EL.DIN|en|EL.DYN.SENS.DEV.|de|ABW.EL.DY.SENSOR|fr|EL.DYN.SENS.DEV."},
    })};

// The limit on totalizer k, offered while the totalizer is assigned.
EnumItem totalizerLimit(int k) {
    const std::string d = std::to_string(k);
    return when(ne(numbered("TOTASSIGN", k).c_str(), 0),
                {{18 + k, "|en|LIMIT TOTALIZER" + d + "|de|GRENZWERT ZÄHL." + d + "|fr|SEUIL TOTALISAT" + d +
                              "|it|LIMITE TOTALIZ." + d}});
}

// What switches a status output.
const Entries statusAssignments =
    Entries{
        {0, text::Off},
        {1, text::On},
        {2, "|en|FAULT MESSAGE|de|STöRMELDUNG|fr|MESSAGE DEFAUT|it|MESSAGGIO GUASTO"},
        {3, "|en|NOTICE MESSAGE|de|HINWEISMELDUNG|fr|MESSAGE AVERTIS.|it|MESSAGGIO SEGNAL"},
        {4, "|en|FAULT & NOTICE|de|STöR&HINWEISMELD|fr|DEFAUT / AVERT.|it|GUASTO & INDICAZ"},
        when(eq(EmptyPipeDetection, 1), {{5, "|en|EMPTY PIPE DET.|de|MSÜ|fr|DET.PRES.PRODUIT|it|RILEV.TUBO VUOTO"}}),
        {6, "|en|FLOW DIRECTION|de|DURCHFL.RICHTUNG|fr|SENS ECOULEMENT|it|DIREZIONE FLUSSO"},
        {7, "|en|LIMIT MASS FLOW|de|GRENZW.MASSEFL.|fr|SEUIL DEBIT MASS|it|SOGLIA PORT.MASS"},
        {8, "|en|LIMIT VOL. FLOW|de|GRENZWERT VOL.FL|fr|SEUIL DEBIT VOL.|it|SOGLIA PORT.VOL."},
        {14, "|en|LIMIT COR.VOL.FL|de|GRZW.NORMVOL.FL.|fr|SEUIL Q.VOL.STD.|it|SOGL.POR.VOL.STD"},
        {15, "|en|LIMIT DENSITY|de|GRENZW.DICHTE|fr|SEUIL DENSITE|it|SOGLIA DENSITA"},
        {16, "|en|LIM.REF.DENSITY|de|GRZW.NORMDICHTE|fr|LIM.REF.DENSITY|it|SOGLIA DENS.RIF."},
        {17, "|en|LIMIT TEMPERAT.|de|GRENZW.TEMPERAT.|fr|SEUIL TEMPERAT.|it|SOGLIA TEMPERAT."},
        totalizerLimit(1),
        totalizerLimit(2),
        totalizerLimit(3),
        when(valveInUse(1), {{23, "|en|BATCH VALVE 2|de|FÜLLVENTIL 2|fr|BATCH VALVE 2|it|VALVOLA BATCH 2"}}),
        when(valveInUse(2), {{24, "|en|BATCH VALVE 3|de|FÜLLVENTIL 3|fr|BATCH VALVE 3|it|VALVOLA BATCH 3"}}),
        when(gates::optionOn(gates::BatchingFunction), {
            {25, "|en|BATCH RUNNING|de|ABFÜLLUNG LÄUFT|fr|BATCH RUNNING|it|BATCH IN CORSO"},
            {26, "|en|> BATCH TIME|de|> FÜLLZEIT|fr|> BATCH TIME|it|> TEMPO BATCH"},
            {27, "|en|>< BATCH QUANT.|de|>< FÜLLMENGE|fr|>< BATCH QUANT.|it|>< QUANT. BATCH"},
            {28, "|en|PROGRESS NOTE|de|FÜLLFORTSCHRITT|fr|PROGRESS NOTE|it|AVANZAMEN. BATCH"},
        }),
        when(massFlows, {{30, "|en|LIM.TARG.MASSF.|de|GRENZW ZIEL M FL|fr|LIM.TARG.MASSF.|it|LIM.PORT.MAS.TAR"},
                         {31, "|en|LIM.TARG.MF.%|de|GRENZW % Z M FL|fr|LIM.TARG.MF.%|it|LIM.POR.MAS.TAR%"}}),
        when(volumeFlows, {{32, "|en|LIM.TARG.VF.|de|GRENZW ZIEL V FL|fr|LIM.TARG.VF.|it|LIM.POR.VOL.TAR"},
                           {33, "|en|LIM.TARG.VF.%|de|GRENZW % Z V FL|fr|LIM.TARG.VF.%|it|LIM.POR.VOL.TAR%"}}),
        when(correctedFlows, {{34, "|en|LIM.TARG.COR.VF|de|GRENZW Z N. V FL|fr|LIM.TARG.COR.VF|it|LIM.POR.VOL.TAR"}}),
        when(massFlows, {{35, "|en|LIM.CARR.MASSF.|de|GRENZW TR M FL|fr|LIM.CARR.MASSF.|it|LIM.POR.MAS.CARR"},
                         {36, "|en|LIM.CARR.MF.%|de|GRENZW % TR M FL|fr|LIM.CARR.MF.%|it|LIM.POR.MAS.CAR%"}}),
        when(volumeFlows, {{37, "|en|LIM.CARR.VF.|de|GRENZW TR V FL|fr|LIM.CARR.VF.|it|LIM.POR.VOL.CARR"},
                           {38, "|en|LIM.CARR.VF.%|de|GRENZW % TR V FL|fr|LIM.CARR.VF.%|it|LIM.POR.VOL.CAR%"}}),
        when(correctedFlows, {{39, "|en|LIM.CARR.COR.VF|de|GREN.TRÄG.NO.VOL|fr|LIM.CARR.COR.VF|it|LIM.V.P.COR.L.TR"}}),
    } +
    concentrations(38, {"|en|LIM.%BL.LIQUOR|de|GRENZ %BL.LIQUOR|fr|LIM.%BL.LIQUOR|it|LIM.%BL.LIQUOR",
                        "|en|LIM BAUME >1|de|GRENZW. BAUME >1|fr|LIM BAUME >1|it|LIM BAUME >1",
                        "|en|LIM.BAUME <1|de|GRENZW. BAUME <1|fr|LIM.BAUME <1|it|LIM.BAUME <1",
                        "|en|LIM.API|de|GRENZWERT API|fr|LIM.API|it|LIM.API",
                        "|en|LIM.PLATO|de|GRENZWERT PLATO|fr|LIM.PLATO|it|LIM.PLATO",
                        "|en|LIM.BALLING|de|GRENZW. BALLING|fr|LIM.BALLING|it|LIM.BALLING",
                        "|en|LIM.BRIX|de|GRENZWERT BRIX|fr|LIM.BRIX|it|LIM.BRIX",
                        "|en|LIM.OTHER|de|GRENZWERT ANDERE|fr|LIM.OTHER|it|LIM.ALTRI"}) +
    Entries{when(diagnosis, {
        {84, "|en|LIMIT M.FLDev.|de|GRENZ.ABW. MASSE|fr|LIMIT M.FLDev.|it|LIM DEV.POR MASS"},
        {85, "|en|LIM.DENS.DEV|de|GRENZ.ABW.DICHTE|fr|LIM.DENS.DEV|it|LIM.DEV. DENS."},
        {86, "|en|LIM.REF.D.DEV.|de|GRE.ABW.N.DICHTE|fr|LIM.REF.D.DEV.|it|LIM.DEV.DENS.REF"},
        {87, "|en|LIM.TEMP.DEV.|de|GRENZ. ABW. TEMP|fr|LIM.TEMP.DEV.|it|LIM.DEV.TEMP."},
        {88, "|en|LIM.T.DAMP.DEV.|de|GRENZ.ABW.ROHRDÄ|fr|LIM.T.DAMP.DEV.|it|LIM.DEV. T.DAMP."},
        {89, "|en|LIM.E.D.SENS.DEV|de|GZ.ABW.EL.DY.SEN|fr|LIM.E.D.SENS.DEV|it|LIM.DEV.SENS.E.D"},
    })};

// The assignment of a family: valid while the output works in that family.
Variable assignment(int n, Family f, const char* label, const Entries& entries) {
    return {.validity = staged(n, {inFamily(n, f)}),
            .label = label,
            .type = Enumerated{.entries = entries},
            .action = postEdit(UpdateNotice)};
}

Variable pulseAssignment(int n) {
    return assignment(n, Pulse, "|en|ASSIGN PULSE|de|ZUORDNG.IMPULS|fr|ASSIGN PULSE|it|ASSEGN.IMPULSO",
                      pulseAssignments);
}

Variable frequencyAssignment(int n) {
    return assignment(n, Frequency, "|en|ASSIGN FREQUENCY|de|ZUORDNG.FREQUENZ|fr|AFFECT. FREQ.|it|ASSEGN.FREQUENZA",
                      frequencyAssignments);
}

Variable statusAssignment(int n) {
    return assignment(n, Status, "|en|ASSIGN STATUS|de|ZUORDNUNG STATUS|fr|AFFECT.SORT.ETAT|it|ASSEGNAZ. STATO",
                      statusAssignments);
}

}  // namespace

DD_OUTPUT_VARIABLE(FREQOUTPASSIGN, frequencyAssignment)
DD_OUTPUT_VARIABLE(PULSEOUTPASSIGN, pulseAssignment)
DD_OUTPUT_VARIABLE(STATEOUTPASSIGN, statusAssignment)

}  // namespace dd
