#pragma once
// In-memory stand-in of the host component library: the item store, current
// values, the error log, every host object kind, and a recorder of the calls
// made on host objects.
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/interfaces.h"
#include "platform/collection.h"

namespace hostlib {

using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::Variant;

// Registers the library's classes with the platform's class table (once).
void registerClasses();
// Removes them again.
void revokeClasses();

// Number of host objects of this library alive now (for leak checks).
long liveObjects();

// Writes one line per call made on a host object while it is on.
//
// Line format: `<object>.<Operation>(<arg>, <arg>)` and, where the operation
// has a result, ` -> <result>`. Objects print as `<Class><name>` once they
// are named by a reference (`Variable<device_status>`, `Command<read_message>`),
// as `<Class>#<n>` otherwise, numbered per class in the order of their first
// appearance in the recording (`Type#1`, `ItemRef#2`); the empty reference
// prints as `Nothing`. The host's own singletons print as `Kernel`, `Model`,
// `Items`, `ErrorLog`, `CommandList`, `RelationList`. Texts print quoted
// with JSON escapes, Booleans as True/False, variants as Variant::describe
// gives them (`Integer 1`, `Double 1e+21`, `Empty`). An object that the
// component creates through the class table gives a line `new <object>`.
//
// Details: an item object seen through its generic view prints as
// `Item<name>`; a variable's class flags as `ClassFlags<name>`, a method's as
// `MethodClassFlags<name>`, a command's transaction list as
// `Transactions<name>`; a refresh relation as `Relation<name>`. Out arguments
// print as the result (`ArrayElement#1.GetIndex() -> 617`). Integers print
// plainly, floating-point numbers in their shortest form, the null text as
// `Null`, objects not of this library as `Object#<n>`, a keyed collection
// (the locals of a method) with its entries as `Object#1{key=CharArray#1, ...}`.
// Method contexts print as `MethodContext#<n>`.
class Recorder {
public:
    void start();  // clears the lines and the numbering, then records
    void stop();
    bool on() const { return on_; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear();  // clears the lines only

    // Used by the host objects.
    void line(std::string text);
    std::string nameOf(const IUnknown* object, const char* cls, const std::string& itemName);
    void forget(const IUnknown* object);

private:
    bool on_ = false;
    std::vector<std::string> lines_;
    std::map<const IUnknown*, std::string> names_;
    std::map<std::string, int> counters_;
};

// ---- the services behind running methods: a simulated device and a scripted user ----

// A value that a variable receives.
using Assignment = std::pair<std::string, Variant>;

// One exchange of a running method with the device or the user, numbered from
// 1 in the order they happen (the count goes on across nested abort methods).
// operation is the builtin: SendCommand, SendCommandTrans, SendWithStatus,
// DisplayResponseStatus, Acknowledge or PromptForVarValue.
struct Interaction {
    int number = 0;
    std::string operation{};
    std::string method{};  // the name the method context was obtained with
    // Sends and response displays.
    int16_t command = 0;
    std::optional<int16_t> transaction{};
    int32_t responseCode = 0;
    std::vector<Assignment> received{};  // values the device sent back
    // Messages and prompts.
    std::string prompt{};
    std::string variable{};                  // the variable a prompt asks for
    std::optional<Variant> entered{};        // what the user entered at a prompt
    Ref<platform::ICollection> locals{};     // the locals last handed over with SetLocalVars
    bool aborted = false;                    // the user aborted during this interaction
};

// The simulated field device. Every command answers response code 0 and sends
// nothing back, unless scripted.
class Device {
public:
    // The response code that command answers with.
    void respond(int16_t command, int32_t responseCode);
    // A value the device sends back with command: after the send the host's
    // current value of variable is value. Any transaction, or only the one given.
    void reply(int16_t command, const std::string& variable, const Variant& value,
               std::optional<int16_t> transaction = std::nullopt);
    // The device status byte: element 1 of a status array after a send with status.
    void setStatus(uint8_t deviceStatus);
    void clear();

