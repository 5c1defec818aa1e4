// The host side of a driver's DRIVERPARAMS page in the page tests: a window, the host's
// parameter edit (and code-page edit), and the record that hands them to the page, for a
// model name.
#pragma once
#include <QLineEdit>
#include <QWidget>
#include <cstring>
#include <string>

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

// The host with its code-page edit as well, both edits holding the texts the host starts with.
struct ParamsPageTextHost : ParamsPageHost {
  ParamsPageTextHost(const char* model, const char* text, const char* page = "0") : ParamsPageHost(model) {
    record.codePageText = DriverWindowWord<IDriverHostText>(&codePageText);
    parameters.setText(QString::fromLatin1(text));
    codePage.setText(QString::fromLatin1(page));
  }
  std::string Text() const { return parameters.text().toStdString(); }
  QLineEdit codePage;
  QtHostText codePageText{&codePage};
};
