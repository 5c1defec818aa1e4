#include "engine/core/workspace/LabelTools.h"

#include <filesystem>
#include <system_error>

#include "engine/core/labelif/ILabel.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/util/OvnUtil.h"
#include "engine/core/workspace/Workspace.h"
#include "platform/event/Beep.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTextChars = 999;

fs::path Absolute(const std::u16string& path) {
  std::error_code ec;
  fs::path p(plat::Utf16ToUtf8(path));
  fs::path full = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? p.lexically_normal() : full;
}

}  // namespace

CLabelTools::CLabelTools(CWorkspace* workspace, tagINIFILE_SETUPDATA* setup) : workspace_(workspace), setup_(setup) {}

int CLabelTools::InitLanguage() {
  if (!workspace_ || !setup_) return 0;
  std::u16string file = std::u16string(setup_->CountryDLL).substr(0, 259);
  std::u16string path = ovn::CombinePath(file, workspace_->DllPath());
  CLanguage& language = workspace_->Language();
  language.Init(u"OVN", u"OVN???.lng", &workspace_->SqlEngine());
  // Loading unloads the table in use first (unless the texts come from the database).
  language.LoadLanguage(path.c_str());
  return language.HasSource() ? 1 : 0;
}

int CLabelTools::GetCurrentLanguageFile(char16_t* buffer, int size) const {
  ovn::CopyStringW(buffer, setup_ ? setup_->CountryDLL : u"", size);
  return 1;
}

int CLabelTools::SaveLanguage(const char16_t* languageFile) {
  if (!setup_ || !workspace_) return 0;
  ovn::CopyStringW(setup_->CountryDLL, languageFile ? languageFile : u"", kSetupShortTextChars);
  return plat::WritePrivateProfileStringW(u"Language", u"CountryDLL", setup_->CountryDLL,
                                          workspace_->IniFilePath().c_str())
             ? 1
             : 0;
}

std::u16string CLabelTools::WtxStr(int number) const {
  char16_t buffer[kTextChars + 1] = {};
  _wtxStr(number, buffer, kTextChars + 1);
  return buffer;
}

void CLabelTools::_wtxStr(int number, char16_t* buffer, int size) const {
  if (!workspace_ || !buffer || size <= 0 || !workspace_->Language().HasSource()) return;
  workspace_->Language().LoadTextString(number, buffer, size - 1);
}

std::u16string CLabelTools::MakeLblPath(const std::u16string& name, const std::u16string& folder) {
  if (ovn::GetFileNamePart(name).size() != name.size() || folder.empty()) return name;
  return ovn::CombinePath(name, folder);
}

std::u16string CLabelTools::InsertCommandLinePrefixToName(const std::u16string& name, const std::u16string& prefix) {
  std::u16string out = prefix.empty() ? name : prefix + name;
  if (out.size() > 199) out.resize(199);
  return out;
}

void CLabelTools::MyMessageBeep(unsigned soundType) { MessageBeep(soundType); }

int CLabelTools::IsFormChar(char16_t c, const tagINIFILE_SETUPDATA* setup) {
  if (c == u'*' || c == u'\'') return 1;
  if (!setup) return 0;
  const char16_t chars[] = {setup->FORMCHAR_ACCEPTALL,      setup->FORMCHAR_ALPHANUM, setup->FORMCHAR_UPPERCASE,
                            setup->FORMCHAR_SIGNEDDECDIGIT, setup->FORMCHAR_DECDIGIT, u'\u00a4'};
  for (char16_t f : chars) {
    if (f && c == f) return 1;
  }
  return 0;
}

int CLabelTools::IsLabelFileAlreadyOpen(const std::u16string& path, const ILabel* label) {
  if (!label || path.empty()) return 0;
  const char16_t* own = label->GetLabelFileName();
  if (!own || !*own) return 0;
  // The same file, not merely the same name in another folder.
  if (Absolute(path) != Absolute(std::u16string(own).substr(0, 259))) return 0;
  std::u16string_view name = ovn::GetFileNamePart(path);
  std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return 0;
  std::u16string ext(name.substr(dot + 1));
  if (!ext.empty() && ext[0] == u'0') return 1;
  // the current database form too, so that a file open in it is never opened a second time
  return (ovn::CompareNoCase(ext, u"lblu") == 0 || ovn::CompareNoCase(ext, u"lbl") == 0 ||
          ovn::CompareNoCase(ext, u"lbld") == 0)
             ? 1
             : 0;
}

int CLabelTools::IsLabelFormName(std::u16string_view path) {
  const std::u16string_view name = ovn::GetFileNamePart(path);
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return 0;
  const std::u16string ext(name.substr(dot + 1));
  for (const char16_t* form : {u"lbl", u"lblu", u"lbld", u"lbtu", u"lbtd"})
    if (ovn::CompareNoCase(ext, form) == 0) return 1;
  return 0;
}

void CLabelTools::SetCurrentDirectoryFromLabelName(CSessionFolder& session, const std::u16string& path) const {
  if (path.empty()) return;
  std::size_t start = (path.size() >= 2 && path[1] == u':') ? 2 : 0;
  std::size_t cut = path.find_last_of(u"/\\");
  std::u16string folder;
  if (cut == std::u16string::npos || cut < start) {
    folder = path.substr(0, start);
  } else {
    folder = path.substr(0, cut == start ? cut + 1 : cut);
  }
  SetCurrDirectory(session, folder);
}

void CLabelTools::SetCurrDirectory(CSessionFolder& session, const std::u16string& folder) const {
  std::u16string use = folder;
  if (use.empty() && setup_) use = setup_->LabelDirectory;
  if (use.empty() && workspace_) use = workspace_->DllPath();
  if (use.size() > 259) use.resize(259);
  session.Set(std::move(use));
}

int CLabelTools::SetMultiHilite_RGB(int index, std::uint32_t colour1, std::uint32_t colour2) {
  if (index < kFirstHilite || index > kLastHilite) return 0;
  hilite_[index][0] = colour1;
  hilite_[index][1] = colour2;
  return 1;
}

int CLabelTools::GetMultiHilite_RGB(int index, std::uint32_t* colour1, std::uint32_t* colour2) const {
  if (index < kFirstHilite || index > kLastHilite) return 0;
  if (colour1) *colour1 = hilite_[index][0];
  if (colour2) *colour2 = hilite_[index][1];
  return 1;
}
