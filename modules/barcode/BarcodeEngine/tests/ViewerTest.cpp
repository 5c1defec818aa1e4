// The Bar Code Viewer on the offscreen platform, with its message boxes replaced.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <QSpinBox>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/viewer/BarcodeViewer.h"
#include "testsupport/barcode/Decoders.h"

namespace bce::viewer {
namespace {

void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "viewer_tests";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
}

struct Recorder {
  QStringList errors;
  QStringList questions;
  bool answerYes = true;
  int oddChoice = 2;
  int oddAsked = 0;
  Prompts Make() {
    return Prompts{[this](const QString& m) { errors << m; },
                   [this](const QString& m) {
                     questions << m;
                     return answerYes;
                   },
                   [this] {
                     ++oddAsked;
                     return oddChoice;
                   }};
  }
};

testsupport::GreyImage Grey(const QImage& image) {
  QImage g = image.convertToFormat(QImage::Format_Grayscale8);
  testsupport::GreyImage out(g.width(), g.height());
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) out.at(x, y) = g.constScanLine(y)[x];
  return out.WithMargin(20);
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    viewer = std::make_unique<BarcodeViewer>();
    viewer->SetPrompts(recorder.Make());
  }
  Recorder recorder;
  std::unique_ptr<BarcodeViewer> viewer;
};

TEST_F(ViewerTest, StartsWithCode39AndNothingToView) {
  EXPECT_EQ(viewer->State().type, 101);
  EXPECT_EQ(viewer->LegalLength(), "*");
  EXPECT_EQ(viewer->Content()->maxLength(), 80);
  EXPECT_FALSE(viewer->ViewEnabled());
  viewer->Content()->setText("A");
  EXPECT_TRUE(viewer->ViewEnabled());
}

TEST_F(ViewerTest, TypeListOrderAndLengths) {
  EXPECT_EQ(BarcodeViewer::TypeNames().size(), 19);
  EXPECT_EQ(BarcodeViewer::TypeNames()[13], "Code 93");
  EXPECT_EQ(BarcodeViewer::CodeOfPosition(14), 18u);
  viewer->ChooseType(14);  // ITF
  EXPECT_EQ(viewer->LegalLength(), "14");
  EXPECT_EQ(viewer->Content()->maxLength(), 14);
  viewer->ChooseType(0);  // Codabar
  EXPECT_EQ(viewer->LegalLength(), "*");
  EXPECT_EQ(viewer->Content()->maxLength(), 80);
}

TEST_F(ViewerTest, Code93EntryDrawsCode93) {
  viewer->ChooseType(13);
  viewer->Content()->setText("CODE-93");
  QImage image;
  ASSERT_TRUE(viewer->MakeBitmap(image)) << recorder.errors.join("; ").toStdString();
  testsupport::ZxingOptions o;
  auto z = testsupport::ReadWithZxing(Grey(image), o);
  EXPECT_EQ(z.format, "Code93");
  EXPECT_EQ(z.text, "CODE-93");
}

TEST_F(ViewerTest, OddInterleavedGetsALeadingZeroWithoutDrawing) {
  viewer->ChooseType(2);
  viewer->Content()->setText("123");
  recorder.oddChoice = 0;
  QImage image;
  EXPECT_FALSE(viewer->MakeBitmap(image));
  EXPECT_EQ(recorder.oddAsked, 1);
  EXPECT_EQ(viewer->Content()->text(), "0123");
  EXPECT_TRUE(image.isNull());
}

TEST_F(ViewerTest, WrongEan13CheckDigitIsCorrectedOnYes) {
  viewer->ChooseType(3);
  viewer->Content()->setText("4006381333932");
  QImage image;
  EXPECT_FALSE(viewer->MakeBitmap(image));
  ASSERT_EQ(recorder.questions.size(), 1);
  EXPECT_EQ(recorder.questions[0], "Invalid check digit! Automatic correction?");
  EXPECT_EQ(viewer->Content()->text(), "4006381333931");
  ASSERT_TRUE(viewer->MakeBitmap(image));
  auto z = testsupport::ReadWithZxing(Grey(image), {});
  EXPECT_EQ(z.text, "4006381333931");
}

TEST_F(ViewerTest, ChecksOfTheDialog) {
  viewer->ChooseType(3);
  viewer->Content()->setText("123");
  QImage image;
  EXPECT_FALSE(viewer->MakeBitmap(image));
  viewer->ChooseType(1);
  viewer->Content()->setText("abc");
  EXPECT_FALSE(viewer->MakeBitmap(image));
  EXPECT_EQ(recorder.errors, QStringList({"Invalid barcode length!", "Barcode contains invalid data"}));
}

TEST_F(ViewerTest, HeightFollowsTheUnit) {
  viewer->SetUnit(521);
  viewer->SetUnit(522);
  viewer->SetUnit(520);
  // 15.0 mm shown as 0.59 inch, read back as 14.9 mm; then 42 points.
  EXPECT_NEAR(viewer->State().height, 150, 2);
}

TEST_F(ViewerTest, FunctionKeysInsertCode128Characters) {
  viewer->ChooseType(7);
  EXPECT_TRUE(viewer->Content()->Code128Keys());
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(viewer->Content(), &f1);
  EXPECT_EQ(viewer->Content()->text(), QString(QChar(char16_t(0xAA))));
  viewer->ChooseType(1);
  EXPECT_FALSE(viewer->Content()->Code128Keys());
}

TEST_F(ViewerTest, CopyPutsTheSymbolOnTheClipboard) {
  viewer->Content()->setText("CLIP");
  ASSERT_TRUE(viewer->Copy());
  EXPECT_EQ(viewer->State().result, 1);
  QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  auto z = testsupport::ReadWithZxing(Grey(copied), {});
  EXPECT_EQ(z.text, "CLIP");
}

}  // namespace
}  // namespace bce::viewer

namespace bce::viewer {
namespace {

// The bitmap is as large as the computed symbol, so the symbol keeps the module width the
// user chose, even 1 pixel.
TEST_F(ViewerTest, SymbolKeepsTheChosenModuleWidth) {
  viewer->Content()->setText("MODULE1");
  viewer->findChild<QSpinBox*>()->setValue(1);
  QImage image;
  ASSERT_TRUE(viewer->MakeBitmap(image)) << recorder.errors.join("; ").toStdString();
  int w = 0, h = 0;
  Bar_CalcBarcodeRectangle(OVBAR_CODE39, 0, viewer->State().height * 96 / 254, 30, 1, "MODULE1", 1, 0, 0, 0, &w, &h);
  EXPECT_EQ(image.width(), w);
  auto z = testsupport::ReadWithZxing(Grey(image), {});
  EXPECT_EQ(z.text, "MODULE1");
}

}  // namespace
}  // namespace bce::viewer
