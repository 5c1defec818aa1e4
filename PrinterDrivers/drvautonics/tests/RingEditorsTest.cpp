// The head-colour and downloaded-font editors: their rules as plain functions, and the
// dialogs under QTest on the offscreen platform, with what they write read back.
#include <gtest/gtest.h>

#include <string>

// clang-format off
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
// clang-format on

#include "PrinterDrivers/drvautonics/RingEditors.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(RingEditorForms, FieldsColoursAndFontLines) {
  const struct {
    std::array<std::string, 3> row;
    RingRgb colour;
  } cases[] = {
      {{"255", "0", "255"}, {255, 0, 255}},
      {{"x", "", "12"}, {0, 0, 12}},         // no number counts 0
      {{"300", "-1", "256"}, {44, 255, 0}},  // modulo 256
  };
  for (const auto& c : cases) EXPECT_EQ(RingFieldColour(c.row), c.colour) << c.row[0];
  RingHeadColours heads;
  heads.headsInUse = 3;
  heads.colour[1] = {255, 0, 255};
  RingHeadColourValues v = RingHeadColourShow(heads, 2);
  EXPECT_EQ(v.headsInUse, 2);  // no more than the model has
  EXPECT_EQ(v.fields[1][0], "255");
  v.fields[3] = {"0", "255", "255"};
  const RingHeadColours kept = RingHeadColourCompose(v);
  EXPECT_EQ(kept.headsInUse, 2);
  EXPECT_EQ(kept.colour[1], (RingRgb{255, 0, 255}));
  EXPECT_EQ(kept.colour[3], (RingRgb{0, 255, 255}));

  EXPECT_EQ(RingFontLine(0, {1, "Liberation Sans"}), "100 - Liberation Sans");
  EXPECT_EQ(RingFontLine(9, {0, "Liberation Sans"}), "109");
  EXPECT_EQ(RingKeptFontName(std::string(200, 'n')).size(), 150u);
}

TEST(RingEditors, HeadColoursShowRowsPaintAndWrite) {
  EnsureDialogTestApp();
  testsupport::TempFolder folder;
  RingHeadColours heads;
  heads.headsInUse = 2;
  heads.colour = {RingRgb{0, 0, 0}, RingRgb{255, 0, 255}, RingRgb{0, 255, 255}, RingRgb{255, 255, 0}};
  RingHeadColoursDialog d("JAP", heads, 4, folder.path(), nullptr);
  EXPECT_EQ(d.objectName().toStdString(), "JAPHEADCOLORS");
  EXPECT_EQ(d.windowTitle().toStdString(), "プリンターヘッドのカラー設定");  // the Japanese variant
  ASSERT_TRUE(d.Start());
  d.show();
  auto* list = d.Control<QComboBox>(RingHeadColoursDialog::kHeadsList);
  EXPECT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentIndex(), 1);
  const auto field = [&](int head, int c) { return d.Control<QLineEdit>(RingHeadColoursDialog::RowIds(head)[c + 1]); };
  EXPECT_EQ(field(1, 0)->text().toStdString(), "255");
  EXPECT_FALSE(field(1, 0)->isHidden());
  EXPECT_TRUE(field(2, 0)->isHidden());
  // a changed field repaints its swatch
  field(0, 0)->selectAll();
  QTest::keyClicks(field(0, 0), "128");
  EXPECT_EQ(d.Swatch(0)->palette().color(QPalette::Window), QColor(128, 0, 0));
  // "Change" takes the chooser's colour into the fields
  d.chooseColour = [](RingRgb& c) {
    c = RingRgb{10, 20, 30};
    return true;
  };
  QTest::mouseClick(d.Control<QPushButton>(RingHeadColoursDialog::RowIds(1)[5]), Qt::LeftButton);
  EXPECT_EQ(field(1, 2)->text().toStdString(), "30");
  EXPECT_EQ(d.Swatch(1)->palette().color(QPalette::Window), QColor(10, 20, 30));
  list->setCurrentIndex(3);
  EXPECT_FALSE(field(3, 0)->isHidden());
  QTest::mouseClick(d.Control<QPushButton>(1), Qt::LeftButton);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.Result().headsInUse, 4);
  const std::string ini = testsupport::ReadAll(folder.path() / kRingRgbFile);
  EXPECT_NE(ini.find("NOHEADS=4"), std::string::npos) << ini;
  RingHeadColours read;
  RingReadHeadColours(folder.path(), false, false, read);
  EXPECT_EQ(read.colour[0], (RingRgb{128, 0, 0}));
  EXPECT_EQ(read.colour[1], (RingRgb{10, 20, 30}));
  EXPECT_EQ(read.colour[3], (RingRgb{255, 255, 0}));
}

TEST(RingEditors, DownloadedFontsEditTheListAndWriteIt) {
  EnsureDialogTestApp();
  testsupport::TempFolder folder;
  RingTrueTypeList fonts{};
  fonts[1] = {1, "Kept Face"};
  RingFontSetupDialog d("", fonts, folder.path(), nullptr);
  EXPECT_EQ(d.windowTitle().toStdString(), "True Type font setup");
  ASSERT_TRUE(d.Start());
  d.show();
  auto* list = d.Control<QComboBox>(RingFontSetupDialog::kFontList);
  auto* downloaded = d.Control<QCheckBox>(RingFontSetupDialog::kDownloaded);
  auto* names = d.Control<QComboBox>(RingFontSetupDialog::kFontName);
  ASSERT_EQ(list->count(), 10);
  EXPECT_EQ(list->itemText(0).toStdString(), "100");
  EXPECT_EQ(list->itemText(1).toStdString(), "101 - Kept Face");
  EXPECT_FALSE(downloaded->isChecked());
  EXPECT_FALSE(names->isEnabled());
  ASSERT_GT(names->count(), 0);  // the pinned test fonts
  QTest::mouseClick(downloaded, Qt::LeftButton);
  EXPECT_TRUE(names->isEnabled());
  names->setCurrentIndex(0);
  const std::string face = names->itemText(0).toStdString();
  EXPECT_EQ(list->itemText(0).toStdString(), "100 - " + face);
  EXPECT_EQ(fonts[0].name, face);
  // the second line shows its own state; unticking clears its name choice
  list->setCurrentIndex(1);
  EXPECT_TRUE(downloaded->isChecked());
  QTest::mouseClick(downloaded, Qt::LeftButton);
  EXPECT_EQ(names->currentIndex(), -1);
  EXPECT_EQ(list->itemText(1).toStdString(), "101");
  QTest::mouseClick(d.Control<QPushButton>(1), Qt::LeftButton);
  EXPECT_EQ(d.result(), 1);
  const RingTrueTypeList read = RingReadTrueTypeFonts(folder.path());
  EXPECT_EQ(read[0].downloaded, 1);
  EXPECT_EQ(read[0].name, face);
  EXPECT_EQ(read[1].downloaded, 0);
}

}  // namespace
