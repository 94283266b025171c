// How a relay output switches: its delays, its time constant and its
// measuring mode, valid while the relay signals a limit (the switch-on delay
// and the time constant also for the flow direction), and its actual contact
// state, valid while it signals anything.
#include "items/relay_status_input/lists.h"
#include "items/relay_status_input/relay.h"

namespace dd {

using namespace form;
using measurement::Choice;
using measurement::Value;

namespace {

// A time of 0 to 100 seconds.
Value timeSetting(int n, int first, const char* label, const char* format) {
    return {.validity = relay::limitRelay(n, first),
            .label = label,
            .unit = "|en|s",
            .type = {.format = format, .min = I16(0), .max = I16(100)}};
}

Value pickUpDelay(int n) {
    return timeSetting(n, relay::FlowDirection,
                       "|en|SWITCH-ON DELAY|de|EINSCHLTVERZÖGR.|fr|TEMPO. ENCLENCH.|it|RITARDO ECCITAZ.", "5.4f");
}

Value dropOutDelay(int n) {
    return timeSetting(n, relay::FirstLimit,
                       "|en|SWITCH-OFF DELAY|de|AUSSCHLTVERZÖGR.|fr|TEMPO. DECLENCH.|it|RITARDO DISECC.", "5.4f");
}

Value timeConstant(int n) {
    return timeSetting(n, relay::FlowDirection,
                       "|en|TIME CONSTANT|de|ZEITKONSTANTE|fr|CONSTANTE TEMPS|it|COSTANTE TEMPO", "5.2f");
}

// The measuring mode: SYMMETRY only while the relay's symmetry flag is 1,
// which the pre-edit method computes from the switching points.
struct MeasuringMode {
    Validity validity;
    std::string symmetryCheck;  // the pre-edit method
    Entries entries;
};

MeasuringMode measuringMode(int n) {
    return {.validity = relay::limitRelay(n, relay::FirstLimit),
            .symmetryCheck = measurement::symmetryMethod("Rel", n),
            .entries = measurement::standardOrSymmetry("Rel", n)};
}

Ref<IHostVariable> attrs(Var v, const MeasuringMode& mode) {
    v.validity(mode.validity);
    v.classFlags({2});
    v.label("|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA");
    v.readWrite();
    v.preEditActions({mode.symmetryCheck.c_str()});
    v.type(Enumerated{.entries = mode.entries});
    return v.done();
}

// The contact state the relay shows now: valid while it is assigned.
Choice contactState(int n) {
    return {.validity = relay::assignedRelay(n),
            .label = "|en|ACT.STATUS RELAY|de|ISTZUST. RELAIS|fr|ACT.STATUS RELAY|it|STATO RELE  ATT.",
            .entries = lists::contactStates(),
            .handling = measurement::Handling::ReadOnly,
            .updateNotice = false,
            .dynamic = true};
}

}  // namespace

DD_PARAMETER(STATERELOUTPPICKUPDELAY1, relay::ofRelay<pickUpDelay>(1))
DD_PARAMETER(STATERELOUTPPICKUPDELAY2, relay::ofRelay<pickUpDelay>(2))
DD_PARAMETER(STATERELOUTPDROPOUTDELAY1, relay::ofRelay<dropOutDelay>(1))
DD_PARAMETER(STATERELOUTPDROPOUTDELAY2, relay::ofRelay<dropOutDelay>(2))
DD_PARAMETER(STATERELOUTPTIMECONST1, relay::ofRelay<timeConstant>(1))
DD_PARAMETER(STATERELOUTPTIMECONST2, relay::ofRelay<timeConstant>(2))
DD_FAMILY_VARIABLE(STATERELOUTPMEASURINGMODE1, attrs, measurement::validityOf, relay::ofRelay<measuringMode>(1))
DD_FAMILY_VARIABLE(STATERELOUTPMEASURINGMODE2, attrs, measurement::validityOf, relay::ofRelay<measuringMode>(2))
DD_PARAMETER(STATERELOUTPNOMINALSTATE1, relay::ofRelay<contactState>(1))
DD_PARAMETER(STATERELOUTPNOMINALSTATE2, relay::ofRelay<contactState>(2))

}  // namespace dd
