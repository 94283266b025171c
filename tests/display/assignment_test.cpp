// What the display lines may show: the lists of the main, additional and
// information line under modules, totalizers, options and access level, the
// same for each multiplex twin, and what each list reads.
#include "../relay_status_input/fixture.h"

namespace identitytest {
namespace {

using LineLists = Subsystem;

// The main, additional and information line, each with its twin.
const std::pair<std::string, std::string> lines[] = {
    {"HMIASSIGNLINE", "HMIASSIGNLINEMULTMAIN"},
    {"HMIASSIGNLINEADD", "HMIASSIGNLINEMULTADD"},
    {"HMIASSIGNLINEINFO", "HMIASSIGNLINEMULTINFO"},
};

// Settings to make and the entries each line adds to the base list of a bare device.
struct ListCase {
    std::vector<std::pair<std::string, int>> settings;
    std::vector<int> main, additional, info;  // beyond the entries of a device without any
};

TEST_F(LineLists, EachLineOffersItsListUnderTheDevicesState) {
    const std::string dens = "VERSIONINFOPCARDDENSFCT", fn = "DENSITYPARADENSFUNCTIONASSIGN",
                      mode = "DENSITYPARAFLEXDENSMODE", batch = "VERSIONINFOPCARDBATCHFCT", level = "HMISTATELOCKING",
                      slot2 = "HWBLOCKTABLEENTRY2", slot3 = "HWBLOCKTABLEENTRY3";
    // The base lists per line. span includes both ends, so the main line is 0 to 9 plus 15, which
    // is 11 entries, while additional has 15 entries and information has 17.
    const std::vector<int> base[] = {span(0, 9) + std::vector<int>{15}, span(0, 12) + std::vector<int>{15, 23},
                                     span(0, 12) + std::vector<int>{15, 23, 24, 26}};
    // Module slots add 16 to 19 to all three lines, while totalizers add 20 to 22 to main and
    // additional only. The batch option with access level 2 or 3 changes the main and additional
    // lists, but with the batch option at 0 the level adds nothing. Each density mode adds its own
    // group of entries.
    std::vector<ListCase> cases = {
        {{{slot2, 255}, {slot3, 255}}, {}, {}, {}},
        {{{slot3, 96}}, {16}, {16}, {16}},
        {{{slot2, 96}, {slot3, 96}}, {16, 17}, {16, 17}, {16, 17}},
        {{{slot2, 68}, {slot3, 96}}, {16, 18}, {16, 18}, {16, 18}},
        {{{slot2, 68}, {slot3, 68}}, {18, 19}, {18, 19}, {18, 19}},
        {{{"TOTASSIGN2", 1}}, {21}, {21}, {}},
        {{{"TOTASSIGN1", 9}, {"TOTASSIGN3", 3}}, {20, 22}, {20, 22}, {}},
        {{{batch, 1}, {level, 2}}, span(52, 55), span(52, 57), {60}},
        {{{batch, 1}, {level, 3}}, span(52, 55) + span(58, 59), span(52, 59), {60}},
        {{{batch, 0}, {level, 3}}, {}, {}, {}},
        {{{dens, 1}, {fn, 1}, {mode, 4}}, span(61, 70), span(61, 70), span(61, 70)},
        {{{dens, 1}, {fn, 9}, {mode, 2}}, {61, 62, 66, 67}, {61, 62, 66, 67}, {61, 62, 66, 67}},
        {{{dens, 1}, {fn, 9}, {mode, 1}}, {63, 64, 68, 69}, {63, 64, 68, 69}, {63, 64, 68, 69}},
        {{{dens, 1}, {fn, 9}, {mode, 4}}, {78}, {78}, {78}},
        {{{dens, 1}, {fn, 9}, {mode, 5}}, {78}, {78}, {78}},
        {{{dens, 0}, {fn, 1}}, {}, {}, {}},
        {{{"VERSIONINFOPCARDADVDIG", 1}, {"MAINTENANCEACQUSIITIONMODE", 0}}, {}, {}, {}},
        {{{"VERSIONINFOPCARDADVDIG", 1}, {"MAINTENANCEACQUSIITIONMODE", 1}}, span(79, 84), span(79, 84), span(79, 84)},
    };
    // Density functions 2 to 8 each add the single entry 69 + k, so k = 2 gives 71 and k = 8 gives
    // 77.
    for (int k = 2; k <= 8; ++k) cases.push_back({{{dens, 1}, {fn, k}}, {69 + k}, {69 + k}, {69 + k}});
    for (const ListCase& c : cases) {
        host.clearValues();
        for (const auto& [name, value] : c.settings) set(name, value);
        const std::vector<int>* added[] = {&c.main, &c.additional, &c.info};
        for (int line = 0; line < 3; ++line) {
            // Added entries can fall between base ones, such as 16 between 15 and 23, so the sum
            // is sorted before comparing.
            std::vector<int> expected = base[line] + *added[line];
            std::sort(expected.begin(), expected.end());
            // A line and its multiplex twin must offer the same list.
            for (const std::string& name : {lines[line].first, lines[line].second}) {
                // The case index is the pointer difference into cases.
                SCOPED_TRACE(testing::Message() << name << ", case " << (&c - cases.data()));
                EXPECT_EQ(entries(name), expected);
            }
        }
    }
}

TEST_F(LineLists, TheBoundsAreConstantsOfTheLinePairs) {
    set("VERSIONINFOPCARDBATCHFCT", 1);
    // The upper bound per line stays the same whether the density and digital options are on or
    // off.
    const int bounds[] = {1324, 1326, 1207};
    for (int line = 0; line < 3; ++line) {
        for (const std::string& name : {lines[line].first, lines[line].second}) {
            for (int options : {0, 1}) {
                set("VERSIONINFOPCARDDENSFCT", options);
                set("VERSIONINFOPCARDADVDIG", options);
                json j = fresh(name);
                EXPECT_EQ(j["type"]["enumUpperBound"], bounds[line]) << name;
                EXPECT_EQ(j["valid"], true);
                EXPECT_EQ(j["actions"], json({{"postEdit", {"give_update_notice"}}}));
            }
        }
    }
    set("VERSIONINFOPCARDDENSFCT", 1);
    set("DENSITYPARADENSFUNCTIONASSIGN", 3);
    // With density function 3 the additional twin matches its line exactly. Its last entry is
    // value 72, which is 69 + 3 as in the list cases.
    json twin = fresh("HMIASSIGNLINEMULTADD");
    EXPECT_EQ(twin, fresh("HMIASSIGNLINEADD"));
    EXPECT_EQ(twin["type"]["enum"].back(), json({{"value", 72}, {"description", "|en|øBAUME"}, {"help", ""}}));
}

TEST_F(LineLists, EveryListReadsItsConditionsInOrderAndTheInformationLineNoTotalizerNorAccessLevel) {
    const std::string s2 = "HWBLOCKTABLEENTRY2", s3 = "HWBLOCKTABLEENTRY3", batch = "VERSIONINFOPCARDBATCHFCT",
                      dens = "VERSIONINFOPCARDDENSFCT", fn = "DENSITYPARADENSFUNCTIONASSIGN",
                      mode = "DENSITYPARAFLEXDENSMODE";
    // Modules are read eight times, alternating slot 2 and slot 3.
    const Lines modules = {s2, s3, s2, s3, s2, s3, s2, s3}, totalizers = {"TOTASSIGN1", "TOTASSIGN2", "TOTASSIGN3"};
    const Lines flows = {mode, mode, fn, fn, dens}, function = {dens, fn};
    // The density conditions repeat their groups of flow and function reads in a fixed order,
    // which the comparisons below require.
    Lines density = flows + flows + function + flows + flows + function;
    for (int k = 2; k <= 8; ++k) density = density + function;
    density = density + Lines{dens, fn, mode, mode, "VERSIONINFOPCARDADVDIG", "MAINTENANCEACQUSIITIONMODE"};
    set(batch, 1);
    // With the batch option on, the access level is read right after it.
    const Lines withAccess = modules + totalizers + Lines{batch, "HMISTATELOCKING"} + density;
    EXPECT_EQ(readsIn(recordAttrs("HMIASSIGNLINE")), withAccess);
    EXPECT_EQ(readsIn(recordAttrs("HMIASSIGNLINEMULTADD")), withAccess);
    // The information line reads neither totalizers nor the access level, though it still reads
    // the batch option.
    EXPECT_EQ(readsIn(recordAttrs("HMIASSIGNLINEMULTINFO")), modules + Lines{batch} + density);
    set(batch, 0);
    // With the batch option off the access level is never read.
    EXPECT_EQ(readsIn(recordAttrs("HMIASSIGNLINEADD")), modules + totalizers + Lines{batch} + density);
}

}  // namespace
}  // namespace identitytest
