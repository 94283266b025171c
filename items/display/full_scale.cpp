// The 100 % values of the display lines: the flow a line shows as 100 %
// while it shows mass or volume flow in percent or as a bar graph, and the
// corrected volume flow for corrected volume flow in percent or as a bar
// graph. Bar graphs are offered on every line but the main line and its twin.
#include "items/display/lines.h"
#include "items/measurement/units.h"

namespace dd {

using namespace form;
using display::LineId;
using measurement::Value;

namespace {

// The assignment values in percent.
constexpr int MassFlowPercent = 2;
constexpr int VolumeFlowPercent = 4;
constexpr int CorrectedFlowPercent = 6;
constexpr int MassFlowBarGraph = 10;
constexpr int VolumeFlowBarGraph = 11;
constexpr int CorrectedFlowBarGraph = 12;

bool barGraphs(LineId line) { return display::listOf(line) != display::List::Main; }

const char* const Label = "|en|100%-VALUE|de|100%-WERT|fr|VALEUR 100%|it|VALORE 100%";

Value fullScale(Validity validity, UnitRule unit) {
    return {.validity = std::move(validity),
            .label = Label,
            .unit = std::move(unit),
            .type = measurement::anyNumber("5.4f")};
}

// Mass or volume flow: the assignment read for every comparison (2, 4 and
// on the lines with bar graphs 10, 11), then once for the unit.
Value flowFullScale(LineId line) {
    const std::string a = display::assignment(line);
    const char* v = a.c_str();
    const Condition percent = Or({eq(v, MassFlowPercent), eq(v, VolumeFlowPercent)});
    std::vector<UnitCase> cases = {{{MassFlowPercent}, units::massFlow()}, {{VolumeFlowPercent}, units::volFlow()}};
    if (!barGraphs(line)) return fullScale(Validity::when(percent), select(v, std::move(cases)));
    cases.push_back({{MassFlowBarGraph}, units::massFlow()});
    cases.push_back({{VolumeFlowBarGraph}, units::volFlow()});
    return fullScale(Validity::when(Or({percent, eq(v, MassFlowBarGraph), eq(v, VolumeFlowBarGraph)})),
                     select(v, std::move(cases)));
}

// Corrected volume flow: the unit whatever the line shows.
Value correctedFlowFullScale(LineId line) {
    const std::string a = display::assignment(line);
    const char* v = a.c_str();
    const Condition shown =
        barGraphs(line) ? Or({eq(v, CorrectedFlowPercent), eq(v, CorrectedFlowBarGraph)}) : eq(v, CorrectedFlowPercent);
    return fullScale(Validity::when(shown), units::stdVolFlow());
}

}  // namespace

DD_PARAMETER(HMIHUNDREDPERCENTVAL, display::ofLine<flowFullScale>(display::Main))
DD_PARAMETER(HMIHUNDREDPERCENTVALMULTMAIN, display::ofLine<flowFullScale>(display::MultMain))
DD_PARAMETER(HMIHUNDREDPERCENTVALADD, display::ofLine<flowFullScale>(display::Add))
DD_PARAMETER(HMIHUNDREDPERCENTVALMULTADD, display::ofLine<flowFullScale>(display::MultAdd))
DD_PARAMETER(HMIHUNDREDPERCENTVALINFO, display::ofLine<flowFullScale>(display::Info))
DD_PARAMETER(HMIHUNDREDPERCENTVALMULTINFO, display::ofLine<flowFullScale>(display::MultInfo))

DD_PARAMETER(HMIHUNDREDPERCVALSTDVOLFL, display::ofLine<correctedFlowFullScale>(display::Main))
DD_PARAMETER(HMIHUNDREDPERCVALSTDVOLFLMULTMAIN, display::ofLine<correctedFlowFullScale>(display::MultMain))
DD_PARAMETER(HMIHUNDREDPERCVALSTDVOLFLADD, display::ofLine<correctedFlowFullScale>(display::Add))
DD_PARAMETER(HMIHUNDREDPERCVALSTDVOLFLMULTADD, display::ofLine<correctedFlowFullScale>(display::MultAdd))
DD_PARAMETER(HMIHUNDREDPERCVALSTDVOLFLINFO, display::ofLine<correctedFlowFullScale>(display::Info))
DD_PARAMETER(HMIHUNDREDPERCVALSTDVOLFLMULTINFO, display::ofLine<correctedFlowFullScale>(display::MultInfo))

}  // namespace dd
