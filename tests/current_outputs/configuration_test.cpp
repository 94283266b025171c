// The measuring mode's symmetric entry: output 1 decides from its scale
// values, outputs 2 and 3 from the flag their pre-edit method computes.
#include "outputs.h"

namespace identitytest {
namespace {

using nlohmann::json;
using MeasuringMode = IdentityTest;

// The stored entries the measuring mode offers; offering symmetry adds entry 1 between 0 and 2.
const std::vector<int> withSymmetry = {0, 1, 2}, withoutSymmetry = {0, 2};

// One pair of scale values for output 1 and whether the mode should then offer symmetry.
struct ScaleCase {
    Variant lower, upper;
    bool symmetric;
};

TEST_F(MeasuringMode, Output1OffersSymmetryUnlessItsScaleValuesHaveOppositeSigns) {
    // Only opposite signs deny symmetry, even for values as small as -1e-9 and 1e-9. Zero on
    // either side counts as no sign, so {0.0, -50.0} and {50.0, 0.0} still offer it. Integer codes
    // compare by sign as doubles do.
    const std::vector<ScaleCase> cases = {
        {-100.0, 100.0, false}, {100.0, -100.0, false}, {-1e-9, 1e-9, false}, {0.0, -50.0, true},
        {0.0, 0.0, true},       {10.0, 100.0, true},    {-10.0, -100.0, true}, {50.0, 0.0, true},
        {Variant(), -5.0, true},  // Empty compares as 0
        {code(-3), code(4), false},
    };
    // The assignment stays 2 in every case, so only the scale values change between cases.
    host.setValue("CURROUTPASSIGN1", code(2));
    for (const ScaleCase& c : cases) {
        host.setValue("CURROUTPASSIGNEDVAL04MA1", c.lower);
        host.setValue("CURROUTPASSIGNEDVAL20MA1", c.upper);
        SCOPED_TRACE(c.lower.describe() + " / " + c.upper.describe());
        const Lines calls = recordAttrs("CURROUTPMEASURINGMODE1");
        EXPECT_EQ(storedEntries(calls), c.symmetric ? withSymmetry : withoutSymmetry);
        // The assignment is read once and then both scale values twice, each time in the order 4
        // mA then 20 mA.
        EXPECT_EQ(readsIn(calls), (Lines{"CURROUTPASSIGN1", "CURROUTPASSIGNEDVAL04MA1", "CURROUTPASSIGNEDVAL20MA1",
                                         "CURROUTPASSIGNEDVAL04MA1", "CURROUTPASSIGNEDVAL20MA1"}));
    }
}

TEST_F(MeasuringMode, Outputs2And3OfferSymmetryByTheirFlagAlone) {
    // Both slot entries at 96, the setting under which outputs 2 and 3 come out valid in the scale
    // value handling cases.
    host.setValue("HWBLOCKTABLEENTRY2", code(96));
    host.setValue("HWBLOCKTABLEENTRY3", code(96));
    for (int n : {2, 3}) {
        const std::string suffix = std::to_string(n), name = "CURROUTPMEASURINGMODE" + suffix,
                          flag = "is_Curr" + suffix + "Symmetry";
        host.setValue("CURROUTPASSIGN" + suffix, code(2));
        // Opposite signs that the flag overrides, and the other way round.
        host.setValue("CURROUTPASSIGNEDVAL04MA" + suffix, -1.0);
        // Output 1 would deny symmetry for -1.0 and 1.0, so these values show that outputs 2 and 3
        // do not look at them.
        host.setValue("CURROUTPASSIGNEDVAL20MA" + suffix, 1.0);
        // Only code 1 and the double 1.0 count as set. Code 0, Empty and code 2 all count as
        // unset, so the flag must equal 1 and any other nonzero value is not enough.
        for (const auto& [value, symmetric] : std::vector<std::pair<Variant, bool>>{
                 {code(1), true}, {code(0), false}, {Variant(), false}, {code(2), false}, {1.0, true}}) {
            host.setValue(flag, value);
            SCOPED_TRACE(name + " flag " + value.describe());
            const Lines calls = recordAttrs(name);
            EXPECT_EQ(storedEntries(calls), symmetric ? withSymmetry : withoutSymmetry);
            // The reads are the slots, the assignment and the flag, and no scale value.
            EXPECT_EQ(readsIn(calls),
                      (Lines{"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3", "CURROUTPASSIGN" + suffix, flag}));
        }
        // Each of these outputs names, as its preEdit action, the method that computes its flag.
        EXPECT_EQ(attrs(name)["actions"], json({{"preEdit", {"IsCurr" + suffix + "Symmetry"}}}));
    }
    // Output 1 decides from its scale values alone and carries no actions.
    EXPECT_FALSE(attrs("CURROUTPMEASURINGMODE1").contains("actions"));
}

}  // namespace
}  // namespace identitytest
