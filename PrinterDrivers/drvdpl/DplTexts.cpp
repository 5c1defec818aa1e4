#include "PrinterDrivers/drvdpl/DplTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

namespace {
constexpr tagTEXTTABLE kDplTextIds[] = {DPL_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};

const DriverScreenTexts& Texts() {
  static const DriverScreenTexts texts("DrvDpl", kDplTextIds, kDplTextIds);
  return texts;
}

}  // namespace

QString DplText(int id) { return Texts().Text(id); }
QStringList DplTextList(std::initializer_list<int> ids) { return Texts().List(ids); }
