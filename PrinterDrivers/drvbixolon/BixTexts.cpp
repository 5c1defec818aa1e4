#include "PrinterDrivers/drvbixolon/BixTexts.h"

#include <map>
#include <memory>
#include <string>

#include "PrinterDrivers/drvbixolon/BixLanguage.h"
#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

namespace {

constexpr tagTEXTTABLE kBixTextIds[] = {BIX_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};
int gBixLanguageType = 0;

// One table per section, loaded when a dialog first asks in its language.
const DriverScreenTexts& BixTextsIn(int type) {
  static std::map<std::string, std::unique_ptr<DriverScreenTexts>> tables;
  const std::string section = BixLanguageSection(type);
  auto& table = tables[section];
  if (!table) table = std::make_unique<DriverScreenTexts>("DrvBixolon", kBixTextIds, kBixTextIds, "", section.c_str());
  return *table;
}

}  // namespace

void BixUseLanguage(int type) { gBixLanguageType = type; }

QString BixText(int id) {
  const QString text = BixTextsIn(gBixLanguageType).Text(id);
  return text.isEmpty() ? BixTextsIn(0).Text(id) : text;
}

QStringList BixTextList(std::initializer_list<int> ids) {
  QStringList out;
  for (int id : ids) out << BixText(id);
  return out;
}
