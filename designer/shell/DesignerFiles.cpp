#include "designer/shell/DesignerFiles.h"

#include <filesystem>
#include <fstream>

#include "platform/file/FileIO.h"

namespace designer {
namespace {

bool SameNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = char16_t(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = char16_t(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::vector<std::u16string> SplitExtensions(const std::u16string& extensions) {
  std::vector<std::u16string> out;
  std::u16string entry;
  for (char16_t c : extensions) {
    if (c == u'|') {
      out.push_back(entry);
      entry.clear();
    } else {
      entry += c;
    }
  }
  if (!entry.empty()) out.push_back(entry);
  return out;
}

std::u16string FileExtension(const std::u16string& path) {
  const std::u16string name = ExtractFileName(path, false);
  const std::size_t dot = name.find_last_of(u'.');
  return dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
}

NameCheck CheckChosenName(const std::u16string& path, const NameRules& rules, bool (*exists)(const std::u16string&)) {
  NameCheck out{NameVerdict::kAccept, path};
  const std::u16string ext = FileExtension(path);
  if (!ext.empty()) {
    bool known = rules.extensions.empty();
    for (const std::u16string& e : rules.extensions) known = known || SameNoCase(e, ext);
    if (!known) return NameCheck{NameVerdict::kRefuse, path};
  } else if (!rules.extensions.empty()) {
    const int index = rules.filterIndex < 1 ? 0 : rules.filterIndex - 1;
    const std::u16string& chosen = rules.extensions[std::size_t(index) < rules.extensions.size() ? index : 0];
    if (!chosen.empty()) out.path = path + u"." + chosen;
  }
  if (rules.checkExisting && exists && exists(out.path) && rules.overwritePrompt)
    out.verdict = rules.haveQuestionTexts ? NameVerdict::kAsk : NameVerdict::kKeepOpen;
  return out;
}

std::u16string ExtractFileName(const std::u16string& path, bool withoutExtension) {
  const std::size_t slash = path.find_last_of(u"/\\");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  if (!withoutExtension) return name;
  const std::size_t dot = name.find_last_of(u'.');
  if (dot == std::u16string::npos) return name;
  return dot == 0 ? std::u16string() : name.substr(0, dot);
}

bool FileExists(const std::u16string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(plat::PathFromWide(path), ec);
}

bool IsDirectory(const std::u16string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(plat::PathFromWide(path), ec);
}

bool FileReadable(const std::u16string& path) {
  if (path.empty() || IsDirectory(path)) return false;
  std::ifstream in(plat::PathFromWide(path), std::ios::binary);
  return in.good();
}

}  // namespace designer
