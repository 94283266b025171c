// How a display line shows its value: the number format, valid while the
// line shows a number, and on the lines with bar graphs the bar graph's
// display mode, valid while the line shows one.
#include "items/display/lines.h"
#include "items/relay_status_input/lists.h"

namespace dd {

using namespace form;
using display::LineId;
using measurement::Choice;

namespace {

// first <= A <= last, the lower bound read first.
Condition within(const char* a, int first, int last) { return And({ge(a, first), le(a, last)}); }

// The flows, currents, frequencies, totalizers, batch quantities up to the
// line's last batch value, and the density and deviation values from 62 on.
Choice format(LineId line) {
    const std::string a = display::assignment(line);
    const char* v = a.c_str();
    const int lastBatchValue = display::listOf(line) == display::List::Main ? 55 : 57;
    return {.validity = Validity::when(
                Or({within(v, 1, 8), within(v, 15, 22), within(v, 53, lastBatchValue), within(v, 62, 84)})),
            .label = "|en|FORMAT|de|FORMAT|fr|FORMAT|it|FORMATO",
            .entries = {{0, "|en|xxxxx."}, {1, "|en|xxxx.x"}, {2, "|en|xxx.xx"}, {3, "|en|xx.xxx"}, {4, "|en|x.xxxx"}},
            .updateNotice = false};
}

// The bar graphs of mass, volume and corrected volume flow.
Choice displayMode(LineId line) {
    return {.validity = Validity::when(within(display::assignment(line).c_str(), 10, 12)),
            .label = "|en|DISPLAY MODE|de|ANZEIGEMODUS|fr|MODE AFFICHAGE|it|MODO DISPLAY",
            .entries = {{0, lists::Standard}, {1, lists::Symmetry}},
            .updateNotice = false};
}

}  // namespace

DD_PARAMETER(HMIFORMAT, display::ofLine<format>(display::Main))
DD_PARAMETER(HMIFORMATMULTMAIN, display::ofLine<format>(display::MultMain))
DD_PARAMETER(HMIFORMATADD, display::ofLine<format>(display::Add))
DD_PARAMETER(HMIFORMATMULTADD, display::ofLine<format>(display::MultAdd))
DD_PARAMETER(HMIFORMATINFO, display::ofLine<format>(display::Info))
DD_PARAMETER(HMIFORMATMULTINFO, display::ofLine<format>(display::MultInfo))

DD_PARAMETER(HMIDISPLAYMODEADD, display::ofLine<displayMode>(display::Add))
DD_PARAMETER(HMIDISPLAYMODEMULTADD, display::ofLine<displayMode>(display::MultAdd))
DD_PARAMETER(HMIDISPLAYMODEINFO, display::ofLine<displayMode>(display::Info))
DD_PARAMETER(HMIDISPLAYMODEMULTINFO, display::ofLine<displayMode>(display::MultInfo))

}  // namespace dd
