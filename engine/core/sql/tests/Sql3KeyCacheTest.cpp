// The derived-key cache of keyed databases, checked against PBKDF2 of Python's hashlib and
// the sqlcipher tool with the passphrase: every file written opens there, every file of the
// tool opens here, and only the first open of a file derives its key.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/sql/Sql3KeyCache.h"
#include "engine/core/sql/tests/SqlTestSupport.h"

using sqltest::W;

namespace {

std::string LowerHex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

std::string HashlibPbkdf2(const std::string& passphrase, const std::string& saltHex, int rounds) {
  std::string out =
      testsupport::RunCommand("python3 -c " +
                              testsupport::ShellQuote("import hashlib,sys; print(hashlib.pbkdf2_hmac('sha1', "
                                                      "bytes.fromhex(sys.argv[1]), bytes.fromhex(sys.argv[2]), " +
                                                      std::to_string(rounds) + ", 32).hex())") +
                              " " + LowerHex(passphrase) + " " + saltHex);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class KeyCacheFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.bound());
    cache_ = engine_.get()->ReadyKeyCache();
    ASSERT_NE(cache_, nullptr) << "the system's SQLCipher derives with PBKDF2-HMAC-SHA1 through its OpenSSL";
    cache_->DropKeys();  // the keys are the process's: start without those of earlier tests
  }
  void TearDown() override {
    if (cache_) cache_->DropKeys();
  }
  int Open(CSql3If& db, const std::string& name, const char16_t* key, int create = 0) {
    return db.SQL3_OpenDatabase(engine_.get(), W(dir_ / name).c_str(), 0, create, key);
  }
  std::string Salt(const std::string& name) { return LowerHex(testsupport::ReadAll(dir_ / name).substr(0, 16)); }

  sqltest::BoundEngine engine_;
  testsupport::TempFolder dir_;
  sql3::KeyCache* cache_ = nullptr;
};

}  // namespace

TEST_F(KeyCacheFiles, RawKeyIsPbkdf2OfThePassphraseAndSalt) {
  EXPECT_EQ(cache_->Params(), (sql3::CipherParams{64000, 32}));
  const struct {
    std::string passphrase;
    std::string saltHex;
  } cases[] = {
      {"abc", "000102030405060708090a0b0c0d0e0f"},
      {"Qx7tRw2nBv", "7a6ebeff622145b3ccd239beb0f80a02"},
      {"k'ey", "ffffffffffffffffffffffffffffffff"},
      {"Grüße", "00000000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passphrase);
    sql3::Salt salt{};
    for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = std::stoi(c.saltHex.substr(2 * i, 2), nullptr, 16);
    std::string raw;
    bool derived = false;
    ASSERT_TRUE(cache_->RawKey(c.passphrase, salt, raw, &derived));
    EXPECT_TRUE(derived);
    EXPECT_EQ(raw, "x'" + HashlibPbkdf2(c.passphrase, c.saltHex, 64000) + c.saltHex + "'");
    std::string again;
    ASSERT_TRUE(cache_->RawKey(c.passphrase, salt, again, &derived));
    EXPECT_FALSE(derived) << "kept";
    EXPECT_EQ(again, raw);
  }
  EXPECT_EQ(cache_->Derivations(), 4);
  std::string raw;
  EXPECT_FALSE(cache_->RawKey("x'00'", sql3::Salt{}, raw, nullptr)) << "the library's own raw form";
  EXPECT_FALSE(cache_->RawKey("", sql3::Salt{}, raw, nullptr));
}

// New files get a salt of their own and their key is derived once; the tool opens each with
// the passphrase and finds it whole, and nothing opens it without the key.
TEST_F(KeyCacheFiles, NewFilesOpenInTheToolAndReopenWithoutDerivation) {
  for (const char* name : {"a.db", "b.db"}) {
    CSql3If db;
    ASSERT_EQ(Open(db, name, u"k'ey", 1), 1);
    ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a); INSERT INTO t VALUES('Grüße');"), 1);
  }
  EXPECT_EQ(cache_->Derivations(), 2);
  EXPECT_NE(Salt("a.db"), Salt("b.db"));
  for (int i = 0; i < 3; ++i) {
    CSql3If db;
    ASSERT_EQ(Open(db, "a.db", u"k'ey"), 1);
    ASSERT_EQ(db.SQL3_ExecuteQuery(u"INSERT INTO t VALUES('more');"), 1);
  }
  EXPECT_EQ(cache_->Derivations(), 2);
  {
    // Another engine on the same library finds the keys too.
    sqltest::BoundEngine second;
    CSql3If db;
    ASSERT_EQ(db.SQL3_OpenDatabase(second.get(), W(dir_ / "b.db").c_str(), 1, 0, u"k'ey"), 1);
    EXPECT_EQ(second.get()->KeyCache().Derivations(), 0);
  }
  for (const char* name : {"a.db", "b.db"}) {
    SCOPED_TRACE(name);
    int status = -1;
    EXPECT_EQ(sqltest::Sqlcipher(dir_ / name, "k''ey", "PRAGMA integrity_check; SELECT COUNT(*) FROM t;", &status),
              std::string("ok\n") + (name[0] == 'a' ? "4\n" : "1\n"));
    EXPECT_EQ(status, 0);
    sqltest::Sqlcipher(dir_ / name, "", "SELECT COUNT(*) FROM t;", &status);
    EXPECT_NE(status, 0) << "readable without the key";
  }
}

