// The switch points of the three valves. Valve 1 opens at a point of each
// recipe and closes at one point, that of the selected recipe, which the
// device reports; valves 2 and 3 open and close at points of each recipe,
// which apply only while the recipe runs in two (valve 2) or three (valve 3)
// batch stages. The points are given in the recipe's quantity unit, or in
// percent where the recipe takes percent input.
#include <optional>
#include <string>

#include "items/batching/selected.h"

namespace dd {

using namespace form;
using batching::Percent;
using measurement::Value;

namespace {

enum Point { Open, Close };

// What a point's unit chain sets when the recipe's assignment lies outside
// the three groups: nothing more, or the empty text a second time.
enum NoGroup { Nothing, EmptyAgain };

// The batch stages setting at which the points of valve 2 (1, two stages) and
// valve 3 (2, three stages) apply.
int stagesOf(int valve) { return valve - 1; }

// Recipe n is selected and assigned; for valves 2 and 3 BATCHINGBATCHSTAGESn,
// read fourth, equals the valve's stages setting exactly.
Validity pointValid(int valve, int n) {
    if (valve == 1) return Validity::when(batching::recipeGate(n));
    const std::string stages = batching::member(batching::Stages, n);
    return Validity::when(And({batching::recipeGate(n), eq(stages.c_str(), stagesOf(valve))}));
}

// One text per valve and kind of point, whatever the recipe.
Text label(int valve, Point point) {
    const std::string d = std::to_string(valve);
    if (point == Open)
        return "|en|OPEN VALVE " + d + "|de|öFFNEN VENTIL " + d + "|fr|OPEN VALVE " + d + "|it|OPEN VALVE " + d;
    return "|en|CLOSE VALVE " + d + "|de|SCHLIESSEN V-" + d + "|fr|CLOSE VALVE " + d + "|it|CLOSE VALVE " + d;
}

// Read and written; open points from 0, close points also below.
Value switchPoint(int valve, Point point, int n, NoGroup noGroup) {
    std::optional<UnitRule> unassigned;
    if (noGroup == EmptyAgain) unassigned = batching::emptyAgain();
    return {.validity = pointValid(valve, n),
            .label = label(valve, point),
            .unit = batching::quantityUnit(n, Percent::With, std::move(unassigned)),
            .type = batching::quantityType(point == Open ? I16(0) : F64(-1e21)),
            .dynamic = true};
}

Ref<IHostVariable> pointAttrs(Var v, int valve, Point point, int n, NoGroup noGroup) {
    return measurement::attrs(v, switchPoint(valve, point, n, noGroup));
}

Ref<IHostVariable> pointValidity(Var v, int valve, Point, int n, NoGroup) {
    return v.validity(pointValid(valve, n)).done();
}

// The close point of valve 1 in the selected recipe: read only.
const Value& closeValve1() {
    static const Value point{.validity = Validity::when(batching::selectedRecipeGate()),
                             .label = label(1, Close),
                             .unit = batching::selectedQuantityUnit(Percent::With),
                             .type = batching::quantityType(I16(0)),
                             .handling = measurement::Handling::ReadOnly,
                             .dynamic = true};
    return point;
}

}  // namespace

// Arguments: valve, kind of point, recipe, unit chain without a group.
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE11, pointAttrs, pointValidity, 1, Open, 1, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE12, pointAttrs, pointValidity, 1, Open, 2, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE13, pointAttrs, pointValidity, 1, Open, 3, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE14, pointAttrs, pointValidity, 1, Open, 4, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE15, pointAttrs, pointValidity, 1, Open, 5, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE16, pointAttrs, pointValidity, 1, Open, 6, Nothing)
DD_PARAMETER(BATCHINGCLOSEVALVE1, closeValve1())

DD_FAMILY_VARIABLE(BATCHINGOPENVALVE21, pointAttrs, pointValidity, 2, Open, 1, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE22, pointAttrs, pointValidity, 2, Open, 2, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE23, pointAttrs, pointValidity, 2, Open, 3, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE24, pointAttrs, pointValidity, 2, Open, 4, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE25, pointAttrs, pointValidity, 2, Open, 5, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE26, pointAttrs, pointValidity, 2, Open, 6, Nothing)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE21, pointAttrs, pointValidity, 2, Close, 1, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE22, pointAttrs, pointValidity, 2, Close, 2, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE23, pointAttrs, pointValidity, 2, Close, 3, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE24, pointAttrs, pointValidity, 2, Close, 4, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE25, pointAttrs, pointValidity, 2, Close, 5, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE26, pointAttrs, pointValidity, 2, Close, 6, EmptyAgain)

DD_FAMILY_VARIABLE(BATCHINGOPENVALVE31, pointAttrs, pointValidity, 3, Open, 1, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE32, pointAttrs, pointValidity, 3, Open, 2, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE33, pointAttrs, pointValidity, 3, Open, 3, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE34, pointAttrs, pointValidity, 3, Open, 4, Nothing)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE35, pointAttrs, pointValidity, 3, Open, 5, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGOPENVALVE36, pointAttrs, pointValidity, 3, Open, 6, Nothing)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE31, pointAttrs, pointValidity, 3, Close, 1, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE32, pointAttrs, pointValidity, 3, Close, 2, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE33, pointAttrs, pointValidity, 3, Close, 3, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE34, pointAttrs, pointValidity, 3, Close, 4, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE35, pointAttrs, pointValidity, 3, Close, 5, EmptyAgain)
DD_FAMILY_VARIABLE(BATCHINGCLOSEVALVE36, pointAttrs, pointValidity, 3, Close, 6, EmptyAgain)

}  // namespace dd
