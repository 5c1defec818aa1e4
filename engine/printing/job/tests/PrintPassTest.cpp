// Printing passes and jobs against the recording fake driver: pages, copies, skipped
// positions, blank labels, banded drivers, counters, and fields that cannot print.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/Ean128.h"
#include "engine/core/util/WideText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/printing/job/PrintLabel.h"
#include "testsupport/label/TestPrintFields.h"
#include "testsupport/TextConvert.h"

namespace {

using labeltest::BoundLabel;
using testsupport::TestPrintField;

struct PrintFixture : BoundLabel {
  explicit PrintFixture(int columns, int rows, int capabilities = 0) {
    Install("PJOB.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"PJOB", nullptr), 1);
    sink().Answer(subcode::Capabilities, capabilities);
    sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    tagLABEL_NEW& r = label->Record();
    r.columns = std::uint8_t(columns);
    r.rows = std::uint8_t(rows);
    r.width = 400;
    r.height = 300;
    r.horPitch = 500;
    r.verPitch = 400;
    r.leftMargin = 10;
    r.topMargin = 20;
    text = new TestPrintField(label.get(), TestPrintField::kText, u"N", RECT{0, 0, 200, 50});
    label->AddField(text, 0, 0);
    label->Data().job.lastPrinterOfSet = 1;
    sink().ClearLog();
  }
  int Pass(int quantity) {
    label->Data().job.quantity = quantity;
    return label->PrintJob().doPrintLabel(u"", u"Untitled", label->Record(), 0, u"", 0, 1);
  }
  // The log in short form, only the job calls and field prints.
  std::vector<std::string> JobTrail() {
    std::vector<std::string> out;
    for (const auto& c : sink().Calls()) {
      if (c.code == PRNIO_StartPrintLabel) out.push_back("start");
      if (c.code == PRNIO_NextLabel) out.push_back("next");
      if (c.code == PRNIO_EndPrintLabel) out.push_back("end");
      if (c.code == PRNIO_pText) out.push_back("text");
    }
    return out;
  }
  PrnWord StartArgument(int index) {
    for (const auto& c : sink().Calls())
      if (c.code == PRNIO_StartPrintLabel) return c.args[index];
    return -1;
  }
  std::vector<HostWord> Gui(int code) {
    std::vector<HostWord> out;
    for (auto& [c, w0] : guiCodes)
      if (c == code) out.push_back(w0);
    return out;
  }
  TestPrintField* text = nullptr;
};

}  // namespace

TEST(PrintPass, QuantityZeroFillsOnePageAndMovesCountersByNothing) {
  PrintFixture f(3, 2, prncap::kPrinterSerial);
  f.text->counter = 1;
  EXPECT_EQ(f.Pass(0), 1);
  EXPECT_EQ(f.text->printed.size(), 6u);
  EXPECT_TRUE(f.text->steps.empty());
  EXPECT_EQ(f.StartArgument(2), 0);  // the printer is asked for no copies
}

TEST(PrintPass, PrinterWithoutCountersDrawsEveryPage) {
  PrintFixture f(2, 2);
  f.text->counter = 1;
  EXPECT_EQ(f.Pass(10), 1);
  std::vector<std::string> expected{"start"};
  for (int page : {4, 4, 2}) {
    if (expected.size() > 1) expected.push_back("next");
    for (int i = 0; i < page; ++i) expected.push_back("text");
  }
  expected.push_back("end");
  EXPECT_EQ(f.JobTrail(), expected);
  // every label carries its own number
  std::vector<std::u16string> numbers;
  for (int i = 1; i <= 10; ++i) numbers.push_back(u"N" + std::u16string(1, char16_t(u'0' + i % 10)));
  numbers[9] = u"N10";
  EXPECT_EQ(f.text->texts, numbers);
}

TEST(PrintPass, SerialisingPrinterDrawsOnePageAndAsksForCopies) {
  PrintFixture f(2, 2, prncap::kPrinterSerial);
  f.text->counter = 1;
  EXPECT_EQ(f.Pass(10), 1);
  EXPECT_EQ(f.JobTrail(), (std::vector<std::string>{"start", "text", "text", "text", "text", "end"}));
  EXPECT_EQ(f.StartArgument(2), 3);
  EXPECT_EQ(f.text->steps, std::vector<int>{1});
}

TEST(PrintPass, SkippedPositionsMoveTheFirstLabel) {
  PrintFixture f(2, 2, prncap::kPrinterSerial);
  f.label->Data().job.skipCount = 3;
  EXPECT_EQ(f.Pass(1), 1);
  ASSERT_EQ(f.text->printed.size(), 1u);
  // row 1, column 1: margins plus one pitch each way, at 8 dots a millimetre
  EXPECT_EQ(f.text->printed[0].left, (10 + 500) * 8 / 10);
  EXPECT_EQ(f.text->printed[0].top, (20 + 400) * 8 / 10);
  EXPECT_EQ(f.label->Data().job.skipCount, 3);  // put back after the pass
}

TEST(PrintPass, BandedDriverDrawsThePageOncePerBandWithTheSameNumbers) {
  PrintFixture f(1, 1, prncap::kPrinterSerial | prncap::kBanding);
  f.text->counter = 1;
  std::vector<int> bands{3, 2, 1, 0};
  std::size_t next = 0;
  BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
    if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::NextBand)
      return next < bands.size() ? bands[next++] : 0;
    return std::nullopt;
  });
  EXPECT_EQ(f.Pass(1), 1);
  EXPECT_EQ(f.text->texts, (std::vector<std::u16string>{u"N1", u"N1", u"N1"}));
}

