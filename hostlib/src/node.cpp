/*
 * Gives objects trace names and trace texts, and leads from interface pointers back to their Node
 * implementations. The Recorder names an object cls<name> when it has an item name. Otherwise it
 * uses a per-class counter, cls#n, remembered for that object until forgotten. A Node's destructor
 * forgets its keys, so an address that is reused later gets a fresh number. A global count of live
 * Nodes backs liveObjects.
 */
#include "node.h"

#include <atomic>
#include <charconv>

#include "objects.h"
#include "platform/shown.h"

namespace hostlib {

// ---- Recorder ----

void Recorder::start() {
    // Names and counters are cleared along with the lines, so numbering restarts at 1.
    lines_.clear();
    names_.clear();
    counters_.clear();
    on_ = true;
}

void Recorder::stop() { on_ = false; }

// Unlike start, this keeps the names already given, so numbering goes on.
void Recorder::clear() { lines_.clear(); }

void Recorder::line(std::string text) { lines_.push_back(std::move(text)); }

std::string Recorder::nameOf(const IUnknown* object, const char* cls, const std::string& itemName) {
    // Names built from an item name are not stored, so they follow the item's current name.
    if (!itemName.empty()) return std::string(cls) + "<" + itemName + ">";
    auto it = names_.find(object);
    if (it != names_.end()) return it->second;
    // For example, the first unnamed Variable is "Variable#1" and the next is "Variable#2"; each
    // class has its own counter.
    std::string name = std::string(cls) + "#" + std::to_string(++counters_[cls]);
    names_.emplace(object, name);
    return name;
}

void Recorder::forget(const IUnknown* object) { names_.erase(object); }

// ---- trace values ----

std::string show(Recorder&, const Text& text) {
    if (text.isNull()) return "Null";
    return platform::jsonQuoted(text.str());
}

std::string show(Recorder&, Bool b) {
    if (b.v == platform::VTrue) return "True";
    if (b.v == platform::VFalse) return "False";
    // A value other than VTrue or VFalse is shown as its number.
    return std::to_string(b.v);
}

std::string show(Recorder&, int16_t n) { return std::to_string(n); }
std::string show(Recorder&, int32_t n) { return std::to_string(n); }
std::string show(Recorder&, uint8_t n) { return std::to_string(unsigned(n)); }

template <class F>
static std::string shortest(F x) {
    char buf[64];
    // Without a precision argument, to_chars writes the shortest text that reads back to the same
    // value, so 0.1 is shown as "0.1".
    auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    return std::string(buf, end);
}

std::string show(Recorder&, float x) { return shortest(x); }
std::string show(Recorder&, double x) { return shortest(x); }
std::string show(Recorder&, const Variant& v) { return v.describe(); }

std::string objectName(Recorder& r, IUnknown* object, bool asItem) {
    if (!object) return "Nothing";
    if (Node* n = nodeOf(object)) return n->traceName(r, asItem);
    // Objects from outside this library are named by their IUnknown identity, so different
    // interface pointers of one object share a name.
    Ref<IUnknown> identity = Ref<IUnknown>(object).query<IUnknown>();
    return r.nameOf(identity.get(), "Object", {});
}

std::string show(Recorder& r, platform::ICollection* collection) {
    std::string s = objectName(r, collection, false);
    if (!collection) return s;
    s += '{';
    const int32_t count = collection->Count();
    // Positions run from 1 to Count. Each entry is shown as key=value, with objects shown by their
    // trace name.
    for (int32_t position = 1; position <= count; ++position) {
        const Variant entry = collection->Item(Variant(position));
        if (position > 1) s += ", ";
        s += collection->KeyAt(position).str() + "=";
        s += entry.type() == platform::VarType::Object ? objectName(r, entry.asObject().get(), false) : entry.describe();
    }
    return s + '}';
}

// ---- reaching implementations ----

Node* nodeOf(IUnknown* object) {
    if (!object) return nullptr;
    Ref<INode> n = Ref<IUnknown>(object).query<INode>();
    return n ? n->node() : nullptr;
}

std::optional<Target> targetOf(IHostItemRef* ref) {
    if (!ref) return std::nullopt;
    if (auto* ours = implOf<ItemRef>(ref)) {
        // One of our references with no name has no target, even if its kind is set. A missing
        // kind becomes -1.
        if (!ours->name) return std::nullopt;
        return Target{ours->name->str(), ours->kind.value_or(-1)};
    }
    // References from outside this library are asked for their name and kind through the
    // interface.
    return Target{ref->GetName().str(), ref->GetKind()};
}

// ---- Node ----

static std::atomic<long> liveNodes{0};

Node::Node(const char* cls, std::shared_ptr<State> host) : cls_(cls), host_(std::move(host)) { ++liveNodes; }

Node::~Node() {
    --liveNodes;
    if (host_) {
        host_->recorder.forget(key_);
        if (itemKey_) host_->recorder.forget(itemKey_);
    }
}

long Node::live() { return liveNodes; }

std::string Node::traceName(Recorder& r, bool) const {
    // A fixed name takes precedence over any recorder name.
    if (fixedName_) return fixedName_;
    return r.nameOf(key_, cls_, itemName());
}

std::string ItemNode::traceName(Recorder& r, bool asItem) const {
    // Shown as an item, the object is named under its item key with the class "Item". Otherwise it
    // gets its own class name.
    if (asItem) return r.nameOf(itemKey_, "Item", itemName());
    return Node::traceName(r, false);
}

std::string ItemNode::itemName() const {
    auto t = target();
    return t ? t->name : std::string();
}

long liveObjects() { return Node::live(); }

}  // namespace hostlib
