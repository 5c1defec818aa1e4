// The label's print command against the recording fake driver: the variable prompt and
// its repetition, the test print on another printer, and the guards between them.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/WideText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "testsupport/label/TestPrintFields.h"

#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace {

using labeltest::BoundLabel;
using testsupport::TestPrintField;

struct CommandFixture {
  explicit CommandFixture(int keepOpen, bool withHost = true) : setup({{1, u"PJA"}, {2, u"PJB"}}) {
    setup.setup.Data().KeepVarScreenOpen = keepOpen;
    b = std::make_unique<BoundLabel>(&setup.ws, &setup.setup);
    b->Install("PJA.d32");
    b->Install("PJB.d32");
    EXPECT_EQ(b->host.printer.LoadLabelDriver(u"PJA", nullptr), 1);
    BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    BoundLabel::sink().Answer(subcode::Capabilities, prncap::kPrinterSerial);
    CLabel& l = *b->label;
    ovn::CopyStringW(l.Record().printerName, u"PJA", kPrinterNameChars);
    l.Record().printerNumber = 1;
    l.Record().columns = l.Record().rows = 1;
    field = new TestPrintField(&l, TestPrintField::kText, u"V", RECT{0, 0, 100, 40});
    l.AddField(field, 0, 0);
    l.Data().job.quantity = 1;
    if (!withHost) b->label->Data().job.quantity = 1;
    b->gui.OnCall([this](int code, tagHOSTBLOCK*, HostWord* answer) {
      if (code == guiif::kShowVariablePrintScreen) {
        *answer = prompts-- > 0 ? 1 : 0;
        return true;
      }
      if (code == 36 && b->label && b->label->Data().job.printBusy) rewindAtJob.push_back(b->label->Data().job.rewindMark);
      return false;
    });
    BoundLabel::sink().ClearLog();
  }
  int Jobs() {
    int n = 0;
    for (const auto& c : BoundLabel::sink().Calls()) n += c.code == PRNIO_StartPrintLabel;
    return n;
  }
  labeltest::SetupFolder setup;
  std::unique_ptr<BoundLabel> b;
  TestPrintField* field = nullptr;
  int prompts = 3;
  std::vector<int> rewindAtJob;
};

}  // namespace

TEST(PrintCommand, PromptAndPrintRepeatWhileTheVariableScreenStaysOpen) {
  struct Case {
    int keepOpen;
    int prompted;
    int jobs;
  } cases[] = {{1, 1, 3}, {0, 1, 1}, {1, 0, 1}};
  for (const Case& c : cases) {
    CommandFixture f(c.keepOpen);
    f.field->dataType = c.prompted ? kDataOperator : kDataFixed;
    f.b->label->DoPrintCommand(0, nullptr, nullptr, 1);
    EXPECT_EQ(f.Jobs(), c.jobs) << c.keepOpen << c.prompted;
    ASSERT_EQ(f.rewindAtJob.size(), std::size_t(c.jobs));
    EXPECT_EQ(f.rewindAtJob[0], 1);
    for (std::size_t i = 1; i < f.rewindAtJob.size(); ++i) EXPECT_EQ(f.rewindAtJob[i], 0);
    EXPECT_EQ(f.b->label->Data().job.printBusy, 0);
  }
}

TEST(PrintCommand, WithoutAGuiHostNothingIsPromptedAndOneJobRuns) {
  labeltest::SetupFolder setup({{1, u"PJA"}});
  setup.setup.Data().KeepVarScreenOpen = 1;
  BoundLabel b(&setup.ws, &setup.setup);
  b.Install("PJA.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"PJA", nullptr), 1);
  BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, 1);
  // a label whose view interface has no host function
  CLabel bare(new CGuiIf(), nullptr, &setup.ws, &setup.setup);
  bare.SetDriver(&b.binding);
  bare.Data().formatDefined = 1;
  bare.Record().columns = bare.Record().rows = 1;
  auto* field = new TestPrintField(&bare, TestPrintField::kText, u"V", RECT{0, 0, 100, 40});
  field->dataType = kDataOperator;
  bare.AddField(field, 0, 0);
  bare.Data().job.quantity = 1;
  BoundLabel::sink().ClearLog();
  bare.DoPrintCommand(0, nullptr, nullptr, 0);
  int jobs = 0;
  for (const auto& c : BoundLabel::sink().Calls()) jobs += c.code == PRNIO_StartPrintLabel;
  EXPECT_EQ(jobs, 1);
  EXPECT_EQ(field->printed.size(), 1u);
}

