// The driver module's own messages, read from its language file.
#include "PrinterDrivers/drvcardprint/CardTextIds.h"
#include "PrinterDrivers/framework/DriverFrame.h"

namespace {
constexpr tagTEXTTABLE kCardTextRows[] = {CARD_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};
}

std::string CardMessageText(int id) {
  static const drvutil::DriverTexts texts(DriverModuleFile().parent_path(), "DrvCardPrint", kCardTextRows);
  return texts.Text(id);
}
