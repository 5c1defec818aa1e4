// The set-up block through the key table: settings file and dialog controls.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/setup/SetupData.h"
#include "engine/core/setup/SetupKeyTable.h"
#include "engine/core/sql/Sql3Text.h"
#include "engine/core/util/EngineText.h"
#include "platform/text/Numbers.h"
#include "engine/core/util/WideText.h"
#include "platform/WinTypes.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace {
int CopyStringW(char16_t* dest, const std::u16string& source, int size) {
  return ovn::CopyStringW(dest, source.c_str(), size);
}

std::string Format(const char* format, long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string RgbText(std::uint32_t colour) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "RGB(%u,%u,%u)", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return buffer;
}

std::string ProfileText(const char* section, const char* key, const std::string& def, std::uint32_t size,
                        const std::string& file) {
  std::vector<char> buffer(size + 1, '\0');
  plat::GetPrivateProfileStringA(section, key, def.c_str(), buffer.data(), size, file.c_str());
  return buffer.data();
}

std::u16string ToWide(std::u16string_view text) { return std::u16string(text); }

// Bytes a key's value takes in the block.
std::size_t ValueBytes(const tagINIFILECONTROL& r) {
  switch (r.kind) {
    case kKeyText:
      return r.width * sizeof(char16_t);
    case kKeyCharacter:
      return sizeof(char16_t);
    case kKeyByte:
    case kKeyDialogFlag:
      return 1;
    default:
      return sizeof(std::int32_t);
  }
}

std::int32_t& TargetInt(const tagINIFILECONTROL& r) { return *static_cast<std::int32_t*>(r.target); }
char16_t* TargetText(const tagINIFILECONTROL& r) { return static_cast<char16_t*>(r.target); }
std::uint8_t& TargetByte(const tagINIFILECONTROL& r) { return *static_cast<std::uint8_t*>(r.target); }

void ReadKey(const tagINIFILECONTROL& r, const std::string& file) {
  switch (r.kind) {
    case kKeyInteger:
    case kKeyFlag:
    case kKeyRadioGroup:
    case kKeyListIndex:
      TargetInt(r) =
          sqltext::ParseInt(plat::AnsiToUtf16(ProfileText(r.section, r.key, Format("%d", r.defaultValue), 64, file)));
      break;
    case kKeyLong:
      TargetInt(r) = plat::GetPrivateProfileIntA(r.section, r.key, r.defaultValue, file.c_str());
      break;
    case kKeyText: {
      std::string value = ProfileText(r.section, r.key, r.defaultText ? r.defaultText : "", r.width, file);
      CopyStringW(TargetText(r), plat::AnsiToUtf16(value), static_cast<int>(r.width));
      break;
    }
    case kKeyCharacter: {
      std::string def = r.defaultText && *r.defaultText ? std::string(1, r.defaultText[0]) : std::string();
      std::string value = ProfileText(r.section, r.key, def, 10, file);
      std::u16string wide = plat::AnsiToUtf16(value.substr(0, 1));
      TargetText(r)[0] = wide.empty() ? 0 : wide[0];
      break;
    }
    case kKeyByte:
      TargetByte(r) = static_cast<std::uint8_t>(plat::GetPrivateProfileIntA(r.section, r.key, r.defaultValue, file.c_str()));
      break;
    case kKeyColour: {
      std::string value = ProfileText(r.section, r.key, RgbText(static_cast<std::uint32_t>(r.defaultValue)), 64, file);
      long colour = ovn::ParseRgbText(value);
      TargetInt(r) = colour < 0 ? r.defaultValue : static_cast<std::int32_t>(colour);
      break;
    }
    case kKeyHex:
      // The default is written as hexadecimal so that it reads back as the same number.
      TargetInt(r) = static_cast<std::int32_t>(ovn::ParseHexW(
          plat::AnsiToUtf16(ProfileText(r.section, r.key, Format("%X", r.defaultValue), 64, file)).c_str(), nullptr));
      break;
    default:
      break;
  }
}

// The file form of a key's value; false for kinds that are not written.
bool ValueText(const tagINIFILECONTROL& r, std::string& out) {
  switch (r.kind) {
    case kKeyInteger:
    case kKeyFlag:
    case kKeyRadioGroup:
    case kKeyListIndex:
      out = Format("%d", TargetInt(r));
      return true;
    case kKeyLong:
      out = Format("%ld", TargetInt(r));
      return true;
    case kKeyText:
      out = plat::Utf16ToAnsi(std::u16string(TargetText(r), plat::WideLength(TargetText(r))));
      return true;
    case kKeyCharacter:
      out = TargetText(r)[0] ? plat::Utf16ToAnsi(std::u16string(1, TargetText(r)[0])) : "";
      return true;
    case kKeyByte:
      out = Format("%d", TargetByte(r));
      return true;
    case kKeyColour:
      out = RgbText(static_cast<std::uint32_t>(TargetInt(r)));
      return true;
    case kKeyHex:
      out = Format("%X", static_cast<long>(static_cast<std::uint32_t>(TargetInt(r))));
      return true;
    default:
      return false;
  }
}