TEST(PrintPass, AFieldThatCannotPrintFailsTheLabelWithAMessage) {
  PrintFixture f(1, 1, prncap::kPrinterSerial);
  f.text->failPrint = 1;
  EXPECT_EQ(f.Pass(1), 0);
  EXPECT_EQ(f.ErrorTexts().size(), 1u);
  EXPECT_EQ(f.JobTrail(), (std::vector<std::string>{"start", "end"}));
}

TEST(PrintPass, PortRefusedByTheDriverSendsNothing) {
  PrintFixture f(1, 1);
  BoundLabel::sink().Answer(subcode::CheckPort, PrnWord(-1));
  EXPECT_EQ(f.Pass(3), 0);
  EXPECT_TRUE(f.JobTrail().empty());
}

// The port reaches the driver's port check as the pass's room holds it (cut to the room,
// zeros after it) and its job start as bytes, whatever its length.
TEST(PrintPass, ThePortReachesTheDriverCutToItsRoom) {
  for (std::size_t length : {0u, 1u, 3u, 4u, 5u, 47u, 258u, 259u, 260u, 300u}) {
    PrintFixture f(1, 1);
    std::u16string port;
    for (std::size_t i = 0; i < length; ++i) port += char16_t(u'a' + i % 26);
    std::vector<char16_t> room;
    BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::CheckPort && args[0]) {
        const char16_t* text = FromPrnWord<char16_t>(args[0]);
        room.assign(text, text + kPrintTextChars + 1);
      }
      return std::nullopt;
    });
    f.label->Data().job.quantity = 1;
    EXPECT_EQ(f.label->PrintJob().doPrintLabel(port.c_str(), u"Untitled", f.label->Record(), 0, u"", 0, 1), 1);
    const std::size_t kept = std::min<std::size_t>(length, kPrintTextChars - 1);
    std::vector<char16_t> expected(port.begin(), port.begin() + std::ptrdiff_t(kept));
    expected.resize(kPrintTextChars + 1, 0);
    EXPECT_EQ(room, expected) << length;
    std::string start;
    for (const auto& c : BoundLabel::sink().Calls())
      if (c.code == PRNIO_StartPrintLabel) start = c.text;
    EXPECT_EQ(start, std::string(port.begin(), port.begin() + std::ptrdiff_t(kept)) + "|Untitled") << length;
  }
}