    // What the device answers to a send.
    int32_t responseCode(int16_t command) const;
    std::vector<Assignment> replies(int16_t command, std::optional<int16_t> transaction) const;
    uint8_t status() const { return status_; }

private:
    struct Reply {
        int16_t command;
        std::optional<int16_t> transaction;
        Assignment value;
    };
    std::vector<std::pair<int16_t, int32_t>> codes_;
    std::vector<Reply> replies_;
    uint8_t status_ = 0;
};

// The scripted user: acknowledges every message, enters the queued answers at
// value prompts in order (with none left, keeps the value shown), and aborts
// the method during the n-th interaction when told to.
class User {
public:
    void answer(const Variant& value);
    // 0: never aborts.
    void abortAt(int interaction) { abortAt_ = interaction; }
    void clear();

    std::optional<Variant> nextAnswer();
    bool abortsAt(int interaction) const { return abortAt_ > 0 && interaction == abortAt_; }

private:
    std::vector<Variant> answers_;
    size_t next_ = 0;
    int abortAt_ = 0;
};

// The segment of a multi-language text ("default|en|..|de|..") for a language:
// that language's segment, else the default text, else the first segment.
std::string languageText(const std::string& text, const std::string& language);

// One registered item, in the order the item collection received it.
struct ItemInfo {
    std::string name;
    int32_t kind;
    Ref<IUnknown> object;  // the item's own object (IHostVariable, IHostCommand, ...)
};

// The host: one component model with its item store, error log and current
// values, and the lists it passes to the Init members. The newest living
// Host is the current one; objects created through the class table belong to
// it.
class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* current();

    Ref<host::IHostKernel> kernel();
    Ref<host::IHostComponentModel> model();
    Ref<host::IHostItemRefList> commandList();
    Ref<host::IHostItemRefList> relationList();

    // Current values by variable name; Empty until set.
    void setValue(const std::string& name, const Variant& value);
    Variant value(const std::string& name) const;
    void clearValues();

    // Texts the error log received, in order.
    const std::vector<std::string>& errors() const;
    void clearErrors();

    // Registered items, in the order the item collection received them.
    const std::vector<ItemInfo>& items() const;
    // The object of the registered item with that name and kind, or nothing.
    Ref<IUnknown> find(const std::string& name, int32_t kind) const;

    Recorder& recorder();

    // Current values by variable name (only those set).
    const std::map<std::string, Variant>& values() const;

    // What answers running methods, and what they exchanged with it.
    Device& device();
    User& user();
    const std::vector<Interaction>& interactions() const;
    void clearInteractions();  // also restarts the numbering
    // The language of GetLanguageText; "en" unless set.
    void setLanguage(const std::string& code);

    // The automation error a host operation raised last (the conversions of
    // the method builtins, a lookup given no reference, ...): the thrown
    // object itself, so that it equals std::current_exception() where it is
    // caught, when it was passed on unchanged. Null when none did.
    std::exception_ptr raisedError() const;
    // Whether the last call made on a host object answered an empty reference
    // (no variable of that name, no entry of that value, ...).
    bool answeredNothing() const;

    // Records the registered state: the items registered so far, the
    // reference each item object holds and the target it names, and the
    // entries of the command and relation lists.
    void markRegistered();
    // Restores the state markRegistered recorded, as a newly registered host
    // has it: every item object holds its reference again and nothing else
    // (a variable its own, emptied type), the references name their items,
    // items added since are gone, and the lists hold their registered
    // entries. No values, errors, interactions, raised error or empty answer;
    // the device and the user unscripted, the language "en", the recorder off
    // and empty. What the host held of anything else is released, so an
    // object created since lives on only where its caller keeps it. Raises
    // error 5 without markRegistered.
    void reset();

    struct State;
    State& state() { return *state_; }
    // The state, shared with the objects that belong to this host; it outlives
    // the host while objects live, emptied of items and singletons.
    const std::shared_ptr<State>& sharedState() const { return shared_; }

private:
    std::shared_ptr<State> shared_;
    State* state_;
    Host* previous_;
};

}  // namespace hostlib
