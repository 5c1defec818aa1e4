#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"

#include <map>
#include <memory>
#include <string>

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

namespace {

constexpr tagTEXTTABLE kCoderScreenIds[] = {CODER_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};
std::string gCoderScreenLanguage;  // empty: the language label.ini names

// One table a language, each loaded at its first word; the dialogs run on one thread.
const DriverScreenTexts& CoderScreenTable(const std::string& language) {
  static std::map<std::string, std::unique_ptr<DriverScreenTexts>> tables;
  std::unique_ptr<DriverScreenTexts>& table = tables[language];
  if (!table)
    table = std::make_unique<DriverScreenTexts>("DrvCoder", kCoderScreenIds, kCoderScreenIds, "DrvCoderDriver",
                                                language.c_str());
  return *table;
}

}  // namespace

// A word the chosen language's block lacks is the one label.ini's language gives.
QString CoderScreenText(int id) {
  QString text = CoderScreenTable(gCoderScreenLanguage).Text(id);
  if (text.isEmpty() && !gCoderScreenLanguage.empty()) text = CoderScreenTable({}).Text(id);
  return text;
}
QStringList CoderScreenTextList(std::initializer_list<int> ids) {
  QStringList texts;
  for (int id : ids) texts << CoderScreenText(id);
  return texts;
}
void SetCoderScreenLanguage(const std::string& language) { gCoderScreenLanguage = language; }
