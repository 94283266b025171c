/*
 * Tests the host kernel's lookups: array elements by index value, collection members by exact
 * name, and items by name and kind. Also tests values held by the host and how an upper bound
 * empties a type's entry tables. The HostKernel fixture registers four variables and an array
 * whose element indices differ from their list positions. A lookup that went by position would
 * therefore name a different variable than one that goes by index.
 */
#include <string>

#include "platform/error.h"
#include "support.h"

#include <cmath>

namespace hostlib::test {
namespace {

class HostKernel : public ::testing::Test {
protected:
    void SetUp() override {
        // The variables are registered first, so the array elements' references name registered
        // items.
        for (const char* name : {"MEASVARMASSFLOW", "MEASVARDENSITY", "TOTSUM1", "TAG"})
            registerItem<IHostVariable>(host, clsid::HostVariable, name, ItemKind::Variable);
        array = registerItem<IHostArray>(host, clsid::HostArray, "dynamic_variables", ItemKind::Array);
        // An element list must be set before addElement, which appends to GetElements().
        array->SetElements(newObject<IHostArrayElementList>(clsid::HostArrayElementList).get());
        // Positions 1, 2, 3 carry indices 617, 2, 1.
        addElement(617, "MEASVARMASSFLOW");
        addElement(2, "MEASVARDENSITY");
        addElement(1, "TOTSUM1");
    }
    void addElement(int16_t index, const char* variable) {
        auto element = newObject<IHostArrayElement>(clsid::HostArrayElement);
        element->SetIndex(index);
        element->SetItemRef(ref(variable, ItemKind::Variable).get());
        // Append keeps elements at positions 1, 2, 3 in call order.
        array->GetElements()->Add(element.get(), ListPosition::Append, 0);
    }
    // Name of the item that the kernel returns; "" for nothing.
    static std::string nameOf(const Ref<IHostItem>& item) { return item ? item->GetReference()->GetName().str() : ""; }

