// The driver's own dialogs: the service panel with its port choice and its calibration,
// serial-line and label-type dialogs, and the driver information. Each is made (composed
// and initialised, its name the language prefix + its template name) apart from being
// shown, so that tests drive the made dialog without a modal loop.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PrinterDrivers/drvautonics/RingSettings.h"

class DriverDialog;
class QWidget;
struct RingState;

// "SERVICE", "CALIBRATE", "COMSETUP", "LABELTYPE", "DRIVERINFO": the dialog, or null for
// another name. The service dialogs work on `record`.
std::unique_ptr<DriverDialog> RingMakeDialog(RingState& z, const std::string& name, RingServiceRecord* record,
                                             QWidget* parent);
// SELECTPORT over the engine's list of ports (duplicates once); OK stores the choice in
// the session's service port.
std::unique_ptr<DriverDialog> RingMakeSelectPort(RingState& z, const std::vector<std::string>& ports,
                                                 QWidget* parent);
// Shows a made dialog modally where there is a screen; its result, 0 without a screen.
int RingShowDialog(DriverDialog* dialog);

// Sub-code 41: the driver information, owned by the active window.
int RingShowDriverInfo(RingState& z);
// Sub-code 161: the service panel of the printers with a panel (the engine's ports of
// this driver, the choice among them, then the panel).
int RingServicePanel(RingState& z, void* owner);
