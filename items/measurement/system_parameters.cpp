// The system parameters: installation direction, positive zero return and the
// two damping times. Always valid, device parameters, read and write.
#include "items/measurement/parameter_form.h"

namespace dd {

using namespace form;
using measurement::Choice;
using measurement::Value;

namespace {

// The one always-valid validity shared by all four system parameters.
const Validity always = Validity::always();

// A damping time of 0 to 100 seconds.
Value damping(const char* label) {
    // Seconds from 0 to 100 with two decimals, writable and, as a Value, with no post-edit notice.
    return {.validity = always,
            .label = label,
            .unit = "|en|s",
            .type = {.format = "5.2f", .min = I16(0), .max = I16(100)}};
}

// Switches off the post-edit notice that a Choice has by default.
const Choice installedDirection{
    .validity = always,
    .label = "|en|INSTL.DIR.SENSOR|de|EINBAURICHT.AUFN|fr|SENS INSTAL.CAPT|it|INST.DIR.SENSORE",
    .entries = {{0, "|en|NORMAL FORWARD|de|NORMAL|fr|NORMAL POSITIF|it|NORMALE AVANTI"},
                {1, "|en|INVERS REVERSE|de|INVERS RÜCKW.|fr|INVERSENEGATIF|it|INVERSOINDIETRO"}},
    .updateNotice = false,
};
// The density and flow damping share one range and unit and differ only in their labels.
const Value densityDamping = damping("|en|DENSITY DAMPING|de|DÄMPFUNG DICHTE|fr|DENSITY DAMPING|it|SMORZ. DENSITA");
const Value flowDamping = damping("|en|FLOW DAMPING|de|DURCHFL.DÄMPFUNG|fr|FLOW DAMPING|it|SMORZAM. PORTATA");
// Its entry texts are the same strings as text::Off and text::On, spelled out here; it has no
// post-edit notice.
const Choice positiveZeroReturn{
    .validity = always,
    .label = "|en|POS. ZERO RETURN|de|MESSWERTUNTERDR.|fr|BLOCAGE MESURE|it|RITOR.ZERO POSIT",
    .entries = {{0, "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO"}, {1, "|en|ON|de|EIN|fr|MARCHE|it|ATTIVO"}},
    .updateNotice = false,
};

}  // namespace

// The parameter names under which the device variables are defined; no validity in this file reads
// them.
DD_PARAMETER(SYSPARAINSTALLEDDIRECTION, installedDirection)
DD_PARAMETER(SYSPARADENSITYDAMPING, densityDamping)
DD_PARAMETER(SYSPARAFLOWDAMPING, flowDamping)
DD_PARAMETER(SYSPARAPOSITIVEZERORETURN, positiveZeroReturn)

}  // namespace dd
