/*
 * Checks the dynamic_variables, transmitter_variables and loop_warning_variables arrays as
 * DDDataModel computes them on a DeviceItemsTest host. dynamic_variables holds two elements,
 * indices 1 and 2. Element 1 points at a collection that depends on the value of CURROUTPASSIGN1
 * and on transmitter_variables, so the helper computes every collection and transmitter_variables
 * before it. Errors are cleared just before the last computation, so each test sees only the texts
 * that dynamic_variables itself logs.
 */
#include "device_items.h"

namespace deviceitems {
namespace {

using host::ItemKind::Collection;
using host::ItemKind::Variable;
using platform::Variant;

// Logged when element 1 of dynamic_variables does not resolve. The next text is for element 2, and
// both appear when nothing has been computed before the array.
const char* const pvNotFound = "11/51/0201R/Ro510201v:2179, 30: reference evaluates to Nothing";
const char* const svNotFound = "11/51/0201R/Ro510201v:2180, 30: reference evaluates to Nothing";

class DeviceArrays : public DeviceItemsTest {
protected:
    // dynamic_variables as the host computes it: the collections and
    // transmitter_variables first, then the array with CURROUTPASSIGN1 = assignment.
    json dynamicVariables(int16_t assignment) {
        for (const auto& name : registered(Collection)) collection(name);
        array("transmitter_variables");
        // The value is set after transmitter_variables is computed, and the log is cleared after
        // that, so errors from the collections and transmitter_variables never reach the checks.
        host.setValue("CURROUTPASSIGN1", Variant(assignment));
        host.clearErrors();
        return array("dynamic_variables");
    }
};

// Element indices in the order the dump lists them.
std::vector<int> indices(const json& a) {
    std::vector<int> result;
    for (const auto& e : a["elements"]) result.push_back(e["index"]);
    return result;
}

TEST_F(DeviceArrays, PrimaryVariableFollowsTheAssignment) {
    struct Case {
        int16_t assignment;
        const char* collection;
    };
    // Assignments 52 and 53 both lead to the same collection, so one collection can serve more
    // than one value.
    const Case cases[] = {
        {2, "massflow_collection"},
        {0, "off_collection"},
        {7, "density_collection"},
        {52, "batchingbatchsumuppercent_collection"},
        {53, "batchingbatchsumuppercent_collection"},
        {63, "maintenanceactdeveldynsens_collection"},
    };
    for (const auto& c : cases) {
        json a = dynamicVariables(c.assignment);
        ASSERT_EQ(indices(a), (std::vector<int>{1, 2})) << c.assignment;
        EXPECT_EQ(a["elements"][0]["item"], c.collection) << c.assignment;
        EXPECT_EQ(a["elements"][0]["kind"], host::ItemKind::Collection) << c.assignment;
        EXPECT_EQ(a["elements"][0]["description"], "PV|fr|VP|de|PV|kt|.b.PV.e.");
        EXPECT_EQ(a["elements"][1]["item"], "totsum1_collection") << c.assignment;
        EXPECT_EQ(a["elements"][1]["description"], "|en|Tot.1");
        EXPECT_TRUE(host.errors().empty()) << c.assignment;
    }
}

// An assignment with no device variable behind it: one text, PV without a
// reference but with its texts, SV unaffected.
TEST_F(DeviceArrays, UnresolvedAssignmentIsReported) {
    // None of 11, 1 or 71 is an element index of transmitter_variables (see ConstantArrays), so
    // element 1 finds nothing and only its text is logged.
    for (int16_t assignment : {11, 1, 71}) {
        json a = dynamicVariables(assignment);
        EXPECT_EQ(host.errors(), (std::vector<std::string>{pvNotFound})) << assignment;
        ASSERT_EQ(indices(a), (std::vector<int>{1, 2}));
        const json& pv = a["elements"][0];
        EXPECT_FALSE(pv.contains("item"));
        EXPECT_EQ(pv["description"], "PV|fr|VP|de|PV|kt|.b.PV.e.");
        EXPECT_TRUE(pv["help"].get<std::string>().starts_with("Primary Variable- "));
        EXPECT_EQ(a["elements"][1]["item"], "totsum1_collection");
    }
}

// Before transmitter_variables has elements, neither dynamic variable resolves.
TEST_F(DeviceArrays, NothingToResolveAgainst) {
    // No collection or transmitter_variables computation comes before this one.
    json a = array("dynamic_variables");
    EXPECT_EQ(host.errors(), (std::vector<std::string>{pvNotFound, svNotFound}));
    EXPECT_EQ(indices(a), (std::vector<int>{1, 2}));
}

TEST_F(DeviceArrays, SecondComputationReplacesTheElements) {
    dynamicVariables(2);
    json a = dynamicVariables(7);
    ASSERT_EQ(indices(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(a["elements"][0]["item"], "density_collection");
    // The fixture computed transmitter_variables twice and now computes it a third time. Still
    // having 34 elements shows each computation replaces the list instead of appending to it.
    EXPECT_EQ(array("transmitter_variables")["elements"].size(), 34u);
}

// Every element names a registered item of its kind, with empty texts.
TEST_F(DeviceArrays, ConstantArrays) {
    json tv = array("transmitter_variables");
    EXPECT_EQ(indices(tv), (std::vector<int>{0,  2,  5,  6,  7,  8,  9,  12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                             22, 23, 24, 25, 26, 27, 28, 29, 52, 53, 58, 59, 60, 61, 62, 63, 70}));
    EXPECT_TRUE(tv["help"].get<std::string>().starts_with("Field Device Variable- "));
    json lw = array("loop_warning_variables");
    EXPECT_EQ(indices(lw), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(lw.contains("help"));
    // transmitter_variables elements must be registered collections, and loop_warning_variables
    // elements must be registered variables.
    for (const auto& [a, kind] : {std::pair{tv, Collection}, std::pair{lw, Variable}})
        for (const auto& e : a["elements"]) {
            EXPECT_TRUE(isRegistered(e["item"], kind)) << e["item"];
            EXPECT_EQ(e["description"], "");
            EXPECT_EQ(e["help"], "");
        }
    EXPECT_EQ(lw["elements"][0]["item"], "CURROUTPASSIGN1");
    EXPECT_EQ(lw["elements"][4]["item"], "CURROUTPSIMMODE1");
}

}  // namespace
}  // namespace deviceitems
