#include "values.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "shell/catalogue.h"

namespace invariants {
namespace {

using platform::Variant;

// A JSON value as a host reports it: small integers as Integer, larger ones
// as Long, numbers as Double, null as Empty.
Variant fromJson(const nlohmann::json& v) {
    if (v.is_null()) return Variant();
    if (v.is_boolean()) return Variant::boolean(v.get<bool>());
    if (v.is_number_integer()) {
        int64_t n = v.get<int64_t>();
        if (n >= INT16_MIN && n <= INT16_MAX) return Variant(int16_t(n));
        return Variant(int32_t(n));
    }
    if (v.is_number()) return Variant(v.get<double>());
    return Variant(v.get<std::string>());
}

Values typicalValues() {
    const std::string path = std::string(DD_TEST_DATA) + "/typical_values.json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    const nlohmann::json file = nlohmann::json::parse(in);
    Values values;
    for (const auto& [name, value] : file.items()) {
        if (std::ranges::find(dd::catalogue::variables, name) == std::end(dd::catalogue::variables))
            throw std::runtime_error(path + ": " + name + " is no variable");
        values.emplace_back(name, fromJson(value));
    }
    return values;
}

struct Edge {
    const char* name;
    Variant value;
    bool alone;  // also a set of its own, every variable at this value
};

const std::vector<Edge>& edges() {
    constexpr double huge = std::numeric_limits<double>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    static const std::vector<Edge> all = {
        {"HugeDouble", Variant(huge), false},
        {"NegativeHugeDouble", Variant(-huge), true},
        {"NaN", Variant(std::numeric_limits<double>::quiet_NaN()), true},
        {"Infinity", Variant(inf), true},
        {"NegativeInfinity", Variant(-inf), false},
        {"LongMax", Variant(int32_t(INT32_MAX)), false},
        {"LongMin", Variant(int32_t(INT32_MIN)), true},
        {"MinusOne", Variant(int16_t(-1)), false},
        {"CurrencyMax", Variant::currency(INT64_MAX), false},
        {"Text", Variant("no number"), true},
        {"HugeNumericText", Variant("1E+400"), false},
        {"Null", Variant::null(), true},
    };
    return all;
}

// Every variable of the catalogue, each with the value that pick gives for its position.
template <class Pick>
Values everyVariable(Pick pick) {
    Values values;
    size_t i = 0;
    for (std::string_view name : dd::catalogue::variables) values.emplace_back(std::string(name), pick(i++));
    return values;
}

}  // namespace

std::vector<ValueSet> valueSets() {
    std::vector<ValueSet> sets{{"AllEmpty", false, false, {}}, {"Typical", false, false, typicalValues()}};
    const auto& e = edges();
    for (const Edge& edge : e)
        if (edge.alone) sets.push_back({edge.name, true, true, everyVariable([&](size_t) { return edge.value; })});
    // Neighbouring variables (a selector and what it selects) get different edges.
    sets.push_back({"MixedEdges", true, false, everyVariable([&](size_t i) { return e[i % e.size()].value; })});
    sets.push_back(
        {"MixedEdgesShifted", true, false, everyVariable([&](size_t i) { return e[(i * 7 + 3) % e.size()].value; })});
    return sets;
}

}  // namespace invariants
