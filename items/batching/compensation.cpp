// The drip compensation of each recipe: its mode, and the calculation mode
// and averaging range that count only while the compensation is on.
#include "items/batching/recipe.h"

namespace dd {

using namespace form;
using measurement::Choice;
using measurement::Value;

namespace {

// The recipe gate, then BATCHINGCOMPENSATIONMODEn <> 0.
Validity compensating(int n) {
    return Validity::when(And({batching::recipeGate(n), ne(batching::member("BATCHINGCOMPENSATIONMODE", n).c_str(), 0)}));
}

Choice compensationMode(int n) {
    return {.validity = Validity::when(batching::recipeGate(n)),
            .label = "|en|COMPENSAT. MODE|de|KORREKTUR MODUS|fr|COMPENSAT. MODE|it|COMPENSAT. MODE",
            .entries = {{0, measurement::text::Off},
                        {1, "|en|MODE 1|de|MODUS 1|fr|MODE 1|it|MODO 1"},
                        {2, "|en|MODE 2|de|MODUS 2|fr|MODE 2|it|MODO 2"}}};
}

Choice calculationMode(int n) {
    return {.validity = compensating(n),
            .label = "|en|CALCULATION MODE|de|NACHLAUFKORREKT.|fr|CALCULATION MODE|it|CALCULATION MODE",
            .entries = {{0, "|en|ALL|de|ALLE|fr|ALL|it|ALL"}, {1, "|en|SELECTION|de|AUSWAHL|fr|SELECTION|it|SELECTION"}},
            .updateNotice = false};
}

// A number of cycles, 0 to 100.
Value calculationRange(int n) {
    return {.validity = compensating(n),
            .label = "|en|AVERAGING DRIP|de|BERECH. NACHLAUF|fr|AVERAGING DRIP|it|AVERAGING DRIP",
            .unit = "|en|Cycle",
            .type = Float{.format = "7.6f", .min = I16(0), .max = I16(100)}};
}

}  // namespace

DD_RECIPE_PARAMETER(BATCHINGCOMPENSATIONMODE, compensationMode)
DD_RECIPE_PARAMETER(BATCHINGCALCULATIONMODE, calculationMode)
DD_RECIPE_PARAMETER(BATCHINGCALCULATIONRANGE, calculationRange)

}  // namespace dd
