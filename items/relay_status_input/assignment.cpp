// What a relay output or a status output signals: a fixed state, a message,
// empty pipe detection, the flow direction, a limit, a batching valve or
// state. The list follows the device's options and settings; both relays
// offer the same.
#include "items/relay_status_input/lists.h"
#include "items/relay_status_input/relay.h"

namespace dd {

using namespace form;
using measurement::Choice;

namespace {

// a is taken by value and b is appended to it, so the blocks chained in switchAssignments keep
// their left-to-right order.
Entries operator+(Entries a, const Entries& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The limit of totalizer k, offered while the totalizer counts.
EnumItem totalizerLimit(int k) {
    // The totalizer digit ends each language's text: k = 2 gives value 20 with the text LIMIT
    // TOTALIZER2.
    const std::string d = std::to_string(k);
    // The entry is offered only while TOTASSIGNk is not 0. The values 18 + k give 19, 20 and 21
    // for totalizers 1 to 3, which closes the block of limits from 7 to 21 that
    // status_output.cpp's onLimit accepts.
    return when(ne(relay::numbered("TOTASSIGN", k).c_str(), 0),
                {{18 + k, "|en|LIMIT TOTALIZER" + d + "|de|GRENZWERT ZÄHL." + d + "|fr|SEUIL TOTALISAT" + d +
                              "|it|LIMITE TOTALIZ." + d}});
}

// The batching valves: valve 1 on a relay only; valves 2 and 3 while in use,
// on a status output at service access only.
Entries batchValves(lists::Switch what) {
    using lists::Switch;
    // For a relay only the valve's use is checked; a status output also needs service access, and
    // that term is read second.
    auto inUse = [what](int valve) {
        return what == Switch::Relay ? offers::valveInUse(valve)
                                     : And({offers::valveInUse(valve), gates::serviceAccess()});
    };
    Entries valves;
    // Valve 1 depends on the batching option rather than on inUse(1), and only a relay offers it,
    // so a status output's list starts its valves at 23.
    if (what == Switch::Relay)
        valves.push_back(when(gates::optionOn(gates::BatchingFunction),
                              {{22, "|en|BATCH VALVE 1|de|FÜLLVENTIL 1|fr|BATCH VALVE 1|it|VALVOLA BATCH 1"}}));
    valves.push_back(when(inUse(2), {{23, "|en|BATCH VALVE 2|de|FÜLLVENTIL 2|fr|BATCH VALVE 2|it|VALVOLA BATCH 2"}}));
    valves.push_back(when(inUse(3), {{24, "|en|BATCH VALVE 3|de|FÜLLVENTIL 3|fr|BATCH VALVE 3|it|VALVOLA BATCH 3"}}));
    return valves;
}

}  // namespace

namespace lists {

// k runs from 2 to 9 and takes texts[k - 2], stored as k + offset. With offset 38, function 2
// becomes 40 and function 9 becomes 47, inside the 30..89 range that onLimit also accepts.
Entries concentrations(int offset, const std::array<const char*, 8>& texts) {
    Entries entries;
    for (int k = 2; k <= 9; ++k) entries.push_back(when(offers::densityFunctionIs(k), {{k + offset, texts[k - 2]}}));
    return entries;
}

Entries switchAssignments(Switch what) {
    // These three conditions are built once and each guards two blocks, the target limits (30 to
    // 34) and the carrier limits (35 to 39).
    const Condition massFlows = offers::massFlows();
    const Condition volumeFlows = offers::volumeFlows();
    const Condition correctedFlows = offers::correctedFlows();
    // The values rise through the list, but with gaps: 9 to 13, 18, 29 and 48 to 83 are never
    // offered. The fixed entries 0 to 4 and 6 to 17 have no condition; 5 depends on PROCPARAEPD
    // being 1.
    return Entries{
               {0, measurement::text::Off},
               {1, measurement::text::On},
               {2, "|en|FAULT MESSAGE|de|STöRMELDUNG|fr|MESSAGE DEFAUT|it|MESSAGGIO GUASTO"},
               {3, "|en|NOTICE MESSAGE|de|HINWEISMELDUNG|fr|MESSAGE AVERTIS.|it|MESSAGGIO SEGNAL"},
               {4, "|en|FAULT & NOTICE|de|STöR&HINWEISMELD|fr|DEFAUT / AVERT.|it|GUASTO & INDICAZ"},
               when(eq("PROCPARAEPD", 1), {{5, "|en|EMPTY PIPE DET.|de|MSÜ|fr|DET.PRES.PRODUIT|it|RILEV.TUBO VUOTO"}}),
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
           } +
           batchValves(what) +
           Entries{
               when(gates::optionOn(gates::BatchingFunction),
                    {
                        {25, "|en|BATCH RUNNING|de|ABFÜLLUNG LÄUFT|fr|BATCH RUNNING|it|BATCH IN CORSO"},
                        {26, "|en|> BATCH TIME|de|> FÜLLZEIT|fr|> BATCH TIME|it|> TEMPO BATCH"},
                        {27, "|en|>< BATCH QUANT.|de|>< FÜLLMENGE|fr|>< BATCH QUANT.|it|>< QUANT. BATCH"},
                        {28, "|en|PROGRESS NOTE|de|FÜLLFORTSCHRITT|fr|PROGRESS NOTE|it|AVANZAMEN. BATCH"},
                    }),
               when(massFlows, {{30, "|en|LIM.TARG.MASSF.|de|GRENZW ZIEL M FL|fr|LIM.TARG.MASSF.|it|LIM.PORT.MAS.TAR"},
                                {31, "|en|LIM.TARG.MF.%|de|GRENZW % Z M FL|fr|LIM.TARG.MF.%|it|LIM.POR.MAS.TAR%"}}),
               when(volumeFlows, {{32, "|en|LIM.TARG.VF.|de|GRENZW ZIEL V FL|fr|LIM.TARG.VF.|it|LIM.POR.VOL.TAR"},
                                  {33, "|en|LIM.TARG.VF.%|de|GRENZW % Z V FL|fr|LIM.TARG.VF.%|it|LIM.POR.VOL.TAR%"}}),
               when(correctedFlows,
                    {{34, "|en|LIM.TARG.COR.VF|de|GRENZW Z N. V FL|fr|LIM.TARG.COR.VF|it|LIM.POR.VOL.TAR"}}),
               when(massFlows, {{35, "|en|LIM.CARR.MASSF.|de|GRENZW TR M FL|fr|LIM.CARR.MASSF.|it|LIM.POR.MAS.CARR"},
                                {36, "|en|LIM.CARR.MF.%|de|GRENZW % TR M FL|fr|LIM.CARR.MF.%|it|LIM.POR.MAS.CAR%"}}),
               when(volumeFlows, {{37, "|en|LIM.CARR.VF.|de|GRENZW TR V FL|fr|LIM.CARR.VF.|it|LIM.POR.VOL.CARR"},
                                  {38, "|en|LIM.CARR.VF.%|de|GRENZW % TR V FL|fr|LIM.CARR.VF.%|it|LIM.POR.VOL.CAR%"}}),
               when(correctedFlows,
                    {{39, "|en|LIM.CARR.COR.VF|de|GREN.TRÄG.NO.VOL|fr|LIM.CARR.COR.VF|it|LIM.V.P.COR.L.TR"}}),
           } +
           concentrations(38, {"|en|LIM.%BL.LIQUOR|de|GRENZ %BL.LIQUOR|fr|LIM.%BL.LIQUOR|it|LIM.%BL.LIQUOR",
                               "|en|LIM BAUME >1|de|GRENZW. BAUME >1|fr|LIM BAUME >1|it|LIM BAUME >1",
                               "|en|LIM.BAUME <1|de|GRENZW. BAUME <1|fr|LIM.BAUME <1|it|LIM.BAUME <1",
                               "|en|LIM.API|de|GRENZWERT API|fr|LIM.API|it|LIM.API",
                               "|en|LIM.PLATO|de|GRENZWERT PLATO|fr|LIM.PLATO|it|LIM.PLATO",
                               "|en|LIM.BALLING|de|GRENZW. BALLING|fr|LIM.BALLING|it|LIM.BALLING",
                               "|en|LIM.BRIX|de|GRENZWERT BRIX|fr|LIM.BRIX|it|LIM.BRIX",
                               "|en|LIM.OTHER|de|GRENZWERT ANDERE|fr|LIM.OTHER|it|LIM.ALTRI"}) +
           Entries{when(offers::diagnosticsAcquiring(),
                        {
                            {84, "|en|LIMIT M.FLDev.|de|GRENZ.ABW. MASSE|fr|LIMIT M.FLDev.|it|LIM DEV.POR MASS"},
                            {85, "|en|LIM.DENS.DEV|de|GRENZ.ABW.DICHTE|fr|LIM.DENS.DEV|it|LIM.DEV. DENS."},
                            {86, "|en|LIM.REF.D.DEV.|de|GRE.ABW.N.DICHTE|fr|LIM.REF.D.DEV.|it|LIM.DEV.DENS.REF"},
                            {87, "|en|LIM.TEMP.DEV.|de|GRENZ. ABW. TEMP|fr|LIM.TEMP.DEV.|it|LIM.DEV.TEMP."},
                            {88, "|en|LIM.T.DAMP.DEV.|de|GRENZ.ABW.ROHRDÄ|fr|LIM.T.DAMP.DEV.|it|LIM.DEV. T.DAMP."},
                            {89, "|en|LIM.E.D.SENS.DEV|de|GZ.ABW.EL.DY.SEN|fr|LIM.E.D.SENS.DEV|it|LIM.DEV.SENS.E.D"},
                        })};
}

}  // namespace lists

namespace {

// Relay n's assignment: valid while the relay is fitted.
Choice assignment(int n) {
    // Both relays share this list because it is built with Switch::Relay and no relay number. It
    // is made on the first call, and its entry conditions are evaluated later, each time the list
    // is shown.
    static const Entries entries = lists::switchAssignments(lists::Switch::Relay);
    // The relay's presence is the only validity term; the entries carry their own conditions.
    return {.validity = Validity::when(relay::fitted(n)),
            .label = "|en|ASSIGN RELAY|de|ZUORDNUNG RELAIS|fr|ASSIGN RELAY|it|ASSEGNAZ. RELE",
            .entries = entries};
}

}  // namespace

// Each relay number gets its own parameter, with the Choice of assignment(n) passed through
// relay::ofRelay.
DD_PARAMETER(STATERELOUTPASSIGN1, relay::ofRelay<assignment>(1))
DD_PARAMETER(STATERELOUTPASSIGN2, relay::ofRelay<assignment>(2))

}  // namespace dd
