// The label set-up's rules, the choosers' folders, the tray icon's actions and freeing a
// block of the designer channel, on real folders and the platform's movable blocks.
#include <gtest/gtest.h>

#include <fstream>

#include "asciisrv/core/ChooserPaths.h"
#include "asciisrv/core/GlobalBlocks.h"
#include "asciisrv/core/LabelSetupRules.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

namespace fs = std::filesystem;

TEST(AsciiLabelSetup, OnlyLabelFilesOfThisSystemAreListed) {
  testsupport::TempFolder tmp;
  for (const char* name : {"old.lbl", "older.LBL"}) std::ofstream(tmp / name) << "x";
  EXPECT_TRUE(LabelFilesIn(tmp.path()).empty());
  for (const char* name : {"Box.lblu", "crate.LBLD", "notes.lblux", "a.txt"}) std::ofstream(tmp / name) << "x";
  fs::create_directories(tmp / "folder.lblu");
  EXPECT_EQ(LabelFilesIn(tmp.path()), (std::vector<std::u16string>{u"Box.lblu", u"crate.LBLD"}));
  EXPECT_TRUE(LabelFilesIn(tmp / "missing").empty());
}

TEST(AsciiLabelSetup, ANewNameGetsTheExtensionOfTheLinkUnlessItEndsWithIt) {
  struct Case {
    std::u16string typed;
    bool tcp;
    std::u16string want;
  } cases[] = {
      {u"Box", false, u"Box.lblu"},        {u"Box", true, u"Box.lbld"},
      {u"Box.LBLU", false, u"Box.LBLU"},   {u"box.lbld", true, u"box.lbld"},
      {u"Box.lblu", true, u"Box.lblu.lbld"}, {u"Box.lblu.old", false, u"Box.lblu.old.lblu"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(NewLabelFileName(c.typed, c.tcp)), U8(c.want)) << U8(c.typed);
}

TEST(AsciiLabelSetup, CopiesStopAtOneCutIntervalAtZeroAndOkNeedsACopy) {
  EXPECT_EQ(StepCopies(1, -1), 1);
  EXPECT_EQ(StepCopies(2, -1), 1);
  EXPECT_EQ(StepCopies(1, 1), 2);
  EXPECT_EQ(StepCutInterval(0, -1), 0);
  EXPECT_EQ(StepCutInterval(0, 1), 1);
  struct Case {
    LabelSetupState state;
    bool ok;
  } cases[] = {
      {{u"/labels", u"Box.lblu", u"1", u"0"}, true},  {{u"/labels", u"Box.lblu", u"0", u"0"}, false},
      {{u"/labels", u"", u"1", u"0"}, false},         {{u"", u"Box.lblu", u"1", u"0"}, false},
      {{u"/labels", u"Box.lblu", u"", u"0"}, false},  {{u"/labels", u"Box.lblu", u"1", u""}, false},
      {{u"/labels", u"Box.lblu", u"x", u"0"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LabelSetupMayAccept(c.state), c.ok) << U8(c.state.folder) << "|" << U8(c.state.label) << "|"
                                                   << U8(c.state.copiesText) << "|" << U8(c.state.cutText);
}

TEST(AsciiChoosers, TheFolderOfAChosenFileIsCutAtTheLastSlash) {
  EXPECT_EQ(U8(FolderOfChosenFile(u"/home/Ann/Labels/Box.lblu")), "/home/Ann/Labels");
  EXPECT_EQ(U8(FolderOfChosenFile(u"/Box.lblu")), "/");
  EXPECT_EQ(U8(FolderOfChosenFile(u"Box.lblu")), "");
}

TEST(AsciiTray, OnlyTheThreeActionsDoAnythingAndTheTipIsCut) {
  EXPECT_EQ(TrayChangeOf(0), TrayChange::Add);
  EXPECT_EQ(TrayChangeOf(1), TrayChange::Tip);
  EXPECT_EQ(TrayChangeOf(2), TrayChange::Remove);
  EXPECT_EQ(TrayChangeOf(3), TrayChange::None);
  EXPECT_EQ(TrayChangeOf(-1), TrayChange::None);
  EXPECT_EQ(TrayTip(std::u16string(200, u'x')).size(), 127u);
}

TEST(AsciiGlobalBlocks, ABlockLockedTwiceIsFreedAndItsHandleCleared) {
  plat::HGLOBAL none = nullptr;
  EXPECT_EQ(FreeGlobalBlock(none), -1);
  plat::HGLOBAL block = plat::GlobalAlloc(plat::GHND, 16);
  ASSERT_NE(plat::GlobalLock(block), nullptr);
  ASSERT_NE(plat::GlobalLock(block), nullptr);
  plat::HGLOBAL kept = block;
  EXPECT_EQ(FreeGlobalBlock(block), 0);
  EXPECT_EQ(block, nullptr);
  EXPECT_FALSE(plat::GlobalIsLive(kept));
}

}  // namespace
