// The units that follow an output's assignment: the per-pulse unit of the
// pulse value, the unit of the frequency scale values and of the status
// switch points; the module gate evaluated again for them, whatever the
// validity; what each choice reads.
#include <map>

#include "outputs.h"

namespace outputstest {
namespace {

using Units = Outputs;
using Reads = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, Variant>>;

// Slot variable names as recorded in reads.
const std::string Slot2 = "HWBLOCKTABLEENTRY2", Slot3 = "HWBLOCKTABLEENTRY3";

// The units one attribute computation set, unquoted.
Lines units(const Lines& calls) {
    // Each recorded unit argument is a quoted JSON string; parsing removes the quotes and escapes,
    // so "\"|en|kg/h\"" becomes |en|kg/h.
    Lines texts;
    for (const auto& quoted : unitCalls(calls)) texts.push_back(nlohmann::json::parse(quoted).get<std::string>());
    return texts;
}

// One scenario for check: a label for the trace, the values to set, the expected SetConstantUnit
// texts and the expected reads after validity.
struct Case {
    std::string what;
    Values values;
    Lines units;           // every SetConstantUnit, in order
    Reads unitReads = {};  // after the validity: the gate again, then what the choice reads
};

class UnitCases : public Outputs {
protected:
    // name's units and reads under each case, output 1 alone in slot 3.
    void check(const std::string& name, const std::vector<Case>& cases) {
        // Every case starts from cleared values with slot 2 at 255 and slot 3 at 68, so no value
        // leaks from one case into the next.
        for (const Case& c : cases) {
            SCOPED_TRACE(name + ": " + c.what);
            host.clearValues();
            slots(255, 68);
            for (const auto& [variable, value] : c.values) host.setValue(variable, value);
            // The validity procedure is run alone to capture its reads, which must form the prefix
            // of the full computation's reads.
            const Reads validityPart = validityReads(name);
            const Lines calls = recordAttrs(name);
            EXPECT_EQ(units(calls), c.units);
            // A case without unitReads checks only the unit texts.
            if (c.unitReads.empty()) continue;
            Reads expected = validityPart;
            expected.insert(expected.end(), c.unitReads.begin(), c.unitReads.end());
            // The full read list must be exactly the validity reads followed by the case's unit
            // reads, with nothing in between or after.
            EXPECT_EQ(readsIn(calls), expected);
        }
    }

