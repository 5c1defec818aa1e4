// The EPL driver's dialogs, built in code: the options page the host embeds (sub-code 162),
// the barcode verifier's options it opens, and the service dialog (sub-code 161). Each only
// copies values to and from its controls; the rules are EplOptionsForm's.
#pragma once
#include <QString>
#include <functional>
#include <string>

#include "PrinterDrivers/drvepl/EplOptionsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class EplParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kOptimize = 2012, kDirectThermal = 2013, kNoFormat = 2014, kNoSensor = 2015, kTearOff = 2016,
    kNoLength = 2018, kPitch = 2020, kPitchEdit = 2021, kMonochrome = 2022, kNoNonEmbedded = 2023,
    kDirectGraphics = 2024, kClock = 2025, kCutter = 2027, kBackfeed = 2028, kNoMemory = 2030, kFlash = 2031,
    kMemory = 2033, kCountry = 2036, kLevel = 2039, kChange = 2040, kOptions = 2042, kPlus = 2045,
    kHeadWidth = 2046, kCodePage = 2049,
  };
  explicit EplParamsPage(const PRNIO_DRIVERPARAMS& record);
  void Refresh() override { Show(); }
  bool HidesHostWindows() const override { return false; }
  // Reads the host's text (an empty one becomes "nv" there) and sets the controls from it.
  void Show();
  // The verifier dialog, run modally; a test may answer it in place of a user.
  std::function<int(class EplVerifierDialog&)> runVerifier;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  EplPageValues Values() const;
  void SetValues(const EplPageValues& v);
  QCheckBox* Check(int id) const;
  QComboBox *pitch_, *memory_, *country_, *headWidth_, *codePage_;
  QLineEdit *pitchEdit_, *level_, *options_;
};

class EplVerifierDialog : public DriverDialog {
 public:
  enum Id : int {
    kEnable = 2049, kWarnings = 2051, kRejects = 2052, kGrade = 2054, kConsecutive = 2056, kTimer = 2059,
    kVoids = 2061, kStandard = 2063, kDataMatch = 2064, kStatus = 2065, kOk = 1, kCancel = 2,
  };
  EplVerifierDialog(QWidget* parent, std::string level, std::string options);
  // The texts after OK, without their leading letters.
  const std::string& Level() const { return level_; }
  const std::string& Options() const { return options_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  EplVerifierValues Values() const;
  void Enable();
  std::string level_, options_;
};

class EplServiceDialog : public DriverDialog {
 public:
  enum Id : int { kPosition = 2008, kSetPosition = 2007, kCalibrate = 2010, kQuit = 1 };
  // `send` writes a command to the printer's port; false when the port does not open.
  EplServiceDialog(QWidget* parent, int positionTenths, int factor, std::function<bool(const std::string&)> send);
  int Position() const { return position_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  void Send(const std::string& command);
  int position_, factor_;
  std::function<bool(const std::string&)> send_;
};
