// Loading the driver a label or a file asks for, when it is not the one loaded.
#include "engine/core/util/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/Label.h"
#include "engine/label/LabelDriver.h"

namespace {
constexpr int kNameChars = 260;
}  // namespace

int CLabel::LoadPrinterDriverIfNeeded(char16_t* loadedName, const char16_t* wantedDriver,
                                      const char16_t* driverParameters, void* menu, int mode) {
  // The wanted name may be the caller's first buffer, which is overwritten below.
  std::u16string wanted = wantedDriver ? std::u16string(wantedDriver) : std::u16string();
  char16_t loaded[kNameChars + 1] = {};
  GetPrinterName(loaded, prnfn::kDriverName, 0);
  if (loadedName) ovn::CopyStringW(loadedName, loaded, kNameChars);
  if (wanted.empty()) return 0;
  const bool anyLoaded = driver_ && driver_->DriverLoaded();
  if (anyLoaded && ovn::CompareNoCase(loaded, wanted) == 0) return 1;

  int result = 1;
  if (!driver_ || !driver_->LoadLabelDriver(wanted.c_str(), menu)) {
    DisplayLoadDriverError(wanted.c_str());
    result = 0;
    if (driver_ && loaded[0]) driver_->LoadLabelDriver(loaded, menu);
  }
  if (mode == 1) {
    char16_t parameters[kNameChars + 1] = {};
    if (driverParameters) ovn::CopyStringW(parameters, driverParameters, kNameChars);
    GetPrinterName(parameters, prnfn::kDriverParameters, kNameChars);
    result = -1;
    const auto caps = static_cast<unsigned>(GetPrinterName(nullptr, prnfn::kFieldButtons, 0));
    if ((caps & 0xC00) != 0xC00) GetPrinterName(nullptr, prnfn::kEnableFieldButtons, 0);
  }
  return result;
}
