/*
 * Turns host objects into JSON for inspection. dump() reaches an object's Node through nodeOf and
 * calls that node's own dump. Each item class builds an object from the fields it has set, and
 * recurses into its entry lists through the helpers here. Optional fields are written only when
 * present, so an unset field leaves no key, while a set but null text gives null. References are
 * written as the name of their target rather than as a nested dump. Non-finite numbers and Null
 * variants become "@" strings, because JSON has no value for them.
 */
#include "hostlib/dump.h"

#include <cmath>

#include "objects.h"

namespace hostlib {

// Empty maps to JSON null and Null maps to "@null", which keeps the two apart. NaN becomes "@nan",
// and the infinities become "@inf" or "@-inf". A Single is widened to double first, so 1.5f dumps
// as 1.5. Any other variant type falls back to its describe() text.
Json valueJson(const Variant& v) {
    using platform::VarType;
    auto number = [](double d) -> Json {
        if (std::isnan(d)) return "@nan";
        if (std::isinf(d)) return d > 0 ? "@inf" : "@-inf";
        return d;
    };
    switch (v.type()) {
        case VarType::Empty: return nullptr;
        case VarType::Null: return "@null";
        case VarType::Integer: return v.asInteger();
        case VarType::Long: return v.asLong();
        case VarType::Byte: return v.asByte();
        case VarType::Single: return number(double(v.asSingle()));
        case VarType::Double: return number(v.asDouble());
        case VarType::Boolean: return v.asBoolean();
        case VarType::String: return v.asText().str();
        default: return v.describe();
    }
}

namespace {

// A null text dumps as null, while an empty non-null text dumps as "", so the two stay distinct.
Json toJson(const Text& t) { return t.isNull() ? Json(nullptr) : Json(t.str()); }

// This overload sends Variant fields through valueJson instead of the generic template below.
Json toJson(const Variant& v) { return valueJson(v); }

template <class T>
Json toJson(const T& v) {
    return Json(v);
}

// Writes key only when v holds a value, so an unset field leaves no key at all.
template <class T>
void put(Json& j, const char* key, const Maybe<T>& v) {
    if (v) j[key] = toJson(*v);
}

// An object with no Node, including a null pointer, dumps as null.
Json dumpOf(IUnknown* object) {
    Node* n = nodeOf(object);
    return n ? n->dump() : Json(nullptr);
}

// The dumps of a list's entries, in list order; null for no list.
template <class ListImpl>
Json entriesOf(IUnknown* list) {
    auto* l = implOf<ListImpl>(list);
    if (!l) return nullptr;
    Json a = Json::array();
    for (const auto& e : l->entries) a.push_back(dumpOf(e.get()));
    return a;
}

// The key appears only when the list field is set. It is then null if the list cannot be reached
// as ListImpl.
template <class ListImpl, class I>
void putEntries(Json& j, const char* key, const Maybe<Ref<I>>& list) {
    if (list) j[key] = entriesOf<ListImpl>(list->get());
}

// A reference with no target, such as one with no name, gives null.
Json nameOf(IHostItemRef* ref) {
    auto t = targetOf(ref);
    return t ? Json(t->name) : Json(nullptr);
}

// The names that a list of references holds, in list order.
template <class ListImpl>
Json namesOf(IUnknown* list) {
    auto* l = implOf<ListImpl>(list);
    if (!l) return nullptr;
    Json a = Json::array();
    for (const auto& r : l->entries) a.push_back(nameOf(r.get()));
    return a;
}

// "item" (the name, or null for an empty reference) and, with kind, "kind".
void putRef(Json& j, const Maybe<Ref<IHostItemRef>>& ref, bool withKind) {
    if (!ref) return;
    auto t = targetOf(ref->get());
    j["item"] = t ? Json(t->name) : Json(nullptr);
    // kind is written only when there is a target, so an empty reference gives "item": null and no
    // "kind" key.
    if (withKind && t) j["kind"] = t->kind;
}

// An empty flag map leaves no key. Otherwise the key lists the indices that are on, so {0:true,
// 1:false, 3:true} gives [0, 3].
void putFlags(Json& j, const char* key, const FlagMap& flags) {
    if (!flags.empty()) j[key] = flagIndices(flags);
}

// Unknown kinds return null, and itemHeader then writes the raw number instead; for example, kind
// 99 dumps as 99.
const char* kindWord(int32_t kind) {
    switch (kind) {
        case ItemKind::Variable: return "variable";
        case ItemKind::Command: return "command";
        case ItemKind::Menu: return "menu";
        case ItemKind::EditDisplay: return "editDisplay";
        case ItemKind::Method: return "method";
        case ItemKind::RefreshRelation: return "relation";
        case ItemKind::Array: return "array";
        case ItemKind::Collection: return "collection";
        default: return nullptr;
    }
}

// An item with no target yields an empty object, with neither name nor kind.
Json itemHeader(const ItemNode& n) {
    Json j = Json::object();
    if (auto t = n.target()) {
        j["name"] = t->name;
        const char* word = kindWord(t->kind);
        j["kind"] = word ? Json(word) : Json(t->kind);
    }
    return j;
}

// Range 0 alone gives the bound itself; other ranges an object by range index.
Json ranges(const std::map<int32_t, Variant>& bounds) {
    // For example, {0:10} gives 10, {0:10, 1:20} gives {"0":10, "1":20}, and {1:5} gives {"1":5}.
    if (bounds.size() == 1 && bounds.begin()->first == 0) return toJson(bounds.begin()->second);
    Json j = Json::object();
    for (const auto& [range, bound] : bounds) j[std::to_string(range)] = toJson(bound);
    return j;
}

// Entries come out in ascending key order because the map is ordered. The keys themselves are not
// written, only each entry's dump.
template <class E>
Json entryTable(const std::map<int32_t, Ref<E>>& entries) {
    Json a = Json::array();
    for (const auto& [value, entry] : entries) a.push_back(dumpOf(entry.get()));
    return a;
}

}  // namespace

// The indices come out in ascending order, since FlagMap is iterated as an ordered map.
Json flagIndices(const FlagMap& flags) {
    Json a = Json::array();
    for (const auto& [index, on] : flags)
        if (on) a.push_back(index);
    return a;
}

nlohmann::json dump(platform::IUnknown* object) { return dumpOf(object); }

// ---- variables ----

Json Variable::dump() const {
    Json j = itemHeader(*this);
    if (validity) j["valid"] = *validity != 0;
    putFlags(j, "class", classFlags->flags);
    put(j, "label", label);
    put(j, "help", help);
    if (!handling.empty()) {
        Json& h = j["handling"];
        for (const auto& [flag, on] : handling)
            h[flag == HandlingFlag::Read ? "read" : flag == HandlingFlag::Write ? "write" : std::to_string(flag)] = on;
    }
    put(j, "unit", unit);
    // Position i of actions is named by lists[i], so the first action list dumps under "preEdit"
    // and the fourth under "postWrite".
    static const char* const lists[] = {"preEdit", "postEdit", "postRead", "postWrite"};
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i]) j["actions"][lists[i]] = namesOf<ItemRefList>(actions[i]->get());
    // A type that dumps as an empty object, meaning no field is set, adds no "type" key. A null
    // dump, for a type without a Node, is still written as null.
    if (Json t = dumpOf(type.get()); !t.is_object() || !t.empty()) j["type"] = t;
    return j;
}

