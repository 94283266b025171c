// The status input through DDDataModel: its module in slot 4, its assignment
// and simulation, and the assignment list under access level and batching.
#include "fixture.h"

namespace identitytest {
namespace {

using StatusInput = Subsystem;

// Every status-input variable checked; each table row names the subset that must be valid.
const Names all = {"STATEINPASSIGN", "STATEINPACTIVELEVEL", "STATEINPMINPULSEWIDTH", "STATEINPNOMINALSTATE",
                   "STATEINPSIM",    "STATEINPSIMVAL",      "STATEINPTERMINALNO"};
// Valid with the module in slot 4 but assignment 0.
const Names moduleOnly = {"STATEINPASSIGN", "STATEINPTERMINALNO"};

TEST_F(StatusInput, TheModuleInSlot4AndTheAssignmentDecideWhatIsValid) {
    // Everything but STATEINPSIMVAL, which the rows make valid only with simulation 1 and a
    // nonzero assignment.
    const Names assigned = {"STATEINPASSIGN",       "STATEINPACTIVELEVEL", "STATEINPMINPULSEWIDTH",
                            "STATEINPNOMINALSTATE", "STATEINPSIM",         "STATEINPTERMINALNO"};
    // Only 76 in slot 4 counts as the module: 72 there, or 76 in slots 2 and 3, leaves nothing
    // valid; each row sets all five inputs, so none carries over.
    const struct {
        int slot2, slot3, slot4, assignment, simulation;
        Names valid;
    } cases[] = {
        {255, 255, 255, 1, 1, {}},        {255, 255, 72, 1, 1, {}},
        {76, 76, 255, 1, 1, {}},  // the module elsewhere does not count
        {255, 255, 76, 0, 1, moduleOnly}, {255, 255, 76, 3, 0, assigned},
        {255, 255, 76, 3, 2, assigned},   {255, 255, 76, 11, 1, all},
        {255, 255, 76, -1, 1, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot2 << " " << c.slot3 << " " << c.slot4 << ", assignment "
                                        << c.assignment << ", simulation " << c.simulation);
        set("HWBLOCKTABLEENTRY2", c.slot2);
        set("HWBLOCKTABLEENTRY3", c.slot3);
        set("HWBLOCKTABLEENTRY4", c.slot4);
        set("STATEINPASSIGN", c.assignment);
        set("STATEINPSIM", c.simulation);
        expectValidOnly(all, c.valid);
    }
}

// Without the module each validity check reads slot 4 and stops.
TEST_F(StatusInput, NothingBehindTheModuleIsReadWithoutIt) {
    set("HWBLOCKTABLEENTRY4", 255);
    for (const std::string& name : all) EXPECT_EQ(validityReads(name), Lines{"HWBLOCKTABLEENTRY4"}) << name;
}

TEST_F(StatusInput, TheDisplayTestNeedsAdministratorAccessAndBatchingTheOption) {
    // Level 3 adds entry 7 to these and batching adds 9 to 11; levels 0 to 2 without batching all
    // give base.
    const std::vector<int> base = {0, 1, 2, 3, 4, 5, 6, 8};
    const struct {
        int level, batching;
        std::vector<int> values;
    } cases[] = {
        {0, 0, base}, {1, 0, base}, {2, 0, base}, {3, 0, span(0, 8)}, {2, 1, base + span(9, 11)}, {3, 1, span(0, 11)},
    };
    for (const auto& c : cases) {
        set("HMISTATELOCKING", c.level);
        set("VERSIONINFOPCARDBATCHFCT", c.batching);
        std::vector<int> values = c.values;
        // Sorted so the comparison does not depend on how the parts were joined.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(entries("STATEINPASSIGN"), values) << c.level << " " << c.batching;
        // The upper bound stays 18 whichever entries are listed.
        EXPECT_EQ(fresh("STATEINPASSIGN")["type"]["enumUpperBound"], 18);
    }
    // The reads are slot 4, the access level and the batching option, in that order.
    EXPECT_EQ(readsIn(recordAttrs("STATEINPASSIGN")),
              (Lines{"HWBLOCKTABLEENTRY4", "HMISTATELOCKING", "VERSIONINFOPCARDBATCHFCT"}));
}

}  // namespace
}  // namespace identitytest
