// Relay outputs 1 and 2 through DDDataModel: which variables the slots and
// the assignment make valid, what the conditions read, the assignment list
// under the device's options, the unit of the switching points and the
// measuring mode's symmetry entry.
#include "fixture.h"

namespace identitytest {
namespace {

using Relays = Subsystem;

// Tests relay outputs 1 and 2 through attribute computation: which variables the slot layout and
// assignment make valid, what each validity procedure reads, the entries of the assignment list as
// options and settings change, the unit of the switch-on and switch-off values, and the measuring
// mode's symmetry entry. Values are set by name, and expectValid checks both procedures. Several
// tests clear every value for each case so that earlier settings cannot carry over.
std::string relayVar(const std::string& family, int n) { return "STATERELOUTP" + family + std::to_string(n); }

// The families of a relay besides the simulation value.
const Lines families = {"ASSIGN", "TERMINALNO",   "VALON",         "PICKUPDELAY",  "TIMECONST",
                        "VALOFF", "DROPOUTDELAY", "MEASURINGMODE", "NOMINALSTATE", "SIMMODE"};

Names relayNames(int n, const Lines& of) {
    Names names;
    for (const auto& f : of) names.insert(relayVar(f, n));
    return names;
}

// The families valid for an assignment value while the relay is fitted.
const Lines fittedOnly = {"ASSIGN", "TERMINALNO"};
// With a nonzero assignment, the nominal state and the simulation mode join the two variables that
// are valid whenever the relay is fitted.
const Lines assigned = {"ASSIGN", "TERMINALNO", "NOMINALSTATE", "SIMMODE"};
// Assignment 6 adds the switch-on value, the pick-up delay and the time constant, but nothing on
// the switch-off side.
const Lines flowDirection = {"ASSIGN", "TERMINALNO", "NOMINALSTATE", "SIMMODE", "VALON", "PICKUPDELAY", "TIMECONST"};
const Lines& limit = families;

struct AssignmentCase {
    int value;
    const Lines& valid;
};

// 0 leaves only the fitted variables, 6 is flow direction, and 7, 18, 21, 30, 60 and 89 are
// limits; 1, 5, 22, 29, 90 and -1 count as assigned, so a negative value behaves like any other
// nonzero one.
const AssignmentCase assignmentCases[] = {
    {0, fittedOnly}, {1, assigned},  {5, assigned}, {6, flowDirection}, {7, limit},  {18, limit},    {21, limit},
    {22, assigned},  {29, assigned}, {30, limit},   {60, limit},        {89, limit}, {90, assigned}, {-1, assigned},
};

struct Slots {
    int slot2, slot3, slot4;
    bool relay1, relay2;
};

// A slot holding 72 fits relay 1, and a second such slot fits relay 2; a 96 between two 72s does
// not stop relay 2, and 76 or 68 fit nothing.
const Slots slotCases[] = {
    {255, 255, 255, false, false}, {72, 255, 255, true, false}, {255, 72, 255, true, false},
    {255, 255, 72, true, false},   {72, 72, 255, true, true},   {255, 72, 72, true, true},
    {72, 96, 72, true, true},      {72, 72, 72, true, true},    {76, 68, 76, false, false},
};

TEST_F(Relays, SlotsAndAssignmentDecideWhichVariablesAreValid) {
    for (const Slots& s : slotCases) {
        set("HWBLOCKTABLEENTRY2", s.slot2);
        set("HWBLOCKTABLEENTRY3", s.slot3);
        set("HWBLOCKTABLEENTRY4", s.slot4);
        for (const AssignmentCase& c : assignmentCases) {
            SCOPED_TRACE(testing::Message()
                         << s.slot2 << " " << s.slot3 << " " << s.slot4 << ", assignment " << c.value);
            for (int n : {1, 2}) {
                set(relayVar("ASSIGN", n), c.value);
                set(relayVar("SIMMODE", n), 0);
                const bool fitted = n == 1 ? s.relay1 : s.relay2;
                // An unfitted relay has no valid variable at all, not even its assignment or its
                // terminal number.
                expectValidOnly(relayNames(n, families), fitted ? relayNames(n, c.valid) : Names{});
            }
        }
    }
}

TEST_F(Relays, TheSimulationValueNeedsAnAssignmentAndSimulationModeOne) {
    set("HWBLOCKTABLEENTRY2", 72);
    set("HWBLOCKTABLEENTRY4", 72);
    // Slots 2 and 4 hold 72, so both relays are fitted. The simulation value needs a nonzero
    // assignment and a mode of exactly 1: modes 2 and -1 fail, and assignment 89 passes just like
    // 1.
    const struct {
        int assignment, mode;
        bool valid;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {1, 2, false}, {1, -1, false}, {89, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.assignment << " " << c.mode);
        for (int n : {1, 2}) {
            set(relayVar("ASSIGN", n), c.assignment);
            set(relayVar("SIMMODE", n), c.mode);
            expectValid(relayVar("SIMVAL", n), c.valid);
        }
    }
    // Each relay follows its own assignment and mode.
    set(relayVar("SIMMODE", 2), 0);
    // The last case left both relays at assignment 89 and mode 1, so setting relay 2's mode to 0
    // must not change relay 1.
    expectValid(relayVar("SIMVAL", 1), true);
    expectValid(relayVar("SIMVAL", 2), false);
}

TEST_F(Relays, TheSlotGateReadsEverySlotThenTheAssignmentOnlyBehindIt) {
    const std::string s2 = "HWBLOCKTABLEENTRY2", s3 = "HWBLOCKTABLEENTRY3", s4 = "HWBLOCKTABLEENTRY4";
    // Relay 1's gate reads slots 2, 3 and 4 once each, even when slot 2 already holds 72; relay
    // 2's gate reads the slot pairs 2 and 3, 3 and 4, then 2 and 4.
    const Lines gate1 = {s2, s3, s4}, gate2 = {s2, s3, s3, s4, s2, s4};
    const Lines range1(4, "STATERELOUTPASSIGN1"), range2(4, "STATERELOUTPASSIGN2");
    set(s2, 72);  // relay 1 fitted, relay 2 not
    EXPECT_EQ(validityReads("STATERELOUTPVALON1"), gate1 + range1);
    EXPECT_EQ(validityReads("STATERELOUTPDROPOUTDELAY1"), gate1 + range1);
    // Relay 2 is not fitted yet, so its variables stop after the gate without reading the
    // assignment.
    EXPECT_EQ(validityReads("STATERELOUTPVALOFF2"), gate2);
    EXPECT_EQ(validityReads("STATERELOUTPSIMVAL2"), gate2);
    set(s4, 72);
    // With slot 4 also at 72, relay 2 is fitted and reads its assignment after the gate: four
    // times for a limit variable and once for the nominal state.
    EXPECT_EQ(validityReads("STATERELOUTPVALOFF2"), gate2 + range2);
    EXPECT_EQ(validityReads("STATERELOUTPNOMINALSTATE2"), gate2 + Lines{"STATERELOUTPASSIGN2"});
    EXPECT_EQ(validityReads("STATERELOUTPSIMVAL1"), (gate1 + Lines{"STATERELOUTPASSIGN1", "STATERELOUTPSIMMODE1"}));
    // The terminal number and the assignment are valid whenever the relay is fitted, so they read
    // nothing after the gate.
    EXPECT_EQ(validityReads("STATERELOUTPTERMINALNO2"), gate2);
    EXPECT_EQ(validityReads("STATERELOUTPASSIGN1"), gate1);
}

// ---- the assignment list ----

struct ListCase {
    std::vector<std::pair<std::string, int>> settings;
    std::vector<int> added;  // to the entries offered on every device
};

const std::vector<int> always = {0, 1, 2, 3, 4, 6, 7, 8, 14, 15, 16, 17};

TEST_F(Relays, TheAssignmentListFollowsTheOptionsAndSettings) {
    const std::string dens = "VERSIONINFOPCARDDENSFCT", fn = "DENSITYPARADENSFUNCTIONASSIGN",
                      mode = "DENSITYPARAFLEXDENSMODE", batch = "VERSIONINFOPCARDBATCHFCT";
    // A batching function offers these entries, and the stage settings can add 23 and 24.
    const std::vector<int> batching = {22, 25, 26, 27, 28};
    // A process-parameter value of 1 offers 5, while 2 does not. A nonzero totalizer assignment k
    // offers 18 + k, so TOTASSIGN3 gives 21. Density function 1 in mode 4 offers 30 to 39,
    // function 9 offers entries that depend on the mode, and density off offers nothing. The
    // advanced option offers 84 to 89 only with acquisition mode 2.
    std::vector<ListCase> cases = {
        {{}, {}},
        {{{"PROCPARAEPD", 1}}, {5}},
        {{{"PROCPARAEPD", 2}}, {}},
        {{{"TOTASSIGN2", 3}}, {20}},
        {{{"TOTASSIGN1", 1}, {"TOTASSIGN3", 9}}, {19, 21}},
        {{{batch, 1}}, batching},
        {{{batch, 1}, {"BATCHINGBATCHSTAGES4", 1}}, {22, 23, 25, 26, 27, 28}},
        {{{batch, 1}, {"BATCHINGBATCHSTAGES6", 2}}, {22, 23, 24, 25, 26, 27, 28}},
        {{{batch, 0}, {"BATCHINGBATCHSTAGES1", 2}}, {}},
        {{{dens, 1}, {fn, 1}, {mode, 4}}, span(30, 39)},
        {{{dens, 1}, {fn, 9}, {mode, 0}}, {30, 31, 35, 36, 47}},
        {{{dens, 1}, {fn, 9}, {mode, 2}}, {30, 31, 35, 36, 47}},
        {{{dens, 1}, {fn, 9}, {mode, 3}}, {32, 33, 37, 38, 47}},
        {{{dens, 1}, {fn, 9}, {mode, 5}}, {47}},
        {{{dens, 0}, {fn, 1}}, {}},
        {{{dens, 0}, {fn, 5}}, {}},
        {{{"VERSIONINFOPCARDADVDIG", 1}, {"MAINTENANCEACQUSIITIONMODE", 0}}, {}},
        {{{"VERSIONINFOPCARDADVDIG", 1}, {"MAINTENANCEACQUSIITIONMODE", 2}}, span(84, 89)},
        {{{"VERSIONINFOPCARDADVDIG", 0}, {"MAINTENANCEACQUSIITIONMODE", 1}}, {}},
    };
    // Density functions k = 2 to 8 in mode 1 each offer one entry, 38 + k: for example, k = 2
    // gives 40 and k = 8 gives 46.
    for (int k = 2; k <= 8; ++k) cases.push_back({{{dens, 1}, {fn, k}, {mode, 1}}, {38 + k}});
    for (const ListCase& c : cases) {
        host.clearValues();
        for (const auto& [name, value] : c.settings) set(name, value);
        // Entries are compared in ascending order, so the added values are merged into always by
        // sorting.
        std::vector<int> expected = always + c.added;
        std::sort(expected.begin(), expected.end());
        for (int n : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "relay " << n << ", case " << (&c - cases.data()));
            json type = fresh(relayVar("ASSIGN", n))["type"];
            EXPECT_EQ(entries(relayVar("ASSIGN", n)), expected);
            EXPECT_EQ(type["enumUpperBound"], 810);
        }
    }
}

TEST_F(Relays, TheAssignmentListReadsEachBlocksConditionOnceInListOrder) {
    const std::string batch = "VERSIONINFOPCARDBATCHFCT", dens = "VERSIONINFOPCARDDENSFCT",
                      fn = "DENSITYPARADENSFUNCTIONASSIGN", mode = "DENSITYPARAFLEXDENSMODE";
    Lines stages;
    for (int r = 1; r <= 6; ++r) stages.push_back("BATCHINGBATCHSTAGES" + std::to_string(r));
    const Lines flows = {mode, mode, fn, fn, dens}, function = {dens, fn};
    // After the three slots come the process parameter, the three totalizer assignments and the
    // batch function; the batch function reads then alternate with reads of the six stage
    // variables.
    Lines expected = {"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3", "HWBLOCKTABLEENTRY4", "PROCPARAEPD",
                      "TOTASSIGN1",         "TOTASSIGN2",         "TOTASSIGN3",         batch};
    // The density reads follow the pattern flows, flows, function twice, and the function pair is
    // read once more for each k from 2 to 9. The advanced option and its acquisition mode come
    // last.
    expected = expected + stages + Lines{batch} + stages + Lines{batch, batch} + flows + flows + function + flows +
               flows + function;
    for (int k = 2; k <= 9; ++k) expected = expected + function;
    expected = expected + Lines{"VERSIONINFOPCARDADVDIG", "MAINTENANCEACQUSIITIONMODE"};
    EXPECT_EQ(readsIn(recordAttrs("STATERELOUTPASSIGN1")), expected);
}

// ---- the switching points' unit ----

struct UnitCase {
    int assignment;
    std::vector<std::pair<std::string, Variant>> settings;
    std::string on, off;  // the unit texts of the switch-on and switch-off value
};

TEST_F(Relays, TheSwitchingPointsTakeTheUnitOfTheMonitoredQuantity) {
    const Variant kgX("kgX"), abc("abc"), gl("g/l");
    auto c = [](int16_t v) { return Variant(v); };
    // A code in the table gives a fixed |en| text, an arbitrary-unit code gives the arbitrary text
    // as it is, and a code outside the table gives empty text. Assignment 6 sets only the
    // switch-on unit. Assignments 19 to 21 take the unit of totalizer 1 to 3, which is empty when
    // that totalizer is unassigned. Assignments 12, 0 and 90 give no unit.
    const std::vector<UnitCase> cases = {
        {6, {{"SYSUNITMASSFLOW", c(6)}}, "|en|kg/h", ""},
        {7, {{"SYSUNITMASSFLOW", c(25)}, {"SYSUNITARBITRARYMASS", kgX}}, "kgX", "kgX"},
        {7, {{"SYSUNITMASSFLOW", c(28)}}, "", ""},
        {8, {{"SYSUNITVOLFLOW", c(0)}}, "|en|cm³/s", "|en|cm³/s"},
        {8, {{"SYSUNITVOLFLOW", c(88)}}, "", ""},
        {32, {{"SYSUNITVOLFLOW", c(83)}}, "|en|imp.bbl/d PETR.", "|en|imp.bbl/d PETR."},
        {14, {{"SYSUNITSTDVOLFLOW", c(6)}}, "|en|Nm³/h", "|en|Nm³/h"},
        {39, {{"SYSUNITSTDVOLFLOW", c(15)}}, "|en|Scf/d", "|en|Scf/d"},
        {15, {{"SYSUNITDENSITY", c(5)}}, "|en|SD4°C", "|en|SD4°C"},
        {15, {{"SYSUNITDENSITY", c(20)}, {"SYSUNITARBITRARYDENSITY", gl}}, "g/l", "g/l"},
        {16, {{"SYSUNITSTDDENSITY", c(2)}}, "|en|kg/Nm³", "|en|kg/Nm³"},
        {17, {{"SYSUNITTEMPERATURE", c(0)}}, "|en|°C", "|en|°C"},
        {87, {{"SYSUNITTEMPERATURE", c(2)}}, "|en|°F", "|en|°F"},
        {84, {{"SYSUNITMASSFLOW", c(6)}}, "|en|kg/h", "|en|kg/h"},
        {19, {{"TOTASSIGN1", c(1)}, {"TOTUNITMASS1", c(0)}}, "|en|g", "|en|g"},
        {19, {{"TOTASSIGN1", c(4)}, {"TOTUNITMASS1", c(1)}}, "|en|kg", "|en|kg"},
        {19, {{"TOTASSIGN1", c(6)}, {"TOTUNITSTDVOL1", c(0)}}, "|en|Nl", "|en|Nl"},
        {19, {{"TOTASSIGN1", c(0)}, {"TOTUNITMASS1", c(0)}}, "", ""},
        {20, {{"TOTASSIGN2", c(2)}, {"TOTUNITVOL2", c(21)}, {"SYSUNITARBITRARYVOL", abc}}, "abc", "abc"},
        {21, {{"TOTASSIGN3", c(8)}, {"TOTUNITVOL3", c(10)}}, "|en|ozf", "|en|ozf"},
        {21, {{"TOTASSIGN2", c(1)}, {"TOTUNITMASS2", c(1)}}, "", ""},
        {31, {}, "|en|%", "|en|%"},
        {89, {}, "|en|%", "|en|%"},
        {41, {}, "|en|°BAUME", "|en|°BAUME"},
        {42, {}, "|en|°BAUME", "|en|°BAUME"},
        {43, {}, "|en|°API", "|en|°API"},
        {44, {}, "|en|°PLATO", "|en|°PLATO"},
        {45, {}, "|en|°BALLING", "|en|°BALLING"},
        {46, {}, "|en|°BRIX", "|en|°BRIX"},
        {47, {{"SYSUNITARBITRARYCONC", gl}}, "g/l", "g/l"},
        {47, {}, "", ""},  // an arbitrary text never set
        {12, {{"SYSUNITMASSFLOW", c(6)}}, "", ""},
        {0, {{"SYSUNITMASSFLOW", c(6)}}, "", ""},
        {90, {{"SYSUNITMASSFLOW", c(6)}}, "", ""},
    };
    for (const UnitCase& u : cases) {
        // Values are cleared so the units of the previous case cannot carry over, and slots 2 and
        // 3 at 72 fit both relays.
        host.clearValues();
        set("HWBLOCKTABLEENTRY2", 72);
        set("HWBLOCKTABLEENTRY3", 72);
        for (const auto& [name, value] : u.settings) host.setValue(name, value);
        for (int n : {1, 2}) {
            SCOPED_TRACE(testing::Message()
                         << "assignment " << u.assignment << ", case " << (&u - cases.data()) << ", relay " << n);
            set(relayVar("ASSIGN", n), u.assignment);
            EXPECT_EQ(attrs(relayVar("VALON", n))["unit"], u.on);
            EXPECT_EQ(attrs(relayVar("VALOFF", n))["unit"], u.off);
        }
    }
}

TEST_F(Relays, TheUnitIsSetEmptyAgainWithoutTheRelayOrForAValueWithoutUnit) {
    set("STATERELOUTPASSIGN1", 7);
    set("SYSUNITMASSFLOW", 99);
    // With no relay fitted, the unit is still set, to empty text, twice.
    EXPECT_EQ(unitCalls(recordAttrs("STATERELOUTPVALON1")), (Lines{"\"\"", "\"\""}));  // no relay
    set("HWBLOCKTABLEENTRY4", 72);
    EXPECT_EQ(unitCalls(recordAttrs("STATERELOUTPVALON1")), (Lines{"\"\""}));  // a code outside the table
    // The validity reads come first (the gate and four assignment reads), then the gate again, the
    // assignment and the unit code.
    EXPECT_EQ(readsIn(recordAttrs("STATERELOUTPVALON1")),
              (Lines{"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3", "HWBLOCKTABLEENTRY4", "STATERELOUTPASSIGN1",
                     "STATERELOUTPASSIGN1", "STATERELOUTPASSIGN1", "STATERELOUTPASSIGN1", "HWBLOCKTABLEENTRY2",
                     "HWBLOCKTABLEENTRY3", "HWBLOCKTABLEENTRY4", "STATERELOUTPASSIGN1", "SYSUNITMASSFLOW"}));
    set("STATERELOUTPASSIGN1", 2);
    EXPECT_EQ(unitCalls(recordAttrs("STATERELOUTPVALON1")), (Lines{"\"\"", "\"\""}));  // no unit for messages
}

// ---- the measuring mode ----

TEST_F(Relays, TheMeasuringModeOffersSymmetryOnlyWhileTheRelaysFlagIsOne) {
    for (int n : {1, 2}) {
        const std::string flag = "is_Rel" + std::to_string(n) + "Symmetry", mode = relayVar("MEASURINGMODE", n);
        host.clearValues();
        EXPECT_EQ(entries(mode), std::vector<int>{0}) << "unset";
        for (int value : {0, 255, 1}) {
            set(flag, value);
            json j = fresh(mode);
            // Only the value 1 adds entry 1, while 0 and 255 leave entry 0 alone; the upper bound
            // and the preEdit action stay the same in every case.
            EXPECT_EQ(entries(mode), value == 1 ? std::vector<int>({0, 1}) : std::vector<int>{0}) << value;
            EXPECT_EQ(j["type"]["enumUpperBound"], 1);
            EXPECT_EQ(j["actions"], json({{"preEdit", {"IsRel" + std::to_string(n) + "Symmetry"}}}));
        }
    }
    set("is_Rel1Symmetry", 0);
    // Relay 2's flag still holds 1 from the last pass of the loop, so clearing relay 1's flag must
    // leave relay 2 with both entries.
    EXPECT_EQ(entries("STATERELOUTPMEASURINGMODE2"), (std::vector<int>{0, 1}));  // relay 2 reads its own flag
}

}  // namespace
}  // namespace identitytest
