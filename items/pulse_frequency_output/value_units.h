#pragma once
// The units of the values that follow an output's assignment: the pulse value,
// the frequency scale values and the status switch points. Each rule first
// evaluates the module gate of its output anew; while the output is absent it
// chooses the empty text and reads nothing more.
#include "items/pulse_frequency_output/output_form.h"

namespace dd::outputs {

// The per-pulse unit of PULSEOUTPVALn: by PULSEOUTPASSIGNn the system mass,
// volume or corrected volume unit ("|en|kg/P"); the empty text for any other
// assignment or unit code. Always chooses a text.
form::UnitRule pulseValueUnit(int n);

// The unit of FREQOUTPSTARTVALn and FREQOUTPENDVALn: by FREQOUTPASSIGNn a
// system unit, a fixed text or the arbitrary concentration text; the empty
// text for an assignment without unit; nothing for a unit code without text.
form::UnitRule frequencyValueUnit(int n);

// The switch point of a status output whose unit is chosen.
enum class SwitchPoint { On, Off };

// The unit of STATEOUTPONVALn or STATEOUTPOFFVALn: by STATEOUTPASSIGNn a
// system unit, a totalizer's unit, a fixed text or the arbitrary concentration
// text; only the on value has a unit for the flow direction (6).
form::UnitRule switchPointUnit(int n, SwitchPoint side);

}  // namespace dd::outputs
