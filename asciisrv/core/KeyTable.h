// Key tables: each stored setting once, with its section, key, kind, member of the settings
// block, size, default and dialog control. The set-up file (".dqz") and the program settings
// file ("asciisrv.ini") each have one; both fill one ServerSetup.
//
// Integer and flag keys hold full 32-bit values; a key with a range refuses a value outside
// it (a port is 1 to 65535), on reading as on input.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

enum class KeyKind : int {
  Integer = 0,     // "%d"
  Flag = 1,        // "%d", a check box
  Long = 2,        // "%ld"
  Text = 3,        // cut to the member's size
  Character = 4,   // one character; TAB is stored as the two characters "\t"
  Byte = 5,        // low 8 bits
  None = 6,        // skipped
  RadioIndex = 7,  // a group of radio buttons from control to lastControl
  ListIndex = 8,   // selection of a drop-down list
};

using KeyMember = std::variant<std::int32_t*, std::u16string*, char16_t*, std::uint8_t*>;

struct IniKey {
  std::u16string_view section{}, key{};
  KeyKind kind = KeyKind::None;
  KeyMember (*member)(ServerSetup&) = nullptr;
  // Characters of a text member, terminator included.
  std::size_t size = 0;
  std::int32_t defNumber = 0;
  std::u16string_view defText{};
  int control = 0, lastControl = 0;
  std::int64_t min = INT32_MIN, max = INT32_MAX;
};

// The tables; each ends with an entry whose section is empty.
const IniKey* SetupFileKeys();
const IniKey* ProgramSettingsKeys();

// A key whose stored value was refused on reading (it then holds its default).
struct RefusedKey {
  std::u16string section, key, value;
};

// Reads every key of the table; refused values are listed in `refused` when given.
void TableReadSetupData(ServerSetup& block, const IniKey* table, const std::u16string& file,
                        std::vector<RefusedKey>* refused = nullptr);
// The keys of the table (only those of `section` when given, exact case) as they are stored.
std::vector<std::pair<const IniKey*, std::u16string>> TableValues(ServerSetup& block, const IniKey* table,
                                                                  const char16_t* section = nullptr);
// Writes them as one replace of the file; false when the file could not be written.
bool TableWriteSetupData(ServerSetup& block, const IniKey* table, const char16_t* section, const std::u16string& file);

// A number typed into the key's control: empty when it holds no digits or lies outside the
// key's range (the dialog keeps OK disabled then, rather than storing 1).
std::optional<std::int32_t> ParseKeyNumber(const IniKey& key, std::u16string_view text);
// A number as it is stored ("%d").
std::u16string KeyNumberText(std::int64_t value);
// The table's entry for a key, or null.
const IniKey* FindKey(const IniKey* table, std::u16string_view section, std::u16string_view key);

}  // namespace asciisrv
