#include "engine/label/barcode/SymbolQRCode.h"

#include "engine/label/barcode/SymbolModules.h"

void* CQRCode::QRCodeInit(const std::filesystem::path& modulePath) {
  module_ = symbols::BindModule(modulePath, {"QrCode_Encode", "QrCode_SplitDataIntoBlocks", "QRCode_SetVersionAndParams"});
  return module_ ? module_->module.get() : nullptr;
}

void CQRCode::QRCodeExit() { module_.reset(); }
