// The system supervision: the present and previous system condition, the
// category of each system and process error, the acknowledgement of faults
// and the alarm delay; the system reset, the troubleshooting selector, the
// simulations and the operating hours.
#include "items/measurement/units.h"
#include "items/totalizers_supervision/common.h"

namespace dd {

using namespace form;
namespace Module = gates::Module;
using measurement::Choice;
using measurement::Value;
using supervision::advancedDiagnostics;
using supervision::choiceReadFirst;
using supervision::choiceValidity;
namespace text = supervision::text;

namespace {

// The one validity shared by every variable in this file that shows without a condition.
const Validity always = Validity::always();

// Each selector's name is read by the category choice built for it and is declared as a variable
// at the end; the two must match.
constexpr const char* SystemErrorSelector = "SUPERVISIONASSIGNSYSERROR";
constexpr const char* ProcessErrorSelector = "SUPERVISIONASSIGNPROCERROR";
// Read twice, by the simulated value's validity and by its unit rule; it is also the name under
// which simulatedMeasurand is declared.
constexpr const char* SimulatedMeasurand = "SUPERVISIONSIMMEASVAR";

// The method that marks the operation modes of the pulse/frequency/status
// outputs before the system error selector is edited.
constexpr const char* MarkPulseFrequencyOutputs = "IsPulseFreqAssign";

// ---- system condition ----

// A text the device reports, 17 characters, read only.
Ref<IHostVariable> conditionText(Var v, const char* label) {
    // Shared by the present and previous condition strings. The label arrives as the extra
    // argument of their DD_FAMILY_VARIABLE lines, and the calls run in the same order as in the
    // other attribute procedures, ending with done().
    v.validity(always);
    v.classFlags({2});
    v.label(label);
    v.readOnly();
    v.type(Ascii{.size = 17});
    return v.done();
}

// ---- error assignment ----

// Output 1 or 2 of the pulse/frequency/status module works in the flag's mode.
Condition outputWorksAs(const char* flag) { return eq(flag, 1); }

// Gates entries 20, 32 and 61 of the system error list, the range, stack and simulation entries of
// a second current output.
const Condition secondCurrentOutput = gates::slot2Or3Holds(Module::CurrentOutput);
// Gates entries 21, 33 and 62, the same three kinds of entry for a third current output.
const Condition thirdCurrentOutput = gates::slots2And3Hold(Module::CurrentOutput);
// Each of the six flags is compared with 1, so any other value, 0 included, hides its entries. The
// frequency flags gate 23, 35 and 64 for output 1, and 24, 36 and 65 for output 2.
const Condition frequencyOutput1 = outputWorksAs("is_FreqAssign1");
const Condition frequencyOutput2 = outputWorksAs("is_FreqAssign2");
// The pulse flags gate 27 and 39 for output 1, and 28 and 40 for output 2; no simulation entry
// depends on them.
const Condition pulseOutput1 = outputWorksAs("is_PulseAssign1");
const Condition pulseOutput2 = outputWorksAs("is_PulseAssign2");
// The status flags gate only the simulation entries 72 and 73.
const Condition statusOutput1 = outputWorksAs("is_StateAssign1");
const Condition statusOutput2 = outputWorksAs("is_StateAssign2");
// Gates the six deviation-limit entries 92 to 97, one per quantity the advanced diagnostics watch,
// in the same order as the diagnostics list them.
const Condition diagnosticsAcquiring = offers::diagnosticsAcquiring();

// These four labels are shared: 43 and 44 both read FluidTemperature, 45 and 46
// CarrierTemperature, and 47 to 49 ElectrodynamicSensor. Process entries 8, 12 and 13 all read
// NoiseLimit, so the same text can stand for different codes.
const char* const FluidTemperature = "|en|FLUIDTEMP.MIN|de|MESSROHR TEMP.|fr|FLUIDTEMP.MIN|it|MIN.TEMP.FLUIDO";
const char* const CarrierTemperature = "|en|CARR.TEMP.LIM|de|TRÄGERR.TEMP.|fr|CARR.TEMP.LIM|it|LIM.TEMP.CONTEN.";
const char* const ElectrodynamicSensor = "|en|EL.DYN.SENSOR|de|EL.DYN.SENSOR|fr|EL.DYN.SENSOR|it|SENS. ELETTRODIN";
const char* const NoiseLimit = "|en|NOISE LIMIT|de|STÖRPEGEL LIM.|fr|NOISE LIMIT|it|LIMITE RUMORE";

// One evaluation of service access governs entries 1 to 17, one of the
// diagnostics entries 92 to 97; every other conditional entry evaluates its
// own condition. The bound stays 1106.
const Choice systemErrorSelector{
    .validity = always,
    .label = "|en|ASSIGN SYS.ERROR|de|ZUORD. SYSTEMF.|fr|AFFEC.ERR.SYST.|it|ASS.ERRORE SIST.",
    .entries = {
        {0, text::Cancel},
        when(gates::serviceAccess(), {{1, "|en|CRITICAL FAIL.|de|SCHWERER FEHLR|fr|ERR.CRITIQUE|it|GUASTO CRITICO"},
                                      {2, "|en|AMP HW-EEPROM"},
                                      {3, "|en|AMP SW-EEPROM"},
                                      {4, "|en|COM HW-EEPROM"},
                                      {5, "|en|COM SW-EEPROM"},
                                      {6, "|en|SENSOR HW-MEM"},
                                      {7, "|en|SENSOR SW-MEM"},
                                      {8, "|en|TRANSM. HW-MEM"},
                                      {9, "|en|TRANSM. SW-MEM"},
                                      {10, "|en|A/C COMPATIB.|de|V/K KOMPATIB.|fr|COMPATIBIL.A/C|it|A/C N. COMPAT."},
                                      {11, "|en|HW-COMMODUL|de|HW-KOM MODUL|fr|ERR.HW.CO-MODU|it|HW-COMMODUL"},
                                      {12, "|en|HW-O.SUBMODUL|de|HW-A.SUBMODUL|fr|ERR.HW.MODU-S|it|HW-U.SUBMODUL"},
                                      {13, "|en|HW-I.SUBMODUL|de|HW-E.SUBMODUL|fr|ERR.HW.MODU-E|it|HW-I.SUBMODUL"},
                                      {14, "|en|CHECKSUM TOT.|de|CHECKSUM TOT.|fr|CHECKSUM TOT.|it|CHECKSUM TOT."},
                                      {15, "|en|LOAD K-MEM|de|K-MEM LADEN|fr|CHARGEM.K-MEM|it|CARICO K-MEM"},
                                      {16, "|en|SAVE K-MEM|de|K-MEM SPEICHRN|fr|SAUVEG.K-MEM|it|SALVAT.MEM-K"},
                                      {17, "|en|COMMUNIC.I/O|de|KOMUNIK.I/O|fr|COMMUNIC.I/O|it|COMMUNIC.I/O"}}),
        {19, "|en|RANGE CUR.OUT1|de|STROMBEREICH 1|fr|GAM.SORT.COUR1|it|CAMPO COR.USC 1"},
        when(secondCurrentOutput, {{20, "|en|RANGE CUR.OUT2|de|STROMBEREICH 2|fr|GAM.SORT.COUR2|it|CAMPO COR.USC 2"}}),
        when(thirdCurrentOutput, {{21, "|en|RANGE CUR.OUT3|de|STROMBEREICH 3|fr|GAM.SORT.COUR3|it|CAMPO COR.USC 3"}}),
        when(frequencyOutput1, {{23, "|en|RANGE FRQ.OUT1|de|FRQ.A1 BEREICH|fr|GAM.SORT.FREQ1|it|CAMPO FREQ.USC 1"}}),
        when(frequencyOutput2, {{24, "|en|RANGE FRQ.OUT2|de|FRQ.A2 BEREICH|fr|GAM.SORT.FREQ2|it|CAMPO FREQ.USC 2"}}),
        when(pulseOutput1, {{27, "|en|RANGE PULSE 1|de|IMPULSBEREICH1|fr|GAMME IMPULS 1|it|CAMPO IMPULSO 1"}}),
        when(pulseOutput2, {{28, "|en|RANGE PULSE 2|de|IMPULSBEREICH2|fr|GAMME IMPULS 2|it|CAMPO IMPULSO 2"}}),
        {31, "|en|STACK CUR.OUT 1|de|STROMSPEICHER 1|fr|STACK CUR.OUT 1|it|STACK USC. COR.1"},
        when(secondCurrentOutput,
             {{32, "|en|STACK CUR.OUT 2|de|STROMSPEICHER 2|fr|STACK CUR.OUT 2|it|STACK USC. COR.2"}}),
        when(thirdCurrentOutput,
             {{33, "|en|STACK CUR.OUT 3|de|STROMSPEICHER 3|fr|STACK CUR.OUT 3|it|STACK USC. COR.3"}}),
        when(frequencyOutput1, {{35, "|en|STACK FRQ.OUT.1|de|FRQ.SPEICHER 1|fr|STACK FRQ.OUT.1|it|STACK USC.FREQ.1"}}),
        when(frequencyOutput2, {{36, "|en|STACK FRQ.OUT.2|de|FRQ.SPEICHER 2|fr|STACK FRQ.OUT.2|it|STACK USC.FREQ.2"}}),
        when(pulseOutput1, {{39, "|en|STACK PULSE 1|de|PULSSPEICHER 1|fr|STACK PULSE 1|it|STACK IMPULSI 1"}}),
        when(pulseOutput2, {{40, "|en|STACK PULSE 2|de|PULSSPEICHER 2|fr|STACK PULSE 2|it|STACK IMPULSI 2"}}),
        {43, FluidTemperature},
        {44, FluidTemperature},
        {45, CarrierTemperature},
        {46, CarrierTemperature},
        {47, ElectrodynamicSensor},
        {48, ElectrodynamicSensor},
        {49, ElectrodynamicSensor},
        {56, "|en|POS.ZERO-RET.|de|M.WERTUNTERDR.|fr|BLOC.MES.ACTIF|it|RIT.ZERO POSIT."},
        {60, "|en|SIM. CURR.OUT1|de|SIM.STROMAUSG1|fr|SIM.SORT.COUR1|it|SIM. COR. USC. 1"},
        when(secondCurrentOutput, {{61, "|en|SIM. CURR.OUT2|de|SIM.STROMAUSG2|fr|SIM.SORT.COUR2|it|SIM. COR. USC. 2"}}),
        when(thirdCurrentOutput, {{62, "|en|SIM. CURR.OUT3|de|SIM.STROMAUSG3|fr|SIM.SORT.COUR3|it|SIM. COR. USC. 3"}}),
        when(frequencyOutput1, {{64, "|en|SIM. FREQ.OUT1|de|SIM.FREQ.AUSG1|fr|SIM.SORT.FREQ1|it|SIM.FREQ. USC. 1"}}),
        when(frequencyOutput2, {{65, "|en|SIM. FREQ.OUT2|de|SIM.FREQ.AUSG2|fr|SIM.SORT.FREQ2|it|SIM.FREQ. USC. 2"}}),
        when(statusOutput1, {{72, "|en|SIM.STAT.OUT 1|de|SIM.STAT.AUS 1|fr|SIM.SORT.ETAT1|it|SIM.STAT. USC. 1"}}),
        when(statusOutput2, {{73, "|en|SIM.STAT.OUT 2|de|SIM.STAT.AUS 2|fr|SIM.SORT.ETAT2|it|SIM.STAT. USC. 2"}}),
        when(gates::relayOutput1Fitted(),
             {{76, "|en|SIM.REL.OUT 1|de|SIM.REL.AUS. 1|fr|SIM.REL.OUT 1|it|SIM.REL.USCITA 1"}}),
        when(gates::relayOutput2Fitted(),
             {{77, "|en|SIM.REL.OUT 2|de|SIM.REL.AUS. 2|fr|SIM.REL.OUT 2|it|SIM.REL.USCITA 2"}}),
        when(gates::statusInputFitted(),
             {{84, "|en|SIM.STATUS IN1|de|SIM.STAT.EING1|fr|SIM.ENTR.AUX 1|it|SIM.INGR.STATO 1"}}),
        {88, "|en|SIM.FAILSAFE|de|SIM.FEHLER|fr|SIM.MOD.DEFAUT|it|SIMUL.SICUREZZA"},
        {89, "|en|SIM. MEASURAND|de|SIM.MESSGRÖSSE|fr|SIM. MEASURAND|it|SIMULAZ. MISURA"},
        when(diagnosticsAcquiring, {{92, "|en|M.FL.DEV.LIMIT|de|M.FL.ABW.GRENZ|fr|M.FL.DEV.LIMIT|it|M.FL.DEV.LIMIT"},
                                    {93, "|it|DENS.DEV.LIM.|en|DENS.DEV.LIMIT|de|DICHTE.ABW.GR.|fr|DENS.DEV.LIM."},
                                    {94, "|en|REF.D.DEV.LIM.|de|NORMDIC.ABW.GR|fr|REF.D.DEV.LIM.|it|REF.D.DEV.LIM."},
                                    {95, "|en|TEMP.DEV.LIMIT|de|TEMP.ABW.GRENZ|fr|TEMP.DEV.LIM.|it|TEMP.DEV.LIM."},
                                    {96, "|en|T.DAMP.DEV.LIM.|de|R.DÄMPF.ABW.GR|fr|T.DAMP.DEV.LIM.|it|T.DAMP.DEV.LIM."},
                                    {97, "|en|E.D.SEN.DEV.LI|de|E.D.SEN.ABW.GR|fr|E.D.SEN.DEV.LI|it|E.D.SEN.DEV.LI"}}),
    }};

// One read of the batching option governs entries 4 and 5; the bound stays 19.
const Choice processErrorSelector{
    .validity = always,
    .label = "|en|ASSIGN PROC.ERR.|de|ZUORD.PROZESSF.|fr|AFFEC.ERR.PROC.|it|ASSEGN.ERR.PROC.",
    .entries = {{0, text::Cancel},
                when(gates::optionOn(gates::BatchingFunction),
                     {{4, "|en|> BATCH TIME|de|> FÜLLZEIT|fr|> BATCH TIME|it|> TEMPO BATCH"},
                      {5, "|en|>< BATCH QUANT.|de|>< FÜLLMENGE|fr|>< BATCH QUANT.|it|>< QUANT. BATCH"}}),
                {6, "|en|OSC.AMP.LIM|de|SCHW.AMP.LIMIT|fr|OSC.AMP.LIM|it|OSCIL.AMPLIF.LIM"},
                {7, "|en|TUBE NOT OSC.|de|MESSR.SCHW.NIC|fr|TUBE NOT OSC.|it|TUBI NON OSCILL."},
                {8, NoiseLimit},
                {9, "|en|EMPTY PIPE|de|MSÜ AKTIV|fr|EMPTY PIPE|it|TUBO VUOTO"},
                {10, "|en|EXC.CURR.LIM.|de|ERR.STROM.LIM|fr|EXC.CURR.LIM.|it|LIMITE CORR.ECC."},
                {11, "|en|FLUID INHOM.|de|MEDIUM INHOM.|fr|FLUID INHOM.|it|FLUIDO DISOMOG"},
                {12, NoiseLimit},
                {13, NoiseLimit},
                {14, "|en|FLOW LIMIT|de|DURCHFLUSS LIM.|fr|FLOW LIMIT|it|LIMITE PORTATA"}},
};

// The category of the selected error, valid while an error is selected.
Choice category(const char* selector) {
    // Valid while the selector is not 0 (Cancel): choosing system error 19 makes the category
    // variable valid. Its value 0 marks a notice and 1 a fault.
    return {.validity = Validity::when(ne(selector, 0)),
            .label = "|en|ERROR CATEGORY|de|FEHLER KATEGORIE|fr|CATEGOR.ERREUR|it|CATEGORIA ERRORE",
            .entries = {{0, "|en|NOTICE MESSAGE|de|HINWEISMELDUNG|fr|MESSAGE AVERTIS.|it|MESSAGGIO SEGNAL"},
                        {1, "|en|FAULT MESSAGE|de|STöRMELDUNG|fr|MESSAGE DEFAUT|it|MESSAGGIO GUASTO"}},
            .updateNotice = false};
}
// Two independent instances from one builder; each reads only its own selector.
const Choice systemErrorCategory = category(SystemErrorSelector);
const Choice processErrorCategory = category(ProcessErrorSelector);

// Whole seconds from 0 to 100, since the 5.0f format shows no decimals.
const Value alarmDelay{
    .validity = always,
    .label = "|en|ALARM DELAY|de|ALARM VERZöGER.|fr|TEMPORISAT.ALARM|it|RITARDO ALLARME",
    .unit = "|en|s",
    .type = {.format = "5.0f", .min = I16(0), .max = I16(100)},
};

// Keys 0 Off and 1 On, written without an update notice.
const Choice acknowledgeFaults{
    .validity = always,
    .label = "|en|ACKNOWL. FAULTS|de|QUITT. STöRUNGEN|fr|ACQUI. DEFAUT|it|ACQUISIZ. GUASTO",
    .entries = {{0, text::Off}, {1, text::On}},
    .updateNotice = false,
};

// ---- resets ----

// Entry 2 reads the access level once, entry 3 twice, and one more read
// governs entries 4 to 7; the bound stays 12.
const Choice systemReset{
    .validity = always,
    .label = "|en|SYSTEM RESET|de|SYSTEM RESET|fr|RAZ SYSTEME|it|RESET SISTEMA",
    .entries = {{0, text::No},
                {1, "|en|RESTART SYSTEM|de|NEUSTART|fr|REINITAL. SYST.|it|RIAVVIAM.SISTEMA"},
                when(gates::administratorAccess(),
                     {{2, "|en|ORIG.SENS.DATA|de|ORIG.SENS.DATEN|fr|DATA.CAPT.ORIGI.|it|DATISENSOREORIG."}}),
                when(supervision::serviceOrAdministrator(),
                     {{3, "|en|ORIG.TRANSM.DATA|de|ORIG.TRANSM.DAT.|fr|DATA.TRANS.ORIG.|it|DATITRASMET.ORIG"}}),
                when(gates::administratorAccess(),
                     {{4, "|en|PRODUCTION RESET"},
                      {5, "|en|DELETE J-MEM|de|DELETE J-MEM|fr|DELETE J-MEM|it|DELETE J-MEM"},
                      {6, "|en|DELETE K-MEM|de|DELETE K-MEM|fr|DELETE K-MEM|it|DELETE K-MEM"},
                      {7, "|en|DELETE AMPEEPROM|de|DELETE AMPEEPROM|fr|DELETE AMPEEPROM|it|DELETE AMPEEPROM"}})},
};

// Slot 2 or 3 holds the pulse/frequency/status module: the two slots read twice each.
const Condition pulseFrequencyModule = Or({gates::slot2Or3Holds(Module::PulseFrequencyStatusOutput),
                                           gates::slots2And3Hold(Module::PulseFrequencyStatusOutput)});
// One of slots 2 to 4 holds a relay module: the three slots read nine times in all.
const Condition relayModule = Or({gates::relayOutput1Fitted(), gates::relayOutput2Fitted()});

// Every conditional entry evaluates its own condition; the bound stays 86.
const Choice troubleshooting{
    .validity = always,
    .label = "|en|TROUBLESHOOTING|de|FEHLERBEHEBUNG|fr|REPAR.DEFAUT|it|RICERCA GUASTI",
    .entries = {{0, text::Cancel},
                {1, "|en|MEASURING VALUES|de|MESSWERTE|fr|VALEURS MESUREES|it|VALORI MISURATI"},
                {2, "|en|SYSTEM UNITS|de|SYSTEMEINHEITEN|fr|CHOIX UNITES|it|UNITA  SISTEMA"},
                when(gates::optionOn(gates::DensityFunctions),
                     {{3, "|en|DENSITY PARAM.|de|DICHTE PARAMETER|fr|PARAM. DENSITE|it|PARAM. DENSITA"}}),
                {4, "|en|QUICK SETUP|de|QUICK SETUP|fr|QUICK SETUP|it|PROGRAMM. RAPIDA"},
                {5, "|en|USER INTERFACE|de|ANZEIGE|fr|INTERFACE UTILI.|it|INTERFACC.UTENTE"},
                {6, "|en|TOTALIZER|de|SUMMENZÄHLER|fr|TOTALISATEUR|it|TOTALIZZATORE"},
                {7, "|en|CURRENT OUTPUT|de|STROMAUSGANG|fr|SORTIE COURANT|it|USCITA CORRENTE"},
                when(pulseFrequencyModule,
                     {{8, "|en|PULS/FREQ.OUT.|de|IMP/FREQ.AUSG.|fr|SORT.PULS/FREQ|it|USCITA IMP/FREQ"}}),
                when(relayModule, {{9, "|en|RELAY OUTPUT|de|RELAISAUSGANG|fr|RELAIS|it|USCITA RELE"}}),
                when(gates::statusInputFitted(),
                     {{10, "|en|STATUS INPUT|de|STATUSEINGANG|fr|ENTREE AUX.|it|INGRESSO STATO"}}),
                {12, "|en|COMMUNICATION|de|KOMMUNIKATION|fr|COMMUNICATION|it|COMUNICAZIONE"},
                {13, "|en|PROCESSPARAMETER|de|PROZESSPARAMETER|fr|PARAM.PROCESS|it|PARAMET.PROCESSO"},
                {14, "|en|SYSTEM PARAMETER|de|SYSTEMPARAMETER|fr|PARAM.SYSTEME|it|PARAMET.SISTEMA"},
                {15, "|en|SENSOR DATA|de|AUFNEHMER-DATEN|fr|PARAM. CAPTEUR|it|DATI SENSORE"},
                when(gates::optionOn(gates::BatchingFunction),
                     {{16, "|en|BATCH FUNCTION|de|ABFÜLLFUNKTION|fr|BATCH FUNCTION|it|FUNZIONE BATCH"}}),
                when(advancedDiagnostics(),
                     {{17, "|en|ADVAN. DIAGNOSIS|de|ERWEIT.DIAGNOSE|fr|MAINTENANC.PREV.|it|MANUTEN.PREDITT."}}),
                {18, "|en|AMP PARAMETERS"},
                {19, "|en|SUPERVISION|de|ÜBERWACHUNG|fr|SUPERVISION|it|SUPERVISIONE"},
                {20, "|en|VERSION-INFO|de|VERSION-INFO|fr|VERSION-INFOS|it|INFO VERSIONE"},
                {21, "|en|SERVICE&ANALYSIS|de|SERVICE&ANALYSE|fr|MAINTENANCE|it|SERVICE/ANALISI"},
                {22, "|en|PRODUCTION INFO"},
                {23, "|en|FILTER PARAMETER"}},
    .updateNotice = false,
};

// ---- simulation ----

const Choice simulateFailsafe{
    .validity = always,
    .label = "|en|SIM.FAILSAFEMODE|de|SIM.FEHLERVERH.|fr|SIM.MODE DEFAUT|it|SIM.MODO SICUR",
    .entries = {{0, text::Off}, {1, text::On}},
    .updateNotice = false,
};

// Keys 1 to 6 match the cases of SimulationUnitText one to one. Key 0 (Off) matches no case and
// also makes the simulated value invalid.
const Choice simulatedMeasurand{
    .validity = always,
    .label = "|en|SIM. MEASURAND|de|SIM.MESSGRöSSE|fr|SIM.GRAND.MESURE|it|SIMULAZ. MISURA",
    .entries = {{0, text::Off},
                {1, text::MassFlow},
                {2, text::VolumeFlow},
                {3, text::CorrectedVolumeFlow},
                {4, "|en|DENSITY|de|DICHTE|fr|DENSITE|it|DENSITA"},
                {5, "|en|REF. DENSITY|de|NORMDICHTE|fr|DENSITE NORMEE|it|DENSITA RIFERIM."},
                {6, "|en|TEMPERATURE|de|TEMPERATUR|fr|TEMPERATURE|it|TEMPERATURA"}},
};

// The unit of the simulated value: the measurand, read once, picks its system
// unit, whose code gives the text of the measured value of that quantity.
const UnitRule SimulationUnitText = select(SimulatedMeasurand, {{{1}, units::massFlow()},
                                                                {{2}, units::volFlow()},
                                                                {{3}, units::stdVolFlow()},
                                                                {{4}, units::density()},
                                                                {{5}, units::stdDensity()},
                                                                {{6}, units::temperature()}});

// Valid while a measurand is chosen. With measurand 4, the unit rule picks the density unit, and
// the value itself takes any number in 5.4f.
const Value simulatedValue{
    .validity = Validity::when(ne(SimulatedMeasurand, 0)),
    .label = "|en|VALUE SIM. MEAS.|de|WERT SIM.MESSGR.|fr|SIM.VALEUR.MESU.|it|VAL.MISURA SIMUL",
    .unit = SimulationUnitText,
    .type = measurement::anyNumber("5.4f"),
};

// ---- operating hours ----

const Validity serviceOnly = Validity::when(gates::serviceAccess());

}  // namespace

// Of these, only the system error selector runs a method before each edit: choiceReadFirst puts
// MarkPulseFrequencyOutputs in its pre-edit list, and choiceValidity ignores that extra argument.
// The process error selector and the settings use the plain parameter shape, and the two condition
// strings use conditionText with measurement::alwaysValid.
DD_FAMILY_VARIABLE(SUPERVISIONPRESENTSYSCONDSTRING, conditionText, measurement::alwaysValid,
                   "|en|ACTUAL SYS.COND|de|AKT.SYST.ZUSTAND|fr|CONDIT.SYS.ACTU.|it|COND.ATT.SISTEMA")
DD_FAMILY_VARIABLE(SUPERVISIONPREVIOUSSYSCONDSTRING, conditionText, measurement::alwaysValid,
                   "|en|PREV.SYS.COND|de|ALT.SYST.ZUST|fr|DEFAUTS PREC.|it|COND.SIST.PREC.")
DD_FAMILY_VARIABLE(SUPERVISIONASSIGNSYSERROR, choiceReadFirst, choiceValidity, systemErrorSelector,
                   MarkPulseFrequencyOutputs)
DD_PARAMETER(SUPERVISIONCATEGORYSYSERROR, systemErrorCategory)
DD_PARAMETER(SUPERVISIONASSIGNPROCERROR, processErrorSelector)
DD_PARAMETER(SUPERVISIONCATEGORYPROCERROR, processErrorCategory)
DD_PARAMETER(SUPERVISIONALARMDELAY, alarmDelay)
DD_PARAMETER(SUPERVISIONRECEIPTFAILURE, acknowledgeFaults)

DD_PARAMETER(SUPERVISIONRST, systemReset)
DD_PARAMETER(SUPERVISIONRSTFCTBLOCKFAILURE, troubleshooting)
DD_PARAMETER(SUPERVISIONSIMFAILSAFEMODE, simulateFailsafe)
DD_PARAMETER(SUPERVISIONSIMMEASVAR, simulatedMeasurand)
DD_PARAMETER(SUPERVISIONSIMVAL, simulatedValue)

// Shown at service access only, in hours: the factor close to 1/3600 set
// after the range replaces the factor 1.
Ref<IHostVariable> VarAttrs_SUPERVISIONOPERATIONHOURS(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                      Ref<IHostVariable>& Obj) {
    // Written out by hand as an attribute procedure and a validity procedure. Var wraps the
    // kernel, component model and object, and done() returns the finished variable.
    Var v(Kernel, ComponentModel, Obj);
    // Uses the same serviceOnly as the validity procedure below, so both report the same validity;
    // without service access the hours are not shown.
    v.validity(serviceOnly);
    // Flag 9 besides 2, as the dynamic diagnostic values also carry.
    v.classFlags({2, 9});
    v.label("|en|OPERATION HOURS|de|BETRIEBSSTUNDEN|fr|TEMPS DE FONCTI.|it|ORE DI LAVORO");
    v.readOnly();
    v.unit("|en|hr");
    // The factor is chained onto the range set by type(), which starts at 0 with format 7.6f.
    // Taken as a multiplier, a stored 3600 shows as 3600 × 0.00027778 = 1.000008 hr.
    v.type(measurement::fromZero("7.6f")).scalingFactor(F64(0.00027778));
    return v.done();
}
// Repeats only the validity, with the same serviceOnly, so it must change together with the
// attribute procedure above.
Ref<IHostVariable> VarValidity_SUPERVISIONOPERATIONHOURS(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                         Ref<IHostVariable>& Obj) {
    return Var(Kernel, ComponentModel, Obj).validity(serviceOnly).done();
}

}  // namespace dd
