#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

#include "platform/module/Module.h"
#include "platform/text/Codepage.h"

DriverScreenTexts::DriverScreenTexts(const char* driver, const tagTEXTTABLE* ids, const void* inModule,
                                     const char* program, const char* language)
    : texts_(plat::ModuleFileContaining(inModule).parent_path(), driver, ids, program, language) {}

QString DriverScreenTexts::Text(int number) const {
  const std::u16string text = plat::AnsiToUtf16(texts_.Text(number));
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList DriverScreenTexts::List(std::initializer_list<int> numbers) const {
  QStringList out;
  for (int n : numbers) out << Text(n);
  return out;
}
