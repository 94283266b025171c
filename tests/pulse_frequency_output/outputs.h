#pragma once
// Set-up shared by the pulse/frequency/status output tests: the host with
// every variable registered, settings by output, and what one computation
// stored, set and read.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../identity/fixture.h"
#include "../identity/reads.h"
#include "../identity/sequence.h"
#include "../support/calls.h"

namespace outputstest {

using namespace identitytest;
using Names = std::set<std::string>;

inline Names operator|(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

inline Variant code(int value) { return Variant(int16_t(value)); }

inline std::string numbered(const std::string& prefix, int n) { return prefix + std::to_string(n); }

// Values by the name of a variable of output n without its digit.
using OutputSettings = std::map<std::string, int>;

class Outputs : public IdentityTest {
protected:
    void set(const std::string& name, int value) { host.setValue(name, code(value)); }

    // The module codes of slots 2 and 3.
    void slots(int slot2, int slot3) {
        set("HWBLOCKTABLEENTRY2", slot2);
        set("HWBLOCKTABLEENTRY3", slot3);
    }

    void setFor(int n, const OutputSettings& settings) {
        for (const auto& [name, value] : settings) set(numbered(name, n), value);
    }

    // The validity of both procedures; they must agree.
    bool valid(const std::string& name) {
        const bool byValidity = validity(name) != 0;
        EXPECT_EQ(attrs(name)["valid"], byValidity) << name << ": the two procedures disagree";
        return byValidity;
    }

    // The valid variables among names.
    Names validAmong(const Names& names) {
        Names valid;
        for (const auto& name : names)
            if (validity(name) != 0) valid.insert(name);
        return valid;
    }

    // The description of the entry of value that computing name stores.
    std::string description(const std::string& name, int value) {
        const nlohmann::json j = attrs(name);
        for (const nlohmann::json& entry : j["type"]["enum"])
            if (entry["value"] == value) return entry["description"];
        return "(none)";
    }

    // The variables read by the validity procedure, in order.
    std::vector<std::string> validityReads(const std::string& name) {
        return readsIn(record([&] { validity(name); }));
    }
};

// The 31 variables of an output, by name without the digit, in registration order.
inline const std::vector<std::string>& outputVariables() {
    static const std::vector<std::string> names = {"PULSEFREQOUTPOPERATIONMODE",
                                                   "FREQOUTPASSIGN",
                                                   "FREQOUTPSTARTFREQ",
                                                   "FREQOUTPENDFREQ",
                                                   "FREQOUTPSTARTVAL",
                                                   "FREQOUTPENDVAL",
                                                   "FREQOUTPMEASURINGMODE",
                                                   "FREQOUTPSIGNAL",
                                                   "FREQOUTPTIMECONST",
                                                   "FREQOUTPFAILSAFEMODE",
                                                   "FREQOUTPFAILSAFEVAL",
                                                   "PULSEOUTPASSIGN",
                                                   "PULSEOUTPVAL",
                                                   "PULSEOUTPWIDTH",
                                                   "PULSEOUTPMEASURINGMODE",
                                                   "PULSEOUTPSIGNAL",
                                                   "PULSEOUTPFAILSAFEMODE",
                                                   "STATEOUTPASSIGN",
                                                   "STATEOUTPONVAL",
                                                   "STATEOUTPPICKUPDELAY",
                                                   "STATEOUTPOFFVAL",
                                                   "STATEOUTPDROPOUTDELAY",
                                                   "STATEOUTPMEASURINGMODE",
                                                   "STATEOUTPTIMECONST",
                                                   "FREQOUTPNOMINALVAL",
                                                   "FREQOUTPSIMMODE",
                                                   "FREQOUTPSIMVAL",
                                                   "STATEOUTPNOMINALSTATE",
                                                   "STATEOUTPSIMSWITCHPOINT",
                                                   "STATEOUTPSIMVAL",
                                                   "PULSEFREQOUTPTERMINALNO"};
    return names;
}

}  // namespace outputstest
