// Span, measuring mode, time constant and terminal number of current outputs
// 1 to 3. Output 1 offers its own spans; the symmetric measuring mode is
// offered while the output's two scale values do not have opposite signs,
// which output 1 decides from the values themselves and outputs 2 and 3 from
// the flag that the measuring mode's pre-edit method computes.
#include "items/current_outputs/output.h"
#include "items/measurement/parameter_form.h"

namespace dd {

using namespace form;
using current_outputs::Family;
using current_outputs::member;

namespace {

const Enumerated hartSpans{.entries = {{2, "|en|4-20mA(25mA) HART"}, {5, "|en|4-20mA HART"}}};
const Enumerated spans{.entries = {{0, "|en|0-20mA(25mA)"}, {1, "|en|4-20mA(25mA)"}, {3, "|en|0-20mA"}, {4, "|en|4-20mA"}}};

void spanGroups(Var& v, int n) {
    v.classFlags({2});
    v.label("|en|CURRENT SPAN|de|STROMBEREICH|fr|GAMME COURANT|it|CAMPO USC.CORREN");
    v.readWrite();
    v.type(n == 1 ? hartSpans : spans);
}

// The two scale values do not have opposite signs: read in the order lower,
// upper, lower, upper.
Condition noOppositeSigns(int n) {
    const std::string lower = member("CURROUTPASSIGNEDVAL04MA", n), upper = member("CURROUTPASSIGNEDVAL20MA", n);
    return Or({And({le(lower.c_str(), 0), le(upper.c_str(), 0)}), And({ge(lower.c_str(), 0), ge(upper.c_str(), 0)})});
}

// Output 1 tests its scale values; outputs 2 and 3 their symmetry flag.
Condition symmetryOffered(int n) {
    if (n == 1) return noOppositeSigns(n);
    return eq(measurement::symmetryFlag("Curr", n).c_str(), 1);
}

void measuringModeGroups(Var& v, int n) {
    v.classFlags({2});
    v.label("|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA");
    v.readWrite();
    if (n != 1) v.preEditActions({measurement::symmetryMethod("Curr", n).c_str()});
    v.type(Enumerated{.entries = {
                          {0, measurement::text::Standard},
                          when(symmetryOffered(n), {{1, measurement::text::Symmetry}}),
                          {2, "|en|PULSATING FLOW|de|PULS.DURCHFLUSS|fr|DEBIT PULSE|it|PORTATA PULSANTE"},
                      }});
}

void timeConstantGroups(Var& v, int) {
    v.classFlags({2});
    v.label("|en|TIME CONSTANT|de|ZEITKONSTANTE|fr|CONSTANTE TEMPS|it|COSTANTE TEMPO");
    v.readWrite();
    v.unit("|en|s");
    v.type(Float{.format = "5.2f", .min = F64(0.01), .max = I16(100)});
}

const Enumerated terminals{
    .entries = {{0, "|en|26+ / 27-"}, {1, "|en|24+ / 25-"}, {2, "|en|22+ / 23-"}, {3, "|en|20+ / 21-"}}};

void terminalGroups(Var& v, int) {
    v.classFlags({2});
    v.label("|en|TERMINAL NO.|de|KLEMMENNUMMER|fr|NUMEROS BORNES|it|MORSETTO No.");
    v.readOnly();
    v.type(terminals);
}

const Family span{current_outputs::whenAssigned, spanGroups};
const Family measuringMode{current_outputs::whenAssigned, measuringModeGroups};
const Family timeConstant{current_outputs::whenAssigned, timeConstantGroups};
const Family terminalNumber{current_outputs::present, terminalGroups};

}  // namespace

DD_CURRENT_OUTPUT(CURROUTPSPAN, span)
DD_CURRENT_OUTPUT(CURROUTPMEASURINGMODE, measuringMode)
DD_CURRENT_OUTPUT(CURROUTPTIMECONST, timeConstant)
DD_CURRENT_OUTPUT(CURROUTPTERMINALNO, terminalNumber)

}  // namespace dd