Json Type::dump() const {
    Json j = Json::object();
    put(j, "code", code);
    put(j, "size", size);
    put(j, "scaling", scaling);
    put(j, "displayFormat", displayFormat);
    put(j, "editFormat", editFormat);
    put(j, "arithmetic", arithmetic);
    if (!minValues.empty()) j["min"] = ranges(minValues);
    if (!maxValues.empty()) j["max"] = ranges(maxValues);
    put(j, "enumUpperBound", enumUpperBound);
    // "enum" appears whenever an upper bound is set, even with no entries, in which case it is [].
    if (enumUpperBound || !enumEntries.empty()) j["enum"] = entryTable(enumEntries);
    put(j, "bitEnumUpperBound", bitEnumUpperBound);
    if (bitEnumUpperBound || !bitEnumEntries.empty()) j["bitEnum"] = entryTable(bitEnumEntries);
    if (indexedArray) {
        auto* a = implOf<ItemNode>(indexedArray->get());
        auto t = a ? a->target() : std::nullopt;
        // An indexed array that cannot be reached as an ItemNode, or that has no target, gives
        // null.
        j["indexedArray"] = t ? Json(t->name) : Json(nullptr);
    }
    if (validIndices) {
        auto* l = implOf<IndexList>(validIndices->get());
        // null when the list cannot be reached. Otherwise it is an array of the indices, each
        // converted through valueJson.
        Json& a = j["validIndices"] = l ? Json::array() : Json(nullptr);
        if (l)
            for (const auto& v : l->entries) a.push_back(toJson(v));
    }
    return j;
}

