#include "designer/shell/DesignerLanguage.h"

#include "designer/shell/DesignerTextKeys.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "modules/langstrings/LangStrings.h"
#include "platform/file/FileIO.h"

namespace designer {
namespace {

constexpr int kToolTipChars = 300;
constexpr int kJoinedChars = 50;

std::u16string UpToFullStop(std::u16string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  if (const std::size_t dot = text.find(u'.'); dot != std::u16string::npos) text.resize(dot);
  return text;
}

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

std::u16string ConvertMenuText(std::u16string_view text) {
  text = text.substr(0, kMenuTextChars);
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u't') {
      out += u'\t';
      ++i;
    } else if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'a') {
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<ToolTip> ComposeToolTips(std::span<const ToolTipPair> table,
                                     const std::function<std::u16string(int)>& textOf) {
  std::vector<ToolTip> tips;
  for (std::size_t i = 0; i < table.size() && table[i].text != 0; ++i) {
    ToolTip tip{table[i].control, UpToFullStop(textOf(table[i].text), kToolTipChars)};
    if (tip.control == -1 && i + 1 < table.size() && table[i + 1].text != 0) {
      ++i;
      tip.text += u" / " + UpToFullStop(textOf(table[i].text), kJoinedChars);
      tip.control = table[i].control;
    }
    tips.push_back(std::move(tip));
  }
  return tips;
}

std::u16string LanguageFileForCode(std::u16string_view code, const std::filesystem::path& folder) {
  if (code.size() != 3 || !IsLetter(code[0]) || !IsLetter(code[1]) || !IsLetter(code[2])) return {};
  const std::u16string file = u"Ovn" + std::u16string(code) + u".lng";
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / plat::PathFromWide(file), ec) ? file : std::u16string();
}

std::u16string ShippedEnglishText(const std::filesystem::path& programFolder, int number) {
  const std::u16string path = plat::WideFromPath(programFolder / "OvnEng.lng");
  LANGTEXTTABLE* table = LangStringsU_LoadLanguageFile(path.c_str(), DesignerTextTable());
  if (!table) return {};
  char16_t buffer[kTextChars + 1];
  const int n = LangStringsU_LoadString(table, number, buffer, kTextChars);
  LangStringsU_UnloadLanguageFile(table);
  return n > 0 ? std::u16string(buffer, static_cast<std::size_t>(n)) : std::u16string();
}

DesignerLanguage::DesignerLanguage(CWorkspace& workspace, CSetupData& setup, std::filesystem::path programFolder)
    : workspace_(workspace), setup_(setup), programFolder_(std::move(programFolder)) {}

std::u16string DesignerLanguage::CurrentFile() const { return setup_.Data().CountryDLL; }

bool DesignerLanguage::LoadLanguageFile() {
  CLanguage& language = workspace_.Language();
  language.Init(u"OVN", u"OVN???.lng", &workspace_.SqlEngine());
  const std::u16string file = CurrentFile();
  if (file.empty()) {
    language.UnloadLanguage();
    return false;
  }
  const std::u16string path = plat::WideFromPath(programFolder_ / plat::PathFromWide(file));
  return language.LoadLanguage(path.c_str(), DesignerTextTable()) == 1;
}

bool DesignerLanguage::IsLoaded() const { return workspace_.Language().HasSource(); }

std::u16string DesignerLanguage::Text(int number) const {
  char16_t buffer[kTextChars + 1];
  const int n = workspace_.Language().LoadTextString(number, buffer, kTextChars);
  return n > 0 ? std::u16string(buffer, static_cast<std::size_t>(n)) : std::u16string();
}

std::u16string DesignerLanguage::MenuText(int number) const { return ConvertMenuText(Text(number)); }

void DesignerLanguage::StoreChoice(const std::u16string& file) { workspace_.LabelTools().SaveLanguage(file.c_str()); }

bool DesignerLanguage::ChangeLanguage(std::u16string_view code) {
  const std::u16string file = LanguageFileForCode(code, programFolder_);
  if (file.empty()) return false;
  const std::u16string previous = CurrentFile();
  ovn::CopyStringW(setup_.Data().CountryDLL, file.c_str(), kSetupShortTextChars);
  if (!LoadLanguageFile()) {
    ovn::CopyStringW(setup_.Data().CountryDLL, previous.c_str(), kSetupShortTextChars);
    LoadLanguageFile();
    return false;
  }
  StoreChoice(file);
  return true;
}

bool DesignerLanguage::SelectLanguage(const Chooser& chooser, bool atStartup) {
  std::u16string previous = CurrentFile();
  for (;;) {
    std::optional<std::u16string> choice = chooser ? chooser(previous) : std::nullopt;
    if (!choice) {
      if (!atStartup) return false;
      return LoadLanguageFile();
    }
    if (*choice != previous) StoreChoice(*choice);
    if (LoadLanguageFile()) return true;
    previous = *choice;
  }
}

}  // namespace designer
