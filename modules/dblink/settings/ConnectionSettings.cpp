#include "modules/dblink/settings/ConnectionSettings.h"

#include <string>

#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/settings/SettingDispatch.h"

using namespace ovn::dbtext;

namespace {

// How a key of section "Main" turns into its field and back.
enum class Conv { kText, kKindCode, kFlag, kNumber };

struct MainKey {
  const char16_t* key;
  Conv conv;
  std::u16string ConnectionSettings::*text;
  int ConnectionSettings::*number;
};

// In the order of loading and saving.
const MainKey kMainKeys[] = {
    {u"Filename", Conv::kText, &ConnectionSettings::Filename, nullptr},
    {u"Server", Conv::kText, &ConnectionSettings::Server, nullptr},
    {u"DSN", Conv::kText, &ConnectionSettings::DSN, nullptr},
    {u"Schema", Conv::kText, &ConnectionSettings::Schema, nullptr},
    {u"Username", Conv::kText, &ConnectionSettings::Username, nullptr},
    {u"Password", Conv::kText, &ConnectionSettings::Password, nullptr},
    {u"DatabaseName", Conv::kText, &ConnectionSettings::DatabaseName, nullptr},
    {u"DatabaseType", Conv::kKindCode, nullptr, &ConnectionSettings::DatabaseType},
    {u"Tables", Conv::kText, &ConnectionSettings::Tables, nullptr},
    {u"SelectQuery", Conv::kText, &ConnectionSettings::SelectQuery, nullptr},
    {u"OdbcConnectionString", Conv::kText, &ConnectionSettings::OdbcConnectionString, nullptr},
    {u"WindowsAuthentication", Conv::kFlag, nullptr, &ConnectionSettings::WindowsAuthentication},
    {u"TableType", Conv::kNumber, nullptr, &ConnectionSettings::TableType},
};

constexpr const char16_t* kMain = u"Main";
constexpr const char16_t* kColumns = u"Columns";

// Blanks, an optional '-', digits. *clean is false when anything else follows (trailing
// blanks aside) or there is no digit; the value read so far is returned.
int ParseDecimal(std::u16string_view text, bool* clean = nullptr) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  long long value = 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    if (value < 10000000000LL) value = value * 10 + (text[i] - u'0');
    ++i;
    ++digits;
  }
  std::size_t rest = i;
  while (rest < text.size() && text[rest] == u' ') ++rest;
  if (clean) *clean = digits > 0 && rest == text.size();
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  if (value < -2147483647LL - 1) value = -2147483647LL - 1;
  return static_cast<int>(value);
}

std::u16string ConnectionSettingsDecimal(int n) {
  std::u16string out;
  for (char c : std::to_string(n)) out += char16_t(c);
  return out;
}

}  // namespace

void ConnectionSettings::InitConnectionSettings(DbSettingDispatch* newOwner) {
  FreeConnectionSettings();
  owner = newOwner;
  DatabaseType = WindowsAuthentication = TableType = 0;
  changed = passwordMustBeEntered = 0;
}

void ConnectionSettings::FreeConnectionSettings() {
  DeleteColumnDefs(columns);
  for (const MainKey& k : kMainKeys)
    if (k.text) (this->*k.text).clear();
  name.clear();
}

void ConnectionSettings::ReadConnectionSetting(std::u16string_view section, int index, std::u16string_view key,
                                               std::u16string& target) {
  if (owner) owner->ReadSettingValue(name, section, index, key, target, kSettingReadValue);
}

void ConnectionSettings::WriteConnectionSetting(std::u16string_view section, int index, std::u16string_view key,
                                                std::u16string_view value) {
  if (owner) owner->WriteSettingValue(name, section, index, key, value, kSettingWriteValue);
}

void ConnectionSettings::BeginReadSettings() {
  std::u16string none;
  if (owner) owner->ReadSettingValue(name, u"", -1, u"", none, kSettingBegin);
}

void ConnectionSettings::EndReadSettings() {
  std::u16string none;
  if (owner) owner->ReadSettingValue(name, u"", -1, u"", none, kSettingEnd);
}

void ConnectionSettings::DeleteSettingsSection(std::u16string_view section) {
  if (owner) owner->WriteSettingValue(name, section, -1, u"", u"", kSettingDeleteSection);
}

