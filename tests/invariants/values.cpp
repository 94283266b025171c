/*
 * Builds the named value sets the invariant tests run under. AllEmpty sets nothing. Typical comes
 * from a JSON file whose names must all be catalogue variables. Each edge value gives a uniform
 * set in which every variable holds that edge, and two mixed sets spread the edges over the
 * variables by position.
 */
#include "values.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/object.h"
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
        // For example, 300 becomes an Integer and 40000 a Long.
        if (n >= INT16_MIN && n <= INT16_MAX) return Variant(int16_t(n));
        return Variant(int32_t(n));
    }
    // Any number that is not an integer becomes a Double.
    if (v.is_number()) return Variant(v.get<double>());
    return Variant(v.get<std::string>());
}

Values typicalValues() {
    // DD_TEST_DATA supplies the directory; it is a macro, not a runtime setting.
    const std::string path = std::string(DD_TEST_DATA) + "/typical_values.json";
    std::ifstream in(path);
    // A missing or unreadable file stops the whole set list with an exception rather than yielding
    // an empty set.
    if (!in) throw std::runtime_error("cannot read " + path);
    const nlohmann::json file = nlohmann::json::parse(in);
    Values values;
    for (const auto& [name, value] : file.items()) {
        // A name that is not in the catalogue's variables throws, naming the file and the name.
        if (std::ranges::find(dd::catalogue::variables, name) == std::end(dd::catalogue::variables))
            throw std::runtime_error(path + ": " + name + " is no variable");
        values.emplace_back(name, fromJson(value));
    }
    return values;
}

// Stands for any object a host might hold as a current value.
struct Stray : platform::Object<Stray, platform::IUnknown> {};

struct Edge {
    const char* name;
    Variant value;
};

// Every kind of value a host may hold, at its edges.
const std::vector<Edge>& edges() {
    constexpr double huge = std::numeric_limits<double>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr float hugeSingle = std::numeric_limits<float>::max();
    // Built once, on the first call, so every set made from it shares the same Object instance.
    static const std::vector<Edge> all = {
        {"HugeDouble", Variant(huge)},
        {"NegativeHugeDouble", Variant(-huge)},
        {"TinyDouble", Variant(std::numeric_limits<double>::denorm_min())},
        {"NaN", Variant(std::numeric_limits<double>::quiet_NaN())},
        {"Infinity", Variant(inf)},
        {"NegativeInfinity", Variant(-inf)},
        {"SingleNaN", Variant(std::numeric_limits<float>::quiet_NaN())},
        {"NegativeHugeSingle", Variant(-hugeSingle)},
        {"LongMax", Variant(int32_t(INT32_MAX))},
        {"LongMin", Variant(int32_t(INT32_MIN))},
        {"IntegerMin", Variant(int16_t(INT16_MIN))},
        {"MinusOne", Variant(int16_t(-1))},
        {"Byte", Variant::byte(255)},
        {"True", Variant::boolean(true)},
        {"CurrencyMax", Variant::currency(INT64_MAX)},
        {"CurrencyMin", Variant::currency(INT64_MIN)},
        {"DateBeyondCalendar", Variant::date(1e10)},
        {"Decimal", Variant::decimal(-79228162514264337593543950335.0)},
        {"NumericText", Variant(" 68 ")},
        {"Text", Variant("no number")},
        {"HugeNumericText", Variant("1E+400")},
        {"Error", Variant::error(2042)},
        {"Object", Variant(platform::Ref<platform::IUnknown>(platform::make<Stray>()))},
        {"Nothing", Variant(platform::Ref<platform::IUnknown>())},
        {"Array", Variant::array({int16_t(1), Variant::null()})},
        {"Null", Variant::null()},
    };
    return all;
}

// Every variable of the catalogue, each with the value that pick gives for its position.
template <class Pick>
Values everyVariable(Pick pick) {
    Values values;
    // i is the variable's position in the catalogue, which the mixed sets turn into an edge.
    size_t i = 0;
    for (std::string_view name : dd::catalogue::variables) values.emplace_back(std::string(name), pick(i++));
    return values;
}

}  // namespace

std::vector<ValueSet> valueSets() {
    // Neither set is uniform, so both also run the costlier call invariants.
    std::vector<ValueSet> sets{{"AllEmpty", false, {}}, {"Typical", false, typicalValues()}};
    const auto& e = edges();
    // Each edge gives one set named after it, flagged uniform so that mixedValueSets leaves it
    // out.
    for (const Edge& edge : e) sets.push_back({edge.name, true, everyVariable([&](size_t) { return edge.value; })});
    // Neighbouring variables (a selector and what it selects) get different edges.
    sets.push_back({"MixedEdges", false, everyVariable([&](size_t i) { return e[i % e.size()].value; })});
    // With the 26 edges, variable 0 gets e[3] (NaN), variable 1 gets e[10] and variable 2 gets
    // e[17]. Since 7 and 26 share no factor, every 26 consecutive variables receive all 26 edges,
    // in an order different from MixedEdges.
    sets.push_back(
        {"MixedEdgesShifted", false, everyVariable([&](size_t i) { return e[(i * 7 + 3) % e.size()].value; })});
    return sets;
}

}  // namespace invariants