TEST(PrintJob, SevenLabelsOnTwoByTwoWithoutCountersGoAsTwoPasses) {
  PrintFixture f(2, 2);
  f.text->counter = 1;
  f.label->Data().job.quantity = 7;
  EXPECT_EQ(f.label->PrintJob().StartPrintDialog(nullptr, 1), 1);
  auto trail = f.JobTrail();
  std::vector<std::string> expected{"start"};
  for (int i = 0; i < 4; ++i) expected.push_back("text");
  expected.push_back("end");
  expected.push_back("start");
  for (int i = 0; i < 3; ++i) expected.push_back("text");
  expected.push_back("end");
  EXPECT_EQ(trail, expected);
  EXPECT_EQ(f.Gui(36), std::vector<HostWord>{0});
  EXPECT_EQ(f.Gui(37), (std::vector<HostWord>{1, 0}));
  // each pass's status window starts at 0, the job counts the passes done
  EXPECT_EQ(f.Gui(38), (std::vector<HostWord>{0, 1, 0, 2}));
  EXPECT_EQ(f.Gui(39), (std::vector<HostWord>{0, 1, 0, 2}));
  // the port is kept open over the series and detached before its last pass, which
  // still writes to it and closes it
  EXPECT_EQ(f.Sent({170, 171}), (std::vector<int>{170, 170, 170}));
  EXPECT_EQ(f.text->texts.back(), u"N7");
  EXPECT_EQ(f.label->Data().job.quantity, 7);
}

TEST(PrintJob, BlankLabelsFollowAsAPassWithoutFields) {
  PrintFixture f(1, 1, prncap::kPrinterSerial);
  f.label->Data().job.quantity = 1;
  f.label->Data().job.blankLabels = 5;
  EXPECT_EQ(f.label->PrintJob().StartPrintDialog(nullptr, 1), 1);
  EXPECT_EQ(f.JobTrail(), (std::vector<std::string>{"start", "text", "end", "start", "end"}));
  PrnWord copies = 0;
  int starts = 0;
  for (const auto& c : BoundLabel::sink().Calls())
    if (c.code == PRNIO_StartPrintLabel && ++starts == 2) copies = c.args[2];
  EXPECT_EQ(copies, 5);  // the fieldless label, serialised: one page, five copies
  auto sent = f.Sent({170, 171});
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), 170);
  EXPECT_EQ(sent.back(), 171);
  EXPECT_EQ(f.label->Data().job.blankLabels, 0);
}

TEST(PrintJob, ASecondJobWhileOneRunsIsRefused) {
  PrintFixture f(1, 1);
  f.label->Data().job.jobBusy = 1;
  EXPECT_EQ(f.label->PrintJob().StartPrintDialog(nullptr, 1), 0);
  EXPECT_TRUE(f.JobTrail().empty());
}

namespace {
using namespace testsupport::text;

// A Code 128 field holding an SSCC (AI 00) that the label numbers from label to label.
struct SerialField : TestPrintField {
  explicit SerialField(CLabel* label)
      : TestPrintField(label, kCode128, u"00000000000000000000", RECT{0, 0, 200, 50}) {
    Record().fieldType = 2;
  }
  int pCheckSerial(tagLABEL_NEW*, int) override {
    tagPRINT_JOB& j = GetLabel()->Data().job;
    j.gs1SerialField = 1;
    j.gs1SerialFieldPtr = this;
    return 1;
  }
  int SetFieldContent(const char16_t* text, const char16_t* mask) override {
    content = text;
    format = mask ? mask : u"";
    return 1;
  }
};
}  // namespace

