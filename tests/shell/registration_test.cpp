/*
 * Verifies that the data model's Init methods register the catalogue's items with a recording
 * host. A table pairs each Init member with its catalogue names, item kind, the host list it must
 * also fill, and the class name the recorder prints. Tests run every Init in table order and check
 * the 993-item total and the exact per-item call trace. They also check that each item has a
 * distinct object, that commands and relations are appended to their lists, and that
 * InitEditDisplays registers nothing.
 */
#include <set>
#include <span>
#include <string_view>

#include "fixture.h"
#include "shell/catalogue.h"

namespace shelltest {
namespace {

using Init = void (host::IDDDataModel::*)(host::IHostComponentModel*, host::IHostItemRefList*, host::IHostItemRefList*);

// Which host list, if any, a kind's items are also appended to.
enum class List { None, Commands, Relations };

// One row per Init member, in the order the catalogue lists its kinds.
struct KindCase {
    const char* member;
    Init init;
    std::span<const std::string_view> names;
    int32_t kind;
    List list;
    const char* hostClass;  // as the recorder prints it
};

// In catalogue order.
const KindCase kinds[] = {
    {"InitVariables", &host::IDDDataModel::InitVariables, dd::catalogue::variables, host::ItemKind::Variable, List::None,
     "Variable"},
    {"InitCommands", &host::IDDDataModel::InitCommands, dd::catalogue::commands, host::ItemKind::Command, List::Commands,
     "Command"},
    {"InitMenus", &host::IDDDataModel::InitMenus, dd::catalogue::menus, host::ItemKind::Menu, List::None, "Menu"},
    {"InitMethods", &host::IDDDataModel::InitMethods, dd::catalogue::methods, host::ItemKind::Method, List::None,
     "Method"},
    {"InitRelations", &host::IDDDataModel::InitRelations, dd::catalogue::relations, host::ItemKind::RefreshRelation,
     List::Relations, "Relation"},
    {"InitArrays", &host::IDDDataModel::InitArrays, dd::catalogue::arrays, host::ItemKind::Array, List::None, "Array"},
    {"InitCollections", &host::IDDDataModel::InitCollections, dd::catalogue::collections, host::ItemKind::Collection,
     List::None, "Collection"},
};

class RegistrationTest : public HostTest {
protected:
    Ref<host::IHostItemRefList> commands = host.commandList();
    Ref<host::IHostItemRefList> relations = host.relationList();

    // Calls the row's Init member through its member pointer, always with the fixture's model and
    // both lists.
    void init(const KindCase& k) { ((*model).*k.init)(cm.get(), commands.get(), relations.get()); }

