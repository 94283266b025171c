// The gate and the quantity unit of the selected recipe.
#include "items/batching/selected.h"

#include <vector>

namespace dd::batching {

using namespace form;

Condition selectedRecipeGate() {
    // Each term reads the selector and then the assignment of recipe n.
    auto selectedAndAssigned = [](int n) { return And({selected(n), assigned(n)}); };
    return Or({And({selectedAndAssigned(1), batchingOption()}), selectedAndAssigned(2), selectedAndAssigned(3),
               selectedAndAssigned(4), selectedAndAssigned(5), selectedAndAssigned(6)});
}

UnitRule emptyAgain() { return UnitRule(""); }

UnitRule selectedQuantityUnit(Percent percent) {
    std::vector<UnitCase> recipes;
    // Case {n - 1} maps a selector value to recipe n, so selector 4 picks recipe 5's unit, with
    // emptyAgain for an assignment outside the groups.
    for (int n = 1; n <= Recipes; ++n) recipes.push_back({{n - 1}, quantityUnit(n, percent, emptyAgain())});
    if (percent == Percent::With) return select(Selector, std::move(recipes), emptyAgain());
    // Without percent input, select gets no fallback of its own.
    return select(Selector, std::move(recipes));
}

}  // namespace dd::batching
