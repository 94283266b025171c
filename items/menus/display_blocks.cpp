// Block menus of the local display: basic settings, locking, display test,
// and one menu per display line. The offline twin of a line lists each
// setting only while the line's assignment uses it, except on the multiplex
// information line.
#include "items/menus/blocks.h"
#include "items/menus/conditions.h"

namespace dd {

using namespace menus;
using display::LineId;

namespace {

const char* const BasicConfiguration = "|en|BASIC CONFIG.|de|GRUNDEINSTELLUNG|fr|CONFIG. DE BASE|it|CONFIGURAZ. BASE";
const char* const Locking = "|en|UN-/LOCKING|de|ENT/VERRIEGELUNG|fr|VER/DEVEROUIL.|it|BLOCCO/SBLOCCO";

// The lines other than the main line and its twin show bar graphs and have a display mode.
bool hasDisplayMode(LineId line) { return display::listOf(line) != display::List::Main; }

std::string setting(const char* family, LineId line) { return display::member(family, line); }

// Assignment, 100 %-value, 100 %-value for corrected volume flow, format and,
// where the line has one, display mode.
Entries lineSettings(LineId line) {
    Entries items = {display::assignment(line), setting("HMIHUNDREDPERCENTVAL", line),
                     setting("HMIHUNDREDPERCVALSTDVOLFL", line), setting("HMIFORMAT", line)};
    if (hasDisplayMode(line)) items.emplace_back(setting("HMIDISPLAYMODE", line));
    return items;
}

const char* lineLabel(LineId line) {
    switch (line) {
        case display::MultMain:
        case display::MultAdd:
        case display::MultInfo: return label::Multiplex;
        default: return label::Configuration;
    }
}

Table onlineLine(LineId line) { return {lineLabel(line), lineSettings(line)}; }
Table offlineLineBlock(LineId line) { return {lineLabel(line), blocks::offlineLine(line)}; }

// The information line: one run, under the condition of the 100 %-value,
// holds the assignment and the 100 %-value; the rest follows unguarded.
Entries offlineInfoLine() {
    const LineId line = display::Info;
    return {when(percentFlowShown(line), {display::assignment(line), setting("HMIHUNDREDPERCENTVAL", line)}),
            setting("HMIHUNDREDPERCVALSTDVOLFL", line), setting("HMIFORMAT", line), setting("HMIDISPLAYMODE", line)};
}

}  // namespace

Entries blocks::displayBasics() { return {"HMILANGUAGE", "HMIDAMPING", "HMILCDCONTRAST"}; }

// The assignment, then each setting under its own condition.
Entries blocks::offlineLine(LineId line) {
    if (line == display::Info) return offlineInfoLine();
    if (line == display::MultInfo) return lineSettings(line);
    Entries items = {display::assignment(line),
                     when(percentFlowShown(line), {setting("HMIHUNDREDPERCENTVAL", line)}),
                     when(correctedFlowShown(line), {setting("HMIHUNDREDPERCVALSTDVOLFL", line)}),
                     when(numberShown(line), {setting("HMIFORMAT", line)})};
    if (hasDisplayMode(line)) items.push_back(when(barGraphShown(line), {setting("HMIDISPLAYMODE", line)}));
    return items;
}

DD_MENU_TABLE(hmiBlock5_Menu, {BasicConfiguration, blocks::displayBasics()})
DD_MENU_TABLE(hmiBlock5_Menu_OFFLINE, {BasicConfiguration, blocks::displayBasics()})
DD_MENU_TABLE(hmiBlock12_Menu, {Locking, {"HMIACCESSCODE", "HMIPRIVATECODE", "HMISTATELOCKING"}})
DD_MENU_TABLE(hmiBlock12_Menu_OFFLINE, {Locking, {"HMIPRIVATECODE"}})
DD_MENU_TABLE(hmiBlock16_Menu, {label::Operation, {"HMITST"}})

DD_MENU_TABLE(hmiBlock20_Menu, onlineLine(display::Main))
DD_MENU_TABLE(hmiBlock20_Menu_OFFLINE, offlineLineBlock(display::Main))
DD_MENU_TABLE(hmiBlock26_Menu, onlineLine(display::MultMain))
DD_MENU_TABLE(hmiBlock26_Menu_OFFLINE, offlineLineBlock(display::MultMain))
DD_MENU_TABLE(hmiBlock32_Menu, onlineLine(display::Add))
DD_MENU_TABLE(hmiBlock32_Menu_OFFLINE, offlineLineBlock(display::Add))
DD_MENU_TABLE(hmiBlock38_Menu, onlineLine(display::MultAdd))
DD_MENU_TABLE(hmiBlock38_Menu_OFFLINE, offlineLineBlock(display::MultAdd))
DD_MENU_TABLE(hmiBlock44_Menu, onlineLine(display::Info))
DD_MENU_TABLE(hmiBlock44_Menu_OFFLINE, offlineLineBlock(display::Info))
DD_MENU_TABLE(hmiBlock50_Menu, onlineLine(display::MultInfo))
DD_MENU_TABLE(hmiBlock50_Menu_OFFLINE, offlineLineBlock(display::MultInfo))

}  // namespace dd
