// The host side of a driver's DRIVERPARAMS page in the page tests: a window, the host's
// parameter edit, and the record that hands both to the page, for a model name.
#pragma once
#include <QLineEdit>
#include <QWidget>
#include <cstring>

#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

// First base: the application exists before the host's widgets.
struct ParamsPageTestApp {
  ParamsPageTestApp() { EnsureDialogTestApp(); }
};

struct ParamsPageHost : ParamsPageTestApp {
  explicit ParamsPageHost(const char* model) {
    record.size = kDriverParamsSize;
    std::strncpy(record.model, model, sizeof record.model - 1);
    record.parent = ToPrnWord(&window);
    record.parameterText = DriverWindowWord<IDriverHostText>(&parameterText);
  }
  QWidget window;
  QLineEdit parameters;
  QtHostText parameterText{&parameters};
  PRNIO_DRIVERPARAMS record{};
};
