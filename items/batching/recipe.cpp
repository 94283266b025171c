// The recipe gates and the recipe quantity unit.
#include "items/batching/recipe.h"

#include "items/identity/gates.h"
#include "items/measurement/units.h"

namespace dd::batching {

using namespace form;

std::string member(const char* family, int n) { return family + std::to_string(n); }

Condition batchingOption() { return gates::optionOn(gates::BatchingFunction); }

// Selector values are zero-based: recipe 3 is selected when BATCHINGBATCHSELECTOR = 2.
Condition selected(int n) { return eq(Selector, n - 1); }

Condition assigned(int n) { return ne(member(Assign, n).c_str(), 0); }

Condition recipeSelected(int n) { return And({batchingOption(), selected(n)}); }

Condition recipeGate(int n) { return And({batchingOption(), selected(n), assigned(n)}); }

UnitRule assignmentUnit(int n, std::optional<UnitRule> noGroup) {
    // Example: BATCHINGASSIGN4 = 8 falls in the second group and gives the volume unit, while 0 or
    // 3 matches no group and falls to noGroup.
    return select(member(Assign, n).c_str(),
                  {{{2, 7, 10}, units::mass()}, {{5, 8, 11}, units::vol()}, {{6, 9, 12}, units::stdVol()}},
                  std::move(noGroup));
}

UnitRule quantityUnit(int n, Percent percent, std::optional<UnitRule> noGroup) {
    UnitRule ofAssignment = assignmentUnit(n, std::move(noGroup));
    if (percent == Percent::Without) return ofAssignment;
    // The percent rule is tried first, and the assignment unit is its fallback.
    return firstOf({{ne(member(InputFormat, n).c_str(), 0), "|en|%"}}, ofAssignment);
}

std::optional<Text> RecipeQuantityUnit(host::IHostKernel* Kernel, int n, bool PercentInput) {
    return quantityUnit(n, PercentInput ? Percent::With : Percent::Without).choose(Kernel);
}

// Only min varies: callers pass I16(0) for the batch quantity and F64(-1e21) for the compensation
// quantity.
Float quantityType(Bound min) { return Float{.format = "5.4f", .min = std::move(min), .max = F64(1e21)}; }

}  // namespace dd::batching
