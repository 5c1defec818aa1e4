#include "asciisrv/core/KeyTable.h"

#include <charconv>

#include "platform/text/WideStrings.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace asciisrv {
namespace {

template <auto M>
KeyMember Prog(ServerSetup& s) {
  return &(s.*M);
}
template <auto M>
KeyMember File(ServerSetup& s) {
  return &(s.file.*M);
}

using S = ServerSetup;
using D = DataFileSetup;

constexpr IniKey kSetupFileKeys[] = {
    {.section = u"FileSetup",
     .key = u"DataDir",
     .kind = KeyKind::Text,
     .member = File<&D::dataDir>,
     .size = 260,
     .control = 1030},
    {.section = u"FileSetup",
     .key = u"DataFile",
     .kind = KeyKind::Text,
     .member = File<&D::dataFile>,
     .size = 260,
     .control = 1001},
    {.section = u"FileSetup",
     .key = u"CharEncoding",
     .kind = KeyKind::ListIndex,
     .member = File<&D::charEncoding>,
     .min = 0,
     .max = 3},
    {.section = u"FileSetup",
     .key = u"CodePage",
     .kind = KeyKind::ListIndex,
     .member = File<&D::codePage>,
     .min = 0,
     .max = 65535},
    {.section = u"FileSetup", .key = u"FixedFieldLength", .kind = KeyKind::Flag, .member = File<&D::fixedFieldLength>},
    {.section = u"FileSetup",
     .key = u"Separator",
     .kind = KeyKind::Character,
     .member = File<&D::separator>,
     .defText = u";",
     .control = 1037},
    {.section = u"FileSetup",
     .key = u"QuoteIsNormalChar",
     .kind = KeyKind::Flag,
     .member = File<&D::quoteIsNormalChar>,
     .control = 1042},
    {.section = u"FileSetup",
     .key = u"NoCompositeFields",
     .kind = KeyKind::Integer,
     .member = File<&D::noCompositeFields>},
    {.section = u"FieldSetup",
     .key = u"SkipFirstLine",
     .kind = KeyKind::Flag,
     .member = File<&D::skipFirstLine>,
     .control = 1027},
    {.section = u"LabelSetup", .key = u"LabelDir", .kind = KeyKind::Text, .member = File<&D::labelDir>, .size = 260},
    {.section = u"LabelSetup", .key = u"LabelName", .kind = KeyKind::Text, .member = File<&D::labelName>, .size = 260},
    {.section = u"LabelSetup", .key = u"CutInterval", .kind = KeyKind::Integer, .member = File<&D::cutInterval>},
    {.section = u"LabelSetup",
     .key = u"LabelCopies",
     .kind = KeyKind::Integer,
     .member = File<&D::labelCopies>,
     .defNumber = 1},
    {.section = u"LabelSetup",
     .key = u"ShowOvPrintScreen",
     .kind = KeyKind::Integer,
     .member = File<&D::showOvPrintScreen>},
    {.section = u"LabelSetup",
     .key = u"ShowErrorWhenNoLabel",
     .kind = KeyKind::Flag,
     .member = File<&D::showErrorWhenNoLabel>,
     .control = 1070},
    {.section = u"LabelSetup",
     .key = u"StopPrintWhenNoLabel",
     .kind = KeyKind::Flag,
     .member = File<&D::stopPrintWhenNoLabel>,
     .control = 1071},
    {},
};

constexpr IniKey kProgramKeys[] = {
    {.section = u"Options",
     .key = u"ShowDataFileInMainScreen",
     .kind = KeyKind::Flag,
     .member = Prog<&S::showDataFileInMainScreen>,
     .control = 1018},
    {.section = u"Options",
     .key = u"MiniMizeToSystemTray",
     .kind = KeyKind::Flag,
     .member = Prog<&S::miniMizeToSystemTray>,
     .control = 1068},
    {.section = u"Options",
     .key = u"DeleteFileAfterPrint",
     .kind = KeyKind::Flag,
     .member = Prog<&S::deleteFileAfterPrint>,
     .defNumber = 1,
     .control = 1009},
    {.section = u"Options",
     .key = u"RenameFileAfterPrint",
     .kind = KeyKind::Flag,
     .member = Prog<&S::renameFileAfterPrint>,
     .defNumber = 1,
     .control = 1010},
    {.section = u"Options",
     .key = u"RenameFileType",
     .kind = KeyKind::Text,
     .member = Prog<&S::renameFileType>,
     .size = 20,
     .control = 1012},
    {.section = u"Options",
     .key = u"RenameFileAddTimeStamp",
     .kind = KeyKind::Flag,
     .member = Prog<&S::renameFileAddTimeStamp>,
     .control = 1017},
    {.section = u"Options",
     .key = u"CopyToBackupDir",
     .kind = KeyKind::Flag,
     .member = Prog<&S::copyToBackupDir>,
     .control = 1013},
    {.section = u"Options",
     .key = u"DataFileBackupDir",
     .kind = KeyKind::Text,
     .member = Prog<&S::dataFileBackupDir>,
     .size = 260,
     .control = 1015},
    {.section = u"PrintOptions", .key = u"SelectOption", .kind = KeyKind::Integer, .member = Prog<&S::selectOption>},
    {.section = u"PrintOptions",
     .key = u"QuantityOption",
     .kind = KeyKind::Integer,
     .member = Prog<&S::quantityOption>},
    {.section = u"LastUsedDataFile",
     .key = u"DataFile",
     .kind = KeyKind::Text,
     .member = Prog<&S::lastUsedSetupFile>,
     .size = 520},
    {.section = u"Options",
     .key = u"DataFileDir",
     .kind = KeyKind::Text,
     .member = Prog<&S::dataFileDir>,
     .size = 260,
     .control = 1019},
    {.section = u"Options",
     .key = u"UseIpCommunication",
     .kind = KeyKind::Flag,
     .member = Prog<&S::useIpCommunication>,
     .control = 1103},
    {.section = u"Options",
     .key = u"DoNotStartOVN",
     .kind = KeyKind::Flag,
     .member = Prog<&S::doNotStartOvn>,
     .control = 1106},
    {.section = u"Options",
     .key = u"IpAddress",
     .kind = KeyKind::Text,
     .member = Prog<&S::ipAddress>,
     .size = 300,
     .defText = u"127.0.0.1",
     .control = 1100},
    {.section = u"Options",
     .key = u"IpPort",
     .kind = KeyKind::Integer,
     .member = Prog<&S::ipPort>,
     .defNumber = 28653,
     .control = 1082,
     .min = 1,
     .max = 65535},
    // data files larger than this many megabytes are not read (each is held whole in memory)
    {.section = u"Options",
     .key = u"MaxDataFileSize",
     .kind = KeyKind::Integer,
     .member = Prog<&S::maxDataFileMegabytes>,
     .defNumber = 256,
     .min = 1,
     .max = 16384},
    // how long a wait on the designer may last before the run fails and the file stays
    {.section = u"Options",
     .key = u"DesignerWaitSeconds",
     .kind = KeyKind::Integer,
     .member = Prog<&S::designerWaitSeconds>,
     .defNumber = 300,
     .min = 1,
     .max = 86400},
    {.section = u"ViewDbDataWindowPos",
     .key = u"ViewDbDataWindowXpos",
     .kind = KeyKind::Integer,
     .member = Prog<&S::viewXpos>},
    {.section = u"ViewDbDataWindowPos",
     .key = u"ViewDbDataWindowYpos",
     .kind = KeyKind::Integer,
     .member = Prog<&S::viewYpos>},
    {.section = u"ViewDbDataWindowPos",
     .key = u"ViewDbDataWindowWidth",
     .kind = KeyKind::Integer,
     .member = Prog<&S::viewWidth>},
    {.section = u"ViewDbDataWindowPos",
     .key = u"ViewDbDataWindowHeight",
     .kind = KeyKind::Integer,
     .member = Prog<&S::viewHeight>},
    {.section = u"ViewDbDataWindowPos",
     .key = u"ViewDbDataMaximized",
     .kind = KeyKind::Flag,
     .member = Prog<&S::viewMaximized>},
    {},
};

bool IsNumberKind(KeyKind k) {
  return k == KeyKind::Integer || k == KeyKind::Flag || k == KeyKind::Long || k == KeyKind::RadioIndex ||
         k == KeyKind::ListIndex || k == KeyKind::Byte;
}

// Leading blanks, an optional sign and decimal digits (a "0x" form in hexadecimal), as the
// profile functions read integers; nothing when no digit follows.
std::optional<std::int64_t> LeadingInteger(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int base = 10;
  if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    const char16_t c = text[i];
    int d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      break;
    // past any 32-bit value: refused by every range
    if (value > (std::int64_t{1} << 40)) return std::int64_t{1} << 41;
    value = value * base + d;
  }
  if (digits == 0) return std::nullopt;
  return negative ? -value : value;
}

