// The designer's one loaded language: texts by number through the designer's key table,
// menu texts with their tab and accelerator escapes, tooltip texts of dialog controls, and
// the switch to another language file.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CWorkspace;
class CSetupData;

namespace designer {

inline constexpr int kTextChars = 400;
inline constexpr int kMenuTextChars = 200;

// "\t" becomes the tab before the accelerator column, "\a" is dropped, any other backslash
// stays as it is.
std::u16string ConvertMenuText(std::u16string_view text);

// A control and the text number of its tooltip; control -1 joins its text to the next
// pair's; the table ends with text number 0.
struct ToolTipPair {
  int control;
  int text;
};
struct ToolTip {
  int control;
  std::u16string text;
};
std::vector<ToolTip> ComposeToolTips(std::span<const ToolTipPair> table,
                                     const std::function<std::u16string(int)>& textOf);

// The language file name of a code: "Ovn" + the code + ".lng" when the code is three
// letters and that file lies in the folder; empty otherwise.
std::u16string LanguageFileForCode(std::u16string_view code, const std::filesystem::path& folder);

// A text of the English file the program folder ships, read apart from the loaded language:
// for what must be said before any language is loaded. Empty when the file or text is missing.
std::u16string ShippedEnglishText(const std::filesystem::path& programFolder, int number);

class DesignerLanguage {
 public:
  // Returns the chosen language file name, or nothing when the user cancels.
  using Chooser = std::function<std::optional<std::u16string>(const std::u16string& current)>;

  DesignerLanguage(CWorkspace& workspace, CSetupData& setup, std::filesystem::path programFolder);

  // The file `[Language] CountryDLL` names in the program folder; true when loaded.
  bool LoadLanguageFile();
  bool IsLoaded() const;
  // Empty when nothing is loaded or the number has no text.
  std::u16string Text(int number) const;
  std::u16string MenuText(int number) const;
  // Loads "Ovn<code>.lng" and keeps it in the settings; a code that names no language file
  // of the program folder, or a file that does not load, changes nothing (the language in
  // use stays loaded) and gives false.
  bool ChangeLanguage(std::u16string_view code);
  // Asks until a language loads; a cancel ends the asking (at start-up with the previous
  // choice tried once more).
  bool SelectLanguage(const Chooser& chooser, bool atStartup);

 private:
  void StoreChoice(const std::u16string& file);
  std::u16string CurrentFile() const;

  CWorkspace& workspace_;
  CSetupData& setup_;
  std::filesystem::path programFolder_;
};

}  // namespace designer
