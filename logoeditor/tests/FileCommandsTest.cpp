// The File commands through the running editor: the file and sizing dialogs and the save
// question answered as a user would, the files read back from disk.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileDialog>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "logoeditor/FileCommands.h"
#include "logoeditor/ImportSizeDialog.h"
#include "logoeditor/LogoFiles.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/tests/LogoTestHost.h"
#include "logoeditor/tests/RunScript.h"

namespace {

namespace fs = std::filesystem;
using logotest::AnswerQuestion;
using logotest::PickFile;
using logotest::RunEditor;
using logotest::WhenShown;

// Host text callback for these tests: ids 10100 and 10101 give the two halves of the save
// question, and other ids come back as an empty string. NewOnAChangedLogoAsks expects the halves
// joined by a space, as "Save the changes to untitled".
int SaveQuestionTexts(int id, char* buffer, int size) {
  const char* text = id == 10100 ? "Save the changes to" : id == 10101 ? "untitled" : "";
  // strncpy writes no terminator when the text fills the space it is given, so the last byte is
  // set by hand. The size must be at least 1.
  std::strncpy(buffer, text, std::size_t(size - 1));
  buffer[size - 1] = 0;
  return 0;
}

// Arms the answer to a message box, so it has to come before the command that raises the box. The
// text is written through the pointer when the box shows, so the string must outlive that command.
void CloseBox(const char* name, QString* text) {
  WhenShown<QMessageBox>(name, [text](QMessageBox* b) {
    *text = b->text();
    b->accept();
  });
}

// Draws with mouse events on the viewport, so the logo is changed and marked modified the way a
// user would do it. The brush stays selected afterwards, and a later click draws with it too.
void DrawStroke(logo::LogoFrame& f) {
  f.State().drawing.currentTool = logo::kToolBrush;
  QWidget* port = f.View().viewport();
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, {3, 3});
  QTest::mouseMove(port, {9, 5});
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, {9, 5});
}

// A black and white logo is compared byte by byte, so padding bits must be set as well. A colour
// logo is compared pixel by pixel up to LogoWidth(), while the rows are addressed with Width().
bool AllWhite(const logo::LogoImage& m) {
  for (std::uint8_t b : m.Image())
    if (m.BlackWhite() ? b != 0xFF : false) return false;
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.LogoWidth() && !m.BlackWhite(); ++x)
      if (logo::LogoImage::ColourAt(m.Image(), m.Width(), m.Height(), x, y) != 0xFFFFFF) return false;
  return true;
}

// What the file holds is what the editor would write for its logo now.
bool FileHoldsTheLogo(const fs::path& file, const logo::LogoImage& m) {
  // The wanted bytes are made from the logo as it is at this moment, so the check belongs after
  // the save and before the next change to the logo.
  const std::vector<std::uint8_t> want = logo::EncodeBmp(logo::LogoPicture(m));
  return testsupport::ReadAll(file) == std::string(want.begin(), want.end());
}

// Last step of a script, as the run goes on until the editor is left. The answer No is armed first
// because a modified logo raises the save question during trigger(); an unchanged one leaves
// without asking.
void Leave(logo::LogoFrame& f) {
  AnswerQuestion(QMessageBox::No);
  f.Action(logo::kCmdFileExit)->trigger();
}

TEST(LogoFiles, SaveAsksForANameOnceAndNewForgetsIt) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  for (bool bw : {false, true}) {
    SCOPED_TRACE(bw ? "black and white" : "colour");
    int size[2] = {50, 12};
    const fs::path first = user.dir / "first.bmp", second = user.dir / "second.bmp";
    // Both passes use the same two paths. Removing the files makes sure that what the black and
    // white pass reads back was not left by the colour pass.
    fs::remove(first), fs::remove(second);
    RunEditor({.logoSize = size, .blackWhite = bw, .hostText = SaveQuestionTexts}, [&](logo::LogoFrame& f) {
      logo::LogoImage& m = f.View().Model();
      // Both PickFile calls count into this, so the totals 1, 1 and 2 show which saves opened a
      // dialog.
      int dialogs = 0;
      DrawStroke(f);
      PickFile("LogoSaveFile", first, &dialogs);
      f.Run(logo::kCmdFileSave);
      EXPECT_EQ(dialogs, 1);
      EXPECT_TRUE(FileHoldsTheLogo(first, m));
      EXPECT_FALSE(m.modified);
      EXPECT_TRUE(f.windowTitle().endsWith("first.bmp")) << f.windowTitle().toStdString();
      // with a name, Save writes in place
      DrawStroke(f);
      // The second stroke repeats the first one's path. The click at a new place makes the logo
      // differ from the saved file, so a Save that wrote nothing would be noticed.
      QTest::mouseClick(f.View().viewport(), Qt::LeftButton, Qt::NoModifier, {20, 8});
      f.Run(logo::kCmdFileSave);
      EXPECT_EQ(dialogs, 1);
      EXPECT_TRUE(FileHoldsTheLogo(first, m));
      // New on an unchanged logo asks nothing and clears it; the next Save asks again
      QString question;
      // This answer is armed only to catch a question that should not come: the text must still be
      // empty after New and the second Save.
      AnswerQuestion(QMessageBox::Cancel, &question);
      f.Run(logo::kCmdFileNew);
      EXPECT_TRUE(AllWhite(m));
      EXPECT_TRUE(f.windowTitle().endsWith("untitled"));
      PickFile("LogoSaveFile", second, &dialogs);
      f.Run(logo::kCmdFileSave);
      EXPECT_EQ(dialogs, 2);
      EXPECT_TRUE(FileHoldsTheLogo(second, m));
      EXPECT_TRUE(question.isEmpty());
      Leave(f);
    });
    // BMP rows are padded to a multiple of four bytes. Fifty one-bit pixels need 7 bytes and take
    // 8, giving 62 + 96 = 158 bytes; in colour a row is 200 bytes, giving 62 + 2400 = 2462.
    EXPECT_EQ(fs::file_size(first), bw ? 62u + 8 * 12 : 62u + 50 * 4 * 12);
  }
}

