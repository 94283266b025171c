/*
 * Answers description references by chaining host look-ups: a name becomes a new item reference,
 * the kernel returns the registered array or collection, its item gives the array or collection
 * view, and that view yields the element or member item whose reference is returned. The first
 * empty step ends the chain with an empty result; resolveElement and resolveMember log the site
 * text, while resolveCollectionMember and bindArray do not.
 */
#include "items/commands/resolve.h"

#include <optional>

#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"

namespace dd::refs {

using host::IHostItem;
namespace ItemKind = host::ItemKind;
using platform::Text;
using platform::Variant;

namespace {

// Pads with leading spaces up to width and never truncates: 30 at width 3 gives " 30", 2179 at
// width 4 gives "2179", 12345 at width 4 stays "12345".
std::string rightAligned(int number, size_t width) {
    std::string digits = std::to_string(number);
    return digits.size() < width ? std::string(width - digits.size(), ' ') + digits : digits;
}

// The index value now: the constant, or the index variable's current value;
// nothing when the host knows no such variable.
std::optional<Variant> indexValue(IHostKernel* Kernel, const Index& index) {
    if (!index.isVariable()) return Variant(index.value());
    Ref<IHostItemRef> ref = named(index.variableName(), ItemKind::Variable);
    Ref<host::IHostVariable> variable = Kernel->GetVariable(ref.get());
    // An unknown index variable gives nullopt rather than a default index, so elementItem returns
    // empty instead of picking any element.
    if (!variable) return std::nullopt;
    return variable->GetValue();
}

// The item that array[index] stands for, or nothing.
Ref<IHostItem> elementItem(IHostKernel* Kernel, std::string_view array, const Index& index) {
    platform::need(Kernel, "Kernel");
    Ref<IHostItemRef> arrayRef = named(array, ItemKind::Array);
    Ref<IHostArray> found = Kernel->GetArray(arrayRef.get());
    if (!found) return {};
    Ref<IHostItem> arrayItem = found->GetItem();
    if (!arrayItem) return {};
    // The index is read only after the array and its item are found, so an unknown array never
    // queries the index variable.
    std::optional<Variant> value = indexValue(Kernel, index);
    if (!value) return {};
    Ref<IHostArray> view = arrayItem->GetArray();
    if (!view) return {};
    return Kernel->GetArrayElement(view.get(), *value);
}

// The item of collection.member, looked up in the collection view of item.
Ref<IHostItem> memberItem(IHostKernel* Kernel, IHostItem* item, std::string_view member) {
    // item must be non-empty: it is used here without a check, and both callers pass it only after
    // testing it.
    Ref<host::IHostCollection> view = item->GetCollection();
    if (!view) return {};
    return Kernel->GetCollectionMember(view.get(), Text(member));
}

// Accept::Variable takes only the variable kind; MenuEntry also takes menus, edit displays and
// methods. A menu under Accept::Variable is refused and reported with notVariable.
bool accepted(int32_t kind, Accept accept) {
    if (accept == Accept::Variable) return kind == ItemKind::Variable;
    return kind == ItemKind::Variable || kind == ItemKind::Menu || kind == ItemKind::EditDisplay ||
           kind == ItemKind::Method;
}

// The empty reference, with the site's text in the error log.
Ref<IHostItemRef> unresolved(IHostComponentModel* ComponentModel, const Site& site, std::string_view message) {
    report(ComponentModel, site, message);
    return {};
}

}  // namespace

Ref<IHostItemRef> named(std::string_view name, int32_t kind) {
    auto ref = platform::create<IHostItemRef>(host::clsid::HostItemRef);
    ref->SetTarget(Text(name), kind);
    return ref;
}

std::string siteText(const Site& site, std::string_view message) {
    std::string text(site.source);
    text += ':' + rightAligned(site.line, 4) + ',' + rightAligned(site.column, 3) + ": ";
    text += message;
    return text;
}

void report(IHostComponentModel* ComponentModel, const Site& site, std::string_view message) {
    Ref<host::IHostErrorLog> log = platform::need(ComponentModel, "ComponentModel")->GetErrorLog();
    // With no error log the message is dropped, and the call still returns normally.
    if (log) log->AddError(Text(siteText(site, message)));
}

Ref<IHostItemRef> resolveElement(IHostKernel* Kernel, IHostComponentModel* ComponentModel, std::string_view array,
                                 const Index& index, const Site& site) {
    Ref<IHostItem> element = elementItem(Kernel, array, index);
    Ref<IHostItemRef> ref = element ? element->GetReference() : nullptr;
    // An element found without a reference is reported the same way as a missing element, with
    // message::nothing.
    return ref ? ref : unresolved(ComponentModel, site, message::nothing);
}

Ref<IHostItemRef> resolveMember(IHostKernel* Kernel, IHostComponentModel* ComponentModel, std::string_view array,
                                const Index& index, std::string_view member, const Site& site, Accept accept) {
    Ref<IHostItem> element = elementItem(Kernel, array, index);
    if (!element) return unresolved(ComponentModel, site, message::nothing);
    Ref<IHostItem> found = memberItem(Kernel, element.get(), member);
    Ref<IHostItemRef> ref = found ? found->GetReference() : nullptr;
    if (!ref) return unresolved(ComponentModel, site, message::nothing);
    if (accepted(ref->GetKind(), accept)) return ref;
    // The kind test runs last, so only a member that exists and has a reference can get the
    // notVariable or notMenuEntry text.
    return unresolved(ComponentModel, site, accept == Accept::Variable ? message::notVariable : message::notMenuEntry);
}

Ref<IHostItemRef> resolveCollectionMember(IHostKernel* Kernel, std::string_view collection, std::string_view member) {
    platform::need(Kernel, "Kernel");
    Ref<IHostItemRef> collectionRef = named(collection, ItemKind::Collection);
    Ref<host::IHostCollection> found = Kernel->GetCollection(collectionRef.get());
    Ref<IHostItem> item = found ? found->GetItem() : nullptr;
    Ref<IHostItem> memberFound = item ? memberItem(Kernel, item.get(), member) : nullptr;
    return memberFound ? memberFound->GetReference() : nullptr;
}

Ref<IHostArray> bindArray(IHostKernel* Kernel, std::string_view array) {
    platform::need(Kernel, "Kernel");
    Ref<IHostItemRef> arrayRef = named(array, ItemKind::Array);
    Ref<IHostArray> found = Kernel->GetArray(arrayRef.get());
    Ref<IHostItem> item = found ? found->GetItem() : nullptr;
    return item ? item->GetArray() : nullptr;
}

}  // namespace dd::refs
