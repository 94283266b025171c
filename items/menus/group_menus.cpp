// The group menus between the function menus and the block menus, with their
// offline twins. Outputs and inputs list their blocks only while their
// module is fitted, and the operation block only while they are assigned.
#include <optional>

#include "items/menus/conditions.h"
#include "items/menus/menu.h"

namespace dd {

using namespace menus;
using form::And;
using form::Or;
using gates::Module::CurrentOutput;
using gates::Module::PulseFrequencyStatusOutput;

namespace {

// ---- measured variables ----

const char* const SystemUnits = "|en|SYSTEM UNITS|de|SYSTEMEINHEITEN|fr|CHOIX UNITES|it|UNITA  SISTEMA";
// Each label constant is shared by a group and its offline twin, so both always show the same text
// in every language segment.
const char* const SpecialUnits = "|en|SPECIAL-UNITS|de|SPEZIALEINHEITEN|fr|UNITES SPECIALES|it|UNITA  SPECIALI";

// ---- local display ----

const char* const Control = "|en|CONTROL|de|BEDIENUNG|fr|CONTR0LE|it|CONTROLLO";
// The main, additional and information line labels each serve one online and one offline group
// below.
const char* const MainLine = "|en|MAIN LINE|de|HAUPTZEILE|fr|LIGNE PRINCIPALE|it|LINEA PRINCIPALE";
const char* const AdditionalLine = "|en|ADDITION LINE|de|ZUSATZZEILE|fr|LIGNE ADDITIONN.|it|LINEA  ADDIZION.";
const char* const InformationLine = "|en|INFORMATION LINE|de|INFOZEILE|fr|INFORMAT. LIGNE|it|LINEA INFORMAZ.";

// ---- totalizers ----

std::string totalizerLabel(int n) {
    // The number is formatted once and spliced into every language, so totalizerLabel(2) reads
    // "TOTALIZER 2" in the English segment and "SUMMENZÄHLER 2" in the German one.
    const std::string d = std::to_string(n);
    return "|en|TOTALIZER " + d + "|de|SUMMENZÄHLER " + d + "|fr|TOTALISATEUR " + d + "|it|TOTALIZZATORE " + d;
}

// The number follows the stem directly, then the suffix: numberedMenu("totBlock7", 2) gives
// "totBlock72_Menu", and with suffix "_Menu_OFFLINE" it gives "totBlock72_Menu_OFFLINE".
std::string numberedMenu(const char* prefix, int n, const char* suffix = "_Menu") {
    return prefix + std::to_string(n) + suffix;
}

// Settings always, the sum while the totalizer is assigned.
Table totalizerGroup(int n) {
    // Used by the three online totalizer groups. For n = 3 it lists totBlock73_Menu always and
    // totBlock143_Menu only while TOTASSIGN3 is non-zero, tested each time the menu is built.
    return {totalizerLabel(n),
            {menu(numberedMenu("totBlock7", n)),
             when(nonZero("TOTASSIGN" + std::to_string(n)), {menu(numberedMenu("totBlock14", n))})}};
}
// The offline twin has no guard and no sum block, only the settings block with the offline suffix.
Table offlineTotalizerGroup(int n) {
    return {totalizerLabel(n), {menu(numberedMenu("totBlock7", n, "_Menu_OFFLINE"))}};
}

// ---- outputs ----

// The three blocks of an output: configuration, operation, information.
struct OutputBlocks {
    // Each field holds a complete, already numbered menu name such as "currOutpBlock71_Menu", and
    // outputGroup hands it to menu() unchanged.
    std::string configuration;
    std::string operation;
    std::string information;
};

// Configuration and information always, operation while assigned; the whole
// only while fitted, where the output's module may be missing.
Table outputGroup(std::string label, std::optional<Condition> fitted, Condition assigned, const OutputBlocks& blocks) {
    // The operation block sits between the other two, so its position is the same whether or not
    // the assignment guard lets it through.
    Entries items = {menu(blocks.configuration), when(std::move(assigned), {menu(blocks.operation)}),
                     menu(blocks.information)};
    // With a fitted condition the three entries become one guarded run, so the assignment guard is
    // nested inside it and is tested only when the module test holds. Without one, the entries
    // stay at top level.
    if (fitted) items = {when(std::move(*fitted), std::move(items))};
    return {std::move(label), std::move(items)};
}

Table currentOutputGroup(int n) {
    // Output 1 passes no fitted condition, so its configuration and information blocks are listed
    // unconditionally. Outputs 2 and 3 are wrapped in moduleFitted(n).
    std::optional<Condition> fitted;
    if (n > 1) fitted = current_outputs::moduleFitted(n);
    // For n = 2 the blocks are currOutpBlock72_Menu, currOutpBlock152_Menu and
    // currOutpBlock222_Menu.
    return outputGroup(label::currentOutput(n), std::move(fitted), current_outputs::assigned(n),
                       {numberedMenu("currOutpBlock7", n), numberedMenu("currOutpBlock15", n),
                        numberedMenu("currOutpBlock22", n)});
}

// Assigned in FREQUENCY mode (1) or in STATUS mode (2); never in PULSE mode.
Condition pulseFrequencyOutputAssigned(int n) {
    // The mode decides which assignment counts. With PULSEFREQOUTPOPERATIONMODE1 at 1, only
    // FREQOUTPASSIGN1 is tested, and at 2 only STATEOUTPASSIGN1. Any other mode value makes both
    // And terms false, hiding the operation block.
    const std::string d = std::to_string(n);
    const std::string mode = "PULSEFREQOUTPOPERATIONMODE" + d;
    return Or({And({is(mode, 1), nonZero("FREQOUTPASSIGN" + d)}), And({is(mode, 2), nonZero("STATEOUTPASSIGN" + d)})});
}

Table pulseFrequencyOutputGroup(int n) {
    const std::string d = std::to_string(n);
    // Unlike current output 1, both pulse/frequency outputs get a fitted test. Output 1 uses
    // gates::slot2Or3Holds and output 2 uses gates::slots2And3Hold, each on
    // PulseFrequencyStatusOutput.
    return outputGroup("|en|PULS/FREQ.OUT. " + d + "|de|IMP/FREQ.AUSG. " + d + "|fr|SORT.PULS/FREQ " + d +
                           "|it|USCITA IMP/FREQ" + d,
                       n == 1 ? gates::slot2Or3Holds(PulseFrequencyStatusOutput)
                              : gates::slots2And3Hold(PulseFrequencyStatusOutput),
                       pulseFrequencyOutputAssigned(n),
                       {numberedMenu("pulseFreqOutpBlock7", n), numberedMenu("pulseFreqOutpBlock32", n),
                        numberedMenu("pulseFreqOutpBlock42", n)});
}

Table relayOutputGroup(int n) {
    const std::string d = std::to_string(n);
    // Any n other than 1 takes relayOutput2Fitted. The assignment is a single non-zero test of
    // STATERELOUTPASSIGNn, with no mode variable involved as there is for the pulse/frequency
    // outputs.
    return outputGroup("|en|RELAY OUTPUT " + d + "|de|RELAISAUSGANG " + d + "|fr|RELAIS " + d + "|it|RELE " + d,
                       n == 1 ? gates::relayOutput1Fitted() : gates::relayOutput2Fitted(),
                       nonZero("STATERELOUTPASSIGN" + d),
                       {numberedMenu("stateRelOutpBlock6", n), numberedMenu("stateRelOutpBlock14", n),
                        numberedMenu("stateRelOutpBlock18", n)});
}

// ---- basic functions ----

const char* const Hart = "|en|HART";
// These labels serve the process and system parameter groups and their offline twins alike.
const char* const ProcessParameters = "|en|PROCESSPARAMETER|de|PROZESSPARAMETER|fr|PARAM.PROCESS|it|PARAMET.PROCESSO";
const char* const SystemParameters = "|en|SYSTEM PARAMETER|de|SYSTEMPARAMETER|fr|PARAM.SYSTEME|it|PARAMET.SISTEMA";

// ---- special functions ----

// Recipe n (1 to 6) is the selected one and is assigned.
Condition recipeInUse(int n) {
    // The selector counts from zero while recipes count from one, so recipeInUse(3) holds when
    // BATCHINGBATCHSELECTOR is 2 and BATCHINGASSIGN3 is non-zero.
    return And({is("BATCHINGBATCHSELECTOR", n - 1), nonZero("BATCHINGASSIGN" + std::to_string(n))});
}

Condition selectedRecipeInUse() {
    // The six recipe terms are joined with Or, so a selector value outside 0 to 5 matches no term
    // and the batching blocks past the recipe configuration stay hidden.
    return Or({recipeInUse(1), recipeInUse(2), recipeInUse(3), recipeInUse(4), recipeInUse(5), recipeInUse(6)});
}

// ---- supervision ----

const char* const SystemSupervision = "|en|SYSTEM|de|SYSTEM|fr|SYSTEME|it|SISTEMA";

// The block of I/O sub-module n (2 to 4) while hardware slot n holds a module.
Entry ioSubModule(int n, int block) {
    // The slot and the block number are passed separately: ioSubModule(3, 57) tests slot 3 and
    // lists versionInfoBlock57_Menu.
    return when(gates::slotFitted(n), {menu(numberedMenu("versionInfoBlock", block))});
}

}  // namespace

// ---- measured variables ----

DD_MENU_TABLE(MeasValuesGroup_Menu,
              {"|en|MEASURING VALUES|de|MESSWERTE|fr|VALEURS MESUREES|it|VALORI MISURATI",
               {menu("measVarBlock7_Menu"),
                when(And({gates::optionOn(gates::DensityFunctions), nonZero("DENSITYPARADENSFUNCTIONASSIGN")}),
                     {menu("measVarBlock24_Menu")})}})
DD_MENU_TABLE(SysUnitGroup_Menu, {SystemUnits, {menu("sysUnitBlock5_Menu"), menu("sysUnitBlock12_Menu")}})
DD_MENU_TABLE(SysUnitGroup_Menu_OFFLINE,
              {SystemUnits, {menu("sysUnitBlock5_Menu_OFFLINE"), menu("sysUnitBlock12_Menu_OFFLINE")}})
DD_MENU_TABLE(SpecUnitGroup_Menu, {SpecialUnits, {menu("sysUnitBlock21_Menu")}})
DD_MENU_TABLE(SpecUnitGroup_Menu_OFFLINE, {SpecialUnits, {menu("sysUnitBlock21_Menu_OFFLINE")}})

// ---- local display ----

DD_MENU_TABLE(OperationGroup_Menu,
              {Control, {menu("hmiBlock5_Menu"), menu("hmiBlock12_Menu"), menu("hmiBlock16_Menu")}})
DD_MENU_TABLE(OperationGroup_Menu_OFFLINE, {Control, {menu("hmiBlock5_Menu_OFFLINE"), menu("hmiBlock12_Menu_OFFLINE")}})
DD_MENU_TABLE(MainLineGroup_Menu, {MainLine, {menu("hmiBlock20_Menu"), menu("hmiBlock26_Menu")}})
DD_MENU_TABLE(MainLineGroup_Menu_OFFLINE,
              {MainLine, {menu("hmiBlock20_Menu_OFFLINE"), menu("hmiBlock26_Menu_OFFLINE")}})
DD_MENU_TABLE(AddLineGroup_Menu, {AdditionalLine, {menu("hmiBlock32_Menu"), menu("hmiBlock38_Menu")}})
DD_MENU_TABLE(AddLineGroup_Menu_OFFLINE,
              {AdditionalLine, {menu("hmiBlock32_Menu_OFFLINE"), menu("hmiBlock38_Menu_OFFLINE")}})
DD_MENU_TABLE(InfoLineGroup_Menu, {InformationLine, {menu("hmiBlock44_Menu"), menu("hmiBlock50_Menu")}})
// The information line's settings only while it shows a flow in percent or as a bar graph.
DD_MENU_TABLE(InfoLineGroup_Menu_OFFLINE,
              {InformationLine,
               {when(percentFlowShown(display::Info), {menu("hmiBlock44_Menu_OFFLINE")}),
                menu("hmiBlock50_Menu_OFFLINE")}})

// ---- totalizers ----

DD_MENU_TABLE(Tot1Group_Menu, totalizerGroup(1))
DD_MENU_TABLE(Tot1Group_Menu_OFFLINE, offlineTotalizerGroup(1))
DD_MENU_TABLE(Tot2Group_Menu, totalizerGroup(2))
DD_MENU_TABLE(Tot2Group_Menu_OFFLINE, offlineTotalizerGroup(2))
DD_MENU_TABLE(Tot3Group_Menu, totalizerGroup(3))
DD_MENU_TABLE(Tot3Group_Menu_OFFLINE, offlineTotalizerGroup(3))

// ---- outputs and the status input ----

DD_MENU_TABLE(CurrOutp1Group_Menu, currentOutputGroup(1))
DD_MENU_TABLE(CurrOutp1Group_Menu_OFFLINE,
              {label::currentOutput(1),
               {menu("currOutpBlock71_Menu_OFFLINE"),
                when(current_outputs::assigned(1), {menu("currOutpBlock151_Menu_OFFLINE")})}})
DD_MENU_TABLE(CurrOutp2Group_Menu, currentOutputGroup(2))
DD_MENU_TABLE(CurrOutp3Group_Menu, currentOutputGroup(3))
DD_MENU_TABLE(FreqOutp1Group_Menu, pulseFrequencyOutputGroup(1))
DD_MENU_TABLE(FreqOutp2Group_Menu, pulseFrequencyOutputGroup(2))
DD_MENU_TABLE(RelayOutp1Group_Menu, relayOutputGroup(1))
DD_MENU_TABLE(RelayOutp2Group_Menu, relayOutputGroup(2))

// Each block tests the slot on its own; the operation block also the assignment.
DD_MENU_TABLE(StateInp1Group_Menu,
              {"|en|STATUS INPUT|de|STATUSEINGANG|fr|ENTREE AUX.|it|INGRESSO STATO",
               {when(gates::statusInputFitted(), {menu("stateInpBlock6_Menu")}),
                when(And({gates::statusInputFitted(), nonZero("STATEINPASSIGN")}), {menu("stateInpBlock10_Menu")}),
                when(gates::statusInputFitted(), {menu("stateInpBlock14_Menu")})}})

// ---- basic functions ----

DD_MENU_TABLE(HartGroup_Menu, {Hart, {menu("commBlock5_Menu"), menu("commBlock14_Menu")}})
DD_MENU_TABLE(HartGroup_Menu_OFFLINE, {Hart, {menu("commBlock5_Menu_OFFLINE")}})
DD_MENU_TABLE(ProcessGroup_Menu,
              {ProcessParameters,
               {menu("procParaBlock5_Menu"), menu("procParaBlock10_Menu"), menu("procParaBlock15_Menu"),
                menu("procParaBlock21_Menu"), menu("procParaBlock32_Menu")}})
DD_MENU_TABLE(ProcessGroup_Menu_OFFLINE,
              {ProcessParameters,
               {menu("procParaBlock5_Menu_OFFLINE"), menu("procParaBlock10_Menu_OFFLINE"),
                menu("procParaBlock15_Menu_OFFLINE")}})
DD_MENU_TABLE(SystemGroup_Menu, {SystemParameters, {menu("sysParaBlock5_Menu")}})
DD_MENU_TABLE(SystemGroup_Menu_OFFLINE, {SystemParameters, {menu("sysParaBlock5_Menu_OFFLINE")}})
DD_MENU_TABLE(SensorGroup_Menu,
              {"|en|SENSOR DATA|de|AUFNEHMER-DATEN|fr|PARAM. CAPTEUR|it|DATI SENSORE",
               {menu("sensParaBlock5_Menu"), menu("sensParaBlock12_Menu"), menu("sensParaBlock29_Menu"),
                menu("sensParaBlock36_Menu")}})

// ---- special functions ----

DD_MENU_TABLE(DensFctGroup_Menu, {"|en|DENSITY FUNCTION|de|DICHTEFUNKTIONEN|fr|DENSITE FCTS|it|FUNZIONI DENSITA",
                                  {when(gates::optionOn(gates::DensityFunctions), {menu("densityParaBlock9_Menu")})}})

// The recipe configuration with the option; the other blocks while the
// selected recipe is assigned as well.
DD_MENU_TABLE(BatchingGroup_Menu,
              {"|en|BATCH FUNCTION|de|ABFÜLLFUNKTION|fr|BATCH FUNCTION|it|FUNZIONE BATCH",
               {when(gates::optionOn(gates::BatchingFunction), {menu("batchingBlock17_Menu")}),
                when(And({gates::optionOn(gates::BatchingFunction), selectedRecipeInUse()}),
                     {menu("batchingBlock27_Menu"), menu("batchingBlock239_Menu"), menu("batchingBlock163_Menu"),
                      menu("batchingBlock170_Menu")})}})

DD_MENU_TABLE(PredMaintenanceGroup_Menu,
              {"|en|ADV. DIAGNOSTIC|de|ERWEIT. DIAGNOSE|fr|ADV. DIAGNOSTIC|it|DIAGNOST. AVANZ.",
               {when(gates::optionOn(gates::AdvancedDiagnostics),
                     {menu("maintenanceBlock5_Menu"), menu("maintenanceBlock10_Menu"), menu("maintenanceBlock15_Menu"),
                      menu("maintenanceBlock24_Menu"), menu("maintenanceBlock33_Menu"), menu("maintenanceBlock42_Menu"),
                      menu("maintenanceBlock51_Menu"), menu("maintenanceBlock60_Menu")})}})

// ---- supervision and service ----

DD_MENU_TABLE(SupervisionSysGroup_Menu,
              {SystemSupervision, {menu("supervisionBlock5_Menu"), menu("supervisionBlock12_Menu")}})
DD_MENU_TABLE(SupervisionSysGroup_Menu_OFFLINE, {SystemSupervision, {menu("supervisionBlock5_Menu_OFFLINE")}})

// Sensor, amplifier, function chip, I/O module and sub-module 1 always;
// sub-modules 2 to 4 while their slot holds a module.
DD_MENU_TABLE(SupervisionInfoGroup_Menu,
              {"|en|VERSION-INFO|de|VERSION-INFO|fr|VERSION-INFOS|it|INFO VERSIONE",
               {menu("versionInfoBlock5_Menu"), menu("versionInfoBlock15_Menu"), menu("versionInfoBlock22_Menu"),
                menu("versionInfoBlock36_Menu"), menu("versionInfoBlock43_Menu"), ioSubModule(2, 50),
                ioSubModule(3, 57), ioSubModule(4, 64)}})

DD_MENU_TABLE(ApplicationGroup_Menu,
              {"|en|APPLICATION|de|ANWENDUNG|fr|APPLICATION|it|APPLICAZIONE",
               {when(serviceOrAdministrator(),
                     {menu("serviceBlock7_Menu"), menu("serviceBlock14_Menu"), menu("serviceBlock18_Menu")})}})

}  // namespace dd
