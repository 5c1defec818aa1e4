// The RFID service panel (RFIDSERVICEPANEL): the printer's RFID settings read, new ones
// written, a tag read, the coding position calibrated and the tag counters cleared, each
// command on a port opened for it and closed after it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

struct PORT_RECORD;

struct BixPanelSettings {
  int retries = 3, labelRetries = 2, power = 15;  // of the label's RFID record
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
  void ReadSettings();
  void ReadTag();
  std::string portName_;
  bool readable_;
  int factor_;
  BixPanelSettings settings_;
  Opener open_;
  std::optional<int> copied_;
};
