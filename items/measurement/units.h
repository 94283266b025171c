#pragma once
// The unit tables: the text of a unit variable's current code, for every
// variable whose unit the user selects in a unit variable.
//
// Keys (unit variables with a table): SYSUNITMASSFLOW, SYSUNITVOLFLOW,
// SYSUNITSTDVOLFLOW, SYSUNITMASS, SYSUNITVOL, SYSUNITSTDVOL, SYSUNITDENSITY,
// SYSUNITSTDDENSITY, SYSUNITTEMPERATURE, SYSUNITPRESSURE, TOTUNITMASS1..3,
// TOTUNITVOL1..3, TOTUNITSTDVOL1..3. Fixed texts carry the "|en|" segment
// only and use "°" (the enumeration texts of the unit variables have "ø").
// Arbitrary codes give the current text of SYSUNITARBITRARYMASS, ..VOL or
// ..DENSITY exactly as stored (Empty gives ""), whatever the form.
//
// In a variable procedure:
//
//   v.unitChain(units::massFlow());                    // SetConstantUnit(""), then the text if the code is listed
//   v.unitChain(units::of("TOTUNITVOL2", units::Form::Overflow));
//   v.unitChain(select("CURROUTPASSIGN1", {{{2}, units::massFlow()}, {{5}, units::volFlow()}}));
//   v.unitChain(units::arbitrary(units::ArbitraryConc));
//
// The rules read the unit variable once, at each computation; a code the table
// does not hold (or a name that is no key) chooses nothing, so the unit stays "".
#include <optional>

#include "shell/form.h"

namespace dd::units {

using form::UnitRule;
using host::IHostKernel;
using platform::Text;

// How a fixed text is written: as listed; per pulse of the pulse output
// ("|en|kg/P", with the system mass, volume and corrected volume keys); as a
// totalizer's overflow counter ("|en|E7 kg", with the totalizer keys).
enum class Form { Plain, PerPulse, Overflow };

// The text variables of the arbitrary units.
inline constexpr const char* ArbitraryMass = "SYSUNITARBITRARYMASS";
inline constexpr const char* ArbitraryVol = "SYSUNITARBITRARYVOL";
inline constexpr const char* ArbitraryDensity = "SYSUNITARBITRARYDENSITY";
inline constexpr const char* ArbitraryConc = "SYSUNITARBITRARYCONC";

// The text of unitVariable's current code in its table, in the form given;
// nothing when the table holds no such code. Reads the unit variable (and, for
// an arbitrary code, the text variable) anew on every call.
std::optional<Text> unitTextOf(IHostKernel* Kernel, const Text& unitVariable, Form form = Form::Plain);

// The current value of an arbitrary unit's text variable as a string, unchanged.
Text arbitraryUnitTextOf(IHostKernel* Kernel, const Text& textVariable);

// unitTextOf as a unit rule.
UnitRule of(const char* unitVariable, Form form = Form::Plain);
// arbitraryUnitTextOf as a unit rule: it always chooses the text.
UnitRule arbitrary(const char* textVariable);

// The system unit keys.
UnitRule massFlow();
UnitRule volFlow();
UnitRule stdVolFlow();
UnitRule mass(Form form = Form::Plain);
UnitRule vol(Form form = Form::Plain);
UnitRule stdVol(Form form = Form::Plain);
UnitRule density();
UnitRule stdDensity();
UnitRule temperature();
UnitRule pressure();

// The unit keys of totalizer n (1 to 3).
UnitRule totalizerMass(int n, Form form = Form::Plain);
UnitRule totalizerVol(int n, Form form = Form::Plain);
UnitRule totalizerStdVol(int n, Form form = Form::Plain);

// One own description of a unit selection's entry.
struct OwnText {
    int code;
    const char* text;
};

// The entries of the unit selection unitVariable: every code of its table in
// ascending order, described by its Plain text under that key, or by the own
// text given for it; an arbitrary code by its text variable's current text.
form::Entries entries(const char* unitVariable, std::initializer_list<OwnText> own = {});

}  // namespace dd::units
