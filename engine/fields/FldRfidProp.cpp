// The RFID field's block of the property text ("RFID"). The tag passwords travel with the
// label as signed numbers: the machine that prints must have them, and the SQLite label
// file holding this text is encrypted. They are never traced.
#include <charconv>
#include <optional>
#include <span>
#include <string>

#include "engine/fields/FldRfid.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/files/PropText.h"
#include "platform/text/Codepage.h"

using namespace proptext;

namespace {

enum Id : int {
  kFormat = 2500,
  kTransponder = 2501,
  kFirstBlock = 2502,
  kWriteProtect = 2503,
  kAntenna = 2504,
  kChip = 2505,
  kRetries = 2506,
  kLabelRetries = 2507,
  kPower = 2508,
  kAccessPassword = 2509,
  kWritePassword = 2510,
  kShowCoding = 2511,
  kEpcFields = 2512,
  kVoidText = 2513,
  kTagAdjust = 2514,
  kContent = 2515,
};

// A password as a signed or unsigned 32-bit decimal number; nothing for anything else.
std::optional<std::uint32_t> PasswordNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < INT32_MIN || n > std::int64_t(UINT32_MAX))
    return std::nullopt;
  return std::uint32_t(n);
}

using Make = Rows<RfidMembers, CFldRfID>;
using Row = Make::Row;

// A tag password, read as text so that a malformed value changes nothing. Its line is
// written apart (a bare number, or the mask for outside readers), between the rows before
// and after it.
template <std::uint32_t RfidMembers::*Member>
constexpr Row Password(PropEntry e) {
  return Row{e, [](const RfidMembers&, const CFldRfID&, PropValue&) {},
             [](RfidMembers& r, CFldRfID&, std::int32_t, const std::u16string& text) {
               if (auto password = PasswordNumber(plat::Utf16ToUtf8(text))) r.*Member = *password;
             },
             [](const RfidMembers&, const CFldRfID&) { return false; }};
}

// The rows in the order of the table; the lines are written in this order.
constexpr Row kRows[] = {
    Make::Number<&RfidMembers::dataFormat>({kFormat, "FIELDPROP_RF_HEXFORMAT", kInteger}),
    Make::Number<&RfidMembers::transponderType>({kTransponder, "FIELDPROP_RF_TRANSPONDERTYPE", kInteger}),
    Make::Number<&RfidMembers::firstBlock>({kFirstBlock, "FIELDPROP_RF_BLOCKNUMBERSTART", kInteger}),
    Make::YesNo<&RfidMembers::writeProtect>({kWriteProtect, "FIELDPROP_RF_WRITEPROTECT", kFlag}),
    Make::Number<&RfidMembers::antennaCentre>({kAntenna, "FIELDPROP_RF_ANTENNACENTER", kInteger}),
    Make::Number<&RfidMembers::chipCentre>({kChip, "FIELDPROP_RF_CHIPCENTER", kInteger}),
    Make::Number<&RfidMembers::readWriteRetries>({kRetries, "FIELDPROP_RF_READWRITERETRIES", kInteger}),
    Make::Number<&RfidMembers::labelRetries>({kLabelRetries, "FIELDPROP_RF_LABELRETRIES", kInteger}),
    Make::Number<&RfidMembers::power>({kPower, "FIELDPROP_RF_POWER", kInteger}),
    Password<&RfidMembers::accessPassword>({kAccessPassword, "FIELDPROP_RF_ACCESSPASSWORD", kText}),
    Password<&RfidMembers::writePassword>({kWritePassword, "FIELDPROP_RF_WRITEPASSWORD", kText}),
    Make::YesNo<&RfidMembers::showCodingPos>({kShowCoding, "FIELDPROP_RF_SHOWCODINGPOS", kFlag}),
    Make::Number<&RfidMembers::epcVariableFields>({kEpcFields, "FIELDPROP_RF_EPCVARIABLEFIELDS", kInteger}),
    Make::Text<&RfidMembers::voidText>({kVoidText, "FIELDPROP_RF_VOIDTEXT", kText}),
    Make::Number<&RfidMembers::tagAdjust>({kTagAdjust, "FIELDPROP_RF_TAGADJUST", kInteger}),
    // the content's line is written apart too: its value view needs the text held
    {{kContent, "FIELDPROP_RF_CONTENT", kText},
     [](const RfidMembers&, const CFldRfID&, PropValue&) {},
     [](RfidMembers&, CFldRfID& f, std::int32_t, const std::u16string& text) { f.SetContent(text); },
     [](const RfidMembers&, const CFldRfID&) { return false; }},
};
constexpr auto kRfEntries = TableOf(kRows);
const PropEntry* const kRfTable = kRfEntries.data();
// The rows before the passwords' lines and after them.
constexpr std::size_t kPasswordRow = 9;
const std::span<const Row> kRowsBeforePasswords(kRows, kPasswordRow);
const std::span<const Row> kRowsAfterPasswords(kRows + kPasswordRow + 2, std::size(kRows) - kPasswordRow - 2);

}  // namespace

