// The label properties and extra information pages: which controls the driver's answers
// show (a table, without widgets), and the pages offscreen on the recording test driver
// and on the real ZPL driver, whose own lists fill the media and print-mode boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "designer/labeldialogs/ExtraInfoPage.h"
#include "designer/labeldialogs/FormatCaps.h"
#include "designer/labeldialogs/FormatSteppers.h"
#include "designer/labeldialogs/LabelFormatSession.h"
#include "designer/labeldialogs/LabelPropertiesPage.h"
#include "designer/labeldialogs/tests/LabelFixture.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/widgets/LengthStepper.h"

namespace {

using designer::CPrpFormatExtraInfoPage;
using designer::CPrpFormatLabelPropertiesPage;
using designer::ExtraShown;
using designer::FormatCaps;
using designer::LabelFormatSession;
namespace lf = designer::labelformat;

TEST(FormatCaps, VisibilityFollowsTheDriversAnswers) {
  struct Case {
    int line;
    std::uint32_t caps1, caps2;
    int sensor;
    bool continuousLabel;
    int speedAnswer;
    bool continuous, gap, gapOffset, sensorShown, flip, speed;
  } cases[] = {
      {__LINE__, 0, 0, 0, false, 0, false, false, false, false, false, false},
      {__LINE__, 0, prncap::k2Gap, 1, false, 0x0602, false, true, false, true, false, true},
      {__LINE__, prncap::kContinuousOption, prncap::k2Gap | prncap::k2GapOffset, 1, true, 0x0404, true, false, false,
       false, false, false},  // continuous: no gap fields, no sensor; equal speed ends: hidden
      {__LINE__, prncap::kContinuousOption, prncap::k2GapOffset | prncap::k2FlipLabel, 0, false, 0x0101, true, false,
       true, false, true, false},
      // a continuous flag the printer cannot have counts for nothing
      {__LINE__, 0, prncap::k2Gap, 2, true, 0, false, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FormatCaps caps;
    caps.capabilities = c.caps1;
    caps.capabilities2 = c.caps2;
    caps.sensorSupport = c.sensor;
    const auto s = designer::PropertiesVisibility(caps, c.continuousLabel, lf::ReadStepRange(c.speedAnswer, 0), {});
    EXPECT_EQ(s.continuous, c.continuous);
    EXPECT_EQ(s.gap, c.gap);
    EXPECT_EQ(s.gapOffset, c.gapOffset);
    EXPECT_EQ(s.sensor, c.sensorShown);
    EXPECT_EQ(s.flipLabel, c.flip);
    EXPECT_EQ(s.speed, c.speed);
    EXPECT_FALSE(s.thermalPaper);
  }
}

TEST(FormatCaps, ExtraPageOffsetModes) {
  struct Case {
    int line;
    std::uint32_t caps2;
    int negativeOffsets;
    ExtraShown::OffsetMode mode;
    bool negative, horizontal, extraFile;
  } cases[] = {
      {__LINE__, prncap::k2OffsetsFirstMode, 0, ExtraShown::OffsetMode::First, true, true, true},
      {__LINE__, prncap::k2OffsetsSecondMode, 0, ExtraShown::OffsetMode::Second, true, true, true},
      {__LINE__, 0, 1, ExtraShown::OffsetMode::Third, true, false, true},
      {__LINE__, prncap::k2LeftMarginOffset | prncap::k2NoExtraDataFile, 0, ExtraShown::OffsetMode::Third, false, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FormatCaps caps;
    caps.capabilities2 = c.caps2;
    caps.negativeOffsets = c.negativeOffsets;
    const ExtraShown s = designer::ExtraVisibility(caps);
    EXPECT_EQ(s.offsetMode, c.mode);
    EXPECT_EQ(s.negativeOffset, c.negative);
    EXPECT_EQ(s.horizontalOffset, c.horizontal);
    EXPECT_EQ(s.extraDataFile, c.extraFile);
  }
}

struct PagesFixture {
  PagesFixture() {
    l.d.state->setup.Data().Metric = 1;
    l.driver.printable = {1040, 2000};
  }
  // Builds both pages over a session of the label, once the driver's answers are set.
  void Open() {
    session = std::make_unique<LabelFormatSession>(*l.label);
    props = new CPrpFormatLabelPropertiesPage(*session, *l.d.host);
    extra = new CPrpFormatExtraInfoPage(*session, *l.d.host);
    sheet.AddPage(props, "Label properties");
    sheet.AddPage(extra, "Extra information");
    sheet.FillPages();
    sheet.show();
  }
  ~PagesFixture() { sheet.hide(); }
  bool Shown(QWidget* page, int id) {
    QWidget* w = ui::Control(page, id);
    EXPECT_NE(w, nullptr) << id;
    return w && !w->isHidden();
  }
  dialogtest::DesignerLabel l;
  std::unique_ptr<LabelFormatSession> session;
  ui::OvnSheet sheet;
  CPrpFormatLabelPropertiesPage* props = nullptr;
  CPrpFormatExtraInfoPage* extra = nullptr;
};

TEST(LabelPropertiesPage, GapControlsShowAndHideTogether) {
  for (bool gap : {false, true}) {
    SCOPED_TRACE(gap);
    PagesFixture f;
    f.l.driver.answers[subcode::Capabilities2] = gap ? int(prncap::k2Gap) : 0;
    f.l.label->Extra().gap = 30;
    f.Open();
    for (int id : {984, 983, 5000}) EXPECT_EQ(f.Shown(f.props, id), gap) << id;
    for (int id : {3319, 3318, 5001}) EXPECT_FALSE(f.Shown(f.props, id)) << id;
    if (gap) {
      EXPECT_EQ(ui::Control<ui::LengthStepper>(f.props, 984)->text(), "3.0");
    }
  }
}

TEST(LabelPropertiesPage, ContinuousHidesTheGapAndSetsTheSensor) {
  PagesFixture f;
  f.l.driver.answers[subcode::Capabilities] = int(prncap::kContinuousOption);
  f.l.driver.answers[subcode::Capabilities2] = int(prncap::k2Gap | prncap::k2GapOffset);
  f.l.driver.answers[subcode::SensorSupport] = 1;
  f.l.driver.answers[subcode::DefaultSensor] = 2;
  f.l.label->Extra().sensor = 1;
  f.Open();
  auto* continuous = ui::Control<QCheckBox>(f.props, 969);
  ASSERT_FALSE(continuous->isHidden());
  EXPECT_TRUE(f.Shown(f.props, 984));
  continuous->setChecked(true);
  EXPECT_FALSE(f.Shown(f.props, 984));
  EXPECT_FALSE(f.Shown(f.props, 3319));
  EXPECT_FALSE(f.Shown(f.props, 971));
  EXPECT_EQ(f.session->Extra().sensor, 0);
  EXPECT_TRUE(f.session->Record().flags & kLabelContinuous);
  continuous->setChecked(false);
  EXPECT_EQ(f.session->Extra().sensor, 2);
  EXPECT_TRUE(f.Shown(f.props, 984));
  EXPECT_TRUE(f.Shown(f.props, 971));
}

// A driver that names its sensors through the list interface.
int NamedSensors(char16_t*, std::intptr_t word) {
  IDriverList* list = DriverWindowOf<IDriverList>(word);
  if (!list) return 0;
  list->Add(u"Gap", 0);
  list->Add(u"Mark", 1);
  return 1;
}

TEST(LabelPropertiesPage, ASensorListTheDriverLeavesEmptyGetsTheEntry0) {
  PagesFixture f;
  f.l.driver.answers[subcode::SensorSupport] = 1;
  f.Open();
  auto* sensor = ui::Control<QComboBox>(f.props, 971);
  EXPECT_FALSE(sensor->isHidden());
  ASSERT_EQ(sensor->count(), 1);
  EXPECT_EQ(sensor->itemText(0), "0");
  PagesFixture named;
  named.l.driver.answers[subcode::SensorSupport] = 1;
  named.l.driver.handlers[subcode::SensorList] = NamedSensors;
  named.l.label->Extra().sensor = 1;
  named.Open();
  sensor = ui::Control<QComboBox>(named.props, 971);
  ASSERT_EQ(sensor->count(), 2);
  EXPECT_EQ(sensor->currentText(), "Mark");
}

TEST(LabelPropertiesPage, ADriversListWithNothingChosenIsRefusedWithItsName) {
  PagesFixture f;
  f.l.driver.answers[subcode::SensorSupport] = 1;
  f.l.driver.handlers[subcode::SensorList] = NamedSensors;
  f.l.label->Extra().sensor = 7;  // not one of the driver's
  f.Open();
  auto* sensor = ui::Control<QComboBox>(f.props, 971);
  ASSERT_EQ(sensor->currentIndex(), -1);
  // also while the other page is in front
  f.sheet.SetCurrentPage(1);
  const std::optional<ui::Refusal> refusal = f.props->Apply();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->control, sensor);
  EXPECT_TRUE(refusal->message.contains("Sensor:")) << refusal->message.toStdString();
  sensor->setCurrentIndex(1);
  EXPECT_FALSE(f.props->Apply());
  EXPECT_EQ(f.session->Extra().sensor, 1);
}

TEST(LabelPropertiesPage, SpeedArrowsStayInTheDriversRangeAndATypedSpeedOutsideIsRefused) {
  PagesFixture f;
  f.l.driver.answers[subcode::SpeedSteps] = 0x0602;
  f.l.driver.answers[subcode::DefaultSpeed] = 4;
  f.l.label->Record().speed = 6;
  f.Open();
  auto* speed = ui::Control<designer::NumberStepper>(f.props, 959);
  ASSERT_FALSE(speed->isHidden());
  EXPECT_EQ(speed->text(), "6");
  speed->stepBy(1);
  EXPECT_EQ(speed->text(), "6");
  speed->stepBy(-1);
  EXPECT_EQ(speed->text(), "5");
  speed->lineEdit()->setText("9");
  const std::optional<ui::Refusal> refusal = f.props->CollectValues();
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->control, speed);
  EXPECT_TRUE(refusal->message.endsWith("(2-6)")) << refusal->message.toStdString();
  EXPECT_FALSE(f.sheet.ApplyPages());
  EXPECT_EQ(f.session->Record().speed, 6);
  speed->lineEdit()->setText("3");
  EXPECT_FALSE(f.props->CollectValues().has_value());
  EXPECT_EQ(f.session->Record().speed, 3);
}

TEST(LabelPropertiesPage, SpeedControlsHideWithoutARangeOrWithEqualEnds) {
  for (int answer : {0, 0x0404, 0x0101}) {
    SCOPED_TRACE(answer);
    PagesFixture f;
    f.l.driver.answers[subcode::SpeedSteps] = answer;
    f.Open();
    EXPECT_FALSE(f.Shown(f.props, 959));
    EXPECT_FALSE(f.Shown(f.props, 1104));
  }
}

TEST(LabelPropertiesPage, ThermalPaperIsNeverShown) {
  PagesFixture f;
  f.l.driver.answers[subcode::Capabilities] = -1;
  f.l.driver.answers[subcode::Capabilities2] = -1;
  f.Open();
  EXPECT_FALSE(f.Shown(f.props, 977));
  EXPECT_FALSE(f.Shown(f.props, 978));
  f.props->RefreshPrinterControls(true);
  EXPECT_FALSE(f.Shown(f.props, 977));
}

TEST(ExtraInfoPage, PositionsAreClampedAndStepTogether) {
  PagesFixture f;
  f.l.driver.answers[subcode::HasPrintPosition] = (5 << 8) | 0xFB;  // -5 to 5
  f.l.driver.answers[subcode::HasCutPosition] = (3 << 8) | 0xFD;    // -3 to 3
  f.l.label->Extra().gap = 9;
  f.l.label->Extra().gapOffset = 2;
  f.Open();
  auto* start = ui::Control<designer::NumberStepper>(f.extra, 3320);
  auto* cut = ui::Control<designer::NumberStepper>(f.extra, 3322);
  EXPECT_EQ(start->text(), "5");
  EXPECT_EQ(cut->text(), "2");
  start->lineEdit()->setText("1");
  start->stepBy(1);
  EXPECT_EQ(start->text(), "2");
  EXPECT_EQ(cut->text(), "3");
  start->stepBy(1);  // the cut/tear position is at its highest: only the start moves
  EXPECT_EQ(start->text(), "3");
  EXPECT_EQ(cut->text(), "3");
  EXPECT_FALSE(f.extra->CollectValues().has_value());
  EXPECT_EQ(f.session->Extra().gap, 3);
  EXPECT_EQ(f.session->Extra().gapOffset, 3);
}

TEST(ExtraInfoPage, ATubeBelowTheDriversRangeIsRaisedToItsLowest) {
  PagesFixture f;
  f.l.driver.handlers[subcode::HasTubeSettings] = [](char16_t*, std::intptr_t block) {
    auto* b = reinterpret_cast<std::uint8_t*>(block);
    b[0] = 10, b[1] = 40, b[4] = 20, b[5] = 200, b[8] = 0, b[9] = 50;
    return 1;
  };
  f.l.label->Extra().tubeDiameter = 4;
  f.l.label->Extra().tubeLength = 30;
  f.Open();
  EXPECT_EQ(ui::Control<ui::LengthStepper>(f.extra, 3325)->text(), "10.0");
  EXPECT_EQ(ui::Control<ui::LengthStepper>(f.extra, 3327)->text(), "30.0");
  EXPECT_TRUE(f.Shown(f.extra, 5002));
  EXPECT_FALSE(f.extra->CollectValues().has_value());
  EXPECT_EQ(f.session->Extra().tubeDiameter, 10);
}

TEST(ExtraInfoPage, AHiddenExtraDataFileIsWrittenBackUnchanged) {
  PagesFixture f;
  f.l.driver.answers[subcode::Capabilities2] = int(prncap::k2NoExtraDataFile);
  const std::u16string path = u"/srv/labels/extra.bin";
  std::copy(path.begin(), path.end(), f.l.label->Extra().extraDataToSend);
  f.Open();
  EXPECT_FALSE(f.Shown(f.extra, 3300));
  EXPECT_FALSE(f.Shown(f.extra, 1116));
  EXPECT_FALSE(f.extra->CollectValues().has_value());
  EXPECT_EQ(std::u16string(f.session->Extra().extraDataToSend), path);
}

TEST(ExtraInfoPage, AHeadPressureThatIsNoNumberIsRefused) {
  PagesFixture f;
  f.l.driver.answers[subcode::HasHeadPressure] = 12 << 8;
  f.l.label->Extra().headPressure = 7;
  f.Open();
  auto* pressure = ui::Control<designer::NumberStepper>(f.extra, 3307);
  EXPECT_EQ(pressure->text(), "7");
  pressure->lineEdit()->setText("12");
  pressure->stepBy(1);
  EXPECT_EQ(pressure->text(), "12");
  pressure->lineEdit()->setText("x");
  const auto refusal = f.extra->CollectValues();
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->control, pressure);
  EXPECT_EQ(f.session->Extra().headPressure, 7);
}

