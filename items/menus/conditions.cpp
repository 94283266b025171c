/*
 * Builds the shared menu conditions out of form's Or, And and comparisons. The display-line
 * conditions read the line's assignment variable and accept more codes on lines outside the main
 * list, which show bar graphs.
 */
#include "items/menus/conditions.h"

namespace dd::menus {

using namespace form;
using display::LineId;

Condition serviceOrAdministrator() {
    return Or({gates::accessIs(gates::Access::Service), gates::accessIs(gates::Access::Administrator)});
}

Condition anyOption() {
    return Or({gates::optionOn(gates::DensityFunctions), gates::optionOn(gates::BatchingFunction),
               gates::optionOn(gates::AdvancedDiagnostics)});
}

namespace {

// Must agree with display_blocks' hasDisplayMode: both treat every line outside the main list as a
// bar-graph line.
bool barGraphs(LineId line) { return display::listOf(line) != display::List::Main; }

// first <= A <= last, the lower bound compared first.
Condition within(const std::string& a, int first, int last) { return And({ge(a.c_str(), first), le(a.c_str(), last)}); }

}  // namespace

Condition percentFlowShown(LineId line) {
    const std::string a = display::assignment(line);
    if (!barGraphs(line)) return Or({is(a, 2), is(a, 4)});
    return Or({is(a, 2), is(a, 4), is(a, 10), is(a, 11)});
}

Condition correctedFlowShown(LineId line) {
    const std::string a = display::assignment(line);
    return barGraphs(line) ? Or({is(a, 6), is(a, 12)}) : is(a, 6);
}

Condition numberShown(LineId line) {
    const std::string a = display::assignment(line);
    // Batch values extend to 57 on bar-graph lines: on the additional line a = 56 passes, on the
    // main line it fails.
    const int lastBatchValue = barGraphs(line) ? 57 : 55;
    return Or({within(a, 1, 8), within(a, 15, 22), within(a, 53, lastBatchValue), within(a, 62, 84)});
}

Condition barGraphShown(LineId line) { return within(display::assignment(line), 10, 12); }

Condition currentOutputSimulating(int n) {
    return And({current_outputs::assigned(n), is(current_outputs::member("CURROUTPSIMMODE", n), 1)});
}

}  // namespace dd::menus
