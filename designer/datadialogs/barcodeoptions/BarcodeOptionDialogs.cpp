#include "designer/datadialogs/barcodeoptions/BarcodeOptionDialogs.h"

#include "designer/datadialogs/barcodeoptions/OptionDialogs.h"
#include "designer/datadialogs/barcodeoptions/SymbolInfoDialogs.h"

namespace designer {

bool BarcodeOptionDialogs::AddOn(QWidget* parent, CLabel& label, std::u16string& fieldName) const {
  CDlgAddOn dialog(label, fieldName, host_, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  fieldName = dialog.Name();
  return true;
}

bool BarcodeOptionDialogs::UpcAdvanced(QWidget* parent, tagLABEL_BARCODE& record) const {
  CDlgAdvanced dialog(record, host_, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Store(record);
  return true;
}

bool BarcodeOptionDialogs::Codabar(QWidget* parent, std::uint8_t& options) const {
  CDlgCodabarAdvanced dialog(options, host_, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  options = dialog.Options();
  return true;
}

bool BarcodeOptionDialogs::Msi(QWidget* parent, std::uint8_t& options) const {
  CDlgMsiAdvanced dialog(options, host_, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  options = dialog.Options();
  return true;
}

bool BarcodeOptionDialogs::DataBar(QWidget* parent, tagLABEL_BARCODE& record, bool humanReadable) const {
  CDlgRSSAdvanced dialog(record, humanReadable, host_, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Store(record);
  return true;
}

void BarcodeOptionDialogs::SymbolInfo(QWidget* parent, const SymbolInformation& symbol) const {
  using Kind = SymbolInformation::Kind;
  switch (symbol.kind) {
    case Kind::kCodablock: {
      CDlgCodablockParams dialog(symbol, host_, parent);
      dialog.exec();
      break;
    }
    case Kind::kPdf417: {
      CDlgPDFParams dialog(symbol, host_, parent);
      dialog.exec();
      break;
    }
    case Kind::kQrCode: {
      CDlgQRCodeParams dialog(symbol, host_, parent);
      dialog.exec();
      break;
    }
  }
}

void AddBarcodeOptionDialogs(BarcodeDialogs& dialogs, const DialogHost& host) {
  const BarcodeOptionDialogs d(host);
  dialogs.addOn = [d](QWidget* p, CLabel& label, std::u16string& name) { return d.AddOn(p, label, name); };
  dialogs.upcAdvanced = [d](QWidget* p, tagLABEL_BARCODE& record) { return d.UpcAdvanced(p, record); };
  dialogs.codabar = [d](QWidget* p, std::uint8_t& options) { return d.Codabar(p, options); };
  dialogs.msi = [d](QWidget* p, std::uint8_t& options) { return d.Msi(p, options); };
  dialogs.dataBar = [d](QWidget* p, tagLABEL_BARCODE& record, bool humanReadable) {
    return d.DataBar(p, record, humanReadable);
  };
  dialogs.symbolInformation = [d](QWidget* p, const SymbolInformation& symbol) { d.SymbolInfo(p, symbol); };
}

}  // namespace designer
