// The units that follow an output's assignment.
#include "items/pulse_frequency_output/value_units.h"

#include "items/measurement/switch_point_units.h"

namespace dd::outputs {

using namespace form;

namespace {

// The fixed units of the percentages and concentrations.
namespace fixed {
const char* const Percent = "|en|%";
const char* const Baume = "|en|°BAUME";
const char* const Api = "|en|°API";
const char* const Plato = "|en|°PLATO";
const char* const Balling = "|en|°BALLING";
const char* const Brix = "|en|°BRIX";
}  // namespace fixed

const UnitRule empty("");

// The rule, or the empty text where it chooses nothing.
UnitRule orEmpty(UnitRule rule) {
    return UnitRule(UnitRule::Choose([rule = std::move(rule)](IHostKernel* Kernel) -> std::optional<Text> {
        return rule.choose(Kernel).value_or(Text(""));
    }));
}

// While output n exists, the rule; else the empty text.
UnitRule whilePresent(int n, UnitRule rule) { return firstOf({{modulePresent(n), std::move(rule)}}, empty); }

// The unit of totalizer k: mass while it sums a mass flow (1), volume while a
// volume flow (2, reading its assignment again), else corrected volume.
UnitRule totalizerUnit(int k) {
    const std::string assignment = "TOTASSIGN" + std::to_string(k);
    return firstOf({{eq(assignment.c_str(), 1), units::totalizerMass(k)},
                    {eq(assignment.c_str(), 2), units::totalizerVol(k)}},
                   units::totalizerStdVol(k));
}

}  // namespace

UnitRule pulseValueUnit(int n) {
    using units::Form;
    const UnitRule mass = orEmpty(units::mass(Form::PerPulse));
    const UnitRule volume = orEmpty(units::vol(Form::PerPulse));
    const UnitRule corrected = orEmpty(units::stdVol(Form::PerPulse));
    return whilePresent(n, select(valueOf(PulseAssignment, n),
                                  {{{2}, mass},
                                   {{5}, volume},
                                   {{6}, corrected},
                                   {{11}, mass},
                                   {{13}, volume},
                                   {{15}, corrected},
                                   {{16}, mass},
                                   {{18}, volume},
                                   {{20}, corrected}},
                                  empty));
}

UnitRule frequencyValueUnit(int n) {
    return whilePresent(n, select(valueOf(FrequencyAssignment, n),
                                  {{{2, 11, 16, 51}, units::massFlow()},
                                   {{5, 13, 18}, units::volFlow()},
                                   {{6, 15, 20}, units::stdVolFlow()},
                                   {{7}, units::density()},
                                   {{8}, units::stdDensity()},
                                   {{9, 54}, units::temperature()},
                                   {{12, 14, 17, 19, 21, 52, 53, 55, 56}, fixed::Percent},
                                   {{22, 23}, fixed::Baume},
                                   {{24}, fixed::Api},
                                   {{25}, fixed::Plato},
                                   {{26}, fixed::Balling},
                                   {{27}, fixed::Brix},
                                   {{28}, units::arbitrary(units::ArbitraryConc)}},
                                  empty));
}

UnitRule switchPointUnit(int n, SwitchPoint side) {
    return whilePresent(n, select(valueOf(StatusAssignment, n),
                                  units::switchPointCases(side == SwitchPoint::On, totalizerUnit), empty));
}

}  // namespace dd::outputs
