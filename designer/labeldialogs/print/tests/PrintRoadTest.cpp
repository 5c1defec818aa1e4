// Printing as a user does: the print command of a designer window on a label with two
// prompted barcodes, the prompt typed into, the print dialog answered, the ZPL driver
// writing into loopback captures (two printer slots) or a print file; the stream checked
// for the typed data and rendered by an independent interpreter whose picture zxing reads.
// And a job cancelled from its progress window between two labels.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/labeldialogs/FormatSteppers.h"
#include "designer/labeldialogs/LabelFormatSheet.h"
#include "designer/labeldialogs/LabelSizePage.h"
#include "designer/labeldialogs/PrinterSelectPage.h"
#include "designer/labeldialogs/print/PasswordDialogs.h"
#include "designer/labeldialogs/print/PrintHost.h"
#include "designer/labeldialogs/print/PrintSetupDialog.h"
#include "designer/labeldialogs/print/tests/PrintFixture.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WindowProfile.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/util/WideText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/printer/PrintJobState.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/TestPaths.h"
#include "testsupport/label/TestPrintFields.h"
#include "testsupport/label/TestRemoteLink.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplRender.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/tests/UiTestApp.h"

namespace {

namespace fs = std::filesystem;
using designer::COVNDoc;
using designer::print::CDlgPrintSetup;

// Answers the print prompt module's dialogs as they open, one queued action each; a dialog
// with no action left is cancelled, so that no test waits for ever.
struct Prompts {
  // once the application exists
  void Start() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d->objectName() != "printprompt" || d == last) return;
      last = d;
      ++asked;
      if (queue.empty()) {
        d->findChild<QPushButton*>("cancel")->click();
        return;
      }
      auto act = std::move(queue.front());
      queue.erase(queue.begin());
      act(d);
    });
    timer.start();
  }
  // Fills the rows by their prompt texts and presses OK.
  void Type(const std::map<QString, QString>& values) {
    order.clear();
    queue.push_back([this, values](QWidget* d) {
      for (int i = 0;; ++i) {
        auto* prompt = d->findChild<QWidget*>(QString("prompt%1").arg(i));
        auto* edit = d->findChild<QLineEdit*>(QString("edit%1").arg(i));
        if (!prompt || !edit) break;
        order.push_back(prompt->property("text").toString().toStdString());
        const auto it = values.find(prompt->property("text").toString());
        if (it != values.end()) edit->setText(it->second);
      }
      d->findChild<QPushButton*>("ok")->click();
    });
  }
  // The prompt texts of the rows of the last typed prompt, top to bottom.
  std::vector<std::string> order;
  std::vector<std::function<void(QWidget*)>> queue;
  QPointer<QWidget> last;
  QTimer timer;
  int asked = 0;
};

