// Every valve switch point and every supervision, operation and run-time
// value through DDDataModel: label, class, handling, unit and type in one
// table, and the two procedures of each setting the same validity.
#include <algorithm>

#include "run_fixture.h"
#include "../support/subsystems.h"

namespace batchingtest {
namespace {

// Table adds nothing to RunTest; each test drives the model through the fixture's apply, record,
// recordAttrs and fresh helpers, so all state comes from the settings applied inside the test.
class Table : public RunTest {};

// Pins the variables ddsupport reports for subsystems 13 and 14 to exactly the two name sets the
// table below is checked against, so adding a variable to either subsystem fails here as well as
// in the table test.
TEST_F(Table, TheSubsystemsHoldTheseVariables) {
    EXPECT_EQ(ddsupport::variablesOf(13), switchPoints());
    EXPECT_EQ(ddsupport::variablesOf(14), runValues());
}

// Texts of the bounds as they appear in the recorded SetMinValue/SetMaxValue call lines, compared
// as strings: Zero for a lower bound of 0, Below and Huge for -1e21 and 1e21.
const std::string Zero = "Integer 0", Below = "Double -1e+21", Huge = "Double 1e+21";

// One variable's groups; min and max as passed (FLOAT only).
struct Row {
    std::string name, label;
    // Expected class codes as a JSON array, compared whole with the object's class list.
    json classes;
    // Expected write flag of the handling; read is expected true for every row.
    bool write;
    json unit;  // null: none set
    // Expected type object; the test erases its "enum" member from the actual type before
    // comparing, so the expected value carries none.
    json type;
    // Bound texts used only when the expected type code is 0, that is when the attributes are
    // expected to create a new type.
    std::string min, max;
};

// Builds a FLOAT row with classes 2 and 9 and format 5.4f; min selects the lower bound, e.g. the
// default Zero gives floating("5.4f", 0, 1e21) with min text "Integer 0", while Below gives
// floating("5.4f", -1e21, 1e21) with min text "Double -1e+21"; the upper text is always Huge.
Row quantity(const std::string& name, const std::string& label, bool write, const json& unit,
             const std::string& min = Zero) {
    return {name, label, {2, 9}, write, unit, floating("5.4f", min == Zero ? 0 : -1e21, 1e21), min, Huge};
}

// Enumerated row with class 2, always writable and without unit; its bound texts stay empty
// because they are consulted only when the type code is 0.
Row command(const std::string& name, const std::string& label, int bound) {
    return {name, label, {2}, true, nullptr, enumerated(bound), "", ""};
}

// Recipe 1 selected, every recipe assigned to the mass flow in kilograms;
// recipe 1 takes percent input.
const Settings setting = [] {
    Settings s = recipe(1, 0, 2);
    // member appends the recipe number to the name, e.g. BATCHINGASSIGN3 for n = 3, so every
    // recipe gets the same assignment 2.
    for (int n = 1; n <= Recipes; ++n) s.push_back({member("BATCHINGASSIGN", n), 2});
    s.push_back({"SYSUNITMASS", 1});
    s.push_back({"BATCHINGINPUTFORMAT1", 1});
    return s;
}();

// Nine rows per recipe (three open points, two close points, batch time, min, max and progress
// quantities) plus eleven single rows; the size assertion of 65 below therefore holds only with
// six recipes.
std::vector<Row> table() {
    std::vector<Row> rows;
    // The German segment of the open label translates the words, while the German close label
    // below abbreviates to "V-"; both are compared as exact text.
    auto openLabel = [](const std::string& v) {
        return "|en|OPEN VALVE " + v + "|de|öFFNEN VENTIL " + v + "|fr|OPEN VALVE " + v + "|it|OPEN VALVE " + v;
    };
    auto closeLabel = [](const std::string& v) {
        return "|en|CLOSE VALVE " + v + "|de|SCHLIESSEN V-" + v + "|fr|CLOSE VALVE " + v + "|it|CLOSE VALVE " + v;
    };
    // Recipe 2's min label carries the same segments in another order, so the comparison is
    // sensitive to segment order and not just to content.
    const std::string min = "|en|MIN BATCH QUANT.|de|MIN. FÜLLMENGE|fr|MIN BATCH QUANT.|it|MIN BATCH QUANT.",
                      minOfRecipe2 = "|fr|MIN BATCH QUANT.|it|MIN BATCH QUANT.|en|MIN BATCH QUANT.|de|MIN. FÜLLMENGE";
    for (int n = 1; n <= Recipes; ++n) {
        // Recipe 1 expects percent because the setting gives it input format 1; the others expect
        // kilograms from the mass assignment and SYSUNITMASS 1.
        const json unit = n == 1 ? "|en|%" : "|en|kg";
        for (const std::string v : {"1", "2", "3"}) {
            rows.push_back(quantity(member("BATCHINGOPENVALVE" + v, n), openLabel(v), true, unit));
            // Valve 1 has a close point only in the single rows, without a recipe suffix; per
            // recipe only valves 2 and 3 get one, with a lower bound of -1e21.
            if (v != "1")
                rows.push_back(quantity(member("BATCHINGCLOSEVALVE" + v, n), closeLabel(v), true, unit, Below));
        }
        // Batch time differs from the quantities: class 2 only, seconds, format 5.0f, range 0 to
        // 30000, with the max text "Integer 30000" instead of Huge.
        rows.push_back({member("BATCHINGMAXBATCHTIME", n),
                        "|en|MAX. BATCH TIME|de|MAX. FÜLLZEIT|fr|MAX. BATCH TIME|it|MAX. BATCH TIME", {2}, true,
                        "|en|s", floating("5.0f", 0, 30000), Zero, "Integer 30000"});
        rows.push_back(quantity(member("BATCHINGMINBATCHQTY", n), n == 2 ? minOfRecipe2 : min, true, unit));
        rows.push_back(quantity(member("BATCHINGMAXBATCHQTY", n),
                                "|en|MAX BATCH QUANT.|de|MAX. FÜLLMENGE|fr|MAX BATCH QUANT.|it|MAX BATCH QUANT.", true,
                                unit));
        rows.push_back(quantity(member("BATCHINGPROGRESSNOTEQTY", n),
                                "|en|PROGRESS NOTE|de|FÜLLFORTSCHRITT|fr|PROGRESS NOTE|it|PROGRESS NOTE", true, unit));
    }
    // Variables not repeated per recipe, mostly read-only; valve 1's close point expects percent
    // as recipe 1 is selected with percent input, and the up/downwards percentage expects no unit
    // at all.
    const std::vector<Row> single = {
        quantity("BATCHINGCLOSEVALVE1", closeLabel("1"), false, "|en|%"),
        command("BATCHINGSTARTSTOP", "|en|BATCH PROCEDURE|de|FÜLLVORGANG|fr|BATCH PROCEDURE|it|BATCH PROCEDURE", 3),
        command("BATCHINGRSTBATCHCYCLE",
                "|en|RESET SUM/COUNTR|de|RESET MENGE/ZÄHL|fr|RESET SUM/COUNTR|it|RESET SUM/COUNTR", 1),
        {"BATCHINGBATCHCYCLE", "|en|BATCH COUNTER|de|FÜLLMENGENZÄHLER|fr|BATCH COUNTER|it|BATCH COUNTER", {2, 9}, false,
         "|en|", floating("7.6f", -1e21, 1e21), Below, Huge},
        quantity("BATCHINGBATCHSUMUP", "|en|BATCH UPWARDS|de|FÜLLUNG AUFWÄRTS|fr|BATCH UPWARDS|it|BATCH UPWARDS", false,
                 "|en|kg"),
        quantity("BATCHINGBATCHSUMDOWN", "|en|BATCH DOWNWARDS|de|FÜLLUNG ABWÄRTS|fr|BATCH DOWNWARDS|it|BATCH DOWNWARDS",
                 false, "|en|kg"),
        quantity("BATCHINGBATCHSUM", "|en|BATCH SUM|de|GESAMT FÜLLMENGE|fr|BATCH SUM|it|BATCH SUM", false, "|en|kg"),
        quantity("BATCHINGDRIPQUANTITYRAM", "|en|DRIP.QUANTITY|de|NACHLAUFMENGE|fr|DRIP.QUANTITY|it|DRIP.QUANTITY",
                 false, "|en|kg"),
        quantity("BATCHINGINTSWITCHPOINTV1",
                 "|en|INT. SWITCH V-1|de|INT. SCHALT. V-1|fr|INT. SWITCH V-1|it|INT. SWITCH V-1", false, "|en|kg"),
        quantity("BATCHINGCLOSETIMEV1", "|en|CLOSE TIME V-1|de|SCHLIESSZEIT V-1|fr|CLOSE TIME V-1|it|CLOSE TIME V-1",
                 false, "|en|ms", Below),
        quantity("BATCHINGBATCHSUMUPPERCENT", "|en|BATCH UP/DOWNWARDS|de|FÜLLUNG AUF/ABWÄRTS", false, nullptr),
    };
    rows.insert(rows.end(), single.begin(), single.end());
    return rows;
}

TEST_F(Table, EachHasItsLabelClassHandlingUnitAndType) {
    const std::vector<Row> rows = table();
    // Names keeps each name once, so a duplicated row would not show in this comparison; the count
    // assertion below catches it.
    Names named;
    for (const Row& row : rows) named.insert(row.name);
    EXPECT_EQ(named, switchPoints() | runValues());
    ASSERT_EQ(rows.size(), 65u);

    // One setting for the whole loop; each row is checked under the same recipe selection and
    // units.
    apply(setting);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The attribute calls are recorded before the state is read, so the type calls can be
        // searched below.
        const Lines calls = recordAttrs(row.name);
        json j = fresh(row.name);
        EXPECT_TRUE(host.errors().empty());
        EXPECT_EQ(j["label"], row.label);
        EXPECT_FALSE(j.contains("help"));
        EXPECT_FALSE(j.contains("actions"));
        EXPECT_EQ(j["class"], row.classes);
        EXPECT_EQ(j["handling"], json({{"read", true}, {"write", row.write}}));
        // value() yields null when no unit is present, matching rows whose unit is nullptr.
        EXPECT_EQ(j.value("unit", json()), row.unit);
        j["type"].erase("enum");
        EXPECT_EQ(j["type"], row.type);
        // A SetType(Type#1) call must appear exactly when the expected type code is 0; then both
        // bounds at subtype index 0 must appear with the row's texts.
        const bool newType = std::find(calls.begin(), calls.end(), var(row.name) + ".SetType(Type#1)") != calls.end();
        EXPECT_EQ(newType, row.type["code"] == 0);
        if (newType) {
            // each bound of the variant subtype given
            EXPECT_NE(std::find(calls.begin(), calls.end(), "Type#1.SetMinValue(0, " + row.min + ")"), calls.end());
            EXPECT_NE(std::find(calls.begin(), calls.end(), "Type#1.SetMaxValue(0, " + row.max + ")"), calls.end());
        }
    }
}

// Both procedures set the validity from the same reads in the same order:
// the attribute calls begin with the validity calls.
TEST_F(Table, TheAttributesBeginWithExactlyTheValidityCalls) {
    // Five settings: none, the table's own, and three recipe selections; the trace index is the
    // position of s in this vector, 0 to 4.
    const std::vector<Settings> settings = {{}, setting, recipe(0, 2, 5, 2), recipe(1, 4, 0, 1), recipe(2, 5, 9, 3)};
    for (const Settings& s : settings) {
        apply(s);
        for (const std::string& name : switchPoints() | runValues()) {
            SCOPED_TRACE(name + " under setting " + std::to_string(&s - settings.data()));
            platform::VBool result = 0;
            // The recorded validity calls end with the object being asked for the validity it
            // holds; that last line is dropped before comparing it with the attributes.
            Lines byValidity = record([&] { result = validity(name); });
            // the switch then asks the object for the validity it holds
            ASSERT_EQ(byValidity.back(), var(name) + (result ? ".GetValidity() -> True" : ".GetValidity() -> False"));
            byValidity.pop_back();
            const Lines byAttrs = recordAttrs(name);
            // The attribute computation must replay the validity calls first and in the same
            // order; the size check keeps the prefix comparison within range.
            ASSERT_GE(byAttrs.size(), byValidity.size());
            EXPECT_EQ(Lines(byAttrs.begin(), byAttrs.begin() + byValidity.size()), byValidity);
            // Validity is first set to True and the last set reflects the result, e.g. a point not
            // valid ends with SetValidity(False).
            EXPECT_EQ(byValidity.front(), var(name) + ".SetValidity(True)");
            EXPECT_EQ(byValidity.back(), var(name) + (result ? ".SetValidity(True)" : ".SetValidity(False)"));
        }
    }
}

}  // namespace
}  // namespace batchingtest
