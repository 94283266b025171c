// The variables the host framework knows by name (prefix __XLQ__) and the
// device status of the header. Local to the description, no validity.
#include "items/identity/family.h"

namespace dd {

using namespace form;

namespace {

// Lines within each language are separated by CR LF; only English and German texts are given.
const char* const refreshOnConnectHelp =
    "Sets the behavior for the connect.\r\n"
    "If refresh is switched off, data that was loaded from the device in a previous session is not loaded from the "
    "device again. Update of the data is then dependend only from the refresh intervalls.\r\n"
    "If refresh is switched on, all data will be loaded from the device."
    "|de|Legt das Verhalten während eines Verbindungsaufbaus fest.\r\n"
    "Wird die Aktualisierung ausgeschaltet, werden die zuletzt gelesenen Daten weiter verwendet. Die Aktualiserung "
    "der Daten ist dann abhängig von der Einstellung der Aktualisierungsintervalle.\r\n"
    "Wird die Aktualisierung eingeschaltet, werden alle benötigten Daten direkt vom Gerät neu geladen.";

// Shared by header_state and header_status, so both variables show the same label.
const char* const deviceStatusLabel = "Device status|de|Gerätestatus";
// Entry 0 of both interval lists below.
const char* const noRefresh = "No Refresh|de|keine Aktualisierung";

// The host's last communication with the device succeeded; the header shows no error.
const Condition lastCommunicationGood = eq("__XLQ__LASTCOMMUNICATIONSTATUS", 0);
// header_status tests lastCommunicationGood first and checks this condition only when that one
// holds.
const Condition headerClear = eq("header_state", 0);

// A configurable refresh setting of the host: label, help, class 12, its entries.
Ref<IHostVariable> refreshSetting(Var v, const char* label, const char* help, int16_t size, const Entries& entries) {
    v.label(label);
    v.help(help);
    v.classFlags({12});
    // size goes straight into the Enumerated type: 1 for the on-connect and dynamic lists, 2 for
    // the static list, whose values reach 3600 and so do not fit in one unsigned byte.
    v.type(Enumerated{.size = size, .entries = entries});
    return v.done();
}

// A plain integer status: label, class 12, a new INTEGER type of one byte.
Ref<IHostVariable> statusValue(Var v, const char* label) {
    v.label(label);
    v.classFlags({12});
    // One byte, so the status values must stay within a single byte.
    v.type(Integer{.size = 1});
    return v.done();
}

// 1 refreshes the data set on connect, 0 keeps the data from the previous session; 1 is listed
// first.
const Entries refreshOnConnect = {{1, "Refresh Data Set|de|Datensatz Aktualisieren"},
                                  {0, "No Refresh|de|keine Aktualisierung "}};
// Values are seconds, as the labels read: 120 is after 2 min, up to 3600 for 60 min.
const Entries staticRefreshIntervals = {
    {0, noRefresh},
    {120, "after 2 min|de|nach 2 Min."},
    {300, "after 5 min|de|nach 5 Min."},
    {600, "after 10 min|de|nach 10 Min."},
    {1200, "after 20 min|de|nach 20 Min."},
    {1800, "after 30 min|de|nach 30 Min."},
    {3600, "after 60 min|de|nach 60 Min."},
};
// Also seconds, 5 to 60, all within one byte, matching the size 1 passed for __XLQ__DynAvailTime.
const Entries dynamicRefreshIntervals = {
    {0, noRefresh},
    {5, "after 5 sec|de|nach 5 Sek."},
    {10, "after 10 sec|de|nach 10 Sek."},
    {20, "after 20 sec|de|nach 20 Sek."},
    {30, "after 30 sec|de|nach 30 Sek."},
    {60, "after 60 sec|de|nach 60 Sek."},
};

}  // namespace

Ref<IHostVariable> VarAttrs___XLQ__InterfaceVersion(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                    Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.label("Interface Version");
    v.classFlags({12});
    // No size is given, and unlike __XLQ__PatchRev no read-only setting, so handling is left as
    // Obj carries it.
    v.type(Enumerated{.entries = {{252, "unknown"}, {0, "Trelvane IDL"}, {1, "FDT 1.2"}}});
    return v.done();
}
// Obj goes back unchanged; this variable has no validity condition.
Ref<IHostVariable> VarValidity___XLQ__InterfaceVersion(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

// The arguments after family::noValidity reach refreshSetting in order as label, help, size and
// entries; noValidity receives them too and ignores them.
DD_FAMILY_VARIABLE(__XLQ__RefreshOnConnect, refreshSetting, family::noValidity,
                   "Refresh on Connect|de|Aktualisierung beim Verbindungsaufbau", refreshOnConnectHelp, 1,
                   refreshOnConnect)
DD_FAMILY_VARIABLE(__XLQ__StaticAvailTime, refreshSetting, family::noValidity,
                   "Static Parameter Refresh|de|Aktualisierung statischer Parameter",
                   "timer interval for refresh of static parameters|de|Zeitintervall für die Aktualisierung "
                   "statischer Parameter",
                   2, staticRefreshIntervals)
DD_FAMILY_VARIABLE(__XLQ__DynAvailTime, refreshSetting, family::noValidity,
                   "Dynamic Parameter Refresh|de|Aktualisierung dynamischer Parameter",
                   "timer interval for refresh of dynamic parameters|de|Zeitintervall für die Aktualisierung "
                   "dynamischer Parameter",
                   1, dynamicRefreshIntervals)

DD_FAMILY_VARIABLE(__XLQ__LASTCOMMUNICATIONSTATUS, statusValue, family::noValidity, "Last Communication Status")
DD_FAMILY_VARIABLE(header_state, statusValue, family::noValidity, deviceStatusLabel)

// The type comes before the class, then read only.
Ref<IHostVariable> VarAttrs___XLQ__PatchRev(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                            Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.label("Patch Rev.");
    // A single entry, 0 shown as P1.
    v.type(Enumerated{.entries = {{0, "P1"}}});
    v.classFlags({12});
    v.readOnly();
    return v.done();
}
Ref<IHostVariable> VarValidity___XLQ__PatchRev(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

// Handling: while the last communication succeeded, write only when the
// header state is 0 and read only otherwise; after a failed communication
// read and write, without reading the header state.
Ref<IHostVariable> VarAttrs_header_status(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                          Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.label(deviceStatusLabel);
    v.classFlags({12});
    v.type(Enumerated{.entries = {{0, "System OK"}, {1, "Errors, see menu Diagnosis|de|Fehler, siehe Menü Diagnose"}}});
    // Handling is cleared first, so only the flags set below apply, whatever Obj carried before.
    v.clearHandling();
    // Worked cases: status 0 with header 0 gives Write alone, status 0 with header 1 gives Read
    // alone, and any nonzero status gives both Read and Write.
    if (v.holds(lastCommunicationGood)) {
        v.setHandling(v.holds(headerClear) ? host::HandlingFlag::Write : host::HandlingFlag::Read);
    } else {
        // setHandling returns the Var, which lets the two calls chain, giving Read and then Write.
        v.setHandling(host::HandlingFlag::Read).setHandling(host::HandlingFlag::Write);
    }
    return v.done();
}
// Obj goes back unchanged; the handling decided in VarAttrs_header_status is the only condition
// this variable uses.
Ref<IHostVariable> VarValidity_header_status(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

}  // namespace dd