    // The reference that a registered item holds.
    Ref<host::IHostItemRef> referenceOf(const hostlib::ItemInfo& info) {
        // Only command and relation objects are probed; for any other object, or when neither
        // query succeeds, the result is an empty reference.
        Ref<host::IHostItem> item;
        if (auto o = info.object.query<host::IHostCommand>()) item = o->GetItem();
        if (auto o = info.object.query<host::IHostRefreshRelation>()) item = o->GetItem();
        return item ? item->GetReference() : Ref<host::IHostItemRef>();
    }
};

TEST_F(RegistrationTest, RegistersAll993ItemsInCatalogueOrder) {
    for (const KindCase& k : kinds) init(k);
    const auto& items = host.items();
    ASSERT_EQ(items.size(), 993u);
    // at indexes host.items() across all kinds, so the first name of the second kind is compared
    // with items[variables.size()].
    size_t at = 0;
    for (const KindCase& k : kinds)
        for (std::string_view name : k.names) {
            EXPECT_EQ(items[at].name, name) << at;
            EXPECT_EQ(items[at].kind, k.kind) << name;
            ++at;
        }
}

// The host calls that register the n-th item (1-based) of a kind.
std::vector<std::string> callsFor(const KindCase& k, size_t n) {
    // n is 1-based: n=1 reads names[0] and expects the recorder's first numbered object and
    // reference.
    std::string name(k.names[n - 1]);
    std::string object = std::string(k.hostClass) + "<" + name + ">";
    std::string ref = "ItemRef#" + std::to_string(n);
    std::string item = "Item<" + name + ">";
    std::vector<std::string> calls = {
        "new " + std::string(k.hostClass) + "#" + std::to_string(n),
        "new " + ref,
        ref + ".SetTarget(\"" + name + "\", " + std::to_string(k.kind) + ")",
    };
    // Only command and relation kinds add a list append, placed between SetTarget and
    // SetReference. The first command's trace is new Command#1, new ItemRef#1, SetTarget,
    // CommandList.Add(ItemRef#1, 0, 0), then the four reference and item lines: eight calls in
    // all, against seven for a variable.
    if (k.list != List::None) calls.push_back((k.list == List::Commands ? "CommandList" : "RelationList") + (".Add(" + ref + ", 0, 0)"));
    calls.insert(calls.end(), {object + ".SetReference(" + ref + ")", object + ".GetItem() -> " + item,
                               "Model.GetItems() -> Items", "Items.Add(" + item + ")"});
    return calls;
}

TEST_F(RegistrationTest, EachItemIsRegisteredByTheSameSequenceOfHostCalls) {
    for (const KindCase& k : kinds) {
        auto lines = record([&] { init(k); });
        // Every item of a kind must emit as many calls as the first, which sets the stride; item
        // n's lines start at (n-1)*perItem.
        const size_t perItem = callsFor(k, 1).size();
        ASSERT_EQ(lines.size(), perItem * k.names.size()) << k.member;
        // Only the first and last items are compared in full; for a kind with one name, the same
        // slice is checked twice.
        for (size_t n : {size_t(1), k.names.size()}) {
            std::vector<std::string> got(lines.begin() + (n - 1) * perItem, lines.begin() + n * perItem);
            EXPECT_EQ(got, callsFor(k, n)) << k.member << " item " << n;
        }
    }
}

TEST_F(RegistrationTest, EveryItemHasItsOwnObject) {
    for (const KindCase& k : kinds) init(k);
    std::set<const void*> objects;
    // Identity is compared through the IUnknown query, so each object counts once. 993 distinct
    // pointers means no two items share an object.
    for (const auto& item : host.items()) objects.insert(item.object.query<IUnknown>().get());
    EXPECT_EQ(objects.size(), 993u);
}

TEST_F(RegistrationTest, CommandsAndRelationsAreAppendedToTheirListsByTheirOwnReference) {
    // One entry already stands in each list; registration appends after it.
    for (auto& list : {commands, relations}) {
        // Each list gets one earlier entry, so appends can be told from writes at the front.
        auto ref = platform::create<host::IHostItemRef>(host::clsid::HostItemRef);
        ref->SetTarget("earlier", host::ItemKind::Variable);
        list->Add(ref.get(), host::ListPosition::Append, 0);
    }
    for (const KindCase& k : kinds) {
        size_t before = host.items().size();
        int32_t commandsBefore = commands->Count(), relationsBefore = relations->Count();
        init(k);
        int32_t appended = int32_t(k.names.size());
        EXPECT_EQ(commands->Count(), commandsBefore + (k.list == List::Commands ? appended : 0)) << k.member;
        EXPECT_EQ(relations->Count(), relationsBefore + (k.list == List::Relations ? appended : 0)) << k.member;
        if (k.list == List::None) continue;
        const auto& list = k.list == List::Commands ? commands : relations;
        // List positions are 1-based: with one earlier entry, a kind's first item sits at Item(2).
        int32_t first = (k.list == List::Commands ? commandsBefore : relationsBefore) + 1;
        for (int32_t i = 0; i < appended; ++i) {
            const auto& info = host.items()[before + size_t(i)];
            // Both the reference's identity and its name are checked, so a list filled with a
            // separate reference of the same name would fail.
            EXPECT_TRUE(platform::sameObject(list->Item(first + i), referenceOf(info))) << info.name;
            EXPECT_EQ(list->Item(first + i)->GetName(), info.name);
        }
    }
}

TEST_F(RegistrationTest, EditDisplaysRegisterNothing) {
    // InitEditDisplays gets the same arguments as the other Init members, yet must make no host
    // call, no item and no list entry.
    auto lines = record([&] { model->InitEditDisplays(cm.get(), commands.get(), relations.get()); });
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(host.items().empty());
    EXPECT_EQ(commands->Count(), 0);
    EXPECT_EQ(relations->Count(), 0);
}

}  // namespace
}  // namespace shelltest
