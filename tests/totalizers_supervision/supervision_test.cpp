// The supervision through DDDataModel: which errors the two selectors offer,
// the resets and function groups by access level, modules and options, the
// unit of the simulated value, and the calls of the operating hours and the
// condition texts.
#include <algorithm>

#include "subsystem.h"

namespace subsystem11 {
namespace {

using Supervision = Subsystem11Test;

// Returns a copy in ascending order. The selector tests append a case's extra entries to the fixed
// ones, so a result such as always + {20, 32, 61} has to be sorted before it can equal the
// ascending list that stored is expected to give.
Values sorted(Values v) {
    std::sort(v.begin(), v.end());
    return v;
}

// One selector case: the settings applied before the read, and the entries expected on top of the
// fixed set.
struct EntryCase {
    Settings settings;
    Values added;  // besides the entries every device offers
};

TEST_F(Supervision, TheSystemErrorSelectorFollowsAccessModulesOutputsAndDiagnostics) {
    // Fourteen entries are offered under every setting below. span includes both ends, as the
    // count of 17 in the troubleshooting test confirms, so span(43, 49) contributes seven entries.
    const Values always = Values{0, 19, 31} + span(43, 49) + Values{56, 60, 88, 89};
    const Settings empty = {
        {"HWBLOCKTABLEENTRY2", code(255)}, {"HWBLOCKTABLEENTRY3", code(255)}, {"HWBLOCKTABLEENTRY4", code(255)}};
    // Each case adds only what its own setting switches on. Code 255 in all three table entries
    // adds nothing, like the empty list. Access level 2 adds 1 to 17, and levels 1 and 3 add none.
    // Code 96 adds 20, 32 and 61 in entry 2 or 3, adds 21, 33 and 62 as well when both carry it,
    // and adds nothing in entry 4. Code 72 adds 76 for one entry and 77 for a second one. Code 76
    // counts only in entry 4.
    std::vector<EntryCase> cases = {
        {empty, {}},
        {{}, {}},
        {{{"HMISTATELOCKING", code(2)}}, span(1, 17)},
        {{{"HMISTATELOCKING", code(3)}}, {}},
        {{{"HMISTATELOCKING", code(1)}}, {}},
        {{{"HWBLOCKTABLEENTRY2", code(96)}, {"HWBLOCKTABLEENTRY3", code(68)}}, {20, 32, 61}},
        {{{"HWBLOCKTABLEENTRY3", code(96)}}, {20, 32, 61}},
        {{{"HWBLOCKTABLEENTRY2", code(96)}, {"HWBLOCKTABLEENTRY3", code(96)}}, {20, 21, 32, 33, 61, 62}},
        {{{"HWBLOCKTABLEENTRY4", code(96)}}, {}},
        {{{"HWBLOCKTABLEENTRY3", code(72)}}, {76}},
        {{{"HWBLOCKTABLEENTRY4", code(72)}}, {76}},
        {{{"HWBLOCKTABLEENTRY3", code(72)}, {"HWBLOCKTABLEENTRY4", code(72)}}, {76, 77}},
        {{{"HWBLOCKTABLEENTRY2", code(72)}, {"HWBLOCKTABLEENTRY4", code(72)}}, {76, 77}},
        {{{"HWBLOCKTABLEENTRY2", code(72)}, {"HWBLOCKTABLEENTRY3", code(72)}}, {76, 77}},
        {{{"HWBLOCKTABLEENTRY4", code(76)}}, {84}},
        {{{"HWBLOCKTABLEENTRY3", code(76)}}, {}},
        {{{"is_FreqAssign1", code(1)}}, {23, 35, 64}},
        {{{"is_FreqAssign1", code(2)}}, {}},
        {{{"is_FreqAssign2", code(1)}}, {24, 36, 65}},
        {{{"is_PulseAssign1", code(1)}}, {27, 39}},
        {{{"is_PulseAssign2", code(1)}}, {28, 40}},
        {{{"is_StateAssign1", code(1)}}, {72}},
        {{{"is_StateAssign2", code(1)}}, {73}},
        {{{"VERSIONINFOPCARDADVDIG", code(1)}, {"MAINTENANCEACQUSIITIONMODE", code(0)}}, {}},
        {{{"VERSIONINFOPCARDADVDIG", code(0)}, {"MAINTENANCEACQUSIITIONMODE", code(1)}}, {}},
    };
    // Entries 92 to 97 appear only when the diagnostics option is 1 together with acquisition mode
    // 1 or 2. The two cases above, each with one of the two at 0, add none.
    for (int mode : {1, 2})
        cases.push_back(
            {{{"VERSIONINFOPCARDADVDIG", code(1)}, {"MAINTENANCEACQUSIITIONMODE", code(mode)}}, span(92, 97)});
    for (const EntryCase& c : cases) {
        apply(c.settings);
        // The trace names only the last pair of a case, so a multi-setting case is identified by
        // its final setting.
        SCOPED_TRACE(c.settings.empty() ? "all Empty"
                                        : c.settings.back().first + " = " + c.settings.back().second.describe());
        EXPECT_EQ(stored("SUPERVISIONASSIGNSYSERROR"), sorted(always + c.added));
        // The upper bound stays 1106 whatever is offered. The settings change which entries are
        // stored, not the range of the type.
        EXPECT_EQ(attrs("SUPERVISIONASSIGNSYSERROR")["type"]["enumUpperBound"], 1106);
    }
}

TEST_F(Supervision, EachSystemErrorConditionIsReadWhereItsEntriesStand) {
    const std::string h2 = "HWBLOCKTABLEENTRY2", h3 = "HWBLOCKTABLEENTRY3", h4 = "HWBLOCKTABLEENTRY4";
    const Lines current = {h2, h3};  // second and third current output alike
    const Lines frequencyAndPulse = {"is_FreqAssign1", "is_FreqAssign2", "is_PulseAssign1", "is_PulseAssign2"};
    // Reads are listed in the order the attributes procedure makes them, repeats included. The
    // last table groups match the conditions above: entries 2, 3 and 4 singly for 76, each of the
    // three pairs for 77, and entry 4 alone for 84. The diagnostics option and its acquisition
    // mode come last.
    const Lines expected = Lines{"HMISTATELOCKING"} + current + current + frequencyAndPulse + current + current +
                           frequencyAndPulse + current + current +
                           Lines{"is_FreqAssign1", "is_FreqAssign2", "is_StateAssign1", "is_StateAssign2"} +
                           Lines{h2, h3, h4} + Lines{h2, h3, h3, h4, h2, h4} + Lines{h4} +
                           Lines{"VERSIONINFOPCARDADVDIG", "MAINTENANCEACQUSIITIONMODE"};
    EXPECT_EQ(readsOfAttrs("SUPERVISIONASSIGNSYSERROR"), expected);
    // The validity procedure reads nothing, so the selector's validity depends on no setting.
    EXPECT_EQ(readsOfValidity("SUPERVISIONASSIGNSYSERROR"), Lines{});
}

TEST_F(Supervision, TheProcessErrorSelectorOffersTheBatchErrorsWithTheBatchingOption) {
    // Ten entries: 0 and 6 through 14. Only the batching option at exactly 1 adds 4 and 5; 0, 2
    // and Empty add none.
    const Values always = Values{0} + span(6, 14);
    for (const auto& [option, added] :
         std::vector<std::pair<Variant, Values>>{{code(0), {}}, {Variant(), {}}, {code(2), {}}, {code(1), {4, 5}}}) {
        apply({{"VERSIONINFOPCARDBATCHFCT", option}});
        SCOPED_TRACE(option.describe());
        EXPECT_EQ(stored("SUPERVISIONASSIGNPROCERROR"), sorted(always + added));
        // The option is read exactly once, whatever its value.
        EXPECT_EQ(readsOfAttrs("SUPERVISIONASSIGNPROCERROR"), Lines{"VERSIONINFOPCARDBATCHFCT"});
        EXPECT_EQ(attrs("SUPERVISIONASSIGNPROCERROR")["type"]["enumUpperBound"], 19);
    }
    const json j = attrs("SUPERVISIONASSIGNPROCERROR");
    // Entries 8, 12 and 13 share one text.
    EXPECT_EQ(entryText(j, 8), entryText(j, 12));
    EXPECT_EQ(entryText(j, 8), entryText(j, 13));
}

TEST_F(Supervision, ACategoryIsValidWhileItsSelectorChoosesAnError) {
    for (const auto& [selector, category] : std::vector<std::pair<std::string, std::string>>{
             {"SUPERVISIONASSIGNSYSERROR", "SUPERVISIONCATEGORYSYSERROR"},
             {"SUPERVISIONASSIGNPROCERROR", "SUPERVISIONCATEGORYPROCERROR"}}) {
        for (const auto& [value, expected] : std::vector<std::pair<Variant, bool>>{
                 {code(0), false}, {Variant(), false}, {code(18), true}, {code(1), true}, {code(-3), true}}) {
            apply({{selector, value}});
            SCOPED_TRACE(category + " at " + value.describe());
            EXPECT_EQ(valid(category), expected);
            // The category's validity reads its own selector once and nothing else.
            EXPECT_EQ(readsOfValidity(category), Lines{selector});
        }
    }
}

TEST_F(Supervision, TheSystemResetOffersItsResetsByAccessLevel) {
    // Levels 0, 1 and Empty offer 0 and 1. Level 2 adds 3, and level 3 offers 0 to 7. Each list is
    // already ascending, so no sorting is needed.
    const std::vector<std::pair<Variant, Values>> cases = {
        {code(0), {0, 1}}, {code(1), {0, 1}}, {Variant(), {0, 1}}, {code(2), {0, 1, 3}}, {code(3), span(0, 7)}};
    for (const auto& [level, entries] : cases) {
        apply({{"HMISTATELOCKING", level}});
        SCOPED_TRACE(level.describe());
        EXPECT_EQ(stored("SUPERVISIONRST"), entries);
        // The level is read four times in every case.
        EXPECT_EQ(readsOfAttrs("SUPERVISIONRST"), Lines(4, "HMISTATELOCKING"));
        EXPECT_EQ(attrs("SUPERVISIONRST")["type"]["enumUpperBound"], 12);
    }
}

TEST_F(Supervision, TroubleshootingOffersTheFunctionGroupsTheDeviceCarries) {
    // 3 + 4 + 4 + 6 = 17 with inclusive spans. The assertion pins this count before any case
    // relies on it.
    const Values always = span(0, 2) + span(4, 7) + span(12, 15) + span(18, 23);
    ASSERT_EQ(always.size(), 17u);
    // Code 68 adds 8 in entry 2 or 3 but not in entry 4. Code 72 adds 9 once, even when two
    // entries carry it. Code 76 in entry 4 adds 10, and code 96 adds nothing. The density option
    // at 1 adds 3, the batching option adds 16, and the diagnostics option adds 17 only at 1, not
    // at 2.
    const std::vector<EntryCase> cases = {
        {{}, {}},
        {{{"HWBLOCKTABLEENTRY2", code(255)}, {"HWBLOCKTABLEENTRY3", code(255)}, {"HWBLOCKTABLEENTRY4", code(255)}}, {}},
        {{{"HWBLOCKTABLEENTRY3", code(68)}}, {8}},
        {{{"HWBLOCKTABLEENTRY2", code(68)}}, {8}},
        {{{"HWBLOCKTABLEENTRY4", code(68)}}, {}},
        {{{"HWBLOCKTABLEENTRY4", code(72)}}, {9}},
        {{{"HWBLOCKTABLEENTRY2", code(72)}, {"HWBLOCKTABLEENTRY3", code(72)}}, {9}},
        {{{"HWBLOCKTABLEENTRY4", code(76)}}, {10}},
        {{{"HWBLOCKTABLEENTRY2", code(96)}}, {}},
        {{{"VERSIONINFOPCARDDENSFCT", code(1)}}, {3}},
        {{{"VERSIONINFOPCARDBATCHFCT", code(1)}}, {16}},
        {{{"VERSIONINFOPCARDADVDIG", code(1)}}, {17}},
        {{{"VERSIONINFOPCARDADVDIG", code(2)}}, {}},
    };
    for (const EntryCase& c : cases) {
        apply(c.settings);
        SCOPED_TRACE(c.settings.empty() ? "all Empty"
                                        : c.settings.back().first + " = " + c.settings.back().second.describe());
        EXPECT_EQ(stored("SUPERVISIONRSTFCTBLOCKFAILURE"), sorted(always + c.added));
        EXPECT_EQ(attrs("SUPERVISIONRSTFCTBLOCKFAILURE")["type"]["enumUpperBound"], 86);
    }
    // The reads are checked once, after the loop, so they come from the last case. The density
    // option is read first, the table entries follow, and the batching and diagnostics options
    // close the list.
    const std::string h2 = "HWBLOCKTABLEENTRY2", h3 = "HWBLOCKTABLEENTRY3", h4 = "HWBLOCKTABLEENTRY4";
    EXPECT_EQ(readsOfAttrs("SUPERVISIONRSTFCTBLOCKFAILURE"),
              (Lines{"VERSIONINFOPCARDDENSFCT", h2, h3, h2, h3, h2, h3, h4, h2, h3, h3, h4, h2, h4, h4,
                     "VERSIONINFOPCARDBATCHFCT", "VERSIONINFOPCARDADVDIG"}));
}

// One simulation case: the measurand written, the unit settings, whether the simulated value is
// valid, and its expected unit text ("" for none).
struct SimulationCase {
    Variant measurand;
    Settings units;
    bool valid;
    std::string unit;
};

TEST_F(Supervision, TheSimulatedValueShowsTheSystemUnitOfTheMeasurand) {
    // Measurand 0 or Empty leaves the value invalid. Measurands 1 to 6 take the system unit of
    // mass flow, volume flow, standard volume flow, density, standard density and temperature in
    // that order. Measurand 7 is valid but shows no unit, even with a temperature unit set. Codes
    // 27, 85 and 20 show the arbitrary text, and codes 16 and 21 show none.
    const std::vector<SimulationCase> cases = {
        {code(0), {{"SYSUNITMASSFLOW", code(6)}}, false, ""},
        {Variant(), {{"SYSUNITMASSFLOW", code(6)}}, false, ""},
        {code(1), {{"SYSUNITMASSFLOW", code(6)}}, true, "|en|kg/h"},
        {code(1), {{"SYSUNITMASSFLOW", code(27)}, {"SYSUNITARBITRARYMASS", "kgX"}}, true, "kgX"},
        {code(2), {{"SYSUNITVOLFLOW", code(85)}, {"SYSUNITARBITRARYVOL", "gal"}}, true, "gal"},
        {code(2), {{"SYSUNITVOLFLOW", code(26)}}, true, "|en|Ml/h MEGA"},
        {code(3), {{"SYSUNITSTDVOLFLOW", code(16)}}, true, ""},
        {code(3), {{"SYSUNITSTDVOLFLOW", code(15)}}, true, "|en|Scf/d"},
        {code(4), {{"SYSUNITDENSITY", code(5)}}, true, "|en|SD4°C"},
        {code(4), {{"SYSUNITDENSITY", code(11)}}, true, "|en|lb/cf"},
        {code(4), {{"SYSUNITDENSITY", code(20)}, {"SYSUNITARBITRARYDENSITY", "g/L"}}, true, "g/L"},
        {code(4), {{"SYSUNITDENSITY", code(21)}}, true, ""},
        {code(5), {{"SYSUNITSTDDENSITY", code(4)}}, true, "|en|lb/Scf"},
        {code(6), {{"SYSUNITTEMPERATURE", code(2)}}, true, "|en|°F"},
        {code(7), {{"SYSUNITTEMPERATURE", code(2)}}, true, ""},
    };
    for (const SimulationCase& c : cases) {
        apply(c.units);
        host.setValue("SUPERVISIONSIMMEASVAR", c.measurand);
        // The trace names the measurand and only the first unit setting.
        SCOPED_TRACE(c.measurand.describe() + " " + c.units.front().first + " = " + c.units.front().second.describe());
        EXPECT_EQ(valid("SUPERVISIONSIMVAL"), c.valid);
        // units gives every unit text set, in order: "" first and then the chosen one, so a case
        // without a unit expects just "".
        EXPECT_EQ(units("SUPERVISIONSIMVAL"), (c.unit.empty() ? Lines{""} : Lines{"", c.unit}));
    }
    // At measurand 5 the attributes read the measurand twice and then only the standard density
    // unit.
    apply({{"SUPERVISIONSIMMEASVAR", code(5)}});
    EXPECT_EQ(readsOfAttrs("SUPERVISIONSIMVAL"),
              (Lines{"SUPERVISIONSIMMEASVAR", "SUPERVISIONSIMMEASVAR", "SYSUNITSTDDENSITY"}));
}

TEST_F(Supervision, OperatingHoursAreShownAtServiceAccessScaledAfterTheirRange) {
    // The operating hours are invalid at levels 0, 1 and 3 and become valid only at level 2.
    for (int level : {0, 1, 3}) {
        apply({{"HMISTATELOCKING", code(level)}});
        EXPECT_FALSE(valid("SUPERVISIONOPERATIONHOURS")) << level;
    }
    apply({{"HMISTATELOCKING", code(2)}});
    const std::string n = "SUPERVISIONOPERATIONHOURS";
    // At level 2 the validity is set, the level is read once, and the validity is set again. Then
    // follow classes 2 and 9, the label, read-only handling and the fixed unit hr. A new FLOAT
    // type gets six decimals, a range of 0 to 1e21 and a scaling factor.
    const Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + read(1, "HMISTATELOCKING", "Integer 2") +
        Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2, 9}) +
        Lines{var(n) + ".SetLabel(\"|en|OPERATION HOURS|de|BETRIEBSSTUNDEN|fr|TEMPS DE FONCTI.|it|ORE DI LAVORO\")"} +
        handling(n, {1}) + Lines{var(n) + ".SetConstantUnit(\"|en|hr\")", "new Type#1", var(n) + ".SetType(Type#1)"} +
        onType(n, "Type#1", {"SetTypeCode(0)"}) + numericDefaults(n, "Type#1") +
        onType(n, "Type#1",
               {"SetDisplayFormat(\"7.6f\")", "SetEditFormat(\"7.6f\")", "SetMinValue(0, Integer 0)",
                "SetMaxValue(0, Double 1e+21)", "SetScalingFactor(Double 0.00027778)"});
    EXPECT_EQ(recordAttrs(n), expected);
    // The dumped type reports the same factor that SetScalingFactor received.
    EXPECT_EQ(attrs(n)["type"]["scaling"], 0.00027778);
}

TEST_F(Supervision, AConditionTextIsAReadOnlyTextOf17Characters) {
    const std::string n = "SUPERVISIONPREVIOUSSYSCONDSTRING";
    // A text type creates no new type object, unlike the FLOAT above. Type code 7 and size 17 go
    // straight onto Type#1, and only class 2 is set.
    const Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|PREV.SYS.COND|de|ALT.SYST.ZUST|fr|DEFAUTS PREC.|it|COND.SIST.PREC.\")"} +
        handling(n, {1}) + onType(n, "Type#1", {"SetTypeCode(7)", "SetSize(17)"});
    EXPECT_EQ(recordAttrs(n), expected);
}

}  // namespace
}  // namespace subsystem11
