// Which current output variables are valid under the slot codes, the
// assignments, the simulation and adjustment selections and the access
// level, and what each availability rule reads, in which order.
#include "outputs.h"

namespace identitytest {
namespace {

using Availability = IdentityTest;
using identitytest::operator+;  // the call sequences' beside the settings' below

// The same value for the members of a family of outputs 1 to 3.
Settings everyOutput(const std::string& family, int value) {
    // Checks which current output variables are valid under given host settings, and which host
    // values each validity rule reads and in what order. Each case clears the host and writes only
    // its own settings, so any value not listed reads as Empty. Output 1 needs no module, output 2
    // needs code 96 in either slot, and output 3 needs it in both. The assignment, simulation
    // mode, adjustment selection and access level then narrow the valid variables of each fitted
    // output.
    Settings s;
    for (int n = 1; n <= 3; ++n) s.push_back({family + std::to_string(n), code(value)});
    return s;
}

// a is taken by value, so the left list is copied and b appended after it. The order is kept, and
// it is the order in which the cases write the values.
Settings operator+(Settings a, const Settings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Settings slots(int slot2, int slot3) { return {{"HWBLOCKTABLEENTRY2", code(slot2)}, {"HWBLOCKTABLEENTRY3", code(slot3)}}; }

// Assignment, simulation mode and adjustment selection of every output, and the access level.
Settings outputs(int assignment, int simulation, int adjustPoint, int level) {
    // For example, outputs(5, 1, 1, 2) gives three assignments of 5, three simulation modes of 1,
    // three adjustment selections of 1 and then access level 2: ten settings.
    return everyOutput("CURROUTPASSIGN", assignment) + everyOutput("CURROUTPSIMMODE", simulation) +
           everyOutput("CURROUTPADJSEL", adjustPoint) + Settings{{"HMISTATELOCKING", code(level)}};
}

const std::vector<std::string> presence = {"CURROUTPASSIGN", "CURROUTPTERMINALNO"};
const std::vector<std::string> simulationValue = {"CURROUTPSIMVAL"};
const std::vector<std::string> adjustment = {"CURROUTPADJSEL", "CURROUTPADJVAL"};

struct Case {
    std::string name;
    Settings settings;
    Names valid;
};

// Assignment 0, or none at all, leaves only the assignment and terminal number valid.
// CURROUTPSIMVAL needs simulation mode exactly 1, and CURROUTPADJVAL needs a non-zero selection.
// Access levels 1 and 3 drop both adjustment variables, while level 2 keeps them.
TEST_F(Availability, EachOutputFollowsItsModuleAssignmentAndFamilyTerms) {
    const Settings everything = outputs(2, 1, 1, 2);
    const std::vector<Case> cases = {
        {"slot 2 alone carries output 2", slots(96, 255) + everything, allOf({1, 2})},
        {"slot 3 alone carries output 2", slots(68, 96) + everything, allOf({1, 2})},
        {"both slots carry output 3", slots(96, 96) + everything, allOf({1, 2, 3})},
        {"no module: output 1 alone", slots(68, 72) + everything, allOf({1})},
        {"no slot codes at all", everything, allOf({1})},
        {"outputs off", slots(96, 96) + outputs(0, 1, 1, 2), members(presence, {1, 2, 3})},
        {"assignment Empty counts as off", slots(96, 96), members(presence, {1, 2, 3})},
        {"simulation off, no point selected", slots(96, 96) + outputs(5, 0, 0, 2),
         allOf({1, 2, 3}) - members(simulationValue, {1, 2, 3}) - members({"CURROUTPADJVAL"}, {1, 2, 3})},
        {"simulation code 2 is not on", slots(96, 96) + outputs(5, 2, 2, 2),
         allOf({1, 2, 3}) - members(simulationValue, {1, 2, 3})},
        {"administrator access does not adjust", slots(96, 96) + outputs(5, 1, 1, 3),
         allOf({1, 2, 3}) - members(adjustment, {1, 2, 3})},
        {"customer access does not adjust", slots(96, 255) + outputs(5, 1, 1, 1),
         allOf({1, 2}) - members(adjustment, {1, 2})},
        {"locked", outputs(9, 1, 2, 0), allOf({1}) - members(adjustment, {1})},
    };
    for (const Case& c : cases) {
        host.clearValues();
        for (const auto& [name, value] : c.settings) host.setValue(name, value);
        for (const std::string& name : allOf({1, 2, 3})) {
            SCOPED_TRACE(c.name + ": " + name);
            const bool expected = c.valid.contains(name);
            // The validity procedure alone and the validity inside the full attributes must agree
            // for every variable.
            EXPECT_EQ(validity(name) != 0, expected);
            EXPECT_EQ(attrs(name)["valid"], expected);
        }
    }
}

struct Reads {
    std::string variable;
    Settings settings;
    Lines reads;
};

// A rule stops before the family terms when the module is missing. Output 2 with both slots at 68
// reads only the slots, while with slot 3 at 96 it goes on to CURROUTPASSIGN2. The slot reads
// themselves are never cut short.
TEST_F(Availability, RulesReadTheSlotsFirstAndTheFamilyTermsOnlyBehindAFittedModule) {
    const std::string slot2 = "HWBLOCKTABLEENTRY2", slot3 = "HWBLOCKTABLEENTRY3", level = "HMISTATELOCKING";
    const std::vector<Reads> cases = {
        {"CURROUTPASSIGN1", slots(68, 68), {}},
        {"CURROUTPTERMINALNO1", {}, {}},
        {"CURROUTPTERMINALNO3", slots(96, 96), {slot2, slot3}},
        // And and Or read every operand, whatever the first gave
        {"CURROUTPASSIGN2", slots(96, 96), {slot2, slot3}},
        {"CURROUTPASSIGN3", slots(68, 68), {slot2, slot3}},
        {"CURROUTPSPAN2", slots(68, 68) + outputs(5, 1, 1, 2), {slot2, slot3}},
        {"CURROUTPSPAN2", slots(68, 96), {slot2, slot3, "CURROUTPASSIGN2"}},
        {"CURROUTPSPAN3", slots(68, 96) + outputs(5, 1, 1, 2), {slot2, slot3}},
        {"CURROUTPSIMVAL1", {}, {"CURROUTPASSIGN1", "CURROUTPSIMMODE1"}},
        {"CURROUTPSIMVAL2", slots(255, 96), {slot2, slot3, "CURROUTPASSIGN2", "CURROUTPSIMMODE2"}},
        {"CURROUTPADJSEL1", {}, {"CURROUTPASSIGN1", level}},
        {"CURROUTPADJVAL1", {}, {"CURROUTPASSIGN1", "CURROUTPADJSEL1", level}},
        {"CURROUTPADJVAL3", slots(96, 96), {slot2, slot3, "CURROUTPASSIGN3", "CURROUTPADJSEL3", level}},
        {"CURROUTPADJVAL3", slots(96, 68), {slot2, slot3}},
    };
    for (const Reads& c : cases) {
        host.clearValues();
        for (const auto& [name, value] : c.settings) host.setValue(name, value);
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(readsIn(record([&] { validity(c.variable); })), c.reads);
    }
}

// The procedure marks the variable valid, reads, then sets the outcome, and GetValidity returns
// that outcome. Output 2 is fitted through slot 2 here, but its assignment is Empty, so the result
// is False.
TEST_F(Availability, AValidityProcedureSetsTrueThenTheRuleAndNothingElse) {
    host.setValue("HWBLOCKTABLEENTRY2", code(96));
    const std::string n = "CURROUTPSIMVAL2";
    const Lines expected = Lines{var(n) + ".SetValidity(True)"} + read(1, "HWBLOCKTABLEENTRY2", "Integer 96") +
                           read(2, "HWBLOCKTABLEENTRY3", "Empty") + read(3, "CURROUTPASSIGN2", "Empty") +
                           read(4, "CURROUTPSIMMODE2", "Empty") +
                           Lines{var(n) + ".SetValidity(False)", var(n) + ".GetValidity() -> False"};
    EXPECT_EQ(record([&] { validity(n); }), expected);
}

}  // namespace
}  // namespace identitytest
