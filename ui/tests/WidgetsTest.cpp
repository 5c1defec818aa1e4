// Picture and check buttons, the colour grid, the name edit and the two combo boxes,
// measured on rendered images (at device pixel ratios 1 and 1.5) and checked against
// fontconfig's own list of faces.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include "testsupport/TempFolder.h"
#include "ui/tests/UiTestApp.h"
#include "ui/widgets/ButtonBitmap.h"
#include "ui/widgets/ColorButtons.h"
#include "ui/widgets/ColourPicker.h"
#include "ui/widgets/DataTypeCombo.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/FontCombo.h"
#include "ui/widgets/WindowPlacement.h"

namespace widgetstest {

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QImage Render(QWidget& w, qreal ratio) {
  QImage img(int(w.width() * ratio), int(w.height() * ratio), QImage::Format_ARGB32);
  img.setDevicePixelRatio(ratio);
  img.fill(Qt::white);
  w.render(&img);
  return img;
}

// The bounding box, in device pixels, of the pixels close to `c`.
QRect Extent(const QImage& img, QColor c, int tolerance = 24) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
          std::abs(p.blue() - c.blue()) <= tolerance)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

TEST(PictureButton, PngOfFortyEightDrawsAtTwoThirdsInLogicalPixels) {
  uitest::EnsureApp();
  QImage picture(48, 48, QImage::Format_ARGB32);
  picture.fill(QColor(220, 0, 0));
  ui::CButtonBitmap button;
  button.resize(120, 60);
  ASSERT_TRUE(button.SetPngImageData(Png(picture), 12));
  EXPECT_EQ(Extent(Render(button, 1.0), QColor(220, 0, 0)).size(), QSize(32, 32));
  EXPECT_EQ(Extent(Render(button, 1.5), QColor(220, 0, 0)).size(), QSize(48, 48));
  const QRect at = Extent(Render(button, 1.0), QColor(220, 0, 0));
  EXPECT_EQ(at.left(), 14);  // 12 % of 120, rounded as MulDiv rounds
  EXPECT_EQ(at.top(), (60 - 32) / 2);
  EXPECT_FALSE(button.SetPngImageData("not a png", 12));
  EXPECT_FALSE(button.HasPicture());
}

TEST(PictureButton, DisabledPictureIsGreyNearBlackTurnsMidGrey) {
  uitest::EnsureApp();
  QImage picture(48, 48, QImage::Format_ARGB32);
  picture.fill(QColor(10, 10, 10));  // near black
  QPainter(&picture).fillRect(24, 0, 24, 48, QColor(255, 0, 0));
  ui::CButtonBitmap button;
  button.resize(120, 60);
  ASSERT_TRUE(button.SetPngImageData(Png(picture), 0));
  button.setEnabled(false);
  const QImage img = Render(button, 1.0);
  const int top = (60 - 32) / 2;
  EXPECT_EQ(img.pixelColor(8, top + 16), QColor(128, 128, 128));
  const int red = 299 * 255 / 1000;  // the luminance of pure red
  EXPECT_EQ(img.pixelColor(24, top + 16), QColor(red, red, red));
  // greys above the threshold stay
  QImage grey(1, 1, QImage::Format_ARGB32);
  grey.setPixelColor(0, 0, QColor(40, 40, 40));
  EXPECT_EQ(ui::CButtonBitmap::Greyed(grey).pixelColor(0, 0), QColor(40, 40, 40));
  // a new picture is greyed anew, also one decoded before
  QImage green(48, 48, QImage::Format_ARGB32);
  green.fill(QColor(0, 255, 0));
  ASSERT_TRUE(button.SetPngPicture(green, 0));
  const int g = 587 * 255 / 1000;
  EXPECT_EQ(Render(button, 1.0).pixelColor(8, top + 16), QColor(g, g, g));
}

