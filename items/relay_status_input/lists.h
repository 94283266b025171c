#pragma once
// What the lists of the relay outputs, the status input and the display
// lines share: the option conditions under which assignment lists offer the
// values of the density functions and of the advanced diagnostics, and lists
// several variables show.
//
// Every condition reads its operands afresh at each evaluation, in the order
// given in its comment, and evaluates every operand.
#include "items/identity/gates.h"
#include "shell/form/type.h"

namespace dd::lists {

inline constexpr const char* DensityFunction = "DENSITYPARADENSFUNCTIONASSIGN";
inline constexpr const char* FlexibleMode = "DENSITYPARAFLEXDENSMODE";
inline constexpr const char* AcquisitionMode = "MAINTENANCEACQUSIITIONMODE";

// The density functions the lists test for.
namespace Function {
inline constexpr int PercentMassVolume = 1;
inline constexpr int Flexible = 9;
}  // namespace Function

// Density function 1, or the flexible function in mode a or b, with the
// density option: reads the mode twice, the function twice, then the option.
form::Condition densityFlows(int modeA, int modeB);
// The mass modes (%MASS 3D, %MASS 2D) and the volume modes (%VOL 3D, %VOL 2D).
inline form::Condition densityMassFlows() { return densityFlows(0, 2); }
inline form::Condition densityVolumeFlows() { return densityFlows(1, 3); }

// The density option, then density function k.
form::Condition densityFunctionIs(int k);

// The advanced diagnostics option, then an acquisition mode other than off.
form::Condition diagnosticsAcquiring();

// STANDARD and SYMMETRY: the measuring modes of a relay, the display modes of a bar graph.
inline constexpr const char* Standard = "|en|STANDARD|de|STANDARD|fr|STANDARD|it|STANDARD";
inline constexpr const char* Symmetry = "|en|SYMMETRY|de|SYMMETRIE|fr|SYMETRIQUE|it|SIMMETRICO";

// Off and on: a simulation, the display test.
const form::Entries& offOn();

// The label of the terminal pair of a relay or the status input.
inline constexpr const char* TerminalLabel = "|en|TERMINAL NO.|de|KLEMMENNUMMER|fr|NUMEROS BORNES|it|MORSETTO No.";

// The contact states of a relay (its actual state, its simulated state).
const form::Entries& contactStates();

// The terminal pairs of the relays and the status input.
const form::Entries& terminals();

}  // namespace dd::lists
