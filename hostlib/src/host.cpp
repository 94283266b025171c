/*
 * Holds the simulated host's shared State and the Host handle that owns it. A Host creates the
 * kernel, model, item collection, error log and the command and relation lists when it is built,
 * and it releases the state when destroyed. Hosts form a stack through previous_; the newest one
 * is what Host::current and currentState hand out. Items added through the item collection are
 * indexed by name and kind, so Kernel and ItemCollection lookups can resolve references.
 * markRegistered snapshots the items and lists, and reset later returns the state to that
 * snapshot.
 */
#include "hostlib/host.h"

#include <optional>
#include <tuple>
#include <utility>

#include "objects.h"
#include "platform/error.h"

namespace hostlib {

using platform::make;

// ---- State ----

Variant State::value(const std::string& name) const {
    auto it = values.find(name);
    // An unset name gives an empty Variant, not an error.
    return it == values.end() ? Variant() : it->second;
}

void State::addItem(IHostItem* item) {
    // A null item raises the object-not-set error under the name Items.Add.
    if (!item) hostOperation(this, [] { platform::raiseObjectNotSet("Items.Add"); });
    // The name starts empty and the kind at -1 until a target is known. The item is stored by its
    // IUnknown identity.
    ItemInfo info{{}, -1, Ref<IHostItem>(item).query<IUnknown>()};
    auto* ours = implOf<ItemNode>(item);
    // This library's own items hand over their reference directly. Other items are asked through
    // GetReference.
    Ref<IHostItemRef> ref = ours ? ours->reference : item->GetReference();
    if (auto t = targetOf(ref.get())) {
        info.name = t->name;
        info.kind = t->kind;
        // The index stores a position in items. An item whose reference names nothing is still
        // kept, but it cannot be found by name. A second item with the same name and kind replaces
        // the index entry, so find then returns the later one.
        index[{info.name, info.kind}] = items.size();
    }
    items.push_back(std::move(info));
}

Ref<IUnknown> State::find(const std::string& name, int32_t kind) const {
    auto it = index.find({name, kind});
    // An unknown name and kind pair gives a null Ref.
    return it == index.end() ? Ref<IUnknown>() : items[it->second].object;
}

Ref<IUnknown> State::find(IHostItemRef* ref) const {
    auto t = targetOf(ref);
    // A reference that has no target finds nothing.
    return t ? find(t->name, t->kind) : Ref<IUnknown>();
}

void State::release() {
    // Emptied first, released on return: objects dying then find the state empty.
    auto dropped = std::make_tuple(std::exchange(items, {}), std::exchange(values, {}), std::exchange(kernel, {}),
                                   std::exchange(model, {}), std::exchange(itemCollection, {}),
                                   std::exchange(errorLog, {}), std::exchange(commandList, {}),
                                   std::exchange(relationList, {}), std::exchange(interactions, {}));
    index.clear();
    runs.clear();
    device.clear();
    user.clear();
    raised = nullptr;
    // Dropping the snapshot means that a reset after release raises, just as a reset before any
    // markRegistered does.
    registration.reset();
}

// Copies the items, the index and both lists' entries. For each item that has an ItemNode, it also
// records the node, its current reference, and that reference's own name and kind; items without a
// node are skipped. Each node and reference is then settled, so that reached() in reset tells
// whether a call has touched it since.
void State::markRegistered() {
    Registration r{items, index, {}, implOf<ItemRefList>(commandList.get())->entries,
                   implOf<ItemRefList>(relationList.get())->entries};
    for (const auto& item : items) {
        auto* node = implOf<ItemNode>(item.object.get());
        if (!node) continue;
        auto* own = implOf<ItemRef>(node->reference.get());
        r.objects.push_back({node, node->reference, own, own ? own->name : std::nullopt,
                             own ? own->kind : std::nullopt});
        node->settle();
        if (own) own->settle();
    }
    registration = std::move(r);
}

namespace {

// Entries as they were, in storage of their own.
template <class E>
void restoreEntries(std::vector<Ref<E>>& entries, const std::vector<Ref<E>>& registered) {
    // The copy happens only when the entries differ, so an untouched list keeps its storage.
    if (entries != registered) entries = std::vector<Ref<E>>(registered);
}

}  // namespace

void State::reset() {
    // Calling reset without a prior markRegistered raises InvalidProcedureCall under the name
    // Host.reset.
    if (!registration) platform::raiseRuntimeError(platform::err::InvalidProcedureCall, "Host.reset");
    const Registration& r = *registration;
    // Item objects first: what they hold dies here, while the recorder still
    // knows it. Only calls change objects, so those that no call reached
    // (nor their class flags, own type or transaction list) are as registered.
    for (const auto& o : r.objects) {
        if (o.node->reached()) {
            o.node->restore();
            // The registered reference is put back only if a call swapped it.
            if (o.node->reference != o.reference) o.node->reference = o.reference;
            o.node->settle();
        }
        if (o.ownReference && o.ownReference->reached()) {
            // Each field is compared before being assigned, so fields that still match are not
            // written.
            if (o.ownReference->name != o.name) o.ownReference->name = o.name;
            if (o.ownReference->kind != o.kind) o.ownReference->kind = o.kind;
            o.ownReference->settle();
        }
    }
    // The items are restored only when the count differs. For example, 3 registered items and 5
    // after two Add calls gives the 3 back, together with their index.
    if (items.size() != r.items.size()) {
        items = std::vector<ItemInfo>(r.items);
        index = r.index;
    }
    restoreEntries(implOf<ItemRefList>(commandList.get())->entries, r.commandList);
    restoreEntries(implOf<ItemRefList>(relationList.get())->entries, r.relationList);
    // Values, errors, interactions, method runs and the recorder are renewed. The scripted device
    // and user are emptied, the language returns to "en", and no raised error remains.
    renew(values);
    renew(errors);
    renew(interactions);
    renew(runs);
    device.clear();
    user.clear();
    language = "en";
    raised = nullptr;
    answeredNothing = false;
    renew(recorder);
}

// ---- Host ----

static Host* newest = nullptr;

std::shared_ptr<State> currentState() { return newest ? newest->sharedState() : nullptr; }

// Building a Host pushes it onto the stack, so it becomes current.
Host::Host() : shared_(std::make_shared<State>()), state_(shared_.get()), previous_(newest) {
    newest = this;
    state_->kernel = make<Kernel>();
    state_->model = make<Model>();
    state_->itemCollection = make<ItemCollection>();
    state_->errorLog = make<ErrorLog>();
    state_->commandList = make<ItemRefList>(shared_, "CommandList");
    state_->relationList = make<ItemRefList>(shared_, "RelationList");
}

// The host is unlinked wherever it sits in the stack, so hosts can be destroyed in any order. For
// example, with A made before B, destroying A sets B's previous_ to A's previous_.
Host::~Host() {
    if (newest == this) {
        newest = previous_;
    } else {
        for (Host* h = newest; h; h = h->previous_) {
            if (h->previous_ == this) {
                h->previous_ = previous_;
                break;
            }
        }
    }
    // The State object can outlive its Host through shared_ copies, but it is left empty here.
    state_->release();
}

Host* Host::current() { return newest; }

Ref<IHostKernel> Host::kernel() { return state_->kernel; }
Ref<IHostComponentModel> Host::model() { return state_->model; }
Ref<IHostItemRefList> Host::commandList() { return state_->commandList; }
Ref<IHostItemRefList> Host::relationList() { return state_->relationList; }

void Host::setValue(const std::string& name, const Variant& value) { state_->values[name] = value; }
Variant Host::value(const std::string& name) const { return state_->value(name); }
void Host::clearValues() { state_->values.clear(); }

const std::vector<std::string>& Host::errors() const { return state_->errors; }
void Host::clearErrors() { state_->errors.clear(); }

const std::vector<ItemInfo>& Host::items() const { return state_->items; }
Ref<IUnknown> Host::find(const std::string& name, int32_t kind) const { return state_->find(name, kind); }

Recorder& Host::recorder() { return state_->recorder; }

const std::map<std::string, Variant>& Host::values() const { return state_->values; }

Device& Host::device() { return state_->device; }
User& Host::user() { return state_->user; }
const std::vector<Interaction>& Host::interactions() const { return state_->interactions; }
void Host::clearInteractions() { state_->interactions.clear(); }
void Host::setLanguage(const std::string& code) { state_->language = code; }

std::exception_ptr Host::raisedError() const { return state_->raised; }
bool Host::answeredNothing() const { return state_->answeredNothing; }
void Host::markRegistered() { state_->markRegistered(); }
void Host::reset() { state_->reset(); }

// ---- Kernel ----

template <class I>
static Ref<I> lookup(const Node& n, IHostItemRef* ref, const char* source) {
    // A null reference raises object-not-set under the name source. A reference that names no
    // registered item finds nothing.
    if (!ref) hostOperation(n.host().get(), [&] { platform::raiseObjectNotSet(source); });
    return n.host()->find(ref).query<I>();
}

// The generic item of the registered item that ref names, or nothing.
static Ref<IHostItem> itemNamed(const Node& n, const Maybe<Ref<IHostItemRef>>& ref) {
    // An unset reference gives nothing, without raising.
    return ref ? n.host()->find(ref->get()).query<IHostItem>() : Ref<IHostItem>();
}

Ref<IHostVariable> Kernel::GetVariable(IHostItemRef* ref) {
    return traced("GetVariable", lookup<IHostVariable>(*this, ref, "Kernel.GetVariable"), ref);
}

Ref<IHostArray> Kernel::GetArray(IHostItemRef* ref) {
    return traced("GetArray", lookup<IHostArray>(*this, ref, "Kernel.GetArray"), ref);
}

Ref<IHostCollection> Kernel::GetCollection(IHostItemRef* ref) {
    return traced("GetCollection", lookup<IHostCollection>(*this, ref, "Kernel.GetCollection"), ref);
}

Ref<IHostMethod> Kernel::GetMethod(IHostItemRef* ref) {
    return traced("GetMethod", lookup<IHostMethod>(*this, ref, "Kernel.GetMethod"), ref);
}

// The item named by the first entry of list that matches, or nothing.
template <class EntryImpl, class List, class Match>
static Ref<IHostItem> itemOfEntry(const Node& n, const List* list, Match match) {
    // With no list the result is nothing. The first matching entry wins, even if its own reference
    // then finds nothing.
    if (!list) return {};
    for (const auto& entry : list->entries) {
        auto* e = implOf<EntryImpl>(entry.get());
        if (e && match(*e)) return itemNamed(n, e->ref);
    }
    return {};
}

Ref<IHostItem> Kernel::GetArrayElement(IHostArray* array, const Variant& index) {
    if (!array) hostOperation(host().get(), [] { platform::raiseObjectNotSet("Kernel.GetArrayElement"); });
    // Only an index equal to an element's finds it: a fraction, Null, a text
    // that is no number find none, as any other index the array does not hold.
    const std::optional<double> wanted = index.comparableNumber();
    auto* a = implOf<Array>(array);
    // list is null when the array is not this library's Array, when it has no element list, or
    // when the index is not comparable; itemOfEntry then returns nothing. For example, an index of
    // 2.0 matches an element whose index is 2.
    auto* list = a && a->elements && wanted ? implOf<ArrayElementList>(a->elements->get()) : nullptr;
    auto found = itemOfEntry<ArrayElement>(*this, list, [&](const ArrayElement& e) { return e.index && double(*e.index) == *wanted; });
    return traced("GetArrayElement", found, array, index);
}

Ref<IHostItem> Kernel::GetCollectionMember(IHostCollection* collection, const Text& member) {
    if (!collection) hostOperation(host().get(), [] { platform::raiseObjectNotSet("Kernel.GetCollectionMember"); });
    auto* c = implOf<Collection>(collection);
    auto* list = c && c->members ? implOf<CollectionMemberList>(c->members->get()) : nullptr;
    auto found = itemOfEntry<CollectionMember>(
        *this, list, [&](const CollectionMember& m) { return m.name && m.name->str() == member.str(); });
    return traced("GetCollectionMember", found, collection, member);
}

// ---- Model, Items, ErrorLog ----

Ref<IHostItemCollection> Model::GetItems() { return traced("GetItems", host()->itemCollection); }

Ref<IHostErrorLog> Model::GetErrorLog() { return traced("GetErrorLog", host()->errorLog); }

void ItemCollection::Add(IHostItem* item) {
    host()->addItem(item);
    trace("Add", item);
}

Ref<IHostItem> ItemCollection::Find(IHostItemRef* ref) {
    if (!ref) hostOperation(host().get(), [] { platform::raiseObjectNotSet("Items.Find"); });
    return traced("Find", host()->find(ref).query<IHostItem>(), ref);
}

int32_t ErrorLog::AddError(const Text& text) {
    host()->errors.push_back(text.str());
    // The text is stored, and the call always returns 0.
    return traced("AddError", int32_t(0), text);
}

}  // namespace hostlib
