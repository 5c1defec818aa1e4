// The option and information dialogs as the calls the barcode and two-dimensional pages
// are handed (`BarcodeDialogs`): each member has the signature of its call, opens its dialog
// modal over `parent` and changes what it is given only after OK.
#pragma once
#include <cstdint>
#include <string>

#include "designer/datadialogs/BarcodeDialogHooks.h"

namespace designer {

class DialogHost;

class BarcodeOptionDialogs {
 public:
  explicit BarcodeOptionDialogs(const DialogHost& host) : host_(host) {}

  bool AddOn(QWidget* parent, CLabel& label, std::u16string& fieldName) const;
  bool UpcAdvanced(QWidget* parent, tagLABEL_BARCODE& record) const;
  bool Codabar(QWidget* parent, std::uint8_t& options) const;
  bool Msi(QWidget* parent, std::uint8_t& options) const;
  bool DataBar(QWidget* parent, tagLABEL_BARCODE& record, bool humanReadable) const;
  void SymbolInfo(QWidget* parent, const SymbolInformation& symbol) const;

 private:
  const DialogHost& host_;
};

// Fills the add-on, UPC, Codabar, MSI, DataBar and symbol information calls; the host
// outlives the calls.
void AddBarcodeOptionDialogs(BarcodeDialogs& dialogs, const DialogHost& host);

}  // namespace designer