TEST(CheckButton, IconFollowsTheButtonSize) {
  uitest::EnsureApp();
  QPixmap pm(32, 32);
  pm.fill(Qt::blue);
  ui::CButtonBCheck big, small;
  big.resize(20, 30);
  EXPECT_TRUE(big.SetButtonIcon(QIcon(pm)));
  EXPECT_EQ(big.iconSize(), QSize(16, 16));
  EXPECT_FALSE(big.icon().isNull());
  small.resize(6, 6);
  EXPECT_FALSE(small.SetButtonIcon(QIcon(pm)));
  EXPECT_TRUE(small.icon().isNull());
  // checked: the warm gradient behind the icon
  big.resize(40, 30);
  big.setChecked(true);
  const QImage img = Render(big, 1.0);
  const QColor top = img.pixelColor(1, 0), bottom = img.pixelColor(1, 29);
  EXPECT_EQ(top.red(), 255);
  EXPECT_NEAR(top.green(), 254, 2);
  EXPECT_NEAR(top.blue(), 227, 3);
  EXPECT_NEAR(bottom.green(), 234, 3);
  EXPECT_NEAR(bottom.blue(), 167, 6);
}

TEST(ColorGrid, SeventeenColoursMakeASecondRowOfOne) {
  uitest::EnsureApp();
  ui::CColorButtons grid;
  grid.resize(16 * 19 + 20, 60);
  grid.swatchWidth = grid.swatchHeight = 12;
  for (int i = 0; i < 17; ++i) {
    grid.colors.push_back((unsigned char)(i * 15));
    grid.colors.push_back(0);
    grid.colors.push_back((unsigned char)(255 - i * 15));
  }
  const QImage img = Render(grid, 1.0);
  const QPoint second = grid.Swatch(16).center();
  EXPECT_EQ(grid.Swatch(16), QRect(7, 7 + 12 + 7, 12, 12));
  EXPECT_EQ(img.pixelColor(second), QColor(16 * 15, 0, 255 - 16 * 15));
  const QColor menu = grid.palette().color(QPalette::Window);
  EXPECT_EQ(img.pixelColor(grid.Swatch(17).center()), menu);  // no 18th swatch
  grid.selected = 3;
  QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(7 + 12 + 3, 10));  // between swatches 0 and 1
  EXPECT_EQ(grid.selected, 3);
  QTest::mouseClick(&grid, Qt::LeftButton, {}, second);
  EXPECT_EQ(grid.selected, 16);
  int confirmed = -1;
  grid.onConfirm = [&](int i) { confirmed = i; };
  QTest::keyClick(&grid, Qt::Key_Up);  // the keyboard moves and confirms too
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(confirmed, 0);
}

// The popup's cells in both modes, each picked by a click; the no-colour cell only when asked.
TEST(ColourPicker, PopupCellsWithTheNoColourCellAndInBlackAndWhite) {
  uitest::EnsureApp();
  struct Case {
    bool noColour, blackWhite;
    std::vector<unsigned> cells;  // the first, second and last
    int count;
  };
  const Case cases[] = {
      {true, true, {ui::CColourPicker::kNoColour, 0x000000, 0xFFFFFF}, 3},
      {false, true, {0x000000, 0xFFFFFF, 0xFFFFFF}, 2},
      {true, false, {ui::CColourPicker::kNoColour, 0x000000, 0xFFFFFF}, 41},
  };
  for (const Case& c : cases) {
    ui::CColourPicker picker;
    picker.ShowNoColourCell(c.noColour, "None at all");
    picker.SetBlackWhite(c.blackWhite);
    picker.resize(30, 22);
    picker.show();
    unsigned told = 1;
    picker.onChosen = [&](unsigned colour) { told = colour; };
    QTest::mouseClick(&picker, Qt::LeftButton);
    ASSERT_NE(picker.Popup(), nullptr);
    ASSERT_TRUE(picker.Popup()->isVisible());
    const auto buttons = picker.Popup()->findChildren<QToolButton*>("ColourCell");
    ASSERT_EQ(int(buttons.size()), c.count);
    EXPECT_EQ(buttons[0]->text(), c.noColour ? "None at all" : "");
    for (int i : {0, 1, c.count - 1}) {
      const unsigned want = i == c.count - 1 ? c.cells[2] : c.cells[std::size_t(i)];
      if (!picker.Popup()->isVisible()) QTest::mouseClick(&picker, Qt::LeftButton);
      QTest::mouseClick(picker.Popup()->findChildren<QToolButton*>("ColourCell")[i], Qt::LeftButton);
      EXPECT_EQ(picker.Colour(), want) << i;
      EXPECT_EQ(told, want);
      EXPECT_FALSE(picker.Popup()->isVisible());
    }
  }
}

