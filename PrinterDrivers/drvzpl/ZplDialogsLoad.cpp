// The driver's side of its dialogs: each call loads ZplDialogs.so from the driver's folder
// when it is first needed, and only where a host with a screen can show something.
#include "PrinterDrivers/drvzpl/ZplDialogs.h"
#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {

template <class F>
F Entry(const char* name) {
  return reinterpret_cast<F>(DriverDialogsEntry(zpldialogs::kModule, name));
}

}  // namespace

PrnWord ZplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  const auto request = Entry<zpldialogs::PagesRequest>("ZplDialogs_PagesRequest");
  return request ? request(s, record, ZplInkjetMode()) : 0;
}

void ZplDropParamsPage(ZplState& z) {
  if (!z.paramsHolder) return;
  if (const auto drop = reinterpret_cast<zpldialogs::PagesDrop>(
          LoadedDriverDialogsEntry(zpldialogs::kModule, "ZplDialogs_PagesDrop")))
    drop(z);
}

PrnWord ZplRunReadTest(ZplState& z, const PRNIO_READTEST* record) {
  if (!record || !DriverHasScreen()) return 0;
  const auto run = Entry<zpldialogs::ReadTest>("ZplDialogs_ReadTest");
  // the test's settings are kept beside the driver
  const std::string ini = (DriverModuleFile().parent_path() / "ZEBRA.INI").string();
  return run ? run(z.settings, *record, ini.c_str()) : 0;
}

bool ZplShowHostWindow(PrnWord window) {
  const auto show = Entry<zpldialogs::ShowWindow>("ZplDialogs_ShowWindow");
  if (!show) return false;
  show(window);
  return true;
}

void ZplReductionBox(ZplReduction result) {
  if (result != ZplReduction::NoPictureMemory && result != ZplReduction::DitherFailed) return;
  if (!DriverHasScreen()) return;
  if (const auto box = Entry<zpldialogs::ReductionBox>("ZplDialogs_ReductionBox")) box(static_cast<int>(result));
}
