#pragma once
// The rules of the run-time variables, which belong to whichever recipe is
// selected: their gate and their quantity unit.
//
//   v.validity(Validity::when(batching::selectedRecipeGate()));
//   v.unitChain(batching::selectedQuantityUnit(batching::Percent::Without));
#include "items/batching/recipe.h"

namespace dd::batching {

// A recipe is selected and assigned: (BATCHINGBATCHSELECTOR = 0 And
// BATCHINGASSIGN1 <> 0 And the batching option) Or, for n = 2 to 6,
// (BATCHINGBATCHSELECTOR = n - 1 And BATCHINGASSIGNn <> 0). Thirteen reads in
// that order, the selector once per term; the option counts for recipe 1 only.
form::Condition selectedRecipeGate();

// The quantity unit of the selected recipe: BATCHINGBATCHSELECTOR read once,
// its value n - 1 picks recipe n. With percent input, the recipe's quantity
// unit (its input format first); without, the unit of its assignment only.
// Either sets the empty text again for an assignment outside the three
// groups; a selector outside 0 to 5 does so with percent input only.
form::UnitRule selectedQuantityUnit(Percent percent);

// The empty text set a second time, where a unit chain finds no unit.
form::UnitRule emptyAgain();

}  // namespace dd::batching
