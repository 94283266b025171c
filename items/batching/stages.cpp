// The number of batch stages of each recipe: one stage always; two while two
// relay outputs can switch the second valve; three at service access while
// the hardware has an output for each of three valves.
#include "items/batching/recipe.h"
#include "items/identity/gates.h"

namespace dd {

using namespace form;
using gates::Module::PulseFrequencyStatusOutput;
using gates::Module::RelayOutput;
using measurement::Choice;

namespace {

// Three switching outputs: both relay outputs and pulse/frequency/status
// output 1 (a relay module and a pulse/frequency/status module in slots 2 and
// 3, a relay module in slot 4), or relay output 1 in slot 4 and both
// pulse/frequency/status outputs. Three relay modules still give two relay
// outputs only. Reads the two-relay condition (slots 2, 3, 3, 4, 2, 4), then
// slots 2, 3, 4, 2, 3.
Condition threeValveOutputs() {
    return Or({And({gates::relayOutput2Fitted(), gates::slot2Or3Holds(PulseFrequencyStatusOutput)}),
               And({gates::slotHolds(gates::Slot4, RelayOutput), gates::slots2And3Hold(PulseFrequencyStatusOutput)})});
}

// Each conditional entry reads its condition for itself; the bound is 3.
Choice batchStages(int n) {
    return {.validity = Validity::when(batching::recipeGate(n)),
            .label = "|en|BATCH STAGES|de|FÜLLSTUFEN|fr|BATCH STAGES|it|BATCH STAGES",
            .entries = {{0, "|en|1 STAGE|de|1 STUFIG|fr|1 STAGE|it|1 STAGE"},
                        when(gates::relayOutput2Fitted(), {{1, "|en|2 STAGES|de|2 STUFIG|fr|2 STAGES|it|2 STAGES"}}),
                        when(And({threeValveOutputs(), gates::serviceAccess()}),
                             {{2, "|en|3 STAGES|de|3 STUFIG|fr|3 STAGES|it|3 STAGES"}})}};
}

}  // namespace

DD_RECIPE_PARAMETER(BATCHINGBATCHSTAGES, batchStages)

}  // namespace dd
