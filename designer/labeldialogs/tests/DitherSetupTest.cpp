// The dithering set-up over a colour photo made by ImageMagick: the brightness bar's stops,
// the defaults of an unset mode, "Do Not Convert", and "Convert" checked against the dither
// module itself and counted by ImageMagick's identify.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include "designer/labeldialogs/DitherSetup.h"
#include "designer/labeldialogs/tests/LabelFixture.h"
#include "engine/core/graphics/GraphUtils.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TempFolder.h"
#include "ui/sheet/ControlIds.h"

namespace {

using designer::CDlgDitherSetup;

struct Photo : dialogtest::DesignerLabel {
  Photo() {
    const std::string file = (folder / "photo.png").string();
    int status = -1;
    testsupport::RunCommand("convert -seed 7 -size 48x32 plasma:fractal " + testsupport::ShellQuote(file), &status);
    EXPECT_EQ(status, 0);
    image = QImage(QString::fromStdString(file));
    EXPECT_FALSE(image.isNull());
  }
  HBITMAP Bitmap() const { return plat::gdi::BitmapFromImage(image); }
  testsupport::TempFolder folder;
  QImage image;
};

TEST(DitherSetup, AnUnsetModeOpensWithKeepSize8x8AndNoBrightness) {
  Photo p;
  std::uint8_t mode = 0, brightness = 77;
  HBITMAP picture = p.Bitmap();
  CDlgDitherSetup dialog(mode, brightness, picture, *p.label, *p.d.host);
  EXPECT_TRUE(ui::Control<QCheckBox>(&dialog, 7304)->isChecked());
  EXPECT_TRUE(ui::Control<QRadioButton>(&dialog, 7307)->isChecked());
  for (int id : {7305, 7306, 7308}) EXPECT_FALSE(ui::Control<QRadioButton>(&dialog, id)->isChecked());
  EXPECT_EQ(dialog.Brightness(), 0);
  EXPECT_EQ(ui::Control<QLabel>(&dialog, 7311)->text(), "(0)");
  // "Do Not Convert" leaves picture, mode and brightness
  HBITMAP before = picture;
  dialog.BrightnessBar()->setValue(400);
  dialog.reject();
  EXPECT_EQ(picture, before);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(brightness, 77);
  DeleteObject(picture);
}

TEST(DitherSetup, TheBrightnessBarStopsAtBothEnds) {
  Photo p;
  std::uint8_t mode = 0x04 | 0x02, brightness = 20;  // 4x4, brighter by 20
  HBITMAP picture = nullptr;
  CDlgDitherSetup dialog(mode, brightness, picture, *p.label, *p.d.host);
  EXPECT_EQ(dialog.Brightness(), 20);
  EXPECT_TRUE(ui::Control<QRadioButton>(&dialog, 7305)->isChecked());
  EXPECT_FALSE(ui::Control<QCheckBox>(&dialog, 7304)->isChecked());
  QScrollBar* bar = dialog.BrightnessBar();
  for (int i = 0; i < 40; ++i) bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(dialog.Brightness(), -255);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(dialog.Brightness(), -255);
  for (int i = 0; i < 40; ++i) bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(dialog.Brightness(), 255);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(ui::Control<QLabel>(&dialog, 7311)->text(), "(-255)");
}

TEST(DitherSetup, ConvertGivesTheDitherModulesTwoColourPicture) {
  Photo p;
  // what the module makes of the brightened photo with the 6 x 6 matrix
  auto module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / "dither.so");
  ASSERT_TRUE(module);
  auto dither6 = module->Get<DitherFunction>("BitmapDither6x6");
  ASSERT_NE(dither6, nullptr);
  HBITMAP original = p.Bitmap();
  HBITMAP bright = CGraphUtils::ChangeBitmapBrightness(original, -30);
  HBITMAP expected = dither6(bright);
  const QImage want = plat::gdi::ImageFromBitmap(expected);
  for (HBITMAP b : {original, bright, expected})
    if (b) DeleteObject(b);

  std::uint8_t mode = 0, brightness = 0;
  HBITMAP picture = p.Bitmap();
  CDlgDitherSetup dialog(mode, brightness, picture, *p.label, *p.d.host);
  dialog.show();
  ui::Control<QRadioButton>(&dialog, 7306)->click();
  dialog.BrightnessBar()->setValue(255 - 30);
  dialog.repaint();  // the preview runs through the same module
  dialog.accept();
  EXPECT_EQ(mode, 0x08 | 0x01);  // 6x6, keep size, darker
  EXPECT_EQ(brightness, 30);
  const QImage got = plat::gdi::ImageFromBitmap(picture);
  ASSERT_EQ(got.size(), p.image.size());
  EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), want.convertToFormat(QImage::Format_RGB32));
  const std::string out = (p.folder / "dithered.png").string();
  ASSERT_TRUE(got.save(QString::fromStdString(out)));
  int status = -1;
  EXPECT_EQ(testsupport::RunCommand("identify -format %k " + testsupport::ShellQuote(out), &status), "2");
  DeleteObject(picture);
}

}  // namespace
