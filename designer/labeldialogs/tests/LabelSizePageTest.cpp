// The label size page offscreen on a label of the started designer whose printer is the
// recording test driver, the layout drawn by the SizeView module, and the label format
// session: the layout block as the driver receives it (read back with Python's struct) and
// what Cancel puts back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>

#include "designer/labeldialogs/LabelFormatSession.h"
#include "designer/labeldialogs/LabelSizePage.h"
#include "designer/labeldialogs/tests/LabelFixture.h"
#include "engine/core/language/EngineTextIds.h"
#include "testsupport/TempFolder.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"
#include "ui/widgets/LengthStepper.h"

namespace {

using designer::CPrpFormatLabelSizePage;
using designer::LabelFormatSession;

struct SizeFixture {
  explicit SizeFixture(bool metric = true, int columns = 1, int rows = 1) {
    std::error_code ec;
    std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / "SizeView.so",
                                    l.d.inst.program() / "SizeView.so", ec);
    l.d.state->setup.Data().Metric = metric ? 1 : 0;
    l.driver.printable = {2000, 2000};
    tagLABEL_NEW& r = l.label->Record();
    r.width = 500;
    r.height = 400;
    r.columns = static_cast<std::uint8_t>(columns);
    r.rows = static_cast<std::uint8_t>(rows);
    session = std::make_unique<LabelFormatSession>(*l.label);
    page = new CPrpFormatLabelSizePage(*session, *l.d.host);
    sheet.AddPage(page, "Label size");
    sheet.FillPages();
    sheet.show();
  }
  ~SizeFixture() { sheet.hide(); }
  QLineEdit* Edit(int id) { return ui::Control<QLineEdit>(page, id); }
  ui::LengthStepper* Stepper(int id) { return ui::Control<ui::LengthStepper>(page, id); }
  QString Text(int id) {
    if (auto* s = Stepper(id)) return s->lineEdit()->text();
    return Edit(id)->text();
  }
  tagLABEL_NEW& Record() { return session->Record(); }

  dialogtest::DesignerLabel l;
  std::unique_ptr<LabelFormatSession> session;
  ui::OvnSheet sheet;
  CPrpFormatLabelSizePage* page;
};

TEST(LabelSizePage, OneColumnForcesTheHorizontalPitchTo0InTheCurrentUnit) {
  for (bool metric : {true, false}) {
    SCOPED_TRACE(metric);
    SizeFixture f(metric, 2);
    f.Record().horPitch = 600;
    f.page->ShowAll();
    f.Edit(953)->setText("1");
    EXPECT_EQ(f.Record().horPitch, 0);
    EXPECT_EQ(f.Text(954), metric ? "0.0" : "0.00");
  }
}

TEST(LabelSizePage, TwoColumnsWithAPitchBelowTheWidthTakeTheWidth) {
  SizeFixture f;
  f.Edit(953)->setText("2");
  EXPECT_EQ(f.Record().columns, 2);
  EXPECT_EQ(f.Record().horPitch, 500);
  EXPECT_EQ(f.Text(954), "50.0");
}

TEST(LabelSizePage, TooManyColumnsAreFittedToThePrintableWidth) {
  SizeFixture f;
  f.l.driver.printable = {1040, 2000};
  f.Edit(953)->setText("3");
  // three 50 mm columns do not fit 104 mm: each gets a third
  EXPECT_EQ(f.Record().width, 346);
  EXPECT_EQ(f.Record().horPitch, 346);
  EXPECT_EQ(f.Text(951), "34.6");
}

TEST(LabelSizePage, ALetterAmongTheWidthsDigitsIsRemovedWithTheReasonShown) {
  SizeFixture f;
  QLineEdit* width = f.Edit(951);
  width->setText("60.0");
  EXPECT_TRUE(ui::RefusalOf(width).isEmpty());
  width->setCursorPosition(1);
  QTest::keyClicks(width, "a");
  EXPECT_EQ(width->text(), "60.0");
  EXPECT_FALSE(ui::RefusalOf(width).isEmpty());
  EXPECT_EQ(f.Record().width, 600);
}

// A length typed with its unit, key by key into the shown page, is taken in that unit
// whichever unit the page shows.
TEST(LabelSizePage, LengthsTypedWithAUnitAreTakenInIt) {
  struct Case {
    bool metric;
    int id;
    const char* typed;
    int mm10;
  } cases[] = {
      {false, 951, "100 mm", 1000}, {false, 952, "50 mm", 500}, {true, 951, "3.9 in", 991},
      {true, 952, "10 cm", 1000},   {false, 951, "3.9 in", 991},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.metric ? " metric" : " inch"));
    SizeFixture f(c.metric);
    f.sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.sheet));
    QLineEdit* edit = f.Edit(c.id);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text(), c.typed);
    EXPECT_TRUE(ui::RefusalOf(edit).isEmpty());
    EXPECT_EQ(c.id == 951 ? f.Record().width : f.Record().height, c.mm10);
    EXPECT_FALSE(f.page->Apply().has_value());
  }
}

