#pragma once
// The two shapes of the process, density, sensor and service parameters: a
// FLOAT value and an ENUMERATED choice, each described once as data with its
// validity. Both set their groups in the order validity, class, label,
// handling; then a value its unit, its post-edit action and a new FLOAT type,
// a choice its post-edit action and the enumeration on the type it holds.
//
//   const Choice emptyPipeDetection{.validity = Validity::always(), .label = "..", .entries = {..}};
//   DD_PARAMETER(PROCPARAEPD, emptyPipeDetection)   // VarAttrs_PROCPARAEPD and VarValidity_PROCPARAEPD
#include <cstdint>
#include <string>
#include <variant>

#include "items/identity/family.h"
#include "items/measurement/shapes.h"

namespace dd::measurement {

enum class Handling { ReadOnly, ReadWrite };

// The unit of a value: a constant text (one SetConstantUnit), or the text a
// rule chooses (SetConstantUnit("") first, then the text if one is chosen).
class Unit {
public:
    Unit(const char* text) : unit_(Text(text)) {}
    Unit(form::UnitRule rule) : unit_(std::move(rule)) {}
    void apply(form::Var& v) const;

private:
    std::variant<Text, form::UnitRule> unit_;
};

// A FLOAT parameter.
struct Value {
    form::Validity validity;
    Text label;
    Unit unit;
    form::Float type;
    Handling handling = Handling::ReadWrite;
    bool updateNotice = false;  // post-edit give_update_notice, after the unit
    bool dynamic = false;       // class flag 9 besides 2
};

// An ENUMERATED parameter of one byte.
struct Choice {
    form::Validity validity;
    Text label;
    form::Entries entries;
    Handling handling = Handling::ReadWrite;
    bool updateNotice = true;  // post-edit give_update_notice
    bool dynamic = false;      // class flag 9 besides 2
};

Ref<IHostVariable> attrs(form::Var v, const Value& value);
Ref<IHostVariable> attrs(form::Var v, const Choice& choice);

// The validity procedure: the validity group alone.
template <class Description>
Ref<IHostVariable> validityOf(form::Var v, const Description& description) {
    return v.validity(description.validity).done();
}

// Texts that parameters of several groups share.
namespace text {
inline constexpr const char* Off = "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO";
inline constexpr const char* On = "|en|ON|de|EIN|fr|MARCHE|it|ATTIVO";
inline constexpr const char* Fix = "|en|FIX|de|FIX|fr|FIX|it|FISSA";
inline constexpr const char* Standard = "|en|STANDARD|de|STANDARD|fr|STANDARD|it|STANDARD";
inline constexpr const char* Symmetry = "|en|SYMMETRY|de|SYMMETRIE|fr|SYMETRIQUE|it|SIMMETRICO";
inline constexpr const char* PressureMode = "|en|PRESSURE MODE|de|DRUCKMODUS|fr|PRESSURE MODE|it|MODAL. PRESSIONE";
inline constexpr const char* Pressure = "|en|PRESSURE|de|DRUCK|fr|PRESSURE|it|PRESSIONE";
inline constexpr const char* ZeroPoint = "|en|ZEROPOINT|de|NULLPUNKT|fr|ZERO|it|PUNTO DI ZERO";
inline constexpr const char* ExpansionLinear =
    "|en|EXP.COEF.LIN.|de|AUSD.KOEFF. LIN.|fr|EXP.COEF.LIN.|it|COEFF.ESPAN.LIN.";
inline constexpr const char* ExpansionSquare =
    "|en|EXP.COEF.SQR.|de|AUSD.KOEFF.QUADR|fr|EXP.COEF.SQR.|it|COEFF.ESP.QUADR.";
}  // namespace text

// Off (0) and on (1): a simulation, a test.
const form::Entries& offOn();

// The measuring mode of output n of a kind ("Curr", "Freq", "State", "Rel")
// offers SYMMETRY while the flag is_<kind>nSymmetry is 1, which the pre-edit
// method Is<kind>nSymmetry sets from the output's scale or switch points.
std::string symmetryFlag(const char* kind, int n);
std::string symmetryMethod(const char* kind, int n);
// STANDARD, then SYMMETRY while the flag equals 1 (read at each computation).
form::Entries standardOrSymmetry(const char* kind, int n);

// Ranges of a value with its own format: any number (-1e21 .. 1e21), or from 0
// (a 16-bit integer) up (1e21).
form::Float anyNumber(const char* format);
form::Float fromZero(const char* format);

}  // namespace dd::measurement

// VarAttrs_name and VarValidity_name of the parameter that description describes.
#define DD_PARAMETER(name, description) \
    DD_FAMILY_VARIABLE(name, ::dd::measurement::attrs, ::dd::measurement::validityOf, description)
