// The scale values of current outputs 1 to 3: the values of the assigned
// quantity at 0/4 mA and at 20 mA. Their unit follows the assignment and the
// system unit of that quantity; they are read only while the output is
// assigned to a batch quantity (and, for outputs 2 and 3, while the module is
// missing).
#include "items/current_outputs/output.h"
#include "items/measurement/parameter_form.h"
#include "items/measurement/units.h"

namespace dd {

using namespace form;
using current_outputs::Family;
using current_outputs::member;
using current_outputs::onFittedOutput;

namespace {

constexpr int BatchUpwards = 52;
constexpr int BatchDownwards = 53;

// Writable unless the output is assigned to a batch quantity.
Condition writable(int n) {
    const std::string assignment = member("CURROUTPASSIGN", n);
    return onFittedOutput(n, And({ne(assignment.c_str(), BatchUpwards), ne(assignment.c_str(), BatchDownwards)}));
}

const char* const percent = "|en|%";

// The unit of the quantity that output n's assignment names; nothing for an
// assignment without one.
UnitRule unitOfAssignment(int n) {
    return select(member("CURROUTPASSIGN", n).c_str(),
                  {
                      {{0}, ""},
                      {{2}, units::massFlow()},
                      {{5}, units::volFlow()},
                      {{6}, units::stdVolFlow()},
                      {{7}, units::density()},
                      {{8}, units::stdDensity()},
                      {{9}, units::temperature()},
                      {{12}, units::massFlow()},
                      {{13}, percent},
                      {{14}, units::volFlow()},
                      {{15}, percent},
                      {{16}, units::stdVolFlow()},
                      {{17}, units::massFlow()},
                      {{18}, percent},
                      {{19}, units::volFlow()},
                      {{20}, percent},
                      {{21}, units::stdVolFlow()},
                      {{22}, percent},
                      {{23, 24}, "|en|°BAUME"},
                      {{25}, "|en|°API"},
                      {{26}, "|en|°PLATO"},
                      {{27}, "|en|°BALLING"},
                      {{28}, "|en|°BRIX"},
                      {{29}, units::arbitrary(units::ArbitraryConc)},
                      {{BatchUpwards}, percent},
                      {{BatchDownwards}, percent},
                      {{58}, units::massFlow()},
                      {{59}, percent},
                      {{60}, percent},
                      {{61}, units::temperature()},
                      {{62}, percent},
                      {{63}, percent},
                  });
}

// Outputs 2 and 3 choose a unit only while their module is fitted.
UnitRule unitOf(int n) {
    if (n == 1) return unitOfAssignment(n);
    return firstOf({{current_outputs::moduleFitted(n), unitOfAssignment(n)}});
}

void scaleValueGroups(Var& v, int n, const char* label) {
    v.classFlags({2});
    v.label(label);
    v.readWriteWhen(writable(n));
    v.postEditActions({measurement::UpdateNotice});
    v.unitChain(unitOf(n));
    v.type(measurement::anyNumber("5.4f"));
}

const Family lowerEnd{current_outputs::whenAssigned, [](Var& v, int n) {
                          scaleValueGroups(v, n, "|en|VALUE 0_4mA|de|WERT 0_4mA|fr|VALEUR 0_4mA|it|VALORE 0-4mA");
                      }};
const Family upperEnd{current_outputs::whenAssigned, [](Var& v, int n) {
                          scaleValueGroups(v, n, "|en|VALUE 20mA|de|WERT 20mA|fr|VALEUR 20mA|it|VALORE 20mA");
                      }};

}  // namespace

DD_CURRENT_OUTPUT(CURROUTPASSIGNEDVAL04MA, lowerEnd)
DD_CURRENT_OUTPUT(CURROUTPASSIGNEDVAL20MA, upperEnd)

}  // namespace dd
