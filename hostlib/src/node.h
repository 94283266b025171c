#pragma once
// What every host object of this library shares: the host it belongs to, its
// trace name, the recording of its calls, and host-side access to its state.
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/interfaces.h"
#include "hostlib/host.h"
#include "platform/error.h"
#include "platform/object.h"

namespace hostlib {

using Json = nlohmann::json;
using platform::VBool;
using namespace host;

// ---- the host's state, shared by its objects ----

struct MethodRun;
class ItemNode;
class ItemRef;

// One item as markRegistered found it: its object, and the reference the
// object held with the target that reference named.
struct RegisteredItem {
    ItemNode* node;  // kept alive by the item's entry in State::items
    Ref<IHostItemRef> reference;
    ItemRef* ownReference;  // the reference's implementation when it is one of ours
    std::optional<Text> name;
    std::optional<int32_t> kind;
};

// What Host::reset restores.
struct Registration {
    std::vector<ItemInfo> items;
    std::map<std::pair<std::string, int32_t>, size_t> index;
    std::vector<RegisteredItem> objects;
    std::vector<Ref<IHostItemRef>> commandList, relationList;
};

struct Host::State {
    Recorder recorder;
    std::map<std::string, Variant> values;
    std::vector<std::string> errors;
    std::vector<ItemInfo> items;
    std::map<std::pair<std::string, int32_t>, size_t> index;  // newest item of a name and kind

    Ref<IHostKernel> kernel;
    Ref<IHostComponentModel> model;
    Ref<IHostItemCollection> itemCollection;
    Ref<IHostErrorLog> errorLog;
    Ref<IHostItemRefList> commandList;
    Ref<IHostItemRefList> relationList;

    // Running methods.
    Device device;
    User user;
    std::vector<Interaction> interactions;
    std::string language = "en";
    // The aborted state and abort list of each running method, by its object,
    // while a context of it lives.
    std::map<const IUnknown*, std::weak_ptr<MethodRun>> runs;
    // The error a host operation raised last, the thrown object itself.
    std::exception_ptr raised;
    // The last call on a host object answered an empty reference.
    bool answeredNothing = false;
    std::optional<Registration> registration;

    Variant value(const std::string& name) const;
    void addItem(IHostItem* item);
    Ref<IUnknown> find(const std::string& name, int32_t kind) const;
    // The registered item that a reference names, or nothing.
    Ref<IUnknown> find(IHostItemRef* ref) const;
    // Drops every reference to objects, so that they can die with their last user.
    void release();
    void markRegistered();
    void reset();
};
using State = Host::State;

std::shared_ptr<State> currentState();

// Empties x and frees the storage it held.
template <class T>
void renew(T& x) {
    x = T();
}

// Runs a host operation; an automation error it raises is kept as the host's
// own (State::raised) on its way out.
template <class Op>
decltype(auto) hostOperation(State* state, Op op) {
    try {
        return op();
    } catch (const platform::AutomationError&) {
        if (state) state->raised = std::current_exception();
        throw;
    }
}

// ---- reaching the implementation behind an interface ----

class Node;

// Answered by every object of this library.
struct INode : IUnknown {
    DD_IID("7d0c2a51-39e4-4b8e-9a0f-5c1f3e6b2d48");
    virtual Node* node() = 0;

protected:
    ~INode() = default;
};

// The implementation of an object of this library; null for others.
Node* nodeOf(IUnknown* object);
template <class T>
T* implOf(IUnknown* object) {
    return dynamic_cast<T*>(nodeOf(object));
}

// Name and kind that a reference targets, read without recording.
struct Target {
    std::string name;
    int32_t kind;
};
std::optional<Target> targetOf(IHostItemRef* ref);

// ---- text of trace values ----

// A Boolean argument or result: prints True/False.
struct Bool {
    VBool v;
    operator VBool() const { return v; }
};

std::string show(Recorder&, const Text& text);
std::string show(Recorder&, Bool b);
std::string show(Recorder&, int16_t n);
std::string show(Recorder&, int32_t n);
std::string show(Recorder&, uint8_t n);
std::string show(Recorder&, float x);
std::string show(Recorder&, double x);
std::string show(Recorder&, const Variant& v);
std::string objectName(Recorder&, IUnknown* object, bool asItem);
// A keyed collection with its entries: `Object#1{key=CharArray#1, ...}`.
std::string show(Recorder&, platform::ICollection* collection);

template <class T>
    requires std::is_base_of_v<IUnknown, T>
std::string show(Recorder& r, T* object) {
    return objectName(r, object, std::is_same_v<T, IHostItem>);
}
template <class T>
std::string show(Recorder& r, const Ref<T>& object) {
    return show(r, object.get());
}

// ---- the common base ----

class Node {
public:
    explicit Node(const char* cls, std::shared_ptr<State> host = currentState());
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static long live();

    const std::shared_ptr<State>& host() const { return host_; }
    // The host's recorder while it records; null otherwise.
    Recorder* recorder() const { return host_ && host_->recorder.on() ? &host_->recorder : nullptr; }

    // `Class<name>`, `Class#n` or the fixed name of a host singleton.
    virtual std::string traceName(Recorder& r, bool asItem) const;
    // The item name this object is known by; empty when none.
    virtual std::string itemName() const { return owner_ ? owner_->itemName() : std::string(); }
    // The object's state, only what was set.
    virtual Json dump() const { return Json::object(); }
    // Back to the state of a new object, freeing what it holds (an item
    // object's reference aside, which the host restores).
    virtual void restore() {}

