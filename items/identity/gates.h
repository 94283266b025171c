#pragma once
// The device capability gates: the variables that say which modules and
// options the device carries and which access level the local display grants,
// their codes, and the conditions built on them.
//
// Every condition reads its variables afresh at each evaluation, in the order
// given in its comment, and evaluates every operand (no short cut).
#include <array>

#include "shell/form/condition.h"

namespace dd::gates {

// ---- access level of the local display ----

inline constexpr const char* AccessLevel = "HMISTATELOCKING";
namespace Access {
inline constexpr int Locked = 0;
inline constexpr int Customer = 1;
inline constexpr int Service = 2;
inline constexpr int Administrator = 3;
}  // namespace Access

// HMISTATELOCKING = level.
inline form::Condition accessIs(int level) { return form::eq(AccessLevel, level); }
// Exactly service access (2); administrator access does not count.
inline form::Condition serviceAccess() { return accessIs(Access::Service); }
// Exactly administrator access (3).
inline form::Condition administratorAccess() { return accessIs(Access::Administrator); }

// ---- hardware slots 2 to 4 ----

inline constexpr const char* Slot2 = "HWBLOCKTABLEENTRY2";
inline constexpr const char* Slot3 = "HWBLOCKTABLEENTRY3";
inline constexpr const char* Slot4 = "HWBLOCKTABLEENTRY4";

// The slot code variable of slot n (2, 3 or 4).
inline const char* slotVariable(int n) {
    static constexpr std::array<const char*, 3> slots{Slot2, Slot3, Slot4};
    return slots.at(n - 2);
}

// The module a slot code names.
namespace Module {
inline constexpr int CurrentOutput = 96;
inline constexpr int PulseFrequencyStatusOutput = 68;
inline constexpr int RelayOutput = 72;
inline constexpr int StatusInput = 76;
inline constexpr int Empty = 255;  // none of the four; tested only for inequality
}  // namespace Module

// The slot holds the module.
inline form::Condition slotHolds(const char* slot, int module) { return form::eq(slot, module); }

// Slot 2 or slot 3 holds the module (slot 2 read first): current output 2,
// pulse/frequency/status output 1.
inline form::Condition slot2Or3Holds(int module) { return form::Or({slotHolds(Slot2, module), slotHolds(Slot3, module)}); }
// Slot 2 and slot 3 both hold the module (slot 2 read first): current output
// 3, pulse/frequency/status output 2.
inline form::Condition slots2And3Hold(int module) { return form::And({slotHolds(Slot2, module), slotHolds(Slot3, module)}); }

// Relay output 1: slot 2, 3 or 4 holds a relay module (read in that order).
inline form::Condition relayOutput1Fitted() {
    using Module::RelayOutput;
    return form::Or({slotHolds(Slot2, RelayOutput), slotHolds(Slot3, RelayOutput), slotHolds(Slot4, RelayOutput)});
}
// Relay output 2: (slots 2 and 3) or (slots 3 and 4) or (slots 2 and 4) hold
// relay modules, read in that order.
inline form::Condition relayOutput2Fitted() {
    using Module::RelayOutput;
    auto both = [](const char* a, const char* b) { return form::And({slotHolds(a, RelayOutput), slotHolds(b, RelayOutput)}); };
    return form::Or({both(Slot2, Slot3), both(Slot3, Slot4), both(Slot2, Slot4)});
}
// The status input: slot 4 holds a status input module.
inline form::Condition statusInputFitted() { return slotHolds(Slot4, Module::StatusInput); }

// Slot n holds any of the four modules: its code read four times, compared
// with 96, 68, 72 and 76 in this order.
inline form::Condition slotFitted(int n) {
    const char* slot = slotVariable(n);
    return form::Or({slotHolds(slot, Module::CurrentOutput), slotHolds(slot, Module::PulseFrequencyStatusOutput),
                     slotHolds(slot, Module::RelayOutput), slotHolds(slot, Module::StatusInput)});
}

// None of slots 2, 3, 4 is empty (each compared with 255 for inequality, slot 2 first).
inline form::Condition noSlotEmpty() {
    using Module::Empty;
    return form::And({form::ne(Slot2, Empty), form::ne(Slot3, Empty), form::ne(Slot4, Empty)});
}

// ---- the function chip and its options ----

inline constexpr const char* FunctionChipStatus = "VERSIONINFOFCTCARDSTATUS";
inline constexpr int NoFunctionChip = 0;  // status entry "NO P-CARD HW"

// A function chip is fitted: its status is not 0 (any other status counts).
inline form::Condition functionChipPresent() { return form::ne(FunctionChipStatus, NoFunctionChip); }

// The option flags of the function chip: 1 says the option is present.
inline constexpr const char* DensityFunctions = "VERSIONINFOPCARDDENSFCT";
inline constexpr const char* BatchingFunction = "VERSIONINFOPCARDBATCHFCT";
inline constexpr const char* AdvancedDiagnostics = "VERSIONINFOPCARDADVDIG";
inline constexpr int OptionOff = 0;
inline constexpr int OptionOn = 1;

// The option flag equals 1.
inline form::Condition optionOn(const char* flag) { return form::eq(flag, OptionOn); }

}  // namespace dd::gates