struct WindowFixture : testing::Test {
  WindowFixture() {
    setenv("XDG_STATE_HOME", (inst.tmp / "state").c_str(), 1);
    uitest::EnsureApp();
    prompts.Start();
    state = inst.State();
    EXPECT_TRUE(designer::RunStartup(*state));
    state->workspace.WS_SetDllPath(plat::WideFromPath(testsupport::BinDir()).c_str());
    for (int slot = 0; slot < 2; ++slot) {
      clsPrinterConfig* p = PrintersOf(state->workspace)->GetPrinterByIndex(slot, 1);
      p->SetIndex(slot);
      p->SetDriverName(u"DrvZpl");
      p->SetPrinterDescription(slot ? u"Second" : u"First");
      p->SetPort(plat::WideFromPath("IP:127.0.0.1:" + std::to_string(captures[slot].Port())));
    }
    frame = std::make_unique<designer::CMainFrame>(*state, profile);
    docs = new designer::LabelDocuments(*frame, *state, profile);
    host = std::make_unique<designer::DialogHost>(*state);
    printing = std::make_unique<designer::print::PrintHost>(*host);
    designer::print::InstallPrintHost(*docs, *printing);
    frame->resize(900, 700);
    frame->show();
  }
  ~WindowFixture() override {
    delete docs;
    printing.reset();
    frame.reset();
    designer::RunShutdown(*state);
  }
  // A label of two prompted Code 128 barcodes, "Top" above "Bottom".
  COVNDoc* PromptedLabel() {
    COVNDoc* doc = docs->NewDocument();
    if (!doc) return nullptr;
    doc->Label()->Record().width = 500;
    doc->Label()->Record().height = 400;
    AddBarcode(doc, u"Top", RECT{40, 30, 460, 150});
    AddBarcode(doc, u"Bottom", RECT{40, 220, 460, 340});
    frame->MdiArea()->setActiveSubWindow(docs->WindowOf(doc));
    frame->StateChanged();
    return doc;
  }
  void AddBarcode(COVNDoc* doc, const std::u16string& name, RECT box) {
    auto* f = static_cast<CFld1DBar*>(doc->Label()->GetNewFieldFromType(kFieldBarcode));
    f->SetFieldName(name.c_str());
    f->SetBarType(WORD(bartypes::kCode128));
    f->SetFieldContent(u"X", u"");
    f->Bar().dataSource = kDataOperator;
    f->Bar().barHeight = 100;
    f->Record().box = box;
    doc->Label()->AddFieldEx(f, 1, 1);
  }
  // The print dialog, set up by `set` and then OK'd.
  void AnswerPrintDialog(std::function<void(CDlgPrintSetup&)> set) {
    printing->onPrintDialog = [set](CDlgPrintSetup& dialog) {
      set(dialog);
      QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    };
  }
  static void SetCopies(CDlgPrintSetup& dialog, int n) {
    ui::Control<designer::NumberStepper>(&dialog, 2300)->lineEdit()->setText(QString::number(n));
  }

  Prompts prompts;
  testsupport::ZplPrinterPeer captures[2];  // printers that refuse what a real one would
  designertest::Installation inst;
  std::unique_ptr<designer::DesignerStartup> state;
  designer::WindowProfile profile{QString::fromStdString((inst.tmp / "Orvane7.ini").string()), "/opt/ovn/OVN"};
  std::unique_ptr<designer::CMainFrame> frame;
  designer::LabelDocuments* docs = nullptr;
  std::unique_ptr<designer::DialogHost> host;
  std::unique_ptr<designer::print::PrintHost> printing;
};

// The labels a stream holds: one per format, or the format's own quantity.
int LabelsIn(const std::string& stream) {
  int labels = 0;
  for (const std::string& format : testsupport::ZplFormats(stream)) {
    const std::size_t pq = format.find("^PQ");
    labels += pq == std::string::npos ? 1 : std::atoi(format.c_str() + pq + 3);
  }
  return labels;
}

// The Code 128 symbols of the picture's top and bottom halves.
std::vector<std::string> ReadHalves(const testsupport::GreyImage& image) {
  std::vector<std::string> out;
  for (int half = 0; half < 2; ++half) {
    testsupport::GreyImage part(image.width, image.height / 2);
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x)
        part.pixels[std::size_t(y) * part.width + x] = image.pixels[std::size_t(y + half * part.height) * image.width + x];
    testsupport::ZxingOptions options;
    options.formats = "Code128";
    const testsupport::Decoded d = testsupport::ReadWithZxing(part.WithMargin(20), options);
    out.push_back(d.ok ? d.text : "<" + d.error + ">");
  }
  return out;
}