TEST(LabelSizePage, ALeftOriginMayBeNegativeButItsArrowsNeverGoBelow0) {
  SizeFixture f;
  ui::LengthStepper* left = f.Stepper(956);
  left->lineEdit()->setText("-1.5");
  EXPECT_EQ(f.Record().leftMargin, -15);
  EXPECT_TRUE(ui::RefusalOf(left).isEmpty());
  left->stepBy(-1);
  EXPECT_EQ(f.Text(956), "-1.5");
  left->lineEdit()->setText("0.0");
  left->stepBy(-1);
  EXPECT_EQ(f.Text(956), "0.0");
  left->stepBy(1);
  EXPECT_EQ(f.Text(956), "0.1");
  EXPECT_EQ(f.Record().leftMargin, 1);
  // the pitch arrows step 1.0 mm and refuse a step below 0
  ui::LengthStepper* pitch = f.Stepper(955);
  pitch->lineEdit()->setText("0.5");
  pitch->stepBy(-1);
  EXPECT_EQ(f.Text(955), "0.5");
  pitch->stepBy(1);
  EXPECT_EQ(f.Text(955), "1.5");
  EXPECT_EQ(f.Record().verPitch, 15);
}

TEST(LabelSizePage, ADriverAskingForItReplacesTheSizeByThePrintableArea) {
  SizeFixture f(true, 2, 3);
  f.l.driver.printable = {1040, 1200};
  f.l.driver.answers[subcode::DriverWorks] = 1;
  f.page->RecalculateForPrinter();
  EXPECT_EQ(f.Record().width, 520);
  EXPECT_EQ(f.Record().height, 400);
  EXPECT_EQ(f.Text(951), "52.0");
  EXPECT_EQ(f.Text(952), "40.0");
  // without the request the size stays
  f.l.driver.answers[subcode::DriverWorks] = 0;
  f.Edit(951)->setText("30.0");
  f.page->RecalculateForPrinter();
  EXPECT_EQ(f.Record().width, 300);
}

TEST(LabelSizePage, UnitCaptionsCarryThePrintersLimits) {
  SizeFixture f;
  f.l.driver.printable = {1040, 1200};
  f.page->RefreshUnitRanges();
  EXPECT_EQ(ui::Control<QLabel>(f.page, 5000)->text(), "mm (0.1 --> 104.0)");
  EXPECT_EQ(ui::Control<QLabel>(f.page, 5001)->text(), "mm (0.1 --> 120.0)");
}

TEST(LabelSizePage, ShowDetailsDrawsOneLabelWhateverTheLayout) {
  SizeFixture many(true, 3, 2);
  many.Record().horPitch = 550;
  many.Record().verPitch = 450;
  SizeFixture one(true, 1, 1);
  one.Record().horPitch = 550;
  one.Record().verPitch = 450;
  const QSize size(240, 240);
  QImage blank(size, QImage::Format_RGB32);
  blank.fill(many.page->palette().color(QPalette::Window));
  ASSERT_NE(many.page->Diagram(size), blank) << "SizeView.so not loaded";
  EXPECT_NE(many.page->Diagram(size), one.page->Diagram(size));
  ui::Control<QCheckBox>(many.page, 1057)->setChecked(true);
  ui::Control<QCheckBox>(one.page, 1057)->setChecked(true);
  EXPECT_EQ(many.page->Diagram(size), one.page->Diagram(size));
}

TEST(LabelSizePage, BlackPaperIsStoredAs0xFF000000) {
  SizeFixture f;
  f.page->chooseColour = [](const QColor&) { return std::optional<QColor>(Qt::black); };
  QTest::mouseClick(ui::Control<QPushButton>(f.page, 1116), Qt::LeftButton);
  EXPECT_EQ(f.page->PaperColour(), 0xFF000000u);
  EXPECT_FALSE(f.page->Apply().has_value());
  EXPECT_EQ(f.session->Extra().paperColor, 0xFF000000u);
  f.page->chooseColour = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
  QTest::mouseClick(ui::Control<QPushButton>(f.page, 1116), Qt::LeftButton);
  EXPECT_EQ(f.page->PaperColour(), 0x0000FFu);
}

