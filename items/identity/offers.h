#pragma once
// The conditions under which variables and list entries of several subsystems
// are offered: the values of the density functions, the deviations of the
// advanced diagnostics and the valves of the batching function, each built on
// the option flags of the function chip.
//
// Every condition reads its variables afresh at each evaluation, in the order
// given in its comment, and evaluates every operand (no short cut).
#include <string>

#include "items/identity/gates.h"

namespace dd::offers {

inline constexpr const char* DensityFunction = "DENSITYPARADENSFUNCTIONASSIGN";
inline constexpr const char* FlexibleMode = "DENSITYPARAFLEXDENSMODE";
inline constexpr const char* AcquisitionMode = "MAINTENANCEACQUSIITIONMODE";

// The density functions the conditions test for.
namespace Function {
inline constexpr int PercentMassVolume = 1;  // "%-MASS/%-VOLUME": target and carrier fluids
inline constexpr int Flexible = 9;
}  // namespace Function

// The device carries the density functions.
inline form::Condition densityOption() { return gates::optionOn(gates::DensityFunctions); }

// The option, then density function k.
inline form::Condition densityFunctionIs(int k) { return form::And({densityOption(), form::eq(DensityFunction, k)}); }

// The target and carrier flows of one kind: density function 1, or the
// flexible function in mode a or b, with the option. Reads the mode twice,
// the function twice, then the option.
inline form::Condition percentFlows(int modeA, int modeB) {
    using form::eq;
    return form::And({form::Or({form::And({form::Or({eq(FlexibleMode, modeA), eq(FlexibleMode, modeB)}),
                                           eq(DensityFunction, Function::Flexible)}),
                                eq(DensityFunction, Function::PercentMassVolume)}),
                      densityOption()});
}
// The mass modes (%MASS 3D, %MASS 2D) and the volume modes (%VOL 3D, %VOL 2D).
inline form::Condition massFlows() { return percentFlows(0, 2); }
inline form::Condition volumeFlows() { return percentFlows(1, 3); }
// The corrected target and carrier flows: the option, then function 1.
inline form::Condition correctedFlows() { return densityFunctionIs(Function::PercentMassVolume); }

// The flexible function in mode OTHER 3D or OTHER 2D: the option, the
// function, then the mode twice.
inline form::Condition otherDensity() {
    return form::And({densityFunctionIs(Function::Flexible),
                      form::Or({form::eq(FlexibleMode, 4), form::eq(FlexibleMode, 5)})});
}

// The advanced diagnostics option, then an acquisition mode other than off.
inline form::Condition diagnosticsAcquiring() {
    return form::And({gates::optionOn(gates::AdvancedDiagnostics), form::ne(AcquisitionMode, 0)});
}

// Batching valve 2 or 3 is in use: some recipe (1 to 6, read in order) runs
// at least `valve` stages (its stage setting, the count less one, is at least
// valve - 1), then the batching option.
inline form::Condition valveInUse(int valve) {
    auto recipe = [valve](int r) {
        return form::ge(("BATCHINGBATCHSTAGES" + std::to_string(r)).c_str(), valve - 1);
    };
    return form::And({form::Or({recipe(1), recipe(2), recipe(3), recipe(4), recipe(5), recipe(6)}),
                      gates::optionOn(gates::BatchingFunction)});
}

}  // namespace dd::offers
