#include "engine/printing/stores/Passwords.h"

#include <sodium.h>

#include <cstdio>

#include "engine/core/sql/Sql3If.h"
#include "engine/core/util/OvnUtil.h"
#include "platform/secret/Credential.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kGroups = 30;
constexpr const char16_t* kKeys[6] = {u"ChangePSW",      u"ExitPSW",          u"ChangeEditPSW",
                                      u"ChangePrintPSW", u"AlwaysPromptOpen", u"AlwaysPromptPrint"};

bool CreatePasswordsTable(CSql3If& db) {
  return db.SQL3_ExecuteQuery(u"CREATE TABLE IF NOT EXISTS \"Passwords\" (KeyName, KeyValue);") != 0;
}

bool IsHash(const std::u16string& value) { return plat::IsCredentialHash(plat::Utf16ToUtf8(value)); }

std::u16string PasswordsAscii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

clsPasswords::clsPasswords(CSql3Engine* engine, const std::u16string& fileName)
    : store_(engine, fileName, u"Passwords", CreatePasswordsTable) {}

clsPasswords::~clsPasswords() { store_.CloseDatabase(); }

std::u16string clsPasswords::ToHex(const std::u16string& text, const std::u16string& key) {
  std::u16string out;
  for (int i = 0; i < kGroups; ++i) {
    unsigned c = i < static_cast<int>(text.size()) ? text[i] : 0;
    unsigned k = i < static_cast<int>(key.size()) ? key[i] : 0;
    char group[8];
    std::snprintf(group, sizeof group, "%04x", (c ^ k) & 0xFFFF);
    out += PasswordsAscii(group);
  }
  return out;
}

std::u16string clsPasswords::FromHex(const std::u16string& hex, const std::u16string& key) {
  if (hex.size() != static_cast<std::size_t>(kGroups * 4)) return {};
  std::u16string out;
  for (int i = 0; i < kGroups; ++i) {
    unsigned value = 0;
    for (int j = 0; j < 4; ++j) {
      char16_t c = hex[i * 4 + j];
      int digit = (c >= u'0' && c <= u'9')   ? c - u'0'
                  : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                  : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                             : -1;
      if (digit < 0) return {};
      value = value * 16 + static_cast<unsigned>(digit);
    }
    unsigned k = i < static_cast<int>(key.size()) ? key[i] : 0;
    if (value == k) break;  // the end of the text
    out += static_cast<char16_t>(value ^ k);
  }
  return out;
}

std::string clsPasswords::HashPassword(const std::u16string& text) {
  if (text.empty()) return {};
  std::string utf8 = plat::Utf16ToUtf8(text);
  std::string hash = plat::HashCredential(utf8);
  sodium_memzero(utf8.data(), utf8.size());
  return hash;
}

int clsPasswords::Check(const std::string& hash, const std::u16string& typed) {
  if (hash.empty()) return typed.empty() ? 1 : 0;
  if (typed.empty()) return 0;
  std::string utf8 = plat::Utf16ToUtf8(typed);
  const int ok = plat::VerifyCredential(hash, utf8) ? 1 : 0;
  sodium_memzero(utf8.data(), utf8.size());
  return ok;
}

int clsPasswords::Set(std::string& hash, const std::u16string& text) {
  if (text.empty()) {
    hash.clear();
    return 1;
  }
  std::string made = HashPassword(text);
  if (made.empty()) return 0;
  hash = made;
  return 1;
}

std::string clsPasswords::StoredToHash(const std::u16string& value) const {
  if (IsHash(value)) return plat::Utf16ToUtf8(value);
  return HashPassword(FromHex(value, codingKey_));
}

int clsPasswords::StoredFlag(const std::u16string& value) const {
  if (value == u"1") return 1;
  return FromHex(value, codingKey_) == u"1" ? 1 : 0;
}

bool clsPasswords::DecodesCleanly(const std::u16string& hex) const {
  if (hex.size() != static_cast<std::size_t>(kGroups * 4)) return false;
  std::u16string lower = hex;
  for (auto& c : lower)
    if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c + 32);
  // XOR with any key decodes 30 groups into some text; under a wrong key that text holds
  // control characters, or its end groups do not hold the key.
  std::u16string text = FromHex(hex, codingKey_);
  for (char16_t c : text)
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) return false;
  return ToHex(text, codingKey_) == lower;
}