std::u16string ReadValue(const IniKey& k, const std::u16string& file, bool* present) {
  // a value no key can hold tells a missing key from an empty one
  static constexpr char16_t kMissing[] = u"\x1\x2missing";
  std::vector<char16_t> buffer(std::max<std::size_t>(k.size, 64) + 4096);
  plat::GetPrivateProfileStringW(std::u16string(k.section).c_str(), std::u16string(k.key).c_str(), kMissing,
                                 buffer.data(), static_cast<std::uint32_t>(buffer.size()), file.c_str());
  std::u16string v = buffer.data();
  *present = v != kMissing;
  return *present ? v : std::u16string();
}

// The profile functions drop blanks around a value and one pair of enclosing quotes: a
// value they would change (a blank separator, a name ending in a blank) goes in quotes.
std::u16string Stored(std::u16string text) {
  const bool blankEdge = !text.empty() && (text.front() == u' ' || text.back() == u' ' || text.front() == u'\t');
  const bool quoted = text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
  return blankEdge || quoted ? u"\"" + text + u"\"" : text;
}

}  // namespace

std::u16string KeyNumberText(std::int64_t v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

const IniKey* SetupFileKeys() { return kSetupFileKeys; }
const IniKey* ProgramSettingsKeys() { return kProgramKeys; }

const IniKey* FindKey(const IniKey* table, std::u16string_view section, std::u16string_view key) {
  for (const IniKey* k = table; !k->section.empty(); ++k)
    if (ovn::CompareNoCase(k->section, section) == 0 && ovn::CompareNoCase(k->key, key) == 0) return k;
  return nullptr;
}

std::optional<std::int32_t> ParseKeyNumber(const IniKey& key, std::u16string_view text) {
  const std::optional<std::int64_t> v = LeadingInteger(text);
  if (!v) return std::nullopt;
  std::int64_t n = *v;
  if (key.kind == KeyKind::Byte) n &= 0xFF;
  if (n < key.min || n > key.max) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

void TableReadSetupData(ServerSetup& block, const IniKey* table, const std::u16string& file,
                        std::vector<RefusedKey>* refused) {
  for (const IniKey* k = table; !k->section.empty(); ++k) {
    if (k->kind == KeyKind::None || !k->member) continue;
    bool present = false;
    const std::u16string value = ReadValue(*k, file, &present);
    const KeyMember m = k->member(block);
    if (IsNumberKind(k->kind)) {
      std::int32_t n = k->defNumber;
      if (present) {
        if (const auto parsed = ParseKeyNumber(*k, value))
          n = *parsed;
        else if (LeadingInteger(value) && refused)
          refused->push_back({std::u16string(k->section), std::u16string(k->key), value});
      }
      if (auto* p = std::get_if<std::int32_t*>(&m)) **p = n;
      if (auto* p = std::get_if<std::uint8_t*>(&m)) **p = static_cast<std::uint8_t>(n);
    } else if (k->kind == KeyKind::Text) {
      std::u16string text = present ? value : std::u16string(k->defText);
      if (k->size > 0 && text.size() >= k->size) text.resize(k->size - 1);
      if (auto* p = std::get_if<std::u16string*>(&m)) **p = std::move(text);
    } else if (k->kind == KeyKind::Character) {
      const std::u16string text = present ? value : std::u16string(k->defText);
      char16_t c = text.empty() ? u'\0' : text[0];
      if (text == u"\\t") c = u'\t';
      if (auto* p = std::get_if<char16_t*>(&m)) **p = c;
    }
  }
}

std::vector<std::pair<const IniKey*, std::u16string>> TableValues(ServerSetup& block, const IniKey* table,
                                                                  const char16_t* section) {
  std::vector<std::pair<const IniKey*, std::u16string>> out;
  for (const IniKey* k = table; !k->section.empty(); ++k) {
    if (k->kind == KeyKind::None || !k->member) continue;
    if (section && k->section != section) continue;
    const KeyMember m = k->member(block);
    std::u16string text;
    if (auto* p = std::get_if<std::int32_t*>(&m)) text = KeyNumberText(**p);
    if (auto* p = std::get_if<std::uint8_t*>(&m)) text = KeyNumberText(**p);
    if (auto* p = std::get_if<std::u16string*>(&m)) text = Stored(**p);
    if (auto* p = std::get_if<char16_t*>(&m)) {
      if (**p == u'\t')
        text = u"\\t";
      else if (**p != 0)
        text = Stored(std::u16string(1, **p));
    }
    out.emplace_back(k, std::move(text));
  }
  return out;
}

bool TableWriteSetupData(ServerSetup& block, const IniKey* table, const char16_t* section, const std::u16string& file) {
  std::vector<plat::ProfileEntryW> entries;
  for (auto& [k, text] : TableValues(block, table, section))
    entries.push_back({std::u16string(k->section), std::u16string(k->key), std::move(text)});
  std::vector<bool> accepted;
  if (!plat::WritePrivateProfileStringsW(entries, file.c_str(), &accepted)) return false;
  for (bool a : accepted)
    if (!a) return false;
  return true;
}

}  // namespace asciisrv
