// The density functions: which function the transmitter computes, and the
// coefficients of each. The whole block exists only with the density function
// option of the function chip; the function chosen decides which coefficients
// apply. Device parameters, read and write.
#include <string>

#include "items/identity/offers.h"
#include "items/measurement/parameter_form.h"
#include "items/measurement/units.h"

namespace dd {

using namespace form;
using namespace measurement;

namespace {

using offers::densityFunctionIs;
using offers::densityOption;
using offers::FlexibleMode;
using offers::Function::Flexible;
constexpr const char* Function = offers::DensityFunction;

// The option is on and the function lies between first and last (the option
// read first, then the function twice).
Condition functionBetween(int first, int last) {
    return And({densityOption(), ge(Function, first), le(Function, last)});
}

const Validity optionOn = Validity::when(densityOption());
// Percent mass or volume, or black liquor: the target and carrier fluids.
const Validity twoFluids = Validity::when(And({Or({eq(Function, 1), eq(Function, 2)}), densityOption()}));
const Validity withReferenceTemperature = Validity::when(functionBetween(1, 8));
const Validity oneFluid = Validity::when(functionBetween(3, 8));
const Validity flexible = Validity::when(densityFunctionIs(Flexible));
// The flexible function in one of its three-dimensional modes.
const Validity flexibleThreeD = Validity::when(
    And({densityFunctionIs(Flexible), Or({eq(FlexibleMode, 0), eq(FlexibleMode, 1), eq(FlexibleMode, 4)})}));

// A reference density, in the density unit.
Value referenceDensity(const Validity& validity, const char* label) {
    return {.validity = validity, .label = label, .unit = units::density(), .type = fromZero("5.4f")};
}

// An expansion coefficient or a coefficient of the flexible function.
Value coefficient(const Validity& validity, const Text& label, const char* unit) {
    return {.validity = validity, .label = label, .unit = unit, .type = anyNumber("5.4f")};
}

// A0 to A4 and B1 to B3 of the flexible function, labelled with their own names.
Value flexibleA(int n) { return coefficient(flexible, "|en|A" + std::to_string(n), "|en|"); }
Value flexibleB(int n) {
    static const char* const units[] = {"|en|e-3", "|en|e-6", "|en|e-9"};
    return coefficient(flexibleThreeD, "|en|B" + std::to_string(n), units[n - 1]);
}

const Choice functionAssignment{
    .validity = optionOn,
    .label = "|en|DENSITY FUNCTION|de|DICHTEFUNKTIONEN|fr|DENSITE FCTS|it|FUNZIONI DENSITA",
    .entries = {{0, text::Off},
                {1, "|en|%-MASS/%-VOLUME"},
                {2, "|en|%-BLACK LIQUOR"},
                {3, "|en|øBAUME >1.0 SG"},
                {4, "|en|øBAUME <1.0 SG"},
                {5, "|en|øAPI"},
                {6, "|en|øPLATO"},
                {7, "|en|øBALLING"},
                {8, "|en|øBRIX"},
                {9, "|en|FLEXIBLE|de|FLEXIBEL|fr|FLEXIBLE|it|FLESSIBILE"}},
};

const Value referenceTemperature{
    .validity = withReferenceTemperature,
    .label = "|en|REFERENCE TEMP.|de|REFERENZTEMP.|fr|REFERENCE TEMP.|it|TEMP.RIFERIMENTO",
    .unit = units::temperature(),
    .type = fromZero("5.1f"),
};

const Choice flexibleMode{
    .validity = flexible,
    .label = "|en|MODE|de|MODUS|fr|MODE|it|MODO",
    .entries = {{0, "|en|%MASS 3D|de|%MASSE 3D|fr|%MASS 3D|it|%MASSA 3D"},
                {1, "|en|%VOL 3D|de|%VOLUMEN 3D|fr|%VOL 3D|it|%VOL 3D"},
                {2, "|en|%MASS 2D|de|%MASSE 2D|fr|%MASS 2D|it|%MASSA 2D"},
                {3, "|en|%VOL 2D|de|%VOLUMEN 2D|fr|%VOL 2D|it|%VOL 2D"},
                {4, "|en|OTHER 3D|de|ANDERE 3D|fr|OTHER 3D|it|ALTRE 3D"},
                {5, "|en|OTHER 2D|de|ANDERE 2D|fr|OTHER 2D|it|ALTRE 2D"}},
};

}  // namespace

DD_PARAMETER(DENSITYPARADENSFUNCTIONASSIGN, functionAssignment)
DD_PARAMETER(DENSITYPARACARRIERREFDENS,
             referenceDensity(twoFluids,
                              "|en|CARRIER REF.DENS|de|REF DICHTE TR.|fr|CARRIER REF.DENS|it|DENS.RIFER.CARR."))
DD_PARAMETER(DENSITYPARACAREXPCOEFLIN,
             coefficient(twoFluids, "|en|CAR.EXP.COEF.LIN|de|AUSD KOEF LIN TR|fr|CAR.EXP.COEF.LIN|it|COEF.ESP.LIN.CAR",
                         "|en|e-3"))
DD_PARAMETER(DENSITYPARACAREXPCOEFSQR,
             coefficient(twoFluids, "|en|CAR.EXP.COEF.SQR|de|AUSD KOEF QUAD T|fr|CAR.EXP.COEF.SQR|it|COEF.ESP.QUAD.CA",
                         "|en|e-6"))
DD_PARAMETER(DENSITYPARATARGETREFDENS,
             referenceDensity(twoFluids,
                              "|en|TARGET REF. DENS|de|REF DICHTE ZIEL|fr|TARGET REF. DENS|it|DENS.RIF.TARGET"))
DD_PARAMETER(DENSITYPARATAREXPCOEFLIN,
             coefficient(twoFluids, "|en|TAR.EXP.COEF.LIN|de|AUSD KOEF LIN Z|fr|TAR.EXP.COEF.LIN|it|COEF.LIN.ESP.TAR",
                         "|en|e-3"))
DD_PARAMETER(DENSITYPARATAREXPCOEFSQR,
             coefficient(twoFluids, "|en|TAR.EXP.COEF.SQR|de|AUSD KOEF QUAD Z|fr|TAR.EXP.COEF.SQR|it|COEF.QUA.ESP.TAR",
                         "|en|e-6"))
DD_PARAMETER(DENSITYPARAEXPCOEFLIN, coefficient(oneFluid, text::ExpansionLinear, "|en|e-3"))
DD_PARAMETER(DENSITYPARAEXPCOEFSQR, coefficient(oneFluid, text::ExpansionSquare, "|en|e-6"))
DD_PARAMETER(DENSITYPARAREFTEMP, referenceTemperature)
DD_PARAMETER(DENSITYPARAFLEXDENSMODE, flexibleMode)
DD_PARAMETER(DENSITYPARAFLEXDENSA0, flexibleA(0))
DD_PARAMETER(DENSITYPARAFLEXDENSA1, flexibleA(1))
DD_PARAMETER(DENSITYPARAFLEXDENSA2, flexibleA(2))
DD_PARAMETER(DENSITYPARAFLEXDENSA3, flexibleA(3))
DD_PARAMETER(DENSITYPARAFLEXDENSA4, flexibleA(4))
DD_PARAMETER(DENSITYPARAFLEXDENSB1, flexibleB(1))
DD_PARAMETER(DENSITYPARAFLEXDENSB2, flexibleB(2))
DD_PARAMETER(DENSITYPARAFLEXDENSB3, flexibleB(3))

}  // namespace dd
