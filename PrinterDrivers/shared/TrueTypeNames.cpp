#include "PrinterDrivers/shared/TrueTypeNames.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/text/Codepage.h"

namespace {

constexpr std::uint32_t kTrueTypeVersion = 0x00010000;
constexpr std::uint16_t kMaxTables = 1024;  // far above any real face; bounds the search
constexpr int kNameFamily = 1;
constexpr int kNameStyle = 2;

struct NameRecord {
  std::uint16_t platform, encoding, language, nameId, length, offset;
};

std::uint16_t Be16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }
std::uint32_t Be32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct NameTable {
  std::uint32_t offset = 0, length = 0;
};

std::optional<NameTable> FindNameTable(const TrueTypeReader& read) {
  std::uint8_t head[12];
  if (!read(0, head, sizeof head) || Be32(head) != kTrueTypeVersion) return std::nullopt;
  const std::uint16_t tables = Be16(head + 4);
  if (tables > kMaxTables) return std::nullopt;
  for (std::uint16_t i = 0; i < tables; ++i) {
    std::uint8_t record[16];
    if (!read(12 + 16u * i, record, sizeof record)) return std::nullopt;
    if (std::memcmp(record, "name", 4) == 0) return NameTable{Be32(record + 8), Be32(record + 12)};
  }
  return std::nullopt;
}

// Lower is better; -1 for a record that cannot give a family.
int Preference(const NameRecord& r) {
  if (r.platform == 3 && (r.encoding == 1 || r.encoding == 0)) return r.language == 0x409 ? 0 : 1;
  if (r.platform == 0) return 2;
  if (r.platform == 1 && r.encoding == 0) return 3;
  return -1;
}

bool IsUtf16(const NameRecord& r) { return r.platform == 3 || r.platform == 0; }

std::string DecodeName(const NameRecord& r, const std::vector<std::uint8_t>& bytes, std::size_t maxChars) {
  std::string out;
  if (IsUtf16(r)) {
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) wide += char16_t(bytes[i] << 8 | bytes[i + 1]);
    out = plat::Utf16ToAnsi(wide);
  } else {
    // Macintosh Roman: ASCII as it stands, its other letters have no sure ANSI form
    for (std::uint8_t b : bytes) out += b < 0x80 ? char(b) : '?';
  }
  out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
  if (out.size() > maxChars) out.resize(maxChars);
  return out;
}

bool Contains(std::string text, const char* word) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text.find(word) != std::string::npos;
}

}  // namespace

std::optional<TrueTypeFaceNames> ReadTrueTypeFaceNames(const TrueTypeReader& read) {
  const auto table = FindNameTable(read);
  if (!table || table->length < 6) return std::nullopt;
  std::uint8_t head[6];
  if (!read(table->offset, head, sizeof head)) return std::nullopt;
  const std::uint16_t count = Be16(head + 2);
  const std::uint32_t storage = table->offset + Be16(head + 4);
  if (6u + 12u * count > table->length) return std::nullopt;
  std::vector<NameRecord> records;
  records.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint8_t r[12];
    if (!read(table->offset + 6 + 12u * i, r, sizeof r)) return std::nullopt;
    records.push_back({Be16(r), Be16(r + 2), Be16(r + 4), Be16(r + 6), Be16(r + 8), Be16(r + 10)});
  }
  const NameRecord* family = nullptr;
  for (const NameRecord& r : records) {
    const int p = Preference(r);
    if (r.nameId != kNameFamily || p < 0 || r.length == 0 || r.length >= kFontFamilyBytes) continue;
    if (!family || p < Preference(*family)) family = &r;
  }
  if (!family) return std::nullopt;
  const NameRecord* style = nullptr;
  for (const NameRecord& r : records)
    if (r.nameId == kNameStyle && r.platform == family->platform && r.encoding == family->encoding &&
        r.language == family->language) {
      style = &r;
      break;
    }
  auto readString = [&](const NameRecord& r, std::vector<std::uint8_t>& out) {
    out.resize(r.length);
    return r.length == 0 || read(storage + r.offset, out.data(), r.length);
  };
  std::vector<std::uint8_t> bytes;
  TrueTypeFaceNames names;
  if (!readString(*family, bytes)) return std::nullopt;
  names.family = DecodeName(*family, bytes, kFontFamilyChars);
  if (names.family.empty()) return std::nullopt;
  if (style) {
    if (!readString(*style, bytes)) return std::nullopt;
    names.style = DecodeName(*style, bytes, kFontStyleChars);
  }
  names.bold = Contains(names.style, "BOLD");
  names.italic = Contains(names.style, "ITALIC");
  return names;
}

std::optional<TrueTypeFaceNames> ReadTrueTypeFaceNames(std::span<const std::uint8_t> file) {
  return ReadTrueTypeFaceNames([file](std::uint32_t offset, void* out, std::uint32_t length) {
    if (offset > file.size() || length > file.size() - offset) return false;
    std::memcpy(out, file.data() + offset, length);
    return true;
  });
}
