// Version information of the main modules: the serial number, the sensor,
// J-MEM, the amplifier, K-MEM and the function chip with its three option
// flags. Read only; gated by the access level and the function chip's status.
#include "items/identity/family.h"
#include "items/identity/gates.h"
#include "items/identity/version_form.h"

namespace dd {

using namespace form;

namespace {

// Each gate below wraps a condition from gates in Validity::when, while always puts no condition
// on the parameter at all.
const Validity always = Validity::always();
const Validity serviceOnly = Validity::when(gates::serviceAccess());
const Validity administratorOnly = Validity::when(gates::administratorAccess());
const Validity chipPresent = Validity::when(gates::functionChipPresent());
// Either condition is enough, so with service access the system option and the function chip's
// software revision stay visible even while no chip is present.
const Validity chipPresentOrService = Validity::when(Or({gates::functionChipPresent(), gates::serviceAccess()}));

// The one text type of every plain version entry is an ASCII field of 16 characters, shared by the
// serial number, revisions, identities and production numbers.
const Ascii versionText{.size = 16};

// Stored values 0 to 9 each carry a text in four languages. This type serves only the chip status
// parameter, which is valid always, unlike the other chip entries that need chipPresent or service
// access.
const Enumerated functionChipStatus{.entries = {
    {0, "|en|NO P-CARD HW|de|KEINE P-CARD HW|fr|NO P-CARD HW|it|NO P-CARD HW"},
    {1, "|en|P-CARD OK|de|P-CARD OK|fr|P-CARD OK|it|P-CARD OK"},
    {2, "|en|DEMONSTRATION|de|DEMONSTRATION|fr|DEMONSTRATION|it|DEMONSTRATION"},
    {3, "|en|SERVICE&ANALYSIS|de|SERVICE&ANALYSE|fr|MAINTENANCE|it|SERVICE/ANALISI"},
    {4, "|en|P-TYPE P-CARD|de|P-TYPE P-CARD|fr|P-TYPE P-CARD|it|P-TYPE P-CARD"},
    {5, "|en|UNKNOWN|de|UNBEKANNT|fr|INCONNUE|it|SCONOSCIUTO"},
    {6, "|en|SER. NUM. WRONG|de|SER. NUM. FALSCH|fr|SER. NUM. WRONG|it|NUM SERIE ERR"},
    {7, "|en|FAILURE|de|STÖRUNG|fr|DEFAUT|it|GUASTO"},
    {8, "|en|CRITICAL FAIL.|de|SCHWERER FEHLR|fr|ERR.CRITIQUE|it|GUASTO CRITICO"},
    {9, "|en|DEVICE ID|de|GERÄTE ID|fr|IDENT. APPAREIL|it|IDENTIF.APPAREC."},
}};

// One entry per option the function chip carries; "no entry" while it carries
// none. The bound stays 15 whichever entries are stored.
const Enumerated softwareOption{.entries = {
    when(And({eq(gates::DensityFunctions, gates::OptionOff), eq(gates::AdvancedDiagnostics, gates::OptionOff),
              eq(gates::BatchingFunction, gates::OptionOff)}),
         {{0, "|en|NO ENTRY|de|KEIN EINTRAG|fr|PAS DONN.ENTR.|it|NO INGRESSO"}}),
    when(gates::optionOn(gates::DensityFunctions),
         {{4, "|en|DENSITY FUNCTION|de|DICHTEFUNKTIONEN|fr|DENSITE FCTS|it|FUNZIONI DENSITA"}}),
    when(gates::optionOn(gates::AdvancedDiagnostics),
         {{5, "|en|ADV. DIAGNOSTIC|de|ERWEIT. DIAGNOSE|fr|ADV. DIAGNOSTIC|it|DIAGNOST. AVANZ."}}),
    when(gates::optionOn(gates::BatchingFunction),
         {{6, "|en|BATCH FUNCTION|de|ABFÜLLFUNKTION|fr|BATCH FUNCTION|it|FUNZIONE BATCH"}}),
}};

// The type of the three option flags: 0 reads OFF and 1 reads ON, with English text only.
const Enumerated optionFlag{.entries = {{0, "|en|OFF"}, {1, "|en|ON"}}};

// The validity procedure of a version parameter.
template <class... Rest>
Ref<IHostVariable> versionValidity(Var v, const Validity& validity, const Rest&...) {
    // Only the validity is set here. The class flag, label and type passed after it are accepted
    // and ignored, so this function can take the same argument list as version::attrs.
    return v.validity(validity).done();
}

}  // namespace

// A device parameter (class 2) and an option flag (class 8).
#define DD_VERSION(name, validity, label, type) \
    DD_FAMILY_VARIABLE(name, version::attrs, versionValidity, validity, 2, label, type)
// Every option flag is gated by administrator access alone and typed as optionFlag, so only the
// name and label vary, whereas DD_VERSION lets each device parameter choose its own validity and
// type.
#define DD_OPTION_FLAG(name, label) \
    DD_FAMILY_VARIABLE(name, version::attrs, versionValidity, administratorOnly, 8, label, optionFlag)

// Each line names the parameter, its gate, its label and its type. The serial number, sensor type,
// revisions and chip status use always; identities and production numbers need service access; the
// chip's hardware revision needs a chip; the system option and chip software revision need a chip
// or service access.
DD_VERSION(VERSIONINFODEVICEPRODID, always, "|en|SERIAL NUMBER|de|SERIENNUMMER", versionText)
DD_VERSION(VERSIONINFOSENSTYPE, always, "|en|SENSOR TYPE|de|SENSORTYP", versionText)
DD_VERSION(VERSIONINFOSENSHWREV, always, "|en|HW-REV. SENSOR|de|HW-REV.AUFNEHMER", versionText)
DD_VERSION(VERSIONINFOSENSHWID, serviceOnly, "|en|HW-IDENT. SENSOR|de|HW-IDENT. SENSOR", versionText)
DD_VERSION(VERSIONINFOSENSPRODID, serviceOnly, "|en|PROD-NO. SENSOR|de|PROD-NR.AUFNEHMR", versionText)
DD_VERSION(VERSIONINFOSENSMEMSWREV, always, "|en|SW-REV. J-MEM|de|SW-REV. J-MEM", versionText)
DD_VERSION(VERSIONINFOAMPHWREV, always, "|en|HW-REV. AMP.|de|HW-REV. VERSTÄR.", versionText)
DD_VERSION(VERSIONINFOAMPHWID, serviceOnly, "|en|HW-IDENT. AMP.|de|HW-IDENT.VERSTÄR", versionText)
DD_VERSION(VERSIONINFOAMPSWREV, always, "|en|SW-REV. AMP.|de|SW-REV. VERSTÄR.", versionText)
DD_VERSION(VERSIONINFOAMPSWID, serviceOnly, "|en|SW-IDENT. AMP.|de|SW-IDENT.VERSTÄR", versionText)
DD_VERSION(VERSIONINFOAMPPRODID, serviceOnly, "|en|PROD-NO. AMP.|de|PROD-NR.VERSTÄR.", versionText)
DD_VERSION(VERSIONINFOTRANSMMEMSWREV, always, "|en|SW-REV. K-MEM|de|SW-REV. K-MEM", versionText)
DD_VERSION(VERSIONINFOFCTCARDSTATUS, always, "|en|STATUS P-CARD|de|STATUS P-CARD|fr|VER.OPTIO.P-CARD|it|STATO P-CARD",
           functionChipStatus)
DD_VERSION(VERSIONINFOFCTCARDSWOPTION, chipPresentOrService,
           "|en|SYSTEM OPTION|de|SYSTEM OPTIONEN|fr|OPTION SYSTEME|it|OPZIONI SISTEMA", softwareOption)
DD_VERSION(VERSIONINFOFCTCARDHWREV, chipPresent, "|en|HW-REV. P-CARD|de|HW-REV. P-CARD", versionText)
DD_VERSION(VERSIONINFOFCTCARDHWID, serviceOnly, "|en|HW-IDENT. P-CARD|de|HW-IDENT. P-CARD", versionText)
DD_VERSION(VERSIONINFOFCTCARDSWREV, chipPresentOrService, "|en|SW-REV. P-CARD|de|SW-REV. P-CARD", versionText)
DD_VERSION(VERSIONINFOFCTCARDSWID, serviceOnly, "|en|SW-IDENT. P-CARD|de|SW-IDENT. P-CARD", versionText)
DD_VERSION(VERSIONINFOFCTCARDPRODID, serviceOnly, "|en|PROD-NO. P-CARD|de|PROD-NUM. P-CARD", versionText)
DD_OPTION_FLAG(VERSIONINFOPCARDADVDIG, "|en|SYSTEM OPTION ADV. DIAG")
DD_OPTION_FLAG(VERSIONINFOPCARDBATCHFCT, "|en|SYSTEM OPTION BATCH FCT.")
DD_OPTION_FLAG(VERSIONINFOPCARDDENSFCT, "|en|SYSTEM OPTION DENS. FCT.")

#undef DD_VERSION
#undef DD_OPTION_FLAG

}  // namespace dd