    Host host;
    Ref<IHostArray> array;
};

TEST_F(HostKernel, ArrayElementByIndexNotPosition) {
    const struct {
        Variant index;
        const char* expected;
    } cases[] = {
        {Variant(int16_t(1)), "TOTSUM1"},       {Variant(int16_t(2)), "MEASVARDENSITY"},
        {Variant(int32_t(617)), "MEASVARMASSFLOW"}, {Variant(617.0), "MEASVARMASSFLOW"},
        {Variant("2"), "MEASVARDENSITY"},       {Variant(int16_t(3)), ""},
        {Variant(), ""},
        {Variant::currency(20000), "MEASVARDENSITY"}, {Variant::boolean(false), ""},
        // Only an index equal to an element's finds it; nothing fails.
        {Variant(1.5), ""}, {Variant(2.5), ""}, {Variant(617.4), ""}, {Variant("2.5"), ""},
        {Variant::null(), ""}, {Variant("abc"), ""}, {Variant(1e12), ""}, {Variant(std::nan("")), ""},
    };
    // The array is reached again through its item view, so the lookup goes through GetArray and
    // not only the fixture's Ref.
    for (const auto& c : cases)
        EXPECT_EQ(nameOf(host.kernel()->GetArrayElement(array->GetItem()->GetArray().get(), c.index)), c.expected)
            << c.index.describe();
}

TEST_F(HostKernel, ArrayElementUsesTheCurrentElementList) {
    // After the list is replaced with an empty one, index 1 finds nothing though the old list had
    // it. The next addElement fills the new list.
    array->SetElements(newObject<IHostArrayElementList>(clsid::HostArrayElementList).get());
    EXPECT_FALSE(host.kernel()->GetArrayElement(array.get(), Variant(int16_t(1))));
    addElement(1, "MEASVARDENSITY");
    EXPECT_EQ(nameOf(host.kernel()->GetArrayElement(array.get(), Variant(int16_t(1)))), "MEASVARDENSITY");
}

TEST_F(HostKernel, CollectionMemberByExactName) {
    auto collection = registerItem<IHostCollection>(host, clsid::HostCollection, "PV", ItemKind::Collection);
    collection->SetMembers(newObject<IHostCollectionMemberList>(clsid::HostCollectionMemberList).get());
    auto member = newObject<IHostCollectionMember>(clsid::HostCollectionMember);
    member->SetName("DIGITAL_VALUE");
    member->SetItemRef(ref("MEASVARMASSFLOW", ItemKind::Variable).get());
    collection->GetMembers()->Add(member.get());
    // The collection is fetched through the kernel with a fresh reference, then its item view, so
    // member lookup runs on what the kernel returns.
    auto view = host.kernel()->GetCollection(ref("PV", ItemKind::Collection).get())->GetItem()->GetCollection();
    EXPECT_EQ(nameOf(host.kernel()->GetCollectionMember(view.get(), "DIGITAL_VALUE")), "MEASVARMASSFLOW");
    // Member names match case-sensitively, and a registered item that is not a member gives
    // nothing.
    EXPECT_FALSE(host.kernel()->GetCollectionMember(view.get(), "digital_value"));
    EXPECT_FALSE(host.kernel()->GetCollectionMember(view.get(), "TAG"));
}

TEST_F(HostKernel, LookupsMatchNameAndKind) {
    // Name and kind must both match: a lowercase name, the method kind, or an array's name asked
    // as a variable all give nothing.
    EXPECT_TRUE(host.kernel()->GetVariable(ref("TAG", ItemKind::Variable).get()));
    EXPECT_FALSE(host.kernel()->GetVariable(ref("tag", ItemKind::Variable).get()));
    EXPECT_FALSE(host.kernel()->GetVariable(ref("TAG", ItemKind::Method).get()));
    EXPECT_FALSE(host.kernel()->GetVariable(ref("dynamic_variables", ItemKind::Array).get()));
    EXPECT_TRUE(host.kernel()->GetArray(ref("dynamic_variables", ItemKind::Array).get()));
    // Find of an unknown name answers nothing rather than raising.
    EXPECT_FALSE(host.model()->GetItems()->Find(ref("nothing", ItemKind::Method).get()));
}

TEST_F(HostKernel, ValuesComeFromTheHost) {
    auto tag = host.kernel()->GetVariable(ref("TAG", ItemKind::Variable).get());
    // The value is Empty until host.setValue. The same variable then reads the host's current
    // value.
    EXPECT_TRUE(tag->GetValue().isEmpty());
    host.setValue("TAG", Variant("FT-1"));
    EXPECT_EQ(tag->GetValue().asText(), "FT-1");
    auto context = host.model()->GetMethodContext(nullptr, "m");
    // AssignInt2 writes into the host's value store as a 16-bit integer 7, which host.value shows
    // as identical to Variant(int16_t(7)).
    context->AssignInt2("TAG", 7);
    EXPECT_EQ(context->GetIntValue("TAG"), 7);
    EXPECT_TRUE(host.value("TAG").identical(Variant(int16_t(7))));
}

TEST(HostType, UpperBoundStartsTheEntryTableAfresh) {
    Host host;
    auto type = newObject<IHostType>(clsid::HostType);
    for (int32_t value : {0, 3}) {
        auto entry = newObject<IHostEnumEntry>(clsid::HostEnumEntry);
        entry->SetDescription(value ? "|en|ON" : "|en|OFF");
        type->SetEnumEntry(value, entry.get());
    }
    EXPECT_EQ(type->GetEnumEntry(3)->GetDescription(), "|en|ON");
    EXPECT_FALSE(type->GetEnumEntry(1));
    // Setting the upper bound drops entries set before it, including 0, which lies within the
    // bound.
    type->SetEnumUpperBound(3);
    EXPECT_FALSE(type->GetEnumEntry(3));
    EXPECT_FALSE(type->GetEnumEntry(0));

    type->SetBitEnumEntry(4, newObject<IHostBitEnumEntry>(clsid::HostBitEnumEntry).get());
    // The bit-enum table behaves the same: entry 4, set before bound 4, is gone, and the dump
    // gives an empty array.
    type->SetBitEnumUpperBound(4);
    EXPECT_EQ(dump(type.get())["bitEnum"], nlohmann::json::array());
}

}  // namespace
}  // namespace hostlib::test
