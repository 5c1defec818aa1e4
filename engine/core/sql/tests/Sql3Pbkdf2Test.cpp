// Our PBKDF2-HMAC-SHA1 against the published test vectors, Python's hashlib and the
// crypto library the SQLite library loads, with and without the SHA instructions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3Pbkdf2.h"
#include "platform/file/FileIO.h"
#include "platform/module/Module.h"
#include "testsupport/TempFolder.h"

namespace {

std::string Hex(const unsigned char* bytes, std::size_t n) {
  std::string out;
  char two[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out += two;
  }
  return out;
}

std::string HexOf(const std::string& bytes) {
  return Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string Derive(sql3::Pbkdf2Function f, const std::string& pass, const std::string& salt, int rounds, int length) {
  unsigned char out[200] = {};
  if (f(pass.data(), static_cast<int>(pass.size()), reinterpret_cast<const unsigned char*>(salt.data()),
        static_cast<int>(salt.size()), rounds, length, out) != 1)
    return "refused";
  return Hex(out, static_cast<std::size_t>(length));
}

std::string Hashlib(const std::string& pass, const std::string& salt, int rounds, int length) {
  std::string out = testsupport::RunCommand(
      "python3 -c " +
      testsupport::ShellQuote("import hashlib,sys; print(hashlib.pbkdf2_hmac('sha1', bytes.fromhex(sys.argv[1]), "
                              "bytes.fromhex(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])).hex())") +
      " '" + HexOf(pass) + "' '" + HexOf(salt) + "' " + std::to_string(rounds) + " " + std::to_string(length));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

struct Path {
  const char* name;
  sql3::Pbkdf2Function derive;
};
const Path kPaths[] = {{"fastest here", &sql3::Pbkdf2HmacSha1}, {"portable", &sql3::Pbkdf2HmacSha1Portable}};

}  // namespace

TEST(Pbkdf2, PublishedTestVectors) {
  struct Case {
    std::string pass, salt;
    int rounds, length;
    const char* key;
  };
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Path& path : kPaths)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(path.name) + " " + std::to_string(c.rounds) + " rounds, " + std::to_string(c.length));
      EXPECT_EQ(Derive(path.derive, c.pass, c.salt, c.rounds, c.length), c.key);
    }
}

// Passphrases around the block size (hashed when longer), keys of one digest, of part of
// one, of two and of several, an empty salt and the salt of a keyed file.
TEST(Pbkdf2, AgreesWithHashlib) {
  struct Case {
    std::string pass, salt;
    int rounds, length;
  };
  const std::string fileSalt("\x9a\x01\xff\x00\x33\x7e\x80\x10\x22\xc4\x05\x66\xe7\x08\x99\x0a", 16);
  const Case cases[] = {
      {"", fileSalt, 3, 32},
      {"k", "", 5, 1},
      {std::string(63, 'a'), fileSalt, 1000, 21},
      {std::string(64, 'b'), fileSalt, 7, 40},
      {std::string(65, 'c'), fileSalt, 64000, 32},
      {std::string(200, '\xe9'), "salt", 2, 64},
      {"Qx7tRw2nBv", fileSalt, 11, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pass.size()) + "-byte passphrase, " + std::to_string(c.rounds) + " rounds, " +
                 std::to_string(c.length) + " bytes");
    const std::string expected = Hashlib(c.pass, c.salt, c.rounds, c.length);
    ASSERT_EQ(expected.size(), 2u * c.length);
    for (const Path& path : kPaths) {
      SCOPED_TRACE(path.name);
      EXPECT_EQ(Derive(path.derive, c.pass, c.salt, c.rounds, c.length), expected);
    }
  }
}

TEST(Pbkdf2, RefusesWhatTheLibraryRefuses) {
  unsigned char out[32];
  const unsigned char salt[4] = {1, 2, 3, 4};
  EXPECT_EQ(sql3::Pbkdf2HmacSha1("p", 1, salt, 4, 0, 32, out), 0) << "no rounds";
  EXPECT_EQ(sql3::Pbkdf2HmacSha1("p", -1, salt, 4, 1, 32, out), 0);
  EXPECT_EQ(sql3::Pbkdf2HmacSha1("p", 1, salt, -4, 1, 32, out), 0);
  EXPECT_EQ(sql3::Pbkdf2HmacSha1("p", 1, salt, 4, 1, -1, out), 0);
  EXPECT_EQ(sql3::Pbkdf2HmacSha1("p", 1, salt, 4, 1, 32, nullptr), 0);
  EXPECT_EQ(sql3::Pbkdf2HmacSha1(nullptr, 3, salt, 4, 1, 32, out), 0);
}

// Ours stands in for the library's only where both give the same keys.
TEST(Pbkdf2, AgreementWithTheCryptoLibrary) {
  auto sqlite = plat::Module::Open(plat::PathFromWide(CSql3Engine::DefaultLibraryPath()));
  ASSERT_TRUE(sqlite);
  auto library = reinterpret_cast<sql3::Pbkdf2Function>(sqlite->SymbolWithDependencies("PKCS5_PBKDF2_HMAC_SHA1"));
  ASSERT_NE(library, nullptr) << "the crypto library SQLCipher loads";
  EXPECT_TRUE(sql3::Pbkdf2Agrees(library));
  EXPECT_TRUE(sql3::Pbkdf2Agrees(&sql3::Pbkdf2HmacSha1Portable));
  EXPECT_FALSE(sql3::Pbkdf2Agrees(nullptr));
  // a derivation that differs only past the first digest, or only for long passphrases
  auto secondDigestWrong = [](const char* p, int pl, const unsigned char* s, int sl, int r, int kl, unsigned char* o) {
    const int ok = sql3::Pbkdf2HmacSha1(p, pl, s, sl, r, kl, o);
    if (kl > 20) o[20] ^= 1;
    return ok;
  };
  auto longPassWrong = [](const char* p, int pl, const unsigned char* s, int sl, int r, int kl, unsigned char* o) {
    return sql3::Pbkdf2HmacSha1(p, pl > 64 ? 64 : pl, s, sl, r, kl, o);
  };
  EXPECT_FALSE(sql3::Pbkdf2Agrees(+secondDigestWrong));
  EXPECT_FALSE(sql3::Pbkdf2Agrees(+longPassWrong));
}
