#pragma once
// The pulse/frequency/status output module: what the 62 variables of its two
// outputs share. The module sits in slot 2, slot 3 or both (code 68); output 1
// exists while either slot holds it, output 2 while both do. Each output works
// as a pulse, frequency or status output, chosen by its operation mode.
//
// Every variable is described once for both outputs by a function of the
// output number n, and DD_OUTPUT_VARIABLE gives each of the two variables its
// own named procedures:
//
//   Variable startFrequency(int n) { return {.validity = frequencyFamily(n), .label = "..", .type = ..}; }
//   DD_OUTPUT_VARIABLE(FREQOUTPSTARTFREQ, startFrequency)   // ..FREQOUTPSTARTFREQ1 and ..2
//
// Validity conditions run in two stages: the module gate first; only when it
// holds, every term of stage 2, each read and compared in order.
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>

#include "items/identity/family.h"
#include "items/measurement/parameter_form.h"

namespace dd::outputs {

using form::Condition;
using form::Validity;

// The variable of output n: prefix followed by the output's digit.
using family::numbered;

// The current value of prefix + n, read at each evaluation.
form::Operand valueOf(const char* prefix, int n);

// The operation mode's families.
enum Family { Pulse = 0, Frequency = 1, Status = 2 };

inline constexpr const char* OperationMode = "PULSEFREQOUTPOPERATIONMODE";
inline constexpr const char* PulseAssignment = "PULSEOUTPASSIGN";
inline constexpr const char* FrequencyAssignment = "FREQOUTPASSIGN";
inline constexpr const char* StatusAssignment = "STATEOUTPASSIGN";

// The module gate of output n: slot 2, then slot 3 compared with 68; joined
// with Or for output 1, with And for output 2.
Condition modulePresent(int n);

// Stage 1 the module gate of output n; stage 2 every term, joined with And.
Validity staged(int n, std::initializer_list<Condition> stage2);

// Output n works in family f.
Condition inFamily(int n, Family f);

// The family's assignment of output n is not 0 (off).
Condition assigned(const char* assignment, int n);

// The variables of a family besides its assignment: the operation mode
// selects the family and the assignment is not off (then, where given, a
// further term).
Validity assignedFamily(int n, Family f, const char* assignment);
Validity assignedFamily(int n, Family f, const char* assignment, Condition further);

// The post-edit action of the editable settings.
inline constexpr const char* UpdateNotice = measurement::UpdateNotice;

// The one method of a variable's action list.
struct Action {
    enum When { PreEdit, PostEdit } when;
    std::string method;
};
inline Action postEdit(std::string method) { return {Action::PostEdit, std::move(method)}; }
inline Action preEdit(std::string method) { return {Action::PreEdit, std::move(method)}; }

// One variable of an output, its groups in the order they are set: validity;
// class 2 (and 9 for a dynamic value); label; read, then write unless read
// only; the action list; the unit (FLOAT only); the type.
struct Variable {
    Validity validity;
    const char* label;
    std::variant<form::Float, form::Enumerated> type;
    std::optional<measurement::Unit> unit = std::nullopt;
    std::optional<Action> action = std::nullopt;
    bool readOnly = false;
    bool dynamic = false;
};

Ref<IHostVariable> attrs(form::Var v, const Variable& variable);

// The description of output n's variable that make describes, made once.
template <auto make>
const Variable& described(int n) {
    static const std::array<Variable, 2> outputs{make(1), make(2)};
    return outputs.at(n - 1);
}

// The measuring mode's first entries, STANDARD and SYMMETRY by the output's
// symmetry flag (kind "Freq" or "State"), and the pre-edit method that sets
// the flag.
using measurement::standardOrSymmetry;
Action symmetryCheck(const char* kind, int n);

// Texts that several variables share.
namespace text {
inline constexpr const char* Standard = measurement::text::Standard;
inline constexpr const char* Symmetry = measurement::text::Symmetry;
inline constexpr const char* PulsatingFlow = "|en|PULSATING FLOW|de|PULS.DURCHFLUSS|fr|DEBIT PULSE|it|PORTATA PULSANTE";
inline constexpr const char* MeasuringMode = "|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA";
inline constexpr const char* OutputSignal = "|en|OUTPUT SIGNAL|de|AUSGANGSSIGNAL|fr|SIGNAL DE SORTIE|it|SEGNALE USCITA";
inline constexpr const char* FailsafeMode = "|en|FAILSAFE MODE|de|FEHLERVERHALTEN|fr|MODE DEFAUT|it|MODO SICUREZZA";
inline constexpr const char* TimeConstant = "|en|TIME CONSTANT|de|ZEITKONSTANTE|fr|CONSTANTE TEMPS|it|COSTANTE TEMPO";
inline constexpr const char* FallbackValue = "|en|FALLBACK VALUE|de|RUHEPEGEL|fr|FREQUENCE 0 Hz|it|VALORE PREIMP.";
inline constexpr const char* HoldValue = "|en|HOLD VALUE|de|LETZTER WERT|fr|BLOCAGE DERN.VAL|it|ULTIMO VALORE";
inline constexpr const char* ActualValue = "|en|ACTUAL VALUE|de|AKTUELLER WERT|fr|VAL. INSTANTANEE|it|VALORE ATTUALE";
inline constexpr const char* Off = measurement::text::Off;
inline constexpr const char* On = measurement::text::On;
}  // namespace text

// Off and on: a simulation.
using measurement::offOn;

// The output signal of a pulse or frequency output: passive or active,
// positive or negative.
const form::Entries& signalEntries();

}  // namespace dd::outputs

// VarAttrs_ and VarValidity_ of name1 and name2, described by make(1) and make(2).
#define DD_OUTPUT_VARIABLE(name, make)                                                                         \
    DD_FAMILY_VARIABLE(name##1, ::dd::outputs::attrs, ::dd::measurement::validityOf,                           \
                       ::dd::outputs::described<make>(1))                                                      \
    DD_FAMILY_VARIABLE(name##2, ::dd::outputs::attrs, ::dd::measurement::validityOf,                           \
                       ::dd::outputs::described<make>(2))
