// The driver module's own messages, read from its language file.
#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/drvfgl/FglTextIds.h"

namespace {
constexpr tagTEXTTABLE kFglMessageRows[] = {FGL_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};
}

std::string FglMessageText(int id) {
  static const drvutil::DriverTexts texts(DriverModuleFile().parent_path(), "DrvFgl", kFglMessageRows);
  return texts.Text(id);
}
