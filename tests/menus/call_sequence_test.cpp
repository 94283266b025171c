// The host calls of one menu of each shape, exactly and in order.
#include "fixture.h"
#include "platform/error.h"

namespace menutest {
namespace {

using host::ItemKind::Menu;
using host::ItemKind::Variable;

using CallSequence = MenuTest;

// Expects the opening with its label, then for each item its creation, reference and addition to
// the list; the second item also sets qualifier 0.
TEST_F(CallSequence, LabelNewListThenEachItemWithItsQualifiers) {
    const std::string m = "flow_root_hart";
    Lines expected = opening(m, "|en|HART output|de|HART Ausgang") + plainItem(m, 1, 1, "polling_address", Variable) +
                     plainItem(m, 2, 2, "request_preambles", Variable, {0});
    EXPECT_EQ(record([&] { menu(m); }), expected);
}

// With a null label the opening sets no label at all.
TEST_F(CallSequence, MenuWithoutLabelSetsNone) {
    const std::string m = "menu_Print_Offline";
    EXPECT_EQ(record([&] { menu(m); }), opening(m, nullptr) + plainItem(m, 1, 1, "UPLOAD_MENU_DTM", Menu));
}

// The condition is read where it stands; a false one adds nothing at all.
TEST_F(CallSequence, GuardedItemTakenOnlyWhileItsConditionHolds) {
    const std::string m = "InputMenu_Menu";
    const char* label = "|en|INPUTS|de|EINGÄNGE|fr|ENTREES|it|INGRESSI";
    set("HWBLOCKTABLEENTRY4", 76);
    // The guarding variable is read before the item, as Long 76, and with 76 the item is added.
    EXPECT_EQ(record([&] { menu(m); }), opening(m, label) + read(1, "HWBLOCKTABLEENTRY4", "Long 76") +
                                           plainItem(m, 1, 2, "StateInp1Group_Menu", Menu));
    set("HWBLOCKTABLEENTRY4", 72);
    // With 72 the condition is still read, but every call of the item vanishes.
    EXPECT_EQ(record([&] { menu(m); }), opening(m, label) + read(1, "HWBLOCKTABLEENTRY4", "Long 72"));
    // The item list stays attached, only empty.
    EXPECT_TRUE(menu(m)["items"].empty());
}

// Every occurrence of a variable is read anew; an inner run's condition only
// when the outer one held.
TEST_F(CallSequence, NestedRunReadsItsConditionOnlyInsideTheOuterRun) {
    set({{"CURROUTPASSIGN1", 2}, {"CURROUTPASSIGN2", 2}, {"CURROUTPASSIGN3", 2}});
    const Names slots = {"HWBLOCKTABLEENTRY2", "HWBLOCKTABLEENTRY3"};
    set({{"HWBLOCKTABLEENTRY2", 255}, {"HWBLOCKTABLEENTRY3", 255}});
    Lines lines = record([&] { menu("menu_Simulation"); });
    // With both slots at 255, only the first assignment and the slots are read, each slot twice
    // because every occurrence is a read. CURROUTPASSIGN2 and 3 are never read, since their outer
    // conditions failed.
    EXPECT_EQ(readsIn(lines), (Names{"CURROUTPASSIGN1", slots[0], slots[1], slots[0], slots[1]}));
    EXPECT_EQ(itemsOf("menu_Simulation"), (Names{"SUPERVISIONSIMFAILSAFEMODE", "SUPERVISIONSIMMEASVAR",
                                                 "SUPERVISIONSIMVAL", "menu_Simulation_Output_CH_1"}));

    set({{"HWBLOCKTABLEENTRY2", 96}, {"HWBLOCKTABLEENTRY3", 96}, {"CURROUTPASSIGN2", 0}});
    lines = record([&] { menu("menu_Simulation"); });
    // With the slots at 96 the inner conditions are read as well. CURROUTPASSIGN2 at 0 drops
    // channel 2, leaving five items that end with channel 3.
    EXPECT_EQ(readsIn(lines),
              (Names{"CURROUTPASSIGN1", slots[0], slots[1], "CURROUTPASSIGN2", slots[0], slots[1], "CURROUTPASSIGN3"}));
    EXPECT_EQ(itemsOf("menu_Simulation").back(), "menu_Simulation_Output_CH_3");
    EXPECT_EQ(itemsOf("menu_Simulation").size(), 5u);
}

// The dynamic item comes from element 1 of dynamic_variables: the collection found there, its
// DIGITAL_VALUE member and that member's own reference, after three slot reads and three plain
// items.
TEST_F(CallSequence, RootResolvesTheDynamicVariablesThroughTheirCollections) {
    set("CURROUTPASSIGN1", 2);  // mass flow
    openDevice();
    const std::string m = "root_menu";
    const Lines lines = record([&] { menu(m); });
    const Lines primary = {
        "new MenuItem#4",
        "new ItemRef#7",
        "ItemRef#7.SetTarget(\"dynamic_variables\", 8)",
        "Kernel.GetArray(ItemRef#7) -> Array<dynamic_variables>",
        "Array<dynamic_variables>.GetItem() -> Item<dynamic_variables>",
        "Item<dynamic_variables>.GetArray() -> Array<dynamic_variables>",
        "Kernel.GetArrayElement(Array<dynamic_variables>, Integer 1) -> Item<massflow_collection>",
        "Item<massflow_collection>.GetCollection() -> Collection<massflow_collection>",
        "Kernel.GetCollectionMember(Collection<massflow_collection>, \"DIGITAL_VALUE\") -> Item<MEASVARMASSFLOW>",
        "Item<MEASVARMASSFLOW>.GetReference() -> ItemRef#8",
        "ItemRef#8.GetKind() -> 0",
        "MenuItem#4.SetItemRef(ItemRef#8)",
        "MenuItem#4.SetQualifier(0, True)",
        "MenuItem#4.SetQualifier(1, True)",
        "Menu<root_menu>.GetItems() -> MenuItemList#1",
        "MenuItemList#1.Add(MenuItem#4, 0, 0)",
    };
    // No slot is set in this test, so each of the three reads returns Empty.
    const Lines head = opening(m, "Online|fr|Exploitation|de|Online|kt|onnrainn") +
                       read(1, "HWBLOCKTABLEENTRY2", "Empty") + read(2, "HWBLOCKTABLEENTRY3", "Empty") +
                       read(3, "HWBLOCKTABLEENTRY4", "Empty") + plainItem(m, 1, 4, "MainMenu4Line_Menu", Menu) +
                       plainItem(m, 2, 5, "DeviceData_Menu", Menu) + plainItem(m, 3, 6, "flow_root_hart", Menu);
    // Keeps the slices below from reaching past the recorded lines.
    ASSERT_GE(lines.size(), head.size() + primary.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + long(head.size())), head);
    EXPECT_EQ(Lines(lines.begin() + long(head.size()), lines.begin() + long(head.size() + primary.size())), primary);
    // The resolved member is listed under its own name. The three items after it are checked here
    // only by name, not by their calls.
    EXPECT_EQ(itemsOf(m), (Names{"MainMenu4Line_Menu", "DeviceData_Menu", "flow_root_hart", "MEASVARMASSFLOW",
                                 "TOTSUM1", "CURROUTPNOMINALCURR1", "FREQOUTPNOMINALVAL1"}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(CallSequence, ConnectionMenuTakesTheMembersOfDTMData) {
    openDevice();
    const std::string m = "__XLQ__connection_menu";
    // Expected calls for one DTMData member. The member's own reference takes the number after the
    // one built here, so each member uses two references. Hence the second member starts at 3 and
    // the first plain item at 5.
    auto member = [&](int item, int ref, const char* name, const char* variable, std::vector<int> qualifiers) {
        const std::string i = "MenuItem#" + std::to_string(item);
        const std::string r = "ItemRef#" + std::to_string(ref);
        const std::string found = "ItemRef#" + std::to_string(ref + 1);
        Lines lines = {"new " + i,
                       "new " + r,
                       r + ".SetTarget(\"DTMData\", 9)",
                       "Kernel.GetCollection(" + r + ") -> Collection<DTMData>",
                       "Collection<DTMData>.GetItem() -> Item<DTMData>",
                       "Item<DTMData>.GetCollection() -> Collection<DTMData>",
                       "Kernel.GetCollectionMember(Collection<DTMData>, \"" + std::string(name) + "\") -> Item<" +
                           variable + ">",
                       "Item<" + std::string(variable) + ">.GetReference() -> " + found,
                       i + ".SetItemRef(" + found + ")"};
        // Qualifiers are set after the reference and before the item joins the list.
        for (int q : qualifiers) lines.push_back(i + ".SetQualifier(" + std::to_string(q) + ", True)");
        return lines + Lines{"Menu<" + m + ">.GetItems() -> MenuItemList#1", "MenuItemList#1.Add(" + i + ", 0, 0)"};
    };
    Lines expected = opening(m, "Communication|de|Kommunikation") + member(1, 1, "TAG", "tag", {}) +
                     member(2, 3, "ADDRESSNr", "polling_address", {1}) +
                     plainItem(m, 3, 5, "__XLQ__DynAvailTime", Variable) +
                     plainItem(m, 4, 6, "__XLQ__StaticAvailTime", Variable) +
                     plainItem(m, 5, 7, "__XLQ__RefreshOnConnect", Variable);
    EXPECT_EQ(record([&] { menu(m); }), expected);
}

// Without its members DTMData gives no reference: the items are appended
// empty, with their qualifiers, and nothing is reported.
TEST_F(CallSequence, ConnectionMenuWithoutMembersAppendsEmptyItems) {
    json state = menu("__XLQ__connection_menu");
    EXPECT_EQ(state["items"][0], json({{"item", nullptr}}));
    EXPECT_EQ(state["items"][1], json({{"item", nullptr}, {"qualifiers", {1}}}));
    // The empty member items keep their places, so the list still holds all five.
    EXPECT_EQ(state["items"].size(), 5u);
    EXPECT_TRUE(errors().empty());
}

// Each computation starts afresh: a second one gives the same four items rather than eight. After
// PROCPARAEPD changes, only that variable is listed.
TEST_F(CallSequence, SecondComputationReplacesTheItems) {
    set("PROCPARAEPD", 1);
    EXPECT_EQ(itemsOf("procParaBlock10_Menu_OFFLINE").size(), 4u);
    EXPECT_EQ(itemsOf("procParaBlock10_Menu_OFFLINE").size(), 4u);
    set("PROCPARAEPD", 0);
    EXPECT_EQ(itemsOf("procParaBlock10_Menu_OFFLINE"), (Names{"PROCPARAEPD"}));
}

// An empty menu object must raise the ObjectNotSet automation error; returning normally fails the
// test.
TEST_F(CallSequence, EmptyMenuObjectRaisesObjectNotSet) {
    Ref<IUnknown> none;
    try {
        model->ComputeMenuAttrs(kernel.get(), cm.get(), Text("hot_key"), none);
        ADD_FAILURE() << "no error";
    } catch (const platform::AutomationError& e) {
        EXPECT_EQ(e.number(), platform::err::ObjectNotSet);
    }
}

}  // namespace
}  // namespace menutest
