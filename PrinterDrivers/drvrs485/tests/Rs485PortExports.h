// The labeller driver's port exports as a program that holds a labeller port binds them:
// the module loaded by file, a session of its own, PortOpen ... PortWrite by name.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "PrinterDrivers/framework/PrnIO.h"
#include "platform/module/Module.h"

class Rs485PortExports {
 public:
  using Open = PrnWord (*)(PrnWord owner, const char* text, PrnWord value, void* session);
  using Close = PrnWord (*)(PrnWord owner, void* session);
  using Ready = PrnWord (*)(PrnWord owner, void* session);
  using Read = PrnWord (*)(PrnWord owner, char* buffer, PrnWord length, void* session);
  using Write = PrnWord (*)(PrnWord owner, const char* data, PrnWord length, void* session);
  using Info = PrnWord (*)(PrnWord owner, void* session);

  explicit Rs485PortExports(const std::filesystem::path& driverFile) : module_(plat::Module::Open(driverFile)) {
    if (!module_) return;
    if (auto start = module_->Get<int (*)()>("DriverModuleStart")) start();
    io_ = module_->Get<PrnIOfunctionProc>(kPrnIOfunctionName);
    open = module_->Get<Open>("PortOpen");
    close = module_->Get<Close>("PortClose");
    ready = module_->Get<Ready>("PortReady");
    read = module_->Get<Read>("PortRead");
    write = module_->Get<Write>("PortWrite");
    modelInfo = module_->Get<Info>("fnModelInfo");
    driverInfo = module_->Get<Info>("fnDriverInfo");
    countryInfo = module_->Get<Info>("fnCountryInfo");
    if (!io_) return;
    PRNIO_BLOCK b;
    b.code = PRNIO_OpenSession;
    io_(&b);
    session = reinterpret_cast<void*>(b.session);
  }
  ~Rs485PortExports() {
    if (!io_ || !session) return;
    PRNIO_BLOCK b;
    b.code = PRNIO_CloseSession;
    b.session = reinterpret_cast<PrnWord>(session);
    io_(&b);
  }
  bool Loaded() const { return session && open && close && ready && read && write; }
  // A printer function of this session, as the program calls it through the block entry.
  PrnWord Function(int subCode, PrnWord parameter) {
    PRNIO_BLOCK b;
    b.session = reinterpret_cast<PrnWord>(session);
    b.code = PRNIO_GetPrinterName;
    b.arg[0] = parameter;
    b.arg[1] = subCode;
    return io_(&b);
  }

  void* session = nullptr;
  Open open = nullptr;
  Close close = nullptr;
  Ready ready = nullptr;
  Read read = nullptr;
  Write write = nullptr;
  Info modelInfo = nullptr, driverInfo = nullptr, countryInfo = nullptr;

 private:
  std::unique_ptr<plat::Module> module_;
  PrnIOfunctionProc io_ = nullptr;
};
