// Failsafe mode, actual current and current simulation of current outputs 1
// to 3. The simulated value exists while simulation is on.
#include "items/current_outputs/output.h"
#include "items/measurement/parameter_form.h"

namespace dd {

using namespace form;
using current_outputs::Family;

namespace {

const Enumerated failsafeModes{.entries = {
    {0, "|en|MIN. CURRENT|de|MIN. STROMWERT|fr|COURANT MIN.|it|CORRENTE AL MIN."},
    {1, "|en|MAX. CURRENT|de|MAX. STROMWERT|fr|COURANT MAX.|it|CORRENTE AL MAX."},
    {2, "|en|HOLD VALUE|de|LETZTER WERT|fr|BLOCAGE DERN.VAL|it|ULTIMO VALORE"},
    {3, "|en|ACTUAL VALUE|de|AKTUELLER WERT|fr|VAL. INSTANTANEE|it|VALORE ATTUALE"},
}};

void failsafeGroups(Var& v, int) {
    v.classFlags({2});
    v.label("|en|FAILSAFE MODE|de|FEHLERVERHALTEN|fr|MODE DEFAUT|it|MODO SICUREZZA");
    v.readWrite();
    v.type(failsafeModes);
}

void actualCurrentGroups(Var& v, int) {
    // The only family in this file that adds class flag 9 to flag 2.
    v.classFlags({2, 9});
    v.label("|en|ACTUAL CURRENT|de|ISTWERT STROM|fr|COURANT NOM.|it|CORRENTENOMIN.");
    // Read-only to the host.
    v.readOnly();
    v.unit(current_outputs::MilliAmpere);
    v.type(measurement::fromZero("5.2f"));
}

void simulationModeGroups(Var& v, int) {
    v.classFlags({2});
    v.label("|en|SIMULATION CURR.|de|SIMULATION STROM|fr|SIMUL.COURANT|it|SIMULAZ.CORRENTE");
    v.readWrite();
    // Sent after an edit because the simulated value's validity depends on CURROUTPSIMMODE being
    // 1.
    v.postEditActions({measurement::UpdateNotice});
    v.type(Enumerated{.entries = {{0, measurement::text::Off}, {1, measurement::text::On}}});
}

// Assigned, with simulation on.
Validity simulating(int n) {
    // Through available(), outputs 2 and 3 read the assignment and the mode only while their
    // module is fitted; output 1 always reads them.
    return current_outputs::available(
        n, And({current_outputs::assigned(n), eq(current_outputs::member("CURROUTPSIMMODE", n).c_str(), 1)}));
}

void simulationValueGroups(Var& v, int) {
    v.classFlags({2});
    v.label("|en|VALUE SIM.CURR.|de|WERT SIMUL.STROM|fr|VALEUR.COUR.SIM.|it|VALORE SIM. CORR");
    v.readWrite();
    v.unit(current_outputs::MilliAmpere);
    v.type(Float{.format = "5.2f", .min = I16(0), .max = I16(25)});
}

// Failsafe mode, actual current and simulation mode exist only while the output is assigned, and
// for outputs 2 and 3 only while the module is fitted.
const Family failsafeMode{current_outputs::whenAssigned, failsafeGroups};
const Family actualCurrent{current_outputs::whenAssigned, actualCurrentGroups};
const Family simulationMode{current_outputs::whenAssigned, simulationModeGroups};
// The only family here gated by simulating instead of whenAssigned, so the value disappears when
// simulation is switched off.
const Family simulationValue{simulating, simulationValueGroups};

}  // namespace

// Each line yields members 1 to 3 of one family.
DD_CURRENT_OUTPUT(CURROUTPFAILSAFEMODE, failsafeMode)
DD_CURRENT_OUTPUT(CURROUTPNOMINALCURR, actualCurrent)
DD_CURRENT_OUTPUT(CURROUTPSIMMODE, simulationMode)
DD_CURRENT_OUTPUT(CURROUTPSIMVAL, simulationValue)

}  // namespace dd
