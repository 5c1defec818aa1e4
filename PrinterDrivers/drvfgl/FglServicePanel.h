// The RFID service panel: the card in the printer's encoder read and written by hand over the
// direct link, a grid of 16 sectors of 4 blocks (Mifare Classic) or 12 rows of 4 pages
// (Ultralight), key loads and the feed of the next card.
#pragma once
#include <QString>
#include <array>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class FglRfidCoder;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class FglServicePanel : public DriverDialog {
 public:
  enum Id : int {
    kQuit = 1, kAddress = 13064, kPresent = 13075, kUid = 13078, kFirstCell = 11000, kSector = 13066, kBlock = 13068,
    kKeyType = 13089, kKeyValue = 13090, kAuthenticated = 13096, kAuthenticate = 13091, kRead = 13073,
    kWrite = 13074, kReadAll = 13079, kFeed = 13080, kCut = 1006, kFirstRowLabel = 12089,
  };
  static constexpr int kRows = 16, kCells = 64;
  // `cardType` is the session's name of its card type; with `askPrinter` the printer's report
  // sets the card type the panel works with, else it treats the card as Mifare Classic.
  FglServicePanel(QWidget* parent, FglRfidCoder& coder, const QString& address, const QString& cardType,
                  bool askPrinter);

  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  bool Authenticated(int sector) const { return authenticated_[std::size_t(sector)]; }
  QLineEdit* Cell(int index) const;

 private:
  bool Ultralight() const;
  void Refresh();
  void Select(int cell);
  bool Selection(int* sector, int* block) const;
  QString KeyValue() const;
  void OnAuthenticate();
  void OnRead();
  void OnWrite();
  void OnReadAll();
  void OnFeed();
  void Message(int title, const QString& text);

  FglRfidCoder& coder_;
  QString address_, cardTypeText_;
  bool askPrinter_;
  int cardType_ = 0;  // Classic until the printer reports another
  std::array<bool, kRows> authenticated_{};
};
