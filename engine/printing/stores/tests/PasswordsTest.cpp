#include "engine/printing/stores/Passwords.h"

#include <gtest/gtest.h>

#include "engine/printing/stores/tests/StoreTestSupport.h"

using storetest::Sqlite3;
using storetest::W;

namespace {
const std::u16string kKey = u"k3y!abcdefghij0123456789zyxwvutsrqponmlkjihgfedcba9876543210";
}

TEST(Passwords, OlderHexForm) {
  EXPECT_EQ(kKey.size(), 60u);
  std::u16string empty = clsPasswords::ToHex(u"", kKey);
  ASSERT_EQ(empty.size(), 120u);
  EXPECT_EQ(empty.substr(0, 8), u"006b0033");  // each group holds its key character
  EXPECT_EQ(clsPasswords::FromHex(empty, kKey), u"");

  std::u16string same = clsPasswords::ToHex(u"k", kKey);  // equals the key character
  EXPECT_EQ(same.substr(0, 4), u"0000");
  EXPECT_EQ(clsPasswords::FromHex(same, kKey), u"k");

  std::u16string longText(31, u'x');
  EXPECT_EQ(clsPasswords::FromHex(clsPasswords::ToHex(longText, kKey), kKey), std::u16string(30, u'x'));
  std::u16string hex = clsPasswords::ToHex(u"secret", kKey);
  for (char16_t c : hex) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
  EXPECT_EQ(clsPasswords::FromHex(hex.substr(0, 119), kKey), u"");
  EXPECT_EQ(clsPasswords::FromHex(hex + u"0", kKey), u"");
}

TEST(Passwords, StoredAsSaltedHashesAndChecked) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  {
    clsPasswords store(&e.engine, W(tmp / "Ovn.psw"));
    EXPECT_EQ(store.EnsureFileExist(), 1);
    EXPECT_EQ(store.HasExitPassword(), 0);
    EXPECT_EQ(store.SetExitPassword(u"Pa'ss w\u00f6rd"), 1);
    EXPECT_EQ(store.SetPrintPassword(u"Pa'ss w\u00f6rd"), 1);
    store.SetOpenPrompt(1);
    EXPECT_EQ(store.WritePasswords(), 1);
  }
  std::string rows = Sqlite3(tmp / "Ovn.psw", "SELECT KeyName, KeyValue FROM Passwords ORDER BY rowid;");
  EXPECT_EQ(rows.find("ss w"), std::string::npos) << rows;
  EXPECT_NE(rows.find("ExitPSW|$argon2id$"), std::string::npos) << rows;
  EXPECT_NE(rows.find("AlwaysPromptOpen|1\n"), std::string::npos) << rows;
  // Salted: the same password gives two different stored values.
  EXPECT_EQ(Sqlite3(tmp / "Ovn.psw",
                    "SELECT COUNT(DISTINCT KeyValue) FROM Passwords WHERE KeyName IN ('ExitPSW','ChangePrintPSW');"),
            "2\n");

  clsPasswords again(&e.engine, W(tmp / "Ovn.psw"));
  EXPECT_EQ(again.ReadPasswords(), 1);
  EXPECT_EQ(again.HasExitPassword(), 1);
  EXPECT_EQ(again.HasPassword(), 0);
  EXPECT_EQ(again.CheckExitPassword(u"Pa'ss w\u00f6rd"), 1);
  EXPECT_EQ(again.CheckExitPassword(u"Pa'ss word"), 0);
  EXPECT_EQ(again.CheckPassword(u""), 1);
  EXPECT_EQ(again.GetOpenPrompt(), 1);
  EXPECT_EQ(again.GetPrintPrompt(), 0);
}

TEST(Passwords, OlderValuesAreTakenOverAsHashes) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsPasswords store(&e.engine, W(tmp / "Ovn.psw"));
  store.SetCodingKey(kKey);
  EXPECT_EQ(store.SetLegacyPasswords(clsPasswords::ToHex(u"admin", kKey), clsPasswords::ToHex(u"", kKey)), 1);
  EXPECT_EQ(store.CheckPassword(u"admin"), 1);
  EXPECT_EQ(store.HasExitPassword(), 0);
  EXPECT_NE(
      Sqlite3(tmp / "Ovn.psw", "SELECT KeyValue FROM Passwords WHERE KeyName='ChangePSW';").rfind("$argon2id$", 0),
      std::string::npos);

  // A file of an older installation: hex values read with the coding key.
  std::u16string hex = clsPasswords::ToHex(u"older", kKey);
  std::u16string flag = clsPasswords::ToHex(u"1", kKey);
  Sqlite3(tmp / "Ovn.psw", "UPDATE Passwords SET KeyValue='" + std::string(hex.begin(), hex.end()) +
                               "' WHERE KeyName='ChangeEditPSW'; UPDATE Passwords SET KeyValue='" +
                               std::string(flag.begin(), flag.end()) + "' WHERE KeyName='AlwaysPromptPrint';");
  clsPasswords older(&e.engine, W(tmp / "Ovn.psw"));
  older.SetCodingKey(kKey);
  EXPECT_EQ(older.ReadPasswords(), 1);
  EXPECT_EQ(older.CheckEditPassword(u"older"), 1);
  EXPECT_EQ(older.GetPrintPrompt(), 1);
  EXPECT_EQ(older.CheckPassword(u"admin"), 1);
}

TEST(Passwords, MissingFile) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsPasswords store(&e.engine, W(tmp / "nowhere" / "Ovn.psw"));
  EXPECT_EQ(store.ReadPasswords(), 0);
  EXPECT_EQ(store.WritePasswords(), 0);
  EXPECT_EQ(store.EnsureFileExist(), 0);
  EXPECT_EQ(store.HasPassword(), 0);
}
