// The scale values of the current outputs: the unit that the assignment and
// its system unit choose, read only for the batch quantities and missing
// modules, and the reads behind both.
#include "outputs.h"

namespace identitytest {
namespace {

using nlohmann::json;
using ScaleValues = IdentityTest;

// The expected unit: built-in units carry the "|en|" prefix, while arbitrary units come back as
// the plain text of their system setting.
struct UnitCase {
    int assignment;
    Settings units;
    std::string unit;
};

TEST_F(ScaleValues, TheUnitFollowsTheAssignedQuantityAndItsSystemUnit) {
    // Each lambda builds the settings of one system unit family, adding the arbitrary unit text
    // where that family has one.
    auto mass = [](int c) { return Settings{{"SYSUNITMASSFLOW", code(c)}, {"SYSUNITARBITRARYMASS", "kgX"}}; };
    auto volume = [](int c) { return Settings{{"SYSUNITVOLFLOW", code(c)}, {"SYSUNITARBITRARYVOL", "bbX"}}; };
    auto corrected = [](int c) { return Settings{{"SYSUNITSTDVOLFLOW", code(c)}}; };
    auto density = [](int c) { return Settings{{"SYSUNITDENSITY", code(c)}, {"SYSUNITARBITRARYDENSITY", "g/L"}}; };
    auto reference = [](int c) { return Settings{{"SYSUNITSTDDENSITY", code(c)}}; };
    auto temperature = [](int c) { return Settings{{"SYSUNITTEMPERATURE", code(c)}}; };
    // For example, assignment 2 with mass flow code 6 gives kg/h, codes 24 and 27 take the
    // arbitrary text kgX, and code 28 gives an empty unit. Assignments 0, 10 and 11 give an empty
    // unit even when a mass unit is set. Codes 23 to 28 need no system setting at all.
    const std::vector<UnitCase> cases = {
        {0, mass(6), ""},
        {2, mass(6), "|en|kg/h"},
        {2, mass(24), "kgX"},
        {2, mass(27), "kgX"},
        {2, mass(28), ""},
        {2, {}, "|en|g/s"},  // Empty compares as 0
        {12, mass(23), "|en|ton/d"},
        {17, mass(0), "|en|g/s"},
        {58, mass(25), "kgX"},
        {5, volume(0), "|en|cm³/s"},
        {14, volume(83), "|en|imp.bbl/d PETR."},
        {19, volume(87), "bbX"},
        {19, volume(88), ""},
        {6, corrected(6), "|en|Nm³/h"},
        {16, corrected(15), "|en|Scf/d"},
        {21, corrected(16), ""},
        {7, density(5), "|en|SD4°C"},
        {7, density(11), "|en|lb/cf"},
        {7, density(20), "g/L"},
        {7, density(21), ""},
        {8, reference(2), "|en|kg/Nm³"},
        {8, reference(5), ""},
        {9, temperature(0), "|en|°C"},
        {61, temperature(3), "|en|R"},
        {61, temperature(4), ""},
        {11, mass(6), ""},
        {10, mass(6), ""},
        {23, {}, "|en|°BAUME"},
        {24, {}, "|en|°BAUME"},
        {25, {}, "|en|°API"},
        {26, {}, "|en|°PLATO"},
        {27, {}, "|en|°BALLING"},
        {28, {}, "|en|°BRIX"},
        {29, {{"SYSUNITARBITRARYCONC", "Brx"}}, "Brx"},
        {29, {}, ""},
    };
    // Every percent assignment gives "%" on the 20 mA value. Values are cleared each time, so no
    // system unit is set.
    for (int percent : {13, 15, 18, 20, 22, 52, 53, 59, 60, 62, 63}) {
        host.clearValues();
        host.setValue("CURROUTPASSIGN1", code(percent));
        SCOPED_TRACE(percent);
        EXPECT_EQ(attrs("CURROUTPASSIGNEDVAL20MA1")["unit"], "|en|%");
    }
    for (const UnitCase& c : cases) {
        // Each case runs on all three outputs. Both slots at 96 let outputs 2 and 3 reach the same
        // unit as output 1.
        for (int n = 1; n <= 3; ++n) {
            host.clearValues();
            host.setValue("HWBLOCKTABLEENTRY2", code(96));
            host.setValue("HWBLOCKTABLEENTRY3", code(96));
            host.setValue("CURROUTPASSIGN" + std::to_string(n), code(c.assignment));
            for (const auto& [name, value] : c.units) host.setValue(name, value);
            const std::string name = "CURROUTPASSIGNEDVAL04MA" + std::to_string(n);
            SCOPED_TRACE(name + " assigned " + std::to_string(c.assignment));
            // Only the 4 mA value is checked here; the percent loop above covers the 20 mA value.
            EXPECT_EQ(attrs(name)["unit"], c.unit);
        }
    }
}

// The empty unit is set first as a default and then replaced. Assignment 9 with temperature code 1
// records the empty unit and then K, while 11 and 64 stop after the default. Assignment 0 sets the
// empty unit twice.
TEST_F(ScaleValues, OffSetsTheEmptyUnitTwiceAQuantityWithoutUnitOnce) {
    const std::vector<std::pair<int, Lines>> cases = {
        {0, {"\"\"", "\"\""}}, {11, {"\"\""}}, {64, {"\"\""}}, {9, {"\"\"", "\"|en|K\""}}};
    host.setValue("SYSUNITTEMPERATURE", code(1));
    for (const auto& [assignment, units] : cases) {
        host.setValue("CURROUTPASSIGN1", code(assignment));
        SCOPED_TRACE(assignment);
        EXPECT_EQ(unitCalls(recordAttrs("CURROUTPASSIGNEDVAL04MA1")), units);
    }
}

// The two slot entries, the assignment, and for each output whether its scale values are valid and
// writable.
struct HandlingCase {
    int slot2, slot3, assignment;
    bool valid1, write1, valid2, write2, valid3, write3;
};

TEST_F(ScaleValues, BatchQuantitiesAndMissingModulesMakeThemReadOnly) {
    // Assignments 52 and 53 stay valid but become read-only, while assignment 0 is invalid yet
    // writable. Slot 2 at 68 makes output 3 invalid and read-only, with 72 in slot 3 output 2 goes
    // the same way, and 255 in slot 3 affects only output 3.
    const std::vector<HandlingCase> cases = {
        {96, 96, 0, false, true, false, true, false, true},
        {96, 96, 2, true, true, true, true, true, true},
        {96, 96, 52, true, false, true, false, true, false},
        {96, 96, 53, true, false, true, false, true, false},
        {96, 96, 54, true, true, true, true, true, true},
        {68, 96, 2, true, true, true, true, false, false},
        {96, 255, 53, true, false, true, false, false, false},
        {68, 72, 2, true, true, false, false, false, false},
    };
    for (const HandlingCase& c : cases) {
        host.setValue("HWBLOCKTABLEENTRY2", code(c.slot2));
        host.setValue("HWBLOCKTABLEENTRY3", code(c.slot3));
        // Indexed by output number minus one.
        const std::vector<std::pair<bool, bool>> expected = {{c.valid1, c.write1}, {c.valid2, c.write2}, {c.valid3, c.write3}};
        for (int n = 1; n <= 3; ++n) {
            host.setValue("CURROUTPASSIGN" + std::to_string(n), code(c.assignment));
            for (const char* end : {"04MA", "20MA"}) {
                const std::string name = std::string("CURROUTPASSIGNEDVAL") + end + std::to_string(n);
                SCOPED_TRACE(name + " slots " + std::to_string(c.slot2) + "/" + std::to_string(c.slot3) + " assigned " +
                             std::to_string(c.assignment));
                const json j = attrs(name);
                EXPECT_EQ(j["valid"], expected[n - 1].first);
                // The fixture's validity must agree with the "valid" attribute.
                EXPECT_EQ(validity(name) != 0, expected[n - 1].first);
                // Reading is allowed in every case; only writing varies.
                EXPECT_EQ(j["handling"], json({{"read", true}, {"write", expected[n - 1].second}}));
                // The type code is 0 in every case, whatever validity and handling come to.
                EXPECT_EQ(j["type"]["code"], 0);  // the type whatever the rest came to
            }
        }
    }
}

TEST_F(ScaleValues, OutputsBehindAMissingModuleReadOnlyTheSlots) {
    // With 68 in slot 2, output 3 counts as missing its module, as in the handling cases.
    host.setValue("HWBLOCKTABLEENTRY2", code(68));
    host.setValue("HWBLOCKTABLEENTRY3", code(96));
    host.setValue("CURROUTPASSIGN3", code(2));
    const Lines slots = {"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3"};
    // validity, handling, unit
    EXPECT_EQ(readsIn(recordAttrs("CURROUTPASSIGNEDVAL20MA3")), slots + slots + slots);
    // Without its module the unit stays empty, and the assignment is never read.
    EXPECT_EQ(attrs("CURROUTPASSIGNEDVAL20MA3")["unit"], "");
    host.setValue("CURROUTPASSIGN2", code(2));
    // Output 2 is present under these slots, so each step reads the slots and then the assignment.
    // Handling reads the assignment twice, and the unit ends with the mass flow system unit
    // because assignment 2 is a mass flow.
    const Lines assigned = slots + Lines{"CURROUTPASSIGN2"} + slots + Lines{"CURROUTPASSIGN2", "CURROUTPASSIGN2"} +
                           slots + Lines{"CURROUTPASSIGN2", "SYSUNITMASSFLOW"};
    EXPECT_EQ(readsIn(recordAttrs("CURROUTPASSIGNEDVAL20MA2")), assigned);
}

}  // namespace
}  // namespace identitytest
