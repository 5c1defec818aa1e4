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

using enum rfid::RfidPropId;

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

using RfidPropMake = Rows<RfidMembers, CFldRfID>;
using RfidPropRow = RfidPropMake::Row;

// A tag password, read as text so that a malformed value changes nothing. Its line is
// written apart (a bare number, or the mask for outside readers), between the rows before
// and after it.
template <std::uint32_t RfidMembers::*Member>
constexpr RfidPropRow Password(PropEntry e) {
  return RfidPropRow{e, [](const RfidMembers&, const CFldRfID&, PropValue&) {},
                     [](RfidMembers& r, CFldRfID&, std::int32_t, const std::u16string& text) {
                       if (auto password = PasswordNumber(plat::Utf16ToUtf8(text))) r.*Member = *password;
                     },
                     [](const RfidMembers&, const CFldRfID&) { return false; }};
}

// The rows in the order of the table; the lines are written in this order.
constexpr RfidPropRow kRfidPropRows[] = {
    RfidPropMake::Number<&RfidMembers::dataFormat>({kRfidPropFormat, "FIELDPROP_RF_HEXFORMAT", kInteger}),
    RfidPropMake::Number<&RfidMembers::transponderType>(
        {kRfidPropTransponder, "FIELDPROP_RF_TRANSPONDERTYPE", kInteger}),
    RfidPropMake::Number<&RfidMembers::firstBlock>({kRfidPropFirstBlock, "FIELDPROP_RF_BLOCKNUMBERSTART", kInteger}),
    RfidPropMake::YesNo<&RfidMembers::writeProtect>({kRfidPropWriteProtect, "FIELDPROP_RF_WRITEPROTECT", kFlag}),
    RfidPropMake::Number<&RfidMembers::antennaCentre>({kRfidPropAntenna, "FIELDPROP_RF_ANTENNACENTER", kInteger}),
    RfidPropMake::Number<&RfidMembers::chipCentre>({kRfidPropChip, "FIELDPROP_RF_CHIPCENTER", kInteger}),
    RfidPropMake::Number<&RfidMembers::readWriteRetries>({kRfidPropRetries, "FIELDPROP_RF_READWRITERETRIES", kInteger}),
    RfidPropMake::Number<&RfidMembers::labelRetries>({kRfidPropLabelRetries, "FIELDPROP_RF_LABELRETRIES", kInteger}),
    RfidPropMake::Number<&RfidMembers::power>({kRfidPropPower, "FIELDPROP_RF_POWER", kInteger}),
    Password<&RfidMembers::accessPassword>({kAccessPassword, "FIELDPROP_RF_ACCESSPASSWORD", kText}),
    Password<&RfidMembers::writePassword>({kWritePassword, "FIELDPROP_RF_WRITEPASSWORD", kText}),
    RfidPropMake::YesNo<&RfidMembers::showCodingPos>({kRfidPropShowCoding, "FIELDPROP_RF_SHOWCODINGPOS", kFlag}),
    RfidPropMake::Number<&RfidMembers::epcVariableFields>(
        {kRfidPropEpcFields, "FIELDPROP_RF_EPCVARIABLEFIELDS", kInteger}),
    RfidPropMake::Text<&RfidMembers::voidText>({kRfidPropVoidText, "FIELDPROP_RF_VOIDTEXT", kText}),
    RfidPropMake::Number<&RfidMembers::tagAdjust>({kTagAdjust, "FIELDPROP_RF_TAGADJUST", kInteger}),
    // the content's line is written apart too: its value view needs the text held
    {{kRfidPropContent, "FIELDPROP_RF_CONTENT", kText},
     [](const RfidMembers&, const CFldRfID&, PropValue&) {},
     [](RfidMembers&, CFldRfID& f, std::int32_t, const std::u16string& text) { f.SetContent(text); },
     [](const RfidMembers&, const CFldRfID&) { return false; }},
};
constexpr auto kRfEntries = TableOf(kRfidPropRows);
const PropEntry* const kRfTable = kRfEntries.data();
// The rows before the passwords' lines and after them.
constexpr std::size_t kPasswordRow = 9;
const std::span<const RfidPropRow> kRowsBeforePasswords(kRfidPropRows, kPasswordRow);
const std::span<const RfidPropRow> kRowsAfterPasswords(kRfidPropRows + kPasswordRow + 2,
                                                       std::size(kRfidPropRows) - kPasswordRow - 2);

}  // namespace

