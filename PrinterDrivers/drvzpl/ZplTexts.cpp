#include "PrinterDrivers/drvzpl/ZplTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

namespace {
constexpr tagTEXTTABLE kZplTextIds[] = {ZPL_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};

const DriverScreenTexts& Texts() {
  static const DriverScreenTexts texts("DrvZpl", kZplTextIds, kZplTextIds);
  return texts;
}

}  // namespace

QString ZplText(int id) { return Texts().Text(id); }
QStringList ZplTextList(std::initializer_list<int> ids) { return Texts().List(ids); }
