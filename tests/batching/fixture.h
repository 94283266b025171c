#pragma once
// Shared by the recipe tests: the relay fixture (every variable registered,
// values by name, both procedures checked against each other) with the names
// of the recipe families.
#include <optional>
#include <string>
#include <vector>

#include "../relay_status_input/fixture.h"

namespace batchingtest {

using identitytest::Lines;
using identitytest::operator+;
using identitytest::Names;
using nlohmann::json;
using platform::Text;
using platform::Variant;

// A code as the host reports an enumeration's value; none: Empty.
using Code = std::optional<int>;
inline Variant valueOf(Code code) { return code ? Variant(int16_t(*code)) : Variant(); }
inline std::string describe(Code code) { return code ? std::to_string(*code) : "Empty"; }

inline constexpr int Recipes = 6;

inline std::string member(const std::string& family, int n) { return family + std::to_string(n); }

// The recipe families of this subsystem and what their validity adds to
// "option on and recipe n selected".
enum class Gate { Selected, Assigned, Compensating };

struct Family {
    std::string prefix;
    Gate gate;
};

inline const std::vector<Family> families = {
    {"BATCHINGBATCHNAME", Gate::Selected},         {"BATCHINGASSIGN", Gate::Selected},
    {"BATCHINGINPUTFORMAT", Gate::Assigned},       {"BATCHINGBATCHQTY", Gate::Assigned},
    {"BATCHINGCOMPENSATIONQTY", Gate::Assigned},   {"BATCHINGCOMPENSATIONMODE", Gate::Assigned},
    {"BATCHINGCALCULATIONMODE", Gate::Compensating}, {"BATCHINGCALCULATIONRANGE", Gate::Compensating},
    {"BATCHINGBATCHSTAGES", Gate::Assigned},
};

class RecipeTest : public identitytest::Subsystem {
protected:
    void setCode(const std::string& name, Code code) { host.setValue(name, valueOf(code)); }

    // Recipe n selected with the option on, assigned to the mass flow, with
    // the compensation on.
    void selectRecipe(int n) {
        set("VERSIONINFOPCARDBATCHFCT", 1);
        set("BATCHINGBATCHSELECTOR", n - 1);
        set(member("BATCHINGASSIGN", n), 2);
        set(member("BATCHINGCOMPENSATIONMODE", n), 1);
    }

    // The unit texts one computation sets, in order.
    Lines units(const std::string& name) {
        Lines texts;
        const std::string call = identitytest::var(name) + ".SetConstantUnit(";
        for (const auto& line : recordAttrs(name))
            if (line.starts_with(call)) texts.push_back(json::parse(line.substr(call.size(), line.size() - call.size() - 1)));
        return texts;
    }
};

}  // namespace batchingtest
