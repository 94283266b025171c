#pragma once
// What the lists of the relay outputs, the status input, the status outputs
// and the display lines share: the list of what switches a relay or a status
// output, the values of the density functions, and lists several variables
// show. The conditions of their entries are those of items/identity/offers.h.
#include <array>

#include "items/identity/offers.h"
#include "items/measurement/parameter_form.h"
#include "shell/form/type.h"

namespace dd::lists {

// What a relay output or a status output signals: a fixed state, a message,
// empty pipe detection, the flow direction, a limit, a batching valve or
// state. The two lists differ only in the valves: a relay offers valve 1 (22)
// with the batching option, a status output offers no valve 1 and valves 2
// and 3 (23, 24) at service access only. Every block reads its condition
// anew, in list order.
enum class Switch { Relay, StatusOutput };
form::Entries switchAssignments(Switch what);

// The values of density functions 2 to 9 (text k - 2 for function k), each
// under the option, then its function; stored under function + offset.
form::Entries concentrations(int offset, const std::array<const char*, 8>& texts);

// STANDARD and SYMMETRY: the measuring modes of a relay, the display modes of a bar graph.
using measurement::text::Standard;
using measurement::text::Symmetry;

// Off and on: a simulation, the display test.
using measurement::offOn;

// The label of the terminal pair of a relay or the status input.
inline constexpr const char* TerminalLabel = "|en|TERMINAL NO.|de|KLEMMENNUMMER|fr|NUMEROS BORNES|it|MORSETTO No.";

// The contact states of a relay (its actual state, its simulated state).
const form::Entries& contactStates();

// The terminal pairs of the relays and the status input.
const form::Entries& terminals();

}  // namespace dd::lists