TEST(PrintCommand, AnUndefinedLabelDoesNotPrint) {
  CommandFixture f(0);
  f.b->label->Data().formatDefined = 0;
  f.b->label->DoPrintCommand(0, nullptr, nullptr, 1);
  EXPECT_EQ(f.Jobs(), 0);
  EXPECT_EQ(f.b->label->Data().job.printBusy, 0);
}

TEST(PrintCommand, TestPrintOnAnotherPrinterLoadsItAndPutsTheFirstBack) {
  CommandFixture f(0);
  ovn::CopyStringW(f.b->label->Record().printerName, u"PJB", kPrinterNameChars);
  f.b->label->Record().printerNumber = 2;
  f.b->label->Data().job.quantity = 9;
  EXPECT_EQ(f.b->label->TestPrint(nullptr), 1);
  std::vector<std::string> trail;
  for (const auto& c : BoundLabel::sink().Calls()) {
    if (c.code == PRNIO_GetPrinterName && (c.subCode == subcode::Quantity || c.subCode == subcode::DriverParameters ||
                                           c.subCode == subcode::Capabilities2 || c.subCode == subcode::CountryCode))
      trail.push_back(c.module.substr(0, 3) + ":" + std::to_string(c.subCode));
    else if (c.code == PRNIO_OpenSession)
      trail.push_back(c.module.substr(0, 3) + ":load");
    else if (c.code == PRNIO_StartPrintLabel)
      trail.push_back(c.module.substr(0, 3) + ":start");
  }
  // the set-up of the pass sends 30 once more before the job; its parameters are those the
  // load gave, so the answer to 91 the paper size asked for is kept, and the first printer,
  // loaded again, is asked anew
  EXPECT_EQ(trail, (std::vector<std::string>{"PJA:107", "PJB:load", "PJB:30", "PJB:91", "PJB:129", "PJB:30",
                                             "PJB:start", "PJA:load", "PJA:30", "PJA:91"}));
  EXPECT_EQ(f.field->printed.size(), 1u);
  EXPECT_EQ(f.b->label->Data().job.quantity, 9);
  EXPECT_EQ(f.b->label->IsTestPrint(), 0);
}

TEST(PrintCommand, TestPrintDuringAPrintIsRefused) {
  CommandFixture f(0);
  f.b->label->Data().job.testPrinting = 1;
  EXPECT_EQ(f.b->label->TestPrint(nullptr), 0);
  EXPECT_EQ(f.Jobs(), 0);
}

TEST(PrintCommand, DriverNamesWithAndWithoutTheLetterL) {
  EXPECT_EQ(CLabel::PrinterDriverTheSame(u"drvzpl", u"LDRVZPL"), 1);
  EXPECT_EQ(CLabel::PrinterDriverTheSame(u"DrvZpl", u"DrvDpl"), 0);
}

TEST(PrintCommand, LoadingANameThatDiffersOnlyInCaseLoadsNothing) {
  CommandFixture f(0);
  char16_t loaded[261] = {};
  EXPECT_EQ(f.b->label->LoadPrinterDriverIfNeeded(loaded, u"pja", u"", nullptr, 1), 1);
  EXPECT_EQ(std::u16string(loaded), u"PJA");
  EXPECT_EQ(f.b->label->LoadPrinterDriverIfNeeded(loaded, u"", u"", nullptr, 1), 0);
  EXPECT_EQ(std::u16string(loaded), u"PJA");
}

namespace {
void AddPrinter(labeltest::SetupFolder& setup, int slot, const char16_t* driver, const char16_t* port) {
  clsPrinterConfig* p = setup.Slot(slot);
  p->SetIndex(slot);
  p->SetDriverName(driver);
  p->SetPort(port);
}
}  // namespace

TEST(PrintJob, APrinterSetPrintsOnEachPrinterThenLoadsTheLabelsOwnDriverAgain) {
  CommandFixture f(0);
  AddPrinter(f.setup, 3, u"PJB", u"P3");
  AddPrinter(f.setup, 10, u"PJC", u"P10");
  f.b->Install("PJC.d32");
  f.field->counter = 1;  // numbered by the printers: counters move once, on the last of the set
  tagPRINT_JOB& j = f.b->label->Data().job;
  j.printerSet[3 / 8] |= 1 << (3 % 8);
  j.printerSet[10 / 8] |= 1 << (10 % 8);
  std::vector<int> lastOfSet;
  BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
    if (call.code == PRNIO_StartPrintLabel) lastOfSet.push_back(j.lastPrinterOfSet);
    return std::nullopt;
  });
  EXPECT_EQ(f.b->label->PrintJob().StartPrintDialog(nullptr, 1), 1);
  std::vector<std::string> trail;
  for (const auto& c : BoundLabel::sink().Calls()) {
    if (c.code == PRNIO_OpenSession) trail.push_back(c.module.substr(0, 3) + ":load");
    if (c.code == PRNIO_StartPrintLabel) trail.push_back(c.module.substr(0, 3) + ":" + c.text.substr(0, c.text.find('|')));
  }
  EXPECT_EQ(trail, (std::vector<std::string>{"PJB:load", "PJB:P3", "PJC:load", "PJC:P10", "PJA:load"}));
  EXPECT_EQ(lastOfSet, (std::vector<int>{0, 1}));
  EXPECT_EQ(f.field->printed.size(), 2u);
  EXPECT_EQ(f.field->steps, std::vector<int>{1});
}

