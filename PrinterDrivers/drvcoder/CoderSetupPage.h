// PS_SETUP, the sheet's Configuration page, and the dialogs it opens: the print delay
// (SETDELAY), the coder's password (CHANGEPASSWORD, behind the service credential asked
// again) and the date format (DATEFORMAT).
#pragma once
#include "PrinterDrivers/drvcoder/CoderServiceSheet.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class CoderSetupPage : public DriverDialog {
 public:
  enum Id : int {
    kStatusLine = 1199,
    kPrintHead = 1200,
    kMinMax = 1221,
    kChangePassword = 1224,
    kResistance = 1237,
    kOrientation = 1240,
    kSetDelay = 1242,
    kPrintSignal = 1243,
    kDateFormat = 1244,
  };
  CoderSetupPage(QWidget* parent, CoderSheetState& state);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  CoderSheetState& state_;
  QLabel* status_;
};

class CoderSetDelayDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kDelay = 1360 };
  CoderSetDelayDialog(QWidget* parent, CoderServiceLink& link);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  CoderServiceLink& link_;
  QLineEdit* delay_;
  QPushButton* ok_;
};

// MINMAX: the coder's own limits of resistance (TT53 class or extended status), speed and
// density, each checked against the range of the coder's class before anything is sent.
class CoderMinMaxDialog : public DriverDialog {
 public:
  enum Id : int {
    kOk = 1,
    kCancel = 2,
    kResistanceMin = 1280,
    kResistanceMax = 1281,
    kSpeedMin = 1282,
    kSpeedMax = 1283,
    kDensityMin = 1284,
    kDensityMax = 1285,
    kResistanceLabel = 1303,
  };
  CoderMinMaxDialog(QWidget* parent, CoderServiceLink& link);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  bool WithResistance() const;
  CoderServiceLink& link_;
};

class CoderChangePasswordDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kOld = 1420, kNew = 1421, kRepeat = 1422 };
  CoderChangePasswordDialog(QWidget* parent, CoderServiceLink& link);

 protected:
  void OnCommand(int id, int notify) override;

 private:
  CoderServiceLink& link_;
  QLineEdit *old_, *new_, *repeat_;
};

// FORMATORIENTATION: how the coder turns its formats, one of four buttons.
class CoderOrientationDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kFirst = 1330 };  // 1330 to 1333
  CoderOrientationDialog(QWidget* parent, CoderServiceLink& link);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  CoderServiceLink& link_;
};

// PRINTSIGNAL: the coder's print-signal buffer on or off, and the edge it detects on
// continuous-motion coders and those with extended status.
class CoderPrintSignalDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kOn = 1370, kOff = 1371, kFalling = 1372, kRising = 1373 };
  CoderPrintSignalDialog(QWidget* parent, CoderServiceLink& link);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  bool WithEdge() const;
  CoderServiceLink& link_;
};

class CoderDateFormatDialog : public DriverDialog {
 public:
  enum Id : int {
    kOk = 1,
    kCancel = 2,
    kFirstMonth = 1227,  // 1227 to 1230: month types 1 to 4
    kFirstOrder = 1207,  // 1207 to 1209: date orders 0 to 2
    kJulian = 1230,
    kYearGroup = 1231,
    kTwoDigitYear = 1232,
    kFourDigitYear = 1233,
  };
  CoderDateFormatDialog(QWidget* parent, CoderServiceLink& link);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  int Checked(int first, int count, int fallback) const;
  CoderServiceLink& link_;
};
