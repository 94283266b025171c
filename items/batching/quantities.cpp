// The batch quantity and the fixed compensation quantity of each recipe, in
// the unit of the recipe's assignment (never in percent).
#include "items/batching/recipe.h"

namespace dd {

using namespace form;
using batching::Percent;
using measurement::Value;

namespace {

// A quantity of recipe n, shown while the recipe is selected and assigned.
Value quantity(int n, const char* label, Bound min, bool dynamic) {
    return {.validity = Validity::when(batching::recipeGate(n)),
            .label = label,
            .unit = batching::quantityUnit(n, Percent::Without),
            .type = batching::quantityType(std::move(min)),
            .dynamic = dynamic};
}

Value batchQuantity(int n) {
    return quantity(n, "|en|BATCH QUANTITY|de|FÜLLMENGE|fr|BATCH QUANTITY|it|BATCH QUANTITY", I16(0), false);
}

// May be negative; a dynamic value.
Value compensationQuantity(int n) {
    return quantity(n, "|en|FIX COMP. QUANT.|de|FIXE KORREKTUR|fr|FIX COMP. QUANT.|it|FIX COMP. QUANT.", F64(-1e21),
                    true);
}

}  // namespace

DD_RECIPE_PARAMETER(BATCHINGBATCHQTY, batchQuantity)
DD_RECIPE_PARAMETER(BATCHINGCOMPENSATIONQTY, compensationQuantity)

}  // namespace dd
