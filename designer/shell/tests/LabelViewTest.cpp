// The label view offscreen: a shipped label against its reference picture, scroll bars as
// the label outgrows the window (at zoom and turned too), scrolling served from the cached
// picture, and the rulers' sizes, steps, units and numbers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelRuler.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/DesignerWindows.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "testsupport/ImageCompare.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/Decoders.h"
#include "ui/tests/UiTestApp.h"

namespace {

using designer::COVNView;
using designer::LabelRuler;

bool HBarOf(const COVNView& v) { return v.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }

struct ViewFixture : designertest::DesignerWindows {
  ViewFixture() {
    Start();
    frame->show();
    doc = docs->NewDocument();
    view = doc->View();
    // 60 x 40 mm
    doc->Label()->Record().width = 600;
    doc->Label()->Record().height = 400;
    doc->Label()->NewLabelSizeExEx(1, 0, 0);
    view->LabelChanged();
  }
  // The view's window at that size.
  void Size(int w, int h) {
    QMdiSubWindow* window = docs->WindowOf(doc);
    window->showNormal();
    window->resize(w, h);
    QApplication::processEvents();
  }
  bool HBar() const { return HBarOf(*view); }
  bool VBar() const { return view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }

  designer::COVNDoc* doc = nullptr;
  COVNView* view = nullptr;
};

// The shipped label, a text and an EAN-13 field on 100 x 50 mm, made anew (with the
// reference picture) only when OVN_WRITE_REFERENCE names a folder to write them to.
void MakeShippedLabel(CLabel& label, const std::filesystem::path& file) {
  label.Record().width = 1000;
  label.Record().height = 500;
  label.NewLabelSizeExEx(1, 0, 0);
  CField* text = label.GetNewFieldFromType(kFieldText);
  text->SetFieldName(u"Title");
  text->SetFieldContent(u"Orvane 100x50", nullptr);
  text->Record().box = RECT{40, 30, 700, 110};
  label.AddFieldEx(text, 1, 1);
  auto* bar = static_cast<CFld1DBar*>(label.GetNewFieldFromType(kFieldBarcode));
  bar->SetFieldName(u"Article");
  bar->SetBarType(WORD(bartypes::kEan13));
  bar->SetFieldContent(u"5901234123457", u"");
  bar->Bar().barHeight = 200;
  bar->Bar().moduleWidth = 306;
  bar->Record().box = RECT{100, 180, 900, 450};
  label.AddFieldEx(bar, 1, 1);
  ASSERT_EQ(label.SQLite_MainSaveLabelFile(plat::WideFromPath(file).c_str()), 1);
}

// The shipped label opens at actual size with its rulers, titled with its file name, looks
// as its reference picture does (ImageMagick's compare, within a tolerance), and zxing-cpp
// reads the EAN-13 off the view.
TEST_F(ViewFixture, AShippedLabelOpensAtActualSizeWithRulersAsTheReferencePictureShowsIt) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(testsupport::SourceDir()) / "designer" / "shell" / "tests" / "data";
  const char* write = std::getenv("OVN_WRITE_REFERENCE");
  testsupport::TempFolder tmp;
  const fs::path file = tmp / "shipped.lbld";
  if (write) {
    MakeShippedLabel(*doc->Label(), file);
    fs::copy_file(file, fs::path(write) / "text-ean13.lbld", fs::copy_options::overwrite_existing);
  } else {
    fs::copy_file(data / "text-ean13.lbld", file);
  }
  docs->CloseDocument(doc, true);
  QApplication::processEvents();
  state->setup.Data().ShowRuler = 1;
  state->setup.Data().Metric = 1;
  frame->resize(1200, 900);
  ASSERT_TRUE(docs->OpenLabelDocument(plat::WideFromPath(file), designer::kKindLabel));
  designer::COVNDoc* opened = docs->Active();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Title(), u"shipped.lbld");
  EXPECT_EQ(opened->Label()->GetNoFields(), 2);
  docs->WindowOf(opened)->showMaximized();
  QApplication::processEvents();
  COVNView* shown = opened->View();
  ASSERT_GT(shown->Ruler().LeftWidth(), 0);
  ASSERT_GT(shown->Ruler().TopHeight(), 0);
  // the rulers and the whole label with its margins
  const QSize label = shown->LabelPixels();
  const QRect part(0, 0, shown->Ruler().LeftWidth() + label.width() + 2 * shown->Margin(),
                   shown->Ruler().TopHeight() + label.height() + 2 * shown->Margin());
  ASSERT_TRUE(shown->viewport()->rect().contains(part)) << shown->viewport()->width() << "x" << shown->viewport()->height();
  EXPECT_FALSE(HBarOf(*shown));
  const QImage picture = shown->viewport()->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
  const std::string drawn = (tmp / "view.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(drawn)));
  if (write) fs::copy_file(drawn, fs::path(write) / "label-view.png", fs::copy_options::overwrite_existing);
  const long different = testsupport::DifferentPixels((data / "label-view.png").string(), drawn);
  ASSERT_GE(different, 0) << "ImageMagick compare did not run";
  EXPECT_LT(different, part.width() * part.height() / 200) << drawn;  // under half a per cent

  // what the view shows is the field's data, as a decoder no one here wrote reads it
  testsupport::GreyImage grey(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      grey.pixels[std::size_t(y) * grey.width + x] = std::uint8_t(qGray(picture.pixel(x, y)));
  testsupport::ZxingOptions options;
  options.formats = "EAN13";
  const testsupport::Decoded read = testsupport::ReadWithZxing(grey.WithMargin(20), options);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.text, "5901234123457");
}

