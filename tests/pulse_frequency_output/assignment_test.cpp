// What drives each output: the entries each assignment list offers under the
// device's options, density function, diagnostics, totalizers, batching
// recipes and access level; the texts that are easy to get wrong; what the
// entry conditions read.
#include <algorithm>
#include <array>

#include "outputs.h"

namespace outputstest {
namespace {

using nlohmann::json;
using Assignment = Outputs;
using Values = std::vector<int>;

// Joins expected lists end to end, keeping order, because entries are compared in storing order.
Values operator+(Values a, const Values& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Inclusive at both ends, so range(51, 56) has six values; first greater than last gives an empty
// list.
Values range(int first, int last) {
    Values values;
    for (int v = first; v <= last; ++v) values.push_back(v);
    return values;
}

// Device settings for one case, all zero except access level 1. totalizers feed TOTASSIGN1 to 3
// and stages feed BATCHINGBATCHSTAGES1 to 6. The tests build these with designated initializers,
// which must follow declaration order, so reordering the fields breaks those initializers.
struct Options {
    int epd = 0, density = 0, function = 0, mode = 0, batching = 0, level = 1, diagnostics = 0, acquisition = 0;
    std::array<int, 3> totalizers = {0, 0, 0};
    std::array<int, 6> stages = {0, 0, 0, 0, 0, 0};
};

// Clears the host first so that no value from an earlier case leaks in. Every field is then
// written on each call, including zeros.
void apply(hostlib::Host& host, const Options& o) {
    host.clearValues();
    host.setValue("PROCPARAEPD", code(o.epd));
    host.setValue("VERSIONINFOPCARDDENSFCT", code(o.density));
    host.setValue("DENSITYPARADENSFUNCTIONASSIGN", code(o.function));
    host.setValue("DENSITYPARAFLEXDENSMODE", code(o.mode));
    host.setValue("VERSIONINFOPCARDBATCHFCT", code(o.batching));
    host.setValue("HMISTATELOCKING", code(o.level));
    host.setValue("VERSIONINFOPCARDADVDIG", code(o.diagnostics));
    host.setValue("MAINTENANCEACQUSIITIONMODE", code(o.acquisition));
    for (int k = 1; k <= 3; ++k) host.setValue(numbered("TOTASSIGN", k), code(o.totalizers[k - 1]));
    for (int r = 1; r <= 6; ++r) host.setValue(numbered("BATCHINGBATCHSTAGES", r), code(o.stages[r - 1]));
}

struct FlowCase {
    std::string name;
    Options options;
    // Only the entries that depend on the case; the tests prepend the entries every list always
    // offers.
    Values pulse, frequency;  // after the unconditional entries
};

// Density entries need both the density option and a function. Flexible modes 0 and 2 add mass
// entries, 1 and 3 add volume entries, and 4 and 5 add only 28. Concentration functions 2 to 8 add
// entry 19 + function, so function 5 adds 24. Diagnostics add 51 to 56 only when acquisition is
// nonzero.
TEST_F(Assignment, PulseAndFrequencyListsFollowTheDensityFunctionAndDiagnostics) {
    const Values deviations = range(51, 56);
    std::vector<FlowCase> cases = {
        {"no option", {.function = 1, .mode = 0}, {}, {}},
        {"option without function", {.density = 1}, {}, {}},
        {"two fluids", {.density = 1, .function = 1}, {11, 13, 15, 16, 18, 20}, range(11, 20)},
        {"flexible, other 3D", {.density = 1, .function = 9, .mode = 4}, {}, {28}},
        {"flexible, other 2D", {.density = 1, .function = 9, .mode = 5}, {}, {28}},
        {"diagnostics, acquisition off", {.diagnostics = 1}, {}, {}},
        {"acquisition without diagnostics", {.acquisition = 1}, {}, {}},
    };
    for (int mode : {0, 2})
        cases.push_back({"flexible mass", {.density = 1, .function = 9, .mode = mode}, {11, 16}, {11, 12, 16, 17, 28}});
    for (int mode : {1, 3})
        cases.push_back(
            {"flexible volume", {.density = 1, .function = 9, .mode = mode}, {13, 18}, {13, 14, 18, 19, 28}});
    for (int acquisition : {1, 2})
        cases.push_back({"diagnostics", {.diagnostics = 1, .acquisition = acquisition}, {}, deviations});
    for (int function = 2; function <= 8; ++function) {
        cases.push_back({"concentration", {.density = 1, .function = function}, {}, {19 + function}});
        cases.push_back({"concentration without option", {.function = function}, {}, {}});
    }

    for (const FlowCase& c : cases) {
        apply(host, c.options);
        for (int n : {1, 2}) {
            SCOPED_TRACE(c.name + " " + std::to_string(c.options.function) + ", output " + std::to_string(n));
            const Lines pulse = recordAttrs(numbered("PULSEOUTPASSIGN", n));
            EXPECT_EQ(storedEntries(pulse), Values({0, 2, 5, 6}) + c.pulse);
            // The upper bound is set exactly once per list, whatever entries are offered.
            EXPECT_EQ(std::count(pulse.begin(), pulse.end(), "Type#1.SetEnumUpperBound(93)"), 1);
            const Lines frequency = recordAttrs(numbered("FREQOUTPASSIGN", n));
            EXPECT_EQ(storedEntries(frequency), Values({0, 2, 5, 6, 7, 8, 9}) + c.frequency);
            EXPECT_EQ(std::count(frequency.begin(), frequency.end(), "Type#1.SetEnumUpperBound(349)"), 1);
        }
    }
}

struct StatusCase {
    std::string name;
    Options options;
    Values offered;  // in storing order
};

TEST_F(Assignment, TheStatusListFollowsOptionsTotalizersRecipesAndAccess) {
    // Empty pipe detection inserts 5 between 4 and 6, so its row spells out the whole list rather
    // than appending to base.
    const Values base = {0, 1, 2, 3, 4, 6, 7, 8, 14, 15, 16, 17}, batch = range(25, 28);
    const Options batching{.batching = 1, .level = 2};
    // Copies the batching options, then sets the access level and the stage count of the fourth
    // recipe only.
    auto recipe4 = [&](int stages, int level) {
        Options o = batching;
        o.level = level;
        o.stages[3] = stages;
        return o;
    };
    // Totalizer k, when assigned, adds 18 + k. Batching with access level 2 adds 23 for a recipe
    // with stages set to 1, and 23 and 24 for stages set to 2; other levels keep only 25 to 28.
    // Stage counts without the batching option add nothing.
    const std::vector<StatusCase> cases = {
        {"nothing", {}, base},
        {"empty pipe detection", {.epd = 1}, Values{0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 17}},
        {"totalizer 2", {.totalizers = {0, 4, 0}}, base + Values{20}},
        {"all totalizers", {.totalizers = {1, 2, 3}}, base + Values{19, 20, 21}},
        {"two stages", recipe4(1, 2), base + Values{23} + batch},
        {"three stages", recipe4(2, 2), base + Values{23, 24} + batch},
        {"three stages, administrator", recipe4(2, 3), base + batch},
        {"three stages, customer", recipe4(2, 1), base + batch},
        {"stages without the option", {.level = 2, .stages = {2, 2, 2, 2, 2, 2}}, base},
        {"two fluids", {.density = 1, .function = 1}, base + range(30, 39)},
        {"API", {.density = 1, .function = 5}, base + Values{43}},
        {"other concentration", {.density = 1, .function = 9, .mode = 4}, base + Values{47}},
        {"flexible mass", {.density = 1, .function = 9, .mode = 2}, base + Values{30, 31, 35, 36, 47}},
        {"diagnostics", {.diagnostics = 1, .acquisition = 2}, base + range(84, 89)},
        {"diagnostics, acquisition off", {.diagnostics = 1}, base},
    };
    for (const StatusCase& c : cases) {
        apply(host, c.options);
        for (int n : {1, 2}) {
            SCOPED_TRACE(c.name + ", output " + std::to_string(n));
            const Lines calls = recordAttrs(numbered("STATEOUTPASSIGN", n));
            EXPECT_EQ(storedEntries(calls), c.offered);
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "Type#1.SetEnumUpperBound(788)"), 1);
        }
    }
}

TEST_F(Assignment, TheValveConditionReadsEveryRecipeThenOptionThenAccess) {
    apply(host, Options{});
    // The host value names read while the second status output is recorded, in read order. With
    // every option off, the valve conditions still read all six recipes before the option and
    // access level.
    std::vector<std::string> reads = readsIn(recordAttrs("STATEOUTPASSIGN2"));
    std::vector<std::string> valve;
    for (int r = 1; r <= 6; ++r) valve.push_back(numbered("BATCHINGBATCHSTAGES", r));
    valve.push_back("VERSIONINFOPCARDBATCHFCT");
    valve.push_back("HMISTATELOCKING");
    const std::vector<std::string> expected = {"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3", "PROCPARAEPD",
                                               "TOTASSIGN1",         "TOTASSIGN2",         "TOTASSIGN3"};
    // Checks that at least the fixed, valve and batching reads were recorded.
    ASSERT_GE(reads.size(), expected.size() + 2 * valve.size() + 1);
    EXPECT_EQ(std::vector<std::string>(reads.begin(), reads.begin() + 6), expected);
    EXPECT_EQ(std::vector<std::string>(reads.begin() + 6, reads.begin() + 14), valve);   // valve 2
    EXPECT_EQ(std::vector<std::string>(reads.begin() + 14, reads.begin() + 22), valve);  // valve 3
    EXPECT_EQ(reads[22], "VERSIONINFOPCARDBATCHFCT");                                    // batching
    // the mass condition: the flexible mode twice, the function twice, the option
    EXPECT_EQ(
        std::vector<std::string>(reads.begin() + 23, reads.begin() + 28),
        (std::vector<std::string>{"DENSITYPARAFLEXDENSMODE", "DENSITYPARAFLEXDENSMODE", "DENSITYPARADENSFUNCTIONASSIGN",
                                  "DENSITYPARADENSFUNCTIONASSIGN", "VERSIONINFOPCARDDENSFCT"}));
}

// Functions 3 and 4 store the same text at their entries 22 and 23. The diagnostics and totalizer
// texts list their languages in differing orders and keep non-ASCII letters, so whole strings are
// compared byte for byte.
TEST_F(Assignment, TextsAreStoredExactlyAsQuoted) {
    for (int function : {3, 4}) {
        apply(host, Options{.density = 1, .function = function});
        EXPECT_EQ(description("FREQOUTPASSIGN1", 19 + function), "|en|øBAUME");
    }
    apply(host, Options{.diagnostics = 1, .acquisition = 1});
    EXPECT_EQ(description("FREQOUTPASSIGN1", 56),
              "|it|DEV.SENS.EL.DIN|en|EL.DYN.SENS.DEV.|de|ABW.EL.DY.SENSOR|fr|EL.DYN.SENS.DEV.");

    apply(host, Options{.diagnostics = 1, .acquisition = 1, .totalizers = {1, 1, 1}});
    EXPECT_EQ(description("STATEOUTPASSIGN2", 2),
              "|en|FAULT MESSAGE|de|STöRMELDUNG|fr|MESSAGE DEFAUT|it|MESSAGGIO GUASTO");
    EXPECT_EQ(description("STATEOUTPASSIGN2", 4),
              "|en|FAULT & NOTICE|de|STöR&HINWEISMELD|fr|DEFAUT / AVERT.|it|GUASTO & INDICAZ");
    // Totalizer k's limit text sits at entry 18 + k, with k's digit appended in every language.
    for (int k = 1; k <= 3; ++k) {
        const std::string d = std::to_string(k);
        EXPECT_EQ(description("STATEOUTPASSIGN2", 18 + k), "|en|LIMIT TOTALIZER" + d + "|de|GRENZWERT ZÄHL." + d +
                                                               "|fr|SEUIL TOTALISAT" + d + "|it|LIMITE TOTALIZ." + d);
    }
    EXPECT_EQ(description("STATEOUTPASSIGN2", 88),
              "|en|LIM.T.DAMP.DEV.|de|GRENZ.ABW.ROHRDÄ|fr|LIM.T.DAMP.DEV.|it|LIM.DEV. T.DAMP.");
}

}  // namespace
}  // namespace outputstest
