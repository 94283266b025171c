#pragma once
// The execution frame of the method bodies.
//
// Every body is a named procedure MethodBody_X defined by DD_METHOD_BODY(X,
// locals, step, args...): the prologue builds a Frame, then step(frame,
// args...) makes the body's calls in the order of its steps. The Frame:
//
//   Frame(inputs, locals)   the prologue: the character-array locals created and sized
//                           (status 3, disp_string1 60, disp_string2 60, those the body has),
//                           GetMethodContext(Obj, Name) and its IHostMethodContext view,
//                           slen1 and slen2 set to 60
//   builtins()              the method context, for the calls a body makes as they are
//                           (reads, assignments, AddAbortMethod, SaveValues, ...)
//   sendCommand(174) sendCommandTrans(180, 1) sendWithStatus(38) displayResponseStatus(38, 7)
//                           the builtin, then the abort check
//   message(L) prompt(L, "VAR")
//                           the dialogue step: GetLanguageText(L) into disp_string1; a new
//                           locals collection holding the body's locals by reference under
//                           their names; SetLocalVars; Acknowledge, or PromptForVarValue for
//                           VAR, with the text of disp_string1 and variable ids 0; the abort
//                           check
//   abortCheck()            IsAborted; when aborted And Not InAbort, the abort protocol, and
//                           the body ends there (no later step runs)
//   handling(order)         the four handling settings in a family's order: trimHandling,
//                           resetHandling, helperHandling
//   transfer(parameter)     a parameter read or sent by number: AssignInt2 of the index
//                           variable, the command (with its transaction), the abort check
//
// The abort protocol: GetAbortMethods; for each entry, in list order: GetItems, Find, the
// found item's GetMethod view, GetName, then DispatchMethodBody with this body's Kernel,
// ComponentModel and Obj and a fresh InAbort true, which runs the abort method to its end;
// then GetAbortMethods again and Kernel.GetMethod of each of its entries.
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "shell/procedures.h"

namespace dd::methods {

using host::IHostCharArray;
using host::IHostMethodBuiltins;
using host::IHostMethodContext;

// An integer local of a running body. The body's value lives in this object,
// so that the locals collection hands the local itself to the host.
struct IIntegerLocal : IUnknown {
    DD_IID("dd2bb61c-4491-4deb-9b9c-50890fdb2cf6");
    virtual int32_t Get() = 0;
    virtual void Set(int32_t value) = 0;

protected:
    ~IIntegerLocal() = default;
};

// Which locals a body has.
struct Locals {
    bool status = false;       // 3 elements
    bool dispString1 = false;  // 60 elements
    bool dispString2 = false;  // 60 elements
    bool slen1 = false;        // 60
    bool slen2 = false;        // 60
};
inline constexpr Locals noLocals{};
inline constexpr Locals statusLocal{.status = true};
inline constexpr Locals trimLocals{true, true, true, true, true};
inline constexpr Locals messageLocals{.dispString1 = true, .slen1 = true};

// The four handling settings, listed in the order a family of bodies makes them.
enum class Setting { StatusMaskAction, DefaultAction, StatusMaskAction2, DefaultAction2 };
using SettingOrder = std::initializer_list<Setting>;
inline constexpr SettingOrder trimHandling = {Setting::StatusMaskAction, Setting::DefaultAction,
                                              Setting::StatusMaskAction2, Setting::DefaultAction2};
inline constexpr SettingOrder resetHandling = {Setting::DefaultAction, Setting::DefaultAction2,
                                               Setting::StatusMaskAction, Setting::StatusMaskAction2};
inline constexpr SettingOrder helperHandling = {Setting::DefaultAction, Setting::StatusMaskAction,
                                                Setting::DefaultAction2, Setting::StatusMaskAction2};

// A parameter the device reads or writes by its number: the index variable
// that carries the number, the command and, for a command of two, the
// transaction.
struct Parameter {
    const char* indexVariable;
    int16_t number;
    int16_t command;
    std::optional<int16_t> transaction = std::nullopt;
};

// What DispatchMethodBody hands to a body.
struct Inputs {
    IHostKernel* Kernel;
    IHostComponentModel* ComponentModel;
    const Text& Name;
    Ref<IUnknown>& Obj;
    VBool& InAbort;
};

class Frame {
public:
    // The abort check found the body aborted and ran the abort protocol.
    struct Ended {};

    Frame(const Inputs& inputs, const Locals& locals);

    IHostMethodBuiltins& builtins();
    IHostCharArray& status();

    void sendCommand(int16_t command);
    void sendCommandTrans(int16_t command, int16_t transaction);
    void sendWithStatus(int16_t command);
    void displayResponseStatus(int16_t command, int32_t responseCode);
    void message(const Text& text);
    void prompt(const Text& text, const Text& variable);
    void abortCheck();
    void handling(SettingOrder order);
    void transfer(const Parameter& parameter);

private:
    void dialogue(const Text& text, const Text* variable);
    void runAbortMethods();

    IHostKernel* Kernel;
    IHostComponentModel* ComponentModel;
    const Text& Name;
    Ref<IUnknown>& Obj;
    VBool& InAbort;

    Ref<IHostCharArray> status_, dispString1_, dispString2_;
    Ref<IHostMethodBuiltins> builtins_;
    Ref<IHostMethodContext> context_;
    Ref<IIntegerLocal> slen1_, slen2_;
};

// Runs a body's steps in a new frame; an abort ends them.
template <class Steps>
void run(const Inputs& inputs, const Locals& locals, Steps steps) {
    try {
        Frame frame(inputs, locals);
        steps(frame);
    } catch (const Frame::Ended&) {
    }
}

// A value read with GetFloatValue, narrowed to single precision: beyond its
// range an infinity of the same sign, NaN stays NaN.
float single(double value);

}  // namespace dd::methods

// MethodBody_name runs step(frame, args...) in a frame with these locals.
#define DD_METHOD_BODY(name, locals, step, ...)                                                                   \
    void MethodBody_##name(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Text& Name,              \
                           Ref<IUnknown>& Obj, VBool& InAbort) {                                                  \
        ::dd::methods::run({Kernel, ComponentModel, Name, Obj, InAbort}, locals,                                 \
                           [&](::dd::methods::Frame& frame) { step(frame __VA_OPT__(, ) __VA_ARGS__); });         \
    }