// Keys whose value lies in the block have their last-saved value at the same place in
// the saved copy.
void* SavedPlace(const tagINIFILECONTROL& r, const tagINIFILE_SETUPDATA& block, const tagINIFILE_SETUPDATA& saved) {
  auto* p = static_cast<const char*>(r.target);
  auto* b = reinterpret_cast<const char*>(&block);
  if (p < b || p + ValueBytes(r) > b + sizeof block) return nullptr;
  return const_cast<char*>(reinterpret_cast<const char*>(&saved) + (p - b));
}

bool Changed(const tagINIFILECONTROL& r, const void* saved) {
  if (!saved) return true;
  if (r.kind == kKeyText) {
    const auto* a = TargetText(r);
    const auto* b = static_cast<const char16_t*>(saved);
    return std::u16string_view(a, plat::WideLength(a)) != std::u16string_view(b, plat::WideLength(b));
  }
  return std::memcmp(r.target, saved, ValueBytes(r)) != 0;
}

bool SameSectionNoCase(const char* a, const char* b) {
  std::string x(a), y(b);
  x = x.substr(0, 80);
  y = y.substr(0, 80);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i]))) return false;
  return true;
}

std::string FileName(const char16_t* file) { return file ? plat::Utf16ToUtf8(file) : std::string(); }
}  // namespace

CSetupData::CSetupData() {
  m_SetupData.FORMCHAR_ACCEPTALL = u'_';
  m_SetupData.FORMCHAR_ALPHANUM = u'\\';
  m_SetupData.FORMCHAR_UPPERCASE = u'|';
  m_SetupData.FORMCHAR_SIGNEDDECDIGIT = u'~';
  m_SetupData.FORMCHAR_DECDIGIT = u'^';
  m_SetupData.FORMCHAR_CURRENCY = u'\u00A4';
}

void CSetupData::MakeNewDynamicIniFileTable() {
  table_.clear();
  for (const auto& k : EngineSetupKeys())
    table_.push_back({k.section, k.key, k.kind, reinterpret_cast<char*>(&m_SetupData) + k.offset, k.width,
                      k.defaultValue, k.defaultText, k.firstControl, k.lastControl});
  table_.push_back({});
}

int CSetupData::ReadSetupFromFile(const char16_t* file, const char16_t* setupFolder, int skipTable) {
  if (!skipTable) TableReadSetupData(file, nullptr, nullptr);
  ReadDataFormattingRules(file);
  std::u16string folder = setupFolder ? setupFolder : u"";
  if (!m_SetupData.FormulaPath[0]) {
    CopyStringW(m_SetupData.FormulaPath, folder, kSetupPathTextChars);
    CopyStringW(m_SavedData.FormulaPath, folder, kSetupPathTextChars);
  }
  if (!m_SetupData.DsBridgePath[0]) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(plat::PathFromWide(folder), ec);
    std::u16string dbSetup = plat::WideFromPath((p / ".." / "DbSetup").lexically_normal());
    CopyStringW(m_SetupData.DsBridgePath, dbSetup, kSetupPathTextChars);
    CopyStringW(m_SavedData.DsBridgePath, dbSetup, kSetupPathTextChars);
  }
  return 1;
}

int CSetupData::WriteSetupToFile(const char16_t* file) { return TableWriteSetupData(file, nullptr, nullptr); }

int CSetupData::MainTableWriteSetupData(const char16_t* file, const char* section) {
  return TableWriteSetupData(file, nullptr, section);
}

int CSetupData::TableReadSetupData(const char16_t* file, const tagINIFILECONTROL* table, const char* section) {
  if (!table) table = KeyTable();
  std::string name = FileName(file);
  for (const tagINIFILECONTROL* r = table; r && r->section; ++r) {
    if (section && std::strcmp(section, r->section) != 0) continue;
    if (r->target) ReadKey(*r, name);
  }
  m_SavedData = m_SetupData;
  return 1;
}

int CSetupData::TableWriteSetupData(const char16_t* file, const tagINIFILECONTROL* table, const char* section) {
  if (!table) table = KeyTable();
  std::string name = FileName(file);
  // One save is one replace of the file: a crash leaves either every changed key of this
  // save or none of them, never values of two saves side by side.
  std::vector<plat::ProfileEntryA> entries;
  std::vector<const tagINIFILECONTROL*> rows;
  for (const tagINIFILECONTROL* r = table; r && r->section; ++r) {
    if (section && !SameSectionNoCase(section, r->section)) continue;
    std::string value;
    if (!r->target || !ValueText(*r, value)) continue;
    if (!Changed(*r, SavedPlace(*r, m_SetupData, m_SavedData))) continue;
    entries.push_back({section ? section : r->section, r->key, std::move(value)});
    rows.push_back(r);
  }
  if (entries.empty()) return 1;
  std::vector<bool> accepted;
  if (!plat::WritePrivateProfileStringsA(entries, name.c_str(), &accepted)) return 0;
  int ok = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Only what reached the file counts as saved, so a refused key is written next time.
    if (!accepted[i]) {
      ok = 0;
      continue;
    }
    if (void* saved = SavedPlace(*rows[i], m_SetupData, m_SavedData)) std::memcpy(saved, rows[i]->target, ValueBytes(*rows[i]));
  }
  return ok;
}

