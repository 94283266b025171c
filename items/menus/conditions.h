#pragma once
// The conditions of the menus that more than one menu tests. Each reads its
// variables anew at every evaluation, in the order written, every operand
// evaluated.
#include <string>

#include "items/current_outputs/output.h"
#include "items/display/lines.h"
#include "items/identity/gates.h"

namespace dd::menus {

using form::Condition;

// The variable is not 0 (assigned, switched on).
inline Condition nonZero(const std::string& variable) { return form::ne(variable.c_str(), 0); }
// The variable equals value.
inline Condition is(const std::string& variable, int value) { return form::eq(variable.c_str(), value); }

// Service or administrator access: HMISTATELOCKING = 2 or HMISTATELOCKING = 3.
Condition serviceOrAdministrator();

// Any option of the function chip: density functions, batching, advanced
// diagnostics, each flag compared with 1.
Condition anyOption();

// ---- the display lines; line is the line whose assignment is read ----

// Mass or volume flow in percent (2, 4), on lines with bar graphs also as a
// bar graph (10, 11): the 100 %-value is used.
Condition percentFlowShown(display::LineId line);
// Corrected volume flow in percent (6), on lines with bar graphs also as a
// bar graph (12): the 100 %-value for corrected volume flow is used.
Condition correctedFlowShown(display::LineId line);
// A number with a format: 1 to 8, 15 to 22, 53 to 55 (main lines) or 57
// (other lines), 62 to 84.
Condition numberShown(display::LineId line);
// A bar graph: 10 to 12.
Condition barGraphShown(display::LineId line);

// ---- current outputs ----

// Output n assigned and simulating: CURROUTPASSIGNn <> 0 and CURROUTPSIMMODEn = 1.
Condition currentOutputSimulating(int n);

}  // namespace dd::menus
