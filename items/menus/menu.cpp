/*
 * Implements the entry helpers and turns a Table into a host menu. The helper functions only pack
 * names, kinds, qualifiers and conditions into the Entry variant, and nothing is resolved until
 * build runs. build sets the label and installs a new item list. A Builder then visits each entry
 * in order. Plain items, array members and collection members each become a new menu item appended
 * to the list. A guarded run is tested against the kernel, and its entries are visited only when
 * the condition holds.
 */
#include "items/menus/menu.h"

#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/server_ids.h"

namespace dd::menus {

using host::IHostItemRef;
using host::IHostMenuItem;
using host::IHostMenuItemList;

Entry variable(std::string name, Qualifiers qualifiers) {
    return Item{std::move(name), host::ItemKind::Variable, std::move(qualifiers)};
}
// The same qualifiers go into every entry, so variables({"A", "B"}, {1}) yields two variables,
// each with qualifier 1.
Entries variables(const std::vector<const char*>& names, const Qualifiers& qualifiers) {
    Entries items;
    for (const char* name : names) items.push_back(variable(name, qualifiers));
    return items;
}

// Menus and methods carry no qualifiers.
Entry menu(std::string name) { return Item{std::move(name), host::ItemKind::Menu, {}}; }
Entry method(std::string name) { return Item{std::move(name), host::ItemKind::Method, {}}; }

Entry arrayMember(std::string array, int16_t index, std::string member, refs::Site site, Qualifiers qualifiers) {
    return ArrayMember{std::move(array), index, std::move(member), site, std::move(qualifiers)};
}

Entry collectionMember(std::string collection, std::string member, Qualifiers qualifiers) {
    return CollectionMember{std::move(collection), std::move(member), std::move(qualifiers)};
}

Entry when(form::Condition condition, Entries run) { return Guarded{std::move(condition), std::move(run)}; }

// Order is kept, so concat({{a}, {b, c}}) gives a, b, c, and an empty list adds nothing.
Entries concat(std::initializer_list<Entries> lists) {
    Entries all;
    for (const Entries& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

Entries numbered(const std::vector<const char*>& families, const std::string& suffix) {
    Entries names;
    // The suffix is appended with no separator and each result is a plain variable:
    // numbered({"CURROUTPSIMMODE", "CURROUTPSIMVAL"}, 2) gives CURROUTPSIMMODE2 and
    // CURROUTPSIMVAL2.
    for (const char* family : families) names.emplace_back(family + suffix);
    return names;
}

Entries numbered(const std::vector<const char*>& families, int n) { return numbered(families, std::to_string(n)); }

Entries series(const std::string& prefix, int first, int last) {
    Entries names;
    // Both ends are included, and when first is greater than last the result is empty.
    for (int n = first; n <= last; ++n) names.emplace_back(prefix + std::to_string(n));
    return names;
}

Entries switchedBy(form::Condition condition, Entries items) {
    // An empty list is returned as it is, with no guard. A one-item list gives that item plus a
    // guard with no entries.
    if (items.empty()) return items;
    Entry first = std::move(items.front());
    items.erase(items.begin());
    return {std::move(first), when(std::move(condition), std::move(items))};
}

std::string label::currentOutput(int n) {
    const std::string d = std::to_string(n);
    return "|en|CURRENT OUTPUT " + d + "|de|STROMAUSGANG   " + d + "|fr|SORTIE COURANT " + d + "|it|USCITA CORRENTE" +
           d;
}

namespace {

// What building one menu needs: the host's services and the menu being filled.
struct Builder {
    IHostKernel* Kernel;
    IHostComponentModel* ComponentModel;
    IHostMenu& target;

    // Qualifiers, then the append with position 0 to the list the menu holds now.
    void append(IHostMenuItem& item, const Qualifiers& qualifiers) const {
        // Every listed index is set to true on the item before it joins the list.
        for (int32_t index : qualifiers) item.SetQualifier(index, platform::VTrue);
        // The list is fetched from the menu on every append rather than cached, and need stops the
        // build when there is none.
        platform::need(target.GetItems(), TypeLibraryName)->Add(&item, host::ListPosition::Append, 0);
    }

    static Ref<IHostMenuItem> newItem() { return platform::create<IHostMenuItem>(host::clsid::HostMenuItem); }

    void operator()(const Item& e) const {
        Ref<IHostMenuItem> item = newItem();
        item->SetItemRef(form::itemRef(e.name, e.kind).get());
        append(*item, e.qualifiers);
    }

    void operator()(const ArrayMember& e) const {
        Ref<IHostMenuItem> item = newItem();
        // The index is always a constant, and refs::Accept::MenuEntry limits which kinds of item
        // the reference may name.
        Ref<IHostItemRef> ref = refs::resolveMember(Kernel, ComponentModel, e.array, refs::Index::constant(e.index),
                                                    e.member, e.site, refs::Accept::MenuEntry);
        item->SetItemRef(ref.get());
        append(*item, e.qualifiers);
    }

    void operator()(const CollectionMember& e) const {
        Ref<IHostMenuItem> item = newItem();
        item->SetItemRef(refs::resolveCollectionMember(Kernel, e.collection, e.member).get());
        append(*item, e.qualifiers);
    }

    void operator()(const Guarded& e) const {
        // The condition is tested each time the menu is built, not once when the static table is
        // made. A false condition skips the whole run, nested guards included.
        if (e.condition.holds(Kernel)) add(e.run);
    }

    void add(const Entries& entries) const {
        // std::visit picks the matching operator() for the variant's alternative, so a Guarded
        // entry recurses back into add.
        for (const Entry& entry : entries) std::visit(*this, entry.shape);
    }
};

}  // namespace

Ref<IHostMenu> build(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostMenu>& Obj,
                     const Table& table) {
    // Obj is checked before the label or list is touched.
    IHostMenu& target = *platform::need(Obj, TypeLibraryName);
    // A NoLabel table leaves the menu's label unchanged.
    if (table.label) target.SetLabel(Text(*table.label));
    // A new list replaces the menu's items on each build, so a rebuild does not keep entries from
    // an earlier call.
    auto list = platform::create<IHostMenuItemList>(host::clsid::HostMenuItemList);
    target.SetItems(list.get());
    Builder{Kernel, ComponentModel, target}.add(table.items);
    // Returns the same Ref that was passed in.
    return Obj;
}

}  // namespace dd::menus