bool ConnectionSettings::TransferColumnDef(bool write, int column, Cls_ColumnDef& def) {
  if (write) {
    WriteConnectionSetting(kColumns, column, u"Name", def.Name);
    WriteConnectionSetting(kColumns, column, u"Alias", def.Alias);
    WriteConnectionSetting(kColumns, column, u"Format", def.Format);
    WriteConnectionSetting(kColumns, column, u"Custom", def.Custom);
    WriteConnectionSetting(kColumns, column, u"NoDecimals", ConnectionSettingsDecimal(def.NoDecimals));
    return true;
  }
  ReadConnectionSetting(kColumns, column, u"Name", def.Name);
  if (def.Name.empty()) return false;
  ReadConnectionSetting(kColumns, column, u"Alias", def.Alias);
  std::u16string decimals = ConnectionSettingsDecimal(def.NoDecimals);
  ReadConnectionSetting(kColumns, column, u"NoDecimals", decimals);
  def.NoDecimals = ParseDecimal(decimals);
  ReadConnectionSetting(kColumns, column, u"Format", def.Format);
  ReadConnectionSetting(kColumns, column, u"Custom", def.Custom);
  return true;
}

int ConnectionSettings::LoadConnectionFile(std::u16string_view connectionName) {
  name = std::u16string(connectionName);
  passwordMustBeEntered = 0;
  if (owner) owner->TakeSecretUnreadable();
  if (owner) owner->TakeReadFailed();
  BeginReadSettings();
  if (owner && owner->TakeReadFailed()) {
    EndReadSettings();
    return 0;
  }
  for (const MainKey& k : kMainKeys) {
    if (k.text) {
      ReadConnectionSetting(kMain, -1, k.key, this->*k.text);
      continue;
    }
    int& field = this->*k.number;
    std::u16string text = ConnectionSettingsDecimal(field);
    ReadConnectionSetting(kMain, -1, k.key, text);
    bool clean = false;
    int n = ParseDecimal(text, &clean);
    switch (k.conv) {
      case Conv::kKindCode:
        field = (!clean || n == -1) ? 0 : n;
        break;
      case Conv::kFlag:
        field = (n == 0 || n == -1) ? 0 : 1;
        break;
      default:
        field = n;
        break;
    }
  }
  if (owner && owner->TakeSecretUnreadable()) passwordMustBeEntered = 1;

  DeleteColumnDefs(columns);
  std::vector<int> numbers;
  if (owner && owner->ListColumnNumbers(numbers)) {
    // Every numbered column is kept, also after a gap in the numbering.
    for (int n : numbers) {
      auto def = std::make_unique<Cls_ColumnDef>();
      if (TransferColumnDef(false, n, *def)) columns.push_back(std::move(def));
    }
  } else if (owner) {
    for (int n = 0;; ++n) {
      auto def = std::make_unique<Cls_ColumnDef>();
      if (!TransferColumnDef(false, n, *def)) break;
      columns.push_back(std::move(def));
    }
  }
  EndReadSettings();
  changed = 0;
  return 1;
}

int ConnectionSettings::SaveConnectionFile() {
  if (!owner) return 0;
  owner->ResetWriteFailure();
  owner->WriteSettingValue(name, u"", -1, u"", u"", kSettingBegin);
  for (const MainKey& k : kMainKeys) {
    if (k.text) {
      WriteConnectionSetting(kMain, -1, k.key, this->*k.text);
      continue;
    }
    int value = this->*k.number;
    if (k.conv == Conv::kFlag) value = value ? 1 : 0;
    WriteConnectionSetting(kMain, -1, k.key, ConnectionSettingsDecimal(value));
  }
  DeleteSettingsSection(kColumns);
  for (std::size_t i = 0; i < columns.size(); ++i) TransferColumnDef(true, static_cast<int>(i), *columns[i]);
  owner->WriteSettingValue(name, u"", -1, u"", u"", kSettingEnd);
  return owner->WriteFailed() ? 0 : 1;
}

void ConnectionSettings::SetOdbcConnectionString(std::u16string_view text) { SetText(OdbcConnectionString, text); }

void ConnectionSettings::SetText(std::u16string& field, std::u16string_view text, bool exact) {
  if (exact ? field == text : ovn::dbtext::EqualNoCase(field, text)) return;
  field = std::u16string(text);
  changed = 1;
}

void ConnectionSettings::SetNumber(int& field, int value) {
  if (field == value) return;
  field = value;
  changed = 1;
}
