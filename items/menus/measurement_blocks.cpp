// Block menus of the measured values, the system units and the system
// parameters. Their offline twins list the same items under the same label.
#include "items/menus/blocks.h"

namespace dd {

using namespace menus;

// The same list feeds the system-units block and the upload_variables menu, so both show these
// units in the same order.
Entries blocks::flowUnits() {
    return {"SYSUNITMASSFLOW", "SYSUNITMASS", "SYSUNITVOLFLOW", "SYSUNITVOL", "SYSUNITSTDVOLFLOW", "SYSUNITSTDVOL"};
}

Entries blocks::furtherUnits() {
    return {"SYSUNITDENSITY", "SYSUNITSTDDENSITY", "SYSUNITTEMPERATURE", "SYSUNITNOMINALDIAMETER", "SYSUNITPRESSURE"};
}

// Each arbitrary unit is followed by its factor variable, giving four pairs.
Entries blocks::arbitraryUnits() {
    return {"SYSUNITARBITRARYMASS",    "SYSUNITARBITRARYMASSFACTOR",    "SYSUNITARBITRARYVOL",
            "SYSUNITARBITRARYVOLFACTOR", "SYSUNITARBITRARYDENSITY", "SYSUNITARBITRARYDENSITYFACTOR",
            "SYSUNITARBITRARYCONC",    "SYSUNITARBITRARYCONCFACTOR"};
}

// This list also appears in the upload variables. Here it is shown under the shared Configuration
// label.
Entries blocks::systemParameters() {
    return {"SYSPARAINSTALLEDDIRECTION", "SYSPARADENSITYDAMPING", "SYSPARAFLOWDAMPING", "SYSPARAPOSITIVEZERORETURN"};
}

namespace {

// Each block builder is called for both the online and the offline menu, so a twin always lists
// the same items under the same label.
Table flowUnitBlock() { return {label::Configuration, blocks::flowUnits()}; }
Table furtherUnitBlock() {
    return {"|en|ADDITIONAL CONF.|de|ZUSATZ-EINSTELL.|fr|CONFIGURAT. ADD.|it|CONFIGUR. ADDIZ.", blocks::furtherUnits()};
}
Table arbitraryUnitBlock() {
    return {"|en|ARBITRARY UNIT|de|FREIE EINHEIT|fr|UNITE UTILISATEU|it|ALTRE UNITA", blocks::arbitraryUnits()};
}
// Flow units and system parameters both use label::Configuration, so their blocks carry the same
// title.
Table systemParameterBlock() { return {label::Configuration, blocks::systemParameters()}; }

}  // namespace

// These six names match, in order, the first six variables of the trend menu.
DD_MENU_TABLE(measVarBlock7_Menu, {"|en|MAIN VALUES|de|HAUPTWERTE|fr|MAIN VALUES|it|VALORI PRINCIP.",
                                   {"MEASVARMASSFLOW", "MEASVARVOLFLOW", "MEASVARSTDVOLFLOW", "MEASVARDENSITY",
                                    "MEASVARSTDDENSITY", "MEASVARTEMPERATURE"}})

// Target, then carrier medium; the black-liquor percentage; the degree values
// of the special density functions; the flexible density function.
DD_MENU_TABLE(measVarBlock24_Menu,
              {"|en|ADD.VALUES|de|ZUSATZWERTE|fr|ADD.VALUES|it|VALORI ADDIZION.",
               {"MEASVARTARGMASSFLOW", "MEASVARTARGPERCMASSFLOW", "MEASVARTARGVOLFLOW", "MEASVARTARGPERCVOLFLOW",
                "MEASVARTARGSTDVOLFLOW", "MEASVARCARRMASSFLOW", "MEASVARCARRPERCMASSFLOW", "MEASVARCARRVOLFLOW",
                "MEASVARCARRPERCVOLFLOW", "MEASVARCARRSTDVOLFLOW", "MEASVARTARGPERCMASSFLOW2", "MEASVARDEGREESPECFCT",
                "MEASVARDEGREESPECFCT2", "MEASVARDEGREESPECFCT3", "MEASVARDEGREESPECFCT4", "MEASVARDEGREESPECFCT5",
                "MEASVARDEGREESPECFCT6", "MEASVARDENSFCTOTHER"}})

DD_MENU_TABLE(sysUnitBlock5_Menu, flowUnitBlock())
DD_MENU_TABLE(sysUnitBlock5_Menu_OFFLINE, flowUnitBlock())
DD_MENU_TABLE(sysUnitBlock12_Menu, furtherUnitBlock())
DD_MENU_TABLE(sysUnitBlock12_Menu_OFFLINE, furtherUnitBlock())
DD_MENU_TABLE(sysUnitBlock21_Menu, arbitraryUnitBlock())
DD_MENU_TABLE(sysUnitBlock21_Menu_OFFLINE, arbitraryUnitBlock())

DD_MENU_TABLE(sysParaBlock5_Menu, systemParameterBlock())
DD_MENU_TABLE(sysParaBlock5_Menu_OFFLINE, systemParameterBlock())

}  // namespace dd
