// The pulse output: the quantity one pulse stands for, the pulse width,
// measuring mode, output signal and failsafe mode. Valid while the output
// works as a pulse output and is assigned.
#include "items/pulse_frequency_output/value_units.h"

namespace dd {

using namespace form;
using namespace outputs;

namespace {

Validity pulseFamily(int n) { return assignedFamily(n, Pulse, PulseAssignment); }

Variable pulseValue(int n) {
    return {.validity = pulseFamily(n),
            .label = "|en|PULSE VALUE|de|IMPULSWERTIGKEIT|fr|VALEUR IMPULSION|it|VALORE IMPULSO",
            .type = measurement::anyNumber("5.4f"),
            .unit = pulseValueUnit(n)};
}

Variable pulseWidth(int n) {
    return {.validity = pulseFamily(n),
            .label = "|en|PULSE WIDTH|de|IMPULSBREITE|fr|DUREE IMPULSION|it|AMPIEZZA IMPULSO",
            .type = Float{.format = "5.2f", .min = F64(0.05), .max = I16(2000)},
            .unit = "|en|ms"};
}

Variable measuringMode(int n) {
    return {.validity = pulseFamily(n),
            .label = text::MeasuringMode,
            .type = Enumerated{.entries = {{0, text::Standard}, {1, text::Symmetry}, {2, text::PulsatingFlow}}}};
}

Variable outputSignal(int n) {
    return {.validity = pulseFamily(n), .label = text::OutputSignal, .type = Enumerated{.entries = signalEntries()}};
}

// No failsafe level: a pulse output has no failsafe frequency.
Variable failsafeMode(int n) {
    return {.validity = pulseFamily(n),
            .label = text::FailsafeMode,
            .type = Enumerated{.entries = {{0, text::FallbackValue}, {2, text::HoldValue}, {3, text::ActualValue}}}};
}

}  // namespace

DD_OUTPUT_VARIABLE(PULSEOUTPVAL, pulseValue)
DD_OUTPUT_VARIABLE(PULSEOUTPWIDTH, pulseWidth)
DD_OUTPUT_VARIABLE(PULSEOUTPMEASURINGMODE, measuringMode)
DD_OUTPUT_VARIABLE(PULSEOUTPSIGNAL, outputSignal)
DD_OUTPUT_VARIABLE(PULSEOUTPFAILSAFEMODE, failsafeMode)

}  // namespace dd
