/*
 * Builds host items by hand through their setter interfaces and compares dump's JSON for them with
 * parsed literals, and valueJson's text for single values. Each test creates a Host, registers
 * items by name and kind, sets attributes and nested objects, then dumps. The cases show that dump
 * orders enum and bit-enum entries by value, keeps list order as built, omits attributes never
 * set, and spells NaN, infinities and Null as marked strings so that what is printed reads back as
 * the same value.
 */
#include "support.h"

#include <cmath>
#include <limits>

namespace hostlib::test {
namespace {

using nlohmann::json;

TEST(HostDump, VariableWithEveryAttribute) {
    Host host;
    // The array is registered so the type's indexedArray can dump it by name, "dynamic_variables".
    auto array = registerItem<IHostArray>(host, clsid::HostArray, "dynamic_variables", ItemKind::Array);
    auto v = registerItem<IHostVariable>(host, clsid::HostVariable, "varIdx11", ItemKind::Variable);
    v->SetValidity(platform::VTrue);
    // Only the last validity set counts: the dump shows valid false.
    v->SetValidity(platform::VFalse);
    // Flags 0 to 12 are cleared, then 12 and 2 are set. The dump lists only set flags, ascending,
    // as [2, 12], whatever order they were set in.
    for (int32_t i = 0; i < 13; ++i) v->GetClass()->SetFlag(i, platform::VFalse);
    v->GetClass()->SetFlag(12, platform::VTrue);
    v->GetClass()->SetFlag(2, platform::VTrue);
    v->SetLabel("|en|INDEX");
    // A help set to the empty string still dumps as "", unlike an attribute never set.
    v->SetHelp("");
    v->SetHandling(HandlingFlag::Read, platform::VTrue);
    v->SetConstantUnit("|en|kg");
    auto actions = newObject<IHostItemRefList>(clsid::HostItemRefList);
    actions->Add(ref("rd_b", ItemKind::Method).get(), ListPosition::First, 0);
    // Both adds use First, so rd_a, added last, comes first in the dumped preEdit list.
    actions->Add(ref("rd_a", ItemKind::Method).get(), ListPosition::First, 0);
    v->SetPreEditActions(actions.get());
    // An empty list that was set dumps as postWrite []. Action kinds never set are left out.
    v->SetPostWriteActions(newObject<IHostItemRefList>(clsid::HostItemRefList).get());

    v->SetType(newObject<IHostType>(clsid::HostType).get());
    auto type = v->GetType();
    // The type code VarTypeCode::Index dumps as code 6.
    type->SetTypeCode(VarTypeCode::Index);
    type->SetSize(2);
    type->SetScalingFactor(Variant(int16_t(1)));
    type->SetDisplayFormat("%G");
    type->SetEditFormat("5.4f");
    type->SetArithmeticFlag(0);
    // Min and max each keep their own Variant kind: a Double of -1e21 and a 32-bit integer of
    // 16777215, both printed as JSON numbers.
    type->SetMinValue(0, Variant(-1e21));
    type->SetMaxValue(0, Variant(int32_t(16777215)));
    type->SetEnumUpperBound(252);
    // Entries are set 252 first, then 0. The dump lists them by value, 0 before 252.
    for (int32_t value : {252, 0}) {
        auto e = newObject<IHostEnumEntry>(clsid::HostEnumEntry);
        e->SetValue(value);
        e->SetDescription(value ? "|en|Special" : "|en|None");
        e->SetHelp("");
        type->SetEnumEntry(value, e.get());
    }
    type->SetBitEnumUpperBound(2);
    auto bit = newObject<IHostBitEnumEntry>(clsid::HostBitEnumEntry);
    bit->SetValue(2);
    bit->SetDescription("Cold start");
    bit->SetStatusClass(newObject<IHostStatusClass>(clsid::HostStatusClass).get());
    auto statusClass = bit->GetStatusClass();
    statusClass->SetOutputStatuses(newObject<IHostOutputStatusList>(clsid::HostOutputStatusList).get());
    // Flags 7 then 0 are set; the dump gives [0, 7].
    statusClass->SetFlag(7, platform::VTrue);
    statusClass->SetFlag(0, platform::VTrue);
    auto output = newObject<IHostOutputStatus>(clsid::HostOutputStatus);
    output->SetKind(2);
    // Output-status flag 0 true and flag 1 false dump as "manual": true and "bad": false.
    output->SetFlag(0, platform::VTrue);
    output->SetFlag(1, platform::VFalse);
    statusClass->GetOutputStatuses()->Add(output.get());
    type->SetBitEnumEntry(2, bit.get());
    auto plain = newObject<IHostBitEnumEntry>(clsid::HostBitEnumEntry);
    plain->SetValue(1);
    // A null status class dumps as "statusClass": null. With no description ever set, the entry
    // has no description key.
    plain->SetStatusClass(nullptr);
    type->SetBitEnumEntry(1, plain.get());
    type->SetIndexedArray(array.get());
    type->SetValidIndices(newObject<IHostIndexList>(clsid::HostIndexList).get());
    // Valid indices keep the order they were added in, 617 then 1, not sorted.
    type->GetValidIndices()->Add(Variant(int16_t(617)));
    type->GetValidIndices()->Add(Variant(int16_t(1)));

    const json expected = json::parse(R"({
        "name": "varIdx11", "kind": "variable", "valid": false, "class": [2, 12],
        "label": "|en|INDEX", "help": "", "handling": {"read": true}, "unit": "|en|kg",
        "actions": {"preEdit": ["rd_a", "rd_b"], "postWrite": []},
        "type": {
            "code": 6, "size": 2, "scaling": 1, "displayFormat": "%G", "editFormat": "5.4f",
            "arithmetic": 0, "min": -1e21, "max": 16777215,
            "enumUpperBound": 252,
            "enum": [{"value": 0, "description": "|en|None", "help": ""},
                     {"value": 252, "description": "|en|Special", "help": ""}],
            "bitEnumUpperBound": 2,
            "bitEnum": [{"value": 1, "statusClass": null},
                        {"value": 2, "description": "Cold start", "statusClass": [0, 7],
                         "outputStatuses": [{"kind": 2, "manual": true, "bad": false}]}],
            "indexedArray": "dynamic_variables", "validIndices": [617, 1]
        }
    })");
    // On a mismatch, the streamed message prints the actual dump indented by 2.
    EXPECT_EQ(dump(v.get()), expected) << dump(v.get()).dump(2);
}

TEST(HostDump, NeverSetAttributesAreAbsent) {
    Host host;
    auto v = registerItem<IHostVariable>(host, clsid::HostVariable, "tag", ItemKind::Variable);
    // A fresh variable dumps only name and kind. Yet GetValidity answers VTrue, so a default is
    // not reported as if it had been set.
    EXPECT_EQ(dump(v.get()), json::parse(R"({"name": "tag", "kind": "variable"})"));
    EXPECT_EQ(v->GetValidity(), platform::VTrue);
}

TEST(HostDump, CommandMenuAndRelation) {
    Host host;
    auto command = registerItem<IHostCommand>(host, clsid::HostCommand, "read_pv", ItemKind::Command);
    command->SetNumber(1);
    auto transaction = newObject<IHostTransaction>(clsid::HostTransaction);
    transaction->SetNumber(0);
    transaction->SetReply(newObject<IHostDataItemList>(clsid::HostDataItemList).get());
    auto item = newObject<IHostDataItem>(clsid::HostDataItem);
    item->SetKind(1);
    // A null item ref dumps as "item": null, and the info flag as "info": true.
    item->SetItemRef(nullptr);
    item->SetMask(0);
    item->SetInfoFlag(platform::VTrue);
    transaction->GetReply()->Add(item.get(), ListPosition::First, 0);
    // GetTransactions is used without a setter, so a registered command already has a transactions
    // list.
    command->GetTransactions()->Add(transaction.get(), ListPosition::Append, 0);
    command->SetResponseCodes(newObject<IHostResponseCodeList>(clsid::HostResponseCodeList).get());
    auto code = newObject<IHostResponseCode>(clsid::HostResponseCode);
    code->SetCode(0);
    code->SetDescription("Success");
    command->GetResponseCodes()->Add(code.get(), ListPosition::Append, 0);
    EXPECT_EQ(dump(command.get()), json::parse(R"({"name": "read_pv", "kind": "command", "number": 1,
        "transactions": [{"number": 0, "reply": [{"kind": 1, "item": null, "mask": 0, "info": true}]}],
        "responseCodes": [{"code": 0, "description": "Success"}]})"));

    auto menu = registerItem<IHostMenu>(host, clsid::HostMenu, "root_menu", ItemKind::Menu);
    menu->SetItems(newObject<IHostMenuItemList>(clsid::HostMenuItemList).get());
    auto entry = newObject<IHostMenuItem>(clsid::HostMenuItem);
    entry->SetItemRef(ref("tag", ItemKind::Variable).get());
    // Qualifier 1 set dumps as [1]. The menu item's kind dumps as 0 though it was never set.
    entry->SetQualifier(1, platform::VTrue);
    menu->GetItems()->Add(entry.get(), ListPosition::Append, 0);
    EXPECT_EQ(dump(menu.get()), json::parse(R"({"name": "root_menu", "kind": "menu",
        "items": [{"item": "tag", "kind": 0, "qualifiers": [1]}]})"));

    auto relation = registerItem<IHostRefreshRelation>(host, clsid::HostRefreshRelation, "pv_Refresh",
                                                       ItemKind::RefreshRelation);
    relation->SetRefreshList(newObject<IHostRelationRefList>(clsid::HostRelationRefList).get());
    relation->GetRefreshList()->Add(ref("tag", ItemKind::Variable).get(), ListPosition::Append, 0);
    // A refresh relation's kind is spelled "relation". Only the refresh list was set, so no watch
    // list appears.
    EXPECT_EQ(dump(relation.get()), json::parse(R"({"name": "pv_Refresh", "kind": "relation", "refresh": ["tag"]})"));
}

// Values print as a values file spells them, so that what is printed reads
// back as the same value: no NaN, infinity or Null turns into null (Empty).
TEST(HostDump, ValuesAsAValuesFileSpellsThem) {
    const double inf = std::numeric_limits<double>::infinity();
    // Empty is JSON null, while the Null variant is the string "@null". A Single NaN or -inf is
    // spelled as the Double would be. 1.5f prints 1.5 because it is exact in a float. Currency
    // 15000 prints as "Currency 1.5", one unit being 10000.
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), "null"},
        {Variant::null(), "\"@null\""},
        {Variant(std::nan("")), "\"@nan\""},
        {Variant(inf), "\"@inf\""},
        {Variant(-inf), "\"@-inf\""},
        {Variant(std::nanf("")), "\"@nan\""},  // a Single as a Double
        {Variant(float(-inf)), "\"@-inf\""},
        {Variant(1.5f), "1.5"},
        {Variant(-1e21), "-1e+21"},
        {Variant(int16_t(-3)), "-3"},
        {Variant(int32_t(16777215)), "16777215"},
        {Variant::boolean(true), "true"},
        {Variant::currency(15000), "\"Currency 1.5\""},
    };
    // describe() names the failing case in the message.
    for (const auto& [value, text] : cases) EXPECT_EQ(valueJson(value).dump(), text) << value.describe();

    Host host;
    auto v = registerItem<IHostVariable>(host, clsid::HostVariable, "TOTSUM1", ItemKind::Variable);
    // No SetType was called, so this is the type the registered variable already has. Its -inf min
    // and NaN max come out of dump as "@-inf" and "@nan".
    auto type = v->GetType();
    type->SetMinValue(0, Variant(-inf));
    type->SetMaxValue(0, Variant(std::nan("")));
    const json t = dump(v.get())["type"];
    EXPECT_EQ(t["min"], "@-inf");
    EXPECT_EQ(t["max"], "@nan");
}

}  // namespace
}  // namespace hostlib::test
