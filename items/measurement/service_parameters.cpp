// The service values of the sensor: live values of the measuring system,
// monitoring, oscillation and amplifier settings, and the gas measurement
// settings. Shown at service access only.
#include "items/identity/gates.h"
#include "items/measurement/parameter_form.h"
#include "items/measurement/units.h"

namespace dd {

using namespace form;
using namespace measurement;

namespace {

// Gas mode 2 and ethylene match the entries "MODE 2" (2) and "ETHYLEN" (3) of gasMode below.
constexpr const char* GasMode = "SERVICECORIOLISGASMODE";
constexpr int GasMode2 = 2;
constexpr int Ethylene = 3;

// Every service value is gated by service access; the gas validities add further terms to the same
// test.
const Validity service = Validity::when(gates::serviceAccess());
// Service access, then the gas mode.
const Validity gasMode2 = Validity::when(And({gates::serviceAccess(), eq(GasMode, GasMode2)}));
// Valid only at service access with gas mode 3, which is the case for the pressure mode.
const Validity ethylene = Validity::when(And({gates::serviceAccess(), eq(GasMode, Ethylene)}));
// Also needs the service pressure mode at 1 (FIX), so the process pressure appears only after the
// ethylene mode and FIX are both chosen.
const Validity ethyleneAtFixedPressure =
    Validity::when(And({gates::serviceAccess(), eq(GasMode, Ethylene), eq("SERVICECORIOLISPRESSUREMODE", 1)}));

// A live value of the measuring system: read only, a dynamic value.
Value liveValue(const char* label, Unit unit, Float type) {
    // Read only, and dynamic, so class flags 2 and 9. The unit and type are moved in from the
    // by-value arguments.
    return {.validity = service,
            .label = label,
            .unit = std::move(unit),
            .type = std::move(type),
            .handling = Handling::ReadOnly,
            .dynamic = true};
}

// A setting of the amplitude control, in percent, from min up.
Value percentSetting(const char* label, int16_t min) {
    // The minimum is a 16-bit integer and the maximum is F64(1e21): the amplitude starts at 50 and
    // the gain at 25. Both are writable and, as Values, have no post-edit notice.
    return {.validity = service,
            .label = label,
            .unit = "|en|%",
            .type = {.format = "4.0f", .min = I16(min), .max = F64(1e21)}};
}

// A coefficient of the sonic velocity of gas mode 2.
Value sonicCoefficient(const char* label) {
    // Valid only in gas mode 2; writable over any number.
    return {.validity = gasMode2, .label = label, .unit = "|en|", .type = anyNumber("5.4f")};
}

// Switches off the post-edit notice that a Choice has by default.
const Choice monitoringMode{
    .validity = service,
    .label = "|en|MONITORING MODE|de|ÜBERW.MODUS|fr|MONITORING MODE|it|MODO MONITORAG.",
    .entries = {{0, text::Off}, {1, text::On}},
    .updateNotice = false,
};

// Keeps the default post-edit notice; its value decides which gas settings are valid.
const Choice gasMode{
    .validity = service,
    .label = "|en|GAS MODE|de|GASMODUS|fr|GAS MODE|it|MODALITA  GAS",
    .entries = {{0, text::Off},
                {1, "|en|MODE 1|de|MODUS 1|fr|MODE 1|it|MODO 1"},
                {2, "|en|MODE 2|de|MODUS 2|fr|MODE 2|it|MODO 2"},
                {3, "|en|ETHYLEN|de|ETHYLEN|fr|ETHYLEN|it|ETILENE"}},
};

// Valid only in gas mode 2, entries 0 to 8, with no post-edit notice.
const Choice gasType{
    .validity = gasMode2,
    .label = "|en|GAS TYPE|de|GASART|fr|GAS TYPE|it|TIPO DI GAS",
    .entries = {{0, "|en|AIR|de|LUFT|fr|AIR|it|ARIA"},
                {1, "|en|NITROGEN|de|STICKSTOFF|fr|NITROGEN|it|AZOTO"},
                {2, "|en|ARGON|de|ARGON|fr|ARGON|it|ARGON"},
                {3, "|en|HELIUM|de|HELIUM|fr|HELIUM|it|ELIO"},
                {4, "|en|CO2|de|CO2|fr|CO2|it|ANIDR. CARBONICA"},
                {5, "|en|OXYGEN|de|SAUERSTOFF|fr|OXYGEN|it|OSSIGENO"},
                {6, "|en|METHANE|de|METHAN|fr|METHANE|it|METANO"},
                {7, "|en|AMMONIA|de|AMMONIAK|fr|AMMONIAQUE|it|AMMONIACA"},
                {8, "|en|OTHERS|de|ANDERE|fr|AUTRE|it|ALTRI"}},
    .updateNotice = false,
};

// Its value 1 (FIX) is what ethyleneAtFixedPressure tests.
const Choice pressureMode{
    .validity = ethylene,
    .label = text::PressureMode,
    .entries = {{0, text::Off}, {1, text::Fix}},
    .updateNotice = false,
};

// Pressure from 0 up, in the system pressure unit.
const Value processPressure{
    .validity = ethyleneAtFixedPressure,
    .label = text::Pressure,
    .unit = units::pressure(),
    .type = fromZero("5.4f"),
};

}  // namespace

// SERVICECORIOLISGASMODE and SERVICECORIOLISPRESSUREMODE here must match the strings that the
// validities above read.
DD_PARAMETER(SERVICECORIOLISOSCFREQUENCY,
             liveValue("|en|OSCILL. FREQ.|de|SCHWINGFREQUENZ|fr|OSCILL. FREQ.|it|FREQ. OSCILLAZ.", "|en|Hz",
                       fromZero("5.4f")))
DD_PARAMETER(SERVICECORIOLISEXCITERCURRENT,
             liveValue("|en|EXCITER CURR.|de|ERREGERSTROM|fr|EXCITER CURR.|it|CORR. ECCITAZ.", "|en|mA",
                       anyNumber("5.1f")))
DD_PARAMETER(SERVICECORIOLISCARRTUBEDAMPING,
             liveValue("|en|CARR. TUBE TEMP.|de|TRÄGERROHRTEMP.0|fr|CARR. TUBE TEMP.|it|TEMP.CONTENITORE",
                       units::temperature(), fromZero("5.1f")))
DD_PARAMETER(SERVICECORIOLISMONITORINGMODE, monitoringMode)
DD_PARAMETER(SERVICECORIOLISOSCAMPLITUDE,
             percentSetting("|en|OSC.AMPLITUDE|de|SCHWINGAMPLITUDE|fr|OSC.AMPLITUDE|it|AMPIEZZA OSCILL.", 50))
DD_PARAMETER(SERVICECORIOLISOGAINAMPLIFIER,
             percentSetting("|en|GAIN AMPLIFIER|de|VERSTÄRK.ELEKTR.|fr|GAIN AMPLIFIER|it|GUADAG.AMPLIFIC.", 25))
DD_PARAMETER(SERVICECORIOLISGASMODE, gasMode)
DD_PARAMETER(SERVICECORIOLISGASTYPE, gasType)
DD_PARAMETER(SERVICECORIOLISPARAK3,
             sonicCoefficient("|en|SONIC VELOCITY|de|SCHALLGESCHW.|fr|SONIC VELOCITY|it|VELOCITA  SONICA"))
DD_PARAMETER(SERVICECORIOLISPARAK2,
             sonicCoefficient("|en|T.COEFF.SON.VEL.|de|T.KOEFF.SCH.GE.|fr|T.COEFF.SON.VEL.|it|COEFF.T.VEL.SON."))
DD_PARAMETER(SERVICECORIOLISPRESSUREMODE, pressureMode)
DD_PARAMETER(SERVICECORIOLISPROCPARAPRESSURE, processPressure)

}  // namespace dd
