// The switch-on and switch-off points of a relay output: valid while the
// relay signals the flow direction (switch-on only) or a limit, in the unit
// of the quantity the assignment monitors.
#include "items/measurement/switch_point_units.h"
#include "items/relay_status_input/relay.h"

namespace dd {

using namespace form;

namespace {

// A switching point of relay n.
struct SwitchingPoint {
    Validity validity;
    Text label;
    UnitRule unit;
};

// The groups after the validity: post-edit action before the unit.
Ref<IHostVariable> attrs(Var v, const SwitchingPoint& point) {
    v.validity(point.validity);
    v.classFlags({2});
    v.label(point.label);
    v.readWrite();
    v.postEditActions({measurement::UpdateNotice});
    v.unitChain(point.unit);
    v.type(measurement::anyNumber("5.4f"));
    return v.done();
}

// The unit of totalizer n: by the quantity it counts (mass, volume or
// corrected volume flow, as such, as target or as carrier); none while off.
UnitRule totalizerUnit(int n) {
    return select(relay::numbered("TOTASSIGN", n).c_str(), {{{1, 4, 7}, units::totalizerMass(n)},
                                                            {{2, 5, 8}, units::totalizerVol(n)},
                                                            {{3, 6, 9}, units::totalizerStdVol(n)}});
}

// The unit of the quantity that relay n's assignment monitors. `first` is the
// lowest assignment for which the point is valid: the flow direction (6)
// counts on the switch-on side only. Without the relay, or for an assignment
// without a unit, the empty text is set again.
UnitRule monitoredUnit(int n, int first) {
    const auto cases = units::switchPointCases(first == relay::FlowDirection, totalizerUnit);
    return firstOf({{relay::fitted(n), select(relay::assignment(n).c_str(), cases, "")}}, "");
}

SwitchingPoint switchingPoint(int n, int first, const char* label) {
    return {.validity = relay::limitRelay(n, first), .label = label, .unit = monitoredUnit(n, first)};
}

SwitchingPoint onValue(int n) {
    return switchingPoint(n, relay::FlowDirection,
                          "|en|ON-VALUE|de|EINSCHALTPUNKT|fr|POINT ENCLENCH|it|VALORE ECCITAZ.");
}

SwitchingPoint offValue(int n) {
    return switchingPoint(n, relay::FirstLimit,
                          "|en|OFF-VALUE|de|AUSSCHALTPUNKT|fr|POINT DECLENCH|it|VALORE DISECCIT.");
}

}  // namespace

DD_FAMILY_VARIABLE(STATERELOUTPVALON1, attrs, measurement::validityOf, relay::ofRelay<onValue>(1))
DD_FAMILY_VARIABLE(STATERELOUTPVALON2, attrs, measurement::validityOf, relay::ofRelay<onValue>(2))
DD_FAMILY_VARIABLE(STATERELOUTPVALOFF1, attrs, measurement::validityOf, relay::ofRelay<offValue>(1))
DD_FAMILY_VARIABLE(STATERELOUTPVALOFF2, attrs, measurement::validityOf, relay::ofRelay<offValue>(2))

}  // namespace dd