TEST(PrintPass, EveryBandDrawsTheSameGs1Serials) {
  PrintFixture f(2, 1, prncap::kPrinterSerial | prncap::kBanding);
  f.label->Ean128().SetSettingsFile(W((f.folder.path() / "Ovn.ini").string()));
  auto* serial = new SerialField(f.label.get());
  f.label->AddField(serial, 0, 0);
  std::vector<int> bands{3, 2, 1, 0};
  std::size_t next = 0;
  BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
    if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::NextBand)
      return next < bands.size() ? bands[next++] : 0;
    return std::nullopt;
  });
  EXPECT_EQ(f.Pass(2), 1);
  ASSERT_EQ(serial->texts.size(), 6u);
  EXPECT_NE(serial->texts[0], serial->texts[1]);  // the second label has the next serial
  for (std::size_t band = 1; band < 3; ++band) {
    EXPECT_EQ(serial->texts[2 * band], serial->texts[0]) << band;
    EXPECT_EQ(serial->texts[2 * band + 1], serial->texts[1]) << band;
  }
  // two serials issued for the page's two labels, not two a band
  std::ifstream in(f.folder.path() / "Ovn.ini");
  std::string line, stored;
  while (std::getline(in, line))
    if (line.rfind("SERIAL=", 0) == 0) stored = line.substr(7);
  while (!stored.empty() && (stored.back() == '\r' || stored.back() == ' ')) stored.pop_back();
  EXPECT_EQ(std::stoll(stored), 2);
}

TEST(PrintPass, LabelSettingsReachTheDriver) {
  PrintFixture f(1, 1, prncap::kPrinterSerial);
  f.label->Data().extra.cutAtStart = 1;
  f.label->Data().file.printerTrackTextOn = 1;
  ovn::CopyStringW(f.label->Data().file.printerTrackText, u"TRACK", kPrinterTrackTextChars);
  EXPECT_EQ(f.Pass(1), 1);
  EXPECT_EQ(f.Argument(224), 1);
  std::string track;
  for (const auto& c : BoundLabel::sink().Calls())
    if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::TrackText) track = c.text;
  EXPECT_EQ(track, "TRACK");
}

// Each pass hands the driver the label's extra settings in their file form, as they stand at
// that pass: a change between passes reaches the next one, and what a driver writes into the
// form it was handed never reaches a later pass.
TEST(PrintPass, EveryPassHandsTheDriverTheExtraSettingsAsTheyStand) {
  PrintFixture f(1, 1, prncap::kPrinterSerial);
  std::vector<std::vector<unsigned char>> handed;
  BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
    if (call.code != PRNIO_GetPrinterName || call.subCode != subcode::ExtraInfo) return std::nullopt;
    auto* bytes = FromPrnWord<unsigned char>(args[0]);
    handed.emplace_back(bytes, bytes + kExtraInfoFileBytes);
    std::fill(bytes, bytes + kExtraInfoFileBytes, 0xEE);  // a driver scribbling on it
    return PrnWord(1);
  });
  tagLABEL_EXTRAINFO& extra = f.label->Data().extra;
  ovn::CopyStringW(extra.dbServer[0], u"Stock", kServerNameChars);
  auto fileForm = [&] {
    tagLBL_LABEL_EXTRAINFO form{};
    CLabel::CopyExtraInfoFromInternalToFileFormat(form, extra, 0);
    return std::vector<unsigned char>(form.bytes, form.bytes + kExtraInfoFileBytes);
  };
  struct Step {
    const char* what;
    void (*change)(tagLABEL_EXTRAINFO&);
  };
  const Step steps[] = {
      {"first pass", [](tagLABEL_EXTRAINFO&) {}},
      {"unchanged", [](tagLABEL_EXTRAINFO&) {}},
      {"sensor changed", [](tagLABEL_EXTRAINFO& x) { x.sensor = 3; }},
      {"gap changed", [](tagLABEL_EXTRAINFO& x) { x.gap = 0x1234; }},
      {"server changed", [](tagLABEL_EXTRAINFO& x) { ovn::CopyStringW(x.dbServer[0], u"Depot", kServerNameChars); }},
      {"unchanged again", [](tagLABEL_EXTRAINFO&) {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(extra);
    const std::vector<unsigned char> expected = fileForm();
    handed.clear();
    ASSERT_EQ(f.Pass(1), 1);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], expected);
  }
}

