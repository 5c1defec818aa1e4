// The inkjet mode's options page: the controls it sets from the host's text, the option words
// it composes, its head rows and units, and the page through the module under the inkjet name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "PrinterDrivers/drvzpl/ZplInkjetPage.h"
#include "PrinterDrivers/drvzpl/ZplModels.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace {

using P = ZplInkjetPage;

// The page serves the inkjet mode, whose models only that mode knows.
struct InkjetApp {
  InkjetApp() {
    EnsureDialogTestApp();
    gZplInkjet = true;
  }
  ~InkjetApp() { gZplInkjet = was; }
  bool was = gZplInkjet;
};

struct InkjetHost : InkjetApp {
  explicit InkjetHost(const char* model = "IJ384E") {
    record.size = kDriverParamsSize;
    std::strcpy(record.model, model);
    record.parent = ToPrnWord(window);
    record.parameterText = DriverWindowWord<IDriverHostText>(&parameterText);
    record.codePageText = DriverWindowWord<IDriverHostText>(&charsetText);
  }
  ~InkjetHost() { delete window; }
  QWidget* window = new QWidget;
  QLineEdit* parameters = new QLineEdit(window);
  QLineEdit* charset = new QLineEdit(window);
  QtHostText parameterText{parameters}, charsetText{charset};
  PRNIO_DRIVERPARAMS record{};
};

QComboBox* List(const P& page, int id) { return page.Control<QComboBox>(id); }

