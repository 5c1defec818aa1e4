// The module's language texts: "Dlx<code>.lan" in the module folder (or the language
// text database beside it), loaded with the module's text table.
#pragma once
#include <memory>
#include <string>
#include <string_view>

class CLanguage;

namespace dblink {

class DbConLanguage {
 public:
  DbConLanguage();
  ~DbConLanguage();
  DbConLanguage(const DbConLanguage&) = delete;
  DbConLanguage& operator=(const DbConLanguage&) = delete;

  // 1 when the language is loaded or was already current; 0 when its file cannot be
  // loaded (the texts are then empty). The code becomes the current one either way.
  // Codes are letters only, so a code can never name a file outside the module folder.
  int LoadSessionLanguage(const std::u16string& moduleFolder, std::u16string_view code);
  // The text of the number (at most 1,999 characters), or an empty text.
  std::u16string LoadModuleText(int number) const;

  const std::u16string& CurrentCode() const { return code_; }
  bool Loaded() const { return language_ != nullptr; }

 private:
  std::unique_ptr<CLanguage> language_;
  std::u16string code_;
};

// The language file of a code in the folder, found without regard to the case of its
// name; empty when there is none.
std::u16string FindLanguageFile(const std::u16string& moduleFolder, std::u16string_view code);

}  // namespace dblink
