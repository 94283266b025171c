// The batch supervision, operation and run-time values through DDDataModel:
// which of them are valid, what their conditions read, their units, the
// commands' entries and the whole computation of one variable of each shape.
#include "run_fixture.h"

namespace batchingtest {
namespace {

// Adds nothing to RunTest; it only names the suite.
class Supervision : public RunTest {};

// The supervision of recipe n.
Names ofRecipe(int n) {
    Names names;
    for (const std::string& family : supervisionFamilies) names.insert(member(family, n));
    return names;
}

// The one run-time value that depends on the option alone.
const std::string Percent = "BATCHINGBATCHSUMUPPERCENT";

// recipe() counts the selector from 0, so selector 4 is recipe 5. A recipe's supervision needs
// option 1, its own selection and a nonzero assignment: the other recipes are assigned 5 too, yet
// stay invalid. The selected-recipe variables need the option only for recipe 1. A selector
// outside 0 to 5 leaves only Percent, which follows the option.
TEST_F(Supervision, RecipeValuesFollowTheirRecipeRunTimeValuesTheSelectedOne) {
    const std::vector<ValidCase> cases = {
        {"recipe 5", recipe(1, 4, 5), ofRecipe(5) | selectedRecipeVariables | Names{Percent}},
        {"recipe 1", recipe(1, 0, 2), ofRecipe(1) | selectedRecipeVariables | Names{Percent}},
        // The option counts for the run-time values of recipe 1 only.
        {"option 0, recipe 4", recipe(0, 3, 5), selectedRecipeVariables},
        {"option 2, recipe 3", recipe(2, 2, 5), selectedRecipeVariables},
        {"option 0, recipe 1", recipe(0, 0, 5), {}},
        {"recipe 1 not assigned", recipe(1, 0, 0), {Percent}},
        {"recipe 6 not assigned", recipe(0, 5, 0), {}},
        {"selector 6", recipe(1, 6, 5), {Percent}},
        {"selector -1", recipe(1, -1, 5), {Percent}},
        {"nothing set", {}, {}},
    };
    // Checks all 34 run values in every case, so each one missing from a case's list must be
    // invalid.
    expectValidity(runValues(), cases);
}

TEST_F(Supervision, ConditionsReadInOrder) {
    // Selects recipe 2, assigned 5.
    apply(recipe(1, 1, 5));
    const Lines gate2 = {Option, Selector, "BATCHINGASSIGN2"};
    // The selected-recipe gate reads the selector, recipe 1's assignment and the option, then the
    // selector and assignment of each further recipe up to 6, even after reaching the selected
    // recipe 2: thirteen reads in all.
    Lines selectedGate = {Selector, "BATCHINGASSIGN1", Option};
    for (int n = 2; n <= Recipes; ++n) selectedGate = selectedGate + Lines{Selector, member("BATCHINGASSIGN", n)};
    // A supervision value reads the option, the selector, then only its own recipe's assignment.
    for (const std::string& family : supervisionFamilies) EXPECT_EQ(validityReads(member(family, 2)), gate2);
    for (const std::string& name : selectedRecipeVariables) EXPECT_EQ(validityReads(name), selectedGate) << name;
    EXPECT_EQ(validityReads(Percent), Lines{Option});

    // Units: the limits read the input format, the sums never.
    EXPECT_EQ(attrsReads("BATCHINGMINBATCHQTY2"),
              (gate2 + Lines{"BATCHINGINPUTFORMAT2", "BATCHINGASSIGN2", "SYSUNITVOL"}));
    // A time limit has a fixed unit, so nothing is read after the gate.
    EXPECT_EQ(attrsReads("BATCHINGMAXBATCHTIME2"), gate2);
    // The sum reads the selector and the selected recipe's assignment again, then the volume unit
    // because that assignment is 5; no input format is read.
    EXPECT_EQ(attrsReads("BATCHINGBATCHSUM"), (selectedGate + Lines{Selector, "BATCHINGASSIGN2", "SYSUNITVOL"}));
    for (const std::string name : {"BATCHINGSTARTSTOP", "BATCHINGBATCHCYCLE", "BATCHINGCLOSETIMEV1"})
        EXPECT_EQ(attrsReads(name), selectedGate) << name;
    EXPECT_EQ(attrsReads(Percent), Lines{Option});
}

// Each list holds every unit set in order: a leading "" is the clearing step, a lone "" means the
// unit stays cleared, one text is a fixed unit, and an empty list means no unit call.
// percentEverywhere selects recipe 2 with assignment 2 and mass unit 1, so run-time quantities
// give kg even though every input format asks for percent.
TEST_F(Supervision, UnitsOfRecipeAndRunTimeValues) {
    const Settings percentEverywhere = {{Selector, 1},
                                        {"BATCHINGINPUTFORMAT1", 1},
                                        {"BATCHINGINPUTFORMAT2", 1},
                                        {"BATCHINGINPUTFORMAT3", 1},
                                        {"BATCHINGASSIGN2", 2},
                                        {"SYSUNITMASS", 1}};
    const std::vector<UnitCase> cases = {
        {"BATCHINGMINBATCHQTY2", {{"BATCHINGINPUTFORMAT2", 1}}, {"", "|en|%"}},
        {"BATCHINGMAXBATCHQTY1", {{"BATCHINGASSIGN1", 8}, {"SYSUNITVOL", 4}}, {"", "|en|l"}},
        {"BATCHINGPROGRESSNOTEQTY4", {{"BATCHINGINPUTFORMAT4", 1}, {"BATCHINGASSIGN4", 0}}, {"", "|en|%"}},
        {"BATCHINGPROGRESSNOTEQTY4", {{"BATCHINGASSIGN4", 0}}, {"", ""}},
        {"BATCHINGMAXBATCHQTY6", {{"BATCHINGASSIGN6", 6}, {"SYSUNITSTDVOL", 4}}, {""}},
        // The run-time quantities of the selected recipe: never in percent.
        {"BATCHINGBATCHSUMUP", percentEverywhere, {"", "|en|kg"}},
        {"BATCHINGDRIPQUANTITYRAM", percentEverywhere, {"", "|en|kg"}},
        {"BATCHINGBATCHSUMDOWN", {{Selector, 5}, {"BATCHINGASSIGN6", 9}, {"SYSUNITSTDVOL", 1}}, {"", "|en|Nm³"}},
        {"BATCHINGINTSWITCHPOINTV1", {{Selector, 3}, {"BATCHINGASSIGN4", 2}, {"SYSUNITMASS", 0}}, {"", "|en|g"}},
        {"BATCHINGBATCHSUM", {{Selector, 2}, {"BATCHINGASSIGN3", 0}, {"BATCHINGASSIGN1", 2}}, {"", ""}},
        {"BATCHINGBATCHSUM", {{Selector, 6}, {"BATCHINGASSIGN1", 2}}, {""}},
        // Fixed units, and none.
        {"BATCHINGMAXBATCHTIME2", percentEverywhere, {"|en|s"}},
        {"BATCHINGCLOSETIMEV1", percentEverywhere, {"|en|ms"}},
        {"BATCHINGBATCHCYCLE", percentEverywhere, {"|en|"}},
        {"BATCHINGSTARTSTOP", percentEverywhere, {}},
        {"BATCHINGRSTBATCHCYCLE", percentEverywhere, {}},
        {Percent, percentEverywhere, {}},
    };
    expectUnits(cases);
}

// The same entries are expected with nothing set and with recipe 1 valid, so they do not depend on
// any value.
TEST_F(Supervision, CommandsOfferAllTheirEntriesInEveryState) {
    for (const Settings& s : {Settings{}, recipe(1, 0, 5)}) {
        apply(s);
        EXPECT_EQ(fresh("BATCHINGSTARTSTOP")["type"]["enum"], json::parse(R"([
            {"value": 0, "description": "|en|STOP|de|STOP|fr|STOP|it|STOP", "help": ""},
            {"value": 1, "description": "|en|START|de|START|fr|DEPART|it|AVVIO", "help": ""},
            {"value": 2, "description": "|en|HOLD|de|PAUSE|fr|HOLD|it|HOLD", "help": ""},
            {"value": 3, "description": "|en|GO ON|de|WEITER|fr|GO ON|it|GO ON", "help": ""}])"));
        EXPECT_EQ(fresh("BATCHINGRSTBATCHCYCLE")["type"]["enum"], json::parse(R"([
            {"value": 0, "description": "|en|NO|de|NEIN|fr|NON|it|NO", "help": ""},
            {"value": 1, "description": "|en|YES|de|JA|fr|OUI|it|SI", "help": ""}])"));
    }
}

// The gate of the selected recipe: recipe 2 selected and assigned, without
// the option: valid.
Lines selectedGateCalls(const std::string& name) {
    // Validity opens and closes with True: recipe 2 is selected and assigned 2.
    Lines lines = {var(name) + ".SetValidity(True)"};
    // Shared by the lambda and raised by each read, so the thirteen gate reads take refs 1 to 13.
    int ref = 1;
    auto readInto = [&](const std::string& variable, const std::string& value) {
        lines = lines + read(ref++, variable, value);
    };
    // Only recipe 2's assignment is set, so every other assignment reads Empty; the option reads 0
    // yet the variable stays valid.
    readInto(Selector, "Integer 1");
    readInto("BATCHINGASSIGN1", "Empty");
    readInto(Option, "Integer 0");
    for (int n = 2; n <= Recipes; ++n) {
        readInto(Selector, "Integer 1");
        readInto(member("BATCHINGASSIGN", n), n == 2 ? "Integer 2" : "Empty");
    }
    return lines + Lines{var(name) + ".SetValidity(True)"};
}

// The option is 0, which only matters for recipe 1; mass unit 1 gives kg in the sum test.
const Settings recipe2 = {{Option, 0}, {Selector, 1}, {"BATCHINGASSIGN2", 2}, {"SYSUNITMASS", 1}};

// After the gate, the unit is cleared, the selector, recipe 2's assignment and the mass unit are
// read at refs 14 to 16, and kg is set.
TEST_F(Supervision, BatchSumUpwardsInFull) {
    const std::string name = "BATCHINGBATCHSUMUP", v = var(name);
    apply(recipe2);
    const Lines expected =
        selectedGateCalls(name) + classFlags(name, {2, 9}) +
        Lines{v + ".SetLabel(\"|en|BATCH UPWARDS|de|FÜLLUNG AUFWÄRTS|fr|BATCH UPWARDS|it|BATCH UPWARDS\")"} +
        handling(name, {1}) + Lines{v + ".SetConstantUnit(\"\")"} + read(14, Selector, "Integer 1") +
        read(15, "BATCHINGASSIGN2", "Integer 2") + read(16, "SYSUNITMASS", "Integer 1") +
        Lines{v + ".SetConstantUnit(\"|en|kg\")"} + floatType(name, "5.4f", "Integer 0", "Double 1e+21");
    EXPECT_EQ(recordAttrs(name), expected);
}

// The enumeration goes to the type object the variable holds.
TEST_F(Supervision, BatchProcedureInFull) {
    const std::string name = "BATCHINGSTARTSTOP", v = var(name);
    apply(recipe2);
    const Lines expected =
        selectedGateCalls(name) + classFlags(name, {2}) +
        Lines{v + ".SetLabel(\"|en|BATCH PROCEDURE|de|FÜLLVORGANG|fr|BATCH PROCEDURE|it|BATCH PROCEDURE\")"} +
        handling(name, {1, 0}) + onType(name, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(3)"}) +
        enumEntry(name, 1, 0, "|en|STOP|de|STOP|fr|STOP|it|STOP") +
        enumEntry(name, 2, 1, "|en|START|de|START|fr|DEPART|it|AVVIO") +
        enumEntry(name, 3, 2, "|en|HOLD|de|PAUSE|fr|HOLD|it|HOLD") +
        enumEntry(name, 4, 3, "|en|GO ON|de|WEITER|fr|GO ON|it|GO ON");
    EXPECT_EQ(recordAttrs(name), expected);
}

// recipe(1, 3, 11) selects recipe 4 with assignment 11; three gate reads, then a fixed unit in
// seconds with no further reads and a range of 0 to 30000.
TEST_F(Supervision, MaximumBatchTimeInFull) {
    const std::string name = "BATCHINGMAXBATCHTIME4", v = var(name);
    apply(recipe(1, 3, 11));
    const Lines expected =
        Lines{v + ".SetValidity(True)"} + read(1, Option, "Integer 1") + read(2, Selector, "Integer 3") +
        read(3, "BATCHINGASSIGN4", "Integer 11") + Lines{v + ".SetValidity(True)"} + classFlags(name, {2}) +
        Lines{v + ".SetLabel(\"|en|MAX. BATCH TIME|de|MAX. FÜLLZEIT|fr|MAX. BATCH TIME|it|MAX. BATCH TIME\")"} +
        handling(name, {1, 0}) + Lines{v + ".SetConstantUnit(\"|en|s\")"} +
        floatType(name, "5.0f", "Integer 0", "Integer 30000");
    EXPECT_EQ(recordAttrs(name), expected);
}

// No unit at all; valid with the option alone.
TEST_F(Supervision, ProgressInPercentInFull) {
    // Only the option is set; one read makes it valid, and no SetConstantUnit call follows.
    const std::string name = Percent, v = var(name);
    apply({{Option, 1}});
    const Lines expected = Lines{v + ".SetValidity(True)"} + read(1, Option, "Integer 1") +
                           Lines{v + ".SetValidity(True)"} + classFlags(name, {2, 9}) +
                           Lines{v + ".SetLabel(\"|en|BATCH UP/DOWNWARDS|de|FÜLLUNG AUF/ABWÄRTS\")"} +
                           handling(name, {1}) + floatType(name, "5.4f", "Integer 0", "Double 1e+21");
    EXPECT_EQ(recordAttrs(name), expected);
}

}  // namespace
}  // namespace batchingtest
