// Trim of current outputs 1 to 3 against a reference meter at the 4 mA or
// 20 mA point, and return_to_normal, the abort method the trims register.
#include "items/methods/frame.h"

namespace dd {

using methods::Frame;

namespace {

// The texts of the dialogue.
namespace say {
const Text note =
    "NOTE-Loop may be returned to automatic control|fr|NOTA- La boucle peut être remise en mode automatique"
    "|de|HINWEIS- Autom. Steuerg ev. wieder einschalten"
    "|kt|.b.NOTE - .e.ru-puwo o-tokonntoro-runi modositekudasai";
const Text warning =
    "WARN-Loop should be removed from automatic control|fr|ATTENTION- Sortir la boucle du mode automatique"
    "|de|WARNUNG-Automat. Steuerg. sollte abgeschaltet werd"
    "|kt|.b.WARN .e.ru-puno o-tokonntoro-ruwo kaizyositekudasai";
const Text connect =
    "Connect reference meter|fr|Relier indicateur de réf|de|Referenzanzeige anschl."
    "|kt|kizyunnno sokuteikini setuzokusimasu";
const Text enterValue =
    "Enter meter value|fr|Saisir la valeur de l'indicateur|de|Wert Anzeige eing"
    "|kt|me-ta-no suutiwo nyuuryokusitekudasai";
}  // namespace say

constexpr int16_t ReadMemberOfArray = 174;
constexpr int16_t WriteMemberOfArray = 175;

// Values of the adjust selection.
constexpr int16_t Off = 0;
constexpr int16_t Point4mA = 1;
constexpr int16_t Point20mA = 2;

// One output: its adjust selection and value, and the value's parameter number.
struct Output {
    const char* selection;
    const char* value;
    int16_t parameter;
};
const Output output1{"CURROUTPADJSEL1", "CURROUTPADJVAL1", 2927};
const Output output2{"CURROUTPADJSEL2", "CURROUTPADJVAL2", 3183};
const Output output3{"CURROUTPADJSEL3", "CURROUTPADJVAL3", 3439};

// The adjust value read from or written to the device.
void transferValue(Frame& f, const Output& o, int16_t command) { f.transfer({"varIdx11", o.parameter, command}); }

// The user reads the reference meter at one point, and the reading goes to the device.
void trimPoint(Frame& f, const Output& o, float current) {
    f.message(say::warning);
    f.builtins().AddAbortMethod("return_to_normal");
    f.message(say::connect);
    f.builtins().AssignFloat(o.value, current);
    f.prompt(say::enterValue, o.value);
    transferValue(f, o, WriteMemberOfArray);
}

// Each test reads the selection anew.
void trim(Frame& f, const Output& o) {
    f.handling(methods::trimHandling);
    transferValue(f, o, ReadMemberOfArray);
    if (f.builtins().GetIntValue(o.selection) == Off) f.message(say::note);
    if (f.builtins().GetIntValue(o.selection) == Point4mA) trimPoint(f, o, 4.0f);
    if (f.builtins().GetIntValue(o.selection) == Point20mA) trimPoint(f, o, 20.0f);
}

void returnToNormal(Frame& f) { f.message(say::note); }

}  // namespace

DD_METHOD_BODY(TrimmCurrOutp1, methods::trimLocals, trim, output1)
DD_METHOD_BODY(TrimmCurrOutp2, methods::trimLocals, trim, output2)
DD_METHOD_BODY(TrimmCurrOutp3, methods::trimLocals, trim, output3)
DD_METHOD_BODY(return_to_normal, methods::messageLocals, returnToNormal)

}  // namespace dd
