/*
 * Checks insertion positions on host lists and their 1-based Item access. Position 0 appends and 1
 * inserts at the front. Position n inserts so the entry lands at n, and a position past the end
 * appends. Item answers nothing for 0 and for Count() + 1.
 */
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace hostlib::test {
namespace {

struct ListCase {
    const char* what;
    std::vector<std::pair<const char*, int32_t>> adds;  // name, position
    std::vector<std::string> expected;
};

const ListCase listCases[] = {
    {"appends", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
    {"prepends, last added first", {{"c", 1}, {"b", 1}, {"a", 1}}, {"a", "b", "c"}},
    {"mixed", {{"a", 0}, {"b", 1}, {"c", 0}, {"d", 1}}, {"d", "b", "a", "c"}},
    {"inside", {{"a", 0}, {"c", 0}, {"b", 2}}, {"a", "b", "c"}},
    {"past the end appends", {{"a", 0}, {"b", 5}}, {"a", "b"}},
};

TEST(HostLists, PositionOneInsertsFirstZeroAppends) {
    Host host;
    for (const auto& c : listCases) {
        auto list = newObject<IHostItemRefList>(clsid::HostItemRefList);
        for (const auto& [name, position] : c.adds) list->Add(ref(name, ItemKind::Method).get(), position, 0);
        std::vector<std::string> names;
        // Items are read from 1 to Count(), since the list is 1-based.
        for (int32_t i = 1; i <= list->Count(); ++i) names.push_back(list->Item(i)->GetName().str());
        EXPECT_EQ(names, c.expected) << c.what;
        EXPECT_FALSE(list->Item(0)) << c.what;
        EXPECT_FALSE(list->Item(list->Count() + 1)) << c.what;
    }
}

// The data-item lists are filled last-to-first with position 1 and end in wire order.
TEST(HostLists, DataItemsAddedAtFrontEndInWireOrder) {
    Host host;
    auto command = registerItem<IHostCommand>(host, clsid::HostCommand, "read_pv", ItemKind::Command);
    auto transaction = newObject<IHostTransaction>(clsid::HostTransaction);
    transaction->SetRequest(newObject<IHostDataItemList>(clsid::HostDataItemList).get());
    // Constants 3, 2, 1, each added at the front, end as 1, 2, 3, the order checked below.
    for (int16_t constant : {3, 2, 1}) {
        auto item = newObject<IHostDataItem>(clsid::HostDataItem);
        item->SetConstant(constant);
        transaction->GetRequest()->Add(item.get(), ListPosition::First, 0);
    }
    command->GetTransactions()->Add(transaction.get(), ListPosition::Append, 0);
    auto request = dump(command.get())["transactions"][0]["request"];
    ASSERT_EQ(request.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(request[i]["constant"], i + 1);
}

}  // namespace
}  // namespace hostlib::test