TEST(PrintJob, AJobThatDoesNotStartShowsTheTextOfItsError) {
  struct Case {
    PrnWord code;
    std::u16string text;  // empty: nothing is shown
  } cases[] = {{5, u"unreachable"},   {53, u"unreachable"}, {67, u"unreachable"},  {1722, u"unreachable"},
               {1801, u"unreachable"}, {26, u"driver info"}, {1326, u"logon failure"}, {42, u"print failed"},
               {1223, u""}};
  for (const Case& c : cases) {
    CommandFixture f(0);
    f.setup.tmp.Write("OvnEng.lng",
                      "[Texts]\r\nIDS_PRINTLABEL = \"Print label\"\r\n"
                      "IDS_ERROR_PRINTERNOTREACHABLE = \"unreachable\"\r\nIDS_PRINTERDRIVERINFO3 = \"driver info\"\r\n"
                      "IDS_ERROR_LOGONFAILURE = \"logon failure\"\r\nIDS_ERROR_PRINTFAILED = \"print failed\"\r\n");
    ASSERT_EQ(f.setup.ws.Language().LoadLanguage(labeltest::W((f.setup.tmp.path() / "OvnEng.lng").string()).c_str()),
              1);
    BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, c.code);
    std::vector<std::u16string> shown;
    f.b->gui.OnCall([&](int code, tagHOSTBLOCK* block, HostWord*) {
      if (code == guiif::kDisplayErrorMessage && block) shown.emplace_back(reinterpret_cast<const char16_t*>(block->w[0]));
      return false;
    });
    // a job that printed nothing failed
    EXPECT_EQ(f.b->label->PrintJob().StartPrintDialog(nullptr, 1), 0);
    EXPECT_EQ(f.b->label->Data().job.outputFailed, 1);
    const std::vector<std::u16string> expected =
        c.text.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"Print label: " + c.text};
    EXPECT_EQ(shown, expected) << c.code;
    EXPECT_TRUE(f.field->printed.empty());
    // the job counts as cancelled
    EXPECT_EQ(f.b->label->Data().job.cancelled, 1);
  }
}

// Labels drawn one by one, the host loading another driver after the first: every later
// label goes to the label's own driver again, loaded once; the driver names itself.
TEST(PrintJob, ADriverLoadedBetweenTheLabelsOfAJobIsReplacedByTheLabelsOwn) {
  CommandFixture f(0);
  f.field->counter = 1;
  f.field->serialOk = 0;  // not numbered by the printer: a pass for each label
  f.b->label->Data().job.quantity = 3;
  BoundLabel::sink().OnCall([](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
    if (call.code != PRNIO_GetPrinterName || call.subCode != subcode::PrinterName || !args[0]) return std::nullopt;
    const std::string name = call.module.substr(0, call.module.find('.'));
    std::memcpy(FromPrnWord<char>(args[0]), name.c_str(), name.size() + 1);
    return PrnWord(name.size());
  });
  bool swapped = false;
  f.b->gui.OnCall([&](int code, tagHOSTBLOCK* block, HostWord*) {
    // the progress after the first label
    if (code == guiif::kSetPrintProgressPos && block && block->w[0] == 1 && !swapped) {
      swapped = true;
      EXPECT_EQ(f.b->host.printer.LoadLabelDriver(u"PJB", nullptr), 1);
    }
    return false;
  });
  EXPECT_EQ(f.b->label->PrintJob().StartPrintDialog(nullptr, 1), 1);
  std::vector<std::string> trail;
  for (const auto& c : BoundLabel::sink().Calls()) {
    if (c.code == PRNIO_OpenSession) trail.push_back(c.module.substr(0, 3) + ":load");
    if (c.code == PRNIO_StartPrintLabel) trail.push_back(c.module.substr(0, 3) + ":start");
  }
  EXPECT_EQ(trail, (std::vector<std::string>{"PJA:start", "PJB:load", "PJA:load", "PJA:start", "PJA:start"}));
  EXPECT_EQ(f.field->printed.size(), 3u);
}
