// The engine's binding of the QR Code plug-in QuickRespEnc: bound at start-up with its
// three entry points, or not at all.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/module/Module.h"

class CQRCode {
 public:
  void* QRCodeInit(const std::filesystem::path& modulePath);
  void QRCodeExit();
  int OkLoaded() const { return module_ != nullptr; }

 private:
  std::unique_ptr<plat::BoundModule> module_;
};
