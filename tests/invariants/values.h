#pragma once
// The fixed sets of current values the invariants run under.
#include <string>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace invariants {

using Values = std::vector<std::pair<std::string, platform::Variant>>;

struct ValueSet {
    std::string name;
    // Edge values may be answered with the runtime's automation errors; the
    // other sets must be answered without one.
    bool edge;
    bool uniform;  // every variable at the same edge value
    Values values;
};

// All empty, typical device values (tests/data/typical_values.json), every
// variable at one edge value (for some of them), and every edge value mixed
// over the variables in two arrangements.
std::vector<ValueSet> valueSets();

}  // namespace invariants
