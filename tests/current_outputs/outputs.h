#pragma once
// Names and settings shared by the current output tests.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../identity/fixture.h"
#include "../identity/reads.h"
#include "../identity/sequence.h"
#include "../support/calls.h"

namespace identitytest {

using Names = std::set<std::string>;
using Settings = std::vector<std::pair<std::string, Variant>>;

inline Variant code(int value) { return Variant(int16_t(value)); }

// The thirteen families, by the name of their members without the output number.
inline const std::vector<std::string>& allFamilies() {
    static const std::vector<std::string> families = {
        "CURROUTPASSIGN",        "CURROUTPSPAN",      "CURROUTPASSIGNEDVAL04MA", "CURROUTPASSIGNEDVAL20MA",
        "CURROUTPMEASURINGMODE", "CURROUTPTIMECONST", "CURROUTPFAILSAFEMODE",    "CURROUTPNOMINALCURR",
        "CURROUTPSIMMODE",       "CURROUTPSIMVAL",    "CURROUTPADJSEL",          "CURROUTPADJVAL",
        "CURROUTPTERMINALNO"};
    return families;
}

// The members of the families for the outputs given.
inline Names members(const std::vector<std::string>& families, std::initializer_list<int> outputs) {
    Names names;
    for (const auto& family : families)
        for (int n : outputs) names.insert(family + std::to_string(n));
    return names;
}

inline Names allOf(std::initializer_list<int> outputs) { return members(allFamilies(), outputs); }

inline Names operator|(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

inline Names operator-(Names a, const Names& b) {
    for (const auto& name : b) a.erase(name);
    return a;
}

}  // namespace identitytest
