// Block menus of the process, density and sensor parameters, supervision,
// the advanced diagnostics, the version information, the sensor's service
// data and the HART communication.
#include "items/menus/blocks.h"
#include "items/menus/conditions.h"

namespace dd {

using namespace menus;

// ---- process parameters ----
// Each offline twin lists the block's switching variable, then the rest of
// the block while the switching variable's own value switches it on.

namespace {

// The assignment comes first, so switchedBy in lowFlowCutOff uses it as the switching variable.
// The online table lists the same four items unconditionally.
Entries lowFlowItems() {
    return {"PROCPARAASSIGNLOWFLOW", "PROCPARALOWFLOWCUTONVAL", "PROCPARALOWFLOWCUTHYST",
            "PROCPARAPRESSSHOCKSUPRESSION"};
}
// PROCPARAEPD comes first as the switch; emptyPipeDetection shows the three adjustment items only
// when it holds 1.
Entries emptyPipeItems() {
    return {"PROCPARAEPD", "PROCPARAEPDEMPTYADJUST", "PROCPARAEPDFULLADJUST", "PROCPARAEPDRESPONSETIME"};
}
// PROCPARAREFERENCEMODE comes first as the switch; referenceDensity shows the four other items
// only when it holds 1.
Entries referenceItems() {
    return {"PROCPARAREFERENCEMODE", "PROCPARAFIXREFDENSITY", "PROCPARAEXPCOEFLIN", "PROCPARAEXPCOEFSQR",
            "PROCPARAREFERENCETEMP"};
}

// Multilingual headings with a |xx| tag before each language. The online table and its offline
// twin share one constant, so both show the same heading.
const char* const EmptyPipe = "|en|EPD PARAMETER|de|MSÜ PARAMETER|fr|PARAMETRE DPP|it|PARAM.TUBO VUOTO";
const char* const Reference = "|en|REF.PARAMETER|de|REF.PARAMETER|fr|REF.PARAMETER|it|PARAMET.RIFER.";

}  // namespace

// Assigned to mass, volume or corrected volume flow.
Entries blocks::lowFlowCutOff() { return switchedBy(nonZero("PROCPARAASSIGNLOWFLOW"), lowFlowItems()); }
// Empty-pipe detection on.
Entries blocks::emptyPipeDetection() { return switchedBy(is("PROCPARAEPD", 1), emptyPipeItems()); }
// The fixed reference density selected: all four further items of the block.
Entries blocks::referenceDensity() { return switchedBy(is("PROCPARAREFERENCEMODE", 1), referenceItems()); }

// Each online block lists its items unconditionally, while its _OFFLINE twin takes the gated list
// from the blocks:: function. Both start from the same item builder, so the two stay in the same
// order.
DD_MENU_TABLE(procParaBlock5_Menu, {label::Configuration, lowFlowItems()})
DD_MENU_TABLE(procParaBlock5_Menu_OFFLINE, {label::Configuration, blocks::lowFlowCutOff()})
DD_MENU_TABLE(procParaBlock10_Menu, {EmptyPipe, emptyPipeItems()})
DD_MENU_TABLE(procParaBlock10_Menu_OFFLINE, {EmptyPipe, blocks::emptyPipeDetection()})
DD_MENU_TABLE(procParaBlock15_Menu, {Reference, referenceItems()})
DD_MENU_TABLE(procParaBlock15_Menu_OFFLINE, {Reference, blocks::referenceDensity()})
DD_MENU_TABLE(procParaBlock21_Menu,
              {"|en|ADJUSTMENT|de|ABGLEICH|fr|REGLAGE|it|CALIBRAZIONE",
               {"PROCPARAZEROPOINTADJ", "PROCPARAZEROPOINT", "PROCPARADENSITYADJMODE", "PROCPARADENSITYSETVAL",
                "PROCPARAMEASUREFLUID", "PROCPARADENSITYSETVAL2", "PROCPARAMEASUREFLUID2", "PROCPARADENSITYADJ",
                "PROCPARARESTOREORIG"}})
DD_MENU_TABLE(procParaBlock32_Menu, {"|en|PRESSURE CORREC.|de|DRUCKKORREKTUR|fr|PRESSURE CORREC.|it|CORREZ.PRESSIONE",
                                     {"PROCPARAPRESSUREMODE", "PROCPARAPRESSURE"}})

// ---- density and sensor parameters ----

DD_MENU_TABLE(densityParaBlock9_Menu,
              {label::Configuration,
               {"DENSITYPARADENSFUNCTIONASSIGN", "DENSITYPARACARRIERREFDENS", "DENSITYPARACAREXPCOEFLIN",
                "DENSITYPARACAREXPCOEFSQR", "DENSITYPARATARGETREFDENS", "DENSITYPARATAREXPCOEFLIN",
                "DENSITYPARATAREXPCOEFSQR", "DENSITYPARAEXPCOEFLIN", "DENSITYPARAEXPCOEFSQR", "DENSITYPARAREFTEMP",
                "DENSITYPARAFLEXDENSMODE", "DENSITYPARAFLEXDENSA0", "DENSITYPARAFLEXDENSA1", "DENSITYPARAFLEXDENSA2",
                "DENSITYPARAFLEXDENSA3", "DENSITYPARAFLEXDENSA4", "DENSITYPARAFLEXDENSB1", "DENSITYPARAFLEXDENSB2",
                "DENSITYPARAFLEXDENSB3"}})

DD_MENU_TABLE(sensParaBlock5_Menu,
              {label::Configuration,
               {"SENSCORIOLISPARACALFACTOR", "SENSCORIOLISPARAZEROPOINT", "SENSCORIOLISPARANOMINALDIAMETERMM",
                "SENSCORIOLISPARANOMINALDIAMETERINCH"}})
DD_MENU_TABLE(sensParaBlock12_Menu, {"|en|FLOW COEF.|de|DURCHFLUSS KOEF.|fr|FLOW COEF.|it|COEFF. STRUMENTO",
                                     {"SENSCORIOLISPARAKM", "SENSCORIOLISPARAKM2", "SENSCORIOLISPARAKT",
                                      "SENSCORIOLISPARAKD1", "SENSCORIOLISPARAKD2"}})
DD_MENU_TABLE(sensParaBlock29_Menu, {"|en|DENSITY COEF.|de|DICHTE KOEFF.|fr|DENSITY COEF.|it|COEFF. DENSITA",
                                     {"SENSCORIOLISPARAC0", "SENSCORIOLISPARAC1", "SENSCORIOLISPARAC2",
                                      "SENSCORIOLISPARAC3", "SENSCORIOLISPARAC4", "SENSCORIOLISPARAC5"}})
DD_MENU_TABLE(sensParaBlock36_Menu, {"|en|ADD. COEF.|de|ZUSATZ KOEFF.|fr|ADD. COEF.|it|ALTRI COEFF.",
                                     {"SENSCORIOLISPARAMINTEMPMEAS", "SENSCORIOLISPARAMAXTEMPMEAS",
                                      "SENSCORIOLISPARAMINTEMPCARR", "SENSCORIOLISPARAMAXTEMPCARR",
                                      "SENSCORIOLISPARAC0ORIG", "SENSCORIOLISPARAC1ORIG", "SENSCORIOLISPARAC2ORIG",
                                      "SENSCORIOLISPARAC3ORIG", "SENSCORIOLISPARAC4ORIG", "SENSCORIOLISPARAC5ORIG"}})

// ---- supervision ----

Entries blocks::alarmHandling() { return {"SUPERVISIONRECEIPTFAILURE", "SUPERVISIONALARMDELAY"}; }

// The online block lists the four assignment and category items, then the alarm handling pair;
// concat keeps that order. The offline twin shows only the alarm handling pair, and sharing
// blocks::alarmHandling keeps those two identical in both.
DD_MENU_TABLE(supervisionBlock5_Menu,
              {label::Configuration,
               concat({{"SUPERVISIONASSIGNSYSERROR", "SUPERVISIONCATEGORYSYSERROR", "SUPERVISIONASSIGNPROCERROR",
                        "SUPERVISIONCATEGORYPROCERROR"},
                       blocks::alarmHandling()})})
DD_MENU_TABLE(supervisionBlock5_Menu_OFFLINE, {label::Configuration, blocks::alarmHandling()})
DD_MENU_TABLE(supervisionBlock12_Menu,
              {label::Operation,
               {"SUPERVISIONPRESENTSYSCONDSTRING", "SUPERVISIONPREVIOUSSYSCONDSTRING", "SUPERVISIONSIMFAILSAFEMODE",
                "SUPERVISIONSIMMEASVAR", "SUPERVISIONSIMVAL", "SUPERVISIONRST", "SUPERVISIONRSTFCTBLOCKFAILURE",
                "SUPERVISIONOPERATIONHOURS"}})

// ---- advanced diagnostics ----

namespace {

// The seven values of one quantity: reference values, actual, minimum and
// maximum value, actual deviation, warning level.
Table diagnosedQuantity(const char* label, const char* quantity) {
    // Each of the seven families is numbered with the quantity string rather than a digit. For
    // maintenanceBlock15, for example, all seven carry MASSFLOW.
    return {label, numbered({"MAINTENANCEFACREFVAL", "MAINTENANCEUSERREFVAL", "MAINTENANCEACTVAL", "MAINTENANCEMINVAL",
                             "MAINTENANCEMAXVAL", "MAINTENANCEACTDEV", "MAINTENANCEWARNLEVEL"},
                            quantity)};
}

}  // namespace

// The configuration and acquisition blocks list fixed items; blocks 15 to 60 each build one
// diagnosed quantity.
DD_MENU_TABLE(maintenanceBlock5_Menu,
              {label::Configuration, {"MAINTENANCEREFCONDUSER", "MAINTENANCESELECTREFCOND", "MAINTENANCEWARNINGMODE"}})
DD_MENU_TABLE(maintenanceBlock10_Menu,
              {"|en|ACQUISITION|de|AKQOUISITION|fr|ACQUISITION|it|ACQUISIZIONE",
               {"MAINTENANCEACQUSIITIONMODE", "MAINTENANCEACQUSITIONPERIODE", "MAINTENANCEDOACQUISITION",
                "MAINTENANCERESETHISTORY"}})
DD_MENU_TABLE(maintenanceBlock15_Menu,
              diagnosedQuantity("|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA", "MASSFLOW"))
DD_MENU_TABLE(maintenanceBlock24_Menu, diagnosedQuantity("|en|DENSITY|de|DICHTE|fr|DENSITE|it|DENSITA", "DENS"))
DD_MENU_TABLE(maintenanceBlock33_Menu,
              diagnosedQuantity("|en|REF. DENSITY|de|NORMDICHTE|fr|DENSITE NORMEE|it|DENSITA RIFERIM.", "STDDENS"))
DD_MENU_TABLE(maintenanceBlock42_Menu,
              diagnosedQuantity("|en|TEMPERATURE|de|TEMPERATUR|fr|TEMPERATURE|it|TEMPERATURA", "TEMP"))
DD_MENU_TABLE(maintenanceBlock51_Menu,
              diagnosedQuantity("|en|TUBE DAMPING|de|ROHRDÄMPFUNG|fr|TUBE DAMPING|it|SMORZAM. TUBI", "TUBEDAMP"))
DD_MENU_TABLE(maintenanceBlock60_Menu,
              diagnosedQuantity("|de|EL.DYN.SENS.|fr|EL.DYN.SENS.|it|SENS.ELETTRODIN.|en|EL.DYN.SENS.", "ELDYNSENS"))

// ---- version information ----

namespace {

// An I/O module: type, hardware revision and identity, software revision and
// identity, product identity; module is "INPOUTP" or "SUBINPOUTP", n the
// sub-module's number or empty.
Table ioModule(std::string label, const char* module, const std::string& n) {
    // Worked example: module "SUBINPOUTP", field "HWREV" and n "2" give
    // "VERSIONINFOSUBINPOUTPHWREV2". With an empty n the name simply ends at the field.
    const std::string prefix = std::string("VERSIONINFO") + module;
    Entries items;
    // The field order here is the menu order, and every module menu gets all six fields.
    for (const char* field : {"TYPE", "HWREV", "HWID", "SWREV", "SWID", "PRODID"})
        items.emplace_back(prefix + field + n);
    // The label is taken by value, so it is moved into the table rather than copied a second time.
    return {std::move(label), items};
}

// "|en|I/O SUB MODULE n|de|A/E SUBMODUL n|fr|MODULE E/S n|it|SUBMODULO n I/O"
Table ioSubModule(int n) {
    // The same decimal text goes into every language of the heading and becomes the item suffix.
    // ioSubModule(3), for example, heads "I/O SUB MODULE 3" and lists VERSIONINFOSUBINPOUTPTYPE3
    // to VERSIONINFOSUBINPOUTPPRODID3.
    const std::string d = std::to_string(n);
    return ioModule(
        "|en|I/O SUB MODULE " + d + "|de|A/E SUBMODUL " + d + "|fr|MODULE E/S " + d + "|it|SUBMODULO " + d + " I/O",
        "SUBINPOUTP", d);
}

}  // namespace

// Sensor, amplifier and card blocks list fixed items. Block 36 is the main I/O module with no
// suffix (for example VERSIONINFOINPOUTPTYPE), and blocks 43 to 64 are sub-modules 1 to 4.
DD_MENU_TABLE(versionInfoBlock5_Menu,
              {"|en|SENSOR|de|AUFNEHMER|fr|CAPTEUR|it|SENSORE",
               {"VERSIONINFODEVICEPRODID", "VERSIONINFOSENSTYPE", "VERSIONINFOSENSHWREV", "VERSIONINFOSENSHWID",
                "VERSIONINFOSENSPRODID", "VERSIONINFOSENSMEMSWREV"}})
DD_MENU_TABLE(versionInfoBlock15_Menu,
              {"|en|AMPLIFIER|de|VERSTÄRKER|fr|AMPLIFICATEUR|it|AMPLIFICATORE",
               {"VERSIONINFOAMPHWREV", "VERSIONINFOAMPHWID", "VERSIONINFOAMPSWREV", "VERSIONINFOAMPSWID",
                "VERSIONINFOAMPPRODID", "VERSIONINFOTRANSMMEMSWREV"}})
DD_MENU_TABLE(versionInfoBlock22_Menu,
              {"|en|P-CARD",
               {"VERSIONINFOFCTCARDSTATUS", "VERSIONINFOFCTCARDSWOPTION", "VERSIONINFOFCTCARDHWREV",
                "VERSIONINFOFCTCARDHWID", "VERSIONINFOFCTCARDSWREV", "VERSIONINFOFCTCARDSWID",
                "VERSIONINFOFCTCARDPRODID"}})
DD_MENU_TABLE(versionInfoBlock36_Menu,
              ioModule("|en|I/O MODULE|de|A/E MODULE|fr|CARTE E/S|it|MODULO I/O", "INPOUTP", ""))
DD_MENU_TABLE(versionInfoBlock43_Menu, ioSubModule(1))
DD_MENU_TABLE(versionInfoBlock50_Menu, ioSubModule(2))
DD_MENU_TABLE(versionInfoBlock57_Menu, ioSubModule(3))
DD_MENU_TABLE(versionInfoBlock64_Menu, ioSubModule(4))

// ---- service data of the sensor ----

DD_MENU_TABLE(serviceBlock7_Menu,
              {"|en|TESTPOINTS|de|TESTPUNKTE|fr|POINTS TEST|it|PUNTI DI PROVA",
               {"SERVICECORIOLISOSCFREQUENCY", "SERVICECORIOLISEXCITERCURRENT", "SERVICECORIOLISCARRTUBEDAMPING"}})
DD_MENU_TABLE(serviceBlock14_Menu,
              {"|en|MONITORING|de|ÜBERWACHUNG|fr|MONITORING|it|MONITORAGGIO",
               {"SERVICECORIOLISMONITORINGMODE", "SERVICECORIOLISOSCAMPLITUDE", "SERVICECORIOLISOGAINAMPLIFIER"}})
DD_MENU_TABLE(serviceBlock18_Menu,
              {"|en|GAS MEASURMENT|de|GAS MESSUNG|fr|GAS MEASURMENT|it|MISURAZIONE GAS",
               {"SERVICECORIOLISGASMODE", "SERVICECORIOLISGASTYPE", "SERVICECORIOLISPARAK3", "SERVICECORIOLISPARAK2",
                "SERVICECORIOLISPRESSUREMODE", "SERVICECORIOLISPROCPARAPRESSURE"}})

// ---- HART communication ----

Entries blocks::hartAddressing() { return {"COMMHARTTAGNAME", "COMMHARTTAGDESCRIPTION", "COMMHARTBUSADDRESS"}; }

// Online, the addressing items come first, then protocol and write protection. The offline twin
// keeps only the addressing, which is shared through blocks::hartAddressing.
DD_MENU_TABLE(commBlock5_Menu,
              {label::Configuration, concat({blocks::hartAddressing(), {"COMMHARTPROTOCOL", "COMMHARTWRITEPROTECT"}})})
DD_MENU_TABLE(commBlock5_Menu_OFFLINE, {label::Configuration, blocks::hartAddressing()})
DD_MENU_TABLE(commBlock14_Menu, {label::Information, {"COMMHARTMANUFACTID", "COMMHARTDEVICEID"}})

}  // namespace dd
