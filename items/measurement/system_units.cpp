// The system units: the unit selections, and the texts and factors of the
// arbitrary units. All always valid, device parameters, read and write.
#include "items/identity/family.h"
#include "items/measurement/parameter_form.h"
#include "items/measurement/units.h"

namespace dd {

using namespace form;
using measurement::alwaysValid;
using measurement::UpdateNotice;
using measurement::Value;

namespace {

// The one validity shared by every selection, text variable and factor built in this file.
const Validity valid = Validity::always();

// A unit selection: its entries, and where it has arbitrary codes the method
// that reads their text from the device before an edit.
struct Selection {
    Text label;
    // Set only where the selection's table has arbitrary codes. Mass flow and mass share readMass,
    // volume flow and volume share readVol, and density uses readDensity. The corrected,
    // temperature, length and pressure selections leave it null.
    const char* readArbitrary;  // null: no pre-edit action
    // For the table-backed selections this comes from units::entries, so codes and order match the
    // unit tables that units::unitTextOf reads.
    Entries entries;
};

// Turns a Selection into a read-write enumerated variable. The pre-edit list is set only when
// readArbitrary is non-null, so selections without arbitrary codes get no pre-edit call at all.
// Every selection gets UpdateNotice after an edit.
Ref<IHostVariable> selection(Var v, const Selection& s) {
    v.validity(valid);
    v.classFlags({2});
    v.label(s.label);
    v.readWrite();
    // The arbitrary entry's description is the text variable's current text (see units::entries),
    // and this read precedes the edit.
    if (s.readArbitrary) v.preEditActions({s.readArbitrary});
    v.postEditActions({UpdateNotice});
    v.type(Enumerated{.entries = s.entries});
    return v.done();
}

// The text of an arbitrary unit, four characters.
Ref<IHostVariable> arbitraryText(Var v, const Text& label) {
    // Built the same way as selection but with no pre-edit action. units::arbitraryUnitTextOf
    // returns this text unchanged, so it is what any variable on an arbitrary unit code shows.
    v.validity(valid);
    v.classFlags({2});
    v.label(label);
    v.readWrite();
    v.postEditActions({UpdateNotice});
    v.type(Ascii{.size = 4});
    return v.done();
}

// The conversion factor of an arbitrary unit.
Value factor(const char* label, const char* unit) {
    // A printf-style "7.6f" format: width 7 with 6 decimals. The unit text is "per" the base unit,
    // e.g. "|en|/kg".
    return {.validity = valid, .label = label, .unit = unit, .type = measurement::fromZero("7.6f")};
}

// Method names passed as pre-edit actions, each shared by the selections whose tables point at the
// same arbitrary text variable.
const char* const readMass = "rd_SYSUNITARBITRARYMASS";
const char* const readVol = "rd_SYSUNITARBITRARYVOL";
const char* const readDensity = "rd_SYSUNITARBITRARYDENSITY";

// Table SYSUNITMASSFLOW: codes 0 to 23 have fixed texts, and codes 24 to 27 are all described by
// the arbitrary mass text.
const Selection massFlow{"|en|UNIT MASS FLOW|de|EINHT.MASSEFLUSS|fr|UNITE DEBIT MASS|it|UNITA  PORT.MASS", readMass,
                         units::entries("SYSUNITMASSFLOW")};
// Codes 0 to 5 are fixed; code 6 alone is the arbitrary mass.
const Selection mass{"|en|UNIT MASS|de|EINHEIT MASSE|fr|UNITE MASSE|it|UNITA  MASSA", readMass,
                     units::entries("SYSUNITMASS")};
// Codes 0 to 83 are fixed (21 units times s, m, h, d), and 84 to 87 are arbitrary volume.
const Selection volFlow{"|en|UNIT VOLUME FLOW|de|EINHT.VOL.FLUSS|fr|UNITE DEBIT VOL.|it|UNITA  PORT.VOL", readVol,
                        units::entries("SYSUNITVOLFLOW")};
// Codes 0 to 20 are fixed and 21 is arbitrary. Entry 10 takes the SYSUNITVOL spelling "|en|oz f",
// not the table's "|en|ozf".
const Selection vol{"|en|UNIT VOLUME|de|EINHEIT VOLUMEN|fr|UNITE VOLUME|it|UNITA   VOLUME", readVol,
                    units::entries("SYSUNITVOL")};
// No arbitrary codes, hence no pre-edit read; 16 codes here and 4 for stdVol.
const Selection stdVolFlow{"|en|UNIT COR.VOL.FL|de|EINHT.NORMVOL.FL|fr|UNIT COR.VOL.FL|it|UNITPOR.VOL.COM", nullptr,
                           units::entries("SYSUNITSTDVOLFLOW")};
const Selection stdVol{"|en|UNIT COR.VOLUME|de|EINHT.NORMVOL.|fr|UNIT COR.VOLUME|it|UNITA VOL.COMP.", nullptr,
                       units::entries("SYSUNITSTDVOL")};
// Codes 5 to 11 are described otherwise than their unit texts.
const Selection density{"|en|UNIT DENSITY|de|EINHEIT DICHTE|fr|UNITE DENSITE|it|UNITA  DENSITA", readDensity,
                        units::entries("SYSUNITDENSITY", {{5, "|en|SD4øC"},
                                                          {6, "|en|SD15øC"},
                                                          {7, "|en|SD20øC"},
                                                          {8, "|en|SG4øC"},
                                                          {9, "|en|SG15øC"},
                                                          {10, "|en|SG20øC"},
                                                          {11, "|en|lb/ft³"}})};
// Five fixed codes and no arbitrary one.
const Selection stdDensity{"|en|UNIT REF.DENSITY|de|EINHT.NORMDICHTE|fr|UNITE DENSIT.STD|it|UNITA DENS.RIFER",
                           nullptr, units::entries("SYSUNITSTDDENSITY")};
// Entries are given here, not through units::entries. They only describe the enumeration; the unit
// a variable shows still comes from the SYSUNITTEMPERATURE table, which has the same four codes.
const Selection temperature{"|en|UNIT TEMPERATURE|de|EINHT.TEMPERATUR|fr|UNITE TEMP.|it|UNITA  TEMPERAT.",
                            nullptr,
                            {{0, "|en|øC (CELSIUS)"},
                             {1, "|en|K (KELVIN)"},
                             {2, "|en|øF (FAHRENHEIT)"},
                             {3, "|en|R (RANKINE)"}}};
// No unit table: it chooses which nominal diameter of the sensor data is valid.
const Selection length{"|en|UNIT LENGTH|de|EINHEIT LÄNGE|fr|UNITE LONGUEUR|it|UNITA LUNGHEZZA", nullptr,
                       {{0, "|en|MILLIMETER"}, {1, "|en|INCH"}}};
// Also given directly; the SYSUNITPRESSURE table holds the same codes 0 to 3 for the unit texts.
const Selection pressure{"|en|UNIT PRESSURE|de|EINHEIT DRUCK|fr|UNIT PRESSURE|it|UNITA  PRESSIONE", nullptr,
                         {{0, "|en|BAR A"}, {1, "|en|PSI A"}, {2, "|en|BAR G"}, {3, "|en|PSI G"}}};

// The factors pair with the text variables below: each arbitrary text is declared, then its
// factor.
const Value massFactor =
    factor("|en|FCTOR ARB. MASS|de|FAKTOR MASSEEINH|fr|FCTOR ARB. MASS|it|FATT.SPEC. MASSA", "|en|/kg");
const Value volFactor =
    factor("|en|FCTOR ARB.VOLUME|de|FAKTOR VOL.EINH.|fr|FACTEUR UNITE|it|ALTRE UNITA  VOL", "|en|/l");
const Value densityFactor =
    factor("|en|FCTOR ARB. DENS.|de|FAKTOR DICHTEEHT|fr|FCTOR ARB. DENS.|it|FATT.SPEC.DENSIT", "|en|/gc");
const Value concFactor =
    factor("|en|FACTOR ARB.CONC|de|FAKT KONZENTR E.|fr|FACTOR ARB.CONC|it|FATT.SPEC.CONC.", "|en|/%");

}  // namespace

// Unit selections first; SYSUNITNOMINALDIAMETER uses the length selection, whose name no unit
// table lists as a key.
DD_FAMILY_VARIABLE(SYSUNITMASSFLOW, selection, alwaysValid, massFlow)
DD_FAMILY_VARIABLE(SYSUNITMASS, selection, alwaysValid, mass)
DD_FAMILY_VARIABLE(SYSUNITVOLFLOW, selection, alwaysValid, volFlow)
DD_FAMILY_VARIABLE(SYSUNITVOL, selection, alwaysValid, vol)
DD_FAMILY_VARIABLE(SYSUNITSTDVOLFLOW, selection, alwaysValid, stdVolFlow)
DD_FAMILY_VARIABLE(SYSUNITSTDVOL, selection, alwaysValid, stdVol)
DD_FAMILY_VARIABLE(SYSUNITDENSITY, selection, alwaysValid, density)
DD_FAMILY_VARIABLE(SYSUNITSTDDENSITY, selection, alwaysValid, stdDensity)
DD_FAMILY_VARIABLE(SYSUNITTEMPERATURE, selection, alwaysValid, temperature)
DD_FAMILY_VARIABLE(SYSUNITNOMINALDIAMETER, selection, alwaysValid, length)
DD_FAMILY_VARIABLE(SYSUNITPRESSURE, selection, alwaysValid, pressure)
DD_FAMILY_VARIABLE(SYSUNITARBITRARYMASS, arbitraryText, alwaysValid, "|en|TEXT ARB.MASS|de|TEXT MASSEEINH.")
DD_PARAMETER(SYSUNITARBITRARYMASSFACTOR, massFactor)
DD_FAMILY_VARIABLE(SYSUNITARBITRARYVOL, arbitraryText, alwaysValid, "|en|TEXT ARB.VOLUME|de|TEXT VOL.EINH.")
DD_PARAMETER(SYSUNITARBITRARYVOLFACTOR, volFactor)
DD_FAMILY_VARIABLE(SYSUNITARBITRARYDENSITY, arbitraryText, alwaysValid, "|en|TEXT ARB.DENSITY|de|TEXT DICHTEEINH.")
DD_PARAMETER(SYSUNITARBITRARYDENSITYFACTOR, densityFactor)
DD_FAMILY_VARIABLE(SYSUNITARBITRARYCONC, arbitraryText, alwaysValid, "|en|TEXT ARB.CONC|de|TEXT KONZENTR E.")
DD_PARAMETER(SYSUNITARBITRARYCONCFACTOR, concFactor)

}  // namespace dd
