#pragma once
// The six batching recipes: names of recipe members, the gates that a recipe
// variable's validity is built from, the recipe quantity unit and the type of
// a recipe quantity.
//
// Recipe n (1 to 6) is the selected one while BATCHINGBATCHSELECTOR = n - 1.
// Every condition reads its variables afresh at each evaluation, in the order
// given in its comment, every operand on every evaluation (no short cut).
//
//   v.validity(Validity::when(batching::recipeGate(3)));
//   v.validity(Validity::when(form::And({batching::recipeGate(n), form::eq(batching::member("BATCHINGBATCHSTAGES", n).c_str(), 1)})));
//   v.unitChain(batching::quantityUnit(n, batching::Percent::With));
//   v.type(batching::quantityType(form::I16(0)));
//
//   DD_RECIPE_FAMILY(BATCHINGBATCHNAME, nameAttrs, nameValidity)  // attrs(Var, n), validity(Var, n), n = 1..6
//   DD_RECIPE_PARAMETER(BATCHINGCOMPENSATIONMODE, compensationMode)  // compensationMode(n): a Value or Choice
#include <optional>
#include <string>

#include "items/identity/family.h"
#include "items/measurement/parameter_form.h"
#include "shell/form.h"

namespace dd::batching {

inline constexpr int Recipes = 6;

// The selected recipe, as n - 1.
inline constexpr const char* Selector = "BATCHINGBATCHSELECTOR";

// Families of recipe members, by the name before the recipe digit.
inline constexpr const char* Assign = "BATCHINGASSIGN";
inline constexpr const char* InputFormat = "BATCHINGINPUTFORMAT";
inline constexpr const char* Stages = "BATCHINGBATCHSTAGES";

// The member of recipe n: member("BATCHINGASSIGN", 3) is "BATCHINGASSIGN3".
std::string member(const char* family, int n);

// The device carries the batching function: VERSIONINFOPCARDBATCHFCT = 1.
form::Condition batchingOption();
// Recipe n is the selected one: BATCHINGBATCHSELECTOR = n - 1.
form::Condition selected(int n);
// Recipe n meters a flow: BATCHINGASSIGNn <> 0.
form::Condition assigned(int n);

// The option, then the selector (recipe name and assignment).
form::Condition recipeSelected(int n);
// The recipe gate: the option, the selector, then BATCHINGASSIGNn, combined
// with And from the left.
form::Condition recipeGate(int n);

// Whether the quantity may be entered in percent.
enum class Percent { Without, With };

// The unit of recipe n's assignment: BATCHINGASSIGNn read once; 2, 7, 10 the
// system mass unit, 5, 8, 11 the volume unit, 6, 9, 12 the corrected volume
// unit (SYSUNITMASS, SYSUNITVOL or SYSUNITSTDVOL read once, an arbitrary code
// reading its text); any other assignment: noGroup, if given, else nothing.
form::UnitRule assignmentUnit(int n, std::optional<form::UnitRule> noGroup = std::nullopt);

// The quantity unit of recipe n. With percent input BATCHINGINPUTFORMATn is
// read first: any value but 0 gives "|en|%" and nothing more is read; at 0,
// and without percent input, the unit of the assignment.
form::UnitRule quantityUnit(int n, Percent percent, std::optional<form::UnitRule> noGroup = std::nullopt);

// The text that quantityUnit chooses, or none.
std::optional<platform::Text> RecipeQuantityUnit(host::IHostKernel* Kernel, int n, bool PercentInput);

// A recipe quantity: FLOAT, shown and edited with "5.4f", from min to 1e21.
form::Float quantityType(form::Bound min);

// The procedures of recipe n's parameter that describe(n) gives (a
// measurement::Value or measurement::Choice), for DD_RECIPE_FAMILY.
template <auto describe>
Ref<IHostVariable> parameterAttrs(form::Var v, int n) {
    return measurement::attrs(v, describe(n));
}
template <auto describe>
Ref<IHostVariable> parameterValidity(form::Var v, int n) {
    return measurement::validityOf(v, describe(n));
}

}  // namespace dd::batching

// VarAttrs_ and VarValidity_ of family##1 to family##6: attrs(Var, n) and
// validity(Var, n) for recipe n.
#define DD_RECIPE_FAMILY(family, attrs, validity)      \
    DD_FAMILY_VARIABLE(family##1, attrs, validity, 1) \
    DD_FAMILY_VARIABLE(family##2, attrs, validity, 2) \
    DD_FAMILY_VARIABLE(family##3, attrs, validity, 3) \
    DD_FAMILY_VARIABLE(family##4, attrs, validity, 4) \
    DD_FAMILY_VARIABLE(family##5, attrs, validity, 5) \
    DD_FAMILY_VARIABLE(family##6, attrs, validity, 6)

// The same for a parameter: describe(n) gives recipe n's Value or Choice.
#define DD_RECIPE_PARAMETER(family, describe) \
    DD_RECIPE_FAMILY(family, ::dd::batching::parameterAttrs<describe>, ::dd::batching::parameterValidity<describe>)
