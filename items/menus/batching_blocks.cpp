// Block menus of batching. Recipe variables stand in runs of six, recipe 1
// to 6; valve switch points carry the valve's number before the recipe's.
#include "items/menus/menu.h"

namespace dd {

using namespace menus;

namespace {

constexpr int Recipes = 6;

// Each family's run over the recipes, family after family.
Entries recipeRuns(const std::vector<const char*>& families) {
    Entries items;
    for (const char* family : families) items = concat({items, series(family, 1, Recipes)});
    return items;
}

}  // namespace

DD_MENU_TABLE(batchingBlock17_Menu,
              {label::Configuration,
               concat({{"BATCHINGBATCHSELECTOR"},
                       recipeRuns({"BATCHINGBATCHNAME", "BATCHINGASSIGN", "BATCHINGBATCHQTY", "BATCHINGCOMPENSATIONQTY",
                                   "BATCHINGCOMPENSATIONMODE", "BATCHINGCALCULATIONMODE", "BATCHINGCALCULATIONRANGE",
                                   "BATCHINGBATCHSTAGES", "BATCHINGINPUTFORMAT"})})})

// Valve 1 closes at one point for every recipe.
DD_MENU_TABLE(batchingBlock27_Menu,
              {"|en|VALVE PARAMETER|de|VENTIL PARAMETER|fr|VALVE PARAMETER|it|PARAMETR.VALVOLA",
               concat({recipeRuns({"BATCHINGOPENVALVE1"}), {"BATCHINGCLOSEVALVE1"},
                       recipeRuns({"BATCHINGOPENVALVE2", "BATCHINGCLOSEVALVE2", "BATCHINGOPENVALVE3",
                                   "BATCHINGCLOSEVALVE3"})})})

DD_MENU_TABLE(batchingBlock239_Menu,
              {label::Supervision, recipeRuns({"BATCHINGMAXBATCHTIME", "BATCHINGMINBATCHQTY", "BATCHINGMAXBATCHQTY",
                                               "BATCHINGPROGRESSNOTEQTY"})})

DD_MENU_TABLE(batchingBlock163_Menu, {label::Operation,
                                      {"BATCHINGSTARTSTOP", "BATCHINGBATCHSUMUP", "BATCHINGBATCHSUMDOWN",
                                       "BATCHINGBATCHCYCLE", "BATCHINGBATCHSUM", "BATCHINGRSTBATCHCYCLE"}})

DD_MENU_TABLE(batchingBlock170_Menu,
              {label::Information, {"BATCHINGINTSWITCHPOINTV1", "BATCHINGDRIPQUANTITYRAM", "BATCHINGCLOSETIMEV1"}})

}  // namespace dd
