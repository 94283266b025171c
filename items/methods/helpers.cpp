// Helper methods that compute flags of the host before an edit: whether an
// output's two values have signs that allow its symmetric measuring mode, and
// whether the outputs of the pulse/frequency/status module are assigned in
// their operation modes.
#include <string>
#include <vector>

#include "items/methods/frame.h"

namespace dd {

using methods::Frame;

namespace {

constexpr int16_t PulseFrequencyModule = 68;
constexpr int16_t RelayModule = 72;

// The condition on the module codes of hardware slots 2 to 4 under which a
// method computes: any group whose slots all hold the module. Every slot
// named is read, in the order written, before the gate is decided.
struct SlotGate {
    int16_t module = 0;
    std::vector<std::vector<int>> anyOf;  // none: no gate

    bool open(Frame& f) const {
        if (anyOf.empty()) return true;
        bool anyGroup = false;
        for (const auto& group : anyOf) {
            bool wholeGroup = true;
            for (int slot : group) {
                const bool holds = f.builtins().GetIntValue("HWBLOCKTABLEENTRY" + std::to_string(slot)) == module;
                wholeGroup = wholeGroup && holds;
            }
            anyGroup = anyGroup || wholeGroup;
        }
        return anyGroup;
    }
};

const SlotGate noGate{};
const SlotGate pulseFrequencyOutput1{PulseFrequencyModule, {{2}, {3}}};
const SlotGate pulseFrequencyOutput2{PulseFrequencyModule, {{2, 3}}};
const SlotGate relay1{RelayModule, {{2}, {3}, {4}}};
const SlotGate relay2{RelayModule, {{2, 3}, {3, 4}, {2, 4}}};

// Assignment tests: any assignment, or a limit function (these have switch-on and switch-off values).
bool assigned(int16_t assignment) { return assignment != 0; }
bool limitFunction(int16_t assignment) {
    return (assignment >= 7 && assignment <= 21) || (assignment >= 30 && assignment <= 89);
}

// Both at most 0 or both at least 0: a zero goes with either sign. NaN
// compares with nothing, so it has no sign in common with anything.
bool sameSign(float a, float b) { return (a <= 0 && b <= 0) || (a >= 0 && b >= 0); }

struct Symmetry {
    const char* flag;
    SlotGate gate;
    const char* assignment;
    bool (*applies)(int16_t assignment);
    const char* first;
    const char* second;
};

int16_t symmetric(Frame& f, const Symmetry& s) {
    if (!s.applies(f.builtins().GetIntValue(s.assignment))) return 1;
    const float first = methods::single(f.builtins().GetFloatValue(s.first));
    const float second = methods::single(f.builtins().GetFloatValue(s.second));
    return sameSign(first, second) ? 1 : 0;
}

void symmetry(Frame& f, const Symmetry& s) {
    f.builtins().AssignInt(s.flag, 1);
    f.handling(methods::helperHandling);
    if (s.gate.open(f)) f.builtins().AssignInt(s.flag, symmetric(f, s));
    f.builtins().SaveValues();
    f.handling(methods::helperHandling);
}

// An output of the pulse/frequency/status module: its operation mode, and per
// mode (pulse, frequency, status) the flag and the assignment it is taken from.
struct ModeAssignments {
    SlotGate gate;
    const char* mode;
    const char* flags[3];
    const char* assignments[3];
};
const ModeAssignments pulseFrequencyStatus[] = {
    {pulseFrequencyOutput1,
     "PULSEFREQOUTPOPERATIONMODE1",
     {"is_PulseAssign1", "is_FreqAssign1", "is_StateAssign1"},
     {"PULSEOUTPASSIGN1", "FREQOUTPASSIGN1", "STATEOUTPASSIGN1"}},
    {pulseFrequencyOutput2,
     "PULSEFREQOUTPOPERATIONMODE2",
     {"is_PulseAssign2", "is_FreqAssign2", "is_StateAssign2"},
     {"PULSEOUTPASSIGN2", "FREQOUTPASSIGN2", "STATEOUTPASSIGN2"}},
};

// Another mode assigns nothing.
void assignedInMode(Frame& f, const ModeAssignments& o) {
    if (!o.gate.open(f)) return;
    const int16_t mode = f.builtins().GetIntValue(o.mode);
    if (mode < 0 || mode > 2) return;
    f.builtins().AssignInt(o.flags[mode], assigned(f.builtins().GetIntValue(o.assignments[mode])) ? 1 : 0);
}

void pulseFrequencyAssignments(Frame& f) {
    for (const auto& output : pulseFrequencyStatus)
        for (const char* flag : output.flags) f.builtins().AssignInt(flag, 0);
    f.handling(methods::helperHandling);
    for (const auto& output : pulseFrequencyStatus) assignedInMode(f, output);
    f.builtins().SaveValues();
    f.handling(methods::helperHandling);
}

// clang-format off
const Symmetry curr2{"is_Curr2Symmetry", noGate, "CURROUTPASSIGN2", assigned, "CURROUTPASSIGNEDVAL04MA2", "CURROUTPASSIGNEDVAL20MA2"};
const Symmetry curr3{"is_Curr3Symmetry", noGate, "CURROUTPASSIGN3", assigned, "CURROUTPASSIGNEDVAL04MA3", "CURROUTPASSIGNEDVAL20MA3"};
const Symmetry freq1{"is_Freq1Symmetry", pulseFrequencyOutput1, "FREQOUTPASSIGN1", assigned, "FREQOUTPSTARTVAL1", "FREQOUTPENDVAL1"};
const Symmetry freq2{"is_Freq2Symmetry", pulseFrequencyOutput2, "FREQOUTPASSIGN2", assigned, "FREQOUTPSTARTVAL2", "FREQOUTPENDVAL2"};
const Symmetry state1{"is_State1Symmetry", pulseFrequencyOutput1, "STATEOUTPASSIGN1", limitFunction, "STATEOUTPONVAL1", "STATEOUTPOFFVAL1"};
const Symmetry state2{"is_State2Symmetry", pulseFrequencyOutput2, "STATEOUTPASSIGN2", limitFunction, "STATEOUTPONVAL2", "STATEOUTPOFFVAL2"};
const Symmetry rel1{"is_Rel1Symmetry", relay1, "STATERELOUTPASSIGN1", limitFunction, "STATERELOUTPVALON1", "STATERELOUTPVALOFF1"};
const Symmetry rel2{"is_Rel2Symmetry", relay2, "STATERELOUTPASSIGN2", limitFunction, "STATERELOUTPVALON2", "STATERELOUTPVALOFF2"};
// clang-format on

}  // namespace

DD_METHOD_BODY(IsCurr2Symmetry, methods::statusLocal, symmetry, curr2)
DD_METHOD_BODY(IsCurr3Symmetry, methods::statusLocal, symmetry, curr3)
DD_METHOD_BODY(IsFreq1Symmetry, methods::statusLocal, symmetry, freq1)
DD_METHOD_BODY(IsFreq2Symmetry, methods::statusLocal, symmetry, freq2)
DD_METHOD_BODY(IsState1Symmetry, methods::statusLocal, symmetry, state1)
DD_METHOD_BODY(IsState2Symmetry, methods::statusLocal, symmetry, state2)
DD_METHOD_BODY(IsRel1Symmetry, methods::statusLocal, symmetry, rel1)
DD_METHOD_BODY(IsRel2Symmetry, methods::statusLocal, symmetry, rel2)
DD_METHOD_BODY(IsPulseFreqAssign, methods::statusLocal, pulseFrequencyAssignments)

}  // namespace dd