TEST(LabelSizePage, AnUnreadableEntryIsRefusedWithItsName) {
  struct Case {
    int line, id;
    const char* text;
  } cases[] = {{__LINE__, 951, ""}, {__LINE__, 951, "0.0"}, {__LINE__, 952, "."},
               {__LINE__, 954, ""}, {__LINE__, 957, "-"},   {__LINE__, 953, "300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SizeFixture f;
    if (auto* s = f.Stepper(c.id))
      s->lineEdit()->setText(c.text);
    else
      f.Edit(c.id)->setText(c.text);
    const tagLABEL_NEW before = f.Record();
    const std::optional<ui::Refusal> refusal = f.page->Apply();
    ASSERT_TRUE(refusal.has_value());
    QWidget* control = f.Stepper(c.id);
    if (!control) control = f.Edit(c.id);
    EXPECT_EQ(refusal->control, control);
    EXPECT_EQ(std::memcmp(&before, &f.Record(), sizeof before), 0);
  }
}

TEST(LabelFormatSession, TheLayoutBlockReadsBackWithPythonStruct) {
  dialogtest::DesignerLabel l;
  testsupport::TempFolder tmp;
  const std::filesystem::path file = tmp / "layout.bin";
  l.driver.handlers[subcode::SetupPrinterInfo] = [&](char16_t*, std::intptr_t parameter) {
    tmp.Write("layout.bin", std::string_view(reinterpret_cast<const char*>(parameter), 36));
    return 0;
  };
  LabelFormatSession session(*l.label);
  tagLABEL_NEW& r = session.Record();
  r.columns = 2;
  r.rows = 3;
  r.horPitch = 520;
  r.verPitch = 310;
  r.leftMargin = -15;
  r.topMargin = 20;
  r.flags |= kLabelContinuous;
  session.Extra().gap = 30;
  session.SendLayout();
  const std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c 'import struct,sys; print(struct.unpack(\"<BBxxIIiiIIIBBBB\", open(sys.argv[1],\"rb\").read()))' " +
      testsupport::ShellQuote(file.string()));
  EXPECT_EQ(out, "(3, 2, 520, 310, -15, 20, 1, 30, 0, 1, 0, 0, 0)\n");
}

TEST(LabelFormatSession, CancelPutsBackTheRecordsAndTheDriversSnapshot) {
  dialogtest::DesignerLabel l;
  const std::vector<std::uint8_t> given = {1, 2, 3, 4, 250, 6, 7, 8};
  std::vector<std::uint8_t> handedBack;
  l.driver.answers[subcode::ExtraDataSize] = static_cast<int>(given.size());
  l.driver.handlers[subcode::ExtraDataSave] = [&](char16_t* buffer, std::intptr_t) {
    std::memcpy(buffer, given.data(), given.size());
    return 1;
  };
  l.driver.handlers[subcode::ExtraLabelData] = [&](char16_t* buffer, std::intptr_t size) {
    if (buffer) handedBack.assign(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    return 1;
  };
  const std::string before = l.label->LabelFormatText(0);
  const tagLABEL_NEW recordBefore = l.label->Record();
  {
    LabelFormatSession session(*l.label);
    EXPECT_EQ(session.Snapshot(), given);
    session.Record().width = 999;
    session.Record().speed = 5;
    session.Record().printerNumber = 3;
    // what the pages do to the label while the sheet is open
    l.label->Record().width = 777;
    session.Finish(false);
  }
  EXPECT_EQ(l.label->LabelFormatText(0), before);
  EXPECT_EQ(std::memcmp(&recordBefore, &l.label->Record(), sizeof recordBefore), 0);
  EXPECT_EQ(handedBack, given);
}

TEST(LabelFormatSession, OkTakesTheWorkingRecordsButKeepsTheLabelsServerEntries) {
  dialogtest::DesignerLabel l;
  std::u16string server = u"OwnServer";
  std::copy(server.begin(), server.end(), l.label->Extra().dbServer[1]);
  LabelFormatSession session(*l.label);
  session.Record().width = 640;
  session.Extra().gap = 25;
  session.Extra().dbServer[1][0] = u'X';
  session.Finish(true);
  EXPECT_EQ(l.label->Record().width, 640);
  EXPECT_EQ(l.label->Extra().gap, 25);
  EXPECT_EQ(std::u16string(l.label->Extra().dbServer[1]), u"OwnServer");
}

}  // namespace

TEST(LabelSizePage, TheColumnCountIsCaptionedInTheProgramsLanguage) {
  SizeFixture f;
  const QString expected = QString::fromStdU16String(f.l.d.host->Text(engtext::IDS_TXLNBCOL));
  ASSERT_FALSE(expected.isEmpty());
  QStringList captions;
  for (const QLabel* label : f.page->findChildren<QLabel*>()) captions << label->text();
  EXPECT_TRUE(captions.contains(expected)) << captions.join(" | ").toStdString();
  EXPECT_FALSE(captions.join(" ").contains("etiketter")) << captions.join(" | ").toStdString();
}
