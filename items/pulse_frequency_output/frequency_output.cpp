// The frequency output: its scale (the process values at both ends and the
// frequencies they map to), measuring mode, signal, time constant, failsafe
// mode and frequency, actual frequency and simulation. Valid while the output
// works as a frequency output and is assigned.
#include "items/pulse_frequency_output/value_units.h"

namespace dd {

using namespace form;
using namespace outputs;

namespace {

constexpr const char* Hz = "|en|Hz";

Validity frequencyFamily(int n) { return assignedFamily(n, Frequency, FrequencyAssignment); }

// Valid besides while the mode variable prefix + n is 1.
Validity frequencyFamilyWith(int n, const char* mode) {
    return assignedFamily(n, Frequency, FrequencyAssignment, eq(valueOf(mode, n), 1));
}

// A frequency of the output in Hz, from min to max.
Variable frequency(Validity validity, const char* label, int16_t max, int16_t min = 0) {
    return {.validity = std::move(validity),
            .label = label,
            .type = Float{.format = "5.4f", .min = I16(min), .max = I16(max)},
            .unit = Hz};
}

Variable startFrequency(int n) {
    return frequency(frequencyFamily(n), "|en|START VALUE FREQ|de|ANFANGSFREQUENZ|fr|FREQUENCE MIN|it|INIZIO SCALA FR.",
                     10000);
}

Variable endFrequency(int n) {
    return frequency(frequencyFamily(n), "|en|END VALUE FREQ|de|ENDFREQUENZ|fr|FREQUENCE MAX|it|FONDO SCALA FRE.",
                     10000, 2);
}

// A process value at one end of the scale, in the unit of the assignment.
Variable scaleValue(int n, const char* label) {
    return {.validity = frequencyFamily(n),
            .label = label,
            .type = measurement::anyNumber("5.4f"),
            .unit = frequencyValueUnit(n),
            .action = postEdit(UpdateNotice)};
}

Variable startValue(int n) {
    return scaleValue(n, "|en|VALUE f LOW|de|WERT f MIN|fr|VAL. FREQ. MIN|it|INIZIO SCALA FRE");
}

Variable endValue(int n) {
    return scaleValue(n, "|en|VALUE f HIGH|de|WERT f MAX|fr|VAL. FREQ. MAX|it|FONDO SCALA FREQ");
}

// SYMMETRY only while the scale does not straddle zero, as the pre-edit
// method found.
Variable measuringMode(int n) {
    Entries entries = standardOrSymmetry("Freq", n);
    entries.emplace_back(2, text::PulsatingFlow);
    return {.validity = frequencyFamily(n),
            .label = text::MeasuringMode,
            .type = Enumerated{.entries = std::move(entries)},
            .action = symmetryCheck("Freq", n)};
}

Variable outputSignal(int n) {
    return {.validity = frequencyFamily(n),
            .label = text::OutputSignal,
            .type = Enumerated{.entries = signalEntries()}};
}

Variable timeConstant(int n) {
    return {.validity = frequencyFamily(n),
            .label = text::TimeConstant,
            .type = Float{.format = "5.2f", .min = I16(0), .max = I16(100)},
            .unit = "|en|s"};
}

Variable failsafeMode(int n) {
    return {.validity = frequencyFamily(n),
            .label = text::FailsafeMode,
            .type = Enumerated{.entries = {{0, text::FallbackValue},
                                           {1, "|en|FAILSAFE LEVEL|de|STÖRPEGEL|fr|NIVEAU DEFAUT|it|LIVELLO SICUREZ."},
                                           {2, text::HoldValue},
                                           {3, text::ActualValue}}},
            .action = postEdit(UpdateNotice)};
}

Variable failsafeFrequency(int n) {
    return frequency(frequencyFamilyWith(n, "FREQOUTPFAILSAFEMODE"),
                     "|en|FAILSAFE VALUE|de|WERT STÖRPEGEL|fr|VALEUR SI DEF.|it|VALORE SICUREZZA", 12500);
}

Variable actualFrequency(int n) {
    return {.validity = frequencyFamily(n),
            .label = "|en|ACTUAL FREQ.|de|ISTWERT FREQ.|fr|LECTURE FREQ.|it|FREQ.ATTUALE",
            .type = Float{.format = "5.4f", .min = I16(0), .max = F64(1e21)},
            .unit = Hz,
            .readOnly = true,
            .dynamic = true};
}

Variable simulationMode(int n) {
    return {.validity = frequencyFamily(n),
            .label = "|en|SIMULATION FREQ.|de|SIMULATION FREQ.|fr|SIMUL.FREQUENCE|it|SIMULAZ.FREQUENZ",
            .type = Enumerated{.entries = offOn()},
            .action = postEdit(UpdateNotice)};
}

Variable simulatedFrequency(int n) {
    return frequency(frequencyFamilyWith(n, "FREQOUTPSIMMODE"),
                     "|en|VALUE SIM.FREQ.|de|WERT SIMUL.FREQ|fr|FREQ. SIMULEE|it|VALORE SIM.FREQ.", 12500);
}

}  // namespace

DD_OUTPUT_VARIABLE(FREQOUTPSTARTFREQ, startFrequency)
DD_OUTPUT_VARIABLE(FREQOUTPENDFREQ, endFrequency)
DD_OUTPUT_VARIABLE(FREQOUTPSTARTVAL, startValue)
DD_OUTPUT_VARIABLE(FREQOUTPENDVAL, endValue)
DD_OUTPUT_VARIABLE(FREQOUTPMEASURINGMODE, measuringMode)
DD_OUTPUT_VARIABLE(FREQOUTPSIGNAL, outputSignal)
DD_OUTPUT_VARIABLE(FREQOUTPTIMECONST, timeConstant)
DD_OUTPUT_VARIABLE(FREQOUTPFAILSAFEMODE, failsafeMode)
DD_OUTPUT_VARIABLE(FREQOUTPFAILSAFEVAL, failsafeFrequency)
DD_OUTPUT_VARIABLE(FREQOUTPNOMINALVAL, actualFrequency)
DD_OUTPUT_VARIABLE(FREQOUTPSIMMODE, simulationMode)
DD_OUTPUT_VARIABLE(FREQOUTPSIMVAL, simulatedFrequency)

}  // namespace dd