TEST_F(WindowFixture, TwoPromptedVariablesArePrintedFiveTimesWithTheTypedValues) {
  for (bool byName : {false, true}) {
    SCOPED_TRACE(byName);
    state->setup.Data().SortFieldByName = byName ? 1 : 0;
    COVNDoc* doc = PromptedLabel();
    ASSERT_NE(doc, nullptr);
    prompts.asked = 0;
    prompts.order.clear();
    prompts.Type({{"Top", "ORV123"}, {"Bottom", "ABC987"}});
    AnswerPrintDialog([](CDlgPrintSetup& dialog) { SetCopies(dialog, 5); });
    const std::size_t before = captures[0].Received().size();
    EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
    EXPECT_EQ(prompts.asked, 1);
    // by position the top barcode comes first; by name "Bottom" sorts before "Top"
    EXPECT_EQ(prompts.order, byName ? (std::vector<std::string>{"Bottom", "Top"}) : (std::vector<std::string>{"Top", "Bottom"}));
    const std::string stream = captures[0].WaitFor(before + 1, 5000).substr(before);
    EXPECT_EQ(LabelsIn(stream), 5) << stream;
    EXPECT_NE(stream.find("ORV123"), std::string::npos) << stream;
    EXPECT_NE(stream.find("ABC987"), std::string::npos) << stream;
    const auto formats = testsupport::ZplFormats(stream);
    ASSERT_FALSE(formats.empty());
    const testsupport::ZplRendering picture = testsupport::RenderZpl(formats.back(), 50, 40, 8);
    ASSERT_TRUE(picture.ok) << picture.error;
    EXPECT_EQ(ReadHalves(picture.image), (std::vector<std::string>{"ORV123", "ABC987"}));
    // the printer with its default settings took every command and printed the job upright
    ASSERT_TRUE(captures[0].WaitForConnectionsEnded(byName ? 2 : 1));
    EXPECT_EQ(captures[0].RefusalText(), "");
    const std::vector<testsupport::ZplPrintedFormat> job = captures[0].Printed();
    ASSERT_FALSE(job.empty());
    int labels = 0;
    for (const auto& format : job) labels += format.quantity;
    EXPECT_EQ(labels, byName ? 10 : 5);
    EXPECT_EQ(job.back().orientation, 'N');
    // each typed value is one field's data (behind the barcode's subset prefix)
    const std::vector<std::string>& data = job.back().fieldData;
    for (const char* typed : {"ORV123", "ABC987"})
      EXPECT_EQ(std::count_if(data.begin(), data.end(),
                              [typed](const std::string& d) { return d.find(typed) != std::string::npos; }),
                1)
          << typed;
    for (const auto& format : job)
      for (const std::string& graphic : format.recalled) EXPECT_TRUE(captures[0].HoldsGraphic(graphic)) << graphic;
    docs->CloseDocument(doc, true);
  }
}

TEST_F(WindowFixture, KeepOpenAsksAgainAfterEachJobUntilCancelled) {
  state->setup.Data().KeepVarScreenOpen = 1;
  COVNDoc* doc = PromptedLabel();
  ASSERT_NE(doc, nullptr);
  int jobs = 0;
  // two prompts answered, the third cancelled (no action left)
  prompts.Type({{"Top", "K1"}});
  prompts.Type({{"Top", "K2"}});
  AnswerPrintDialog([&jobs](CDlgPrintSetup& dialog) {
    ++jobs;
    SetCopies(dialog, 1);
  });
  EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
  EXPECT_EQ(prompts.asked, 3);
  EXPECT_EQ(jobs, 2);
  const std::string stream = captures[0].WaitFor(1 << 20, 3000);
  EXPECT_EQ(LabelsIn(stream), 2) << stream;
  EXPECT_NE(stream.find("K1"), std::string::npos);
  EXPECT_NE(stream.find("K2"), std::string::npos);
}

TEST_F(WindowFixture, TwoCheckedPrintersBothTakeTheJobAndAreCheckedNextTime) {
  state->setup.Data().PrintToMany = 1;
  COVNDoc* doc = PromptedLabel();
  ASSERT_NE(doc, nullptr);
  prompts.Type({{"Top", "MANY1"}, {"Bottom", "MANY2"}});
  AnswerPrintDialog([](CDlgPrintSetup& dialog) {
    SetCopies(dialog, 3);
    for (int r = 0; r < dialog.Printers()->topLevelItemCount(); ++r)
      dialog.Printers()->topLevelItem(r)->setCheckState(0, Qt::Checked);
  });
  EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
  std::string streams[2];
  for (int slot = 0; slot < 2; ++slot) {
    streams[slot] = captures[slot].WaitFor(1 << 20, 3000);
    EXPECT_EQ(LabelsIn(streams[slot]), 3) << streams[slot];
    EXPECT_NE(streams[slot].find("MANY1"), std::string::npos) << streams[slot];
  }
  // the next opening checks the same two
  std::vector<Qt::CheckState> rows;
  printing->onPrintDialog = [&rows](CDlgPrintSetup& dialog) {
    for (int r = 0; r < dialog.Printers()->topLevelItemCount(); ++r)
      rows.push_back(dialog.Printers()->topLevelItem(r)->checkState(0));
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
  };
  prompts.Type({});
  frame->Execute(designer::cmd::kPrint);
  EXPECT_EQ(rows, (std::vector<Qt::CheckState>{Qt::Checked, Qt::Checked}));
}

