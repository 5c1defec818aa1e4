// The card driver's DRIVERPARAMS page (the option words edited in the host's text), its
// SERVICE dialog and its card reader test dialog.
#pragma once
#include <functional>
#include <string>

#include "PrinterDrivers/drvcardprint/CardOptions.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct RfidEncoderHandle;

class CardParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kLockLabel = 1026, kLock = 1027, kRibbonLabel = 1024, kRibbon = 1015, kColourLabel = 1034, kColour = 1035,
    kDoubleSided = 1025, kRfid = 1020, kRfidGroup = 1019, kExpansion = 1021, kBatch = 1032, kSwapReader = 1022,
    kMagGroup = 1028, kLowCoercivity = 1029, kHighCoercivity = 1030, kPebbleV4 = 1031, kEjectLabel = 1037,
    kEject = 1038,
  };
  // `parsed` takes each text the page reads or writes, model word first (into the session).
  CardParamsPage(const PRNIO_DRIVERPARAMS& record, std::function<void(const std::string& text)> parsed);
  void Refresh() override { Show(); }
  bool HidesHostWindows() const override { return false; }
  // The controls from the host's text (an empty one becomes "c0 br mad" there).
  void Show();
  // The option words from the controls, written into the host's text.
  void Build();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  QCheckBox* Check(int id) const;
  std::function<void(const std::string&)> parsed_;
  QComboBox *lock_, *ribbon_, *colour_, *eject_;
  QLabel *colourLabel_, *ejectLabel_;
  QGroupBox *rfidGroup_;
};

class CardServiceDialog : public DriverDialog {
 public:
  enum Id : int { kSoftwareReset = 1005, kBusyOnError = 1006, kNoBusyOnError = 1007, kQuit = 2 };
  // `send` writes one command to the printer's port; true when it went.
  CardServiceDialog(QWidget* parent, const std::string& port, std::function<bool(const std::string&)> send);

 protected:
  void OnCommand(int id, int notify) override;

 private:
  std::function<bool(const std::string&)> send_;
};

// Readers listed, one opened, a card watched for with its type and id, one block read with a
// typed key A: over the card encoder.
class CardReaderDialog : public DriverDialog {
 public:
  enum Id : int { kReaders = 3001, kOpen = 3002, kWatch = 3003, kType = 3004, kId = 3005, kSector = 3006,
                  kBlock = 3007, kKey = 3008, kRead = 3009, kBlockText = 3010 };
  explicit CardReaderDialog(QWidget* parent);
  ~CardReaderDialog() override;
  int Readers() const;
  // One look for a card (the watch button looks until a card comes or it is pressed again).
  bool LookForCard();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  RfidEncoderHandle* encoder_ = nullptr;
  QComboBox* readers_;
  QLineEdit *type_, *id_, *sector_, *block_, *key_, *blockText_;
};
