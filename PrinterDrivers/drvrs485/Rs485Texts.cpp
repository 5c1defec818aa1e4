// The words of the driver's own boxes, read once from DrvRs485.atx beside the module.
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485TextIds.h"

namespace {
constexpr tagTEXTTABLE kRs485TextRows[] = {RS485_BOX_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};
}

std::string Rs485Text(int number) {
  static const drvutil::DriverTexts texts(DriverModuleFile().parent_path(), "DrvRs485", kRs485TextRows);
  return texts.Text(number);
}
