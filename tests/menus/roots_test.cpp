// The two root menus: the block selection only while no slot is empty, and
// the dynamic variables resolved at every computation, each failure reported
// once with the text of its own place.
#include "fixture.h"

namespace menutest {
namespace {

struct Root {
    const char* menu;
    const char* primarySite;    // where dynamic_variables[1].DIGITAL_VALUE stands
    const char* secondarySite;  // where dynamic_variables[2].DIGITAL_VALUE stands
};

const Root roots[] = {
    {"root_menu", "11/51/0201R/Ro510201v:15056, 32: ", "11/51/0201R/Ro510201v:15057, 40: "},
    {"offline_root_menu", "11/51/0201R/Ro510201v:15039, 40: ", "11/51/0201R/Ro510201v:15040, 40: "},
};

const std::string nothing = "reference evaluates to Nothing";
const std::string wrongKind = "reference must evaluate to variables, menus, edit displays, or methods ";

class Roots : public MenuTest, public ::testing::WithParamInterface<Root> {
protected:
    const std::string name = GetParam().menu;

    // With a slot code of 255 nowhere: the block selection first.
    json computed() {
        host.clearErrors();
        return menu(name);
    }
};

TEST_P(Roots, BlockSelectionOnlyWhileNoSlotIsEmpty) {
    struct Case {
        int slot2, slot3, slot4;
        bool listed;
    };
    const Case cases[] = {{255, 96, 96, false}, {96, 255, 96, false}, {96, 96, 255, false},
                          {0, 0, 0, true},      {96, 68, 72, true},   {254, 254, 254, true}};
    for (const Case& c : cases) {
        set({{"HWBLOCKTABLEENTRY2", c.slot2}, {"HWBLOCKTABLEENTRY3", c.slot3}, {"HWBLOCKTABLEENTRY4", c.slot4}});
        Names items = itemsOf(name);
        Names tail = {"DeviceData_Menu", "flow_root_hart", "(none)", "(none)", "CURROUTPNOMINALCURR1",
                      "FREQOUTPNOMINALVAL1"};
        if (c.listed) tail.insert(tail.begin(), "MainMenu4Line_Menu");
        EXPECT_EQ(items, tail) << c.slot2 << " " << c.slot3 << " " << c.slot4;
    }
}

TEST_P(Roots, ElementNotFoundIsReportedOnceAndItsItemAppendedEmpty) {
    set("CURROUTPASSIGN1", 1);  // no device variable at that index
    openDevice();
    json state = computed();
    EXPECT_EQ(errors(), (Names{GetParam().primarySite + nothing}));
    EXPECT_EQ(state["items"][3], json({{"item", nullptr}, {"qualifiers", {0, 1}}}));
    EXPECT_EQ(state["items"][4]["item"], "TOTSUM1");
    EXPECT_EQ(state["items"].size(), 7u);
}

TEST_P(Roots, MemberNotFoundIsReportedOnce) {
    set("CURROUTPASSIGN1", 2);
    openDevice();
    replaceMembers("totsum1_collection", "DIGITAL_UNITS", "dummy_unit", host::ItemKind::Variable);
    json state = computed();
    EXPECT_EQ(errors(), (Names{GetParam().secondarySite + nothing}));
    EXPECT_EQ(state["items"][4], json({{"item", nullptr}, {"qualifiers", {0, 1}}}));
    EXPECT_EQ(state["items"][3]["item"], "MEASVARMASSFLOW");
}

// A member naming a collection is refused; a menu or a method is taken as it is.
TEST_P(Roots, MemberOfAnotherKindIsRefused) {
    set("CURROUTPASSIGN1", 2);
    openDevice();
    replaceMembers("totsum1_collection", "DIGITAL_VALUE", "DTMData", host::ItemKind::Collection);
    EXPECT_TRUE(computed()["items"][4]["item"].is_null());
    EXPECT_EQ(errors(), (Names{GetParam().secondarySite + wrongKind}));

    for (auto [target, kind] :
         {std::pair{"hot_key", host::ItemKind::Menu}, {"return_to_normal", host::ItemKind::Method}}) {
        replaceMembers("totsum1_collection", "DIGITAL_VALUE", target, kind);
        json item = computed()["items"][4];
        EXPECT_EQ(item["item"], target);
        EXPECT_EQ(item["kind"], kind);
        EXPECT_TRUE(errors().empty()) << target;
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, Roots, ::testing::ValuesIn(roots),
                         [](const auto& info) { return std::string(info.param.menu); });

}  // namespace
}  // namespace menutest