namespace rfid {

std::string PasswordValue(std::uint32_t password) { return std::to_string(std::int32_t(password)); }

int MaskPasswords(std::string& text) {
  const std::string_view keys[] = {EntryKey(*FindId(kRfTable, kAccessPassword)),
                                   EntryKey(*FindId(kRfTable, kWritePassword))};
  const auto sameNoCase = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsNoCase(a, b);
  };
  // Lines of our own walk, not the property reader's: that one ends a line at CR alone, and a
  // text that reaches here with bare LF line ends must not hide a password behind them.
  int masked = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::size_t key = text.find_first_not_of(" \t", start);
    const std::size_t equals = text.find('=', key == std::string::npos ? end : key);
    if (key < end && equals < end) {
      std::string_view name(text.data() + key, equals - key);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
      std::string_view value(text.data() + equals + 1, end - equals - 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      const bool password = sameNoCase(name, keys[0]) || sameNoCase(name, keys[1]);
      if (password && !value.empty() && value != "0" && value != kPasswordMask) {
        text.replace(equals + 1, end - equals - 1, kPasswordMask);
        end = equals + 1 + std::char_traits<char>::length(kPasswordMask);
        ++masked;
      }
    }
    start = end + 1;
  }
  return masked;
}

}  // namespace rfid

plat::HGLOBAL CFldRfID::GetFieldDescriptionToText(long* length) {
  fieldtext::BlockWriter block(*this, "RFID");
  std::string& out = block.Out();
  const int indent = block.Indent();
  WriteRows<RfidMembers, CFldRfID>(out, kRowsBeforePasswords, kRfTable, rf_, *this, indent);
  const std::uint32_t passwords[2] = {rf_.accessPassword, rf_.writePassword};
  for (int i = 0; i < 2; ++i) {
    // Outside readers see a mask, which is no number: written back it changes nothing.
    MakeNewPropLine(out, EntryKey(*FindId(kRfTable, i ? kWritePassword : kAccessPassword)),
                    IsFieldStringForOutside() ? std::string(rfid::kPasswordMask) : rfid::PasswordValue(passwords[i]),
                    indent);
  }
  WriteRows<RfidMembers, CFldRfID>(out, kRowsAfterPasswords, kRfTable, rf_, *this, indent);
  const std::u16string content = Content();
  PropValue contentValue;
  contentValue.wide = content;
  MakeTablePropLine(out, kRfTable, kContent, contentValue, indent);
  // the data source lines of every field
  std::string line;
  PropValue v;
  v.number = std::uint8_t(rf_.dataType) - 32;
  MakeCommonFieldStringProperty(line, indent, kPropDataSource, v);
  out += line;
  if (rf_.dataType == kDataOtherFields || rf_.dataType == kDataDatabase || rf_.dataType == kDataDatabase2) {
    PropValue name;
    name.wide = rf_.sourceName;
    MakeCommonFieldStringProperty(line, indent,
                                  rf_.dataType == kDataOtherFields ? kPropOtherFieldNames : kPropDbFieldName, name);
    out += line;
    if (rf_.dataType != kDataOtherFields) {
      v.number = rf_.databaseNumber;
      MakeCommonFieldStringProperty(line, indent, kPropDbType, v);
      out += line;
    }
  }
  return block.Finish(length);
}

int CFldRfID::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::ReadCommonHead(*this, text);
  ApplyRowLines<RfidMembers, CFldRfID>(text, kRfTable, kRows, rf_, *this);
  int code = 0;
  std::int32_t n = 0;
  std::u16string value;
  for (const char* p = text; (p = GetNextCommonPropertyLine(p, &code, &n, value));) {
    if (code == kLineClose) break;
    if (code == kPropDataSource) {
      rf_.dataType = char(n + 32);
    } else if (code == kPropOtherFieldNames || code == kPropDbFieldName) {
      SetDatabaseFieldName(value.c_str());
    } else if (code == kPropDbType) {
      rf_.databaseNumber = std::uint8_t(n);
      rf_.dataType = n < 2 ? kDataDatabase : kDataDatabase2;
    }
  }
  return 1;
}

const proptext::PropEntry* CFldRfID::PropertyTable() { return kRfTable; }