TEST_F(ViewFixture, ScrollBarsComeAsTheLabelOutgrowsTheWindow) {
  frame->resize(1400, 1000);
  const QSize label = view->LabelPixels();
  const int rulers = view->Ruler().LeftWidth();
  Size(label.width() + rulers + 200, label.height() + view->Ruler().TopHeight() + 200);
  EXPECT_FALSE(HBar());
  EXPECT_FALSE(VBar());
  // narrower than the label: the horizontal bar; the height still fits
  Size(label.width() / 2, label.height() + view->Ruler().TopHeight() + 200);
  EXPECT_TRUE(HBar());
  EXPECT_FALSE(VBar());
  // lower too: both
  Size(label.width() / 2, label.height() / 2);
  EXPECT_TRUE(HBar());
  EXPECT_TRUE(VBar());
  // wide enough again, but twice the size: both bars
  Size(label.width() + rulers + 200, label.height() + view->Ruler().TopHeight() + 200);
  view->SetZoom(2);
  EXPECT_TRUE(HBar());
  view->SetZoom(0);
  EXPECT_FALSE(HBar());
  // turned a quarter: width and height change places
  const QSize before = view->LabelPixels();
  view->SetViewRotation(1);
  EXPECT_EQ(view->LabelPixels(), before.transposed());
  view->SetViewRotation(0);
}

TEST_F(ViewFixture, MetricZeroInTheSettingsShowsInches) {
  // the test installation's settings file holds [VIEW] Metric=0
  ASSERT_EQ(state->setup.Data().Metric, 0);
  EXPECT_FALSE(view->Metric());
  view->SetRuler(true, view->Metric());
  Size(700, 500);
  view->repaint();
  const auto& numbers = view->Ruler().TopNumbers();
  ASSERT_GE(numbers.size(), 2u);
  EXPECT_EQ(numbers[0], 0);
  EXPECT_EQ(numbers[1], 1);  // one inch, where millimetres would count 10 or more
  view->SetRuler(false, true);
  EXPECT_EQ(view->Ruler().LeftWidth(), 0);
  EXPECT_EQ(view->Ruler().TopHeight(), 0);
}

