// What the conditional menus list under the device states that tell their
// conditions apart, and how often they read the host.
#include <algorithm>

#include "fixture.h"

namespace menutest {
namespace {

// One row of the table: the menu, the values set before computing it and the item names expected
// in order.
struct Case {
    const char* menu;
    Values values;
    Names items;
};

// Lets the test framework print a failing row as its menu and values instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.menu;
    for (const auto& [name, value] : c.values) *os << " " << name << "=" << value;
}

// All three slots at 255, the code the catalogue uses for an empty slot.
const Values noSlots = {{"HWBLOCKTABLEENTRY2", 255}, {"HWBLOCKTABLEENTRY3", 255}, {"HWBLOCKTABLEENTRY4", 255}};
// Values for slots 2, 3 and 4 in that order.
Values slots(int s2, int s3, int s4) {
    return {{"HWBLOCKTABLEENTRY2", s2}, {"HWBLOCKTABLEENTRY3", s3}, {"HWBLOCKTABLEENTRY4", s4}};
}
// Merges b into a copy of a; every call below passes disjoint keys.
Values with(Values a, const Values& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Each row sets only its listed values. Slot codes follow the catalogue's states: 96 for a current
// output, 68 for a pulse/frequency output, 72 for a relay and 76 for the status input.
// OutputMenu_Menu with slots 68, 72, 72 therefore lists current output 1, frequency output 1 and
// both relays, and with every slot at 255 only current output 1.
const Case cases[] = {
    // The block selection and the function menus.
    {"MainMenu4Line_Menu", with(noSlots, {{"HMISTATELOCKING", 1}}),
     {"MeasVarMenu_Menu", "DisplayMenu_Menu", "TotalizerMenu_Menu", "OutputMenu_Menu", "BasicFctMenu_Menu",
      "SupervisionMenu_Menu"}},
    {"MainMenu4Line_Menu", with(slots(96, 96, 76), {{"VERSIONINFOPCARDADVDIG", 1}, {"HMISTATELOCKING", 2}}),
     {"MeasVarMenu_Menu", "DisplayMenu_Menu", "TotalizerMenu_Menu", "OutputMenu_Menu", "InputMenu_Menu",
      "BasicFctMenu_Menu", "SpecialFctMenu_Menu", "SupervisionMenu_Menu", "ServiceMenu_Menu"}},
    {"OutputMenu_Menu", slots(96, 96, 76), {"CurrOutp1Group_Menu", "CurrOutp2Group_Menu", "CurrOutp3Group_Menu"}},
    {"OutputMenu_Menu", slots(68, 72, 72),
     {"CurrOutp1Group_Menu", "FreqOutp1Group_Menu", "RelayOutp1Group_Menu", "RelayOutp2Group_Menu"}},
    {"OutputMenu_Menu", slots(72, 255, 72), {"CurrOutp1Group_Menu", "RelayOutp1Group_Menu", "RelayOutp2Group_Menu"}},
    {"OutputMenu_Menu", noSlots, {"CurrOutp1Group_Menu"}},
    {"SpecialFctMenu_Menu", {{"VERSIONINFOPCARDBATCHFCT", 1}}, {"BatchingGroup_Menu"}},
    {"TotalizerMenu_Menu", {{"HMISTATELOCKING", 3}},
     {"Tot1Group_Menu", "Tot2Group_Menu", "Tot3Group_Menu", "totBlock18_Menu", "totBlock25_Menu"}},
    {"ServiceMenu_Menu", {{"HMISTATELOCKING", 1}}, {}},
    // Group menus.
    {"CurrOutp2Group_Menu", slots(72, 96, 72), {"currOutpBlock72_Menu", "currOutpBlock222_Menu"}},
    {"CurrOutp3Group_Menu", slots(72, 96, 72), {}},
    {"RelayOutp2Group_Menu", with(slots(72, 96, 72), {{"STATERELOUTPASSIGN2", 1}}),
     {"stateRelOutpBlock62_Menu", "stateRelOutpBlock142_Menu", "stateRelOutpBlock182_Menu"}},
    {"StateInp1Group_Menu", noSlots, {}},
    {"SupervisionInfoGroup_Menu", noSlots,
     {"versionInfoBlock5_Menu", "versionInfoBlock15_Menu", "versionInfoBlock22_Menu", "versionInfoBlock36_Menu",
      "versionInfoBlock43_Menu"}},
    {"SupervisionInfoGroup_Menu", slots(0, 76, 255),
     {"versionInfoBlock5_Menu", "versionInfoBlock15_Menu", "versionInfoBlock22_Menu", "versionInfoBlock36_Menu",
      "versionInfoBlock43_Menu", "versionInfoBlock57_Menu"}},
    {"FreqOutp1Group_Menu",
     with(slots(68, 0, 0), {{"PULSEFREQOUTPOPERATIONMODE1", 0}, {"FREQOUTPASSIGN1", 1}, {"STATEOUTPASSIGN1", 1}}),
     {"pulseFreqOutpBlock71_Menu", "pulseFreqOutpBlock421_Menu"}},
    {"FreqOutp1Group_Menu",
     with(slots(0, 68, 0), {{"PULSEFREQOUTPOPERATIONMODE1", 1}, {"FREQOUTPASSIGN1", 0}, {"STATEOUTPASSIGN1", 1}}),
     {"pulseFreqOutpBlock71_Menu", "pulseFreqOutpBlock421_Menu"}},
    {"FreqOutp1Group_Menu", with(slots(0, 68, 0), {{"PULSEFREQOUTPOPERATIONMODE1", 2}, {"STATEOUTPASSIGN1", 1}}),
     {"pulseFreqOutpBlock71_Menu", "pulseFreqOutpBlock321_Menu", "pulseFreqOutpBlock421_Menu"}},
    {"BatchingGroup_Menu",
     {{"VERSIONINFOPCARDBATCHFCT", 1}, {"BATCHINGBATCHSELECTOR", 3}, {"BATCHINGASSIGN4", 0}, {"BATCHINGASSIGN1", 1}},
     {"batchingBlock17_Menu"}},
    {"BatchingGroup_Menu", {{"VERSIONINFOPCARDBATCHFCT", 1}, {"BATCHINGBATCHSELECTOR", 5}, {"BATCHINGASSIGN6", 1}},
     {"batchingBlock17_Menu", "batchingBlock27_Menu", "batchingBlock239_Menu", "batchingBlock163_Menu",
      "batchingBlock170_Menu"}},
    {"BatchingGroup_Menu", {{"VERSIONINFOPCARDBATCHFCT", 1}, {"BATCHINGBATCHSELECTOR", 6}, {"BATCHINGASSIGN6", 1}},
     {"batchingBlock17_Menu"}},
    {"MeasValuesGroup_Menu", {{"VERSIONINFOPCARDDENSFCT", 1}, {"DENSITYPARADENSFUNCTIONASSIGN", 0}},
     {"measVarBlock7_Menu"}},
    {"InfoLineGroup_Menu_OFFLINE", {{"HMIASSIGNLINEINFO", 6}}, {"hmiBlock50_Menu_OFFLINE"}},
    {"InfoLineGroup_Menu_OFFLINE", {{"HMIASSIGNLINEINFO", 11}}, {"hmiBlock44_Menu_OFFLINE", "hmiBlock50_Menu_OFFLINE"}},
    // Display line blocks offline: each setting while the assignment uses it.
    {"hmiBlock20_Menu_OFFLINE", {{"HMIASSIGNLINE", 9}}, {"HMIASSIGNLINE"}},
    {"hmiBlock20_Menu_OFFLINE", {{"HMIASSIGNLINE", 4}}, {"HMIASSIGNLINE", "HMIHUNDREDPERCENTVAL", "HMIFORMAT"}},
    {"hmiBlock20_Menu_OFFLINE", {{"HMIASSIGNLINE", 6}}, {"HMIASSIGNLINE", "HMIHUNDREDPERCVALSTDVOLFL", "HMIFORMAT"}},
    {"hmiBlock20_Menu_OFFLINE", {{"HMIASSIGNLINE", 55}}, {"HMIASSIGNLINE", "HMIFORMAT"}},
    {"hmiBlock20_Menu_OFFLINE", {{"HMIASSIGNLINE", 56}}, {"HMIASSIGNLINE"}},
    {"hmiBlock26_Menu_OFFLINE", {{"HMIASSIGNLINEMULTMAIN", 61}}, {"HMIASSIGNLINEMULTMAIN"}},
    {"hmiBlock26_Menu_OFFLINE", {{"HMIASSIGNLINEMULTMAIN", 62}}, {"HMIASSIGNLINEMULTMAIN", "HMIFORMATMULTMAIN"}},
    {"hmiBlock32_Menu_OFFLINE", {{"HMIASSIGNLINEADD", 11}},
     {"HMIASSIGNLINEADD", "HMIHUNDREDPERCENTVALADD", "HMIDISPLAYMODEADD"}},
    {"hmiBlock32_Menu_OFFLINE", {{"HMIASSIGNLINEADD", 12}},
     {"HMIASSIGNLINEADD", "HMIHUNDREDPERCVALSTDVOLFLADD", "HMIDISPLAYMODEADD"}},
    {"hmiBlock38_Menu_OFFLINE", {{"HMIASSIGNLINEMULTADD", 57}}, {"HMIASSIGNLINEMULTADD", "HMIFORMATMULTADD"}},
    {"hmiBlock38_Menu_OFFLINE", {{"HMIASSIGNLINEMULTADD", 23}}, {"HMIASSIGNLINEMULTADD"}},
    {"hmiBlock44_Menu_OFFLINE", {{"HMIASSIGNLINEINFO", 0}},
     {"HMIHUNDREDPERCVALSTDVOLFLINFO", "HMIFORMATINFO", "HMIDISPLAYMODEINFO"}},
    {"hmiBlock44_Menu_OFFLINE", {{"HMIASSIGNLINEINFO", 10}},
     {"HMIASSIGNLINEINFO", "HMIHUNDREDPERCENTVALINFO", "HMIHUNDREDPERCVALSTDVOLFLINFO", "HMIFORMATINFO",
      "HMIDISPLAYMODEINFO"}},
    {"hmiBlock50_Menu_OFFLINE", {{"HMIASSIGNLINEMULTINFO", 0}},
     {"HMIASSIGNLINEMULTINFO", "HMIHUNDREDPERCENTVALMULTINFO", "HMIHUNDREDPERCVALSTDVOLFLMULTINFO",
      "HMIFORMATMULTINFO", "HMIDISPLAYMODEMULTINFO"}},
    // Output and parameter blocks offline.
    {"currOutpBlock71_Menu_OFFLINE", {{"CURROUTPASSIGN1", 0}}, {"CURROUTPASSIGN1"}},
    {"currOutpBlock151_Menu_OFFLINE", {{"CURROUTPASSIGN1", 0}, {"CURROUTPSIMMODE1", 1}}, {}},
    {"currOutpBlock151_Menu_OFFLINE", {{"CURROUTPASSIGN1", 3}, {"CURROUTPSIMMODE1", 0}}, {"CURROUTPSIMMODE1"}},
    {"currOutpBlock151_Menu_OFFLINE", {{"CURROUTPASSIGN1", 3}, {"CURROUTPSIMMODE1", 1}},
     {"CURROUTPSIMMODE1", "CURROUTPSIMVAL1"}},
    {"procParaBlock5_Menu_OFFLINE", {{"PROCPARAASSIGNLOWFLOW", 3}},
     {"PROCPARAASSIGNLOWFLOW", "PROCPARALOWFLOWCUTONVAL", "PROCPARALOWFLOWCUTHYST", "PROCPARAPRESSSHOCKSUPRESSION"}},
    {"procParaBlock15_Menu_OFFLINE", {{"PROCPARAREFERENCEMODE", 1}},
     {"PROCPARAREFERENCEMODE", "PROCPARAFIXREFDENSITY", "PROCPARAEXPCOEFLIN", "PROCPARAEXPCOEFSQR",
      "PROCPARAREFERENCETEMP"}},
    {"procParaBlock15_Menu_OFFLINE", {{"PROCPARAREFERENCEMODE", 0}}, {"PROCPARAREFERENCEMODE"}},
    {"menu_Simulation_Output_CH_3", noSlots, {"CURROUTPSIMMODE3", "CURROUTPSIMVAL3"}},
};

// Runs the same check for each row of the table on its own menu fixture.
class Conditional : public MenuTest, public ::testing::WithParamInterface<Case> {};

// Sets the row's values, then compares the listed items in order.
TEST_P(Conditional, ListsTheItemsItsConditionsSelect) {
    set(GetParam().values);
    EXPECT_EQ(itemsOf(GetParam().menu), GetParam().items);
}

// Creates one test per row of cases, under the prefix Menus.
INSTANTIATE_TEST_SUITE_P(Menus, Conditional, ::testing::ValuesIn(cases));

using Reads = MenuTest;

// Each occurrence of a variable in a condition is one read.
TEST_F(Reads, EveryOccurrenceIsReadAnew) {
    // A menu and the number of host reads its computation must make.
    struct Count {
        const char* menu;
        size_t reads;
    };
    // Counts are kept as the sums they were worked out from, e.g. 2 + 1 + 8 = 11 reads for
    // hmiBlock20_Menu_OFFLINE. The last two menus must read nothing.
    const Count counts[] = {
        {"OutputMenu_Menu", 17},         {"hmiBlock20_Menu_OFFLINE", 2 + 1 + 8},
        {"hmiBlock32_Menu_OFFLINE", 4 + 2 + 8 + 2},
        {"currOutpBlock151_Menu_OFFLINE", 3}, {"BatchingGroup_Menu", 1 + 1 + 12},
        {"upload_variables", (11 + 11) + (16 + 16) + 4 + 3 + 3}, {"hot_key", 0},
        {"pulseFreqOutpBlock71_Menu", 0},
    };
    // Each computation is recorded, and only the reads in it are counted.
    for (const Count& c : counts) EXPECT_EQ(readsIn(record([&] { menu(c.menu); })).size(), c.reads) << c.menu;
}

// With every assignment and switch at 0: units, display basics, the unguarded
// line items, the totalizers, current output 1's assignment, HART, the three
// switching variables, the system and two supervision parameters.
TEST_F(Reads, UploadWithEverythingOffHasSixtyThreeItems) {
    // The baseline, with nothing set in this test.
    EXPECT_EQ(itemsOf("upload_variables").size(), 63u);
    set({{"CURROUTPASSIGN1", 1}, {"CURROUTPSIMMODE1", 1}, {"HMIASSIGNLINEINFO", 4}});
    Names items = itemsOf("upload_variables");
    // Switching on current output 1, its simulation and the info line adds 7 + 1 + 2 items, giving
    // 73.
    EXPECT_EQ(items.size(), 63u + 7 + 1 + 2);
    // Both variables must appear exactly once in the list.
    EXPECT_EQ(std::count(items.begin(), items.end(), "HMIASSIGNLINEINFO"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), "CURROUTPSIMVAL1"), 1);
}

}  // namespace
}  // namespace menutest
