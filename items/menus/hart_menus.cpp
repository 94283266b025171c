// The HART standard menus: hot key, device data, HART output, status bytes,
// revisions, and the variables uploaded as a device configuration.
#include "items/menus/blocks.h"
#include "items/menus/conditions.h"

namespace dd {

using namespace menus;

Entries blocks::statusBytes(int last, Qualifiers qualifiers) {
    Entries bytes;
    for (int n = 0; n <= last; ++n) bytes.push_back(variable("xmtr_specific_status_" + std::to_string(n), qualifiers));
    return bytes;
}

DD_MENU_TABLE(hot_key, {"Hot key|fr|Touche rapide|de|Blitztaste|kt|holtutoki-",
                        {menu("flow_root_status"), "TOTASSIGN1", "CURROUTPASSIGN1", "PULSEFREQOUTPOPERATIONMODE1",
                         "FREQOUTPASSIGN1", "PULSEOUTPASSIGN1", "STATEOUTPASSIGN1", "STATERELOUTPASSIGN1",
                         "STATEINPASSIGN", variable("write_protect", {0, 1})}})

DD_MENU_TABLE(DeviceData_Menu,
              {"|en|Device Data|de|Geraete Daten",
               {method("reset_config_change_flag"), variable("private_label_distributor", {0, 1}), variable("tag", {0}),
                variable("descriptor", {0}), variable("message", {0}), variable("date", {0}),
                variable("device_id", {0, 1}), variable("write_protect", {0, 1}),
                variable("final_assembly_number", {0, 1})}})

DD_MENU_TABLE(flow_root_hart,
              {"|en|HART output|de|HART Ausgang", {"polling_address", variable("request_preambles", {0})}})

DD_MENU_TABLE(flow_root_status, {"|en|ACTUAL SYS.COND|de|AKT.SYST.ZUSTAND|fr|CONDIT.SYS.ACTU.|it|COND.ATT.SISTEMA",
                                 blocks::statusBytes(22, {0, 1})})

DD_MENU_TABLE(flow_root_device_revisions,
              {"Revision #'s",
               {variable("universal_revision", {0}), variable("transmitter_revision", {0}),
                variable("software_revision", {0})}})

namespace {

// Current output 1: its assignment, its settings and simulation mode while
// assigned, its simulation value while simulating.
Entries currentOutput1() {
    return {"CURROUTPASSIGN1",
            when(current_outputs::assigned(1), concat({blocks::currentOutputSettings(1), {"CURROUTPSIMMODE1"}})),
            when(currentOutputSimulating(1), {"CURROUTPSIMVAL1"})};
}

// Units, local display, totalizers, current output 1, HART communication,
// process and system parameters, alarm handling.
Entries uploaded() {
    using namespace blocks;
    return concat({flowUnits(), furtherUnits(), arbitraryUnits(), displayBasics(), {"HMIPRIVATECODE"},
                   offlineLine(display::Main), offlineLine(display::MultMain), offlineLine(display::Add),
                   offlineLine(display::MultAdd), offlineLine(display::Info), offlineLine(display::MultInfo),
                   totalizerSettings(1), totalizerSettings(2), totalizerSettings(3), currentOutput1(), hartAddressing(),
                   lowFlowCutOff(), emptyPipeDetection(), referenceDensity(), systemParameters(), alarmHandling()});
}

}  // namespace

DD_MENU_TABLE(upload_variables, {"|en|Upload variables", uploaded()})

}  // namespace dd
