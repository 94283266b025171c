// The execution frame of the method bodies, and the two bodies that are the
// frame alone.
#include "items/methods/frame.h"

#include <cmath>
#include <limits>

#include "host/classes.h"
#include "platform/classes.h"
#include "platform/collection.h"
#include "platform/object.h"
#include "platform/server.h"
#include "shell/dispatch.h"
#include "shell/server.h"
#include "shell/server_ids.h"

namespace dd::methods {

namespace {

// Size of the status array, which is created only when the body's locals request status.
constexpr int32_t StatusSize = 3;
// Both display arrays get this size, and each slen local starts at the same 60, so the lengths
// match the arrays.
constexpr int32_t DisplaySize = 60;
constexpr int32_t DisplayLength = 60;
// A mask with all eight bits of a byte set, paired with NoAction by the status mask settings in
// handling.
constexpr uint8_t AllStatusBits = 255;
constexpr int32_t NoAction = 0;

// Returns the reference from platform::need with this library's name, for any reference type.
template <class P>
P& need(const P& p) {
    return platform::need(p, TypeLibraryName);
}

// An integer local handed to the host as IIntegerLocal; Get and Set only read and write value_. It
// holds a platform::ModuleObject built from serverModule() for its whole lifetime.
class IntegerLocal final : public platform::Object<IntegerLocal, IIntegerLocal> {
public:
    explicit IntegerLocal(int32_t value) : value_(value) {}
    int32_t Get() override { return value_; }
    void Set(int32_t value) override { value_ = value; }

private:
    int32_t value_;
    platform::ModuleObject counted_{serverModule()};
};

// Creates a host char array by class id and sizes it before anyone uses it.
Ref<IHostCharArray> newCharArray(int32_t size) {
    auto array = platform::create<IHostCharArray>(host::clsid::HostCharArray);
    array->SetSize(size);
    return array;
}

// Each entry of a host list in list order; an entry is taken only when its turn comes.
template <class Each>
void forEachEntry(host::IHostItemRefList& list, Each each) {
    // The count is read once and positions run from 1 to count, so entries are taken 1-based.
    const int32_t count = list.Count();
    for (int32_t position = 1; position <= count; ++position) {
        Ref<host::IHostItemRef> entry = list.Item(position);
        each(need(entry).get());
    }
}

// Null locals are skipped, so the collection holds only the locals this frame actually created.
void addLocal(platform::ICollection& locals, const char* key, const Ref<IUnknown>& local) {
    if (local) locals.Add(platform::Variant(local), key);
}

}  // namespace

// Creates only the locals requested. Builtins come from the component model's method context for
// Obj and Name; when one exists it must also answer IHostMethodContext, otherwise a type mismatch
// is raised.
Frame::Frame(const Inputs& in, const Locals& locals)
    : Kernel(in.Kernel), ComponentModel(in.ComponentModel), Name(in.Name), Obj(in.Obj), InAbort(in.InAbort) {
    if (locals.status) status_ = newCharArray(StatusSize);
    if (locals.dispString1) dispString1_ = newCharArray(DisplaySize);
    if (locals.dispString2) dispString2_ = newCharArray(DisplaySize);
    builtins_ = need(ComponentModel)->GetMethodContext(Obj.get(), Name);
    if (builtins_) {
        context_ = builtins_.query<IHostMethodContext>();
        if (!context_) platform::raiseTypeMismatch(TypeLibraryName);
    }
    if (locals.slen1) slen1_ = platform::make<IntegerLocal>(DisplayLength);
    if (locals.slen2) slen2_ = platform::make<IntegerLocal>(DisplayLength);
}

// Every host call goes through here, so a frame without a method context fails at its first call
// rather than at construction.
IHostMethodBuiltins& Frame::builtins() { return *need(builtins_); }

IHostCharArray& Frame::status() { return *need(status_); }

// Each host interaction is followed by abortCheck, so an abort requested during a command ends the
// body right after that command.
void Frame::sendCommand(int16_t command) {
    builtins().SendCommand(command);
    abortCheck();
}

void Frame::sendCommandTrans(int16_t command, int16_t transaction) {
    builtins().SendCommandTrans(command, transaction);
    abortCheck();
}

void Frame::sendWithStatus(int16_t command) {
    builtins().SendWithStatus(command, &status());
    abortCheck();
}

void Frame::displayResponseStatus(int16_t command, int32_t responseCode) {
    builtins().DisplayResponseStatus(command, responseCode);
    abortCheck();
}

void Frame::message(const Text& text) { dialogue(text, nullptr); }

void Frame::prompt(const Text& text, const Text& variable) { dialogue(text, &variable); }

// Requires disp_string1. Puts the language-resolved text there, hands every created local to the
// host, then reads the display text back as the prompt and passes 0 as the variable ids. It
// prompts when a variable is given and acknowledges otherwise.
void Frame::dialogue(const Text& text, const Text* variable) {
    IHostCharArray& display = *need(dispString1_);
    display.SetText(builtins().GetLanguageText(text));
    Ref<platform::ICollection> locals = platform::newCollection();
    addLocal(*locals, "status", status_);
    addLocal(*locals, "disp_string1", dispString1_);
    addLocal(*locals, "disp_string2", dispString2_);
    addLocal(*locals, "slen1", slen1_);
    addLocal(*locals, "slen2", slen2_);
    builtins().SetLocalVars(locals.get());
    const Text prompt = display.GetText();
    const int16_t variableIds = 0;
    if (variable)
        builtins().PromptForVarValue(prompt, variableIds, *variable);
    else
        builtins().Acknowledge(prompt, variableIds);
    abortCheck();
}

// Returns unless aborted has a bit that InAbort lacks. Otherwise it runs the abort methods and
// throws Ended so the body unwinds.
void Frame::abortCheck() {
    VBool aborted = platform::VFalse;
    builtins().IsAborted(aborted);
    if ((aborted & ~InAbort) == 0) return;
    runAbortMethods();
    throw Ended{};
}

// Makes two passes over the abort list, fetching it anew for each. The first looks each entry up
// and dispatches its body by name with inAbort VTrue; the second asks the kernel for each method.
void Frame::runAbortMethods() {
    forEachEntry(*need(builtins().GetAbortMethods()), [&](host::IHostItemRef* method) {
        // Only looked up; nothing to do when the host does not find it.
        if (Ref<host::IHostItem> item = need(need(ComponentModel)->GetItems())->Find(method)) item->GetMethod();
        const Text name = method->GetName();
        VBool inAbort = platform::VTrue;
        DispatchMethodBody(Kernel, ComponentModel, name, Obj, inAbort);
    });
    forEachEntry(*need(builtins().GetAbortMethods()),
                 [&](host::IHostItemRef* method) { need(Kernel)->GetMethod(method); });
}

// Applies the settings in the given order. Each one sets NoAction, and the mask variants cover all
// status bits.
void Frame::handling(SettingOrder order) {
    for (Setting setting : order) {
        switch (setting) {
            case Setting::StatusMaskAction: builtins().SetStatusMaskAction(AllStatusBits, NoAction); break;
            case Setting::DefaultAction: builtins().SetDefaultAction(NoAction); break;
            case Setting::StatusMaskAction2: builtins().SetStatusMaskAction2(AllStatusBits, NoAction); break;
            case Setting::DefaultAction2: builtins().SetDefaultAction2(NoAction); break;
        }
    }
}

// The index variable gets p.number before the command is sent, and a present transaction selects
// the transaction variant.
void Frame::transfer(const Parameter& p) {
    builtins().AssignInt2(p.indexVariable, p.number);
    if (p.transaction)
        sendCommandTrans(p.command, *p.transaction);
    else
        sendCommand(p.command);
}

// Clamps values beyond float's range to infinity of the matching sign, so static_cast only
// converts values within range. For example, 1e39 becomes +infinity, while 3.0e38 stays finite.
float single(double value) {
    constexpr double largest = double(std::numeric_limits<float>::max());
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);  // NaN stays NaN
}

}  // namespace dd::methods

namespace dd {

using methods::Frame;

namespace {

// Post-edit action of 126 variables: obtains its context and ends.
void noSteps(Frame&) {}

// The value the host holds for the variable whose action runs it becomes 0.
void setFloatValueToZero(Frame& f) { f.builtins().SetActionFloatValue(0.0); }

}  // namespace

// Each binds a body name to its locals and its step function; give_update_notice runs the frame
// with no steps at all.
DD_METHOD_BODY(give_update_notice, methods::noLocals, noSteps)
DD_METHOD_BODY(SetFloatValToZero, methods::noLocals, setFloatValueToZero)

}  // namespace dd