// A file of the tool is derived on its first open only; a wrong passphrase opens nothing and
// leaves no key behind.
TEST_F(KeyCacheFiles, ToolFilesDeriveOnceAndWrongKeysAreNotKept) {
  int status = -1;
  sqltest::Sqlcipher(dir_ / "tool.db", "Qx7tRw2nBv", "CREATE TABLE t(a); INSERT INTO t VALUES(1);", &status);
  ASSERT_EQ(status, 0);
  for (int i = 0; i < 3; ++i) {
    CSql3If db;
    ASSERT_EQ(Open(db, "tool.db", u"Qx7tRw2nBv"), 1);
  }
  EXPECT_EQ(cache_->Derivations(), 1);
  EXPECT_EQ(cache_->Size(), 1u);

  CSql3If wrong;
  EXPECT_EQ(Open(wrong, "tool.db", u"other"), 0);
  char16_t text[100];
  EXPECT_EQ(wrong.SQL3_GetLastError(text, 100), 26);
  EXPECT_EQ(cache_->Size(), 1u);
  EXPECT_NE(cache_->ParamsState(), sql3::KeyCache::State::kUnusable) << "a wrong key is no disagreement";
  ASSERT_EQ(Open(wrong, "tool.db", u"Qx7tRw2nBv"), 1);
}

// A passphrase the library itself reads as a raw key goes to it as it is.
TEST_F(KeyCacheFiles, RawPassphrasesPassThrough) {
  const std::string rawKey = "x'" + std::string(64, 'a') + "'";
  {
    CSql3If db;
    ASSERT_EQ(Open(db, "raw.db", W(rawKey).c_str(), 1), 1);
    ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a);"), 1);
  }
  EXPECT_EQ(cache_->Derivations(), 0);
  int status = -1;
  EXPECT_EQ(sqltest::Sqlcipher(dir_ / "raw.db", "x''" + std::string(64, 'a') + "''", "PRAGMA integrity_check;", &status),
            "ok\n");
}

// When the library's defaults change under the cache, the open uses the passphrase and the
// cache learns the new parameters before it makes the next key.
TEST_F(KeyCacheFiles, ChangedLibraryDefaultsFallBackToThePassphrase) {
  CSql3If other;
  ASSERT_EQ(Open(other, "plain.db", u"", 1), 1);
  ASSERT_EQ(other.SQL3_ExecuteQuery(u"PRAGMA cipher_default_kdf_iter = 4000;"), 1);
  {
    CSql3If db;
    ASSERT_EQ(Open(db, "few.db", u"abc", 1), 1);
    ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a);"), 1);
  }
  int status = -1;
  EXPECT_EQ(sqltest::Sqlcipher(dir_ / "few.db", "abc", "PRAGMA kdf_iter = 4000; PRAGMA integrity_check;", &status),
            "ok\n");
  for (int i = 0; i < 2; ++i) {
    CSql3If db;
    ASSERT_EQ(Open(db, "few.db", u"abc"), 1);
  }
  EXPECT_EQ(cache_->Params(), (sql3::CipherParams{4000, 32}));
  EXPECT_EQ(cache_->Derivations(), 2) << "one thrown away, one kept";
  ASSERT_EQ(other.SQL3_ExecuteQuery(u"PRAGMA cipher_default_kdf_iter = 64000;"), 1);
}

// Keys that the library does not take while the passphrase opens the file switch the cache
// off for good; the file opens all the same.
TEST_F(KeyCacheFiles, KeysTheLibraryRefusesSwitchTheCacheOff) {
  int status = -1;
  sqltest::Sqlcipher(dir_ / "tool.db", "abc", "CREATE TABLE t(a);", &status);
  ASSERT_EQ(status, 0);
  cache_->Bind([](const char*, int, const unsigned char*, int, int, int length, unsigned char* out) {
    for (int i = 0; i < length; ++i) out[i] = 0x5a;
    return 1;
  });
  CSql3If db;
  ASSERT_EQ(Open(db, "tool.db", u"abc"), 1);
  EXPECT_EQ(cache_->ParamsState(), sql3::KeyCache::State::kUnusable);
  EXPECT_EQ(cache_->Size(), 0u);
  EXPECT_EQ(engine_.get()->ReadyKeyCache(), nullptr);
}

TEST(KeyCache, LibrariesWithoutCipherOrWithOtherDerivationsCacheNothing) {
  const struct {
    const char* version;
    const char* kdf;
    const char* iter;
    const char* cipher;
    bool usable;
  } cases[] = {
      {"3.4.1", "", "64000", "AES-256-CBC", true},
      {"4.5.6 community", "PBKDF2_HMAC_SHA1", "64000", "aes-256-cbc", true},
      {"4.5.6 community", "PBKDF2_HMAC_SHA512", "256000", "aes-256-cbc", false},
      {"4.5.6 community", "", "256000", "aes-256-cbc", false},
      {"", "", "", "", false},  // no cipher: a plain SQLite
      {"3.4.1", "", "0", "AES-256-CBC", false},
      {"3.4.1", "", "64000x", "AES-256-CBC", false},
      {"3.4.1", "", "64000", "AES-128-CBC", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + "/" + c.kdf + "/" + c.iter + "/" + c.cipher);
    sql3::CipherParams params;
    auto ask = [&](const char* s) -> std::string {
      std::string q = s;
      if (q == "PRAGMA cipher_version;") return c.version;
      if (q == "PRAGMA cipher_kdf_algorithm;") return c.kdf;
      if (q == "PRAGMA kdf_iter;") return c.iter;
      if (q == "PRAGMA cipher;") return c.cipher;
      return "";
    };
    EXPECT_EQ(sql3::CipherParamsFrom(ask, params), c.usable);
  }
}
