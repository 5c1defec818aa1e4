#include "PrinterDrivers/drvrs485/Rs485Languages.h"

#include <QFile>
#include <cctype>

#include "PrinterDrivers/drvrs485/Rs485LanguageKeys.h"

std::string Rs485LanguageFor(std::optional<int> engineCode) {
  if (!engineCode) return "ITA";
  const char first = char(std::toupper(*engineCode & 0xFF)), second = char(std::toupper((*engineCode >> 8) & 0xFF));
  const std::string code{first, second};
  if (code == "DE") return "DEM";
  if (code == "PO") return "POL";
  if (code == "SP") return "SPA";
  if (code == "FR") return "FRE";
  if (code == "IT") return "ITA";
  return "ENG";
}

namespace {
QByteArray LanguageFile(const std::string& name) {
  QFile file(QString::fromStdString(":/rs485/" + name + ".lng"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

std::vector<std::u16string> Rs485LanguageNames() {
  static constexpr Rs485TextKey kName[] = {{0, "IDS_COUNTRYNAME"}};
  std::vector<std::u16string> names;
  for (const char* file : {"ITA", "ENG", "FRE", "DEM", "SPA", "POL"}) {
    const QByteArray bytes = LanguageFile(file);
    const auto table = Rs485TextTable::Load(std::string_view(bytes.constData(), std::size_t(bytes.size())), kName);
    names.push_back(table ? table->Text(0) : std::u16string());
  }
  return names;
}

bool Rs485LoadLanguage(Rs485Language& language, const std::string& name) {
  if (name == language.name) return language.table.has_value();
  language.name = name;
  language.table.reset();
  const QByteArray bytes = LanguageFile(name);
  if (bytes.isEmpty()) return false;
  language.table =
      Rs485TextTable::Load(std::string_view(bytes.constData(), std::size_t(bytes.size())), kRs485LanguageKeys);
  return language.table.has_value();
}

std::u16string Rs485LanguageText(const Rs485Language& language, int number) {
  return language.table ? language.table->Text(number) : std::u16string();
}