    // Whether a call reached the object, or one of the objects it owns (a
    // variable's class flags and own type, ...), since the last settle().
    // Every call on a host object goes through trace or traced, and only calls
    // change an object, so an object not reached is as it was (Host::reset
    // relies on it).
    virtual bool reached() const { return reached_; }
    virtual void settle() { reached_ = false; }

    // The object whose name this one carries (a variable's class flags); cleared when it dies.
    Node* owner_ = nullptr;

protected:
    template <class... A>
    void trace(const char* op, const A&... args) const {
        answered(false);
        if (Recorder* r = recorder()) r->line(callText(*r, false, op, args...));
    }
    template <class R, class... A>
    R traced(const char* op, R result, const A&... args) const {
        answered(isNothing(result));
        if (Recorder* r = recorder()) {
            std::string s = callText(*r, false, op, args...);
            r->line(s + " -> " + show(*r, result));
        }
        return result;
    }
    // The same, for calls made through the generic item view.
    template <class R>
    R tracedItem(const char* op, R result) const {
        answered(isNothing(result));
        if (Recorder* r = recorder()) {
            std::string s = callText(*r, true, op);
            r->line(s + " -> " + show(*r, result));
        }
        return result;
    }

    const char* cls_;
    const char* fixedName_ = nullptr;
    IUnknown* key_ = nullptr;      // the object as IUnknown
    IUnknown* itemKey_ = nullptr;  // the object as IHostItem, for item objects

private:
    template <class R>
    static bool isNothing(const R&) {
        return false;
    }
    template <class I>
    static bool isNothing(const Ref<I>& result) {
        return !result;
    }
    // Every call ends here.
    void answered(bool nothing) const {
        reached_ = true;
        if (host_) host_->answeredNothing = nothing;
    }

    template <class... A>
    std::string callText(Recorder& r, bool asItem, const char* op, const A&... args) const {
        std::string s = traceName(r, asItem);
        s += '.';
        s += op;
        s += '(';
        bool first = true;
        ((s += first ? "" : ", ", s += show(r, args), first = false), ...);
        s += ')';
        return s;
    }

    std::shared_ptr<State> host_;
    mutable bool reached_ = false;
};

// An object implementing Interfaces on top of the base Base (Node or ItemNode).
template <class Derived, class Base, class... Interfaces>
class Impl : public platform::Object<Derived, Interfaces..., INode>, public Base {
public:
    template <class... A>
    explicit Impl(A&&... args) : Base(std::forward<A>(args)...) {
        this->key_ = this->unknown();
    }
    Node* node() override { return this; }
};

template <class Derived, class... Interfaces>
using HostObject = Impl<Derived, Node, Interfaces...>;

// ---- item objects: variables, commands, menus, ... ----

class ItemNode : public Node {
public:
    using Node::Node;
    std::string traceName(Recorder& r, bool asItem) const override;
    std::string itemName() const override;
    std::optional<Target> target() const { return targetOf(reference.get()); }

    Ref<IHostItemRef> reference;
};

// An item object: its own interface Main and the generic item view, on the same object.
template <class Derived, class Main>
class ItemObject : public Impl<Derived, ItemNode, Main, IHostItem> {
public:
    explicit ItemObject(const char* cls) : Impl<Derived, ItemNode, Main, IHostItem>(cls) {
        this->itemKey_ = static_cast<IUnknown*>(static_cast<IHostItem*>(this));
    }

    void SetReference(IHostItemRef* ref) override {
        this->reference = ref;
        this->trace("SetReference", ref);
    }
    Ref<IHostItem> GetItem() override { return this->traced("GetItem", Ref<IHostItem>(this)); }

    Ref<IHostVariable> GetVariable() override { return this->tracedItem("GetVariable", view<IHostVariable>()); }
    Ref<IHostArray> GetArray() override { return this->tracedItem("GetArray", view<IHostArray>()); }
    Ref<IHostCollection> GetCollection() override { return this->tracedItem("GetCollection", view<IHostCollection>()); }
    Ref<IHostMethod> GetMethod() override { return this->tracedItem("GetMethod", view<IHostMethod>()); }
    Ref<IHostItemRef> GetReference() override { return this->tracedItem("GetReference", this->reference); }

private:
    template <class V>
    Ref<V> view() {
        if constexpr (std::is_same_v<V, Main>)
            return Ref<V>(static_cast<Main*>(this));
        else
            return {};
    }
};

// ---- lists ----

// Inserts before entry `position` (1 = first); 0 or a position past the end appends.
template <class E>
void insertAt(std::vector<Ref<E>>& entries, E* entry, int32_t position) {
    if (position >= 1 && size_t(position) <= entries.size())
        entries.insert(entries.begin() + (position - 1), Ref<E>(entry));
    else
        entries.emplace_back(entry);
}

// Entry at position 1 to size; nothing outside.
template <class E>
Ref<E> entryAt(const std::vector<Ref<E>>& entries, int32_t position) {
    if (position < 1 || size_t(position) > entries.size()) return {};
    return entries[size_t(position) - 1];
}

// A list whose Add takes the entry, a position and a reserved argument.
template <class Derived, class I, class Entry>
class ListObject : public HostObject<Derived, I> {
public:
    using Impl<Derived, Node, I>::Impl;
    void Add(Entry* entry, int32_t position, int32_t reserved) override {
        insertAt(entries, entry, position);
        this->trace("Add", entry, position, reserved);
    }
    std::vector<Ref<Entry>> entries;
};

}  // namespace hostlib