// Print only, with "Always Prompt when Printing Label": the print dialog's OK asks the label
// password itself. Three wrong entries refuse the print and leave the dialog open; the
// print label password prints.
TEST_F(WindowFixture, PrintOnlyAsksTheLabelPasswordAtTheDialogsOk) {
  clsPasswords* store = PasswordsOf(state->workspace);
  ASSERT_NE(store, nullptr);
  store->SetPassword(u"adm");
  store->SetEditPassword(u"edt");
  store->SetPrintPassword(u"prt");
  store->SetPrintPrompt(1);
  COVNDoc* doc = PromptedLabel();
  ASSERT_NE(doc, nullptr);
  state->editLock = true;  // the start-up's answer: print only
  state->secondRestriction = true;
  frame->StateChanged();

  std::vector<QString> entries;  // typed into the password prompt in turn
  int typed = 0, stayedOpen = 0;
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* prompt = dynamic_cast<designer::print::CDlgCheckPassword*>(modal)) {
      if (entries.empty()) return prompt->reject();
      prompt->Entry()->clear();
      QTest::keyClicks(prompt->Entry(), entries.front());
      entries.erase(entries.begin());
      ++typed;
      QTest::mouseClick(ui::Control<QPushButton>(prompt, ui::kIdOk), Qt::LeftButton);
    } else if (auto* print = dynamic_cast<CDlgPrintSetup*>(modal); print && typed > 0 && entries.empty()) {
      // the prompt has answered and the dialog is still there: the print was refused
      ++stayedOpen;
      print->reject();
    }
  });
  answer.start();
  printing->onPrintDialog = [](CDlgPrintSetup& dialog) {
    SetCopies(dialog, 1);
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
  };

  entries = {"wrong", "adm!", "print"};
  prompts.Type({{"Top", "REFUSED1"}, {"Bottom", "REFUSED2"}});
  EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
  EXPECT_EQ(typed, 3);
  EXPECT_EQ(stayedOpen, 1);

  typed = 0;
  entries = {"prt"};
  prompts.Type({{"Top", "GRANTED1"}, {"Bottom", "GRANTED2"}});
  EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
  answer.stop();
  EXPECT_EQ(typed, 1);
  EXPECT_EQ(stayedOpen, 1);
  const std::string stream = captures[0].WaitFor(1, 5000);
  EXPECT_NE(stream.find("GRANTED1"), std::string::npos) << stream;
  EXPECT_EQ(stream.find("REFUSED1"), std::string::npos) << "the refused print sent nothing";
  EXPECT_EQ(LabelsIn(stream), 1) << stream;
  state->editLock = false;
  state->secondRestriction = false;
}