int CSetupData::TableFillControlsFromSetupData(const char* section, ISetupDialog* dialog,
                                               const tagINIFILECONTROL* table) {
  if (!table) table = KeyTable();
  if (!dialog) return 0;
  for (const tagINIFILECONTROL* r = table; r && r->section; ++r) {
    if (!section || std::strcmp(section, r->section) != 0 || r->firstControl == 0 || !r->target) continue;
    int id = r->firstControl;
    switch (r->kind) {
      case kKeyInteger:
        dialog->SetItemInt(id, TargetInt(*r));
        break;
      case kKeyFlag:
        dialog->CheckButton(id, TargetInt(*r) != 0);
        break;
      case kKeyLong:
        dialog->SetItemText(id, plat::Utf8ToUtf16(Format("%ld", TargetInt(*r))));
        break;
      case kKeyText:
        dialog->SetItemText(id, ToWide(TargetText(*r)));
        break;
      case kKeyCharacter:
        dialog->SetItemText(id, TargetText(*r)[0] ? std::u16string(1, TargetText(*r)[0]) : u"");
        break;
      case kKeyByte:
        dialog->SetItemText(id, plat::Utf8ToUtf16(Format("%d", TargetByte(*r))));
        break;
      case kKeyRadioGroup: {
        int value = TargetInt(*r);
        if (value < 0 || value > r->lastControl - r->firstControl) value = 0;
        for (int c = r->firstControl; c <= r->lastControl; ++c) dialog->CheckButton(c, c - r->firstControl == value);
        break;
      }
      case kKeyListIndex:
        dialog->SetComboSelection(id, TargetInt(*r));
        break;
      case kKeyHex:
        dialog->SetItemText(id,
                            plat::Utf8ToUtf16(Format("%X", static_cast<long>(static_cast<std::uint32_t>(TargetInt(*r))))));
        break;
      case kKeyDialogFlag:
        dialog->CheckButton(id, TargetByte(*r) != 0);
        break;
      default:
        break;
    }
  }
  return 1;
}

int CSetupData::TableGetSetupDataFromControls(const char* section, ISetupDialog* dialog,
                                              const tagINIFILECONTROL* table) {
  if (!table) table = KeyTable();
  if (!dialog) return 0;
  for (const tagINIFILECONTROL* r = table; r && r->section; ++r) {
    if (!section || std::strcmp(section, r->section) != 0 || r->firstControl == 0 || !r->target) continue;
    int id = r->firstControl;
    auto text = [&] {
      std::u16string t = dialog->GetItemText(id);
      if (t.size() > OVN_MAX_PATH) t.resize(OVN_MAX_PATH);
      return t;
    };
    switch (r->kind) {
      case kKeyInteger: {
        int value = 0;
        TargetInt(*r) = dialog->GetItemInt(id, &value) ? value : 1;
        break;
      }
      case kKeyFlag:
        TargetInt(*r) = dialog->IsButtonChecked(id) ? 1 : 0;
        break;
      case kKeyLong:
        TargetInt(*r) = sqltext::ParseInt(text());
        break;
      case kKeyText:
        CopyStringW(TargetText(*r), text(), static_cast<int>(r->width));
        break;
      case kKeyCharacter: {
        std::u16string t = text();
        TargetText(*r)[0] = t.empty() ? 0 : t[0];
        break;
      }
      case kKeyByte:
        TargetByte(*r) = static_cast<std::uint8_t>(sqltext::ParseInt(text()));
        break;
      case kKeyRadioGroup: {
        int value = 0;
        for (int c = r->firstControl; c <= r->lastControl; ++c)
          if (dialog->IsButtonChecked(c)) {
            value = c - r->firstControl;
            break;
          }
        TargetInt(*r) = value;
        break;
      }
      case kKeyListIndex: {
        int sel = dialog->GetComboSelection(id);
        TargetInt(*r) = sel < 0 ? 0 : sel;
        break;
      }
      case kKeyHex: {
        int ok = 0;
        unsigned value = ovn::ParseHexW(text().c_str(), &ok);
        TargetInt(*r) = ok ? static_cast<std::int32_t>(value) : 0;
        break;
      }
      case kKeyDialogFlag:
        TargetByte(*r) = dialog->IsButtonChecked(id) ? 1 : 0;
        break;
      default:
        break;
    }
  }
  return 1;
}

std::uint32_t CSetupData::IniGetPrivateProfileString(const char* section, const char* key, const char* def,
                                                     char* buffer, std::uint32_t size, const char* file) {
  return plat::GetPrivateProfileStringA(section, key, def, buffer, size, file);
}

int CSetupData::IniGetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  return plat::GetPrivateProfileIntA(section, key, def, file);
}
