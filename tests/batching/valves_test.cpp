// The valve switch points through DDDataModel: which of them apply, what their
// conditions read, their unit and the whole computation of one of them.
#include "run_fixture.h"

namespace batchingtest {
namespace {

class Valves : public RunTest {};

TEST_F(Valves, OnlyThePointsOfTheSelectedAssignedRecipeAndItsStagesApply) {
    const std::vector<ValidCase> cases = {
        {"one stage", recipe(1, 0, 5, 0), {"BATCHINGOPENVALVE11", "BATCHINGCLOSEVALVE1"}},
        {"two stages",
         recipe(1, 0, 5, 1),
         {"BATCHINGOPENVALVE11", "BATCHINGCLOSEVALVE1", "BATCHINGOPENVALVE21", "BATCHINGCLOSEVALVE21"}},
        {"three stages",
         recipe(1, 0, 5, 2),
         {"BATCHINGOPENVALVE11", "BATCHINGCLOSEVALVE1", "BATCHINGOPENVALVE31", "BATCHINGCLOSEVALVE31"}},
        {"stages 3", recipe(1, 0, 5, 3), {"BATCHINGOPENVALVE11", "BATCHINGCLOSEVALVE1"}},
        {"recipe 5, three stages",
         recipe(1, 4, 8, 2),
         {"BATCHINGOPENVALVE15", "BATCHINGCLOSEVALVE1", "BATCHINGOPENVALVE35", "BATCHINGCLOSEVALVE35"}},
        {"recipe 1 not assigned", recipe(1, 0, 0, 1), {}},
        {"option 0, recipe 3", recipe(0, 2, 5, 1), {"BATCHINGCLOSEVALVE1"}},
        {"option 2, recipe 2", recipe(2, 1, 5, 1), {"BATCHINGCLOSEVALVE1"}},
        {"option 0, recipe 1", recipe(0, 0, 5, 1), {}},
        {"selector 6", recipe(1, 6, 5, 1), {}},
        {"selector -1", recipe(1, -1, 5, 1), {}},
        {"nothing set", {}, {}},
        {"recipe 2 with recipe 1 not assigned",
         {{Option, 1}, {Selector, 1}, {"BATCHINGASSIGN1", 0}, {"BATCHINGASSIGN2", 5}},
         {"BATCHINGOPENVALVE12", "BATCHINGCLOSEVALVE1"}},
    };
    expectValidity(switchPoints(), cases);
}

TEST_F(Valves, ConditionsReadTheirOwnRecipeInOrder) {
    apply(recipe(1, 3, 5, 2));
    const Lines gate4 = {Option, Selector, "BATCHINGASSIGN4"};
    EXPECT_EQ(validityReads("BATCHINGOPENVALVE14"), gate4);
    EXPECT_EQ(validityReads("BATCHINGOPENVALVE24"), gate4 + Lines{"BATCHINGBATCHSTAGES4"});
    EXPECT_EQ(validityReads("BATCHINGCLOSEVALVE34"), gate4 + Lines{"BATCHINGBATCHSTAGES4"});

    // Recipe 1's term holds the option; the selector is read once per term.
    Lines selectedGate = {Selector, "BATCHINGASSIGN1", Option};
    for (int n = 2; n <= Recipes; ++n) selectedGate = selectedGate + Lines{Selector, member("BATCHINGASSIGN", n)};
    EXPECT_EQ(validityReads("BATCHINGCLOSEVALVE1"), selectedGate);

    // The attributes then read for the unit: the input format, the assignment
    // again, the unit of its group; the close point of valve 1 the selector first.
    EXPECT_EQ(attrsReads("BATCHINGCLOSEVALVE34"),
              (gate4 + Lines{"BATCHINGBATCHSTAGES4", "BATCHINGINPUTFORMAT4", "BATCHINGASSIGN4", "SYSUNITVOL"}));
    EXPECT_EQ(attrsReads("BATCHINGCLOSEVALVE1"),
              (selectedGate + Lines{Selector, "BATCHINGINPUTFORMAT4", "BATCHINGASSIGN4", "SYSUNITVOL"}));
    set("BATCHINGINPUTFORMAT4", 1);
    EXPECT_EQ(attrsReads("BATCHINGOPENVALVE14"), gate4 + Lines{"BATCHINGINPUTFORMAT4"});
}

TEST_F(Valves, PointsTakeTheRecipeUnitOrPercent) {
    const std::vector<UnitCase> cases = {
        {"BATCHINGOPENVALVE11", {{"BATCHINGINPUTFORMAT1", 1}, {"BATCHINGASSIGN1", 2}}, {"", "|en|%"}},
        {"BATCHINGOPENVALVE11", {{"BATCHINGINPUTFORMAT1", 1}}, {"", "|en|%"}},
        {"BATCHINGOPENVALVE13", {{"BATCHINGASSIGN3", 2}, {"SYSUNITMASS", 1}}, {"", "|en|kg"}},
        {"BATCHINGOPENVALVE23", {{"BATCHINGASSIGN3", 9}, {"SYSUNITSTDVOL", 3}}, {"", "|en|Scf"}},
        {"BATCHINGCLOSEVALVE26", {{"BATCHINGASSIGN6", 11}, {"SYSUNITVOL", 20}}, {"", "|en|imp.bbl PETROCH."}},
        {"BATCHINGCLOSEVALVE33", {{"BATCHINGASSIGN3", 8}, {"SYSUNITVOL", 10}}, {"", "|en|oz f"}},
        // A code outside the table leaves the empty text.
        {"BATCHINGOPENVALVE12", {{"BATCHINGASSIGN2", 8}, {"SYSUNITVOL", 22}}, {""}},
        {"BATCHINGCLOSEVALVE32", {{"BATCHINGASSIGN2", 2}, {"SYSUNITMASS", 7}}, {""}},
        // An assignment outside the groups: the open points of valve 2 in
        // recipe 1 and of valve 3 in recipe 5 and every close point set the
        // empty text again, the other open points do not.
        {"BATCHINGOPENVALVE12", {{"BATCHINGASSIGN2", 0}}, {""}},
        {"BATCHINGOPENVALVE22", {{"BATCHINGASSIGN2", 4}}, {""}},
        {"BATCHINGOPENVALVE34", {{"BATCHINGASSIGN4", 13}}, {""}},
        {"BATCHINGOPENVALVE21", {{"BATCHINGASSIGN1", 0}}, {"", ""}},
        {"BATCHINGOPENVALVE35", {{"BATCHINGASSIGN5", 13}}, {"", ""}},
        {"BATCHINGCLOSEVALVE22", {{"BATCHINGASSIGN2", 4}}, {"", ""}},
        {"BATCHINGCLOSEVALVE36", {{"BATCHINGASSIGN6", 1}}, {"", ""}},
        // Valve 1's close point: the selected recipe's unit.
        {"BATCHINGCLOSEVALVE1",
         {{Selector, 1}, {"BATCHINGINPUTFORMAT2", 1}, {"BATCHINGASSIGN2", 2}, {"BATCHINGINPUTFORMAT1", 0}},
         {"", "|en|%"}},
        {"BATCHINGCLOSEVALVE1",
         {{Selector, 2}, {"BATCHINGASSIGN3", 5}, {"SYSUNITVOL", 2}, {"BATCHINGINPUTFORMAT1", 1}},
         {"", "|en|m³"}},
        {"BATCHINGCLOSEVALVE1", {{Selector, 0}, {"BATCHINGASSIGN1", 0}}, {"", ""}},
        {"BATCHINGCLOSEVALVE1", {{Selector, 0}, {"BATCHINGASSIGN1", 0}, {"BATCHINGINPUTFORMAT1", 1}}, {"", "|en|%"}},
        {"BATCHINGCLOSEVALVE1", {{Selector, 6}, {"BATCHINGINPUTFORMAT1", 1}}, {"", ""}},
    };
    expectUnits(cases);
}

TEST_F(Valves, ArbitraryUnitTextIsSetAsStored) {
    apply({{Selector, 5}, {"BATCHINGASSIGN6", 7}, {"SYSUNITMASS", 6}});
    host.setValue("SYSUNITARBITRARYMASS", Variant(Text("bag ")));
    EXPECT_EQ(units("BATCHINGCLOSEVALVE1"), (Lines{"", "bag "}));
    EXPECT_EQ(units("BATCHINGOPENVALVE16"), (Lines{"", "bag "}));
}

// Valid or not, a point gets every group; here not valid, two stages of
// three, in cubic metres.
TEST_F(Valves, CloseValve2OfRecipe3InFull) {
    const std::string name = "BATCHINGCLOSEVALVE23";
    apply({{Option, 1}, {Selector, 2}, {"BATCHINGASSIGN3", 5}, {"BATCHINGBATCHSTAGES3", 2}, {"SYSUNITVOL", 2}});
    const std::string v = var(name);
    const Lines expected =
        Lines{v + ".SetValidity(True)"} + read(1, Option, "Integer 1") + read(2, Selector, "Integer 2") +
        read(3, "BATCHINGASSIGN3", "Integer 5") + read(4, "BATCHINGBATCHSTAGES3", "Integer 2") +
        Lines{v + ".SetValidity(False)"} + classFlags(name, {2, 9}) +
        Lines{v + ".SetLabel(\"|en|CLOSE VALVE 2|de|SCHLIESSEN V-2|fr|CLOSE VALVE 2|it|CLOSE VALVE 2\")"} +
        handling(name, {1, 0}) + Lines{v + ".SetConstantUnit(\"\")"} + read(5, "BATCHINGINPUTFORMAT3", "Empty") +
        read(6, "BATCHINGASSIGN3", "Integer 5") + read(7, "SYSUNITVOL", "Integer 2") +
        Lines{v + ".SetConstantUnit(\"|en|m³\")"} + floatType(name, "5.4f", "Double -1e+21", "Double 1e+21");
    EXPECT_EQ(recordAttrs(name), expected);
}

}  // namespace
}  // namespace batchingtest
