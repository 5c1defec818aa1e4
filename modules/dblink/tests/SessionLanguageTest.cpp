/*
 * Checks the loading of module texts from language files, first with the shipped English file and
 * then with small files in a temporary folder. One DbConLanguage object holds the texts of one
 * language at a time, so a later load replaces or clears what an earlier one left.
 */
#include "modules/dblink/services/SessionLanguage.h"

#include <gtest/gtest.h>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/tests/DbLinkTestEnv.h"
#include "testsupport/TestPaths.h"

using dblinktest::A;
using dblinktest::U;

TEST(SessionLanguage, ShippedEnglishFileHasEveryText) {
  dblink::DbConLanguage language;
  ASSERT_EQ(language.LoadSessionLanguage(U(testsupport::BinDir()), u"eng"), 1);
  for (const tagTEXTTABLE* t = dblink::DbLinkTextTable(); t->number != -1; ++t)
    EXPECT_FALSE(language.LoadModuleText(t->number).empty()) << t->key;
  EXPECT_EQ(A(language.LoadModuleText(dblinktext::IDC_OK)), "OK");
  // An unknown number gives an empty text.
  EXPECT_EQ(A(language.LoadModuleText(1234567)), "");
}

TEST(SessionLanguage, LoadsOnceAndRemembersTheCode) {
  dblinktest::DbLinkTestEnv env;
  env.folder().Write("mod/DlxENG.lan", "[Texts]\nIDC_OK = \"Fine\"\n");
  env.folder().Write("mod/Dlxfra.lan", "[Texts]\nIDC_OK = \"D'accord\"\n");
  std::u16string folder = U((env.path() / "mod").string());
  dblink::DbConLanguage language;
  ASSERT_EQ(language.LoadSessionLanguage(folder, u"eng"), 1);
  EXPECT_EQ(A(language.LoadModuleText(dblinktext::IDC_OK)), "Fine");
  // Same code in other letters: nothing is loaded again, even after the file changed.
  env.folder().Write("mod/DlxENG.lan", "[Texts]\nIDC_OK = \"Changed\"\n");
  EXPECT_EQ(language.LoadSessionLanguage(folder, u"ENG"), 1);
  EXPECT_EQ(A(language.LoadModuleText(dblinktext::IDC_OK)), "Fine");
  // The file is called Dlxfra.lan, so it is found although the code's letter case differs.
  EXPECT_EQ(language.LoadSessionLanguage(folder, u"FRA"), 1);
  EXPECT_EQ(A(language.LoadModuleText(dblinktext::IDC_OK)), "D'accord");

  // None of these codes loads: one has no file, the others are a path, empty or hold a blank. A
  // failed load clears the French texts but still remembers the code.
  for (const char* code : {"deu", "../mod/DlxENG", "", "e n"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(language.LoadSessionLanguage(folder, U(code)), 0);
    EXPECT_FALSE(language.Loaded());
    EXPECT_EQ(A(language.LoadModuleText(dblinktext::IDC_OK)), "");
    EXPECT_EQ(A(language.CurrentCode()), code);
  }
}
