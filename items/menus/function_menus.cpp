// The function menus below the block selection, with the offline twins that
// OfflineMenuDTM lists. An offline twin carries its online menu's label.
#include "items/menus/conditions.h"
#include "items/menus/menu.h"

namespace dd {

using namespace menus;

namespace {

// Labels used twice, each shared by a function menu and its offline twin. Menus without a twin
// carry their label inline.
const char* const MeasuredVariables = "|en|MEASURED VARIABL|de|MESSGRÖSSEN|fr|VALEURS MESUREES|it|VARIAB.PROCESSO";
const char* const UserInterface = "|en|USER INTERFACE|de|ANZEIGE|fr|INTERFACE UTILI.|it|INTERFACC.UTENTE";
const char* const Totalizers = "|en|TOTALIZERS|de|SUMMENZÄHLER|fr|TOTALISATEURS|it|TOTALIZZATORI";
const char* const Outputs = "|en|OUTPUTS|de|AUSGÄNGE|fr|SORTIES|it|USCITE";
const char* const BasicFunction = "|en|BASIC FUNCTION|de|GRUNDFUNKTION|fr|FONCT. DE BASE|it|FUNZIONI BASE";

using gates::Module::CurrentOutput;
using gates::Module::PulseFrequencyStatusOutput;

}  // namespace

// Items are either menu("...") references to other menu tables by name, or when(condition, {...})
// groups tied to a condition. The offline twins list only _OFFLINE groups and drop online items:
// the measured values group here, totalizer blocks 18 and 25, every output but current output 1,
// and the supervision info group. The output menu ties current output 2 to slot 2 or 3 holding a
// current output module, and output 3 to both slots holding one; the frequency outputs follow the
// same pattern for the pulse/frequency/status module. Special functions test each chip option
// separately, the same three that anyOption combines.
DD_MENU_TABLE(MeasVarMenu_Menu, {MeasuredVariables,
                                 {menu("MeasValuesGroup_Menu"), menu("SysUnitGroup_Menu"), menu("SpecUnitGroup_Menu")}})
DD_MENU_TABLE(MeasVarMenu_Menu_OFFLINE,
              {MeasuredVariables, {menu("SysUnitGroup_Menu_OFFLINE"), menu("SpecUnitGroup_Menu_OFFLINE")}})

DD_MENU_TABLE(DisplayMenu_Menu, {UserInterface,
                                 {menu("OperationGroup_Menu"), menu("MainLineGroup_Menu"), menu("AddLineGroup_Menu"),
                                  menu("InfoLineGroup_Menu")}})
DD_MENU_TABLE(DisplayMenu_Menu_OFFLINE,
              {UserInterface,
               {menu("OperationGroup_Menu_OFFLINE"), menu("MainLineGroup_Menu_OFFLINE"),
                menu("AddLineGroup_Menu_OFFLINE"), menu("InfoLineGroup_Menu_OFFLINE")}})

DD_MENU_TABLE(TotalizerMenu_Menu, {Totalizers,
                                   {menu("Tot1Group_Menu"), menu("Tot2Group_Menu"), menu("Tot3Group_Menu"),
                                    when(serviceOrAdministrator(), {menu("totBlock18_Menu")}),
                                    menu("totBlock25_Menu")}})
DD_MENU_TABLE(TotalizerMenu_Menu_OFFLINE,
              {Totalizers,
               {menu("Tot1Group_Menu_OFFLINE"), menu("Tot2Group_Menu_OFFLINE"), menu("Tot3Group_Menu_OFFLINE")}})

// Current output 1 always; every other output while the slots hold its module.
DD_MENU_TABLE(OutputMenu_Menu, {Outputs,
                                {menu("CurrOutp1Group_Menu"),
                                 when(gates::slot2Or3Holds(CurrentOutput), {menu("CurrOutp2Group_Menu")}),
                                 when(gates::slots2And3Hold(CurrentOutput), {menu("CurrOutp3Group_Menu")}),
                                 when(gates::slot2Or3Holds(PulseFrequencyStatusOutput), {menu("FreqOutp1Group_Menu")}),
                                 when(gates::slots2And3Hold(PulseFrequencyStatusOutput), {menu("FreqOutp2Group_Menu")}),
                                 when(gates::relayOutput1Fitted(), {menu("RelayOutp1Group_Menu")}),
                                 when(gates::relayOutput2Fitted(), {menu("RelayOutp2Group_Menu")})}})
DD_MENU_TABLE(OutputMenu_Menu_OFFLINE, {Outputs, {menu("CurrOutp1Group_Menu_OFFLINE")}})

DD_MENU_TABLE(InputMenu_Menu, {"|en|INPUTS|de|EINGÄNGE|fr|ENTREES|it|INGRESSI",
                               {when(gates::statusInputFitted(), {menu("StateInp1Group_Menu")})}})

DD_MENU_TABLE(BasicFctMenu_Menu, {BasicFunction,
                                  {menu("HartGroup_Menu"), menu("ProcessGroup_Menu"), menu("SystemGroup_Menu"),
                                   menu("SensorGroup_Menu")}})
DD_MENU_TABLE(BasicFctMenu_Menu_OFFLINE,
              {BasicFunction,
               {menu("HartGroup_Menu_OFFLINE"), menu("ProcessGroup_Menu_OFFLINE"), menu("SystemGroup_Menu_OFFLINE")}})

DD_MENU_TABLE(SpecialFctMenu_Menu,
              {"|en|SPECIAL FUNCTION|de|SPEZIALFUNKTION|fr|FONCT. SPECIALES|it|FUNZIONI SPECIALI",
               {when(gates::optionOn(gates::DensityFunctions), {menu("DensFctGroup_Menu")}),
                when(gates::optionOn(gates::BatchingFunction), {menu("BatchingGroup_Menu")}),
                when(gates::optionOn(gates::AdvancedDiagnostics), {menu("PredMaintenanceGroup_Menu")})}})

DD_MENU_TABLE(SupervisionMenu_Menu,
              {label::Supervision, {menu("SupervisionSysGroup_Menu"), menu("SupervisionInfoGroup_Menu")}})
DD_MENU_TABLE(SupervisionMenu_Menu_OFFLINE, {label::Supervision, {menu("SupervisionSysGroup_Menu_OFFLINE")}})

DD_MENU_TABLE(ServiceMenu_Menu, {"|en|SERVICE&ANALYSIS|de|SERVICE&ANALYSE|fr|MAINTENANCE|it|SERVICE/ANALISI",
                                 {when(serviceOrAdministrator(), {menu("ApplicationGroup_Menu")})}})

}  // namespace dd
