// The RFID service panel (RFIDSERVICEPANEL): the printer's RFID settings read, new ones
// written, a tag read, the coding position calibrated and the tag counters cleared, each
// command on a port opened for it and closed after it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <QPointer>

#include "PrinterDrivers/drvbixolon/BixRfidService.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

struct PORT_RECORD;

struct BixPanelSettings {
  int retries = 3, labelRetries = 2, power = 15;  // of the label's RFID record
};

// The wait dialog (WAITFINISHED), modeless over the panel while the printer works; its
// Cancel stops the reading at the next byte.
class BixWaitDialog : public DriverDialog {
 public:
  enum Id : int { kCancel = 2 };
  BixWaitDialog(QWidget* owner, volatile bool* cancel);

 protected:
  void OnCommand(int id, int notify) override;
  void reject() override { OnCommand(kCancel, kNotifyClicked); }

 private:
  volatile bool* cancel_;
};

class BixServicePanel : public DriverDialog {
 public:
  enum Id : int {
    kQuit = 1, kCalibrate = 1603, kReadSettings = 1604, kReadTag = 1605, kClearCounters = 1606,
    kWriteOnLabel = 1610, kCopyPosition = 1611, kList = 1612, kWriteSettings = 1613, kNoAnswer = 1614,
  };
  // `open` opens the printer's port under a document name (null when it does not open).
  using Opener = std::function<PORT_RECORD*(const char* document)>;
  BixServicePanel(QWidget* parent, std::string portName, bool readable, int factor, BixPanelSettings settings,
                  Opener open);
  // The coding position in label units that Quit copied, when it did.
  std::optional<int> CopiedPosition() const { return copied_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  bool Confirm(const char* id, int text, int detail);
  PORT_RECORD* Open(const char* document);
  void Command(int id);
  void ShowWait();
  void EndWait();
  // A reader of the port that keeps the screen going while it waits, stopped by Cancel.
  BixRfidReader Reader(PORT_RECORD* port);
  void ReadSettings();
  void ReadTag();
  std::string portName_;
  bool readable_;
  int factor_;
  BixPanelSettings settings_;
  Opener open_;
  std::optional<int> copied_;
  QPointer<BixWaitDialog> wait_;
  volatile bool cancel_ = false;
  bool busy_ = false;  // a command runs: the screen's events go on meanwhile
};
