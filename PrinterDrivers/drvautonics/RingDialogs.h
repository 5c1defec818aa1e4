// The driver's own dialogs: the service panel with its port choice and its calibration,
// serial-line and label-type dialogs, and the driver information. Each is made (composed
// and initialised, its name the language prefix + its template name) apart from being
// shown, so that tests drive the made dialog without a modal loop. They need Qt Widgets and
// live in the dialogs module RingDialogs.so, which the driver loads when one is first shown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PrinterDrivers/drvautonics/RingSettings.h"
#include "PrinterDrivers/framework/PrnIO.h"

class DriverDialog;
class QWidget;
struct PRNIO_DRIVERPARAMS;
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
int RingDriverInfoDialog(RingState& z);
// Sub-code 161: the service panel of the printers with a panel (the engine's ports of
// this driver, the choice among them, then the panel).
int RingServicePanelDialog(RingState& z, void* owner);
// Sub-code 162 in the module: the page made, refreshed or closed, and dropped.
PrnWord RingPagesRequest(RingState& z, const PRNIO_DRIVERPARAMS* record);
void RingPagesDrop(RingState& z);
// The printer reset's wait with its progress window.
void RingDelayWindowWait(const RingState& z, int steps, unsigned stepMs);

// The module's entry points.
namespace ringdialogs {
inline constexpr const char* kModule = "RingDialogs.so";
using UseSettingsFolder = void (*)(const char* folder);
using PagesRequest = PrnWord (*)(RingState& z, const PRNIO_DRIVERPARAMS* record);
using DriverInfo = int (*)(RingState& z);
using ServicePanel = int (*)(RingState& z, void* owner);
using Wait = void (*)(const RingState& z, int steps, unsigned stepMs);
}  // namespace ringdialogs
