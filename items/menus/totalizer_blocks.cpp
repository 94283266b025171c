// Block menus of the totalizers: per totalizer its settings (the offline twin
// without the reset) and its sum; the inventory totalizer; the handling of all.
#include "items/menus/blocks.h"

namespace dd {

using namespace menus;

// Assignment, volume, mass and corrected-volume unit, mode.
Entries blocks::totalizerSettings(int n) {
    return numbered({"TOTASSIGN", "TOTUNITVOL", "TOTUNITMASS", "TOTUNITSTDVOL", "TOTMODE"}, n);
}

namespace {

Table configuration(int n) {
    return {label::Configuration, concat({blocks::totalizerSettings(n), numbered({"TOTRST"}, n)})};
}
Table offlineConfiguration(int n) { return {label::Configuration, blocks::totalizerSettings(n)}; }
Table operation(int n) { return {label::Operation, numbered({"TOTSUM", "TOTOVERFLOW"}, n)}; }

}  // namespace

DD_MENU_TABLE(totBlock71_Menu, configuration(1))
DD_MENU_TABLE(totBlock71_Menu_OFFLINE, offlineConfiguration(1))
DD_MENU_TABLE(totBlock141_Menu, operation(1))

DD_MENU_TABLE(totBlock72_Menu, configuration(2))
DD_MENU_TABLE(totBlock72_Menu_OFFLINE, offlineConfiguration(2))
DD_MENU_TABLE(totBlock142_Menu, operation(2))

DD_MENU_TABLE(totBlock73_Menu, configuration(3))
DD_MENU_TABLE(totBlock73_Menu_OFFLINE, offlineConfiguration(3))
DD_MENU_TABLE(totBlock143_Menu, operation(3))

DD_MENU_TABLE(totBlock18_Menu,
              {"|en|INVENTORY|de|INVENTARZÄHLER|fr|TOTALIS. GENERAL|it|ELENCO", {"TOTSUMINVENT", "TOTOVERFLOWINVENT"}})
DD_MENU_TABLE(totBlock25_Menu, {"|en|HANDLING TOTAL.|de|ZÄHLERVERWALTUNG|fr|FONCTIO. TOTAL.|it|GESTIONE TOTAL.",
                                {"TOTALLRST", "TOTALLFAILSAFEMODE"}})

}  // namespace dd
