// Methods about the device's own status: the reset of its
// configuration-changed flag (command 38), and the header status the host
// shows for the device.
#include "items/methods/frame.h"

namespace dd {

using methods::Frame;

namespace {

constexpr int16_t ResetConfigurationChangeFlag = 38;

// Every device status bit but 64, configuration changed.
constexpr int32_t FaultBits = 191;

void resetConfigChangeFlag(Frame& f) { f.sendCommand(ResetConfigurationChangeFlag); }

// Also shows the meaning of a response code other than 0.
void resetConfigChangeFlagWithStatus(Frame& f) {
    f.handling(methods::resetHandling);
    f.sendWithStatus(ResetConfigurationChangeFlag);
    if (f.status().GetAt(0) == 0) return;
    f.displayResponseStatus(ResetConfigurationChangeFlag, f.status().GetAt(0));
}

// header_state, and its enumerated copy header_status: 1 when the device
// reports a fault or the last communication failed, else 0.
void headerStatusUpdate(Frame& f) {
    const int32_t deviceStatus = f.builtins().GetIntValue2("device_status");
    f.builtins().AssignInt2("header_state", 0);
    if ((deviceStatus & FaultBits) != 0)
        f.builtins().AssignInt2("header_state", 1);
    else if (f.builtins().GetIntValue2("__XLQ__LASTCOMMUNICATIONSTATUS") != 0)
        f.builtins().AssignInt2("header_state", 1);
    f.builtins().AssignVar("header_status", "header_state");
    f.builtins().SaveValues();
}

}  // namespace

DD_METHOD_BODY(reset_config_change_flag, methods::noLocals, resetConfigChangeFlag)
DD_METHOD_BODY(__XLQ__ResetCCFMethod, methods::statusLocal, resetConfigChangeFlagWithStatus)
DD_METHOD_BODY(header_status_update, methods::noLocals, headerStatusUpdate)

}  // namespace dd
