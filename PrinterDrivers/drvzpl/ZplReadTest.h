// The RFID read-and-print test of the ZPL driver's RFID models (sub-code 199): its seven
// settings in "ZEBRA.INI" beside the module, the command block it sends, and its dialog.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
struct ZplSettings;

struct ZplReadTestSettings {
  int readTagId = 0;  // 1: the tag's unique id, 0: data blocks
  int fromBlock = 1;
  int noBlocks = 1;
  int xPos = 100, yPos = 100;  // dots
  int fontSize = 20;           // dots
  int noLabels = 1;
};

// Section "ReadTest"; a missing key takes its default, a value that is not a number the
// value the test falls back to.
ZplReadTestSettings ZplReadTestLoad(const std::filesystem::path& ini);
void ZplReadTestSave(const std::filesystem::path& ini, const ZplReadTestSettings& settings);
// The block "Read && Print" writes, with the format prefix and field separator of the
// settings and the printer's code of the tag type.
std::string ZplReadTestBlock(const ZplSettings& prefixes, const ZplReadTestSettings& settings, int tagType);

class ZplReadTestDialog : public DriverDialog {
 public:
  enum Id : int {
    kReadData = 1100,
    kReadId = 1101,
    kFromBlock = 1102,
    kNoBlocks = 1103,
    kXPos = 1104,
    kYPos = 1105,
    kFontSize = 1106,
    kPort = 1107,
    kNoLabels = 1108,
    kReadPrint = 1109,
    kQuit = 1110,
  };
  // Messages to the user (text, caption, error); the module shows message boxes.
  using Message = std::function<void(const QString& text, const QString& caption, bool error)>;

  ZplReadTestDialog(QWidget* owner, std::filesystem::path ini, const ZplSettings& prefixes, int tagType,
                    std::string port, Message message);
  // "Read && Print" is enabled only with a port and numbers where numbers are asked for.
  bool CanReadAndPrint() const;
  // OK stores the settings as Quit does.
  void accept() override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  bool Read(ZplReadTestSettings& out) const;  // false when a number is not one
  void Store();
  void ReadAndPrint();
  void Follow();

  std::filesystem::path ini_;
  const ZplSettings& prefixes_;
  int tagType_;
  std::string port_;
  Message message_;
  QRadioButton *data_, *id_;
  QLineEdit *from_, *blocks_, *x_, *y_, *font_, *portEdit_, *labels_;
  QPushButton *readPrint_, *quit_;
};