Json EnumEntry::dump() const {
    Json j = Json::object();
    put(j, "value", value);
    put(j, "description", description);
    put(j, "help", help);
    return j;
}

Json BitEnumEntry::dump() const {
    Json j = Json::object();
    put(j, "value", value);
    put(j, "description", description);
    put(j, "help", help);
    if (statusClass) {
        auto* c = implOf<StatusClass>(statusClass->get());
        // The status class gives its on flag indices, and its output statuses are added only when
        // the class itself was reached.
        j["statusClass"] = c ? flagIndices(c->flags) : Json(nullptr);
        if (c) putEntries<OutputStatusList>(j, "outputStatuses", c->outputStatuses);
    }
    return j;
}

Json OutputStatus::dump() const {
    Json j = Json::object();
    put(j, "kind", kind);
    // Flag 0 is named "manual" and flag 1 "bad". Any other flag is keyed by its number as text.
    for (const auto& [flag, on] : flags) j[flag == 0 ? "manual" : flag == 1 ? "bad" : std::to_string(flag)] = on;
    return j;
}

// ---- commands ----

Json Command::dump() const {
    Json j = itemHeader(*this);
    put(j, "number", number);
    put(j, "operation", operation);
    // The "transactions" key is written only when there is at least one transaction; a command
    // with none has no such key.
    if (!transactions->entries.empty()) j["transactions"] = entriesOf<TransactionList>(transactions->unknown());
    putEntries<ResponseCodeList>(j, "responseCodes", responseCodes);
    return j;
}

Json Transaction::dump() const {
    Json j = Json::object();
    put(j, "number", number);
    putEntries<DataItemList>(j, "request", request);
    putEntries<DataItemList>(j, "reply", reply);
    return j;
}

Json DataItem::dump() const {
    Json j = Json::object();
    put(j, "kind", kind);
    // Data items and collection members write only the target name. Array elements and menu items
    // also write its kind.
    putRef(j, ref, false);
    put(j, "mask", mask);
    put(j, "info", info);
    put(j, "index", index);
    put(j, "constant", constant);
    return j;
}

Json ResponseCode::dump() const {
    Json j = Json::object();
    put(j, "code", code);
    put(j, "type", type);
    put(j, "description", description);
    put(j, "help", help);
    return j;
}

// ---- arrays, collections, relations, menus, methods ----

Json Array::dump() const {
    Json j = itemHeader(*this);
    put(j, "help", help);
    putEntries<ArrayElementList>(j, "elements", elements);
    return j;
}

Json ArrayElement::dump() const {
    Json j = Json::object();
    put(j, "index", index);
    putRef(j, ref, true);
    put(j, "description", description);
    put(j, "help", help);
    return j;
}

Json Collection::dump() const {
    Json j = itemHeader(*this);
    put(j, "label", label);
    putEntries<CollectionMemberList>(j, "members", members);
    return j;
}

Json CollectionMember::dump() const {
    Json j = Json::object();
    put(j, "name", name);
    putRef(j, ref, false);
    put(j, "description", description);
    put(j, "help", help);
    return j;
}

Json RefreshRelation::dump() const {
    Json j = itemHeader(*this);
    // Both lists are written as the names their references hold, in list order, not as nested
    // dumps.
    if (refresh) j["refresh"] = namesOf<RelationRefList>(refresh->get());
    if (watch) j["watch"] = namesOf<RelationRefList>(watch->get());
    return j;
}

Json Menu::dump() const {
    Json j = itemHeader(*this);
    put(j, "label", label);
    putEntries<MenuItemList>(j, "items", items);
    return j;
}

Json MenuItem::dump() const {
    Json j = Json::object();
    putRef(j, ref, true);
    putFlags(j, "qualifiers", qualifiers);
    return j;
}

Json Method::dump() const {
    Json j = itemHeader(*this);
    put(j, "label", label);
    put(j, "help", help);
    putFlags(j, "class", classFlags->flags);
    if (validity) j["valid"] = *validity != 0;
    return j;
}

}  // namespace hostlib