TEST(ZplInkjetPage, OpeningOnAnEmptyTextWritesNv) {
  const struct {
    bool inches;
    int offsets;
    const char *last, *unit, *height;
  } cases[] = {
      {true, 271, "27.0", "Inch", "2"},  // 1 head of 2 inches
      {false, 693, "692", "mm", "50.8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    InkjetHost host;
    P page(host.record, c.inches);
    ASSERT_TRUE(page.Start());
    EXPECT_EQ(host.parameters->text(), "nv");
    EXPECT_EQ(List(page, P::kResolution)->currentText(), "200 Dpi");
    EXPECT_EQ(List(page, P::kHeads)->count(), 4);  // the model's largest number of heads
    EXPECT_EQ(List(page, P::kLineSpeed)->count(), 600);
    EXPECT_EQ(List(page, P::kLocation1)->count(), 1);  // head 1 is in the front group
    EXPECT_EQ(List(page, P::kLocation1 + 1)->count(), 2);
    QComboBox* offsets = List(page, P::kOffset1 + 3);
    EXPECT_EQ(offsets->count(), c.offsets);
    EXPECT_EQ(offsets->itemText(offsets->count() - 1), c.last);
    for (int i = 0; i <= P::kHeadsMax; ++i) EXPECT_EQ(page.Control<QLabel>(P::kUnit1 + i)->text(), c.unit);
    EXPECT_EQ(page.Control<QLineEdit>(P::kMaxHeight)->text(), c.height);
    EXPECT_TRUE(page.Control<QLineEdit>(P::kMaxHeight)->isReadOnly());
  }
}

TEST(ZplInkjetPage, ControlsFollowTheTextAndComposeItAgain) {
  InkjetHost host;
  host.parameters->setText("hr150 nh3 r2l cp sse ls30 dm hi1f250 hi2b500 hi3f300");
  P page(host.record, true);
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(List(page, P::kResolution)->currentIndex(), 1);
  EXPECT_EQ(List(page, P::kHeads)->currentIndex(), 2);
  EXPECT_EQ(List(page, P::kDirection)->currentIndex(), 1);
  EXPECT_EQ(List(page, P::kSpeedMode)->currentIndex(), 1);
  EXPECT_EQ(List(page, P::kLineSpeed)->currentText(), "30");
  EXPECT_TRUE(page.Control<QCheckBox>(P::kContinuous)->isChecked());
  EXPECT_TRUE(page.Control<QCheckBox>(P::kDraft)->isChecked());
  EXPECT_EQ(List(page, P::kOffset1)->currentText(), "0.2");  // 250/1000 inch shows in tenths
  EXPECT_EQ(List(page, P::kOffset1 + 1)->currentText(), "0.5");
  EXPECT_EQ(page.Control<QLineEdit>(P::kMaxHeight)->text(), "6");
  // behind head 2 of the back group, head 3 is in it too and cannot leave it
  EXPECT_TRUE(List(page, P::kLocation1 + 1)->isEnabled());
  EXPECT_EQ(List(page, P::kLocation1 + 2)->currentIndex(), 1);
  EXPECT_FALSE(List(page, P::kLocation1 + 2)->isEnabled());
  EXPECT_TRUE(List(page, P::kLocation1 + 3)->isHidden());
  EXPECT_EQ(host.parameters->text(), "hr150 nh3 r2l cp sse ls30 dm hi1f200 hi2b500 hi3b300");

  // fewer heads hide their rows and lower the height; head 2 back to the front frees head 3
  List(page, P::kHeads)->setCurrentIndex(1);
  EXPECT_EQ(page.Control<QLineEdit>(P::kMaxHeight)->text(), "4");
  EXPECT_TRUE(List(page, P::kOffset1 + 2)->isHidden());
  EXPECT_EQ(host.parameters->text(), "hr150 nh2 r2l cp sse ls30 dm hi1f200 hi2b500");
  List(page, P::kLocation1 + 1)->setCurrentIndex(0);
  EXPECT_TRUE(List(page, P::kLocation1 + 2)->isEnabled());
  EXPECT_EQ(host.parameters->text(), "hr150 nh2 r2l cp sse ls30 dm hi1f200 hi2f500");

  // the defaults write no words
  List(page, P::kResolution)->setCurrentIndex(2);
  List(page, P::kLineSpeed)->setCurrentIndex(0);
  List(page, P::kDirection)->setCurrentIndex(0);
  List(page, P::kSpeedMode)->setCurrentIndex(0);
  page.Control<QCheckBox>(P::kContinuous)->click();
  page.Control<QCheckBox>(P::kDraft)->click();
  EXPECT_EQ(host.parameters->text(), "nh2 hi1f200 hi2f500");
  List(page, P::kResolution)->setCurrentIndex(0);
  EXPECT_EQ(host.parameters->text(), "hr100 nh2 hi1f200 hi2f500");
}

TEST(ZplInkjetPage, MillimetreOffsets) {
  InkjetHost host("IJ768E");  // two heads of 4 inches
  host.parameters->setText("nh2 hi2b1000");
  P page(host.record, false);
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(List(page, P::kHeads)->count(), 2);
  EXPECT_EQ(List(page, P::kOffset1 + 1)->currentText(), "25");  // 1 inch
  EXPECT_EQ(page.Control<QLineEdit>(P::kMaxHeight)->text(), "203.2");
  EXPECT_EQ(host.parameters->text(), "nh2 hi2b984");  // 25 mm in 1/1000 inch
}

class ZplInkjetDriver : public ZplDriverTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvZpl.d32", folder / "DrvInk.d32");
    label.printer.SetDriverFolder(folder.path().u16string());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvInk", nullptr), 1);
  }
};

TEST_F(ZplInkjetDriver, PageThroughTheModuleFollowsTheLabelsUnit) {
  InkjetHost host;
  host.parameters->setText("hi2b500 nh2");
  label.formatWord17 = 1;  // a metric label
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);
  auto* page = host.window->findChild<QWidget*>("IJ_DRIVERPARAMS");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->findChild<QLabel*>(QString::number(P::kUnit1))->text(), "mm");
  EXPECT_EQ(host.parameters->text(), "nh2 hi2b512");  // 0.5 inch shows as 13 mm
  label.formatWord17 = 0;
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);  // refreshed in inches
  EXPECT_EQ(page->findChild<QLabel*>(QString::number(P::kUnit1))->text(), "Inch");
  EXPECT_EQ(host.parameters->text(), "nh2 hi2b500");  // 512/1000 inch shows as 0.5
  host.record.close = 1;
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);
  EXPECT_EQ(host.window->findChild<QWidget*>("IJ_DRIVERPARAMS"), nullptr);
}

TEST(ZplInkjetPage, ShowsTheWordsOfTheShippedTextFile) {
  for (const bool inches : {true, false}) {
    InkjetHost host;
    P page(host.record, inches);
    ASSERT_TRUE(page.Start());
    ExpectShippedWords(&page, "PrinterDrivers/drvzpl/DrvZpl.atx");
  }
}

}  // namespace
