#include "modules/dblink/settings/SettingDispatch.h"

#include <vector>

#include "modules/dblink/settings/ConnectionFileStore.h"
#include "modules/dblink/settings/ProtectedValue.h"
#include "platform/secret/SecretStore.h"

DbSettingDispatch::DbSettingDispatch() = default;
DbSettingDispatch::~DbSettingDispatch() = default;

void DbSettingDispatch::SetStore(std::unique_ptr<ConnectionFileStore> store) {
  store_ = std::move(store);
  openForReading_ = openForWriting_ = false;
}

int DbSettingDispatch::ReadSettingValue(std::u16string_view connection, std::u16string_view section, int index,
                                        std::u16string_view key, std::u16string& target, int operation) {
  if (!readCallback_) {
    StoreReadSetting(connection, section, index, key, target, operation);
    return 1;
  }
  std::u16string c(connection), s(section), k(key);
  std::vector<char16_t> buffer(kSettingValueBufferSize + 1, u'\0');
  readCallback_(userValue_, c.c_str(), s.c_str(), index, k.c_str(), buffer.data(), operation);
  buffer.back() = u'\0';  // a callback that fills the whole buffer still ends here
  if (operation == kSettingReadValue) target = buffer.data();
  return 1;
}

int DbSettingDispatch::WriteSettingValue(std::u16string_view connection, std::u16string_view section, int index,
                                         std::u16string_view key, std::u16string_view value, int operation) {
  if (!writeCallback_) {
    if (!StoreWriteSetting(connection, section, index, key, value, operation)) writeFailed_ = true;
    return 1;
  }
  std::u16string c(connection), s(section), k(key), v(value);
  writeCallback_(userValue_, c.c_str(), s.c_str(), index, k.c_str(), v.c_str(), operation);
  return 1;
}

void DbSettingDispatch::StoreReadSetting(std::u16string_view connection, std::u16string_view section, int index,
                                         std::u16string_view key, std::u16string& target, int operation) {
  if (!store_) return;
  switch (operation) {
    case kSettingBegin:
      if (!store_->FileOpen() && store_->OpenConnectionFile(connection, 1, 0))
        openForReading_ = true;
      else if (!store_->FileOpen() && store_->ConnectionFileExists(connection))
        readFailed_ = true;  // a file that is there but cannot be read is no empty connection
      break;
    case kSettingEnd:
      if (store_->FileOpen()) store_->CloseConnectionFile();
      openForReading_ = openForWriting_ = false;
      break;
    case kSettingReadValue:
      if (store_->FileOpen()) {
        std::u16string value;
        if (!store_->ReadConnectionFileValue(section, index, key, value)) {
          target.clear();
        } else if (dblink::IsProtectedSetting(section, key)) {
          bool unreadable = false;
          target = dblink::UnprotectSettingValue(key, value, unreadable);
          if (unreadable) secretUnreadable_ = true;
        } else {
          target = value;
        }
      }
      break;
    default:
      break;
  }
}

int DbSettingDispatch::StoreWriteSetting(std::u16string_view connection, std::u16string_view section, int index,
                                         std::u16string_view key, std::u16string_view value, int operation) {
  if (!store_) return 0;
  switch (operation) {
    case kSettingBegin:
      if (openForWriting_) return 1;
      if (store_->FileOpen()) store_->CloseConnectionFile();
      openForReading_ = false;
      pendingSecrets_.clear();
      if (!store_->OpenConnectionFile(connection, 0, 1)) return 0;
      openForWriting_ = true;
      return store_->Execute(u"BEGIN;");
    case kSettingDeleteSection:
      if (!openForWriting_) return 0;
      return store_->DeleteSection(section);
    case kSettingWriteValue: {
      if (!openForWriting_) return 0;
      if (!dblink::IsProtectedSetting(section, key))
        return store_->WriteConnectionFileValue(section, index, key, value);
      std::u16string stored;
      store_->ReadConnectionFileValue(section, index, key, stored);
      dblink::ProtectedWrite write = dblink::ProtectSettingValue(key, value, stored);
      if (!store_->WriteConnectionFileValue(section, index, key, write.text)) return 0;
      pendingSecrets_.push_back(std::move(write));
      return 1;
    }
    case kSettingEnd: {
      if (!store_->FileOpen()) {
        pendingSecrets_.clear();
        return openForWriting_ ? 0 : 1;
      }
      int result = openForWriting_ ? FinishWrite() : 1;
      store_->CloseConnectionFile();
      openForReading_ = openForWriting_ = false;
      return result;
    }
    default:
      return 1;
  }
}

int DbSettingDispatch::FinishWrite() {
  std::vector<dblink::ProtectedWrite> writes = std::move(pendingSecrets_);
  pendingSecrets_.clear();
  // The secrets the file will refer to are stored under new ids before the commit, the
  // ones it referred to go only once the commit holds: a save stopped at any point (even
  // killed) leaves the old file with its old secrets or the new one with its new secrets.
  std::vector<std::string> stored;
  bool ok = !writeFailed_;
  for (const auto& w : writes) {
    if (!ok) break;
    if (!w.secret) continue;
    ok = plat::StoreSecret(w.secretId, *w.secret);
    if (ok) stored.push_back(w.secretId);
  }
  if (ok) ok = store_->Execute(u"COMMIT;") != 0;
  if (!ok) {
    // A save with a failed write is taken back whole: the file keeps its old settings.
    store_->Execute(u"ROLLBACK;");
    for (const std::string& id : stored) plat::DeleteSecret(id);
    return 0;
  }
  for (const auto& w : writes)
    if (!w.replacedId.empty() && w.replacedId != w.secretId) plat::DeleteSecret(w.replacedId);
  return 1;
}

bool DbSettingDispatch::ListColumnNumbers(std::vector<int>& numbers) {
  numbers.clear();
  if (readCallback_ || !store_ || !store_->FileOpen()) return false;
  numbers = store_->ColumnNumbers();
  return true;
}
