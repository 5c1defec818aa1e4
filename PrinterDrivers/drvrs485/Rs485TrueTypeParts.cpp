#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "PrinterDrivers/drvrs485/Rs485TrueType.h"
#include "platform/gdi/FontList.h"

namespace {

constexpr int kNormalText = 2214, kBoldText = 2215, kItalicText = 2216;
constexpr const char* kAlwaysThere[] = {"Arial", "Times New Roman", "Courier New"};

bool TrueTypeName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && name.size() - dot == 4 && (name[dot + 1] == 't' || name[dot + 1] == 'T') &&
         (name[dot + 2] == 't' || name[dot + 2] == 'T');
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::vector<std::string> Rs485FontFolderFiles(const std::vector<std::string>& folders) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const std::string& folder : folders) {
    std::error_code error;
    std::vector<std::string> here;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::error_code kind;
      // folders are skipped; a link to a file counts as the file
      if (!it->is_regular_file(kind) || !TrueTypeName(it->path().filename().string())) continue;
      here.push_back(it->path().string());
    }
    std::sort(here.begin(), here.end());
    for (std::string& path : here)
      if (seen.insert(path).second) out.push_back(std::move(path));
  }
  return out;
}

FontFileList* Rs485CreateFontFileList() { return CreateFontFileListFrom(Rs485FontFolderFiles(plat::gdi::FontFolders())); }

std::vector<std::string> ParseRs485FontListReply(std::string_view reply) {
  std::vector<std::string> names;
  std::size_t at = 0;
  auto separator = [](char c) { return c == ',' || c == ' '; };
  while (at < reply.size() && names.size() < kRs485MaxPrinterFonts) {
    while (at < reply.size() && reply[at] == ' ') ++at;
    if (at >= reply.size()) break;
    std::string word;
    if (reply[at] == '"') {
      for (++at; at < reply.size() && reply[at] != '"'; ++at) {
        if (reply[at] == '\\' && at + 1 < reply.size()) ++at;
        word += reply[at];
      }
      if (at < reply.size()) ++at;  // the closing quote
    } else {
      while (at < reply.size() && !separator(reply[at])) word += reply[at++];
    }
    if (word.empty() || word == "=") break;
    if (word.size() >= kRs485FontNameChars) word.resize(kRs485FontNameChars - 1);
    names.push_back(std::move(word));
    while (at < reply.size() && reply[at] == ' ') ++at;
    if (at < reply.size() && reply[at] == ',') ++at;
  }
  return names;
}

void FillRs485FontSlot(Rs485PrinterFontSlot& slot, const std::string& port, const std::vector<std::string>& reported,
                       std::uint32_t now) {
  slot.used = true;
  slot.created = slot.lastUse = now;
  slot.port = port;
  slot.names.assign(std::begin(kRs485BuiltInFonts), std::end(kRs485BuiltInFonts));
  for (const std::string& name : reported) {
    if (slot.names.size() >= kRs485MaxPrinterFonts) break;
    slot.names.push_back(name);
  }
}

bool Rs485SlotHasFont(const Rs485PrinterFontSlot& slot, const FontFileList* files, std::string_view face) {
  for (const std::string& name : slot.names) {
    if (name.starts_with('^')) {
      if (SameNoCase(std::string_view(name).substr(1), face)) return true;
      continue;
    }
    FontFileEntry entry;
    if (FindFontFileByName(files, name.c_str(), &entry) && entry.family == face) return true;
  }
  return false;
}

std::string Rs485DeleteFontCommand(std::string_view name) { return "F,0,\"" + std::string(name) + "\""; }

std::string Rs485DownloadFontHeader(std::string_view fileName, std::uint32_t size) {
  return "F,1,\"" + std::string(fileName) + "\"," + std::to_string(size) + "\r";
}

std::vector<Rs485AvailableFont> Rs485AvailableFonts(const FontFileList* files,
                                                    const std::function<std::string(int)>& words) {
  std::vector<Rs485AvailableFont> out;
  for (int i = 0; i < FontFileCount(files); ++i) {
    Rs485AvailableFont f;
    GetFontFileEntry(files, i, &f.file);
    if (f.file.family.empty()) continue;
    if (std::any_of(std::begin(kAlwaysThere), std::end(kAlwaysThere),
                    [&](const char* name) { return f.file.family == name; }))
      continue;
    f.item = f.file.family;
    f.styled = FontFamilyCount(files, f.file.family.c_str()) > 1 || f.file.bold || f.file.italic;
    if (f.styled) {
      const std::string style = f.file.bold && f.file.italic ? words(kBoldText) + "," + words(kItalicText)
                                : f.file.bold                ? words(kBoldText)
                                : f.file.italic              ? words(kItalicText)
                                                             : words(kNormalText);
      f.item += "\t" + style;
    }
    out.push_back(std::move(f));
  }
  return out;
}

bool Rs485OneFamily(const std::vector<std::string>& items) {
  if (items.empty()) return false;
  const std::string_view first = std::string_view(items.front()).substr(0, items.front().find('\t'));
  return std::all_of(items.begin(), items.end(), [&](const std::string& item) {
    return SameNoCase(std::string_view(item).substr(0, item.find('\t')), first);
  });
}
