/*
 * Checks object lifetimes against liveObjects. A Host owns a store built by buildStore with one
 * item of each kind and its nested objects, and destroying the host must bring the count back to
 * where it started. References held outside keep single objects alive past the host, but lookups
 * through a kept kernel then find nothing. Two smaller checks cover the item view being the item
 * itself and Host::current following the newest living host.
 */
#include <memory>

#include "support.h"

namespace hostlib::test {
namespace {

// One item of every kind, each with its nested objects, as the component builds them.
void buildStore(Host& host) {
    auto variable = registerItem<IHostVariable>(host, clsid::HostVariable, "device_status", ItemKind::Variable);
    variable->GetClass()->SetFlag(10, platform::VTrue);
    auto actions = newObject<IHostItemRefList>(clsid::HostItemRefList);
    actions->Add(ref("give_update_notice", ItemKind::Method).get(), ListPosition::First, 0);
    variable->SetPostEditActions(actions.get());
    // Replaces whatever type registration gave the variable.
    variable->SetType(newObject<IHostType>(clsid::HostType).get());
    auto type = variable->GetType();
    auto entry = newObject<IHostEnumEntry>(clsid::HostEnumEntry);
    type->SetEnumUpperBound(1);
    // The bound is set before the entry, since setting a bound empties the entries already in the
    // table.
    type->SetEnumEntry(1, entry.get());
    auto bit = newObject<IHostBitEnumEntry>(clsid::HostBitEnumEntry);
    bit->SetStatusClass(newObject<IHostStatusClass>(clsid::HostStatusClass).get());
    bit->GetStatusClass()->SetOutputStatuses(newObject<IHostOutputStatusList>(clsid::HostOutputStatusList).get());
    bit->GetStatusClass()->GetOutputStatuses()->Add(newObject<IHostOutputStatus>(clsid::HostOutputStatus).get());
    type->SetBitEnumEntry(1, bit.get());
    type->SetValidIndices(newObject<IHostIndexList>(clsid::HostIndexList).get());
    type->GetValidIndices()->Add(Variant(int16_t(1)));

    auto array = registerItem<IHostArray>(host, clsid::HostArray, "dynamic_variables", ItemKind::Array);
    array->SetElements(newObject<IHostArrayElementList>(clsid::HostArrayElementList).get());
    auto element = newObject<IHostArrayElement>(clsid::HostArrayElement);
    element->SetItemRef(ref("device_status", ItemKind::Variable).get());
    array->GetElements()->Add(element.get(), ListPosition::Append, 0);
    // The type points at the array and the array's element refers back to the variable, a link
    // each way that must still be freed with the host.
    type->SetIndexedArray(array.get());

    auto command = registerItem<IHostCommand>(host, clsid::HostCommand, "read_pv", ItemKind::Command);
    // The command's reference also goes on the host's command list, a second holder that must be
    // released too.
    host.commandList()->Add(ref("read_pv", ItemKind::Command).get(), ListPosition::Append, 0);
    auto transaction = newObject<IHostTransaction>(clsid::HostTransaction);
    transaction->SetRequest(newObject<IHostDataItemList>(clsid::HostDataItemList).get());
    transaction->SetReply(newObject<IHostDataItemList>(clsid::HostDataItemList).get());
    transaction->GetReply()->Add(newObject<IHostDataItem>(clsid::HostDataItem).get(), ListPosition::First, 0);
    command->GetTransactions()->Add(transaction.get(), ListPosition::Append, 0);
    command->SetResponseCodes(newObject<IHostResponseCodeList>(clsid::HostResponseCodeList).get());
    command->GetResponseCodes()->Add(newObject<IHostResponseCode>(clsid::HostResponseCode).get(), ListPosition::Append, 0);

    auto collection = registerItem<IHostCollection>(host, clsid::HostCollection, "PV", ItemKind::Collection);
    collection->SetMembers(newObject<IHostCollectionMemberList>(clsid::HostCollectionMemberList).get());
    collection->GetMembers()->Add(newObject<IHostCollectionMember>(clsid::HostCollectionMember).get());

    auto relation = registerItem<IHostRefreshRelation>(host, clsid::HostRefreshRelation, "pv_Refresh",
                                                       ItemKind::RefreshRelation);
    // Likewise, the relation's reference goes on the host's relation list.
    host.relationList()->Add(ref("pv_Refresh", ItemKind::RefreshRelation).get(), ListPosition::Append, 0);
    relation->SetWatchList(newObject<IHostRelationRefList>(clsid::HostRelationRefList).get());
    relation->GetWatchList()->Add(ref("device_status", ItemKind::Variable).get(), ListPosition::Append, 0);

    auto menu = registerItem<IHostMenu>(host, clsid::HostMenu, "root_menu", ItemKind::Menu);
    menu->SetItems(newObject<IHostMenuItemList>(clsid::HostMenuItemList).get());
    menu->GetItems()->Add(newObject<IHostMenuItem>(clsid::HostMenuItem).get(), ListPosition::Append, 0);

    auto method = registerItem<IHostMethod>(host, clsid::HostMethod, "return_to_normal", ItemKind::Method);
    method->GetClass()->SetFlag(3, platform::VTrue);
    // A method context with an abort method, a send with status and an error-log entry, so
    // host-side records exist when the host dies.
    auto context = host.model()->GetMethodContext(method.get(), "return_to_normal");
    context->AddAbortMethod("return_to_normal");
    auto status = newObject<IHostCharArray>(clsid::HostCharArray);
    status->SetSize(3);
    context->SendWithStatus(38, status.get());
    host.model()->GetErrorLog()->AddError("x.bas(1,1): reference evaluates to Nothing");
}

TEST(HostLifetime, WholeStoreDiesWithHost) {
    // The baseline is taken before the Host exists, so only objects made inside the scope must be
    // freed.
    const long before = liveObjects();
    {
        Host host;
        buildStore(host);
        // More than 30 new objects shows the store was really built. This is a lower bound only.
        EXPECT_GT(liveObjects(), before + 30);
    }
    // After the scope the count must be back exactly, with no leaked nested object.
    EXPECT_EQ(liveObjects(), before);
}

TEST(HostLifetime, ObjectsOutliveHostUntilTheirLastReference) {
    const long before = liveObjects();
    Ref<IHostVariable> kept;
    Ref<IHostKernel> kernel;
    {
        Host host;
        buildStore(host);
        kept = host.find("device_status", ItemKind::Variable).query<IHostVariable>();
        kernel = host.kernel();
    }
    // Still usable, but the store is gone.
    EXPECT_TRUE(kept->GetType()->GetEnumEntry(1));
    // The value is Empty because values come from the host, which is gone.
    EXPECT_TRUE(kept->GetValue().isEmpty());
    // The kept kernel still answers, but the store is gone, so lookups find nothing.
    EXPECT_FALSE(kernel->GetVariable(ref("device_status", ItemKind::Variable).get()));
    kept.reset();
    kernel.reset();
    // Releasing the last two references frees what remained, back to the baseline.
    EXPECT_EQ(liveObjects(), before);
}

TEST(HostLifetime, ItemViewIsTheItemItself) {
    Host host;
    auto variable = registerItem<IHostVariable>(host, clsid::HostVariable, "tag", ItemKind::Variable);
    auto item = variable->GetItem();
    // The item view's GetVariable is the same object as the variable, and a variable's view has no
    // array.
    EXPECT_TRUE(platform::sameObject(item->GetVariable(), variable));
    EXPECT_FALSE(item->GetArray());
    EXPECT_EQ(item->GetReference()->GetName(), "tag");
}

TEST(HostLifetime, NewestLivingHostIsCurrent) {
    Host outer;
    {
        auto inner = std::make_unique<Host>();
        // The newest living host is current: inner while it is newest, newest after inner dies out
        // of order, and outer once newest ends.
        EXPECT_EQ(Host::current(), inner.get());
        Host newest;
        inner.reset();  // out of order
        EXPECT_EQ(Host::current(), &newest);
    }
    EXPECT_EQ(Host::current(), &outer);
}

}  // namespace
}  // namespace hostlib::test
