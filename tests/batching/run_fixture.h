#pragma once
// Shared by the tests of the valve switch points and of the batch supervision
// and run-time values: their names, and current values set as a whole.
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"

namespace batchingtest {

using identitytest::classFlags;
using identitytest::enumerated;
using identitytest::enumEntry;
using identitytest::floating;
using identitytest::floatType;
using identitytest::handling;
using identitytest::onType;
using identitytest::read;
using identitytest::readsIn;
using identitytest::var;
using Settings = std::vector<std::pair<std::string, int>>;

// The 31 switch points: open points of every valve and recipe, close points
// of valves 2 and 3 in every recipe, and the one close point of valve 1.
inline Names switchPoints() {
    Names names = {"BATCHINGCLOSEVALVE1"};
    for (int n = 1; n <= Recipes; ++n)
        for (const std::string valve : {"1", "2", "3"}) {
            names.insert(member("BATCHINGOPENVALVE" + valve, n));
            if (valve != "1") names.insert(member("BATCHINGCLOSEVALVE" + valve, n));
        }
    return names;
}

// The six members of each recipe family of the supervision.
inline const std::vector<std::string> supervisionFamilies = {"BATCHINGMAXBATCHTIME", "BATCHINGMINBATCHQTY",
                                                             "BATCHINGMAXBATCHQTY", "BATCHINGPROGRESSNOTEQTY"};

// The variables of the selected recipe.
inline const Names selectedRecipeVariables = {
    "BATCHINGSTARTSTOP",       "BATCHINGBATCHCYCLE",       "BATCHINGRSTBATCHCYCLE", "BATCHINGBATCHSUMUP",
    "BATCHINGBATCHSUMDOWN",    "BATCHINGBATCHSUM",         "BATCHINGDRIPQUANTITYRAM",
    "BATCHINGINTSWITCHPOINTV1", "BATCHINGCLOSETIMEV1"};

// The 34 variables of the supervision, operation and run-time values.
inline Names runValues() {
    Names names = selectedRecipeVariables;
    names.insert("BATCHINGBATCHSUMUPPERCENT");
    for (const std::string& family : supervisionFamilies)
        for (int n = 1; n <= Recipes; ++n) names.insert(member(family, n));
    return names;
}

inline Names operator|(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

inline const std::string Option = "VERSIONINFOPCARDBATCHFCT", Selector = "BATCHINGBATCHSELECTOR";

// The option and the selector; every recipe assigned and set to two stages,
// the selected one to the assignment and stages given.
inline Settings recipe(int option, int selector, int assignment, int stages = 1) {
    Settings s = {{Option, option}, {Selector, selector}};
    for (int n = 1; n <= Recipes; ++n) {
        const bool chosen = n == selector + 1;
        s.push_back({member("BATCHINGASSIGN", n), chosen ? assignment : 5});
        s.push_back({member("BATCHINGBATCHSTAGES", n), chosen ? stages : 1});
    }
    return s;
}

// The variables valid under some settings.
struct ValidCase {
    std::string what;
    Settings settings;
    Names valid;
};

// The unit texts one computation of a variable sets under some settings.
struct UnitCase {
    std::string name;
    Settings settings;
    Lines units;  // every SetConstantUnit, in order
};

class RunTest : public RecipeTest {
protected:
    // Only these current values, each a 16-bit code; every other one Empty.
    void apply(const Settings& settings) {
        host.clearValues();
        for (const auto& [name, value] : settings) set(name, value);
    }

    // Each case: exactly its variables among names valid.
    void expectValidity(const Names& names, const std::vector<ValidCase>& cases) {
        for (const ValidCase& c : cases) {
            SCOPED_TRACE(c.what);
            apply(c.settings);
            expectValidOnly(names, c.valid);
        }
    }

    void expectUnits(const std::vector<UnitCase>& cases) {
        for (const UnitCase& c : cases) {
            SCOPED_TRACE(c.name + " case " + std::to_string(&c - cases.data()));
            apply(c.settings);
            EXPECT_EQ(units(c.name), c.units);
        }
    }

    // The variables one computation of the attributes reads, in order.
    Lines attrsReads(const std::string& name) { return readsIn(recordAttrs(name)); }
};

}  // namespace batchingtest
