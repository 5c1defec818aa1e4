// The control panel's service buttons in the dialogs module: the TrueType fonts dialog here,
// the rest through the driver, with the panel greyed and the wait cursor during the reset.
#pragma once

#include "PrinterDrivers/drvrs485/Rs485InfoDialogs.h"

class QDialog;
struct Rs485State;

void Rs485Dialogs_PanelButton(Rs485State& z, int id, QDialog& panel, const Rs485Words& words);
