// The measured values: six main values, always valid, and eighteen values of
// the density functions, valid while the device carries the density function
// and the chosen function (and formula mode) produces them. All read-only
// dynamic device parameters of type FLOAT.
#include "items/identity/offers.h"
#include "items/measurement/parameter_form.h"
#include "items/measurement/units.h"

namespace dd {

using namespace form;
using measurement::Value;

namespace {

// ---- validity ----

const Validity mainValue = Validity::always();

// The density function n.
Validity densityFunction(int n) { return Validity::when(offers::densityFunctionIs(n)); }

// These four gates come from offers. Below, percentMass gates the target and carrier mass values,
// percentVolume the volume values, correctedFlow the corrected volume values, and otherFunction
// the OTHERS value.
const Validity percentMass = Validity::when(offers::massFlows());
const Validity percentVolume = Validity::when(offers::volumeFlows());
const Validity correctedFlow = Validity::when(offers::correctedFlows());
const Validity otherFunction = Validity::when(offers::otherDensity());

// ---- units and types ----

const char* const percent = "|en|%";

// The text of the arbitrary concentration unit in the formula modes 4 and 5
// of the flexible function; else the empty text again.
const UnitRule otherUnit =
    select(offers::FlexibleMode, {{{4, 5}, units::arbitrary(units::ArbitraryConc)}}, UnitRule(""));

// This is the default type: any sign with format 5.4f. Density and reference density pass fromZero
// instead, and temperature passes anyNumber with one decimal.
const Float anySign = measurement::anyNumber("5.4f");

// A read-only dynamic value.
Value measured(const Validity& validity, const char* label, measurement::Unit unit, const Float& type = anySign) {
    // Every value built here is read only and dynamic; only validity, label, unit and type differ.
    // The unit is taken by value and moved in, and arrives as a units result, a plain text such as
    // percent, or the UnitRule otherUnit.
    return {.validity = validity,
            .label = label,
            .unit = std::move(unit),
            .type = type,
            .handling = measurement::Handling::ReadOnly,
            .dynamic = true};
}

// ---- the variables, in registration order ----

const Value massFlow =
    measured(mainValue, "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA", units::massFlow());
const Value volFlow =
    measured(mainValue, "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR", units::volFlow());
const Value stdVolFlow = measured(
    mainValue, "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD.", units::stdVolFlow());
const Value density = measured(mainValue, "|en|DENSITY|de|DICHTE|fr|DENSITE|it|DENSITA", units::density(),
                               measurement::fromZero("5.4f"));
const Value stdDensity = measured(mainValue, "|en|REF. DENSITY|de|NORMDICHTE|fr|DENSITE NORMEE|it|DENSITA RIFERIM.",
                                  units::stdDensity(), measurement::fromZero("5.4f"));
const Value temperature = measured(mainValue, "|fr|TEMPERATURE|it|TEMPERATURA|en|TEMPERATURE|de|TEMPERATUR",
                                   units::temperature(), measurement::anyNumber("5.1f"));
// Target and carrier values come in matching pairs with the same gate and unit: mass flow and its
// percent under percentMass, volume flow and its percent under percentVolume, and corrected volume
// flow under correctedFlow.
const Value targMassFlow = measured(
    percentMass, "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET", units::massFlow());
const Value targPercMassFlow =
    measured(percentMass, "|en|PERC.TARG.M.FL.|de|% ZIEL MASSE FL.|fr|PERC.TARG.M.FL.|it|%POR.MASSA TARG", percent);
const Value targVolFlow = measured(
    percentVolume, "|en|TARG.VOL.FLOW|de|ZIEL VOL. FLUSS|fr|TARG.VOL.FLOW|it|PORT.VOL.TARGET", units::volFlow());
const Value targPercVolFlow =
    measured(percentVolume, "|en|PERC.TARG.V.FL.|de|% ZIEL VOL. FL.|fr|PERC.TARG.V.FL.|it|%PORT.VOL.TARG", percent);
const Value targStdVolFlow = measured(
    correctedFlow, "|en|COR.TARG.V.FL.|de|ZIEL N. VOL. FL.|fr|COR.TARG.V.FL.|it|POR.VOL.COR.TARG", units::stdVolFlow());
const Value carrMassFlow = measured(
    percentMass, "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR", units::massFlow());
const Value carrPercMassFlow =
    measured(percentMass, "|en|PERC.CARR.M.FL|de|%TRÄGER MASSE FL|fr|PERC.CARR.M.FL|it|%PORT.MASSA CARR", percent);
const Value carrVolFlow = measured(
    percentVolume, "|en|CARR.VOL.FLOW|de|TRÄGER VOL FLUSS|fr|CARR.VOL.FLOW|it|PORT.VOLUM.CARR.", units::volFlow());
const Value carrPercVolFlow =
    measured(percentVolume, "|en|PERC.CARR.V.FL.|de|%TRÄGER VOL. FL.|fr|PERC.CARR.V.FL.|it|%PORT.VOL.CARR", percent);
const Value carrStdVolFlow = measured(
    correctedFlow, "|en|COR.CARR.V.FL|de|TRÄGER N. VOL FL|fr|COR.CARR.V.FL|it|POR.VOL.COR.CARR", units::stdVolFlow());
// Black liquor is gated by function 2 alone, not by percentMass, though it is registered under a
// target percent mass name.
const Value blackLiquor = measured(densityFunction(2), "|en|%-BLACK LIQUOR", percent);
// Baumé above and below 1.0 SG: the same label and unit, another function.
const Value baumeHeavy = measured(densityFunction(3), "|en|øBAUME", "|en|øBAUM");
// The function numbers follow the entries of the density function choice: 3 and 4 are Baumé above
// and below 1.0 SG, 5 API, 6 Plato, 7 Balling and 8 Brix. Each value is valid only while its own
// number is chosen.
const Value baumeLight = measured(densityFunction(4), "|en|øBAUME", "|en|øBAUM");
const Value api = measured(densityFunction(5), "|en|øAPI", "|en|øAPI");
const Value plato = measured(densityFunction(6), "|en|øPLATO", "|en|øPLAT");
const Value balling = measured(densityFunction(7), "|en|øBALLING", "|en|øBALL");
const Value brix = measured(densityFunction(8), "|en|øBRIX", "|en|øBRIX");
// Its unit follows the flexible mode. In modes 4 and 5, the OTHER 3D and OTHER 2D entries of that
// choice, it shows the arbitrary concentration unit; in every other mode it shows the empty text.
const Value other = measured(otherFunction, "|en|OTHERS|de|ANDERE|fr|AUTRE|it|ALTRI", otherUnit);

}  // namespace

// These lines run in the order of the constants above, and names and values pair up one to one.
// blackLiquor sits under MEASVARTARGPERCMASSFLOW2, and the six degree values run from
// MEASVARDEGREESPECFCT to MEASVARDEGREESPECFCT6.
DD_PARAMETER(MEASVARMASSFLOW, massFlow)
DD_PARAMETER(MEASVARVOLFLOW, volFlow)
DD_PARAMETER(MEASVARSTDVOLFLOW, stdVolFlow)
DD_PARAMETER(MEASVARDENSITY, density)
DD_PARAMETER(MEASVARSTDDENSITY, stdDensity)
DD_PARAMETER(MEASVARTEMPERATURE, temperature)
DD_PARAMETER(MEASVARTARGMASSFLOW, targMassFlow)
DD_PARAMETER(MEASVARTARGPERCMASSFLOW, targPercMassFlow)
DD_PARAMETER(MEASVARTARGVOLFLOW, targVolFlow)
DD_PARAMETER(MEASVARTARGPERCVOLFLOW, targPercVolFlow)
DD_PARAMETER(MEASVARTARGSTDVOLFLOW, targStdVolFlow)
DD_PARAMETER(MEASVARCARRMASSFLOW, carrMassFlow)
DD_PARAMETER(MEASVARCARRPERCMASSFLOW, carrPercMassFlow)
DD_PARAMETER(MEASVARCARRVOLFLOW, carrVolFlow)
DD_PARAMETER(MEASVARCARRPERCVOLFLOW, carrPercVolFlow)
DD_PARAMETER(MEASVARCARRSTDVOLFLOW, carrStdVolFlow)
DD_PARAMETER(MEASVARTARGPERCMASSFLOW2, blackLiquor)
DD_PARAMETER(MEASVARDEGREESPECFCT, baumeHeavy)
DD_PARAMETER(MEASVARDEGREESPECFCT2, baumeLight)
DD_PARAMETER(MEASVARDEGREESPECFCT3, api)
DD_PARAMETER(MEASVARDEGREESPECFCT4, plato)
DD_PARAMETER(MEASVARDEGREESPECFCT5, balling)
DD_PARAMETER(MEASVARDEGREESPECFCT6, brix)
DD_PARAMETER(MEASVARDENSFCTOTHER, other)

}  // namespace dd
