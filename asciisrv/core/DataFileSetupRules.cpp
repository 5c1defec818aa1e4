#include "asciisrv/core/DataFileSetupRules.h"

#include <algorithm>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/KeyTable.h"
#include "asciisrv/core/RecordSplit.h"

namespace asciisrv {

namespace {

// The code pages offered, as the list names them.
constexpr const char16_t* kCodePages[] = {
    u"737 - Greek (DOS)",
    u"775 - Baltic (DOS)",
    u"850 - Western European (DOS)",
    u"852 - Central European (DOS)",
    u"855 - Cyrillic",
    u"857 - Turkish (DOS)",
    u"858 - Wester European (DOS) + Euro symbol",
    u"860 - Portuguese (DOS)",
    u"861 - Icelandic (DOS)",
    u"862 - Hebrew (DOS)",
    u"863 - French Canadian (DOS)",
    u"864 - Arabic",
    u"865 - Nordic (DOS)",
    u"866 - Cyrillic (DOS)",
    u"874 - Thai (Windows)",
    u"932 - Japanese (Shift-JIS)",
    u"936 - Chinese Simplified",
    u"949 - ANSI/OEM Korean (Unified Hangul)",
    u"950 - ANSI/OEM Traditional Chinese",
    u"1250 - ANSI Central European (Windows)",
    u"1251 - ANSI Cyrillic (Windows)",
    u"1252 - ANSI Western European (Windows)",
    u"1253 - ANSI Greek (Windows)",
    u"1254 - ANSI Turkish (Windows)",
    u"1255 - ANSI Hebrew (Windows)",
    u"1256 - ANSI Arabic (Windows)",
    u"1257 - ANSI Baltic (Windows)",
    u"1258 - ANSI/OEM Vietnamese (Windows)",
    u"1361 - Korean (Johab)",
};

// The decimal number an entry begins with; 0 without digits.
std::int32_t LeadingNumber(const std::u16string& entry) {
  std::int64_t n = 0;
  for (char16_t c : entry) {
    if (c < u'0' || c > u'9') break;
    n = std::min<std::int64_t>(n * 10 + (c - u'0'), 0x7FFFFFFF);
  }
  return static_cast<std::int32_t>(n);
}

bool BeginsWithPage(const std::u16string& entry, std::int32_t page) {
  const std::u16string prefix = KeyNumberText(page) + u" ";
  return entry.rfind(prefix, 0) == 0;
}

}  // namespace

std::vector<std::u16string> EncodingEntries(const DataFileSetup& setup) {
  std::vector<std::u16string> entries = {u"Ansi", u"UTF8", u"Unicode",
                                         u"-----------------------------------------------------"};
  for (const char16_t* page : kCodePages) entries.emplace_back(page);
  if (setup.charEncoding == static_cast<std::int32_t>(CharEncoding::CodePage) && setup.codePage > 0 &&
      std::none_of(entries.begin(), entries.end(),
                   [&](const std::u16string& e) { return BeginsWithPage(e, setup.codePage); }))
    entries.push_back(KeyNumberText(setup.codePage) + u" ");
  return entries;
}

int EncodingEntryOf(const DataFileSetup& setup, const std::vector<std::u16string>& entries) {
  if (setup.charEncoding >= 0 && setup.charEncoding <= 2) return setup.charEncoding;
  for (std::size_t i = kEncodingDivider + 1; i < entries.size(); ++i)
    if (BeginsWithPage(entries[i], setup.codePage)) return static_cast<int>(i);
  return 0;
}

std::optional<Encoding> EncodingOfEntry(int entry, const std::vector<std::u16string>& entries) {
  if (entry >= 0 && entry <= 2) return Encoding{entry, 0};
  if (entry <= kEncodingDivider || entry >= static_cast<int>(entries.size())) return std::nullopt;
  return Encoding{static_cast<std::int32_t>(CharEncoding::CodePage),
                  LeadingNumber(entries[static_cast<std::size_t>(entry)])};
}

int SeparatorEntryOf(char16_t separator) {
  for (int i = 0; i < kCustomSeparator; ++i)
    if (kSeparators[i] == separator) return i;
  return kCustomSeparator;
}

std::vector<std::u16string> SeparatorEntries(const TextSource& text) {
  using namespace asciitext;
  return {text(IDS_SEMICOLON), text(IDS_COMMA), text(IDS_TABULATOR), text(IDS_SPACE), text(IDS_CUSTOM)};
}

std::vector<std::uint16_t> ResizeLengths(std::vector<std::uint16_t> lengths, int count) {
  if (count <= 0) return {};
  lengths.resize(static_cast<std::size_t>(count), 0);
  return lengths;
}

Preview BuildPreview(const std::vector<std::u16string>& lines, const PreviewSettings& s, const TextSource& text) {
  Preview p;
  if (lines.empty()) return p;
  if (!s.complete) {
    p.titles = {text(asciitext::IDS_FILEDATA)};
    for (const auto& l : lines) p.rows.push_back({l});
    return p;
  }
  if (s.fixed) {
    p.fields = static_cast<int>(s.lengths.size());
    for (const auto& l : lines) p.rows.push_back(SplitFixedLengthRecord(s.lengths, l));
  } else {
    // the first line decides how many fields there are
    p.fields = static_cast<int>(SplitRecord(lines.front(), s.separator, s.quoteIsNormal).size());
    for (const auto& l : lines) {
      std::vector<std::u16string> cells = SplitRecord(l, s.separator, s.quoteIsNormal);
      cells.resize(std::max<std::size_t>(1, std::min<std::size_t>(cells.size(), static_cast<std::size_t>(p.fields))));
      p.rows.push_back(std::move(cells));
    }
  }
  for (int i = 0; i < p.fields; ++i)
    p.titles.push_back(text(asciitext::IDS_FIELD) + KeyNumberText(static_cast<std::int64_t>(i + 1)));
  return p;
}

std::vector<FieldSetup> RebuildDataFields(const DataFileSetup& setup, int count,
                                          const std::vector<std::uint16_t>& lengths, const TextSource& text) {
  std::vector<FieldSetup> fields;
  const int old = std::min<int>(setup.dataFieldCount, static_cast<int>(setup.fields.size()));
  for (int i = 0; i < std::max(count, 0); ++i) {
    FieldSetup f = i < old ? setup.fields[static_cast<std::size_t>(i)] : FieldSetup{};
    if (i < static_cast<int>(lengths.size()))
      f.length = lengths[static_cast<std::size_t>(i)];
    else if (i >= old)
      f.length = 0;
    if (f.name.empty()) f.name = text(asciitext::IDS_FIELD) + KeyNumberText(static_cast<std::int64_t>(i + 1));
    fields.push_back(std::move(f));
  }
  for (std::size_t i = static_cast<std::size_t>(std::max(old, 0)); i < setup.fields.size(); ++i)
    fields.push_back(setup.fields[i]);
  return fields;
}

}  // namespace asciisrv