// A field that cannot print (an EAN-13 of letters) stops the job before its label goes out,
// and the user is told which field it was, in one box that a click closes while the job
// holds back every other input.
TEST_F(WindowFixture, AFieldThatCannotPrintIsToldToTheUser) {
  COVNDoc* doc = docs->NewDocument();
  ASSERT_NE(doc, nullptr);
  doc->Label()->Record().width = 500;
  doc->Label()->Record().height = 400;
  AddBarcode(doc, u"Good", RECT{40, 30, 460, 150});
  auto* ean = static_cast<CFld1DBar*>(doc->Label()->GetNewFieldFromType(kFieldBarcode));
  ean->SetFieldName(u"Letters");
  ean->SetBarType(WORD(bartypes::kEan13));
  ean->SetFieldContent(u"ABCDEFGHIJKLM", u"");
  ean->Bar().barHeight = 100;
  ean->Record().box = RECT{40, 220, 460, 340};
  doc->Label()->AddFieldEx(ean, 1, 1);
  frame->MdiArea()->setActiveSubWindow(docs->WindowOf(doc));
  frame->StateChanged();
  prompts.Type({{"Good", "OK1"}});
  AnswerPrintDialog([](CDlgPrintSetup& dialog) { SetCopies(dialog, 2); });
  std::vector<QString> told;
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&told] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      told.push_back(box->text());
      // clicked as a user would, past the input the running job holds back
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
  });
  answer.start();
  frame->Execute(designer::cmd::kPrint);
  answer.stop();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].contains("This field cannot be printed.")) << told[0].toStdString();
  EXPECT_EQ(LabelsIn(captures[0].Received()), 0) << captures[0].Received();
  docs->CloseDocument(doc, true);
}

TEST_F(WindowFixture, PrintToFileWritesWhatThePrinterReceives) {
  COVNDoc* doc = PromptedLabel();
  ASSERT_NE(doc, nullptr);
  const fs::path file = inst.tmp / "job.prn";
  std::string printed[2];
  for (int round = 0; round < 2; ++round) {
    prompts.Type({{"Top", "FILE1"}, {"Bottom", "FILE2"}});
    AnswerPrintDialog([round, &file](CDlgPrintSetup& dialog) {
      SetCopies(dialog, 2);
      if (round == 1) {
        ui::Control<QCheckBox>(&dialog, 2552)->click();
        ui::Control<QLineEdit>(&dialog, 2553)->setText(QString::fromStdString(file.string()));
      }
    });
    EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
    printed[round] = round == 0 ? captures[0].WaitFor(1 << 20, 3000) : designertest::ReadFile(file);
  }
  EXPECT_FALSE(printed[0].empty());
  EXPECT_EQ(printed[1], printed[0]);
  EXPECT_EQ(captures[0].Received(), printed[0]);  // nothing more went to the printer
}

