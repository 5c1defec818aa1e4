// The RFID field's block of the property text ("RFID"). The tag passwords travel with the
// label as signed numbers: the machine that prints must have them, and the SQLite label
// file holding this text is encrypted. They are never traced.
#include <charconv>
#include <optional>
#include <string>

#include "engine/fields/FldRfid.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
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

// The passwords are read as texts so that a malformed value changes nothing.
const PropEntry kRfTable[] = {
    {kFormat, "FIELDPROP_RF_HEXFORMAT", kInteger},
    {kTransponder, "FIELDPROP_RF_TRANSPONDERTYPE", kInteger},
    {kFirstBlock, "FIELDPROP_RF_BLOCKNUMBERSTART", kInteger},
    {kWriteProtect, "FIELDPROP_RF_WRITEPROTECT", kFlag},
    {kAntenna, "FIELDPROP_RF_ANTENNACENTER", kInteger},
    {kChip, "FIELDPROP_RF_CHIPCENTER", kInteger},
    {kRetries, "FIELDPROP_RF_READWRITERETRIES", kInteger},
    {kLabelRetries, "FIELDPROP_RF_LABELRETRIES", kInteger},
    {kPower, "FIELDPROP_RF_POWER", kInteger},
    {kAccessPassword, "FIELDPROP_RF_ACCESSPASSWORD", kText},
    {kWritePassword, "FIELDPROP_RF_WRITEPASSWORD", kText},
    {kShowCoding, "FIELDPROP_RF_SHOWCODINGPOS", kFlag},
    {kEpcFields, "FIELDPROP_RF_EPCVARIABLEFIELDS", kInteger},
    {kVoidText, "FIELDPROP_RF_VOIDTEXT", kText},
    {kTagAdjust, "FIELDPROP_RF_TAGADJUST", kInteger},
    {kContent, "FIELDPROP_RF_CONTENT", kText},
    {0, nullptr, 0},
};

void Line(std::string& out, int id, std::int32_t number, int indent, std::u16string_view text = {}) {
  PropValue v;
  v.number = number;
  v.wide = text;
  MakeTablePropLine(out, kRfTable, id, v, indent);
}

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

}  // namespace

namespace rfid {

std::string PasswordValue(std::uint32_t password) { return std::to_string(std::int32_t(password)); }

std::optional<std::uint32_t> PasswordFromText(std::string_view text) { return PasswordNumber(text); }

}  // namespace rfid

plat::HGLOBAL CFldRfID::GetFieldDescriptionToText(long* length) {
  std::string out;
  int indent = GetFieldStringIndent();
  fieldtext::CommonExtras common;
  common.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  common.orgAutoId = GetFirstSaveId();
  fieldtext::MakeFieldStringCommonHeader(out, indent, "RFID", rec_, common);
  Line(out, kFormat, rf_.dataFormat, indent);
  Line(out, kTransponder, rf_.transponderType, indent);
  Line(out, kFirstBlock, rf_.firstBlock, indent);
  Line(out, kWriteProtect, rf_.writeProtect ? 1 : 0, indent);
  Line(out, kAntenna, rf_.antennaCentre, indent);
  Line(out, kChip, rf_.chipCentre, indent);
  Line(out, kRetries, rf_.readWriteRetries, indent);
  Line(out, kLabelRetries, rf_.labelRetries, indent);
  Line(out, kPower, rf_.power, indent);
  const std::uint32_t passwords[2] = {rf_.accessPassword, rf_.writePassword};
  for (int i = 0; i < 2; ++i) {
    // Outside readers see a mask, which is no number: written back it changes nothing.
    MakeNewPropLine(out, EntryKey(*FindId(kRfTable, i ? kWritePassword : kAccessPassword)),
                    IsFieldStringForOutside() ? std::string(rfid::kPasswordMask) : rfid::PasswordValue(passwords[i]),
                    indent);
  }
  Line(out, kShowCoding, rf_.showCodingPos ? 1 : 0, indent);
  Line(out, kEpcFields, rf_.epcVariableFields, indent);
  Line(out, kVoidText, 0, indent, rf_.voidText);
  Line(out, kTagAdjust, rf_.tagAdjust, indent);
  const std::u16string content = Content();
  Line(out, kContent, 0, indent, content);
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
  fieldtext::CloseFieldString(out, indent);
  if (length) *length = long(out.size()) + 1;
  return plat::GlobalFromBytes(out.c_str(), out.size() + 1);
}

int CFldRfID::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::CommonExtras common;
  fieldtext::SetCommonFieldPropertiesFromString(rec_, common, text);
  SetFirstSaveId(common.orgAutoId);
  int code = 0;
  std::int32_t n = 0;
  std::u16string value;
  for (const char* p = text; (p = GetNextPropertyLine(p, &code, &n, value, kRfTable));) {
    if (code == kLineClose) break;
    switch (code) {
      case kFormat: rf_.dataFormat = std::uint8_t(n); break;
      case kTransponder: rf_.transponderType = std::uint8_t(n); break;
      case kFirstBlock: rf_.firstBlock = std::uint8_t(n); break;
      case kWriteProtect: rf_.writeProtect = n ? 1 : 0; break;
      case kAntenna: rf_.antennaCentre = n; break;
      case kChip: rf_.chipCentre = n; break;
      case kRetries: rf_.readWriteRetries = std::uint8_t(n); break;
      case kLabelRetries: rf_.labelRetries = std::uint8_t(n); break;
      case kPower: rf_.power = std::uint8_t(n); break;
      case kAccessPassword:
      case kWritePassword: {
        const int i = code == kWritePassword ? 1 : 0;
        if (auto password = rfid::PasswordFromText(plat::Utf16ToUtf8(value)))
          (i ? rf_.writePassword : rf_.accessPassword) = *password;
        break;
      }
      case kShowCoding: rf_.showCodingPos = n ? 1 : 0; break;
      case kEpcFields: rf_.epcVariableFields = std::uint8_t(n); break;
      case kVoidText:
        std::fill(std::begin(rf_.voidText), std::end(rf_.voidText), u'\0');
        std::copy_n(value.begin(), std::min<std::size_t>(value.size(), std::size(rf_.voidText) - 1), rf_.voidText);
        break;
      case kTagAdjust: rf_.tagAdjust = std::int16_t(n); break;
      case kContent: SetContent(value); break;
      default: break;
    }
  }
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
