// The recipe configuration through DDDataModel: which recipe's variables are
// valid, the assignments and stages each computation offers, the selector's
// entries and the recipe quantity unit.
#include "fixture.h"
#include "items/batching/recipe.h"

namespace batchingtest {
namespace {

using identitytest::readsIn;
using identitytest::span;
using Values = std::vector<int>;

// Wraps an int as a 16-bit Variant.
Variant code(int value) { return valueOf(value); }

class Configuration : public RecipeTest {
protected:
    void expectRecipe(int n, Code option, int selector, int assignment, int compensation);
};

// Recipe n's variables under these settings; the other recipes hold the
// opposite assignment and compensation, so that reading one of them shows.
void Configuration::expectRecipe(int n, Code option, int selector, int assignment, int compensation) {
    // Cleared values keep one combination from leaking into the next.
    host.clearValues();
    setCode("VERSIONINFOPCARDBATCHFCT", option);
    set("BATCHINGBATCHSELECTOR", selector);
    // Every other recipe holds 5 minus the assignment and 3 minus the compensation, which swaps 0
    // and 5 and swaps 0 and 3. Reading the wrong recipe's variables therefore changes the outcome.
    for (int k = 1; k <= Recipes; ++k) {
        set(member("BATCHINGASSIGN", k), k == n ? assignment : 5 - assignment);
        set(member("BATCHINGCOMPENSATIONMODE", k), k == n ? compensation : 3 - compensation);
    }
    SCOPED_TRACE("option " + describe(option) + ", selector " + std::to_string(selector) + ", assignment " +
                 std::to_string(assignment) + ", compensation " + std::to_string(compensation));
    // An empty option is not equal to 1, so only option 1 with selector n-1 selects recipe n.
    const bool selected = option == 1 && selector == n - 1;
    for (const Family& f : families) {
        // For example, a Compensating family with assignment 5 and compensation 0 is invalid even
        // when its recipe is selected.
        const bool valid = selected && (f.gate == Gate::Selected || assignment != 0) &&
                           (f.gate != Gate::Compensating || compensation != 0);
        expectValid(member(f.prefix, n), valid);
    }
    // The selector's validity depends only on the option.
    expectValid("BATCHINGBATCHSELECTOR", option == 1);
}

TEST_F(Configuration, OnlyTheSelectedRecipesVariablesAreValidAsItsAssignmentAndCompensationAllow) {
    // Four options, eight selectors from -1 to 6, two assignments, two compensations and six
    // recipes give 768 expectRecipe calls. Each call checks every family and the selector.
    for (Code option : {Code(0), Code(1), Code(2), Code()})
        for (int selector = -1; selector <= Recipes; ++selector)
            for (int assignment : {0, 5})
                for (int compensation : {0, 3})
                    for (int n = 1; n <= Recipes; ++n) expectRecipe(n, option, selector, assignment, compensation);
}

TEST_F(Configuration, ValidityReadsOptionSelectorAssignmentAndCompensationInThisOrder) {
    const Lines selected = {"VERSIONINFOPCARDBATCHFCT", "BATCHINGBATCHSELECTOR"};
    // Families gated by assignment also read recipe 4's assignment, and compensating ones then
    // read its compensation.
    const Lines gate = selected + Lines{"BATCHINGASSIGN4"};
    const std::map<Gate, Lines> expected = {
        {Gate::Selected, selected}, {Gate::Assigned, gate}, {Gate::Compensating, gate + Lines{"BATCHINGCOMPENSATIONMODE4"}}};
    for (const Family& f : families) {
        const std::string name = member(f.prefix, 4);
        const Lines reads = expected.at(f.gate);
        EXPECT_EQ(validityReads(name), reads) << name;
        const Lines ofAttrs = readsIn(recordAttrs(name));
        // The attribute computation must begin with the same reads as the validity on its own,
        // compared over the shorter of the two lengths.
        EXPECT_EQ(Lines(ofAttrs.begin(), ofAttrs.begin() + std::min(ofAttrs.size(), reads.size())), reads) << name;
    }
    EXPECT_EQ(validityReads("BATCHINGBATCHSELECTOR"), Lines{"VERSIONINFOPCARDBATCHFCT"});
}

struct DensityCase {
    Code option, function, mode;
    Values offered;
};

TEST_F(Configuration, AssignmentsOfferTargetAndCarrierFlowsByTheDensityFunction) {
    // Codes 0, 2, 5 and 6 are offered in every case. Only option 1 adds further codes, according
    // to the density function and mode.
    const Values base = {0, 2, 5, 6};
    std::vector<DensityCase> cases = {
        {1, 1, Code(), base + Values{7, 8, 9, 10, 11, 12}},
        {1, 9, 0, base + Values{7, 10}},
        {1, 9, 2, base + Values{7, 10}},
        {1, 9, 1, base + Values{8, 11}},
        {1, 9, 3, base + Values{8, 11}},
        {1, 9, 4, base},
        {1, 9, 5, base},
        {2, 1, 0, base},
        {Code(), 1, 0, base},
    };
    // Option 0 offers only the base codes for every mode.
    for (int mode = 0; mode <= 5; ++mode) cases.push_back({0, 9, mode, base});
    for (int mode : {0, 3, 5}) cases.push_back({1, 1, mode, base + Values{7, 8, 9, 10, 11, 12}});
    // Functions other than 1 and 9 add nothing.
    for (int function : {0, 2, 3, 4, 5, 6, 7, 8}) cases.push_back({1, function, 0, base});
    for (const DensityCase& c : cases) {
        host.clearValues();
        setCode("VERSIONINFOPCARDDENSFCT", c.option);
        setCode("DENSITYPARADENSFUNCTIONASSIGN", c.function);
        setCode("DENSITYPARAFLEXDENSMODE", c.mode);
        for (int n = 1; n <= Recipes; ++n) {
            const std::string name = member("BATCHINGASSIGN", n);
            SCOPED_TRACE(name + " option " + describe(c.option) + " function " + describe(c.function) + " mode " +
                         describe(c.mode));
            EXPECT_EQ(entries(name), c.offered);
            // The upper bound stays 57 whatever entries are offered.
            EXPECT_EQ(fresh(name)["type"]["enumUpperBound"], 57);
        }
    }
}

TEST_F(Configuration, EachConditionalAssignmentEntryReadsItsOwnCondition) {
    const std::string mode = "DENSITYPARAFLEXDENSMODE", function = "DENSITYPARADENSFUNCTIONASSIGN",
                      option = "VERSIONINFOPCARDDENSFCT";
    // Expected reads of one flow group as the conditional entries evaluate them, followed by the
    // corrected group.
    const Lines flows = {mode, mode, function, function, option}, corrected = {option, function};
    const Lines gate = {"VERSIONINFOPCARDBATCHFCT", "BATCHINGBATCHSELECTOR"};
    // After the gate, groups come in entry order: two flow groups and one corrected group,
    // repeated twice.
    EXPECT_EQ(readsIn(recordAttrs("BATCHINGASSIGN5")), gate + flows + flows + corrected + flows + flows + corrected);
}

// At least two relay modules offer two stages; three stages need service
// access and an output for each valve: at most two relay outputs, and a
// pulse/frequency/status output for each such module in slot 2 or 3.
TEST_F(Configuration, StagesFollowTheSwitchingOutputsAndTheAccessLevel) {
    // Code 72 counts as a relay in slots 2 to 4. Code 68 adds a pulse output only in slots 2 and
    // 3. The remaining codes, including empty, count as neither.
    const std::vector<Code> codes = {72, 68, 96, 76, 255, Code()};
    for (Code s2 : codes)
        for (Code s3 : codes)
            for (Code s4 : codes)
                for (int access = 0; access <= 3; ++access) {
                    host.clearValues();
                    setCode("HWBLOCKTABLEENTRY2", s2);
                    setCode("HWBLOCKTABLEENTRY3", s3);
                    setCode("HWBLOCKTABLEENTRY4", s4);
                    set("HMISTATELOCKING", access);
                    const int relays = (s2 == 72) + (s3 == 72) + (s4 == 72);
                    const int pulseOutputs = (s2 == 68) + (s3 == 68);
                    Values offered = {0};
                    if (relays >= 2) offered.push_back(1);
                    // For example, slots 68, 72, 72 with access 2 give two relays and one pulse
                    // output, so codes 0, 1 and 2 are offered. Slots 72, 72, 68 give 0 and 1,
                    // because slot 4 adds no pulse output.
                    if (access == 2 && std::min(relays, 2) + pulseOutputs >= 3) offered.push_back(2);
                    SCOPED_TRACE("slots " + describe(s2) + ", " + describe(s3) + ", " + describe(s4) + " access " +
                                 std::to_string(access));
                    EXPECT_EQ(entries("BATCHINGBATCHSTAGES3"), offered);
                }
    // The upper bound is 3 for every recipe's stages variable.
    EXPECT_EQ(fresh("BATCHINGBATCHSTAGES6")["type"]["enumUpperBound"], 3);
}

TEST_F(Configuration, StageEntriesReadTheSlotsThenTheAccessLevel) {
    const std::string s2 = "HWBLOCKTABLEENTRY2", s3 = "HWBLOCKTABLEENTRY3", s4 = "HWBLOCKTABLEENTRY4";
    const Lines twoRelays = {s2, s3, s3, s4, s2, s4};
    const Lines gate = {"VERSIONINFOPCARDBATCHFCT", "BATCHINGBATCHSELECTOR", "BATCHINGASSIGN2"};
    // Reads of the three-valve check follow the two-relay check, and the access level is read
    // last.
    const Lines threeValves = twoRelays + Lines{s2, s3, s4, s2, s3};
    EXPECT_EQ(readsIn(recordAttrs("BATCHINGBATCHSTAGES2")), gate + twoRelays + threeValves + Lines{"HMISTATELOCKING"});
}

TEST_F(Configuration, TheSelectorOffersAllSixRecipesUnderTheirCurrentNames) {
    // Names include a duplicate, an empty text, an absent value and untrimmed spaces. An absent
    // name is shown as an empty description.
    const std::vector<Variant> names = {Variant(Text("MILK")), Variant(Text("")), Variant(Text("MILK")),
                                        Variant(Text("cream   ")), Variant(), Variant(Text("|de|X"))};
    for (int n = 1; n <= Recipes; ++n) host.setValue(member("BATCHINGBATCHNAME", n), names[n - 1]);
    for (int option : {0, 1}) {
        set("VERSIONINFOPCARDBATCHFCT", option);
        const json selector = fresh("BATCHINGBATCHSELECTOR");
        // Six entries, 0 to 5, with the option either off or on.
        EXPECT_EQ(selector["type"]["enumUpperBound"], 5);
        EXPECT_EQ(selector["type"]["enum"], json::parse(R"([
            {"value": 0, "description": "MILK", "help": ""}, {"value": 1, "description": "", "help": ""},
            {"value": 2, "description": "MILK", "help": ""}, {"value": 3, "description": "cream   ", "help": ""},
            {"value": 4, "description": "", "help": ""}, {"value": 5, "description": "|de|X", "help": ""}])"));
        // Before an edit the selector reads every recipe name, and afterwards it runs the update
        // notice.
        EXPECT_EQ(selector["actions"],
                  json::parse(R"({"preEdit": ["rd_BATCHINGBATCHNAME1", "rd_BATCHINGBATCHNAME2", "rd_BATCHINGBATCHNAME3",
                                   "rd_BATCHINGBATCHNAME4", "rd_BATCHINGBATCHNAME5", "rd_BATCHINGBATCHNAME6"],
                                  "postEdit": ["give_update_notice"]})"));
    }
    // A renamed recipe shows at the next computation.
    host.setValue("BATCHINGBATCHNAME2", Variant(Text("WATER")));
    // The description is rebuilt from the current name rather than kept from an earlier
    // computation.
    EXPECT_EQ(fresh("BATCHINGBATCHSELECTOR")["type"]["enum"][1]["description"], "WATER");
}

struct UnitCase {
    int assignment;
    std::string unitVariable;  // set to code; the other unit variables hold 2
    Variant code;
    std::optional<std::string> text;
    Lines reads;  // after the assignment
};

const std::string Mass = "SYSUNITMASS", Vol = "SYSUNITVOL", StdVol = "SYSUNITSTDVOL";

// Assignments 0, 1, 3, 4 and 13 select no unit variable, so they read nothing further and give no
// text.
const std::vector<UnitCase> unitCases = {
    {2, Mass, code(1), "|en|kg", {Mass}},
    {7, Mass, code(1), "|en|kg", {Mass}},
    {10, Mass, code(1), "|en|kg", {Mass}},
    {2, Mass, code(3), "|en|oz (US)", {Mass}},
    {10, Mass, code(6), "lbs ", {Mass, "SYSUNITARBITRARYMASS"}},
    {2, Mass, code(7), std::nullopt, {Mass}},
    {5, Vol, code(0), "|en|cm³", {Vol}},
    {11, Vol, code(10), "|en|oz f", {Vol}},
    {8, Vol, code(20), "|en|imp.bbl PETROCH.", {Vol}},
    {5, Vol, code(21), "", {Vol, "SYSUNITARBITRARYVOL"}},
    {5, Vol, code(22), std::nullopt, {Vol}},
    {6, StdVol, code(0), "|en|Nl", {StdVol}},
    {9, StdVol, code(3), "|en|Scf", {StdVol}},
    {12, StdVol, code(1), "|en|Nm³", {StdVol}},
    {9, StdVol, code(4), std::nullopt, {StdVol}},
    {0, Mass, code(1), std::nullopt, {}},
    {1, Mass, code(1), std::nullopt, {}},
    {3, Vol, code(1), std::nullopt, {}},
    {4, StdVol, code(1), std::nullopt, {}},
    {13, Mass, code(1), std::nullopt, {}},
};

// Every unit variable holds 2 except the one under test, which holds the case's code.
void setUnits(hostlib::Host& host, const UnitCase& c, int n) {
    host.clearValues();
    for (const std::string& unit : {Mass, Vol, StdVol}) host.setValue(unit, code(2));
    host.setValue(c.unitVariable, c.code);
    host.setValue("SYSUNITARBITRARYMASS", Variant(Text("lbs ")));
    host.setValue("SYSUNITARBITRARYVOL", Variant(Text("")));
    host.setValue(member("BATCHINGASSIGN", n), code(c.assignment));
}

std::string describe(const UnitCase& c) {
    return "assignment " + std::to_string(c.assignment) + ", " + c.unitVariable + " " + c.code.describe();
}

TEST_F(Configuration, QuantitiesShowTheUnitOfTheAssignmentWhateverTheInputFormat) {
    for (const UnitCase& c : unitCases) {
        for (int n : {1, 6}) {
            setUnits(host, c, n);
            set(member("BATCHINGINPUTFORMAT", n), 1);
            SCOPED_TRACE("recipe " + std::to_string(n) + ", " + describe(c));
            for (const std::string family : {"BATCHINGBATCHQTY", "BATCHINGCOMPENSATIONQTY"}) {
                const std::string name = member(family, n);
                // Each computation records the empty unit and then the chosen text, if any.
                EXPECT_EQ(units(name), (c.text ? Lines{"", *c.text} : Lines{""})) << name;
                // The gate reads option, selector and assignment; the unit the assignment once more.
                const Lines reads = readsIn(recordAttrs(name));
                // The first three reads are the gate. After them comes the assignment again, then
                // the unit reads.
                EXPECT_EQ(Lines(reads.begin() + 3, reads.end()), Lines{member("BATCHINGASSIGN", n)} + c.reads) << name;
            }
        }
    }
}

TEST_F(Configuration, PercentInputGivesPercentBeforeReadingTheAssignment) {
    auto unitOf = [&](int n, bool percent) {
        std::optional<Text> text;
        // Calls the unit rule directly and records only its host reads.
        const Lines lines = record([&] { text = dd::batching::RecipeQuantityUnit(kernel.get(), n, percent); });
        return std::make_pair(text ? std::optional<std::string>(text->str()) : std::nullopt, readsIn(lines));
    };
    for (const UnitCase& c : unitCases) {
        setUnits(host, c, 3);
        SCOPED_TRACE(describe(c));
        const auto without = unitOf(3, false);
        const auto expected = std::make_pair(c.text, Lines{"BATCHINGASSIGN3"} + c.reads);
        EXPECT_EQ(without, expected);
        // Formats 1, 2 and -1 give percent after reading only the input format.
        for (const Variant& format : {code(1), code(2), code(-1)}) {
            host.setValue("BATCHINGINPUTFORMAT3", format);
            const auto percent = std::make_pair(std::optional<std::string>("|en|%"), Lines{"BATCHINGINPUTFORMAT3"});
            EXPECT_EQ(unitOf(3, true), percent);
        }
        // Format 0 or an absent format falls back to the assignment's unit, after the format read.
        for (const Variant& format : {code(0), Variant()}) {
            host.setValue("BATCHINGINPUTFORMAT3", format);
            const auto ofAssignment = std::make_pair(without.first, Lines{"BATCHINGINPUTFORMAT3"} + without.second);
            EXPECT_EQ(unitOf(3, true), ofAssignment);
        }
    }
}

}  // namespace
}  // namespace batchingtest