namespace rfid {

std::string PasswordValue(std::uint32_t password) { return std::to_string(std::int32_t(password)); }

// A line of a property text and, when it sets a tag password, the value it gives.
struct PasswordLine {
  std::size_t end = 0, equals = std::string::npos;
  std::string_view key, value;
  bool password = false;
};

// Lines of our own walk, not the property reader's: that one ends a line at CR alone, and a
// text that reaches here with bare LF line ends must not hide a password behind them.
static PasswordLine LineAt(std::string_view text, std::size_t start) {
  const std::string_view keys[] = {EntryKey(*FindId(kRfTable, kAccessPassword)),
                                   EntryKey(*FindId(kRfTable, kWritePassword))};
  const auto sameNoCase = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsNoCase(a, b);
  };
  PasswordLine l;
  l.end = text.find_first_of("\r\n", start);
  if (l.end == std::string::npos) l.end = text.size();
  const std::size_t key = text.find_first_not_of(" \t", start);
  const std::size_t equals = text.find('=', key == std::string::npos ? l.end : key);
  if (key < l.end) l.key = text.substr(key, (equals < l.end ? equals : l.end) - key);
  if (!(key < l.end && equals < l.end)) return l;
  l.equals = equals;
  std::string_view name = l.key;
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  std::string_view value = text.substr(equals + 1, l.end - equals - 1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  l.key = name;
  l.value = value;
  l.password = sameNoCase(name, keys[0]) || sameNoCase(name, keys[1]);
  return l;
}

std::string MaskedPasswordIn(std::string_view block) {
  for (std::size_t start = 0; start < block.size();) {
    const PasswordLine l = LineAt(block, start);
    if (l.key == "}") break;
    if (l.password && l.value == kPasswordMask) return std::string(l.key);
    start = l.end + 1;
  }
  return {};
}

int MaskPasswords(std::string& text) {
  int masked = 0;
  for (std::size_t start = 0; start < text.size();) {
    const PasswordLine l = LineAt(text, start);
    std::size_t end = l.end;
    const std::size_t equals = l.equals;
    if (equals != std::string::npos) {
      const std::string_view value = l.value;
      if (l.password && !value.empty() && value != "0" && value != kPasswordMask) {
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
    // Outside readers see a mask, which is no number: written back it changes nothing. A 0
    // is no secret (a tag without a password), and shown as it is a new field can take it.
    MakeNewPropLine(out, EntryKey(*FindId(kRfTable, i ? kWritePassword : kAccessPassword)),
                    IsFieldStringForOutside() && passwords[i] != 0 ? std::string(rfid::kPasswordMask)
                                                                   : rfid::PasswordValue(passwords[i]),
                    indent);
  }
  WriteRows<RfidMembers, CFldRfID>(out, kRowsAfterPasswords, kRfTable, rf_, *this, indent);
  const std::u16string content = Content();
  PropValue contentValue;
  contentValue.wide = content;
  MakeTablePropLine(out, kRfTable, kRfidPropContent, contentValue, indent);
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
  ApplyRowLines<RfidMembers, CFldRfID>(text, kRfTable, kRfidPropRows, rf_, *this);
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

std::string CFldRfID::MaskedSecretIn(const char* block) { return block ? rfid::MaskedPasswordIn(block) : std::string(); }

// The face leaves out the passwords, which only the text's own lines carry (masked for
// outside readers), and the content, which the field's content calls reach.
int CFldRfID::GetProperty(int id, PropValue& value) const {
  if (id == kAccessPassword || id == kWritePassword || id == kRfidPropContent) return 0;
  return GetRowValue<RfidMembers, CFldRfID>(kRfidPropRows, id, rf_, *this, value);
}

int CFldRfID::SetProperty(int id, const PropValue& value) {
  if (id == kAccessPassword || id == kWritePassword || id == kRfidPropContent) return 0;
  return SetRowValue<RfidMembers, CFldRfID>(kRfidPropRows, id, value, rf_, *this);
}
