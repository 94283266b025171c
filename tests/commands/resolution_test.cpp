// References through array elements and collection members: what they
// resolve to, the error texts of the sites that do not resolve, and their
// host calls.
#include <algorithm>
#include <string>

#include "command_fixture.h"
#include "items/commands/resolve.h"

namespace commandtest {
namespace {

using namespace dd::refs;

// siteText writes the source prefix, then the line right-aligned in four places and the column in
// three, then ": " and the message. So 694,94 becomes " 694, 94" and 7,5 becomes "   7,  5". Wider
// numbers are written whole, as 12345,1234 shows, with no padding and no cut.
TEST(SiteText, NumbersRightAlignedAndWrittenWhole) {
    struct Case {
        Site site;
        std::string text;
    };
    const Case cases[] = {
        {{source::device, 1040, 27}, "11/51/0201R/Ro510201v:1040, 27: m"},
        {{source::universal, 694, 131}, "00\\\\02\\\\0501\\\\UNIV5: 694,131: m"},
        {{source::universal, 694, 94}, "00\\\\02\\\\0501\\\\UNIV5: 694, 94: m"},
        {{source::commonPractice, 7, 5}, "00\\\\03\\\\0701\\\\COMMON7:   7,  5: m"},
        {{source::device, 12345, 1234}, "11/51/0201R/Ro510201v:12345,1234: m"},
    };
    for (const Case& c : cases) EXPECT_EQ(siteText(c.site, "m"), c.text);
    // The lengths of the three source prefixes are pinned as well.
    EXPECT_EQ(source::universal.size(), 19u);
    EXPECT_EQ(source::commonPractice.size(), 21u);
    EXPECT_EQ(source::device.size(), 21u);
}

// Expected texts are assembled from a prefix, the padded line and column, and this message, the
// same way siteText builds them.
const std::string nothing = ": reference evaluates to Nothing";
const std::string univ5 = "00\\\\02\\\\0501\\\\UNIV5:";
const std::string common7 = "00\\\\03\\\\0701\\\\COMMON7:";
const std::string device = "11/51/0201R/Ro510201v:";

// With no element behind any reference (index variables unset, the primary
// variable not computed), each command reports its sites in emission order:
// transaction by transaction, request before reply, last item first.
struct SiteCase {
    const char* command;
    Lines texts;
};
// The number of texts is also the number of data items left with an empty reference. The _4 and _5
// write commands have four sites each.
const SiteCase siteCases[] = {
    {"read_pv_current_and_percent_range", {univ5 + " 694,131" + nothing, univ5 + " 694, 94" + nothing}},
    {"enter_exit_fixed_pv_current_mode", {common7 + " 331, 48" + nothing, common7 + " 335, 78" + nothing}},
    {"read_member_of_array", {device + " 691, 27" + nothing}},
    {"write_member_of_array", {device + " 715, 27" + nothing, device + " 725, 27" + nothing}},
    {"read_member_of_array_2", {device + " 759, 27" + nothing}},
    {"write_member_of_array_2", {device + " 783, 27" + nothing, device + " 792, 27" + nothing}},
    {"read_member_of_array_3", {device + " 826, 27" + nothing}},
    {"write_member_of_array_3", {device + " 850, 27" + nothing, device + " 859, 27" + nothing}},
    {"read_member_of_array_4", {device + " 893, 27" + nothing, device + " 911, 27" + nothing}},
    {"write_member_of_array_4",
     {device + " 935, 27" + nothing, device + " 944, 27" + nothing, device + " 955, 27" + nothing,
      device + " 964, 27" + nothing}},
    {"read_member_of_array_5", {device + " 998, 27" + nothing, device + "1016, 27" + nothing}},
    {"write_member_of_array_5",
     {device + "1040, 27" + nothing, device + "1049, 27" + nothing, device + "1060, 27" + nothing,
      device + "1069, 27" + nothing}},
};

// The number of data items of a command dump whose reference is empty.
size_t emptyReferences(const json& command) {
    // Counts the items equal to emptyItem() (kind 1, null item, mask 0) over the request and reply
    // of every transaction.
    size_t n = 0;
    for (const json& t : command["transactions"])
        for (const char* list : {"request", "reply"})
            n += std::count(t[list].begin(), t[list].end(), emptyItem());
    return n;
}

TEST_F(CommandTest, EverySiteReportsItsTextAndKeepsItsItem) {
    // The maps are computed so the arrays have elements. The index variables stay unset, so every
    // element look-up gets Empty and finds nothing.
    computeIndexMaps();
    for (const SiteCase& c : siteCases) {
        SCOPED_TRACE(c.command);
        // Cleared for each command, so each command is compared with its own texts only.
        host.clearErrors();
        const json dump = command(c.command);
        EXPECT_EQ(errors(), c.texts);
        // A failing site still adds its data item, only with no reference, so the two counts
        // match.
        EXPECT_EQ(emptyReferences(dump), c.texts.size());
    }
}

TEST_F(CommandTest, ParameterCommandsReachTheirOwnMap) {
    computeIndexMaps();
    struct Case {
        const char* command;
        const char* indexVariable;
        int16_t subIndex;
        int16_t number;
        size_t transaction;
        const char* variable;  // nullptr: the map has no such element
    };
    const Case cases[] = {
        {"read_member_of_array", "varIdx11", 1, 617, 0, "MEASVARMASSFLOW"},
        {"read_member_of_array", "varIdx11", 1, 9316, 0, nullptr},
        {"write_member_of_array", "varIdx11", 1, 8045, 0, "COMMHARTDEVICEID"},
        {"read_member_of_array_2", "varIdx21", 1, 9316, 0, "BATCHINGBATCHSELECTOR"},
        {"write_member_of_array_2", "varIdx21", 1, 617, 0, nullptr},
        {"read_member_of_array_3", "varIdx12", 2, 2, 0, "HWBLOCKTABLEENTRY2"},
        {"write_member_of_array_3", "varIdx12", 2, 16485, 0, nullptr},
        {"read_member_of_array_4", "varIdx13", 3, 2, 0, "HWBLOCKTABLEENTRY3"},
        {"read_member_of_array_4", "varIdx14", 4, 10129, 1, "VERSIONINFOSUBINPOUTPPRODID4"},
        {"write_member_of_array_4", "varIdx14", 4, 659, 1, nullptr},
        {"read_member_of_array_5", "varIdx15", 5, 668, 0, "MEASVARDEGREESPECFCT5"},
        {"write_member_of_array_5", "varIdx16", 6, 16493, 1, "BATCHINGPROGRESSNOTEQTY6"},
        {"write_member_of_array_5", "varIdx16", 6, 2, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.indexVariable + "=" + std::to_string(c.number));
        // Values are cleared so the index variable set by the previous case does not linger. A
        // fresh HostCommand object is used because computing into the registered one appends
        // transactions.
        host.clearValues();
        set(c.indexVariable, Variant(c.number));
        Ref<IUnknown> fresh = platform::create<IUnknown>(host::clsid::HostCommand);
        model->ComputeCmdAttrs(kernel.get(), cm.get(), Text(c.command), fresh);
        const json t = hostlib::dump(fresh.get())["transactions"][c.transaction];
        // With 617 in varIdx11 the element is MEASVARMASSFLOW, the first of arrVarParams1SubIdx1.
        // 9316 exists only in arrVarParams2SubIdx1, so read_member_of_array gets an empty
        // reference for it.
        const json element = c.variable ? item(c.variable) : emptyItem();
        // The request holds the index variable and the sub-index constant. The reply repeats the
        // index variable at 2 and holds the element at 5. Only request lists of four items carry
        // the element again, at 3.
        EXPECT_EQ(t["request"][0], indexItem(c.indexVariable));
        EXPECT_EQ(t["request"][1], constantItem(c.subIndex));
        EXPECT_EQ(t["reply"][2], indexItem(c.indexVariable));
        EXPECT_EQ(t["reply"][5], element);
        if (t["request"].size() == 4) {
            EXPECT_EQ(t["request"][3], element);
        }
    }
}

TEST_F(CommandTest, MemberFormReportsOneTextWhicheverStepFails) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string message;  // empty: resolves
        json analogValue;
    };
    // The cases run in order on one host. setMembers replaces the collection's members, so each
    // set-up overrides the one before. The first case runs before any element is set.
    const Case cases[] = {
        {"no element", [] {}, "reference evaluates to Nothing", emptyItem()},
        {"element without the member",
         [this] {
             setElement("dynamic_variables", 1, "massflow_collection", host::ItemKind::Collection);
             setMembers("massflow_collection", {{"DIGITAL_VALUE", "MEASVARMASSFLOW", host::ItemKind::Variable}});
         },
         "reference evaluates to Nothing", emptyItem()},
        {"member that is a collection",
         [this] {
             setElement("dynamic_variables", 1, "massflow_collection", host::ItemKind::Collection);
             setMembers("massflow_collection", {{"ANALOG_VALUE", "DTMData", host::ItemKind::Collection}});
         },
         "reference must evaluate to variable", emptyItem()},
        {"member that is a variable", [this] { primaryVariableIsMassFlow(); }, "",
         item("CURROUTPNOMINALCURR1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        host.clearErrors();
        Lines calls;
        // Records the calls of one computation of the registered command and returns the reply of
        // its last transaction, where index 2 holds the member's reference.
        const json reply = [&] {
            json dump;
            calls = record([&] { dump = command("enter_exit_fixed_pv_current_mode"); });
            return dump["transactions"].back()["reply"];
        }();
        EXPECT_EQ(reply[2], c.analogValue);
        if (c.message.empty()) {
            EXPECT_TRUE(errors().empty());
        } else {
            // Both sites of the command log the same message, whichever step fails.
            EXPECT_EQ(errors(), (Lines{common7 + " 331, 48: " + c.message, common7 + " 335, 78: " + c.message}));
        }
        // rfind at position 0 is a prefix test.
        const bool memberLookedUp = std::any_of(calls.begin(), calls.end(), [](const std::string& l) {
            return l.rfind("Kernel.GetCollectionMember(", 0) == 0;
        });
        // Without an element, the look-up stops before any member is asked for.
        EXPECT_EQ(memberLookedUp, std::string(c.what) != "no element");
    }
}

TEST_F(CommandTest, ElementItemCallsInOrder) {
    // 888 is then set in varIdx11. It is an index of arrVarParams1SubIdx1, so the element look-up
    // succeeds.
    computeIndexMaps();
    set("varIdx11", Variant(int16_t(888)));
    // std::search requires this run of calls to appear contiguously in the recording: bind the
    // array, read the index variable, fetch the element, then set its reference on the data item
    // before the item is appended to the reply.
    const Lines calls = record([&] { command("read_member_of_array"); });
    const Lines element{
        "new DataItem#3",
        "DataItem#3.SetKind(1)",
        "new ItemRef#2",
        "ItemRef#2.SetTarget(\"arrVarParams1SubIdx1\", 8)",
        "Kernel.GetArray(ItemRef#2) -> Array<arrVarParams1SubIdx1>",
        "Array<arrVarParams1SubIdx1>.GetItem() -> Item<arrVarParams1SubIdx1>",
        "new ItemRef#3",
        "ItemRef#3.SetTarget(\"varIdx11\", 0)",
        "Kernel.GetVariable(ItemRef#3) -> Variable<varIdx11>",
        "Variable<varIdx11>.GetValue() -> Integer 888",
        "Item<arrVarParams1SubIdx1>.GetArray() -> Array<arrVarParams1SubIdx1>",
        "Kernel.GetArrayElement(Array<arrVarParams1SubIdx1>, Integer 888) -> Item<SYSUNITARBITRARYMASS>",
        "Item<SYSUNITARBITRARYMASS>.GetReference() -> ItemRef#4",
        "DataItem#3.SetItemRef(ItemRef#4)",
        "DataItem#3.SetMask(0)",
        "Transaction#1.GetReply() -> DataItemList#2",
        "DataItemList#2.Add(DataItem#3, 1, 0)",
    };
    EXPECT_NE(std::search(calls.begin(), calls.end(), element.begin(), element.end()), calls.end());
}

TEST_F(CommandTest, FailedElementStopsAtTheFailingLookUpAndLogsOnce) {
    computeIndexMaps();
    // varIdx11 is unset, so the look-up gets Empty. The run shows the error logged once and the
    // data item still given a Nothing reference and its mask.
    const Lines calls = record([&] { command("read_member_of_array"); });
    const Lines tail{
        "Kernel.GetArrayElement(Array<arrVarParams1SubIdx1>, Empty) -> Nothing",
        "Model.GetErrorLog() -> ErrorLog",
        "ErrorLog.AddError(\"11/51/0201R/Ro510201v: 691, 27: reference evaluates to Nothing\") -> 0",
        "DataItem#3.SetItemRef(Nothing)",
        "DataItem#3.SetMask(0)",
    };
    EXPECT_NE(std::search(calls.begin(), calls.end(), tail.begin(), tail.end()), calls.end());
}

TEST_F(CommandTest, EachComputationAppendsItsTransactionsWithItsOwnReferences) {
    computeIndexMaps();
    set("varIdx13", Variant(int16_t(2)));
    set("varIdx14", Variant(int16_t(2)));
    // The first computation on the registered command adds two transactions with both index
    // variables at 2. Changing only varIdx13 and computing again appends two more, so the third
    // transaction gets BATCHINGASSIGN3 while the fourth still has HWBLOCKTABLEENTRY4.
    command("read_member_of_array_4");
    set("varIdx13", Variant(int16_t(9318)));
    const json c = command("read_member_of_array_4");

    ASSERT_EQ(c["transactions"].size(), 4u);
    const char* expected[] = {"HWBLOCKTABLEENTRY3", "HWBLOCKTABLEENTRY4", "BATCHINGASSIGN3", "HWBLOCKTABLEENTRY4"};
    for (size_t i = 0; i < 4; ++i) {
        const json& t = c["transactions"][i];
        // Numbers alternate 1, 2, 1, 2 because the second computation repeats the command's two
        // transactions.
        EXPECT_EQ(t["number"], i % 2 + 1);
        EXPECT_EQ(t["request"].size(), 2u);
        EXPECT_EQ(t["reply"].size(), 6u);
        EXPECT_EQ(t["reply"][5], item(expected[i]));
    }
    EXPECT_EQ(c["responseCodes"].size(), 4u);

    const json once = command("read_message");
    // The second computation must equal the first plus its first transaction again, which holds
    // only if read_message has exactly one transaction.
    EXPECT_EQ(command("read_message")["transactions"], items(once["transactions"], {once["transactions"][0]}));
}

TEST_F(CommandTest, CollectionFormAndArrayBinding) {
    setMembers("DTMData", {{"TAG", "tag", host::ItemKind::Variable},
                           {"ADDRESSNr", "polling_address", host::ItemKind::Variable}});
    // A member is found by name among the collection's members set just above. A missing member or
    // a missing collection gives a null reference.
    const Ref<host::IHostItemRef> found = resolveCollectionMember(kernel.get(), "DTMData", "ADDRESSNr");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetName(), "polling_address");
    EXPECT_FALSE(resolveCollectionMember(kernel.get(), "DTMData", "MISSING"));
    EXPECT_FALSE(resolveCollectionMember(kernel.get(), "no_such_collection", "TAG"));

    // bindArray returns the registered array object itself, and neither helper logs an error when
    // it returns nothing.
    EXPECT_TRUE(platform::sameObject(bindArray(kernel.get(), "arrVarParams1SubIdx1"),
                                     host.find("arrVarParams1SubIdx1", host::ItemKind::Array)));
    EXPECT_FALSE(bindArray(kernel.get(), "no_such_array"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(CommandTest, UnknownArrayOrIndexVariableCountsAsUnresolved) {
    // Site 1,2 is padded to "   1,  2" in the logged text.
    const Site site{source::device, 1, 2};
    const Index unknownVariable = Index::variable("no_such_variable");
    // An unknown array or an unknown index variable fails like a missing element: false and one
    // Nothing text each, three texts in all.
    EXPECT_FALSE(resolveElement(kernel.get(), cm.get(), "no_such_array", Index::constant(1), site));
    EXPECT_FALSE(resolveElement(kernel.get(), cm.get(), "arrVarParams1SubIdx1", unknownVariable, site));
    EXPECT_FALSE(resolveMember(kernel.get(), cm.get(), "no_such_array", Index::constant(1), "TAG", site,
                               Accept::MenuEntry));
    const std::string text = "11/51/0201R/Ro510201v:   1,  2: reference evaluates to Nothing";
    EXPECT_EQ(errors(), (Lines{text, text, text}));

    Ref<IUnknown> obj = host.find("read_member_of_array", host::ItemKind::Command);
    // With no kernel, ComputeCmdAttrs raises an AutomationError whose number is ObjectNotSet, and
    // errorOf returns that number.
    EXPECT_EQ(errorOf([&] { model->ComputeCmdAttrs(nullptr, cm.get(), Text("read_member_of_array"), obj); }),
              platform::err::ObjectNotSet);
}

TEST_F(CommandTest, MenuEntriesAcceptMenusAndMethods) {
    // Menus and methods are registered first so the members below can target them.
    model->InitMenus(cm.get(), host.commandList().get(), host.relationList().get());
    model->InitMethods(cm.get(), host.commandList().get(), host.relationList().get());
    const Site site{source::device, 3000, 10};
    setElement("dynamic_variables", 1, "massflow_collection", host::ItemKind::Collection);
    setMembers("massflow_collection", {{"DIGITAL_VALUE", "MEASVARMASSFLOW", host::ItemKind::Variable},
                                       {"A_MENU", "root_menu", host::ItemKind::Menu},
                                       {"A_METHOD", "give_update_notice", host::ItemKind::Method},
                                       {"AN_ARRAY", "dynamic_variables", host::ItemKind::Array}});
    // With Accept::MenuEntry, members that are a variable, a menu or a method resolve without
    // logging anything.
    for (const char* accepted : {"DIGITAL_VALUE", "A_MENU", "A_METHOD"})
        EXPECT_TRUE(resolveMember(kernel.get(), cm.get(), "dynamic_variables", Index::constant(1), accepted, site,
                                  Accept::MenuEntry))
            << accepted;
    EXPECT_TRUE(errors().empty());
    // An array member fails under MenuEntry, and a menu member fails under Accept::Variable. Each
    // logs the text naming the accepted kinds at this site.
    EXPECT_FALSE(resolveMember(kernel.get(), cm.get(), "dynamic_variables", Index::constant(1), "AN_ARRAY", site,
                               Accept::MenuEntry));
    EXPECT_FALSE(resolveMember(kernel.get(), cm.get(), "dynamic_variables", Index::constant(1), "A_MENU", site,
                               Accept::Variable));
    EXPECT_EQ(errors(),
              (Lines{"11/51/0201R/Ro510201v:3000, 10: reference must evaluate to variables, menus, edit displays, or "
                     "methods ",
                     "11/51/0201R/Ro510201v:3000, 10: reference must evaluate to variable"}));
}

}  // namespace
}  // namespace commandtest
