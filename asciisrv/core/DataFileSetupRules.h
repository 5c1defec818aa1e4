// The data-file set-up's rules without its window: the encoding list and what an entry
// stores, the separator entries, the fixed lengths when the field count changes, the
// preview of the file's lines cut as a print cuts them, and the data field records that
// OK makes for the new number of fields.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

// The encoding entries: Ansi, UTF8, Unicode, a divider, then the code pages. A stored code
// page that is not listed gets an entry of its own at the end, so OK keeps it.
std::vector<std::u16string> EncodingEntries(const DataFileSetup& setup);
constexpr int kEncodingDivider = 3;
// The entry that shows the set-up's encoding.
int EncodingEntryOf(const DataFileSetup& setup, const std::vector<std::u16string>& entries);
struct Encoding {
  std::int32_t charEncoding = 0, codePage = 0;
};
// What an entry stores; none for the divider.
std::optional<Encoding> EncodingOfEntry(int entry, const std::vector<std::u16string>& entries);

// The separator entries in list order: ";", ",", tab, blank, then the custom one.
constexpr char16_t kSeparators[] = {u';', u',', u'\t', u' '};
constexpr int kCustomSeparator = 4;
int SeparatorEntryOf(char16_t separator);
std::vector<std::u16string> SeparatorEntries(const TextSource& text);

// The lengths after the field count changed from its list to `count` (kept, padded with
// 0 or cut at the end; 0 empties the list).
std::vector<std::uint16_t> ResizeLengths(std::vector<std::uint16_t> lengths, int count);

struct PreviewSettings {
  bool complete = false;
  bool fixed = false;
  char16_t separator = u';';
  bool quoteIsNormal = false;
  std::vector<std::uint16_t> lengths;
};
struct Preview {
  int fields = 0;  // the number of data fields it shows (the first line's in separator mode)
  std::vector<std::u16string> titles;
  std::vector<std::vector<std::u16string>> rows;
};
// Incomplete settings show each whole line under IDS_FILEDATA.
Preview BuildPreview(const std::vector<std::u16string>& lines, const PreviewSettings& settings, const TextSource& text);

// The set-up's records for `count` data fields: the first ones kept, each with its length
// from the list, a nameless one named IDS_FIELD and its position; the composites after.
std::vector<FieldSetup> RebuildDataFields(const DataFileSetup& setup, int count,
                                          const std::vector<std::uint16_t>& lengths, const TextSource& text);

}  // namespace asciisrv
