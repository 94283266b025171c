#pragma once
// Shared set-up of the totalizer, supervision and diagnostics tests: the
// identity fixture (every variable registered through DDDataModel) with
// helpers to set current values and to read what one computation stored.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../identity/fixture.h"
#include "../identity/reads.h"
#include "../identity/sequence.h"

namespace subsystem11 {

using identitytest::classFlags;
using identitytest::handling;
using identitytest::itemRef;
using identitytest::Lines;
using identitytest::numericDefaults;
using identitytest::onType;
using identitytest::read;
using identitytest::readsIn;
using identitytest::var;
using nlohmann::json;
using platform::Variant;
using identitytest::operator+;

using Names = std::set<std::string>;
using Values = std::vector<int>;
using Settings = std::vector<std::pair<std::string, Variant>>;

// A code as the host reports an enumeration's value.
inline Variant code(int value) { return Variant(int16_t(value)); }

// first, first + 1, ..., last.
inline Values span(int first, int last) {
    Values values;
    for (int v = first; v <= last; ++v) values.push_back(v);
    return values;
}

inline Values operator+(Values a, const Values& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Names operator|(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// prefix + n for n = 1, 2, 3.
inline Names members(const std::string& prefix) { return {prefix + "1", prefix + "2", prefix + "3"}; }

class Subsystem11Test : public identitytest::IdentityTest {
protected:
    // Only these current values; every other one Empty.
    void apply(const Settings& settings) {
        host.clearValues();
        for (const auto& [name, value] : settings) host.setValue(name, value);
    }

    // The values of the enumeration entries one computation stores, in the
    // order stored (the host's type object keeps entries of earlier ones).
    Values stored(const std::string& name) { return identitytest::enumEntriesIn(recordAttrs(name)); }

    // The variables one computation of the attributes reads, in order.
    Lines readsOfAttrs(const std::string& name) { return readsIn(recordAttrs(name)); }
    // The variables one computation of the validity reads, in order.
    Lines readsOfValidity(const std::string& name) {
        return readsIn(record([&] { validity(name); }));
    }

    // Validity by both procedures; they must agree.
    bool valid(const std::string& name) {
        const bool byValidity = validity(name) != 0;
        EXPECT_EQ(attrs(name)["valid"], byValidity) << name;
        return byValidity;
    }

    // The unit texts one computation sets, in order.
    Lines units(const std::string& name) {
        Lines texts;
        const std::string call = var(name) + ".SetConstantUnit(";
        for (const auto& line : recordAttrs(name))
            if (line.starts_with(call))
                texts.push_back(json::parse(line.substr(call.size(), line.size() - call.size() - 1)));
        return texts;
    }
};

// The description of the entry of value in a variable's state.
inline std::string entryText(const json& variable, int value) {
    for (const auto& e : variable["type"]["enum"])
        if (e["value"] == value) return e["description"];
    return "(none)";
}

}  // namespace subsystem11
