// The status output: its switch points, switch-on and switch-off delays,
// measuring mode and time constant, valid while the output works as a status
// output on a flow direction or a limit; its actual state and the simulation
// of the state, valid while it is assigned at all.
#include <array>

#include "items/pulse_frequency_output/value_units.h"

namespace dd {

using namespace form;
using namespace outputs;

namespace {

// The output works as a status output and its assignment lies in lowest..21
// or 30..89 (6 is the flow direction, the limits start at 7). Reads the
// assignment twice, the operation mode, then the assignment twice more.
Validity onLimit(int n, int lowest) {
    const Operand a = valueOf(StatusAssignment, n);
    const std::array<Condition, 5> terms{ge(a, lowest), le(a, 21), inFamily(n, Status), ge(a, 30), le(a, 89)};
    return staged(n, {Condition([terms](IHostKernel* Kernel) {
                      std::array<bool, 5> t{};
                      for (size_t i = 0; i < terms.size(); ++i) t[i] = terms[i].holds(Kernel);
                      return t[2] && ((t[0] && t[1]) || (t[3] && t[4]));
                  })});
}
constexpr int WithFlowDirection = 6;
constexpr int LimitsOnly = 7;

Validity statusAssigned(int n) { return assignedFamily(n, Status, StatusAssignment); }

const Entries conductiveOrNot = {{0, "|en|NON CONDUCTIVE|de|NICHT LEITEND|fr|NON CONDUCTEUR|it|NON CONDUCEAPER"},
                                 {1, "|en|CONDUCTIVE|de|LEITEND|fr|CONDUCTEUR|it|CONDUCE CHIUSO"}};

// A point on the assigned quantity at which the output switches.
Variable switchPoint(int n, SwitchPoint side, int lowest, const char* label) {
    return {.validity = onLimit(n, lowest),
            .label = label,
            .type = measurement::anyNumber("5.4f"),
            .unit = switchPointUnit(n, side),
            .action = postEdit(UpdateNotice)};
}

Variable onValue(int n) {
    return switchPoint(n, SwitchPoint::On, WithFlowDirection,
                       "|en|ON-VALUE|de|EINSCHALTPUNKT|fr|POINT ENCLENCH|it|VALORE ECCITAZ.");
}

Variable offValue(int n) {
    return switchPoint(n, SwitchPoint::Off, LimitsOnly,
                       "|en|OFF-VALUE|de|AUSSCHALTPUNKT|fr|POINT DECLENCH|it|VALORE DISECCIT.");
}

// A time in seconds, 0 to 100.
Variable seconds(int n, int lowest, const char* label, const char* format) {
    return {.validity = onLimit(n, lowest),
            .label = label,
            .type = Float{.format = format, .min = I16(0), .max = I16(100)},
            .unit = "|en|s"};
}

Variable pickUpDelay(int n) {
    return seconds(n, WithFlowDirection,
                   "|en|SWITCH-ON DELAY|de|EINSCHLTVERZÖGR.|fr|TEMPO. ENCLENCH.|it|RITARDO ECCITAZ.", "5.4f");
}

Variable dropOutDelay(int n) {
    return seconds(n, LimitsOnly, "|en|SWITCH-OFF DELAY|de|AUSSCHLTVERZÖGR.|fr|TEMPO. DECLENCH.|it|RITARDO DISECC.",
                   "5.4f");
}

Variable timeConstant(int n) { return seconds(n, WithFlowDirection, text::TimeConstant, "5.2f"); }

// SYMMETRY only while the switch points have one sign, as the pre-edit method
// found.
Variable measuringMode(int n) {
    return {.validity = onLimit(n, LimitsOnly),
            .label = text::MeasuringMode,
            .type = Enumerated{.entries = standardOrSymmetry("State", n)},
            .action = symmetryCheck("State", n)};
}

Variable actualState(int n) {
    return {.validity = statusAssigned(n),
            .label = "|en|ACTUAL STATUS|de|ISTZUST.STATUS|fr|ET. SORTIE ETAT|it|STATO USCITA",
            .type = Enumerated{.entries = conductiveOrNot},
            .readOnly = true,
            .dynamic = true};
}

Variable simulationSwitch(int n) {
    return {.validity = statusAssigned(n),
            .label = "|en|SIM.SWITCH POINT|de|SIMUL.SCHALTPKT|fr|SIM.POINT COMMUT|it|SIMULAZ. COMMUT.",
            .type = Enumerated{.entries = offOn()},
            .action = postEdit(UpdateNotice)};
}

// Valid besides while the simulation is on.
Variable simulatedState(int n) {
    return {.validity = assignedFamily(n, Status, StatusAssignment, eq(valueOf("STATEOUTPSIMSWITCHPOINT", n), 1)),
            .label = "|en|VAL.SIM.SWIT.PNT|de|WERT SIM.SCHALTP|fr|VAL.COMMUT.SIM.|it|SIMULAZ. SCATTO",
            .type = Enumerated{.entries = conductiveOrNot}};
}

}  // namespace

DD_OUTPUT_VARIABLE(STATEOUTPONVAL, onValue)
DD_OUTPUT_VARIABLE(STATEOUTPPICKUPDELAY, pickUpDelay)
DD_OUTPUT_VARIABLE(STATEOUTPOFFVAL, offValue)
DD_OUTPUT_VARIABLE(STATEOUTPDROPOUTDELAY, dropOutDelay)
DD_OUTPUT_VARIABLE(STATEOUTPMEASURINGMODE, measuringMode)
DD_OUTPUT_VARIABLE(STATEOUTPTIMECONST, timeConstant)
DD_OUTPUT_VARIABLE(STATEOUTPNOMINALSTATE, actualState)
DD_OUTPUT_VARIABLE(STATEOUTPSIMSWITCHPOINT, simulationSwitch)
DD_OUTPUT_VARIABLE(STATEOUTPSIMVAL, simulatedState)

}  // namespace dd