TEST(LogoFiles, NewOnAChangedLogoAsks) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  int size[2] = {20, 10};
  RunEditor({.logoSize = size, .hostText = SaveQuestionTexts}, [&](logo::LogoFrame& f) {
    logo::LogoImage& m = f.View().Model();
    DrawStroke(f);
    // A copy, so the comparison after Cancel is with the pixels as they were before New ran.
    const std::vector<std::uint8_t> drawn = m.Image();
    QString question;
    AnswerQuestion(QMessageBox::Cancel, &question);
    f.Run(logo::kCmdFileNew);
    EXPECT_EQ(question, "Save the changes to untitled");
    EXPECT_EQ(m.Image(), drawn);
    EXPECT_TRUE(m.modified);
    // The same command with the other answer: No drops the stroke, and New then leaves a white
    // logo that counts as unmodified.
    AnswerQuestion(QMessageBox::No);
    f.Run(logo::kCmdFileNew);
    EXPECT_TRUE(AllWhite(m));
    EXPECT_FALSE(m.modified);
    Leave(f);
  });
}

// A save that cannot write is shown, and the logo stays modified.
TEST(LogoFiles, AFailedSaveIsReported) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  int size[2] = {20, 10};
  const fs::path folder = user.dir / "gone";
  fs::create_directories(folder);
  RunEditor({.logoSize = size}, [&](logo::LogoFrame& f) {
    logo::LogoImage& m = f.View().Model();
    DrawStroke(f);
    // This first save succeeds and gives the logo its file name. The saves after it go straight to
    // that path without a dialog, which lets the test break the path in between.
    PickFile("LogoSaveFile", folder / "logo.bmp");
    f.Run(logo::kCmdFileSave);
    ASSERT_FALSE(m.modified);
    DrawStroke(f);
    fs::remove_all(folder);
    QString said;
    CloseBox("LogoSaveFailed", &said);
    f.Run(logo::kCmdFileSave);
    EXPECT_TRUE(said.contains("No such file")) << said.toStdString();
    EXPECT_TRUE(m.modified);
    // Root is not held back by permission bits, so the write would succeed and no box would
    // appear.
    if (geteuid() != 0) {
      // a folder the user may not write to
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
      // Emptied so that the first failure's text cannot pass for the second one's.
      said.clear();
      CloseBox("LogoSaveFailed", &said);
      f.Run(logo::kCmdFileSave);
      EXPECT_TRUE(said.contains("Permission denied")) << said.toStdString();
      EXPECT_TRUE(m.modified);
      fs::permissions(folder, fs::perms::owner_all);
    }
    Leave(f);
  });
}

