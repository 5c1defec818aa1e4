// Keying an opened database: with the raw key and salt the engine's cache holds for the
// passphrase and the file, or with the passphrase itself, which costs the library's whole
// key derivation on every open.
#include <sys/random.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/core/sql/Sql3KeyCache.h"

namespace {

// The salt of a keyed file, or the one it gets when it is new (empty). False for files
// that are no keyed database (too short, or a plain one): they meet the passphrase as ever.
bool FileSalt(const std::string& path, sql3::Salt& salt) {
  std::error_code ec;
  const std::filesystem::path p(path);
  if (!std::filesystem::is_regular_file(p, ec)) return false;
  const auto size = std::filesystem::file_size(p, ec);
  if (ec) return false;
  if (size == 0) {
    // Chosen here rather than by the library, so that the new file's key is known here.
    return ::getrandom(salt.data(), salt.size(), 0) == static_cast<ssize_t>(salt.size());
  }
  std::ifstream in(p, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(salt.data()), salt.size())) return false;
  static const char kPlainHeader[] = "SQLite format 3";  // 16 bytes with the terminator
  static_assert(sizeof kPlainHeader == sql3::kSaltBytes);
  return std::memcmp(salt.data(), kPlainHeader, sql3::kSaltBytes) != 0;
}

}  // namespace

int CSql3If::RunKeyStatement(std::string& statement) {
  int rc = engine_->sql3_exec(db_, statement.c_str(), nullptr, nullptr, nullptr);
  sql3::Wipe(statement);
  lastErrorCode_ = rc;
  // The library's own message could quote the statement, key and all.
  if (rc != sql3::kOk) lastError_ = "the key was refused";
  return rc == sql3::kOk ? 1 : 0;
}

int CSql3If::ApplyPassphrase(const std::string& passphrase) {
  std::string statement;
  statement.reserve(passphrase.size() * 2 + 20);
  statement = "PRAGMA key = '";
  for (char c : passphrase) {
    statement += c;
    if (c == '\'') statement += c;
  }
  statement += "';";
  return RunKeyStatement(statement);
}

bool CSql3If::CodecAgrees(sql3::KeyCache& cache) {
  sql3::CipherParams now;
  const bool same =
      sql3::CipherParamsFrom([this](const char* s) { return engine_->FirstValue(db_, s); }, now) &&
      now == cache.Params();
  // The library no longer derives as it did: ask it again before the next key is made.
  if (!same) cache.ResetParams();
  return same;
}

int CSql3If::OpenKeyed(const std::string& utf8Path, int readOnly, int create, const std::string& passphrase) {
  sql3::KeyCache* cache = passphrase.empty() ? nullptr : engine_->ReadyKeyCache();
  sql3::Salt salt{};
  bool raw = false;
  bool derived = false;
  if (cache && FileSalt(utf8Path, salt)) {
    std::string key;
    if (cache->RawKey(passphrase, salt, key, &derived)) {
      std::string statement;
      statement.reserve(key.size() + 20);
      statement = "PRAGMA key = \"";
      statement += key;
      statement += "\";";
      sql3::Wipe(key);
      raw = RunKeyStatement(statement) && CodecAgrees(*cache);
      // A key once given stays with the handle: the passphrase needs a fresh one.
      if (!raw) {
        CloseHandleOnly();
        if (!OpenHandle(utf8Path, readOnly, create)) return 0;
      }
    }
  }
  if (!raw && !passphrase.empty() && !ApplyPassphrase(passphrase)) {
    CloseHandleOnly();
    return 0;
  }
  if (CheckReadable()) return 1;
  CloseHandleOnly();
  if (raw && derived && lastErrorCode_ == sql3::kNotADatabase) {
    // A key derived here that opens nothing: the library decides with the passphrase. When
    // that opens the file, keys made here are not the library's, and none are made again.
    cache->Forget(passphrase, salt);
    if (!OpenHandle(utf8Path, readOnly, create)) return 0;
    if (ApplyPassphrase(passphrase) && CheckReadable()) {
      cache->Disable();
      return 1;
    }
    CloseHandleOnly();
  }
  return 0;
}