// Each pass tells the driver the local time it ran at: a pass in a later second says so.
TEST(PrintPass, EveryPassHandsTheDriverTheTimeItRanAt) {
  PrintFixture f(1, 1, prncap::kPrinterSerial);
  auto record = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    const TIMEDATE_struc d{std::uint16_t(tm.tm_year + 1900), std::uint8_t(tm.tm_mon + 1), std::uint8_t(tm.tm_mday),
                           std::int8_t(tm.tm_wday),          std::uint8_t(tm.tm_hour),    std::uint8_t(tm.tm_min),
                           std::int8_t(tm.tm_sec),           0};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&d);
    return std::vector<unsigned char>(bytes, bytes + sizeof d);
  };
  std::vector<std::vector<unsigned char>> sent;
  std::time_t last = 0;
  for (int pass = 0; pass < 3; ++pass) {
    // the second pass runs in the same second as the first where it can, the third in a later one
    if (pass == 2)
      while (std::time(nullptr) <= last) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    BoundLabel::sink().ClearLog();
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(f.Pass(1), 1);
    last = std::time(nullptr);
    std::vector<unsigned char> date;
    for (const auto& c : BoundLabel::sink().Calls())
      if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::DateTime) date = c.record;
    EXPECT_TRUE(date == record(before) || date == record(last)) << pass;
    sent.push_back(date);
  }
  EXPECT_NE(sent[2], sent[0]);
}

TEST(PrintJob, TheLabelsCutSettingsCutEveryNthLabel) {
  PrintFixture f(1, 1);
  f.text->counter = 1;  // the printer cannot number it: one pass a label
  f.label->Data().extra.cutAfterNo = 2;
  f.label->Data().job.quantity = 4;
  EXPECT_EQ(f.label->PrintJob().StartPrintDialog(nullptr, 1), 1);
  std::vector<PrnWord> cuts;
  for (const auto& c : BoundLabel::sink().Calls())
    if (c.code == PRNIO_StartPrintLabel) cuts.push_back(c.args[8]);
  EXPECT_EQ(cuts, (std::vector<PrnWord>{0, 1, 0, 1}));
  EXPECT_EQ(f.label->Data().extra.cutAfterNo, 2);  // the label's own setting is kept
}

