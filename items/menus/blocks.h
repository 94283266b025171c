#pragma once
// Item lists that more than one menu holds: those of block menus that
// upload_variables lists again, in the same order and under the same
// conditions, and the status bytes.
#include "items/display/lines.h"
#include "items/menus/menu.h"

namespace dd::menus::blocks {

// The device-specific status bytes xmtr_specific_status_0 to _last.
Entries statusBytes(int last, Qualifiers qualifiers);

// System units: flows and quantities; density, temperature, length, pressure;
// texts and factors of the arbitrary units.
Entries flowUnits();
Entries furtherUnits();
Entries arbitraryUnits();

// Language, damping and contrast of the local display.
Entries displayBasics();
// A display line's settings as the offline tree lists them: each item under
// the condition under which the line uses it.
Entries offlineLine(display::LineId line);

// Totalizer n's settings without its reset.
Entries totalizerSettings(int n);

// Current output n's settings after its assignment: span to failsafe mode.
Entries currentOutputSettings(int n);

// Tag, descriptor and bus address of the HART communication.
Entries hartAddressing();

// The offline process parameters: each block's switching variable, then the
// rest of the block while it is switched on.
Entries lowFlowCutOff();
Entries emptyPipeDetection();
Entries referenceDensity();

// Installation direction, damping, positive zero return.
Entries systemParameters();

// Receipt of failures and alarm delay.
Entries alarmHandling();

}  // namespace dd::menus::blocks
