// Every variable of the relay outputs and the status input, with the device
// holding no value at all: what each sets whatever its validity.
#include "fixture.h"

namespace identitytest {
namespace {

using Attributes = Subsystem;

// Lists the expected attribute groups for the 11 variables of each relay output and the 7
// variables of the status input, with no device values held, and checks each list against a fresh
// computation. Each Groups entry gives valid, class, handling, actions, unit, the type without its
// entries, and the number of entries. nullptr marks a group that must not be set, and an empty
// string marks a unit that is set to empty text.
std::vector<Groups> all() {
    // valid is false for every variable here; any and delay share the 5.4f format but differ in
    // range, and dynamic adds class 9 for the read-only nominal states.
    const json no = false, any = floating("5.4f", -1e21, 1e21), delay = floating("5.4f", 0, 100), plain = {2},
               dynamic = {2, 9};
    std::vector<Groups> g;
    for (const std::string n : {"1", "2"}) {
        // The relay number goes after the family, as in STATERELOUTPASSIGN1.
        auto relay = [&](const std::string& family) { return "STATERELOUTP" + family + n; };
        g.push_back({relay("ASSIGN"), no, plain, readWrite, updateNotice, nullptr, enumerated(810), 12});
        // The switching points get an empty unit text rather than no unit, and a range of ±1e21.
        g.push_back({relay("VALON"), no, plain, readWrite, updateNotice, "", any});
        g.push_back({relay("VALOFF"), no, plain, readWrite, updateNotice, "", any});
        g.push_back({relay("PICKUPDELAY"), no, plain, readWrite, nullptr, "|en|s", delay});
        g.push_back({relay("DROPOUTDELAY"), no, plain, readWrite, nullptr, "|en|s", delay});
        g.push_back({relay("TIMECONST"), no, plain, readWrite, nullptr, "|en|s", floating("5.2f", 0, 100)});
        g.push_back({relay("MEASURINGMODE"),
                     no,
                     plain,
                     readWrite,
                     {{"preEdit", {"IsRel" + n + "Symmetry"}}},
                     nullptr,
                     enumerated(1),
                     1});
        g.push_back({relay("NOMINALSTATE"), no, dynamic, readOnly, nullptr, nullptr, enumerated(3), 4});
        g.push_back({relay("SIMMODE"), no, plain, readWrite, updateNotice, nullptr, enumerated(1), 2});
        g.push_back({relay("SIMVAL"), no, plain, readWrite, nullptr, nullptr, enumerated(3), 4});
        g.push_back({relay("TERMINALNO"), no, plain, readOnly, nullptr, nullptr, enumerated(3), 4});
    }
    g.push_back({"STATEINPASSIGN", no, plain, readWrite, updateNotice, nullptr, enumerated(18), 8});
    g.push_back({"STATEINPACTIVELEVEL", no, plain, readWrite, nullptr, nullptr, enumerated(1), 2});
    g.push_back({"STATEINPMINPULSEWIDTH", no, plain, readWrite, nullptr, "|en|ms", floating("5.4f", 20, 100)});
    g.push_back({"STATEINPNOMINALSTATE", no, dynamic, readOnly, nullptr, nullptr, enumerated(1), 2});
    g.push_back({"STATEINPSIM", no, plain, readWrite, updateNotice, nullptr, enumerated(1), 2});
    g.push_back({"STATEINPSIMVAL", no, plain, readWrite, nullptr, nullptr, enumerated(1), 2});
    g.push_back({"STATEINPTERMINALNO", no, plain, readOnly, nullptr, nullptr, enumerated(3), 4});
    return g;
}

TEST_F(Attributes, EveryVariableSetsItsGroupsWhateverItsValidity) {
    const std::vector<Groups> groups = all();
    // 29 = 11 families on each of the 2 relays, plus the 7 status input variables.
    ASSERT_EQ(groups.size(), 29u);
    for (const Groups& g : groups) expectGroups(g);
}

TEST_F(Attributes, TheTwoRelaysShareLabelsAndEntries) {
    for (const std::string family : {"ASSIGN", "VALON", "VALOFF", "PICKUPDELAY", "DROPOUTDELAY", "TIMECONST",
                                     "MEASURINGMODE", "NOMINALSTATE", "SIMMODE", "SIMVAL", "TERMINALNO"}) {
        // The type comparison includes the enum entries, so both relays must offer the same list
        // of entries.
        json one = fresh("STATERELOUTP" + family + "1"), two = fresh("STATERELOUTP" + family + "2");
        EXPECT_EQ(one["label"], two["label"]) << family;
        EXPECT_EQ(one["type"], two["type"]) << family;
    }
    // Compares entry lists across different variables: the relay and status input terminal
    // numbers, and relay 1's simulation value against relay 2's nominal state.
    EXPECT_EQ(fresh("STATERELOUTPTERMINALNO1")["type"]["enum"], fresh("STATEINPTERMINALNO")["type"]["enum"]);
    EXPECT_EQ(fresh("STATERELOUTPSIMVAL1")["type"]["enum"], fresh("STATERELOUTPNOMINALSTATE2")["type"]["enum"]);
    EXPECT_EQ(fresh("STATERELOUTPNOMINALSTATE1")["label"],
              "|en|ACT.STATUS RELAY|de|ISTZUST. RELAIS|fr|ACT.STATUS RELAY|it|STATO RELE  ATT.");
}

}  // namespace
}  // namespace identitytest
