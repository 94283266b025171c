// Menus the host framework asks for by name: printing, offline data, trends,
// simulation, connection, diagnosis, header and reset.
#include "items/menus/blocks.h"
#include "items/menus/conditions.h"

namespace dd {

using namespace menus;

namespace {

const char* const Offline = "Offline";

// Output n's simulation menu while the output is assigned; outputs 2 and 3
// only while their module is fitted, the assignment read only then.
Entry simulationOf(int n) {
    Entry assigned = when(current_outputs::assigned(n), {menu("menu_Simulation_Output_CH_" + std::to_string(n))});
    if (n == 1) return assigned;
    return when(current_outputs::moduleFitted(n), {assigned});
}

Table simulationOutput(int n) {
    return {label::currentOutput(n), numbered({"CURROUTPSIMMODE", "CURROUTPSIMVAL"}, n)};
}

}  // namespace

DD_MENU_TABLE(menu_Print_Online, {NoLabel, {menu("MainMenu4Line_Menu"), menu("DeviceData_Menu")}})
DD_MENU_TABLE(menu_Print_Offline, {NoLabel, {menu("UPLOAD_MENU_DTM")}})
DD_MENU_TABLE(UPLOAD_MENU_DTM, {Offline, {"tag", "descriptor", "message", "date"}})

DD_MENU_TABLE(OfflineMenuDTM,
              {Offline,
               {menu("MeasVarMenu_Menu_OFFLINE"), menu("DisplayMenu_Menu_OFFLINE"), menu("TotalizerMenu_Menu_OFFLINE"),
                menu("OutputMenu_Menu_OFFLINE"), menu("BasicFctMenu_Menu_OFFLINE"),
                menu("SupervisionMenu_Menu_OFFLINE")}})

// The six measured values, the sums of totalizers 1 to 3, the actual currents
// of current outputs 1 to 3; the label is the empty text.
DD_MENU_TABLE(menuObserveTrend,
              {"", variables({"MEASVARMASSFLOW", "MEASVARVOLFLOW", "MEASVARSTDVOLFLOW", "MEASVARDENSITY",
                              "MEASVARSTDDENSITY", "MEASVARTEMPERATURE", "TOTSUM1", "TOTSUM2", "TOTSUM3",
                              "CURROUTPNOMINALCURR1", "CURROUTPNOMINALCURR2", "CURROUTPNOMINALCURR3"},
                             {1})})

DD_MENU_TABLE(menu_Simulation, {"Simulation",
                                {"SUPERVISIONSIMFAILSAFEMODE", "SUPERVISIONSIMMEASVAR", "SUPERVISIONSIMVAL",
                                 simulationOf(1), simulationOf(2), simulationOf(3)}})
DD_MENU_TABLE(menu_Simulation_Output_CH_1, simulationOutput(1))
DD_MENU_TABLE(menu_Simulation_Output_CH_2, simulationOutput(2))
DD_MENU_TABLE(menu_Simulation_Output_CH_3, simulationOutput(3))

// The tag and the polling address through DTMData, then the host's own settings.
DD_MENU_TABLE(__XLQ__connection_menu,
              {"Communication|de|Kommunikation",
               {collectionMember("DTMData", "TAG"), collectionMember("DTMData", "ADDRESSNr", {1}),
                "__XLQ__DynAvailTime", "__XLQ__StaticAvailTime", "__XLQ__RefreshOnConnect"}})

DD_MENU_TABLE(menu_Diagnosis,
              {"Diagnosis",
               concat({{method("__XLQ__ResetCCFMethod"), "device_status"}, blocks::statusBytes(16, {})})})

DD_MENU_TABLE(menu_Header,
              {"Header", {"device_type", "software_revision", "tag", "write_protect", "header_status"}})

DD_MENU_TABLE(menu_Reset, {"Reset", {"SUPERVISIONRST"}})

}  // namespace dd
