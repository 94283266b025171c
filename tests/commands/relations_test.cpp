/*
 * Tests the refresh relations computed by DDDataModel's ComputeRefreshSpecifier on a
 * DeviceItemsTest host. Each relation's dump carries a watch list and a refresh list of variable
 * names. The tests pin how many relations exist, that every name is a registered variable, the
 * exact lists of a few relations, the size and ends of the unit relations, and the host calls one
 * computation makes. Relations is only an alias of the fixture, so each test starts from a host
 * with nothing computed.
 */
#include <algorithm>

#include "device_items.h"

namespace deviceitems {
namespace {

using host::ItemKind::RefreshRelation;
using host::ItemKind::Variable;

using Relations = DeviceItemsTest;

// Every relation names registered variables only, in two non-empty lists;
// a second computation gives the same lists, not longer ones.
TEST_F(Relations, EveryRelationHasItsTwoLists) {
    Names names = registered(RefreshRelation);
    // All 56 are computed one after another on one host, each of them twice.
    ASSERT_EQ(names.size(), 56u);
    for (const auto& name : names) {
        json first = relation(name);
        ASSERT_FALSE(first["refresh"].empty()) << name;
        ASSERT_FALSE(first["watch"].empty()) << name;
        for (const char* list : {"refresh", "watch"})
            for (const auto& v : first[list]) EXPECT_TRUE(isRegistered(v, Variable)) << name << ": " << v;
        // Equal lists after the second computation show that it replaces both lists instead of
        // appending to them.
        json second = relation(name);
        EXPECT_EQ(second["refresh"], first["refresh"]) << name;
        EXPECT_EQ(second["watch"], first["watch"]) << name;
    }
}

TEST_F(Relations, Lists) {
    struct Case {
        const char* relation;
        Names watch;
        Names refresh;
    };
    // A relation may watch and refresh the same variable, as TOTRSTALL_Refresh and
    // PROCPARADENSITYADJ_Refresh do.
    const Case cases[] = {
        {"SYSUNITVOL_Refresh", {"SYSUNITVOL"}, {"PULSEOUTPVAL1", "PULSEOUTPVAL2"}},
        {"TOTRSTALL_Refresh", {"TOTALLRST"}, {"TOTALLRST"}},
        {"SENSCORIOLISPARANOMINALDIAMETERMM_Refresh",
         {"SENSCORIOLISPARANOMINALDIAMETERMM"},
         {"SENSCORIOLISPARANOMINALDIAMETERINCH"}},
        {"PROCPARADENSITYADJ_Refresh",
         {"PROCPARADENSITYADJ"},
         {"PROCPARADENSITYADJ", "SENSCORIOLISPARAC0", "SENSCORIOLISPARAC1", "SENSCORIOLISPARAC2", "SENSCORIOLISPARAC3",
          "SENSCORIOLISPARAC4", "SENSCORIOLISPARAC5"}},
        {"TOTASSIGN_Refresh",
         {"TOTASSIGN1", "TOTASSIGN2", "TOTASSIGN3"},
         {"STATEOUTPONVAL1", "STATEOUTPOFFVAL1", "STATEOUTPONVAL2", "STATEOUTPOFFVAL2", "STATERELOUTPVALON1",
          "STATERELOUTPVALOFF1", "STATERELOUTPVALON2", "STATERELOUTPVALOFF2"}},
    };
    for (const auto& c : cases) {
        // Both dump lists are compared as ordered arrays against the expected names.
        json r = relation(c.relation);
        EXPECT_EQ(r["watch"], c.watch) << c.relation;
        EXPECT_EQ(r["refresh"], c.refresh) << c.relation;
    }
}

// The unit relations: how many variables each re-reads, and where the list ends.
TEST_F(Relations, UnitRelations) {
    struct Case {
        const char* relation;
        size_t watched;
        size_t refreshed;
        const char* first;
        const char* last;
    };
    // TOTUNIT_Refresh watches nine variables yet refreshes eight. Every other case watches one.
    const Case cases[] = {
        {"SYSUNITVOLFLOW_Refresh", 1, 26, "HMIHUNDREDPERCENTVAL", "SUPERVISIONSIMVAL"},
        {"SYSUNITSTDVOLFLOW_Refresh", 1, 26, "HMIHUNDREDPERCVALSTDVOLFL", "SUPERVISIONSIMVAL"},
        {"SYSUNITMASSFLOW_Refresh", 1, 29, "HMIHUNDREDPERCENTVAL", "MAINTENANCEWARNLEVELMASSFLOW"},
        {"SYSUNITDENSITY_Refresh", 1, 27, "CURROUTPASSIGNEDVAL04MA1", "MAINTENANCEUSERREFVALDENS"},
        {"SYSUNITSTDDENSITY_Refresh", 1, 22, "CURROUTPASSIGNEDVAL04MA1", "MAINTENANCEUSERREFVALSTDDENS"},
        {"SYSUNITTEMPERATURE_Refresh", 1, 29, "CURROUTPASSIGNEDVAL04MA1", "MAINTENANCEWARNLEVELTEMP"},
        {"TOTUNIT_Refresh", 9, 8, "STATEOUTPONVAL1", "STATERELOUTPVALOFF2"},
    };
    for (const auto& c : cases) {
        json r = relation(c.relation);
        EXPECT_EQ(r["watch"].size(), c.watched) << c.relation;
        ASSERT_EQ(r["refresh"].size(), c.refreshed) << c.relation;
        EXPECT_EQ(r["refresh"].front(), c.first) << c.relation;
        EXPECT_EQ(r["refresh"].back(), c.last) << c.relation;
        // A sorted copy puts equal names next to each other, so adjacent_find finds any repeat.
        // The order in the dump was already checked through front and back.
        Names refresh = r["refresh"];
        std::sort(refresh.begin(), refresh.end());
        EXPECT_EQ(std::adjacent_find(refresh.begin(), refresh.end()), refresh.end()) << c.relation << " repeats a name";
    }
}

// The refresh list is attached and filled before the watch list; every entry
// is appended to the list the relation holds at that moment.
TEST_F(Relations, RefreshListBeforeWatchList) {
    // Each list is created and attached to the relation before any entry. For every entry, the
    // list is fetched again through GetRefreshList or GetWatchList before Add, and every target is
    // set with kind 0.
    const std::string r = "Relation<SYSUNITPRESSURE_Refresh>";
    EXPECT_EQ(record([&] { relation("SYSUNITPRESSURE_Refresh"); }),
              (Names{
                  "new RelationRefList#1",
                  r + ".SetRefreshList(RelationRefList#1)",
                  "new ItemRef#1",
                  "ItemRef#1.SetTarget(\"PROCPARAPRESSURE\", 0)",
                  r + ".GetRefreshList() -> RelationRefList#1",
                  "RelationRefList#1.Add(ItemRef#1, 0, 0)",
                  "new ItemRef#2",
                  "ItemRef#2.SetTarget(\"SERVICECORIOLISPROCPARAPRESSURE\", 0)",
                  r + ".GetRefreshList() -> RelationRefList#1",
                  "RelationRefList#1.Add(ItemRef#2, 0, 0)",
                  "new RelationRefList#2",
                  r + ".SetWatchList(RelationRefList#2)",
                  "new ItemRef#3",
                  "ItemRef#3.SetTarget(\"SYSUNITPRESSURE\", 0)",
                  r + ".GetWatchList() -> RelationRefList#2",
                  "RelationRefList#2.Add(ItemRef#3, 0, 0)",
              }));
}

}  // namespace
}  // namespace deviceitems