int clsPasswords::ReadPasswords(const std::u16string& legacyConfigFile) {
  std::u16string values[6];
  int found = 0;
  int state = store_.DatabaseSetOpen(1);
  if (state >= 0) {
    CSql3If::StringList row;
    SQL3_SelectionHandle h = store_.Db().SQL3_ReadFirstRecord(row, u"Passwords", {u"KeyName", u"KeyValue"}, {}, {}, 0);
    while (h) {
      for (int i = 0; i < 6 && row.size() >= 2; ++i) {
        if (row[0] == kKeys[i]) {
          values[i] = row[1];
          found = 1;
        }
      }
      h = store_.Db().SQL3_ReadNextRecord(h, row);
    }
  }
  store_.DatabaseResetOpen(state);
  change_ = StoredToHash(values[0]);
  exit_ = StoredToHash(values[1]);
  edit_ = StoredToHash(values[2]);
  print_ = StoredToHash(values[3]);
  openPrompt_ = StoredFlag(values[4]);
  printPrompt_ = StoredFlag(values[5]);

  // Reversible values are replaced by their hashes as soon as they are read, unless one
  // of them does not decode with this key (a wrong key setting must not destroy them).
  bool older = false, clean = true;
  for (int i = 0; i < 6; ++i) {
    const std::u16string& v = values[i];
    bool current = v.empty() || (i < 4 ? IsHash(v) : (v == u"1" || v == u"0"));
    if (current) continue;
    older = true;
    clean = clean && DecodesCleanly(v);
  }
  olderLeft_ = found && older && !(clean && WriteRows(legacyConfigFile));
  return found;
}

int clsPasswords::WritePasswords() { return WriteRows({}); }

int clsPasswords::WriteRows(const std::u16string& configFile) {
  const std::string* hashes[4] = {&change_, &exit_, &edit_, &print_};
  std::u16string values[6];
  for (int i = 0; i < 4; ++i) values[i] = plat::Utf8ToUtf16(*hashes[i]);
  values[4] = openPrompt_ ? u"1" : u"0";
  values[5] = printPrompt_ ? u"1" : u"0";

  int state = store_.DatabaseSetOpen(0);
  if (state < 0) {
    store_.DatabaseResetOpen(state);
    return 0;
  }
  CSql3If& db = store_.Db();
  // The other file joins this connection (with the same default key) so that one
  // transaction covers both.
  bool attached = false;
  if (!configFile.empty()) {
    attached = db.SQL3_ExecuteQuery(u"ATTACH DATABASE '" + CSql3If::DecorateSQLite3Data(configFile) + u"' AS legacy;");
    if (!attached) {
      store_.DatabaseResetOpen(state);
      return 0;
    }
  }
  // One transaction: a failed insert leaves the stored passwords as they were.
  bool ok = RunInTransaction(db, [&] {
    if (!db.SQL3_ExecuteQuery(u"DELETE FROM \"Passwords\";")) return false;
    for (int i = 0; i < 6; ++i) {
      if (!db.SQL3_ExecuteQuery(u"INSERT INTO \"Passwords\" (KeyName,KeyValue) VALUES ('" + std::u16string(kKeys[i]) +
                                u"', '" + CSql3If::DecorateSQLite3Data(values[i]) + u"');"))
        return false;
    }
    if (attached && !db.SQL3_ExecuteQuery(u"DELETE FROM legacy.\"Printers\" WHERE AppName = 'Password';")) return false;
    return true;
  });
  if (attached) db.SQL3_ExecuteQuery(u"DETACH DATABASE legacy;");
  store_.DatabaseResetOpen(state);
  return ok ? 1 : 0;
}

int clsPasswords::EnsureFileExist() {
  if (store_.IsOpen()) return 0;
  int ok = store_.OpenDatabase(0);
  store_.CloseDatabase();
  return ok ? 1 : 0;
}

int clsPasswords::SetLegacyPasswords(const std::u16string& changeHex, const std::u16string& exitHex) {
  return TakeOverLegacyPasswords(changeHex, exitHex, {});
}

int clsPasswords::TakeOverLegacyPasswords(const std::u16string& changeHex, const std::u16string& exitHex,
                                          const std::u16string& configFile) {
  change_ = HashPassword(FromHex(changeHex, codingKey_));
  exit_ = HashPassword(FromHex(exitHex, codingKey_));
  if (!EnsureFileExist()) return 0;
  return WriteRows(configFile);
}
