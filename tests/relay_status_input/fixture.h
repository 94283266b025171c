#pragma once
// Shared by the relay, status input and display tests: a host with every
// variable registered, values set by name, both procedures of a variable
// checked against each other, and a variable computed on a fresh host object
// so that no entry of an earlier computation is left over.
#include <set>

#include "../identity/fixture.h"
#include "../identity/reads.h"
#include "../identity/sequence.h"
#include "../support/calls.h"
#include "host/classes.h"

namespace identitytest {

using nlohmann::json;
using Names = std::set<std::string>;

class Subsystem : public IdentityTest {
protected:
    void set(const std::string& name, int value) { host.setValue(name, Variant(int16_t(value))); }

    // Both procedures give the expected validity.
    void expectValid(const std::string& name, bool expected) {
        EXPECT_EQ(validity(name) != 0, expected) << name << " (validity)";
        EXPECT_EQ(attrs(name)["valid"], expected) << name << " (attributes)";
    }

    // Every name valid exactly when it is among valid.
    void expectValidOnly(const Names& names, const Names& valid) {
        for (const std::string& name : names) expectValid(name, valid.contains(name));
    }

    // ComputeVarAttrs on a fresh host object.
    json fresh(const std::string& name) {
        Ref<IUnknown> obj = platform::create<host::IHostVariable>(host::clsid::HostVariable);
        model->ComputeVarAttrs(kernel.get(), cm.get(), Text(name), obj);
        return hostlib::dump(obj.get());
    }

    // The values of the entries a computation on a fresh object stores.
    std::vector<int> entries(const std::string& name) {
        const json state = fresh(name);
        std::vector<int> values;
        for (const auto& e : state["type"]["enum"]) values.push_back(e["value"]);
        return values;
    }

    // The groups a computation on a fresh object sets, against what they should be.
    void expectGroups(const struct Groups& expected);

    // The variables the validity procedure reads, in order.
    std::vector<std::string> validityReads(const std::string& name) {
        return readsIn(record([&] { validity(name); }));
    }
};

// One variable's groups as dump() shows them (null: not set), its type
// without its entries and the number of entries stored.
struct Groups {
    std::string name;
    json valid, classes, handling, actions, unit, type;
    size_t entries = 0;
};

inline void Subsystem::expectGroups(const Groups& expected) {
    SCOPED_TRACE(expected.name);
    json j = fresh(expected.name);
    EXPECT_EQ(j["valid"], expected.valid);
    EXPECT_EQ(j["class"], expected.classes);
    EXPECT_TRUE(j["label"].is_string() && j["label"].get<std::string>().starts_with("|en|"));
    EXPECT_FALSE(j.contains("help"));
    EXPECT_EQ(j["handling"], expected.handling);
    EXPECT_EQ(j.value("actions", json()), expected.actions);
    EXPECT_EQ(j.value("unit", json()), expected.unit);
    json type = j["type"];
    const size_t stored = type.value("enum", json::array()).size();
    type.erase("enum");
    EXPECT_EQ(type, expected.type);
    EXPECT_EQ(stored, expected.entries);
}

inline const json readWrite = {{"read", true}, {"write", true}}, readOnly = {{"read", true}, {"write", false}};
inline const json updateNotice = {{"postEdit", {"give_update_notice"}}};

// The type of an ENUMERATED variable, and of a FLOAT one with its own format and range.
inline json enumerated(int bound) { return {{"code", 4}, {"size", 1}, {"enumUpperBound", bound}}; }
inline json floating(const std::string& format, const json& min, const json& max) {
    return {{"code", 0},  {"scaling", 1}, {"displayFormat", format}, {"editFormat", format}, {"arithmetic", 0},
            {"min", min}, {"max", max}};
}

// Values first to last.
inline std::vector<int> span(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v) values.push_back(v);
    return values;
}

inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// count reads of one variable, references first to first + count - 1.
inline Lines reads(int first, int count, const std::string& name, const std::string& value) {
    Lines lines;
    for (int ref = first; ref < first + count; ++ref) lines = lines + read(ref, name, value);
    return lines;
}

// A new action list of one method, installed by `install`.
inline Lines actionList(const std::string& name, int list, int ref, const std::string& method,
                        const std::string& install) {
    const std::string l = "ItemRefList#" + std::to_string(list), r = "ItemRef#" + std::to_string(ref);
    return Lines{"new " + l} + itemRef(ref, method, 4) +
           Lines{l + ".Add(" + r + ", 1, 0)", var(name) + "." + install + "(" + l + ")"};
}

}  // namespace identitytest
