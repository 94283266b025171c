#pragma once
// The unit of a switch point of a relay or a status output: the unit of the
// quantity its assignment monitors. Both list the same assignment codes.
#include <vector>

#include "items/measurement/units.h"

namespace dd::units {

// How the unit of totalizer k's limit (assignment 18 + k) is chosen: relays
// and status outputs each read the totalizer's assignment in their own way.
using TotalizerUnit = UnitRule (*)(int k);

// The cases of the assignment codes that have a unit, for a select on the
// assignment: a system unit, the totalizer's unit, a fixed text or the
// arbitrary concentration text. The flow direction (6) has the mass flow
// unit on the switch-on side only (flowDirection).
std::vector<form::UnitCase> switchPointCases(bool flowDirection, TotalizerUnit totalizer);

}  // namespace dd::units
