#include "tools/mzr/program/MzrTexts.h"

#include <QCoreApplication>
#include <filesystem>

#include "modules/langstrings/LangStrings.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

namespace mzr {

namespace {

// The texts file beside the program, loaded once for the run.
class Texts {
 public:
  Texts() {
    const std::filesystem::path file =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "MzrTexts.lng";
    table_ = LangStringsU_LoadLanguageFile(plat::WideFromPath(file).c_str(), nullptr);
  }
  ~Texts() {
    if (table_) LangStringsU_UnloadLanguageFile(table_);
  }
  Texts(const Texts&) = delete;
  Texts& operator=(const Texts&) = delete;
  LANGTEXTTABLE* Table() const { return table_; }

 private:
  LANGTEXTTABLE* table_ = nullptr;
};

}  // namespace

QString Text(std::string_view key) {
  static const Texts texts;
  char16_t buffer[1000];
  const int n =
      texts.Table() ? LangStringsU_LoadStringS(texts.Table(), plat::Utf8ToUtf16(key).c_str(), buffer, 999) : 0;
  return n > 0 ? QString::fromUtf16(buffer, n) : QString::fromUtf8(key.data(), qsizetype(key.size()));
}

}  // namespace mzr
