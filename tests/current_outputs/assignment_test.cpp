// The assignment of the current outputs: which quantities each access level,
// option and density function offers, every text of the list, and what its
// groups read.
#include <map>

#include "outputs.h"

namespace identitytest {
namespace {

using nlohmann::json;
using Assignment = IdentityTest;

// Checks the enumeration built for the CURROUTPASSIGN variables of outputs 1 to 3. It covers the
// entries stored under every setting, the entries each group of settings adds, the text and empty
// help of every entry, and the order in which the group conditions are read. apply clears the host
// before writing a case's options, so each case starts from only its own settings. The list below
// holds the entries stored first under every setting, in storing order.
const std::vector<int> unconditional = {0, 2, 5, 6, 7, 8, 9};

// Settings of one case. A member left out keeps its default, so {.level = 3} means access level 3
// with every option, function, mode, batching and diagnostics value at 0.
struct Options {
    int level = 1, density = 0, function = 0, mode = 0, batching = 0, diagnostics = 0, acquisition = 0;
};

struct Case {
    std::string name;
    Options options;
    std::vector<int> offered;  // after the unconditional entries, in storing order
};

// Both slot codes are 96, which by the availability rules fits outputs 2 and 3, so all three
// assignment variables are valid. Clearing first keeps a value from an earlier case from adding
// entries to a later one.
void apply(hostlib::Host& host, const Options& o) {
    host.clearValues();
    host.setValue("HMISTATELOCKING", code(o.level));
    host.setValue("VERSIONINFOPCARDDENSFCT", code(o.density));
    host.setValue("DENSITYPARADENSFUNCTIONASSIGN", code(o.function));
    host.setValue("DENSITYPARAFLEXDENSMODE", code(o.mode));
    host.setValue("VERSIONINFOPCARDBATCHFCT", code(o.batching));
    host.setValue("VERSIONINFOPCARDADVDIG", code(o.diagnostics));
    host.setValue("MAINTENANCEACQUSIITIONMODE", code(o.acquisition));
    host.setValue("HWBLOCKTABLEENTRY2", code(96));
    host.setValue("HWBLOCKTABLEENTRY3", code(96));
}

// Each case lists only what its settings add, and the unconditional entries are put in front at
// the check. The density option and a function are needed together. Diagnostics needs acquisition
// mode 1 or 2 beside it. Access level 3 adds 11, while level 2 adds nothing.
TEST_F(Assignment, EachOutputOffersTheQuantitiesItsConditionsAllow) {
    const std::vector<int> mass = {12, 13, 17, 18}, volume = {14, 15, 19, 20};
    // The last case turns every group on: the 7 unconditional entries plus the 19 listed give the
    // 26 its name refers to.
    std::vector<Case> cases = {
        {"nothing on", {}, {}},
        {"service access", {.level = 2}, {}},
        {"administrator access", {.level = 3}, {11}},
        {"density function without the option", {.function = 1}, {}},
        {"option without a function", {.density = 1}, {}},
        {"two fluids", {.density = 1, .function = 1}, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {"flexible, unknown mode", {.density = 1, .function = 9, .mode = 6}, {}},
        {"batching", {.batching = 1}, {52, 53}},
        {"diagnostics without acquisition", {.diagnostics = 1}, {}},
        {"acquisition without diagnostics", {.acquisition = 2}, {}},
        {"diagnostics", {.diagnostics = 1, .acquisition = 1}, {58, 59, 60, 61, 62, 63}},
        {"at most 26",
         {.level = 3, .density = 1, .function = 1, .batching = 1, .diagnostics = 1, .acquisition = 2},
         {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 52, 53, 58, 59, 60, 61, 62, 63}},
    };
    // Under flexible function 9, modes 0 and 2 give the mass entries, modes 1 and 3 the volume
    // entries, modes 4 and 5 only entry 29, and mode 6 none.
    for (int mode : {0, 2}) cases.push_back({"flexible mass mode", {.density = 1, .function = 9, .mode = mode}, mass});
    for (int mode : {1, 3}) cases.push_back({"flexible volume mode", {.density = 1, .function = 9, .mode = mode}, volume});
    for (int mode : {4, 5}) cases.push_back({"flexible other mode", {.density = 1, .function = 9, .mode = mode}, {29}});
    // Functions 2 to 8 each add one entry at 20 + function, so function 2 adds 22 and function 8
    // adds 28.
    for (int function = 2; function <= 8; ++function)
        cases.push_back({"concentration", {.density = 1, .function = function}, {20 + function}});

    for (const Case& c : cases) {
        apply(host, c.options);
        // The same settings must give the same list on each output, so the groups do not depend on
        // the output number.
        for (int n = 1; n <= 3; ++n) {
            const std::string name = "CURROUTPASSIGN" + std::to_string(n);
            SCOPED_TRACE(c.name + ": " + name);
            const Lines calls = recordAttrs(name);
            std::vector<int> expected = unconditional;
            expected.insert(expected.end(), c.offered.begin(), c.offered.end());
            EXPECT_EQ(storedEntries(calls), expected);
            // Bound 434 is set once whatever was stored, so with 7 entries or with 26 it stays 434
            // rather than following the highest value offered.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "Type#1.SetEnumUpperBound(434)"), 1);
        }
    }
}

// The first setting adds 11 to 21, 52, 53 and 58 to 63. Flexible mode 4 adds 29, and functions 2
// to 8 add 22 to 28.
TEST_F(Assignment, EveryQuantityHasItsText) {
    // Together these offer every entry.
    std::vector<Options> settings = {
        {.level = 3, .density = 1, .function = 1, .batching = 1, .diagnostics = 1, .acquisition = 1},
        {.density = 1, .function = 9, .mode = 4}};
    for (int function = 2; function <= 8; ++function) settings.push_back({.density = 1, .function = function});
    // Keyed by value, so the unconditional entries offered under every setting appear once, and
    // the map's ascending order gives the sorted pairs compared below.
    std::map<int, json> offered;
    for (const Options& o : settings) {
        apply(host, o);
        const json stored = attrs("CURROUTPASSIGN2");
        for (const auto& e : stored["type"]["enum"]) {
            EXPECT_EQ(e["help"], "");
            offered[e["value"]] = e["description"];
        }
    }
    const json expected = {
        {0, "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO"},
        {2, "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA"},
        {5, "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR"},
        {6, "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD."},
        {7, "|en|DENSITY|de|DICHTE|fr|DENSITE|it|DENSITA"},
        {8, "|en|REF. DENSITY|de|NORMDICHTE|fr|DENSITE NORMEE|it|DENSITA RIFERIM."},
        {9, "|en|TEMPERATURE|de|TEMPERATUR|fr|TEMPERATURE|it|TEMPERATURA"},
        {11, "|en|TESTPOINTS|de|TESTPUNKTE|fr|POINTS TEST|it|PUNTI DI PROVA"},
        {12, "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET"},
        {13, "|en|PERC.TARG.M.FL.|de|% ZIEL MASSE FL.|fr|PERC.TARG.M.FL.|it|%POR.MASSA TARG"},
        {14, "|en|TARG.VOL.FLOW|de|ZIEL VOL. FLUSS|fr|TARG.VOL.FLOW|it|PORT.VOL.TARGET"},
        {15, "|en|PERC.TARG.V.FL.|de|% ZIEL VOL. FL.|fr|PERC.TARG.V.FL.|it|%PORT.VOL.TARG"},
        {16, "|en|COR.TARG.V.FL.|de|ZIEL N. VOL. FL.|fr|COR.TARG.V.FL.|it|POR.VOL.COR.TARG"},
        {17, "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR"},
        {18, "|en|PERC.CARR.M.FL|de|%TRÄGER MASSE FL|fr|PERC.CARR.M.FL|it|%PORT.MASSA CARR"},
        {19, "|en|CARR.VOL.FLOW|de|TRÄGER VOL FLUSS|fr|CARR.VOL.FLOW|it|PORT.VOLUM.CARR."},
        {20, "|en|PERC.CARR.V.FL.|de|%TRÄGER VOL. FL.|fr|PERC.CARR.V.FL.|it|%PORT.VOL.CARR"},
        {21, "|en|COR.CARR.V.FL|de|TRÄGER N. VOL FL|fr|COR.CARR.V.FL|it|POR.VOL.COR.CARR"},
        {22, "|en|%-BLACK LIQUOR"},
        {23, "|en|øBAUME"},
        {24, "|en|øBAUME"},
        {25, "|en|øAPI"},
        {26, "|en|øPLATO"},
        {27, "|en|øBALLING"},
        {28, "|en|øBRIX"},
        {29, "|en|OTHERS|de|ANDERE|fr|AUTRE|it|ALTRI"},
        {52, "|en|BATCH UPWARDS|de|FÜLLUNG AUFWÄRTS|fr|BATCH UPWARDS|it|BATCH CRESCENTE"},
        {53, "|en|BATCH DOWNWARDS|de|FÜLLUNG ABWÄRTS|fr|BATCH DOWNWARDS|it|BATCH DECRESCEN"},
        {58, "|en|MASSFLOW DEV.|de|ABWEICH. MASSEFL|fr|MASSFLOW DEV.|it|DEV PORT MASS"},
        {59, "|en|DENSITY DEV.|de|ABWEICH. DICHTE|fr|DENSITY DEV.|it|DEV DENSITA"},
        {60, "|en|REF.DENSITY DEV.|de|ABW. NORMDICHTE|fr|REF.DENSITY DEV.|it|DEV DENS RIFER"},
        {61, "|en|TEMPERATURE DEV.|de|ABWEICHUNG TEMP.|fr|TEMPERATURE DEV.|it|DEV.TEMPERATURA"},
        {62, "|en|TUBE DAMP.DEV.|de|ABWEICH.ROHRDÄMP|fr|TUBE DAMP.DEV.|it|DEV DAMP TUBO"},
        {63, "|it|DEV.SENS.EL.DIN|en|EL.DYN.SENS.DEV.|de|ABW.EL.DY.SENSOR|fr|EL.DYN.SENS.DEV."},
    };
    json actual = json::array();
    for (const auto& [value, description] : offered) actual.push_back({value, description});
    EXPECT_EQ(actual, expected);
}

// With every option at 0 no group holds, yet each condition is still read, so the list is the full
// sequence of reads for output 3. It holds both slot codes and the access level, then the density
// option, function and mode read again for every group rather than once, and last the batching,
// diagnostics and acquisition settings: 3 + 10 + 2 + 10 + 16 + 7 = 48 reads.
TEST_F(Assignment, EachGroupConditionIsReadAtItsPlaceAndTheDensityGroupsAgain) {
    apply(host, {});
    const std::string slot2 = "HWBLOCKTABLEENTRY2", slot3 = "HWBLOCKTABLEENTRY3", level = "HMISTATELOCKING",
                      option = "VERSIONINFOPCARDDENSFCT", function = "DENSITYPARADENSFUNCTIONASSIGN",
                      mode = "DENSITYPARAFLEXDENSMODE";
    const Lines targetAndCarrier = {mode, mode, function, function, option};
    Lines expected = Lines{slot2, slot3, level} + targetAndCarrier + targetAndCarrier + Lines{option, function} +
                     targetAndCarrier + targetAndCarrier;
    // The counter only counts: one option and function pair is added for each of the eight groups
    // 7 to 14.
    for (int group = 7; group <= 14; ++group) expected = expected + Lines{option, function};
    expected = expected + Lines{option, function, mode, mode, "VERSIONINFOPCARDBATCHFCT", "VERSIONINFOPCARDADVDIG",
                                "MAINTENANCEACQUSIITIONMODE"};
    EXPECT_EQ(readsIn(recordAttrs("CURROUTPASSIGN3")), expected);
}

}  // namespace
}  // namespace identitytest