// A job of five labels, each drawn by the engine (a counter numbers them), on the recording
// fake driver; Cancel is clicked once the second label is done.
TEST(PrintCancel, CancelAfterTheSecondLabelStopsTheJobThere) {
  printtest::PrintFixture f;  // the designer's dialog host
  testsupport::TestRemoteLink link;
  labeltest::BoundLabel b;
  b.Install("PCAN.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"PCAN", nullptr), 1);
  labeltest::BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, 1);
  b.label->SetRemoteLink(&link);
  b.label->Record().columns = b.label->Record().rows = 1;
  auto* field = new testsupport::TestPrintField(b.label.get(), testsupport::TestPrintField::kText, u"C", RECT{0, 0, 100, 40});
  field->counter = 1;
  field->serialOk = 0;
  b.label->AddField(field, 0, 0);
  tagPRINT_JOB& j = b.label->Data().job;
  j.externalPrint = 1;
  j.externalQuantity = 5;
  ovn::CopyStringW(j.replyServer, u"Client", kReplyNameChars);
  j.lastPrinterOfSet = 1;

  QWidget view;
  view.show();
  QPushButton other("other", &view);
  int otherClicks = 0;
  QObject::connect(&other, &QPushButton::clicked, &other, [&] { ++otherClicks; });
  designer::print::PrintHost printing(*f.d.host);
  std::vector<std::string> counts;
  b.gui.OnCall([&](int code, tagHOSTBLOCK* block, HostWord* answer) {
    if (auto a = printing.Answer(*b.label, &view, code, block)) *answer = *a;
    if (code == guiif::kSetPrintCountText && printing.StatusWindow()) {
      counts.push_back(printing.StatusWindow()->Counter()->text().toStdString());
      if (block && block->w[0] == 2) {
        // clicks that arrive while the job runs: only Cancel's is taken
        QTest::mouseClick(&other, Qt::LeftButton);
        QMetaObject::invokeMethod(printing.StatusWindow()->CancelButton(), "click", Qt::QueuedConnection);
        QCoreApplication::postEvent(&other, new QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
      }
    }
    return true;
  });
  labeltest::BoundLabel::sink().ClearLog();
  b.label->DoPrintCommand(0, nullptr, nullptr, 0);

  EXPECT_EQ(link.sent, std::vector<std::string>{"PRINTFINISHED ABORTED"});
  EXPECT_EQ(b.Sent({subcode::AbortOutput}), std::vector<int>{subcode::AbortOutput});
  // the third label's job was begun, but none of its fields went: two labels printed, and
  // the job counts two
  EXPECT_EQ(field->texts, (std::vector<std::u16string>{u"C1", u"C2"}));
  EXPECT_EQ(j.labelsSent, 2);
  EXPECT_EQ(counts, (std::vector<std::string>{"1 / 5", "2 / 5", "3 / 5"}));
  EXPECT_EQ(otherClicks, 0);
  EXPECT_EQ(printing.StatusWindow(), nullptr);
}

// The label format command's sheet sets a 60 x 40 mm label of two columns on a ZPL printer
// 128 mm wide whose driver sends the label's length and width (its switches LL and LW); the
// printer, which keeps what the stream sets, prints it that wide and long.
TEST_F(WindowFixture, ALabelSizeSetOnTheFormatSheetIsThePrintersWidthAndLength) {
  state->setup.Data().Metric = 1;
  PrintersOf(state->workspace)->GetPrinterByIndex(0, 1)->SetModelAndParams(u"140XI", u"LL LW");
  designer::InstallLabelFormatCommand(*docs, *host, [](designer::CPrpFormatSheet& sheet) {
    sheet.PrinterPage()->askAcceptOrFit = [](int) { return 1; };
    sheet.FillPages();
    sheet.show();
    designer::CPrpFormatLabelSizePage* size = sheet.SizePage();
    ui::Control<QLineEdit>(size, 951)->setText("60.0");
    ui::Control<QLineEdit>(size, 952)->setText("40.0");
    ui::Control<QLineEdit>(size, 953)->setText("2");
    sheet.accept();
    return sheet.result();
  });
  COVNDoc* doc = PromptedLabel();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(frame->Execute(designer::cmd::kLabelFormat));
  const tagLABEL_NEW& r = doc->Label()->Record();
  ASSERT_EQ(r.width, 600);
  ASSERT_EQ(r.height, 400);
  ASSERT_EQ(r.columns, 2);
  ASSERT_EQ(r.horPitch, 600);

  prompts.Type({{"Top", "ORV123"}, {"Bottom", "ABC987"}});
  AnswerPrintDialog([](CDlgPrintSetup& dialog) { SetCopies(dialog, 1); });
  const std::size_t before = captures[0].Received().size();
  EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
  const std::string stream = captures[0].WaitFor(before + 1, 5000).substr(before);
  ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;
  ASSERT_TRUE(captures[0].WaitForConnectionsEnded(1));
  EXPECT_EQ(captures[0].RefusalText(), "");
  const std::vector<testsupport::ZplPrintedFormat> job = captures[0].Printed();
  ASSERT_FALSE(job.empty());
  // 203 dpi: 8 dots a millimetre; the width runs from the left origin over both columns
  const double dotsPerMm10 = 0.8;
  const int width = r.leftMargin + r.width + r.horPitch * (r.columns - 1);
  EXPECT_NEAR(job.back().printWidth, width * dotsPerMm10, 1.0) << stream;
  EXPECT_NEAR(job.back().labelLength, r.height * dotsPerMm10, 1.0) << stream;
  // drawn by an independent interpreter at that size, both fields are on the label
  const testsupport::ZplRendering picture =
      testsupport::RenderZpl(job.back().renderable, job.back().printWidth / 8.0, job.back().labelLength / 8.0, 8);
  ASSERT_TRUE(picture.ok) << picture.error;
  EXPECT_NEAR(picture.image.width, job.back().printWidth, 1.0);
  EXPECT_NEAR(picture.image.height, job.back().labelLength, 1.0);
  EXPECT_EQ(ReadHalves(picture.image), (std::vector<std::string>{"ORV123", "ABC987"}));
}

// A 2,000-label job of a counter to the printer, stopped as a user stops it: a mouse click
// on Cancel delivered to the progress window as the window system delivers it (the window
// first, then the button under the pointer), or Escape, wherever the keyboard is. The
// printer gets the labels begun before the stop and a few at most after it.
TEST_F(WindowFixture, CancelStopsALongJobWithinAFewLabelsOfARealClickOrEscape) {
  enum class Stop { ClickCancel, EscapeInProgressBox, EscapeInMainWindow };
  int jobs = 0;
  auto LabelsPrinted = [this] {
    int labels = 0;
    for (const testsupport::ZplPrintedFormat& format : captures[0].Printed())
      if (!format.recalled.empty()) labels += format.quantity;
    return labels;
  };
  for (Stop stop : {Stop::ClickCancel, Stop::EscapeInProgressBox, Stop::EscapeInMainWindow}) {
    SCOPED_TRACE(int(stop));
    COVNDoc* doc = docs->NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->Label()->Record().width = 500;
    doc->Label()->Record().height = 300;
    auto* counter = static_cast<CFld1DBar*>(doc->Label()->GetNewFieldFromType(kFieldAutonumBarcode));
    ASSERT_NE(counter, nullptr);
    counter->SetBarType(WORD(bartypes::kCode128));
    ASSERT_EQ(counter->SetFieldContent(u"N00001", u"N^^^^^"), 1);
    counter->Bar().printAsBitmap = 1;  // drawn here label by label: the printer cannot count it
    counter->Bar().barHeight = 100;
    counter->Record().box = RECT{40, 30, 460, 150};
    doc->Label()->AddFieldEx(counter, 1, 1);
    frame->MdiArea()->setActiveSubWindow(docs->WindowOf(doc));
    frame->StateChanged();

    const int& drawn = doc->Label()->Data().printState.printedCount;  // labels the job has drawn
    int drawnAtStop = -1;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
      designer::print::CDlgPrintCancel* box = printing->StatusWindow();
      if (drawnAtStop >= 0 || !box || drawn < 20 || !box->windowHandle()) return;
      drawnAtStop = drawn;
      QPushButton* cancel = box->CancelButton();
      switch (stop) {
        case Stop::ClickCancel:
          QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                            cancel->mapTo(box, cancel->rect().center()));
          break;
        case Stop::EscapeInProgressBox:
          QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
          break;
        case Stop::EscapeInMainWindow:
          QTest::keyClick(frame->windowHandle(), Qt::Key_Escape);
          break;
      }
    });
    captures[0].ReadAtMost(40000);  // a printer slower than the job: labels wait in the connection
    watch.start();
    int asked = 0;
    AnswerPrintDialog([&asked](CDlgPrintSetup& dialog) { ++asked; SetCopies(dialog, 2000); });
    const std::size_t before = captures[0].Received().size();
    const int printedBefore = LabelsPrinted();
    EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
    watch.stop();
    EXPECT_EQ(asked, 1);
    ASSERT_GE(drawnAtStop, 20) << "the job ended before it could be stopped";
    ASSERT_TRUE(captures[0].WaitForConnectionsEnded(++jobs));
    // the labels the printer model printed: each format that prints the label's picture
    const int printed = LabelsPrinted() - printedBefore;
    // The stop sends nothing more, and the printer, slower than the job, still takes what
    // was written before it: the labels drawn before the stop print and the job counts
    // exactly those that printed. Only a label the stop cut may be refused, never a
    // label before it.
    for (const std::string& refusal : captures[0].Refusals())
      EXPECT_NE(refusal.find("cut short"), std::string::npos) << refusal;
    EXPECT_LE(captures[0].Refusals().size(), std::size_t(jobs));
    EXPECT_EQ(doc->Label()->Data().job.labelsSent, printed) << "the job's count and the printer disagree";
    EXPECT_GE(printed, drawnAtStop - 1) << "labels drawn before the stop were lost";
    EXPECT_LE(printed, drawnAtStop + 2);
    EXPECT_EQ(printing->StatusWindow(), nullptr);
    docs->CloseDocument(doc, true);
  }
}

}  // namespace
