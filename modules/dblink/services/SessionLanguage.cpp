#include "modules/dblink/services/SessionLanguage.h"

#include <filesystem>

#include "engine/core/language/Language.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/services/DbLinkTexts.h"
#include "platform/file/FileIO.h"

namespace dblink {

using namespace ovn::dbtext;

namespace {

bool IsLetterCode(std::u16string_view code) {
  if (code.empty() || code.size() > 8) return false;
  for (char16_t c : code)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
  return true;
}

}  // namespace

DbConLanguage::DbConLanguage() = default;
DbConLanguage::~DbConLanguage() = default;

std::u16string FindLanguageFile(const std::u16string& moduleFolder, std::u16string_view code) {
  if (!IsLetterCode(code)) return {};
  std::u16string wanted = u"Dlx" + std::u16string(code) + u".lan";
  std::error_code ec;
  std::filesystem::path folder = plat::PathFromWide(moduleFolder);
  std::filesystem::path exact = folder / plat::PathFromWide(wanted);
  if (std::filesystem::is_regular_file(exact, ec)) return plat::WideFromPath(exact);
  // The files were named on a system that ignores the case of file names.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::u16string name = plat::WideFromPath(entry.path().filename());
    if (ovn::dbtext::EqualNoCase(name, wanted) && entry.is_regular_file(ec)) return plat::WideFromPath(entry.path());
  }
  return {};
}

int DbConLanguage::LoadSessionLanguage(const std::u16string& moduleFolder, std::u16string_view code) {
  if (language_ && ovn::dbtext::EqualNoCase(code, code_)) return 1;
  language_.reset();
  code_ = std::u16string(code);
  std::u16string file = FindLanguageFile(moduleFolder, code);
  if (file.empty()) return 0;
  auto language = std::make_unique<CLanguage>();
  language->Init(u"DbLink", u"Dlx???.lan", nullptr);
  if (!language->LoadLanguage(file.c_str(), DbLinkTextTable())) return 0;
  language_ = std::move(language);
  return 1;
}

std::u16string DbConLanguage::LoadModuleText(int number) const {
  if (!language_) return {};
  char16_t buffer[2000] = {};
  language_->LoadStringW(number, buffer, 1999);
  return buffer;
}

}  // namespace dblink
