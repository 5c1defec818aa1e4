// The formula constants: loading constant.ini and the files it lists, looking names up,
// and writing the constants back, each into the file it came from.
#include <map>
#include <mutex>

#include "platform/text/WideStrings.h"
#include "engine/label/content/Formula.h"
#include "platform/ini/Profile.h"

namespace {

constexpr std::uint32_t kListChars = 0x20000;
constexpr std::uint32_t kFormulaFileValueChars = 4096;
constexpr std::size_t kFormulaFileMaxNameChars = 119;
constexpr int kMaxPathChars = 260;
const char16_t kFormulaFileSection[] = u"Formula";

std::vector<std::u16string> ReadList(const char16_t* section, const char16_t* key, const std::u16string& file) {
  std::vector<char16_t> buffer(kListChars);
  const std::uint32_t n = plat::GetPrivateProfileStringW(section, key, u"", buffer.data(), kListChars, file.c_str());
  std::vector<std::u16string> out;
  for (std::uint32_t i = 0; i < n;) {
    std::u16string item(buffer.data() + i);
    i += static_cast<std::uint32_t>(item.size()) + 1;
    if (!item.empty()) out.push_back(std::move(item));
  }
  return out;
}

std::u16string ReadValue(const char16_t* section, const char16_t* key, const std::u16string& file, std::uint32_t size) {
  std::vector<char16_t> buffer(size);
  plat::GetPrivateProfileStringW(section, key, u"", buffer.data(), size, file.c_str());
  return std::u16string(buffer.data());
}

}  // namespace

void CFormula::Formula_Init(const char16_t* iniPath, const char16_t* folder) {
  std::unique_lock guard(lock_);
  LoadLocked(iniPath, folder);
}

void CFormula::LoadLocked(const char16_t* iniPath, const char16_t* folder) {
  entries_.clear();
  files_.clear();
  iniPath_ = iniPath ? iniPath : u"";
  if (iniPath_.empty()) return;
  std::size_t textChars = 0;
  files_.push_back(iniPath_);
  ReadFormulasFromFile(iniPath_, 0, textChars);
  const std::u16string dir = folder ? folder : u"";
  for (int n = 1;; ++n) {
    std::string key = "file" + std::to_string(n);
    const std::u16string wkey(key.begin(), key.end());
    std::u16string name = ReadValue(u"FormulaFiles", wkey.c_str(), iniPath_, kMaxPathChars + 1);
    if (name.empty()) break;
    if (name.find(u'/') == std::u16string::npos && !dir.empty()) name = dir + (dir.back() == u'/' ? u"" : u"/") + name;
    files_.push_back(name);
    ReadFormulasFromFile(name, static_cast<int>(files_.size()) - 1, textChars);
  }
}

void CFormula::ReadFormulasFromFile(const std::u16string& file, int fileIndex, std::size_t& textChars) {
  for (std::u16string& key : ReadList(kFormulaFileSection, nullptr, file)) {
    if (entries_.size() >= static_cast<std::size_t>(kMaxEntries)) return;
    Entry entry;
    entry.name = key.substr(0, kFormulaFileMaxNameChars);
    entry.file = fileIndex;
    std::u16string text = ReadValue(kFormulaFileSection, key.c_str(), file, kFormulaFileValueChars);
    if (textChars + text.size() + 1 > kMaxTextChars) return;
    if (!text.empty()) {
      textChars += text.size() + 1;
      char16_t dec = 0, thou = 0;
      Formula_GetNoDecimalsInNumber(text.c_str(), &dec, &thou);
      const char16_t* p = text.c_str();
      while (*p == u' ') ++p;
      int ok = 0;
      const double value = Formula_DoubleDecin(&p, &ok, dec, thou);
      if (ok && !*p) entry.value = value;
      entry.hasText = true;
      entry.text = std::move(text);
    }
    entries_.push_back(std::move(entry));
  }
}

void CFormula::Formula_Exit() {
  std::unique_lock guard(lock_);
  entries_.clear();
  files_.clear();
}

bool CFormula::GetFormulaFromVar(const char16_t* name, std::u16string* text) const {
  if (!name || !*name) return false;
  const std::u16string_view wanted = std::u16string_view(name).substr(0, kFormulaFileMaxNameChars);
  std::shared_lock guard(lock_);
  for (const Entry& e : entries_) {
    if (ovn::CompareNoCase(e.name, wanted) != 0) continue;
    if (!e.hasText) return false;
    if (text) *text = e.text;
    return true;
  }
  return false;
}

int CFormula::Formula_EnumVariables(int restart, std::u16string& name, int& position) const {
  std::shared_lock guard(lock_);
  position = restart ? 0 : position + 1;
  if (position < 0 || position >= static_cast<int>(entries_.size())) return 0;
  name = entries_[static_cast<std::size_t>(position)].name;
  return 1;
}

int CFormula::WriteToFile(const std::vector<std::u16string>& list, const char16_t* folder) {
  std::unique_lock guard(lock_);
  if (files_.empty()) return static_cast<int>(list.size());
  // what each file holds now, and what it is to hold
  std::vector<std::vector<std::pair<std::u16string, std::u16string>>> before(files_.size()), after(files_.size());
  for (const Entry& e : entries_) before[static_cast<std::size_t>(e.file)].emplace_back(e.name, e.text);
  for (const std::u16string& item : list) {
    const std::size_t colon = item.find(u':');
    if (colon == std::u16string::npos || colon == 0) continue;
    std::u16string name = item.substr(0, colon);
    int file = 0;
    for (const Entry& e : entries_)
      if (ovn::CompareNoCase(e.name, name) == 0) {
        file = e.file;
        break;
      }
    after[static_cast<std::size_t>(file)].emplace_back(std::move(name), item.substr(colon + 1));
  }
  bool written = true;
  for (std::size_t f = 0; f < files_.size(); ++f) {
    if (before[f] == after[f]) continue;
    written = plat::WritePrivateProfileStringW(kFormulaFileSection, nullptr, nullptr, files_[f].c_str()) && written;
    for (const auto& [name, value] : after[f])
      written = plat::WritePrivateProfileStringW(kFormulaFileSection, name.c_str(), value.c_str(), files_[f].c_str()) &&
                written;
  }
  const std::u16string ini = iniPath_;
  LoadLocked(ini.c_str(), folder);
  return written ? static_cast<int>(list.size()) : -1;
}
