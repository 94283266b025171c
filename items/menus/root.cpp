// The online and offline roots of the menu tree and the block selection.
#include "items/menus/conditions.h"
#include "items/menus/menu.h"

namespace dd {

using namespace menus;

namespace {

// The block selection while no slot is empty, the HART standard menus, the
// primary and secondary variables through dynamic_variables (each reported at
// its own place when it does not resolve), then the two actual values.
Table root(const char* label, refs::Site primary, refs::Site secondary) {
    return {label,
            {when(gates::noSlotEmpty(), {menu("MainMenu4Line_Menu")}),
             menu("DeviceData_Menu"),
             menu("flow_root_hart"),
             arrayMember("dynamic_variables", 1, "DIGITAL_VALUE", primary, {0, 1}),
             arrayMember("dynamic_variables", 2, "DIGITAL_VALUE", secondary, {0, 1}),
             variable("CURROUTPNOMINALCURR1", {0, 1}),
             variable("FREQOUTPNOMINALVAL1", {0, 1})}};
}

constexpr refs::Site at(int line, int column) { return {refs::source::device, line, column}; }

}  // namespace

DD_MENU_TABLE(root_menu, root("Online|fr|Exploitation|de|Online|kt|onnrainn", at(15056, 32), at(15057, 40)))
DD_MENU_TABLE(offline_root_menu, root("|en|Offline", at(15039, 40), at(15040, 40)))

DD_MENU_TABLE(MainMenu4Line_Menu,
              {"|en|BLOCK SELECTION|de|BLOCK AUSWAHL|fr|BLOCK SELECTION|it|SELEZIONE BLOCCO",
               {menu("MeasVarMenu_Menu"), menu("DisplayMenu_Menu"), menu("TotalizerMenu_Menu"), menu("OutputMenu_Menu"),
                when(gates::statusInputFitted(), {menu("InputMenu_Menu")}),
                menu("BasicFctMenu_Menu"),
                when(anyOption(), {menu("SpecialFctMenu_Menu")}),
                menu("SupervisionMenu_Menu"),
                when(serviceOrAdministrator(), {menu("ServiceMenu_Menu")})}})

}  // namespace dd
