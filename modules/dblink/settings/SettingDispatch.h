// Where a connection's settings are read from and written to: the caller's setting
// callbacks when it installed them, otherwise the built-in store of connection files.
// One per session; the session's callbacks and store live here so that the settings
// record reaches them through its owner.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/dblink/settings/ProtectedValue.h"

class ConnectionFileStore;

// Operation codes handed to the callbacks and to the built-in store.
enum DbSettingOperation : int {
  kSettingBegin = 1,          // begin reading or writing one connection
  kSettingDeleteSection = 2,  // delete a whole section (write only)
  kSettingWriteValue = 3,
  kSettingEnd = 4,  // end reading or writing one connection
  kSettingReadValue = 5,
};

// The size of the value buffer handed to a read callback, in wide characters.
constexpr int kSettingValueBufferSize = 2000;

// (user value, connection name, section, index, key, value buffer or value, operation).
// Their result is ignored.
using DbConReadSettingCallback = int (*)(std::intptr_t user, const char16_t* connection, const char16_t* section,
                                         int index, const char16_t* key, char16_t* value, int operation);
using DbConWriteSettingCallback = int (*)(std::intptr_t user, const char16_t* connection, const char16_t* section,
                                          int index, const char16_t* key, const char16_t* value, int operation);

class DbSettingDispatch {
 public:
  DbSettingDispatch();
  ~DbSettingDispatch();
  DbSettingDispatch(const DbSettingDispatch&) = delete;
  DbSettingDispatch& operator=(const DbSettingDispatch&) = delete;

  void SetReadCallback(DbConReadSettingCallback cb) { readCallback_ = cb; }
  void SetWriteCallback(DbConWriteSettingCallback cb) { writeCallback_ = cb; }
  void SetUserValue(std::intptr_t user) { userValue_ = user; }
  std::intptr_t UserValue() const { return userValue_; }

  // The built-in store (owned); null leaves every file access failing.
  void SetStore(std::unique_ptr<ConnectionFileStore> store);
  ConnectionFileStore* Store() const { return store_.get(); }

  // Always 1 (the callbacks' results are not looked at).
  int ReadSettingValue(std::u16string_view connection, std::u16string_view section, int index, std::u16string_view key,
                       std::u16string& target, int operation);
  int WriteSettingValue(std::u16string_view connection, std::u16string_view section, int index, std::u16string_view key,
                        std::u16string_view value, int operation);

  // The built-in operations behind the two above.
  void StoreReadSetting(std::u16string_view connection, std::u16string_view section, int index, std::u16string_view key,
                        std::u16string& target, int operation);
  int StoreWriteSetting(std::u16string_view connection, std::u16string_view section, int index, std::u16string_view key,
                        std::u16string_view value, int operation);

  // The zero-based numbers of the columns the open connection file has rows for; false
  // when the settings come from the callbacks or no file is open (the columns are then
  // read in order up to the first without a name).
  bool ListColumnNumbers(std::vector<int>& numbers);

  bool OpenForReading() const { return openForReading_; }
  bool OpenForWriting() const { return openForWriting_; }

  // A save is reported whole: any write of the built-in store that failed since the
  // last reset makes the save fail.
  void ResetWriteFailure() { writeFailed_ = false; }
  bool WriteFailed() const { return writeFailed_; }
  // Set by a read of a protected value that this user cannot read back (a connection
  // file from another user, or one whose password was protected on Windows): the value
  // reads empty and the password must be entered again.
  bool TakeSecretUnreadable() {
    bool b = secretUnreadable_;
    secretUnreadable_ = false;
    return b;
  }
  // Set by a begin of reading when the connection's file is there but cannot be read.
  bool TakeReadFailed() {
    bool b = readFailed_;
    readFailed_ = false;
    return b;
  }

 private:
  // Ends a save of the built-in store: commits (or takes back) the file together with
  // the secrets its protected values refer to. 1 when the save holds.
  int FinishWrite();

  DbConReadSettingCallback readCallback_ = nullptr;
  DbConWriteSettingCallback writeCallback_ = nullptr;
  std::intptr_t userValue_ = 0;
  std::unique_ptr<ConnectionFileStore> store_;
  bool openForReading_ = false;
  bool openForWriting_ = false;
  bool writeFailed_ = false;
  bool secretUnreadable_ = false;
  bool readFailed_ = false;
  std::vector<dblink::ProtectedWrite> pendingSecrets_;  // of the save under way
};