// A label on the real ZPL driver, loaded by the driver host from the program folder.
struct ZplLabel {
  ZplLabel() : binding(host.printer) {
    host.printer.SetDriverFolder(testsupport::BinDir());
    loaded = host.printer.LoadLabelDriver(u"DrvZpl", nullptr) != 0;
    label = std::make_unique<CLabel>(
        new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()), &hosts.app,
        &d.state->workspace, &d.state->setup);
    label->SetDriver(&binding);
    label->Record().width = 600;
    label->Record().height = 400;
    label->Data().formatDefined = 1;
  }
  ~ZplLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  dialogtest::Designer d;
  labeltest::Hosts hosts;
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding;
  std::unique_ptr<CLabel> label;
  bool loaded = false;
};

TEST(LabelPropertiesPage, TheZplDriversOwnListsFillTheMediaAndPrintModeBoxes) {
  ZplLabel z;
  ASSERT_TRUE(z.loaded);
  LabelFormatSession session(*z.label);
  auto* props = new CPrpFormatLabelPropertiesPage(session, *z.d.host);
  ui::OvnSheet sheet;
  sheet.AddPage(props, "Label properties");
  sheet.FillPages();
  auto* media = ui::Control<QComboBox>(props, 3311);
  QStringList texts;
  for (int i = 0; i < media->count(); ++i) texts << media->itemText(i);
  EXPECT_EQ(texts, (QStringList{" ", "ThermTransfer", "DirectThermal"}));
  EXPECT_FALSE(media->isHidden());
  auto* modes = ui::Control<QComboBox>(props, 3313);
  EXPECT_GT(modes->count(), 0);
}

}  // namespace
