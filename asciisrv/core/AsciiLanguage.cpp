#include "asciisrv/core/AsciiLanguage.h"

#include "asciisrv/core/AsciiTexts.h"
#include "platform/text/WideStrings.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"

namespace asciisrv {
namespace {

constexpr std::size_t kMaxText = 499;

// A language file is a plain name in the program folder: a setting never leads elsewhere.
bool IsPlainName(std::u16string_view name) {
  return !name.empty() && name.find_first_of(u"/\\") == std::u16string_view::npos && name != u"." && name != u"..";
}

// The settings files were named on a system that ignores case ("Ovn.ini" is "ovn.ini").
std::filesystem::path FileInFolder(const std::filesystem::path& folder, std::u16string_view name) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (ovn::CompareNoCase(plat::WideFromPath(e.path().filename()), name) == 0) return e.path();
  return folder / plat::PathFromWide(name);
}

}  // namespace

std::u16string ChooseLanguageFile(const LanguagePlaces& places) {
  const std::u16string designer =
      plat::ini::GetW(plat::WideFromPath(FileInFolder(places.setupFolder, u"ovn.ini")), u"Language", u"CountryDLL")
          .substr(0, 259);
  std::u16string name;
  if (designer.size() >= 3 && ovn::CompareNoCase(designer.substr(0, 3), u"Ovn") == 0 && IsPlainName(designer))
    name = u"Dqz" + designer.substr(3);
  if (name.empty()) {
    name = plat::ini::GetW(plat::WideFromPath(FileInFolder(places.setupFolder, u"asciisrv.ini")), u"Language",
                           u"CountryDLL", u"DqzEng.lng")
               .substr(0, 259);
    if (!IsPlainName(name)) name = u"DqzEng.lng";
  }
  return plat::WideFromPath(places.programFolder / plat::PathFromWide(name));
}

AsciiLanguage::AsciiLanguage() { language_.Init(u"ASCIISRV", u"dqz?.lng", nullptr); }

bool AsciiLanguage::Load(const LanguagePlaces& places, bool* changed) {
  return LoadFile(ChooseLanguageFile(places), changed);
}

bool AsciiLanguage::LoadFile(const std::u16string& path, bool* changed) {
  if (changed) *changed = false;
  if (!current_.empty() && ovn::CompareNoCase(path, current_) == 0) return loaded_;
  current_ = path;
  language_.UnloadLanguage();
  loaded_ = language_.LoadLanguage(path.c_str(), asciitext::AsciiTextTable()) == 1;
  if (changed) *changed = true;
  return loaded_;
}

std::u16string AsciiLanguage::Text(int number) {
  if (!loaded_) return {};
  std::u16string buffer(kMaxText + 1, u'\0');
  language_.LoadTextString(number, buffer.data(), static_cast<int>(kMaxText));
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  return buffer;
}

std::u16string AsciiLanguage::LanguageCode() const {
  const std::u16string name = plat::WideFromPath(plat::PathFromWide(current_).filename());
  return name.size() >= 6 ? name.substr(3, 3) : u"Eng";
}

}  // namespace asciisrv