TEST(LogoFiles, ViewModeSaveNeedsAWholeZoom) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  int size[2] = {10, 10};
  const fs::path file = user.dir / "view.bmp";
  RunEditor({.logoSize = size}, [&](logo::LogoFrame& f) {
    logo::LogoImage& m = f.View().Model();
    DrawStroke(f);
    // Half size is not a whole multiple of the logo's pixels, so the command must refuse with a
    // box and write no file. No file dialog is armed for this step.
    f.State().SetZoomPercent(50);
    QString said;
    CloseBox("LogoViewSaveRefused", &said);
    f.Run(logo::kCmdFileSaveViewModes);
    EXPECT_FALSE(said.isEmpty());
    EXPECT_FALSE(fs::exists(file));
    f.State().SetZoomPercent(300);
    PickFile("LogoSaveFile", file);
    f.Run(logo::kCmdFileSaveViewModes);
    // 300 percent is factor 3, so the 10 by 10 logo becomes 30 by 30. The grid setting is passed
    // on because it is part of the picture being compared.
    const std::vector<std::uint8_t> want = logo::EncodeBmp(logo::ZoomedColourPicture(m, 3, f.View().Grid()));
    EXPECT_EQ(testsupport::ReadAll(file), std::string(want.begin(), want.end()));
    Leave(f);
  });
  // An outside program reads the size. The comparison above uses the editor's own encoder to make
  // the wanted bytes, so it could not show that other programs can read the file.
  EXPECT_EQ(testsupport::RunCommand("/usr/bin/identify -format '%w %h' " + file.string()), "30 30");
}

// Import: the question first (none without host texts), then the file and its sizing.
TEST(LogoFiles, ImportAsksThenSizesThenPlaces) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  const fs::path source = user.dir / "source.bmp";
  ASSERT_EQ(logotest::Magick("-size 8x6 xc:white -fill black -draw 'point 1,1' -draw 'point 5,4' -type Bilevel BMP3:" +
                             source.string()),
            "");
  // The texts flag decides whether the run gets a host text callback, and with it whether Import
  // asks first. The accept flag decides between OK and Cancel in the sizing dialog.
  struct Case {
    const char* name;
    bool texts, accept;
  } cases[] = {{"with texts, OK", true, true}, {"with texts, Cancel", true, false}, {"no texts, OK", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int size[2] = {20, 10};
    QString question, asked;
    RunEditor({.logoSize = size, .blackWhite = true, .hostText = c.texts ? SaveQuestionTexts : nullptr},
              [&](logo::LogoFrame& f) {
                logo::LogoImage& m = f.View().Model();
                // A marker text: importing a picture must leave the user's clipboard alone.
                QApplication::clipboard()->setText("kept");
                AnswerQuestion(QMessageBox::No, &question);
                PickFile("LogoImportFile", source);
                WhenShown<logo::ImportSizeDialog>("LogoImportSize", [&](logo::ImportSizeDialog* d) {
                  // The dialog starts with the file's own width, so accepting it unchanged imports
                  // at 1:1.
                  EXPECT_EQ(d->TargetWidth(), 8);
                  EXPECT_TRUE(d->okButton()->isEnabled());
                  c.accept ? d->accept() : d->reject();
                });
                f.Run(logo::kCmdFileOpen);
                // Taken before Leave, so that a save question raised on leaving does not count as
                // one asked by Import.
                asked = question;
                EXPECT_EQ(QApplication::clipboard()->text(), "kept");
                for (int y = 0; y < 10; ++y)
                  for (int x = 0; x < 20; ++x) {
                    // At 1:1 in the upper left corner the two black points keep their source
                    // coordinates, (1,1) and (5,4). After Cancel no pixel may be black. Going over
                    // all 20 by 10 pixels also finds stray ones.
                    const bool black = c.accept && ((x == 1 && y == 1) || (x == 5 && y == 4));
                    EXPECT_EQ(logo::LogoImage::BlackAt(m.Work(), m.Width(), 10, x, y), black) << x << "," << y;
                  }
                Leave(f);
              });
    EXPECT_EQ(asked.isEmpty(), !c.texts);
  }
}

// A forged bitmap is refused with the reader's message, and the logo is left alone.
TEST(LogoFiles, AForgedBitmapIsNotImported) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  logo::BmpPicture p;
  p.width = p.height = 4;
  // 4 by 4 pixels at four bytes each make 64 bytes, so the picture is valid until its header is
  // changed below.
  p.rows.assign(64, 0);
  std::vector<std::uint8_t> bytes = logo::EncodeBmp(p);
  bytes[22] = 0x40;  // a height of 64 rows that are not there
  const fs::path forged = user.dir / "forged.bmp";
  {
    std::FILE* out = std::fopen(forged.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    // Closing flushes the buffered bytes to disk before the editor opens the file.
    std::fclose(out);
  }
  int size[2] = {20, 10};
  RunEditor({.logoSize = size}, [&](logo::LogoFrame& f) {
    logo::LogoImage& m = f.View().Model();
    const std::vector<std::uint8_t> before = m.Work();
    // This run has no host texts, so Import asks no question and the file dialog is the first
    // thing to answer.
    PickFile("LogoImportFile", forged);
    QString said;
    CloseBox("LogoImportFailed", &said);
    f.Run(logo::kCmdFileOpen);
    EXPECT_TRUE(said.contains("pixel data out of the file")) << said.toStdString();
    EXPECT_EQ(m.Work(), before);
    Leave(f);
  });
}

}  // namespace