TEST_F(ViewFixture, ScrollingCopiesTheCachedPicture) {
  Size(200, 150);
  view->SetZoom(2);
  const QImage& picture = view->CachedPicture();
  EXPECT_FALSE(picture.isNull());
  view->repaint();
  const int drawings = view->CacheDrawings();
  for (int i = 0; i < 5; ++i) {
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    view->repaint();
  }
  EXPECT_GT(view->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(view->CacheDrawings(), drawings);
  // a change of the label draws it again
  view->LabelChanged();
  view->repaint();
  EXPECT_EQ(view->CacheDrawings(), drawings + 1);
}

// The label on its printer's paper, white, with a new rectangle's line in black: at every
// view rotation and at every drawing, not only the first.
TEST_F(ViewFixture, ThePaperStaysWhiteAndANewRectangleDrawsBlackAtEveryTurn) {
  auto dark = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 64;
    return n;
  };
  CField* f = doc->Label()->GetNewFieldFromType(kFieldRectangle);
  f->Record().box = RECT{100, 100, 300, 200};
  doc->Label()->AddFieldEx(f, 0, 0);
  for (int turns = 0; turns < 4; ++turns) {
    SCOPED_TRACE(turns);
    view->SetViewRotation(turns);
    f->Record().skipDisplay = 1;
    const int frameOnly = dark(view->LabelImage());
    f->Record().skipDisplay = 0;
    view->LabelChanged();
    for (int drawing = 0; drawing < 2; ++drawing) {
      const QImage image = view->LabelImage();
      ASSERT_FALSE(image.isNull());
      // a corner of the paper away from the rectangle and the label's frame
      const QPoint corner = turns == 0 ? QPoint(image.width() - 6, image.height() - 6) : QPoint(5, 5);
      EXPECT_EQ(QColor(image.pixel(corner)), QColor(Qt::white)) << drawing;
      EXPECT_GT(dark(image), frameOnly + 100) << drawing;
    }
  }
  EXPECT_EQ(doc->Label()->Extra().paperColor, 0u);
}

TEST(LabelRulerSteps, StepsFollowTheScale) {
  struct Case {
    double pixelsPerTenth;
    int step;
  } cases[] = {{5.0, 1}, {1.0, 5}, {0.5, 10}, {0.25, 20}, {0.2, 50}, {0.1, 50}};
  for (const auto& c : cases) EXPECT_EQ(LabelRuler::MinorStep(true, c.pixelsPerTenth), c.step) << c.pixelsPerTenth;
  EXPECT_EQ(LabelRuler::MinorStep(false, 0.2), 25);
}

TEST(LabelRulerSteps, OffHasNoSizeAndCrowdedNumbersAreLeftOut) {
  uitest::EnsureApp();
  QImage image(800, 600, QImage::Format_RGB32);
  QPainter painter(&image);
  LabelRuler ruler;
  ruler.ResetMetrics(false, painter.fontMetrics());
  EXPECT_EQ(ruler.LeftWidth(), 0);
  EXPECT_EQ(ruler.TopHeight(), 0);
  ruler.ResetMetrics(true, painter.fontMetrics());
  EXPECT_GT(ruler.LeftWidth(), 0);
  EXPECT_GT(ruler.TopHeight(), 0);
  LabelRuler::Layout l;
  l.client = image.rect();
  l.labelOrigin = QPoint(ruler.LeftWidth() + 8, ruler.TopHeight() + 8);
  l.labelEndX = 2000;
  l.labelEndY = 1000;
  l.background = Qt::lightGray;
  // wide: every centimetre numbered
  l.pixelsPerTenth = 1.0;
  ruler.Draw(painter, l);
  ASSERT_GE(ruler.TopNumbers().size(), 5u);
  EXPECT_EQ(ruler.TopNumbers()[0], 0);
  EXPECT_EQ(ruler.TopNumbers()[1], 10);
  // crowded: numbers 100 tenths (10 pixels) apart leave some out
  l.pixelsPerTenth = 0.1;
  ruler.Draw(painter, l);
  ASSERT_GE(ruler.TopNumbers().size(), 2u);
  EXPECT_GT(ruler.TopNumbers()[1] - ruler.TopNumbers()[0], 10);
  // past 8191 tenths the numbers go
  l.pixelsPerTenth = 0.05;
  ruler.Draw(painter, l);
  EXPECT_TRUE(ruler.TopNumbers().empty());
  // inches
  l.pixelsPerTenth = 1.0;
  l.metric = false;
  ruler.Draw(painter, l);
  ASSERT_GE(ruler.TopNumbers().size(), 2u);
  EXPECT_EQ(ruler.TopNumbers()[1], 1);
}

}  // namespace
