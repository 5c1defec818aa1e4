// The coder's service sheet: the access gate (SYSPASSWORD), then a tabbed dialog of pages
// that read the coder's settings and change them with service commands over the link.
#pragma once
#include <QDialog>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

#include "PrinterDrivers/drvcoder/CoderAccess.h"
#include "PrinterDrivers/drvcoder/CoderServiceLink.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
namespace plat {
class Module;
}

// SYSPASSWORD: the typed text, masked; `strict` asks for the service credential only.
class CoderPasswordDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kPassword = 1270, kLabel = 1395 };
  CoderPasswordDialog(QWidget* parent, CoderAccess& access, bool strict);

 protected:
  void OnCommand(int id, int notify) override;

 private:
  CoderAccess& access_;
  bool strict_;
  QLineEdit* password_;
};

// The state the pages share while the sheet is open.
struct CoderSheetState {
  CoderServiceLink& link;
  CoderAccess access;
  QString statusLine;
};

// PS_PARAMETERS: the printer's type, speed, density and print count; density and speed set;
// the port set-up of a COM port through the PortWizard module.
class CoderParametersPage : public DriverDialog {
 public:
  enum Id : int {
    kStatusLine = 1199,
    kSpeed = 1201,
    kDensity = 1202,
    kDensityUnit = 1203,
    kSetDensity = 1204,
    kSetSpeed = 1205,
    kStatus = 1210,
    kResetCount = 1222,
    kSetClock = 1223,
    kPrinterTime = 1501,
    kGetClock = 1504,
    kPrintCount = 1234,
    kPortSetup = 1252,
    kPcTime = 1502,
    kClockLine = 1211,
  };
  CoderParametersPage(QWidget* parent, CoderSheetState& state);
  ~CoderParametersPage() override;
  // 1 when the module's entry point is there.
  bool PortWizardFound() const { return changeSettings_ != nullptr; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  void ReadCoder();
  void ShowValues();
  void SetDensity();
  void SetSpeed();
  void PortSetup();
  void FlipDensityUnit();
  void ResetCount();
  void SetClock();
  void GetClock();
  void ShowStatus();
  void UpdatePortSetup();

  CoderSheetState& state_;
  QLabel *status_, *pcTime_, *printCount_, *printerTime_, *clockLine_;
  QTimer* clock_;
  QLineEdit *speed_, *density_;
  QPushButton *densityUnit_, *setDensity_, *setSpeed_, *portSetup_;
  std::unique_ptr<plat::Module> portWizard_;
  void* changeSettings_ = nullptr;  // ComSetup_ChangeSettings while the module is loaded
  bool percent_ = false;            // the density shown in percent of its range
};

// PS_LANGUAGE: the coder's language, one of seven buttons.
class CoderLanguagePage : public DriverDialog {
 public:
  enum Id : int { kFirstLanguage = 1212, kLastLanguage = 1218, kSend = 1206, kStatusLine = 1199 };
  CoderLanguagePage(QWidget* parent, CoderSheetState& state);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  CoderSheetState& state_;
  QLabel* status_;
};

class CoderServiceSheet : public QDialog {
 public:
  CoderServiceSheet(QWidget* parent, CoderSheetState& state);
  QTabWidget* Tabs() const { return tabs_; }

 private:
  QTabWidget* tabs_;
};

// The password, then the sheet; false when the password was refused.
bool RunCoderServiceSheet(QWidget* owner, CoderServiceLink& link, std::optional<std::filesystem::path> gateFile);
