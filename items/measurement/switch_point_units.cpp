// The units of the switch points, by the assignment code.
#include "items/measurement/switch_point_units.h"

namespace dd::units {

// Builds the case list for a select on the assignment code; codes not listed get no case.
std::vector<form::UnitCase> switchPointCases(bool flowDirection, TotalizerUnit totalizer) {
    std::vector<form::UnitCase> cases;
    // With flowDirection, code 6 comes first with the mass flow unit. Without it, 16 cases remain;
    // with it, there are 17.
    if (flowDirection) cases.push_back({{6}, massFlow()});
    // Totalizer codes 19 to 21 call the caller's rule with k = 1 to 3. Each listed code appears in
    // exactly one case.
    cases.insert(cases.end(), {
                                  {{7, 30, 35, 84}, massFlow()},
                                  {{8, 32, 37}, volFlow()},
                                  {{14, 34, 39}, stdVolFlow()},
                                  {{15}, density()},
                                  {{16}, stdDensity()},
                                  {{17, 87}, temperature()},
                                  {{19}, totalizer(1)},
                                  {{20}, totalizer(2)},
                                  {{21}, totalizer(3)},
                                  {{31, 33, 36, 38, 40, 85, 86, 88, 89}, "|en|%"},
                                  {{41, 42}, "|en|°BAUME"},
                                  {{43}, "|en|°API"},
                                  {{44}, "|en|°PLATO"},
                                  {{45}, "|en|°BALLING"},
                                  {{46}, "|en|°BRIX"},
                                  {{47}, arbitrary(ArbitraryConc)},
                              });
    return cases;
}

}  // namespace dd::units
