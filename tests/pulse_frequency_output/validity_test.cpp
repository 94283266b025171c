// Which variables of an output are valid: the module gate of each output, the
// family its operation mode selects, its assignment, and the ranges and modes
// some variables test besides; what each condition reads, and in which order.
#include "outputs.h"

namespace outputstest {
namespace {

using Validity = Outputs;

// Checks which numbered variables of outputs 1 and 2 are valid, and what the validity procedure
// reads while deciding. The sets below hold unnumbered names, and ofOutput or allOf turn them into
// one output's names. Each test puts module codes into slots 2 and 3 with slots, sets an output's
// variables with setFor or set, and then compares valid, validAmong or validityReads with the
// expected names or read sequences.
const Names frame = {"PULSEFREQOUTPOPERATIONMODE", "PULSEFREQOUTPTERMINALNO"};
const Names pulse = {"PULSEOUTPVAL", "PULSEOUTPWIDTH", "PULSEOUTPMEASURINGMODE", "PULSEOUTPSIGNAL",
                     "PULSEOUTPFAILSAFEMODE"};
const Names frequency = {"FREQOUTPSTARTFREQ",     "FREQOUTPENDFREQ", "FREQOUTPSTARTVAL",  "FREQOUTPENDVAL",
                         "FREQOUTPMEASURINGMODE", "FREQOUTPSIGNAL",  "FREQOUTPTIMECONST", "FREQOUTPFAILSAFEMODE",
                         "FREQOUTPNOMINALVAL",    "FREQOUTPSIMMODE"};
const Names statusAssigned = {"STATEOUTPNOMINALSTATE", "STATEOUTPSIMSWITCHPOINT"};
const Names flowDirection = {"STATEOUTPONVAL", "STATEOUTPPICKUPDELAY", "STATEOUTPTIMECONST"};
// Every variable that is valid for flow direction is also valid for a limit, which adds the
// switch-off value, the drop-out delay and the measuring mode.
const Names limit = flowDirection | Names{"STATEOUTPOFFVAL", "STATEOUTPDROPOUTDELAY", "STATEOUTPMEASURINGMODE"};

// The names of output n.
Names ofOutput(const Names& names, int n) {
    Names out;
    // Each name is passed with n to numbered, so the result holds output n's form of every listed
    // name, and an empty list gives an empty set.
    for (const auto& name : names) out.insert(numbered(name, n));
    return out;
}

// Covers every output variable, including names that no case here expects to be valid, so an
// unexpected valid variable shows up in validAmong.
Names allOf(int n) { return ofOutput(Names(outputVariables().begin(), outputVariables().end()), n); }

// One layout of module codes in slots 2 and 3, together with the outputs it should open.
struct Slots {
    int slot2, slot3;
    std::vector<int> outputs;  // those that exist
};

TEST_F(Validity, TheModuleGateOpensOutput1ForEitherSlotAndOutput2ForBoth) {
    // Output 1 exists when either slot holds 68, and output 2 only when both do; 96, 72, 255 and 0
    // open nothing, as {96, 68} opening only output 1 shows.
    const std::vector<Slots> cases = {{68, 255, {1}}, {255, 68, {1}}, {68, 68, {1, 2}}, {255, 255, {}},
                                      {96, 68, {1}},  {68, 72, {1}},  {0, 0, {}}};
    for (const Slots& c : cases) {
        slots(c.slot2, c.slot3);
        for (int n : {1, 2}) {
            const bool exists = std::find(c.outputs.begin(), c.outputs.end(), n) != c.outputs.end();
            // Only the frame variables are checked here, because they need nothing beyond an
            // existing output.
            for (const auto& name : ofOutput(frame, n)) {
                SCOPED_TRACE(name + " slots " + std::to_string(c.slot2) + ", " + std::to_string(c.slot3));
                EXPECT_EQ(valid(name), exists);
                // both slots read, slot 2 first, whatever the first gives
                EXPECT_EQ(validityReads(name), (std::vector<std::string>{"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3"}));
            }
        }
    }
}

TEST_F(Validity, AnAbsentOutputReadsNothingBeyondTheSlots) {
    slots(68, 255);
    // Status mode with assignment 7 is set on both outputs, so output 2 would have many valid
    // variables if the gate let it through.
    for (int n : {1, 2}) setFor(n, {{"PULSEFREQOUTPOPERATIONMODE", 2}, {"STATEOUTPASSIGN", 7}});
    for (const auto& name : allOf(2)) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(valid(name));
        EXPECT_EQ(validityReads(name), (std::vector<std::string>{"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3"}));
    }
    // Output 1 exists and, with mode 2 and assignment 7, gets the whole limit set, so the absence
    // of output 2 comes from the gate alone.
    EXPECT_EQ(validAmong(allOf(1)), ofOutput(frame | Names{"STATEOUTPASSIGN"} | statusAssigned | limit, 1));
}

struct Case {
    std::string name;
    OutputSettings settings;
    // The unnumbered variables that are valid besides the frame; an empty set means only the frame
    // variables are valid.
    Names valid;
};

TEST_F(Validity, TheModeTheAssignmentAndTheFurtherTermsChooseTheValidVariables) {
    const Names pulseAssignment = {"PULSEOUTPASSIGN"}, frequencyAssignment = {"FREQOUTPASSIGN"},
                statusAssignment = {"STATEOUTPASSIGN"};
    // Mode 0 selects pulse, 1 frequency and 2 status. The family's assignment is valid in its
    // mode, and the rest of the family only while that assignment is nonzero. Settings of another
    // family add nothing, and mode 3 leaves only the frame.
    std::vector<Case> cases = {
        {"pulse, assigned", {{"PULSEFREQOUTPOPERATIONMODE", 0}, {"PULSEOUTPASSIGN", 2}}, pulseAssignment | pulse},
        {"pulse, off", {{"PULSEFREQOUTPOPERATIONMODE", 0}, {"PULSEOUTPASSIGN", 0}}, pulseAssignment},
        {"pulse, assigned elsewhere",
         {{"PULSEFREQOUTPOPERATIONMODE", 0}, {"FREQOUTPASSIGN", 5}, {"STATEOUTPASSIGN", 7}},
         pulseAssignment},
        {"frequency, assigned",
         {{"PULSEFREQOUTPOPERATIONMODE", 1}, {"FREQOUTPASSIGN", 5}},
         frequencyAssignment | frequency},
        {"frequency, off",
         {{"PULSEFREQOUTPOPERATIONMODE", 1},
          {"FREQOUTPASSIGN", 0},
          {"FREQOUTPFAILSAFEMODE", 1},
          {"FREQOUTPSIMMODE", 1}},
         frequencyAssignment},
        {"frequency, failsafe level",
         {{"PULSEFREQOUTPOPERATIONMODE", 1}, {"FREQOUTPASSIGN", 2}, {"FREQOUTPFAILSAFEMODE", 1}},
         frequencyAssignment | frequency | Names{"FREQOUTPFAILSAFEVAL"}},
        {"frequency, simulation on",
         {{"PULSEFREQOUTPOPERATIONMODE", 1}, {"FREQOUTPASSIGN", 56}, {"FREQOUTPSIMMODE", 1}},
         frequencyAssignment | frequency | Names{"FREQOUTPSIMVAL"}},
        {"pulse mode with a failsafe level",
         {{"PULSEFREQOUTPOPERATIONMODE", 0},
          {"FREQOUTPASSIGN", 2},
          {"FREQOUTPFAILSAFEMODE", 1},
          {"FREQOUTPSIMMODE", 1}},
         pulseAssignment},
        {"status, off",
         {{"PULSEFREQOUTPOPERATIONMODE", 2}, {"STATEOUTPASSIGN", 0}, {"STATEOUTPSIMSWITCHPOINT", 1}},
         statusAssignment},
        {"status, flow direction",
         {{"PULSEFREQOUTPOPERATIONMODE", 2}, {"STATEOUTPASSIGN", 6}},
         statusAssignment | statusAssigned | flowDirection},
        {"status, simulated",
         {{"PULSEFREQOUTPOPERATIONMODE", 2}, {"STATEOUTPASSIGN", 1}, {"STATEOUTPSIMSWITCHPOINT", 1}},
         statusAssignment | statusAssigned | Names{"STATEOUTPSIMVAL"}},
        {"unknown mode", {{"PULSEFREQOUTPOPERATIONMODE", 3}, {"PULSEOUTPASSIGN", 2}, {"FREQOUTPASSIGN", 2}}, {}},
    };
    for (int a : {7, 21, 30, 35, 89})
        cases.push_back({"status, limit " + std::to_string(a),
                         {{"PULSEFREQOUTPOPERATIONMODE", 2}, {"STATEOUTPASSIGN", a}},
                         statusAssignment | statusAssigned | limit});
    // A nonzero assignment outside the limit values still makes the nominal state and the
    // simulation switch point valid, but none of the limit variables.
    for (int a : {1, 5, 22, 23, 28, 29, 90, 255})
        cases.push_back({"status, no limit " + std::to_string(a),
                         {{"PULSEFREQOUTPOPERATIONMODE", 2}, {"STATEOUTPASSIGN", a}},
                         statusAssignment | statusAssigned});
    // A limit assignment on the status variable counts only in status mode; in modes 0 and 1 only
    // that mode's own assignment, set to 0 here, is valid.
    for (int mode : {0, 1})
        for (int a : {7, 35})
            cases.push_back({"limit " + std::to_string(a) + " in mode " + std::to_string(mode),
                             {{"PULSEFREQOUTPOPERATIONMODE", mode},
                              {"STATEOUTPASSIGN", a},
                              {"PULSEOUTPASSIGN", 0},
                              {"FREQOUTPASSIGN", 0}},
                             mode == 0 ? pulseAssignment : frequencyAssignment});

    for (const Case& c : cases) {
        for (int n : {1, 2}) {
            SCOPED_TRACE(c.name + ", output " + std::to_string(n));
            // Values are cleared and both slots set to 68 on every pass, so the settings of an
            // earlier case or output cannot carry over into this one.
            host.clearValues();
            slots(68, 68);
            setFor(n, c.settings);
            EXPECT_EQ(validAmong(allOf(n)), ofOutput(frame | c.valid, n));
            for (const auto& name : allOf(n)) valid(name);  // both procedures agree
        }
    }
}

struct Reads {
    std::string name;
    std::vector<std::string> reads;  // after the two slots
};

TEST_F(Validity, Stage2ReadsEveryTermInOrder) {
    slots(255, 68);
    set("PULSEFREQOUTPOPERATIONMODE1", 0);  // the first term fails; the rest is read all the same
    const std::string mode = "PULSEFREQOUTPOPERATIONMODE1", status = "STATEOUTPASSIGN1";
    // The assignment reads only the mode, while the limit variables read the status assignment
    // twice before the mode and twice after it; the simulation values read their switch after the
    // assignment.
    const std::vector<Reads> cases = {
        {"STATEOUTPASSIGN1", {mode}},
        {"PULSEOUTPWIDTH1", {mode, "PULSEOUTPASSIGN1"}},
        {"FREQOUTPSTARTVAL1", {mode, "FREQOUTPASSIGN1"}},
        {"FREQOUTPFAILSAFEVAL1", {mode, "FREQOUTPASSIGN1", "FREQOUTPFAILSAFEMODE1"}},
        {"FREQOUTPSIMVAL1", {mode, "FREQOUTPASSIGN1", "FREQOUTPSIMMODE1"}},
        {"STATEOUTPONVAL1", {status, status, mode, status, status}},
        {"STATEOUTPDROPOUTDELAY1", {status, status, mode, status, status}},
        {"STATEOUTPNOMINALSTATE1", {mode, status}},
        {"STATEOUTPSIMVAL1", {mode, status, "STATEOUTPSIMSWITCHPOINT1"}},
    };
    for (const Reads& c : cases) {
        // Every sequence starts with the two slot reads of the module gate, which opens output 1
        // here because slot 3 holds 68.
        std::vector<std::string> expected = {"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3"};
        expected.insert(expected.end(), c.reads.begin(), c.reads.end());
        EXPECT_EQ(validityReads(c.name), expected) << c.name;
    }
}

TEST_F(Validity, AValueThatCannotBeComparedMatchesNoMode) {
    slots(68, 68);
    host.setValue("PULSEFREQOUTPOPERATIONMODE2", Variant(Text("two")));
    // errorOf gives 0 for both variables, so a text mode raises no error, and the status variable
    // just comes out invalid.
    EXPECT_EQ(errorOf([&] { validity("STATEOUTPONVAL2"); }), 0);
    EXPECT_FALSE(validity("STATEOUTPONVAL2"));
    EXPECT_EQ(errorOf([&] { validity("PULSEFREQOUTPOPERATIONMODE2"); }), 0);
}

}  // namespace
}  // namespace outputstest
