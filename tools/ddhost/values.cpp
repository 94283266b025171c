#include "values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ddhost {

using platform::Variant;

namespace {

bool validName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace

Variant parseValue(const std::string& text) {
    if (text.empty()) return Variant();
    int64_t i = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, i);
    if (ec == std::errc() && p == e) {
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) return Variant(int32_t(i));
        return Variant(double(i));
    }
    double d = 0;
    auto [q, ec2] = std::from_chars(b, e, d);
    if (ec2 == std::errc() && q == e && std::isfinite(d)) return Variant(d);
    return Variant(text);
}

std::pair<std::string, Variant> parseSet(const std::string& arg) {
    auto eq = arg.find('=');
    if (eq == std::string::npos) throw std::invalid_argument("malformed --set '" + arg + "': expected VAR=VALUE");
    std::string name = arg.substr(0, eq);
    if (!validName(name)) throw std::invalid_argument("malformed --set '" + arg + "': '" + name + "' is no variable name");
    return {name, parseValue(arg.substr(eq + 1))};
}

std::vector<std::pair<std::string, Variant>> parseValuesFile(std::istream& in, const std::string& fileName) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument("values file '" + fileName + "' is no JSON: " + e.what());
    }
    if (!j.is_object()) throw std::invalid_argument("values file '" + fileName + "' must hold one JSON object");
    std::vector<std::pair<std::string, Variant>> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (!validName(it.key())) throw std::invalid_argument("values file '" + fileName + "': '" + it.key() + "' is no variable name");
        if (v.is_null())
            out.emplace_back(it.key(), Variant());
        else if (v.is_boolean())
            out.emplace_back(it.key(), Variant::boolean(v.get<bool>()));
        else if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                out.emplace_back(it.key(), Variant(int32_t(i)));
            else
                out.emplace_back(it.key(), Variant(double(i)));
        } else if (v.is_number())
            out.emplace_back(it.key(), Variant(v.get<double>()));
        else if (v.is_string())
            out.emplace_back(it.key(), Variant(v.get<std::string>()));
        else
            throw std::invalid_argument("values file '" + fileName + "': the value of '" + it.key() + "' is neither number, text, Boolean nor null");
    }
    return out;
}

}  // namespace ddhost