    // For every assignment code -1..last on both outputs (slots 2 and 3
    // fitted), each variable's units: "" and then its unit for the code ("" where none).
    void checkEveryCode(const std::string& assignment, int last,
                        const std::vector<std::pair<std::string, std::map<int, std::string>>>& variables) {
        // Values are not cleared between codes or outputs, so system units set by the caller stay
        // in force throughout.
        slots(68, 68);
        // Runs codes -1 through last inclusive; any code missing from a variable's map expects the
        // empty text as its second unit.
        for (int value = -1; value <= last; ++value) {
            for (int n : {1, 2}) {
                set(numbered(assignment, n), value);
                for (const auto& [name, expected] : variables) {
                    SCOPED_TRACE(numbered(name, n) + " assignment " + std::to_string(value));
                    const auto found = expected.find(value);
                    // Each computation is expected to set the unit exactly twice: empty first,
                    // then the text for the code.
                    EXPECT_EQ(units(recordAttrs(numbered(name, n))),
                              (Lines{"", found == expected.end() ? "" : found->second}));
                }
            }
        }
    }
};

using PulseValue = UnitCases;

TEST_F(PulseValue, OnePulseCountsOutTheSystemUnitOfTheAssignedQuantity) {
    const std::string assign = "PULSEOUTPASSIGN1";
    // The gate read after validity is the two slots and the assignment; the operation mode is not
    // read again.
    const Reads gate = {Slot2, Slot3, assign};
    // Builds a pulse-mode case. Example: pulse(16, "SYSUNITMASS", 6, "lb X", arbitrary mass)
    // expects units {"", "lb X"} and reads Slot2, Slot3, PULSEOUTPASSIGN1, SYSUNITMASS,
    // SYSUNITARBITRARYMASS.
    auto pulse = [&](int assignment, const std::string& unit, int unitCode, const std::string& text, Values more = {}) {
        Values values = {{"PULSEFREQOUTPOPERATIONMODE1", code(0)}, {assign, code(assignment)}, {unit, code(unitCode)}};
        values.insert(values.end(), more.begin(), more.end());
        Reads reads = gate;
        reads.push_back(unit);
        for (const auto& [variable, value] : more) reads.push_back(variable);
        return Case{
            std::to_string(assignment) + " " + unit + " " + std::to_string(unitCode), values, {"", text}, reads};
    };
    check("PULSEOUTPVAL1", {
                               pulse(2, "SYSUNITMASS", 1, "|en|kg/P"),
                               pulse(11, "SYSUNITMASS", 3, "|en|oz (US)/P"),
                               pulse(16, "SYSUNITMASS", 6, "lb X", {{"SYSUNITARBITRARYMASS", Variant("lb X")}}),
                               pulse(16, "SYSUNITMASS", 7, ""),
                               pulse(5, "SYSUNITVOL", 2, "|en|m³/P"),
                               pulse(13, "SYSUNITVOL", 10, "|en|ozf/P"),
                               pulse(18, "SYSUNITVOL", 21, "bbl", {{"SYSUNITARBITRARYVOL", Variant("bbl")}}),
                               pulse(6, "SYSUNITSTDVOL", 1, "|en|Nm³/P"),
                               pulse(20, "SYSUNITSTDVOL", 3, "|en|Scf/P"),
                               pulse(15, "SYSUNITSTDVOL", 4, ""),
                               {"assignment 1", {{assign, code(1)}, {"SYSUNITMASS", code(1)}}, {"", ""}, gate},
                               {"assignment off", {{assign, code(0)}}, {"", ""}, gate},
                               {"frequency mode: invalid, with its unit",
                                {{"PULSEFREQOUTPOPERATIONMODE1", code(1)}, {assign, code(5)}, {"SYSUNITVOL", code(2)}},
                                {"", "|en|m³/P"},
                                {Slot2, Slot3, assign, "SYSUNITVOL"}},
                           });
}

// With output 2 absent, validity and the unit pass each read only the two slots, and the unit
// stays empty both times.
TEST_F(PulseValue, WithoutItsOutputTheUnitIsEmptyAndNothingIsRead) {
    slots(68, 255);
    set("PULSEOUTPASSIGN2", 2);
    const Lines calls = recordAttrs("PULSEOUTPVAL2");
    EXPECT_EQ(units(calls), (Lines{"", ""}));
    EXPECT_EQ(readsIn(calls), (Reads{Slot2, Slot3, Slot2, Slot3}));
}

// System unit codes that each give a text; the arbitrary density is taken.
const Values systemUnits = {{"SYSUNITMASSFLOW", code(6)},
                            {"SYSUNITVOLFLOW", code(83)},
                            {"SYSUNITSTDVOLFLOW", code(15)},
                            {"SYSUNITDENSITY", code(20)},
                            {"SYSUNITSTDDENSITY", code(4)},
                            {"SYSUNITTEMPERATURE", code(2)},
                            {"SYSUNITARBITRARYDENSITY", Variant("g/x")},
                            {"SYSUNITARBITRARYCONC", Variant("%Sol")}};

// The unit of each quantity under systemUnits.
const std::map<std::string, std::string> quantityUnit = {
    {"mass flow", "|en|kg/h"},
    {"volume flow", "|en|imp.bbl/d PETR."},
    {"corrected", "|en|Scf/d"},
    {"density", "g/x"},
    {"reference density", "|en|lb/Scf"},
    {"temperature", "|en|°F"},
    {"percent", "|en|%"},
    {"Baume", "|en|°BAUME"},
    {"API", "|en|°API"},
    {"Plato", "|en|°PLATO"},
    {"Balling", "|en|°BALLING"},
    {"Brix", "|en|°BRIX"},
    {"other", "%Sol"},
};

// The quantity of each assignment code with a unit.
using Quantities = std::map<int, std::string>;

// Maps each assignment code to its expected text; at() throws for a quantity name missing from
// quantityUnit, so a mistyped label fails at once.
std::map<int, std::string> expectedUnits(const Quantities& quantities) {
    std::map<int, std::string> units;
    for (const auto& [code, quantity] : quantities) units[code] = quantityUnit.at(quantity);
    return units;
}

// Frequency assignment codes with a unit; every other code in -1..60 expects the empty second
// unit.
const Quantities frequencyQuantities = {
    {2, "mass flow"},   {11, "mass flow"},   {16, "mass flow"},   {51, "mass flow"},
    {5, "volume flow"}, {13, "volume flow"}, {18, "volume flow"}, {6, "corrected"},
    {15, "corrected"},  {20, "corrected"},   {7, "density"},      {8, "reference density"},
    {9, "temperature"}, {54, "temperature"}, {12, "percent"},     {14, "percent"},
    {17, "percent"},    {19, "percent"},     {21, "percent"},     {52, "percent"},
    {53, "percent"},    {55, "percent"},     {56, "percent"},     {22, "Baume"},
    {23, "Baume"},      {24, "API"},         {25, "Plato"},       {26, "Balling"},
    {27, "Brix"},       {28, "other"},
};

using ScaleValue = UnitCases;

// These values are set before checkEveryCode, which does not clear them.
TEST_F(ScaleValue, EveryAssignmentCodeHasItsUnitAtBothEndsOfBothOutputs) {
    const auto expected = expectedUnits(frequencyQuantities);
    for (const auto& [variable, value] : systemUnits) host.setValue(variable, value);
    checkEveryCode("FREQOUTPASSIGN", 60, {{"FREQOUTPSTARTVAL", expected}, {"FREQOUTPENDVAL", expected}});
}

TEST_F(ScaleValue, AUnitCodeWithoutTextLeavesTheFirstEmptyUnit) {
    const std::string assign = "FREQOUTPASSIGN1";
    const Reads gate = {Slot2, Slot3, assign};
    // Builds a frequency case that also sets arbitrary mass and volume texts, so a code that takes
    // them shows up in both the units and the reads.
    auto scale = [&](int assignment, const std::string& unit, int unitCode, Lines texts, Reads more = {}) {
        Reads reads = gate;
        reads.push_back(unit);
        reads.insert(reads.end(), more.begin(), more.end());
        Values values = {{assign, code(assignment)},
                         {unit, code(unitCode)},
                         {"SYSUNITARBITRARYMASS", Variant("kgA")},
                         {"SYSUNITARBITRARYVOL", Variant("m3A")}};
        return Case{std::to_string(assignment) + " " + unit + " " + std::to_string(unitCode), values, texts, reads};
    };
    // Expected units {""} mean a single SetConstantUnit call: a unit code without text skips the
    // second call entirely. This differs from "off", where the second call is made with an empty
    // text.
    std::vector<Case> cases = {
        scale(2, "SYSUNITMASSFLOW", 28, {""}),
        scale(5, "SYSUNITVOLFLOW", 88, {""}),
        scale(5, "SYSUNITVOLFLOW", 87, {"", "m3A"}, {"SYSUNITARBITRARYVOL"}),
        scale(7, "SYSUNITDENSITY", 21, {""}),
        scale(9, "SYSUNITTEMPERATURE", 4, {""}),
        scale(54, "SYSUNITTEMPERATURE", 4, {""}),
        scale(8, "SYSUNITSTDDENSITY", 5, {""}),
        scale(20, "SYSUNITSTDVOLFLOW", 16, {""}),
        {"off", {{assign, code(0)}, {"SYSUNITMASSFLOW", code(6)}}, {"", ""}, gate},
        {"other concentration",
         {{assign, code(28)}, {"SYSUNITARBITRARYCONC", Variant("Brx")}},
         {"", "Brx"},
         {Slot2, Slot3, assign, "SYSUNITARBITRARYCONC"}},
        {"pulse mode: invalid, with its unit",
         {{"PULSEFREQOUTPOPERATIONMODE1", code(0)}, {assign, code(5)}, {"SYSUNITVOLFLOW", code(10)}},
         {"", "|en|m³/h"}},
    };
    // Mass-flow unit codes 24 to 27 all take the arbitrary mass text.
    for (int arbitrary = 24; arbitrary <= 27; ++arbitrary)
        cases.push_back(scale(2, "SYSUNITMASSFLOW", arbitrary, {"", "kgA"}, {"SYSUNITARBITRARYMASS"}));
    check("FREQOUTPSTARTVAL1", cases);
}

// Output 1 is assigned 9 so that reading the wrong assignment would show up. Output 2's code 2
// with SYSUNITMASSFLOW 4 gives "|en|kg/s".
TEST_F(ScaleValue, EachOutputReadsItsOwnAssignmentUnderItsOwnGate) {
    slots(68, 68);
    set("FREQOUTPASSIGN1", 9);
    set("FREQOUTPASSIGN2", 2);
    set("SYSUNITMASSFLOW", 4);
    const Lines calls = recordAttrs("FREQOUTPENDVAL2");
    EXPECT_EQ(units(calls), (Lines{"", "|en|kg/s"}));
    // The validity reads include the operation mode; the second pass reads only the gate, the
    // assignment and the unit code.
    EXPECT_EQ(readsIn(calls), (Reads{Slot2, Slot3, "PULSEFREQOUTPOPERATIONMODE2", "FREQOUTPASSIGN2", Slot2, Slot3,
                                     "FREQOUTPASSIGN2", "SYSUNITMASSFLOW"}));

    // With slot 2 at 255 both passes read only the slots, and both units stay empty.
    slots(255, 68);  // output 2 gone
    const Lines absent = recordAttrs("FREQOUTPENDVAL2");
    EXPECT_EQ(units(absent), (Lines{"", ""}));
    EXPECT_EQ(readsIn(absent), (Reads{Slot2, Slot3, Slot2, Slot3}));
}

// Status assignment codes with a unit; 19 to 21 and 6 are added in the test, and every other code
// in -1..91 expects the empty text.
const Quantities switchQuantities = {
    {7, "mass flow"},    {30, "mass flow"},   {35, "mass flow"},   {84, "mass flow"},
    {8, "volume flow"},  {32, "volume flow"}, {37, "volume flow"}, {14, "corrected"},
    {34, "corrected"},   {39, "corrected"},   {15, "density"},     {16, "reference density"},
    {17, "temperature"}, {87, "temperature"}, {31, "percent"},     {33, "percent"},
    {36, "percent"},     {38, "percent"},     {40, "percent"},     {85, "percent"},
    {86, "percent"},     {88, "percent"},     {89, "percent"},     {41, "Baume"},
    {42, "Baume"},       {43, "API"},         {44, "Plato"},       {45, "Balling"},
    {46, "Brix"},        {47, "other"},
};

using SwitchPoint = UnitCases;

TEST_F(SwitchPoint, EveryAssignmentCodeHasItsUnitAndOnlyTheOnValueFollowsTheFlowDirection) {
    auto expected = expectedUnits(switchQuantities);
    expected[19] = "|en|kg";   // totalizer 1 sums a mass flow
    expected[20] = "|en|ozf";  // totalizer 2 a volume flow
    expected[21] = "|en|Sm³";  // totalizer 3 a corrected volume flow
    for (const auto& [variable, value] : systemUnits) host.setValue(variable, value);
    // Totalizer 1 sums mass with unit code 1, totalizer 2 volume with 10, and totalizer 3
    // corrected volume with 2.
    const Values totalizers = {{"TOTASSIGN1", code(1)},   {"TOTUNITMASS1", code(1)}, {"TOTASSIGN2", code(2)},
                               {"TOTUNITVOL2", code(10)}, {"TOTASSIGN3", code(3)},   {"TOTUNITSTDVOL3", code(2)}};
    for (const auto& [variable, value] : totalizers) host.setValue(variable, value);
    auto onValue = expected;
    // Code 6 gives the on-value the mass-flow unit while the off-value keeps the empty text.
    onValue[6] = "|en|kg/h";  // the flow direction
    checkEveryCode("STATEOUTPASSIGN", 91, {{"STATEOUTPOFFVAL", expected}, {"STATEOUTPONVAL", onValue}});
}

TEST_F(SwitchPoint, ATotalizerLimitTakesTheUnitOfWhatTheTotalizerSums) {
    const std::string assign = "STATEOUTPASSIGN1";
    // Assignment 18 + k selects totalizer k. When it sums mass (1), TOTASSIGNk is read once before
    // its unit. For other sums it is read twice, as the expected reads list.
    auto totalizer = [&](int k, int sums, const std::string& unit, int unitCode, Lines texts, Reads reads) {
        const std::string kk = std::to_string(k);
        Values values = {{assign, code(18 + k)},
                         {"TOTASSIGN" + kk, code(sums)},
                         {unit + kk, code(unitCode)},
                         {"SYSUNITARBITRARYMASS", Variant("kgA")}};
        Reads all = {Slot2, Slot3, assign};
        all.insert(all.end(), reads.begin(), reads.end());
        return Case{"totalizer " + kk + " sums " + std::to_string(sums), values, texts, all};
    };
    check("STATEOUTPONVAL1",
          {
              totalizer(1, 1, "TOTUNITMASS", 6, {"", "kgA"}, {"TOTASSIGN1", "TOTUNITMASS1", "SYSUNITARBITRARYMASS"}),
              totalizer(1, 2, "TOTUNITVOL", 2, {"", "|en|m³"}, {"TOTASSIGN1", "TOTASSIGN1", "TOTUNITVOL1"}),
              totalizer(1, 3, "TOTUNITSTDVOL", 3, {"", "|en|Scf"}, {"TOTASSIGN1", "TOTASSIGN1", "TOTUNITSTDVOL1"}),
              totalizer(2, 4, "TOTUNITSTDVOL", 0, {"", "|en|Nl"}, {"TOTASSIGN2", "TOTASSIGN2", "TOTUNITSTDVOL2"}),
              totalizer(3, 0, "TOTUNITSTDVOL", 4, {""}, {"TOTASSIGN3", "TOTASSIGN3", "TOTUNITSTDVOL3"}),
              {"temperature without text",
               {{assign, code(17)}, {"SYSUNITTEMPERATURE", code(4)}},
               {""},
               {Slot2, Slot3, assign, "SYSUNITTEMPERATURE"}},
              {"batching", {{assign, code(23)}}, {"", ""}, {Slot2, Slot3, assign}},
              {"pulse mode: invalid, with its unit",
               {{"PULSEFREQOUTPOPERATIONMODE1", code(0)}, {assign, code(8)}, {"SYSUNITVOLFLOW", code(10)}},
               {"", "|en|m³/h"}},
          });
}

// Code 20 selects totalizer 2 for output 2, which is set to sum mass with unit code 2, giving
// "|en|t". The totalizer is chosen by the code, not by the output's digit.
TEST_F(SwitchPoint, TheTotalizerFollowsTheCodeNotTheOutput) {
    slots(68, 68);
    set("STATEOUTPASSIGN2", 20);
    set("TOTASSIGN2", 1);
    set("TOTUNITMASS2", 2);
    EXPECT_EQ(units(recordAttrs("STATEOUTPOFFVAL2")), (Lines{"", "|en|t"}));

    slots(68, 255);  // output 2 gone: the empty text twice, the assignment not read
    const Lines calls = recordAttrs("STATEOUTPOFFVAL2");
    EXPECT_EQ(units(calls), (Lines{"", ""}));
    EXPECT_EQ(readsIn(calls), (Reads{Slot2, Slot3, Slot2, Slot3}));
}

}  // namespace
}  // namespace outputstest
