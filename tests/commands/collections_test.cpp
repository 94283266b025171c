/*
 * Checks the collections a device-item fixture registers, through each collection's state JSON:
 * members with a name, an item and a description. Member items must name registered variables, the
 * layout of the four members is fixed except for the DIGITAL_VALUE item, labels are either
 * translated or fall back to the collection name, and one computation's host calls must set the
 * label, install a new member list and add to that list.
 */
#include <algorithm>

#include "device_items.h"

namespace deviceitems {
namespace {

using host::ItemKind::Collection;
using host::ItemKind::Variable;

// Member names in list order, so the comparisons below are order-sensitive.
Names memberNames(const json& c) {
    Names names;
    for (const auto& m : c["members"]) names.push_back(m["name"]);
    return names;
}
Names memberItems(const json& c) {
    Names items;
    for (const auto& m : c["members"]) items.push_back(m["item"]);
    return items;
}

using Collections = DeviceItemsTest;

// Every member of every collection names a registered variable; the device
// variables differ only in the variable of DIGITAL_VALUE.
TEST_F(Collections, EveryCollectionOffersItsMembers) {
    Names names = registered(Collection);
    // Exactly 34 collections; a change in the registration count fails before any member is
    // checked.
    ASSERT_EQ(names.size(), 34u);
    for (const auto& name : names) {
        json c = collection(name);
        for (const auto& item : memberItems(c)) EXPECT_TRUE(isRegistered(item, Variable)) << name << ": " << item;
        // DTMData has its own two members and no label; continue skips the four-member checks that
        // apply to all other collections.
        if (name == "DTMData") {
            EXPECT_EQ(memberNames(c), (Names{"TAG", "ADDRESSNr"}));
            EXPECT_EQ(memberItems(c), (Names{"tag", "polling_address"}));
            EXPECT_FALSE(c.contains("label"));
            continue;
        }
        EXPECT_EQ(memberNames(c), (Names{"DIGITAL_UNITS", "DIGITAL_VALUE", "ANALOG_VALUE", "PERCENT_RANGE"})) << name;
        // Only item 1 (DIGITAL_VALUE) is left unchecked here, since it differs per collection and
        // is covered by the next test.
        Names items = memberItems(c);
        EXPECT_EQ(items[0], "dummy_unit") << name;
        EXPECT_EQ(items[2], "CURROUTPNOMINALCURR1") << name;
        EXPECT_EQ(items[3], "flow_percent_range") << name;
        EXPECT_EQ(c["members"][1]["description"], "") << name;
        EXPECT_EQ(c["members"][2]["description"], "AO|fr|AO|de|Analogausgang|kt|.b.AO.e.") << name;
    }
}

TEST_F(Collections, DigitalValueAndLabel) {
    struct Case {
        const char* collection;
        const char* digitalValue;
        const char* label;
    };
    // Collections without translation get "|en|" followed by their own name as label.
    const Case cases[] = {
        {"off_collection", "OFFVALUE", "|en|off_collection"},
        {"massflow_collection", "MEASVARMASSFLOW", "Mass flo|fr|Débit masse|de|Massefluß|kt|situryou ryuuryou"},
        {"volumeflow_collection", "MEASVARVOLFLOW", "Vol flo|fr|Débit volumique|de|Volumenfluß|kt|taiseki ryuuryou"},
        {"temperature_collection", "MEASVARTEMPERATURE", "Temp|fr|Temp|de|Temperatur|kt|onndo"},
        {"measvartargpercmassflow2_collection", "MEASVARTARGPERCMASSFLOW2",
         "|en|measvartargpercmassflow2_collection"},
        {"totsum1_collection", "TOTSUM1", "|en|totsum1_collection"},
    };
    for (const auto& c : cases) {
        json state = collection(c.collection);
        EXPECT_EQ(state["label"], c.label);
        EXPECT_EQ(state["members"][1]["item"], c.digitalValue) << c.collection;
    }
}

TEST_F(Collections, SecondComputationReplacesTheMembers) {
    for (const char* name : {"density_collection", "DTMData"}) {
        // A second computation must leave the same member count, so members are replaced and not
        // appended.
        size_t first = collection(name)["members"].size();
        EXPECT_EQ(collection(name)["members"].size(), first) << name;
    }
}

// The members are added to the list installed in the same computation, after the label.
TEST_F(Collections, LabelThenNewListThenMembers) {
    Names lines = record([&] { collection("massflow_collection"); });
    ASSERT_GE(lines.size(), 3u);
    // rfind at position 0 tests that the first line begins with SetLabel, whatever label text
    // follows.
    EXPECT_EQ(lines[0].rfind("Collection<massflow_collection>.SetLabel(", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "new CollectionMemberList#1");
    EXPECT_EQ(lines[2], "Collection<massflow_collection>.SetMembers(CollectionMemberList#1)");
    // Each of the four GetMembers calls must return the list installed just before, not another.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Collection<massflow_collection>.GetMembers() -> CollectionMemberList#1"),
              4);
}

}  // namespace
}  // namespace deviceitems
