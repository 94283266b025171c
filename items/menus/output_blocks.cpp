// Block menus of the outputs and the status input: a configuration, an
// operation and an information menu for each, listing the families of the
// output's kind with the output's number (none for the status input). Only
// current output 1 has offline twins, which list its items while it is
// assigned.
#include "items/menus/blocks.h"
#include "items/menus/conditions.h"

namespace dd {

using namespace menus;

namespace {

// The families of one kind of output, in menu order.
struct OutputKind {
    // Family names without a number; numbered joins each with the output's number to give the item
    // names, and their order here is the order in the menu.
    std::vector<const char*> configuration;
    std::vector<const char*> operation;
    const char* terminal;
};

// Seven configuration and five operation families. CURROUTPASSIGN must stay first, because
// currentOutputSettings drops the first entry as the assignment; moving it would drop a different
// item.
const OutputKind currentOutput = {
    {"CURROUTPASSIGN", "CURROUTPSPAN", "CURROUTPASSIGNEDVAL04MA", "CURROUTPASSIGNEDVAL20MA", "CURROUTPMEASURINGMODE",
     "CURROUTPTIMECONST", "CURROUTPFAILSAFEMODE"},
    {"CURROUTPNOMINALCURR", "CURROUTPSIMMODE", "CURROUTPSIMVAL", "CURROUTPADJSEL", "CURROUTPADJVAL"},
    "CURROUTPTERMINALNO",
};

// The operation mode, then the variables of frequency, pulse and status mode.
const OutputKind pulseFrequencyOutput = {
    {"PULSEFREQOUTPOPERATIONMODE", "FREQOUTPASSIGN", "FREQOUTPSTARTFREQ", "FREQOUTPENDFREQ", "FREQOUTPSTARTVAL",
     "FREQOUTPENDVAL", "FREQOUTPMEASURINGMODE", "FREQOUTPSIGNAL", "FREQOUTPTIMECONST", "FREQOUTPFAILSAFEMODE",
     "FREQOUTPFAILSAFEVAL", "PULSEOUTPASSIGN", "PULSEOUTPVAL", "PULSEOUTPWIDTH", "PULSEOUTPMEASURINGMODE",
     "PULSEOUTPSIGNAL", "PULSEOUTPFAILSAFEMODE", "STATEOUTPASSIGN", "STATEOUTPONVAL", "STATEOUTPPICKUPDELAY",
     "STATEOUTPOFFVAL", "STATEOUTPDROPOUTDELAY", "STATEOUTPMEASURINGMODE", "STATEOUTPTIMECONST"},
    {"FREQOUTPNOMINALVAL", "FREQOUTPSIMMODE", "FREQOUTPSIMVAL", "STATEOUTPNOMINALSTATE", "STATEOUTPSIMSWITCHPOINT",
     "STATEOUTPSIMVAL"},
    "PULSEFREQOUTPTERMINALNO",
};

// Seven configuration and three operation families, used for relay outputs 1 and 2.
const OutputKind relayOutput = {
    {"STATERELOUTPASSIGN", "STATERELOUTPVALON", "STATERELOUTPPICKUPDELAY", "STATERELOUTPVALOFF",
     "STATERELOUTPDROPOUTDELAY", "STATERELOUTPMEASURINGMODE", "STATERELOUTPTIMECONST"},
    {"STATERELOUTPNOMINALSTATE", "STATERELOUTPSIMMODE", "STATERELOUTPSIMVAL"},
    "STATERELOUTPTERMINALNO",
};

// Used only with the empty number, so its menus show one status input and not a numbered series.
const OutputKind statusInput = {
    {"STATEINPASSIGN", "STATEINPACTIVELEVEL", "STATEINPMINPULSEWIDTH"},
    {"STATEINPNOMINALSTATE", "STATEINPSIM", "STATEINPSIMVAL"},
    "STATEINPTERMINALNO",
};

// Output n of the kind; the status input has the empty number.
Table configuration(const OutputKind& kind, const std::string& n) {
    // The three builders differ only in heading and family list, so all outputs of one kind get
    // the same layout under the shared label texts.
    return {label::Configuration, numbered(kind.configuration, n)};
}
Table operation(const OutputKind& kind, const std::string& n) {
    return {label::Operation, numbered(kind.operation, n)};
}
Table information(const OutputKind& kind, const std::string& n) {
    // The terminal family is wrapped in a one-element list, so the information menu holds exactly
    // one item.
    return {label::Information, numbered({kind.terminal}, n)};
}

// Shorthand used by the offline operation twin of current output 1 to name single members by
// family and number.
std::string member(const char* family, int n) { return current_outputs::member(family, n); }

}  // namespace

// Gives the configuration items of current output n without the leading assignment, so the result
// has six of the seven families, in the order of currentOutput.configuration.
Entries blocks::currentOutputSettings(int n) {
    Entries items = numbered(currentOutput.configuration, n);
    items.erase(items.begin());  // the assignment
    return items;
}

// Only output 1 gets offline twins. Its offline configuration gates every item on output 1 being
// assigned. Its offline operation menu shows just two of the five families: the simulation mode
// while the output is assigned, and the simulation value only while it simulates.
DD_MENU_TABLE(currOutpBlock71_Menu, configuration(currentOutput, "1"))
DD_MENU_TABLE(currOutpBlock71_Menu_OFFLINE,
              {label::Configuration,
               switchedBy(current_outputs::assigned(1), numbered(currentOutput.configuration, 1))})
DD_MENU_TABLE(currOutpBlock151_Menu, operation(currentOutput, "1"))
DD_MENU_TABLE(currOutpBlock151_Menu_OFFLINE,
              {label::Operation,
               {when(current_outputs::assigned(1), {member("CURROUTPSIMMODE", 1)}),
                when(currentOutputSimulating(1), {member("CURROUTPSIMVAL", 1)})}})
DD_MENU_TABLE(currOutpBlock221_Menu, information(currentOutput, "1"))

DD_MENU_TABLE(currOutpBlock72_Menu, configuration(currentOutput, "2"))
DD_MENU_TABLE(currOutpBlock152_Menu, operation(currentOutput, "2"))
DD_MENU_TABLE(currOutpBlock222_Menu, information(currentOutput, "2"))

DD_MENU_TABLE(currOutpBlock73_Menu, configuration(currentOutput, "3"))
DD_MENU_TABLE(currOutpBlock153_Menu, operation(currentOutput, "3"))
DD_MENU_TABLE(currOutpBlock223_Menu, information(currentOutput, "3"))

DD_MENU_TABLE(pulseFreqOutpBlock71_Menu, configuration(pulseFrequencyOutput, "1"))
DD_MENU_TABLE(pulseFreqOutpBlock321_Menu, operation(pulseFrequencyOutput, "1"))
DD_MENU_TABLE(pulseFreqOutpBlock421_Menu, information(pulseFrequencyOutput, "1"))

DD_MENU_TABLE(pulseFreqOutpBlock72_Menu, configuration(pulseFrequencyOutput, "2"))
DD_MENU_TABLE(pulseFreqOutpBlock322_Menu, operation(pulseFrequencyOutput, "2"))
DD_MENU_TABLE(pulseFreqOutpBlock422_Menu, information(pulseFrequencyOutput, "2"))

DD_MENU_TABLE(stateRelOutpBlock61_Menu, configuration(relayOutput, "1"))
DD_MENU_TABLE(stateRelOutpBlock141_Menu, operation(relayOutput, "1"))
DD_MENU_TABLE(stateRelOutpBlock181_Menu, information(relayOutput, "1"))

DD_MENU_TABLE(stateRelOutpBlock62_Menu, configuration(relayOutput, "2"))
DD_MENU_TABLE(stateRelOutpBlock142_Menu, operation(relayOutput, "2"))
DD_MENU_TABLE(stateRelOutpBlock182_Menu, information(relayOutput, "2"))

DD_MENU_TABLE(stateInpBlock6_Menu, configuration(statusInput, ""))
DD_MENU_TABLE(stateInpBlock10_Menu, operation(statusInput, ""))
DD_MENU_TABLE(stateInpBlock14_Menu, information(statusInput, ""))

}  // namespace dd
