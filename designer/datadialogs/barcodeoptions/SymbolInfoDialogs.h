// The information dialogs of the Codablock, PDF417 and QR Code pages: the laid-out symbol's
// size in the label's unit, the PDF417 code word counts and the encoded data. They only show.
#pragma once
#include <QDialog>

#include <string>

#include "designer/datadialogs/BarcodeDialogHooks.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace designer {

class DialogHost;

// Puts a symbol's data on the control as a structured message to read (empty when no
// message can be made of it).
void ShowStructuredDataText(QWidget* window, int controlId, const std::u16string& data);

// What the three dialogs share: width and height with their unit, the data, OK.
class CDlgSymbolParams : public QDialog {
 public:
  QLineEdit* Width() const { return width_; }
  QLineEdit* Height() const { return height_; }
  QLabel* Unit() const { return unit_; }
  QPlainTextEdit* Data() const { return data_; }

 protected:
  CDlgSymbolParams(int dialogId, int caption, const SymbolInformation& symbol, const DialogHost& host, QWidget* parent);
  void AddCounts(const SymbolInformation::Pdf417Counts& counts, const DialogHost& host);

 private:
  QLineEdit* width_;
  QLineEdit* height_;
  QLabel* unit_;
  QPlainTextEdit* data_;
};

// Template 382.
class CDlgCodablockParams : public CDlgSymbolParams {
 public:
  CDlgCodablockParams(const SymbolInformation& symbol, const DialogHost& host, QWidget* parent = nullptr);
};

// Template 385: with the code word, checksum word, dummy word and column symbol counts.
class CDlgPDFParams : public CDlgSymbolParams {
 public:
  CDlgPDFParams(const SymbolInformation& symbol, const DialogHost& host, QWidget* parent = nullptr);
};

// Template 387.
class CDlgQRCodeParams : public CDlgSymbolParams {
 public:
  CDlgQRCodeParams(const SymbolInformation& symbol, const DialogHost& host, QWidget* parent = nullptr);
};

}  // namespace designer
