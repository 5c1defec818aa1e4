#include "modules/dsbridge/lang/Language.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/text/WideStrings.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace dsbridge {

namespace {

constexpr int kDefaultCode = 44;

bool LanguageIsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && LanguageIsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && LanguageIsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One line of the text part: key = "text", cut at its first ';'. False for any other line.
bool ParseTextLine(std::string_view line, CLanguageTextID& out) {
  line = TrimBlanks(line.substr(0, line.find(';')));
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view key = TrimBlanks(line.substr(0, eq));
  const std::string_view value = TrimBlanks(line.substr(eq + 1));
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
  out.key = ovn::ToUpper(plat::Utf8ToUtf16(key));
  out.text = plat::Utf8ToUtf16(value.substr(1, value.size() - 2));
  return true;
}

std::filesystem::path LanguageProgramFolder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

bool IsLanguageFile(const std::filesystem::directory_entry& e) {
  std::error_code ec;
  if (!e.is_regular_file(ec)) return false;
  return ovn::CompareNoCase(plat::WideFromPath(e.path().extension()), u".LAN") == 0;
}

std::u16string IniText(const std::filesystem::path& file, const char* key) {
  char buf[260] = {};
  plat::GetPrivateProfileStringA("LANGUAGE_INFO", key, "", buf, sizeof buf, file.c_str());
  return plat::Utf8ToUtf16(buf);
}

}  // namespace

std::vector<CLanguageTextID> ParseLanguageTexts(std::string_view bytes) {
  std::vector<CLanguageTextID> texts;
  bool inTexts = false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t lf = bytes.find('\n', at);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view line = bytes.substr(at, end - at);
    at = lf == std::string_view::npos ? bytes.size() : lf + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!inTexts) {
      inTexts = TrimBlanks(line.substr(0, line.find(';'))) == "[ID_AND_TEXT]";
      continue;
    }
    CLanguageTextID t;
    if (ParseTextLine(line, t)) texts.push_back(std::move(t));
  }
  return texts;
}

CLanguage::CLanguage() : CLanguage(plat::WideFromPath(LanguageProgramFolder())) {}

CLanguage::CLanguage(std::u16string_view folder) {
  ScanLanguageFiles(folder);
  LoadByCode(kDefaultCode);
  LoadByName(u"English");
}

int CLanguage::ScanLanguageFiles(std::u16string_view folder) {
  ClearTexts();
  const std::filesystem::path dir = folder.empty() ? LanguageProgramFolder() : plat::PathFromWide(folder);
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsLanguageFile(*it)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  for (const auto& file : found) {
    CLanguageFile f;
    f.path = plat::WideFromPath(file);
    f.countryName = IniText(file, "IDS_COUNTRY_NAME");
    const std::string code = plat::Utf16ToUtf8(IniText(file, "IDS_COUNTRY_CODE"));
    f.countryCode = static_cast<int>(std::strtol(code.c_str(), nullptr, 10));
    if (!f.countryName.empty() && f.countryCode != 0) files_.push_back(std::move(f));
  }
  return static_cast<int>(found.size());
}

int CLanguage::Load(const CLanguageFile* file) {
  if (!file) return 0;
  filePath_ = file->path;
  countryName_ = file->countryName;
  countryCode_ = file->countryCode;
  return ReadLanguageFile();
}

int CLanguage::LoadByCode(int code) {
  if (code == countryCode_) return 0;
  ClearTexts();
  auto it = std::find_if(files_.begin(), files_.end(), [&](const CLanguageFile& f) { return f.countryCode == code; });
  return Load(it == files_.end() ? nullptr : &*it);
}

int CLanguage::LoadByName(std::u16string_view name) {
  if (name == countryName_) return 0;
  ClearTexts();
  auto it = std::find_if(files_.begin(), files_.end(),
                         [&](const CLanguageFile& f) { return ovn::CompareNoCase(f.countryName, name) == 0; });
  return Load(it == files_.end() ? nullptr : &*it);
}

int CLanguage::ReadLanguageFile() {
  if (filePath_.empty()) return 0;
  // Others may go on reading; a plain read is all a shared lock would give here.
  std::optional<std::string> bytes = plat::ReadFileBytes(plat::PathFromWide(filePath_));
  if (!bytes) {
    ClearTexts();
    return 0;
  }
  texts_ = ParseLanguageTexts(*bytes);
  return 1;
}

std::u16string CLanguage::GetText(std::u16string_view key) const {
  if (key.empty() || countryCode_ == 0) return {};
  const std::u16string upper = ovn::ToUpper(key);
  for (const CLanguageTextID& t : texts_) {
    if (t.key == upper) return t.text;
  }
  return {};
}

void CLanguage::ClearTexts() {
  texts_.clear();
  filePath_.clear();
  countryName_.clear();
  countryCode_ = 0;
}

}  // namespace dsbridge
