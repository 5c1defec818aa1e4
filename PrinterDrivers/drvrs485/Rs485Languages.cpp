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

bool Rs485LoadLanguage(Rs485Language& language, const std::string& name) {
  if (name == language.name) return language.table.has_value();
  language.name = name;
  language.table.reset();
  QFile file(QString::fromStdString(":/rs485/" + name + ".lng"));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return false;
  language.table =
      Rs485TextTable::Load(std::string_view(bytes.constData(), std::size_t(bytes.size())), kRs485LanguageKeys);
  return language.table.has_value();
}

std::u16string Rs485LanguageText(const Rs485Language& language, int number) {
  return language.table ? language.table->Text(number) : std::u16string();
}