namespace {
// A field the printer numbers itself but that needs a job of its own per page.
struct JobPerLabelField : TestPrintField {
  explicit JobPerLabelField(CLabel* label) : TestPrintField(label, kText, u"J", RECT{0, 0, 200, 50}) {}
  int pCheckSerial(tagLABEL_NEW* record, int mode) override {
    GetLabel()->Data().job.jobPerLabel = 1;
    return TestPrintField::pCheckSerial(record, mode);
  }
};

// A driver that writes each job into the port file it was started with when the job ends
// (replacing what the file held, as a printer port file is written), and may refuse a start.
struct PortFileDriver {
  explicit PortFileDriver(int refuseStart = 0) {
    BoundLabel::sink().OnCall([this, refuseStart](const testsupport::DriverCall& call,
                                                  PrnWord*) -> std::optional<PrnWord> {
      if (call.code == PRNIO_StartPrintLabel) {
        ports.push_back(call.text.substr(0, call.text.find('|')));
        if (int(ports.size()) == refuseStart) return 0;
      }
      if (call.code == PRNIO_EndPrintLabel && !ports.empty()) {
        std::ofstream(ports.back(), std::ios::binary | std::ios::trunc) << "JOB" << ports.size() << "\n";
        written.push_back(ports.back());
      }
      return std::nullopt;
    });
  }
  std::vector<std::string> ports, written;
};

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(PrintPass, AJobPerLabelOnTheJobsOwnPortWritesEachJobToANewPrivateFile) {
  struct Case {
    int refuseStart;  // the start the driver refuses (0: none)
    int stopInSecond;  // the host stops the second job
    std::string expected;
  } cases[] = {{0, 0, "JOB1\nJOB2\nJOB3\n"}, {2, 0, "JOB1\n"}, {0, 1, "JOB1\nJOB2\n"}};
  for (const Case& c : cases) {
    PrintFixture f(1, 1, prncap::kPrinterSerial);
    auto* field = new JobPerLabelField(f.label.get());
    field->counter = 1;
    f.label->AddField(field, 0, 0);
    BoundLabel::sink().Answer(subcode::PagesPerJob, 2);  // two pages a job: each later job starts anew
    PortFileDriver driver(c.refuseStart);
    const std::filesystem::path out = f.folder.path() / "port.prn";
    tagPRINT_JOB& j = f.label->Data().job;
    j.portOverride = 1;
    ovn::CopyStringW(j.overridePort, W(out.string()).c_str(), kPrintTextChars);
    if (c.stopInSecond)
      BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
        if (call.code == PRNIO_pText && driver.ports.size() == 2) j.stopRequest = 1;
        return std::nullopt;
      });
    j.quantity = 5;
    f.label->PrintJob().doPrintLabel(j.overridePort, u"Untitled", f.label->Record(), 0, u"", 0, 1);
    EXPECT_EQ(FileText(out), c.expected) << c.refuseStart << c.stopInSecond;
    ASSERT_GE(driver.ports.size(), 2u);
    EXPECT_EQ(driver.ports[0], out.string());
    for (std::size_t k = 1; k < driver.ports.size(); ++k) {
      const std::filesystem::path own = driver.ports[k];
      EXPECT_NE(own, out);
      EXPECT_EQ(std::count(driver.ports.begin(), driver.ports.end(), driver.ports[k]), 1) << "a new name a job";
      // in a folder of this user's alone, and gone after the pass
      EXPECT_EQ(std::filesystem::status(own.parent_path()).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_all);
      EXPECT_FALSE(std::filesystem::exists(own)) << own;
    }
  }
}

TEST(PrintPass, ADriverThatRewritesThePortHasItsOutputAppendedToThePortFile) {
  struct Case {
    int quantity;  // two labels a job: 5 makes three jobs, 2 one
    std::string expected;
  } cases[] = {{5, "JOB1\nJOB2\nJOB3\n"}, {2, "JOB1\n"}};
  for (const Case& c : cases) {
    PrintFixture f(1, 1, prncap::kPrinterSerial);
    auto* field = new JobPerLabelField(f.label.get());
    field->counter = 1;
    f.label->AddField(field, 0, 0);
    BoundLabel::sink().Answer(subcode::PagesPerJob, 2);
    const std::filesystem::path out = f.folder.path() / "port.prn";
    const std::filesystem::path own = f.folder.path() / "driver.out";
    // the driver takes the port text and puts its own output file in its place
    BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::CheckPort && args[0])
        ovn::CopyStringW(FromPrnWord<char16_t>(args[0]), W(own.string()).c_str(), kPrintTextChars);
      return std::nullopt;
    });
    PortFileDriver driver;
    std::ofstream(out, std::ios::binary) << "OLD\n";
    tagPRINT_JOB& j = f.label->Data().job;
    j.portOverride = 1;
    ovn::CopyStringW(j.overridePort, W(out.string()).c_str(), kPrintTextChars);
    j.quantity = c.quantity;
    EXPECT_EQ(f.label->PrintJob().doPrintLabel(j.overridePort, u"Untitled", f.label->Record(), 0, u"", 0, 1), 1);
    // the port file keeps what it held; every job's output follows it, in order
    EXPECT_EQ(FileText(out), "OLD\n" + c.expected) << c.quantity;
    ASSERT_FALSE(driver.ports.empty());
    EXPECT_EQ(driver.ports[0], own.string());
    EXPECT_FALSE(std::filesystem::exists(own));
    for (std::size_t k = 1; k < driver.ports.size(); ++k) {
      EXPECT_NE(driver.ports[k], out.string());
      EXPECT_FALSE(std::filesystem::exists(driver.ports[k])) << driver.ports[k];
    }
  }
}

