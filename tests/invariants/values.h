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
    bool uniform;  // every variable at the same edge value
    Values values;
};

// All empty, typical device values (tests/data/typical_values.json), every
// variable at one edge value (one set per edge value: every variant subtype
// at its extremes, NaN, infinities, texts, objects, arrays, Null), and every
// edge value mixed over the variables in two arrangements.
std::vector<ValueSet> valueSets();

}  // namespace invariants