TEST(NameEdit, DropsWhatANameOrNumberMayNotHold) {
  uitest::EnsureApp();
  ui::CEditFieldName edit;
  edit.mode = ui::CEditFieldName::kName;
  int changes = 0;
  edit.onChange = [&] { ++changes; };
  edit.setText("abc");
  changes = 0;
  edit.setCursorPosition(2);
  QTest::keyClick(&edit, Qt::Key_Minus);
  EXPECT_EQ(edit.text(), "abc");
  EXPECT_EQ(edit.cursorPosition(), 2);  // after the second letter
  EXPECT_EQ(changes, 1);
  edit.setText(QString());
  edit.insert(QString::fromUtf16(u"\u00f6\u00df\u00ff:&>$._ x"));
  EXPECT_EQ(edit.text(), QString::fromUtf16(u"\u00f6\u00df:&>$._x"));
  ui::CEditFieldName number;
  number.mode = ui::CEditFieldName::kNumber;
  number.insert("1.2.3");  // as pasted
  EXPECT_EQ(number.text(), "1.23");
}

TEST(DataTypeCombo, UnknownCodeSelectsTheFirstEntry) {
  uitest::EnsureApp();
  ui::CCmbDataType combo;
  combo.AddDataType("Text", 'T' - 32);
  combo.AddDataType("Number", 'N' - 32);
  combo.SelectDataType('N' - 32);
  EXPECT_EQ(combo.currentIndex(), 1);
  combo.SelectDataType(99);
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(FontCombo, HoldsEveryScalableFamilyOfFontconfig) {
  uitest::EnsureApp();
  ui::CTTfontComboBox combo;
  combo.FillScalableFonts();
  QSet<QString> ours;
  for (int i = 0; i < combo.count(); ++i) ours.insert(combo.itemText(i));
  int status = -1;
  const std::string listed = testsupport::RunCommand("fc-list :scalable=true family | cut -d, -f1 | sort -u", &status);
  ASSERT_EQ(status, 0);
  QSet<QString> theirs;
  for (const QString& line : QString::fromStdString(listed).split('\n', Qt::SkipEmptyParts)) theirs.insert(line);
  ASSERT_FALSE(theirs.isEmpty());
  EXPECT_EQ(ours, theirs);
  EXPECT_EQ(combo.count(), ours.size());  // each once
  EXPECT_EQ(combo.ItemHeight(), 20);      // 15 points at 96 logical pixels per inch
}

TEST(WindowPlacement, CentresInTheWorkAreaAndKeepsALargeWindowInside) {
  uitest::EnsureApp();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget small;
  small.resize(200, 100);
  ui::CenterWindowInWorkArea(&small);
  small.show();
  const QRect frame = small.frameGeometry();
  EXPECT_NEAR(frame.left() - area.left(), area.right() - frame.right(), 1);
  EXPECT_NEAR(frame.top() - area.top(), area.bottom() - frame.bottom(), 1);

  QWidget large;
  large.resize(area.size() + QSize(300, 40));
  ui::CenterWindowInWorkArea(&large);
  large.show();
  EXPECT_EQ(large.frameGeometry().topLeft(), area.topLeft());
}

TEST(WindowPlacement, OnTopIsAHintThatCanBeTakenBack) {
  uitest::EnsureApp();
  QWidget window;
  window.show();
  ui::SetWindowOnTop(&window, true);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window.isVisible());
  ui::SetWindowOnTop(&window, false);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window.isVisible());
}

}  // namespace widgetstest
