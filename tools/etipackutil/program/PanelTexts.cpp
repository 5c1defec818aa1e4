#include "tools/etipackutil/program/PanelTexts.h"

#include <QCoreApplication>
#include <QStringList>
#include <filesystem>

#include "modules/langstrings/LangStrings.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

namespace etipack {
namespace {

int base = 0;

class Texts {
 public:
  Texts() {
    const std::filesystem::path file =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "EtipackTexts.lng";
    table_ = LangStringsU_LoadLanguageFile(plat::WideFromPath(file).c_str(), nullptr);
  }
  ~Texts() {
    if (table_) LangStringsU_UnloadLanguageFile(table_);
  }
  Texts(const Texts&) = delete;
  Texts& operator=(const Texts&) = delete;
  QString Find(int id) const {
    char16_t buffer[1000];
    const int n = table_ ? LangStringsU_LoadStringS(table_, plat::Utf8ToUtf16(std::to_string(id)).c_str(), buffer, 999)
                         : 0;
    return n > 0 ? QString::fromUtf16(buffer, n) : QString();
  }

 private:
  LANGTEXTTABLE* table_ = nullptr;
};

}  // namespace

void SetLanguageBase(int languageBase) { base = languageBase; }
int LanguageBaseOf() { return base; }

QString TextFilter(int id) {
  const QStringList parts = Text(id).split('|');
  QStringList names;
  for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
  return names.join(";;");
}

QString Text(int id) {
  static const Texts texts;
  QString t = texts.Find(id + base);
  if (t.isEmpty() && base) t = texts.Find(id);
  return t.isEmpty() ? QString::number(id) : t;
}

}  // namespace etipack