namespace {
// A database field the serial check finds; its refresh raises a stop, as a database
// message does while a pass runs.
struct StopOnRefreshField : TestPrintField {
  explicit StopOnRefreshField(CLabel* label) : TestPrintField(label, kText, u"D", RECT{0, 0, 200, 50}) {}
  int pCheckSerial(tagLABEL_NEW* record, int mode) override {
    GetLabel()->Data().job.hasDatabaseFields = 1;
    return TestPrintField::pCheckSerial(record, mode);
  }
  int RefreshField(HDC dc) override {
    GetLabel()->Data().job.stopRequest = 1;
    return TestPrintField::RefreshField(dc);
  }
};
}  // namespace

TEST(PrintPass, AStopRaisedByTheRefreshBeforeTheJobIsClearedWhenTheJobStarts) {
  PrintFixture f(1, 1);
  auto* field = new StopOnRefreshField(f.label.get());
  field->counter = 1;  // the printer cannot number it: every label is drawn
  f.label->AddField(field, 0, 0);
  EXPECT_EQ(f.Pass(2), 1);
  EXPECT_EQ(field->refreshes, 1);  // the refresh before the job ran
  EXPECT_EQ(field->texts, (std::vector<std::u16string>{u"D1", u"D2"}));
  const auto trail = f.JobTrail();
  ASSERT_FALSE(trail.empty());
  EXPECT_EQ(trail.front(), "start");
  EXPECT_EQ(trail.back(), "end");
  EXPECT_EQ(std::count(trail.begin(), trail.end(), "next"), 1);
  EXPECT_EQ(f.label->Data().job.cancelled, 0);
  EXPECT_EQ(f.label->Data().job.passCounter, 0);
}

// Jobs beyond 16-bit counts. A counter field is numbered by the pass itself unless the
// printer serialises; then one page is drawn and the printer copies it.
struct LargeJob {
  int columns, rows, capabilities, quantity;
  std::size_t drawn;  // labels drawn by the pass
  PrnWord copies;     // copies the printer is asked for
};

void PrintLargeJobs(const std::vector<LargeJob>& cases) {
  for (const LargeJob& c : cases) {
    PrintFixture f(c.columns, c.rows, c.capabilities);
    f.text->counter = 1;
    EXPECT_EQ(f.Pass(c.quantity), 1) << c.quantity;
    EXPECT_EQ(f.text->printed.size(), c.drawn) << c.quantity;
    EXPECT_EQ(f.StartArgument(2), c.copies) << c.quantity;
  }
}

TEST(PrintPass, ASerialisingPrinterGetsJobsOfMoreThan32767Labels) {
  PrintLargeJobs({
      {2, 2, prncap::kPrinterSerial, 65536, 4, 16384},    // a full first page, 16,384 copies
      {2, 2, prncap::kPrinterSerial, 140000, 4, 35000},   // 35,000 pages of 4
      {2, 2, prncap::kPrinterSerial, 70001, 4, 17501},    // the last page part-filled
  });
}

// Tens of thousands of labels drawn one by one: labelled slow.
TEST(PrintPassLarge, EveryLabelOfJobsOfMoreThan32767LabelsIsDrawn) {
  PrintLargeJobs({
      {200, 200, 0, 40000, 40000, 1},
      // more copies than the driver's 16-bit count holds: every page is drawn
      {1, 1, prncap::kPrinterSerial, 70000, 70000, 1},
  });
}
