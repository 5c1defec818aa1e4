// TrueType fonts downloaded to the printer from the list in "ZEBRA.INI" beside the module.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "platform/ini/Profile.h"

namespace {

constexpr int kMaxFonts = 100;
constexpr int kMaxDownloads = 16;
constexpr std::size_t kMaxStoredName = 39;  // the name ^CW gives the font on the printer

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// Words of a value; a word in double quotes may hold blanks.
std::vector<std::string> Words(const std::string& value) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    if (i >= value.size()) break;
    std::string word;
    if (value[i] == '"') {
      const std::size_t end = value.find('"', i + 1);
      word = value.substr(i + 1, (end == std::string::npos ? value.size() : end) - i - 1);
      i = end == std::string::npos ? value.size() : end + 1;
    } else {
      while (i < value.size() && value[i] != ' ' && value[i] != '\t') word += value[i++];
    }
    words.push_back(word);
  }
  return words;
}

// "file [BOLD|ITALIC|UNDERLINE|NORMAL ...] face"; false when no face follows.
bool ParseEntry(const std::string& value, const std::filesystem::path& folder, ZplTrueTypeFont* out) {
  const std::vector<std::string> words = Words(value);
  if (words.size() < 2) return false;
  ZplTrueTypeFont f;
  std::size_t n = 1;
  for (; n < words.size(); ++n) {
    const std::string w = Upper(words[n]);
    if (w == "BOLD")
      f.style |= 1;
    else if (w == "ITALIC")
      f.style |= 2;
    else if (w == "UNDERLINE")
      f.style |= 4;
    else if (w != "NORMAL")
      break;
  }
  if (n >= words.size()) return false;
  std::string face;
  for (std::size_t k = n; k < words.size(); ++k) face += (k > n ? " " : "") + words[k];
  std::filesystem::path file = words[0];
  if (file.is_relative()) file = folder / file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  const std::string base = Upper(file.filename().string());
  f.storedName = base.substr(0, base.find('.'));
  if (f.storedName.empty() || f.storedName.size() > kMaxStoredName) return false;
  f.face = Upper(face).substr(0, 79);
  f.file = file;
  *out = std::move(f);
  return true;
}

void ReadFontList(ZplState& z) {
  z.fontListRead = true;
  z.fonts.clear();
  const std::filesystem::path folder = DriverModuleFile().parent_path();
  const std::string ini = (folder / "ZEBRA.INI").string();
  for (int n = 1; n <= kMaxFonts; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "FONT%d", n);
    const std::string value = plat::ini::Get(ini, "TTFONTS", key);
    if (value.empty()) break;
    ZplTrueTypeFont f;
    if (ParseEntry(value, folder, &f)) z.fonts.push_back(std::move(f));
  }
}

int StyleBits(int word) {
  if ((word & 0x1002) == 0x1002) return 1;
  if ((word & 0x1004) == 0x1004) return 2;
  if ((word & 0x1008) == 0x1008) return 4;
  return 0;
}

}  // namespace

PrnWord ZplTrueTypeCheck(ZplState& z, const char* parameter) {
  if (!z.settings.trueType || !parameter) return 0;
  if (!z.fontListRead) ReadFontList(z);
  std::string name = parameter;
  const std::size_t length = name.size();
  // after the name: a byte without use, then the style word
  const auto* after = reinterpret_cast<const unsigned char*>(parameter) + length + 1;
  z.fontStyleWord = after[1] | after[2] << 8;
  if (name.rfind("::", 0) == 0) name.erase(0, std::min<std::size_t>(4, name.size()));
  name = Upper(name);
  z.currentFont = -1;
  const int style = StyleBits(z.fontStyleWord);
  for (std::size_t i = 0; i < z.fonts.size(); ++i)
    if (z.fonts[i].face == name && z.fonts[i].style == style) {
      if (z.fontsDownloaded > kMaxDownloads) return 0;
      z.currentFont = int(i);
      return 1;
    }
  return 0;
}

void ZplDownloadFont(ZplState& z) {
  if (z.currentFont < 0 || std::size_t(z.currentFont) >= z.fonts.size()) return;
  ZplTrueTypeFont& f = z.fonts[std::size_t(z.currentFont)];
  if (f.downloaded) return;
  std::ifstream in(f.file, std::ios::binary);
  if (!in) return;  // skipped without a message
  std::vector<char> piece(16 * 1024);
  while (in) {
    in.read(piece.data(), std::streamsize(piece.size()));
    const std::streamsize n = in.gcount();
    if (n > 0 && !z.Raw(std::string_view(piece.data(), std::size_t(n)))) return;
  }
  f.downloaded = true;
  f.letter = char('J' + z.fontsDownloaded++);
  z.CrLf();
  z.FormatStart();
  z.Format(std::string("CW") + f.letter + ",R:" + f.storedName + ".FNT");
  z.FieldSeparator();
  z.FormatEnd();
  z.CrLf();
}

const ZplTrueTypeFont* ZplCurrentFont(const ZplState& z) {
  if (z.currentFont < 0 || std::size_t(z.currentFont) >= z.fonts.size()) return nullptr;
  const ZplTrueTypeFont& f = z.fonts[std::size_t(z.currentFont)];
  return f.downloaded ? &f : nullptr;
}
