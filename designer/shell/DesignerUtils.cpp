#include "designer/shell/DesignerUtils.h"

#include <QChar>

#include <algorithm>
#include <filesystem>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/workspace/Stores.h"
#include "platform/file/FileIO.h"

namespace designer {
namespace {

constexpr std::size_t kSearchLimit = 8000;

std::u16string DesignerUtilsUpper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ToUpperCharW(c);
  return out;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

int RotateArrowKey(int key, const std::array<int, 4>& table, int turns) {
  if (turns < 0 || turns > 3) return key;
  const auto it = std::find(table.begin(), table.end(), key);
  if (it == table.end()) return key;
  return table[(static_cast<std::size_t>(it - table.begin()) + static_cast<std::size_t>(turns)) % 4];
}

int HexCharToValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

char16_t ToUpperCharW(char16_t c) { return QChar(c).toUpper().unicode(); }

std::optional<std::size_t> FindSubString(std::u16string_view text, std::u16string_view pattern, bool caseSensitive) {
  text = text.substr(0, std::min(text.size(), kSearchLimit));
  pattern = pattern.substr(0, std::min(pattern.size(), kSearchLimit));
  const std::size_t at =
      caseSensitive ? text.find(pattern) : DesignerUtilsUpper(text).find(DesignerUtilsUpper(pattern));
  if (at == std::u16string::npos) return std::nullopt;
  return at;
}

std::vector<std::u16string> SplitStringToArray(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> pieces;
  if (text.empty()) return pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    pieces.emplace_back(text.substr(from, at == std::u16string_view::npos ? std::u16string_view::npos : at - from));
    if (at == std::u16string_view::npos) break;
    from = at + 1;
  }
  return pieces;
}

bool SplitAtChar(std::u16string& before, std::u16string& rest, std::u16string_view text, char16_t separator) {
  const std::size_t at = text.find(separator);
  if (at == std::u16string_view::npos) {
    before.clear();
    rest = text;
    return false;
  }
  before = text.substr(0, at);
  rest = text.substr(at + 1);
  return true;
}

std::optional<std::size_t> GetNextToken(std::u16string& token, std::u16string_view source, std::size_t from,
                                        char16_t separator) {
  if (from > source.size()) {
    token.clear();
    return std::nullopt;
  }
  const std::size_t at = source.find(separator, from);
  token = source.substr(from, at == std::u16string_view::npos ? std::u16string_view::npos : at - from);
  if (at == std::u16string_view::npos) return std::nullopt;
  return at + 1;
}

void PadRightWithSpaces(std::u16string& text, std::size_t length) {
  if (text.size() < length) text.resize(length, u' ');
}

void RemoveCharacters(std::u16string& text, std::u16string_view set) {
  if (set.empty()) return;
  std::erase_if(text, [set](char16_t c) { return set.find(c) != std::u16string_view::npos; });
}

void TrimRightA(std::string& text) { text.resize(TrimmedLengthA(text)); }

std::size_t TrimmedLengthA(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

void RemoveDriverExtension(std::u16string& name) {
  if (const auto at = FindSubString(name, u".d32", false)) name.resize(*at);
}

std::optional<long> LeadingNumber(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
    while (i < text.size() && IsBlank(text[i])) ++i;
  }
  const std::size_t digits = i;
  long value = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000L) value = value * 10 + (text[i++] - u'0');
  if (i == digits) return std::nullopt;
  if (i < text.size() && !IsBlank(text[i])) return std::nullopt;
  return negative ? -value : value;
}

std::optional<int> ChooseComboEntry(const std::vector<std::u16string>& entries, std::u16string_view text) {
  const std::u16string wanted = DesignerUtilsUpper(text);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (DesignerUtilsUpper(entries[i]).starts_with(wanted)) return static_cast<int>(i);
  const std::optional<long> number = LeadingNumber(text);
  if (!number || entries.empty()) return std::nullopt;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<long> n = LeadingNumber(entries[i]);
    if (n && *n >= *number) return static_cast<int>(i);
  }
  return static_cast<int>(entries.size()) - 1;
}

void CompleteGraphicFileName(std::u16string& name, const std::u16string& folder) {
  // an extension is a "." that another "." does not follow
  for (std::size_t at = name.find(u'.'); at != std::u16string::npos; at = name.find(u'.', at + 2)) {
    if (at + 1 >= name.size() || name[at + 1] != u'.') return;
  }
  const std::filesystem::path full =
      !name.empty() && name.front() == u'/' ? plat::PathFromWide(name) : plat::PathFromWide(folder) / plat::PathFromWide(name);
  for (const char16_t* extension : {u".bmp", u".jpg", u".pcx"}) {
    std::error_code ec;
    std::filesystem::path candidate = full;
    candidate += plat::PathFromWide(extension);
    if (std::filesystem::is_regular_file(candidate, ec)) {
      name += extension;
      return;
    }
  }
}

int FindPrinterConfigIndex(const IPrinterStore* printers, int start, std::u16string_view name) {
  if (!printers) return -1;
  const std::u16string wanted = DesignerUtilsUpper(name);
  for (int i = std::max(start, 0); i < IPrinterStore::kSlots; ++i) {
    PrinterSlotTexts t;
    if (printers->GetSlotTexts(i, t) && !t.description.empty() && DesignerUtilsUpper(t.description) == wanted) return i;
  }
  return -1;
}

std::u16string GetDataFormattingErrorText(int code, const std::function<std::u16string(int)>& textOf) {
  static constexpr std::pair<int, int> kTexts[] = {{-1, engtext::IDS_FORMATRES_WRONGTHOUSAND_SEPARATOR},
                                                   {-2, engtext::IDS_FORMATRES_WRONGDECIMAL_SEPARATOR},
                                                   {-3, engtext::IDS_FORMATRES_SAMESEPARATORS},
                                                   {-4, engtext::IDS_FORMATRES_THOUSAND_WRONGPOS},
                                                   {-5, engtext::IDS_FORMATRES_NOTANUMBER},
                                                   {-6, engtext::IDS_DATATRUNCATED},
                                                   {-1000, engtext::IDS_UNKNOWN}};
  for (const auto& [c, text] : kTexts)
    if (c == code) return textOf(engtext::IDS_INPUTFORMATWRONG) + u" - " + textOf(text);
  return {};
}

std::u16string BuildFileFilter(const std::vector<FilterRow>& rows, const std::function<std::u16string(int)>& textOf) {
  std::u16string out;
  for (const FilterRow& r : rows) out += textOf(r.text) + u"(" + r.pattern + u")|" + r.pattern + u"|";
  return out;
}

bool MultiHiliteColors::Set(int number, unsigned first, unsigned second) {
  if (number < 2 || number > 200) return false;
  pairs_[static_cast<std::size_t>(number)] = {first, second};
  return true;
}

MultiHiliteColors::Pair MultiHiliteColors::Get(int number) const {
  return number >= 0 && number <= 200 ? pairs_[static_cast<std::size_t>(number)] : Pair{};
}

}  // namespace designer
