// The program's user passwords and the two prompt options, in table "Passwords" of the
// password file. Passwords are kept only as salted slow hashes (Argon2id), in memory and
// in the file, and checked by comparing hashes. Values of older installations (the text
// XOR-ed with a coding key, as 120 hex digits) are read with that key and hashed at once.
#pragma once
#include <string>

#include "engine/core/workspace/Stores.h"
#include "engine/printing/stores/StoreDatabase.h"

class CSql3Engine;

class clsPasswords : public IPasswordStore {
 public:
  clsPasswords(CSql3Engine* engine, const std::u16string& fileName);
  ~clsPasswords() override;
  clsPasswords(const clsPasswords&) = delete;
  clsPasswords& operator=(const clsPasswords&) = delete;

  // The coding key of the older hex form (its first 30 characters take part).
  void SetCodingKey(const std::u16string& key) { codingKey_ = key; }

  // 1 when at least one known key was read. Values still in the older reversible form are
  // hashed and the file rewritten at once (one transaction), so none stays behind; a value
  // that does not decode cleanly with the coding key leaves the file as it is.
  // With `legacyConfigFile`, that rewrite also deletes the legacy password rows of the
  // printer definition store in the same transaction.
  int ReadPasswords(const std::u16string& legacyConfigFile = {});
  // 1 when all six rows were written; on failure the stored rows stay as they were.
  int WritePasswords();
  // The same, deleting the legacy password rows of the printer definition store
  // `configFile` in the same transaction.
  // Whether the last read left values of the older form in the file (they did not decode
  // cleanly, or the rewrite failed); the file must then not be rewritten from memory.
  bool HasOlderValues() const { return olderLeft_; }
  int WritePasswordsRemovingLegacy(const std::u16string& configFile) { return WriteRows(configFile); }
  int EnsureFileExist();
  // Takes over the two passwords of the printer definition store (older hex form).
  int SetLegacyPasswords(const std::u16string& changeHex, const std::u16string& exitHex);
  // The same, and their rows in the printer definition store `configFile` are deleted in
  // the transaction that writes this file: both files change, or neither.
  int TakeOverLegacyPasswords(const std::u16string& changeHex, const std::u16string& exitHex,
                              const std::u16string& configFile);

  // 1 when the typed text is the password; with no password set, only an empty text is.
  int CheckPassword(const std::u16string& typed) const { return Check(change_, typed); }
  int CheckExitPassword(const std::u16string& typed) const { return Check(exit_, typed); }
  int CheckEditPassword(const std::u16string& typed) const { return Check(edit_, typed); }
  int CheckPrintPassword(const std::u16string& typed) const { return Check(print_, typed); }

  // An empty text removes the password.
  int SetPassword(const std::u16string& text) { return Set(change_, text); }
  int SetExitPassword(const std::u16string& text) { return Set(exit_, text); }
  int SetEditPassword(const std::u16string& text) { return Set(edit_, text); }
  int SetPrintPassword(const std::u16string& text) { return Set(print_, text); }

  int HasPassword() const { return !change_.empty(); }
  int HasExitPassword() const { return !exit_.empty(); }
  int HasEditPassword() const { return !edit_.empty(); }
  int HasPrintPassword() const { return !print_.empty(); }

  int GetOpenPrompt() const { return openPrompt_; }
  void SetOpenPrompt(int flag) { openPrompt_ = flag ? 1 : 0; }
  int GetPrintPrompt() const { return printPrompt_; }
  void SetPrintPrompt(int flag) { printPrompt_ = flag ? 1 : 0; }

  // The older reversible form: 30 groups of "%04x", character XOR key character.
  static std::u16string ToHex(const std::u16string& text, const std::u16string& key);
  // Anything but exactly 120 characters decodes to an empty text.
  static std::u16string FromHex(const std::u16string& hex, const std::u16string& key);
  // A salted hash of the text in the stored form; empty for an empty text or on failure.
  static std::string HashPassword(const std::u16string& text);

 private:
  static int Check(const std::string& hash, const std::u16string& typed);
  // The six rows; with a config file, its legacy password rows go in the same transaction.
  int WriteRows(const std::u16string& configFile);
  // A value of the older form that re-encodes to itself with the coding key.
  bool DecodesCleanly(const std::u16string& hex) const;
  static int Set(std::string& hash, const std::u16string& text);
  // A stored value as a hash: a hash stays; the older form is decoded and hashed.
  std::string StoredToHash(const std::u16string& value) const;
  int StoredFlag(const std::u16string& value) const;

  std::string change_, exit_, edit_, print_;
  int openPrompt_ = 0;
  int printPrompt_ = 0;
  bool olderLeft_ = false;
  std::u16string codingKey_;
  CStoreDatabase store_;
};
