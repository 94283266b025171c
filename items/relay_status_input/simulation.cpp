// Simulation of a relay output's switching state, and the terminal pair the
// relay is wired to.
#include "items/relay_status_input/lists.h"
#include "items/relay_status_input/relay.h"

namespace dd {

using namespace form;
using measurement::Choice;

namespace {

std::string simulationMode(int n) { return relay::numbered("STATERELOUTPSIMMODE", n); }

// Off or on: valid while the relay is assigned.
Choice simulation(int n) {
    return {.validity = relay::assignedRelay(n),
            .label = "|en|SIM.SWITCH POINT|de|SIMUL.SCHALTPKT|fr|SIM.POINT COMMUT|it|SIMULAZ. COMMUT.",
            .entries = lists::offOn()};
}

// The contact state shown while simulated.
Choice simulatedState(int n) {
    return {.validity = relay::whenFitted(relay::fitted(n), relay::simulated(relay::assignment(n), simulationMode(n))),
            .label = "|en|VAL.SIM.SWIT.PNT|de|WERT SIM.SCHALTP|fr|VAL.COMMUT.SIM.|it|SIMULAZ. SCATTO",
            .entries = lists::contactStates(),
            .updateNotice = false};
}

// The relay's terminal pair, reported by the device.
Choice terminal(int n) {
    return {.validity = Validity::when(relay::fitted(n)),
            .label = lists::TerminalLabel,
            .entries = lists::terminals(),
            .handling = measurement::Handling::ReadOnly,
            .updateNotice = false};
}

}  // namespace

DD_PARAMETER(STATERELOUTPSIMMODE1, relay::ofRelay<simulation>(1))
DD_PARAMETER(STATERELOUTPSIMMODE2, relay::ofRelay<simulation>(2))
DD_PARAMETER(STATERELOUTPSIMVAL1, relay::ofRelay<simulatedState>(1))
DD_PARAMETER(STATERELOUTPSIMVAL2, relay::ofRelay<simulatedState>(2))
DD_PARAMETER(STATERELOUTPTERMINALNO1, relay::ofRelay<terminal>(1))
DD_PARAMETER(STATERELOUTPTERMINALNO2, relay::ofRelay<terminal>(2))

}  // namespace dd
