// The frame of each output: its operation mode, which selects the family it
// works in, and the pair of terminals that carries it. Valid while the output
// exists.
#include "items/pulse_frequency_output/output_form.h"

namespace dd {

using namespace form;
using namespace outputs;

namespace {

// Valid while the output exists; the family chosen, whatever it is.
Variable operationMode(int n) {
    return {.validity = Validity::when(modulePresent(n)),
            .label = "|en|OPERATION MODE|de|BETRIEBSART|fr|TYPE COMPTAGE|it|MODO OPERATIVO",
            .type = Enumerated{.entries = {{Pulse, "|de|IMPULS|fr|IMPULSION|it|IMPULSO|en|PULSE"},
                                           {Frequency, "|en|FREQUENCY|de|FREQUENZ|fr|FREQUENCE|it|FREQUENZA"},
                                           {Status, "|en|STATUS|de|STATUS|fr|ETAT|it|STATO"}}},
            .action = postEdit(UpdateNotice)};
}

// The pair of terminals that carries the output.
Variable terminalNumber(int n) {
    return {.validity = Validity::when(modulePresent(n)),
            .label = "|en|TERMINAL NO.|de|KLEMMENNUMMER|fr|NUMEROS BORNES|it|MORSETTO No.",
            .type = Enumerated{.entries = {{0, "|en|26+ / 27-"},
                                           {1, "|en|24+ / 25-"},
                                           {2, "|en|22+ / 23-"},
                                           {3, "|en|20+ / 21-"}}},
            .readOnly = true};
}

}  // namespace

DD_OUTPUT_VARIABLE(PULSEFREQOUTPOPERATIONMODE, operationMode)
DD_OUTPUT_VARIABLE(PULSEFREQOUTPTERMINALNO, terminalNumber)

}  // namespace dd
