// The RING driver's frame and job steps: module names, sessions, the printer functions that
// steer a job, and what a RING printer receives for a job.
#include <dlfcn.h>
#include <sys/resource.h>

#include <csignal>

#include <cstring>

#include "PrinterDrivers/drvautonics/tests/RingDriverFixture.h"
#include "PrinterDrivers/drvautonics/RingRegions.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "platform/trace/Trace.h"
#include "testsupport/driver/ModalBoxCanceller.h"

namespace {

using testsupport::RingPrinterModel;

TEST(RingModule, StartsOnlyUnderItsOwnNames) {
  const std::filesystem::path built = std::filesystem::path(testsupport::BinDir()) / "DrvAutonics.d32";
  struct Case {
    const char* file;
    int loads;
  };
  const Case cases[] = {{"DrvAutonics.d32", 1},
                        {"drvautonics2.d32", 1},
                        {"RDrvAutonics.d32", 1},
                        {"DrvAutonic.d32", 0},
                        {"MyAutonics.d32", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::TempFolder other;
    std::filesystem::copy_file(built, other.path() / c.file);
    testsupport::TestPrinterLabel host;
    host.printer.SetDriverFolder(other.path().string());
    const std::string stem = std::filesystem::path(c.file).stem().string();
    EXPECT_EQ(host.printer.LoadLabelDriver(std::u16string(stem.begin(), stem.end()).c_str(), nullptr), c.loads);
    if (!c.loads) continue;
    char16_t name[100] = {};
    EXPECT_EQ(host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(name), subcode::PrinterName, 100), 4);
    EXPECT_EQ(std::u16string(name), u"RING");
    host.printer.FreeLabelDriver(nullptr);
  }
}

// The block entry itself: sessions, codes without an operation, fixed answers.
TEST(RingModule, BlockCodesAndSessions) {
  const std::filesystem::path built = std::filesystem::path(testsupport::BinDir()) / "DrvAutonics.d32";
  void* module = dlopen(built.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(module) << dlerror();
  auto io = reinterpret_cast<PrnIOfunctionProc>(dlsym(module, kPrnIOfunctionName));
  ASSERT_TRUE(io);
  PRNIO_BLOCK a{}, b{};
  a.code = b.code = PRNIO_OpenSession;
  ASSERT_EQ(io(&a), 1);
  ASSERT_EQ(io(&b), 1);
  EXPECT_NE(a.session, b.session);
  for (int code : {2, 9, 18, 19, 29, 41}) {
    PRNIO_BLOCK c = a;
    c.code = code;
    EXPECT_EQ(io(&c), 0) << code;
  }
  PRNIO_BLOCK c = a;
  c.code = PRNIO_GetPrinterName;
  c.arg[1] = 256;
  EXPECT_EQ(io(&c), 0);
  c.arg[1] = subcode::DefaultFont;
  EXPECT_EQ(io(&c), 102);
  // rectangles from label units to dots at 118 dots per 10 mm; the block answers 1
  RECT in{100, 200, 1100, 700}, outRect{};
  c.code = PRNIO_ActualToPrinter;
  c.arg[0] = ToPrnWord(&outRect);
  c.arg[1] = ToPrnWord(&in);
  EXPECT_EQ(io(&c), 1);
  EXPECT_EQ(outRect.left, 118);
  EXPECT_EQ(outRect.bottom, 236 + 590);
  c.code = PRNIO_GetPrintMaxWidth;
  EXPECT_EQ(io(&c), 1279);
  c.code = PRNIO_CloseSession;
  EXPECT_EQ(io(&c), 1);
  b.code = PRNIO_CloseSession;
  EXPECT_EQ(io(&b), 1);
  PRNIO_BLOCK empty{};
  empty.code = PRNIO_CloseSession;
  EXPECT_EQ(io(&empty), 1);
  dlclose(module);
}

TEST_F(RingDriverTest, PassesAreAskedTwice) {
  EXPECT_EQ(Function(subcode::NextBand), 1);
  EXPECT_EQ(Function(subcode::NextBand), 1);
  EXPECT_EQ(Function(subcode::NextBand), 0);
  EXPECT_EQ(Function(subcode::NextBand), 0);
}

TEST_F(RingDriverTest, TheModelListAndTheOptionWords) {
  PrnWord list = 0;
  EXPECT_EQ(Function(subcode::ParameterWords, reinterpret_cast<PrnWord>(&list)), 1);
  const auto* texts = reinterpret_cast<const char* const*>(list);
  ASSERT_TRUE(texts);
  std::vector<std::string> all;
  for (int i = 0; texts[i] && *texts[i]; ++i) all.emplace_back(texts[i]);
  ASSERT_EQ(all.size(), 117u + 39u);
  EXPECT_EQ(all.front(), "__2012PMA");
  EXPECT_EQ(all[116], "__TP-12S");
  EXPECT_EQ(all[117], "v240");
  EXPECT_EQ(all.back(), "smf");
}

TEST_F(RingDriverTest, AnswersFollowTheModel) {
  struct Case {
    const char16_t* options;
    int subCode;
    PrnWord parameter, answer;
  };
  const Case cases[] = {
      {u"", subcode::SpeedSteps, 0, (4 << 8) + 1},
      {u"4012PMH", subcode::SpeedSteps, 0, (10 << 8) + 1},
      {u"4012PM", subcode::DarknessSteps, 0, 0x1F01},
      {u"4012PL", subcode::DarknessSteps, 0, 0},
      {u"BC-100E", subcode::Capabilities, 0, 0x22443A + 0x80000},
      {u"4012PM", subcode::Capabilities, 0, 0x22547A + 0x80000},
      {u"4012PM nr", subcode::Capabilities, 0, 0x22447A + 0x80000},
      {u"4412PH", subcode::Capabilities, 0, 0x22443A + 0x80000},
      // the counting bit 0x40 stays, and 0x80 (the printer fills barcode dates) stays clear
      {u"4012PMH", subcode::Capabilities, 0, 0x22447A | 0x40 | 0x81000},
      {u"4012PMH nr", subcode::Capabilities, 0, 0x22447A | 0x40 | 0x80000},
      {u"4012PM", subcode::Capabilities2, 0, 0x10088},
      {u"4012PM nr", subcode::Capabilities2, 0, 0x10008},
      {u"", subcode::LargestHeight, 0, 522},  // 616 dots at 118 per 10 mm
      {u"4412PH", subcode::RibbonSaver, 0, 1},
      {u"4012PL", subcode::RibbonSaver, 0, 0},
      {u"hdn12", subcode::RibbonSaverMargin, 0, 14},
      {u"4012PMH", subcode::MediaTypeCount, 0, 2},
      {u"4012PMH nr", subcode::MediaTypeCount, 0, 0},
      {u"4012PM", subcode::PrintModeCount, 0, 5},
      {u"4012PL", subcode::NativeQrCode, 0, 0},
      {u"4012PM", subcode::NativeQrCode, 0, 1},
      {u"4012PM", subcode::KeepQrOption, 0, 0},  // font set 2
      {u"4012PMH", subcode::KeepQrOption, 0, 1},
      {u"", subcode::OcrFont, 109, 1},
      {u"", subcode::OcrFont, 112, 0},
      {u"", subcode::ScalableFont, 100, 0},
      {u"4012PMH", subcode::ScalableFont, 113, 1},
      {u"", subcode::ScalableFont, 140, 0},
      {u"", subcode::FontMultipliers, 140, 0x1010},
      {u"", subcode::CounterDigits, 100, 10},
      {u"BC-100E", subcode::CounterDigits, 100, 0},
      {u"", subcode::Utf8Font, 139, 1},
      {u"", subcode::Utf8Font, 138, 0},
      {u"dp-1", subcode::CopyBitmaps, 0, 1},
      {u"dp1", subcode::CopyBitmaps, 0, 0},
      {u"", subcode::Alarm, 0, -1},
      {u"4012PM", subcode::HasPrintPosition, 0, 7906},
      {u"412L", subcode::HasPrintPosition, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options, c.options + std::char_traits<char16_t>::length(c.options)) + " / " +
                 std::to_string(c.subCode));
    Options(c.options);
    EXPECT_EQ(Function(c.subCode, c.parameter), c.answer);
  }
}

TEST_F(RingDriverTest, TrueTypeSizes) {
  PrnWord word = 140;
  EXPECT_EQ(Function(subcode::PointSizeList, reinterpret_cast<PrnWord>(&word)), 65);
  const auto* sizes = reinterpret_cast<const PrnWord*>(word);
  EXPECT_EQ(sizes[0], 8);
  EXPECT_EQ(sizes[64], 72);
  word = 120;
  EXPECT_EQ(Function(subcode::PointSizeList, reinterpret_cast<PrnWord>(&word)), 0);
}

// A job without fields: the format, the filler field in both passes and the print command.
TEST_F(RingDriverTest, AJobWithoutFieldsPrintsOneLabelWithTheFiller) {
  Options(u"4012PL");
  Label(1180, 1000);
  ASSERT_EQ(Start(1), 1);
  Passes([] {});
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_EQ(s,
            "EST(128)\r\nFMT(1,1180d,1000d,0,0,1)\r\nSFM(1)\r\nACL()\r\nDMD(0)\r\n"
            "FAG(0)\r\nPIT(1d)\r\nCOL(0)\r\nCFL(1,10d,10d,1,1,1)\r\nDAT(1, )\r\nPRT(1,0,1)\r\nSFM(1)\r\n");
  const RingPrinterModel p = Printer(1279);
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 1u);
  EXPECT_EQ(p.printed[0].quantity, 1);
  ASSERT_EQ(p.printed[0].content.fields.count(1), 1u);
  EXPECT_EQ(p.printed[0].content.fields.at(1).data, " ");
}

TEST_F(RingDriverTest, LabelWidthNotation) {
  struct Case {
    const char16_t* options;
    int width, position;
    const char* format;
  };
  const Case cases[] = {
      // the format is the label's width: never wider than the label nor the head (1279 dots)
      {u"4012PL", 1180, 0, "FMT(1,1180d,1000d,0,0,1)"},
      {u"4012PL nsw", 1180, 0, "FMT(1,1180d,1000d,0,0,1)"},
      {u"4012PL", 1270, 0, "FMT(1,1270d,1000d,0,0,1)"},
      {u"4012PL", 1279, 0, "FMT(1,1279d,1000d,0,0,1)"},
      {u"4012PL", 1300, 0, "FMT(1,1279d,1000d,0,0,1)"},  // wider than the head: the head's width
      {u"4012PL nsw mm", 1180, 0, "FMT(1,100.0,84.7,0,0,1)"},
      {u"4012PL nsw mm tm", 1180, 59, "TMG(5.0)\r\nFMT(1,100.0,79.7,0,0,1)"},
      {u"4012PL nsw lm", 1180, 0, "LMG(50d)\r\nFMT(1,1130d,1000d,0,0,1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format));
    Options(c.options);
    Label(c.width, 1000);
    Function(subcode::PaperMargins, (PrnWord(c.position) << 16) | 50);
    ASSERT_EQ(Start(1), 1);
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Stream().find(std::string(c.format) + "\r\n"), std::string::npos) << Stream();
    const RingPrinterModel p = Printer(1279);
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  }
}

TEST_F(RingDriverTest, FormatCommandsByPrinterClass) {
  struct Case {
    const char16_t* options;
    int speed;
    const char* expected;
  };
  const Case cases[] = {
      {u"4012PL dm-1", 0, "SFM(1)\r\nACL()\r\nFAG(0)"},  {u"4012PL dm2", 0, "ACL()\r\nDMD(2)\r\nFAG"},
      {u"4012PL v300", 3, "DMD(0)\r\nSPD(2)\r\n"},       {u"4012PM", 0, "DMD(0)\r\nDPD(1)\r\nADJ( ,0,0)\r\n"},
      {u"4012PM temp", 0, "DMD(0)\r\nDPD(1)\r\nFAG"},    {u"4012PM dp-1", 0, "DMD(0)\r\nADJ( ,0,0)"},
      {u"4012PMH", 0, "EST(128)\r\nCNT(2)\r\nFMT("},     {u"4012PMH ncc nhpc", 0, "EST(128)\r\nFMT("},
      {u"2012PMA", 0, "EST(128)\r\nTBE(0,0,0)\r\nFMT("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    Options(c.options);
    Label(600, 800);
    ASSERT_EQ(Start(1, c.speed), 1);
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Stream().find(c.expected), std::string::npos) << Stream();
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  }
}

TEST_F(RingDriverTest, AdjustmentOffsetsAreLimited) {
  Options(u"4012PM");
  Label(600, 800);
  tagPRINTERINFO info{};
  info.adjustX = 40;
  info.adjustY = 0xFFD3;  // -45 as the engine's 16-bit value
  Function(subcode::SetupPrinterInfo, reinterpret_cast<PrnWord>(&info));
  ASSERT_EQ(Start(1, 0, 16), 1);
  label.printer.IO_EndPrintLabel(0);
  EXPECT_NE(Stream().find("ADJ( ,30,-30)\r\n"), std::string::npos) << Stream();
  Label(600, 800);
  ASSERT_EQ(Start(1, 0, 20), 1);
  label.printer.IO_EndPrintLabel(0);
  EXPECT_NE(Stream().find("ADJ(4,30,-30)\r\n"), std::string::npos) << Stream();
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  EXPECT_EQ(p.adjust, "4,30,-30");
}

TEST_F(RingDriverTest, QuantityZeroPrintsOne) {
  Label(600, 800);
  ASSERT_EQ(Start(0), 1);
  label.printer.IO_EndPrintLabel(0);
  const RingPrinterModel p = Printer();
  ASSERT_EQ(p.printed.size(), 1u);
  EXPECT_EQ(p.printed[0].quantity, 1);
}

// Labels printed one by one, with a cut after every third and after the last.
TEST_F(RingDriverTest, CutIntervalOverSevenLabels) {
  Label(600, 800);
  tagPRINTERINFO info{};
  info.tag = kPrinterInfoTag;
  info.countProduct = 3;
  info.quantity = 7;
  Function(subcode::SetupPrinterInfo, reinterpret_cast<PrnWord>(&info));
  ASSERT_EQ(Start(1, 0, 16, 1), 1);
  for (int n = 1; n <= 7; ++n) {
    Passes([&] { Text({20, 20, 200, 60}, u"A"); });
    if (n < 7) {
      EXPECT_EQ(label.printer.IO_NextLabel(), 1);
    }
  }
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 7u);
  std::string cuts;
  for (const auto& l : p.printed) cuts += l.second;
  EXPECT_EQ(cuts, "0010011");
}

TEST_F(RingDriverTest, ExtraCopiesFollowAsBlankLabels) {
  Label(600, 800);
  ASSERT_EQ(Start(2), 1);
  Passes([&] { Text({20, 20, 200, 60}, u"ABC"); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(3), 1);
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 2u);
  EXPECT_EQ(p.printed[0].quantity, 2);
  EXPECT_EQ(p.printed[0].content.fields.at(1).data, "ABC");
  EXPECT_EQ(p.printed[1].quantity, 3);
}

// Two heads in use: a format per head, the fields go to the head selected, and the printer
// copies the formats together before it prints.
TEST_F(RingDriverTest, MultiHeadFormats) {
  Options(u"4412PH hu2");
  Label(1000, 1200);
  ASSERT_EQ(Start(1), 1);
  Passes([&] { Text({20, 20, 200, 60}, u"HEAD1"); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_NE(s.find("FMT(1,1000d,1200d,0,0,1)\r\nCLS()\r\nACL()\r\nDMD(0)\r\nDPD(1)\r\n"
                   "FMT(2,1000d,1200d,0,0,1)\r\nCLS()\r\nACL()\r\nDMD(0)\r\nDPD(1)\r\n"),
            std::string::npos)
      << s;
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 1u);
  EXPECT_EQ(p.printed[0].content.fields.at(1).data, "HEAD1");
  EXPECT_EQ(p.copies, 1);
}

// Sub-code 40 resets the printer while a stored format's job has not yet sent its own.
TEST_F(RingDriverTest, PauseSendsTheResetToPrintersThatTakeIt) {
  Options(u"4012PM");
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  label.printer.IO_EndPrintLabel(0);
  Function(subcode::PaperSize, (600 << 16) | 800);
  ASSERT_EQ(Start(1), 1);  // the stored format: only selected
  EXPECT_EQ(Function(subcode::PausePrinter), 0);
  label.printer.IO_EndPrintLabel(0);
  EXPECT_NE(Stream().find("SFM(1)\r\nRES(1)\r\n"), std::string::npos) << Stream();
  // a printer of class 0 takes no reset; the stored format's job goes on the same file
  Options(u"4012PL");
  Function(subcode::PaperSize, (600 << 16) | 800);
  ASSERT_EQ(Start(1), 1);
  Function(subcode::PausePrinter);
  label.printer.IO_EndPrintLabel(0);
  EXPECT_TRUE(Stream().ends_with("RES(1)\r\nSFM(1)\r\n")) << Stream();
}

// The foil saver of a four-head printer: the regions widened by the head's lead and trail.
TEST_F(RingDriverTest, FoilSaverRegions) {
  Options(u"4412PH");
  Label(1000, 2000);
  tagRIBBON_ZONES zones{};
  zones.count = 3;
  zones.zone[0] = PackRibbonZone(100, 200);
  zones.zone[1] = PackRibbonZone(220, 300);
  zones.zone[2] = PackRibbonZone(900, 1000);
  EXPECT_EQ(Function(subcode::SelectColour, 0), 1);
  EXPECT_EQ(Function(subcode::RibbonSaverZones, reinterpret_cast<PrnWord>(&zones)), 1);
  ASSERT_EQ(Start(1), 1);
  Passes([] {});
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  EXPECT_EQ(p.regions.at("RUF"), "0d,477d,758d,1177d");
  ASSERT_EQ(p.printed.size(), 1u);
  EXPECT_EQ(p.copies, 1);  // a multi-head printer copies before it prints
}

TEST(RingRegions, BlocksMergeWhenTheyMeet) {
  struct Case {
    std::vector<std::pair<int, int>> regions;
    int lead, trail;
    const char* expected;
  };
  const Case cases[] = {
      {{}, 142, 177, "RUF(-1)\r\n"},
      {{{100, 200}}, 142, 177, "RUF(0d,377d)\r\n"},
      {{{1900, 1950}}, 10, 177, "RUF(1890d,1999d)\r\n"},
      {{{100, 200}, {220, 300}, {900, 1000}}, 142, 177, "RUF(0d,477d,758d,1177d)\r\n"},
      {{{100, 200}, {500, 600}}, 142, 177, "RUF(0d,777d)\r\n"},  // A's end reaches B's start
      {{{300, 400}, {700, 800}}, 100, 100, "RUF(200d,500d,600d,900d)\r\n"},
      {{{0, 10}, {50, 60}}, 100, 0, "RUF(0d,60d)\r\n"},  // B starts at 0
      // equal gaps: the first splits
      {{{0, 10}, {110, 120}, {220, 230}}, 0, 0, "RUF(0d,10d,110d,230d)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<std::uint32_t> packed;
    for (auto [s, e] : c.regions) packed.push_back(PackRibbonZone(s, e));
    EXPECT_EQ(RingRegionCommand("RUF", packed, c.lead, c.trail, 2000), c.expected);
  }
}

TEST_F(RingDriverTest, AStoredFormatIsSelectedNotSentAgain) {
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  Passes([&] { Text({20, 20, 200, 60}, u"A"); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  // the next job without sub-code 37 selects the format the printer holds
  ASSERT_EQ(Start(1), 1);
  Passes([&] { Text({20, 20, 200, 60}, u"A"); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_EQ(s.rfind("FMT("), s.find("FMT(")) << s;
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 2u);
  EXPECT_EQ(p.printed[1].content.fields.at(1).data, "A");
}

TEST_F(RingDriverTest, TheResetJob) {
  Options(u"4012PM");
  tagPRINTERINFO info{};
  info.continuous = 1;
  info.notSkipFlag = 1;
  Function(subcode::SetupPrinterInfo, reinterpret_cast<PrnWord>(&info));
  Function(subcode::PrintMode, 1);
  Function(subcode::MediaType, 2);
  waits.Reset();
  const std::u16string port(out.begin(), out.end());
  ASSERT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), nullptr, 1, 0, 0, 0, 3, 16, 0), 1);
  EXPECT_EQ(Stream(), "MDU(2,1)\r\nMOD(8,6,2)\r\nRES(1)\r\nADJ( ,0,0)\r\n");
  EXPECT_GE(waits.Waited(), 10000u);  // the printer restarts
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  EXPECT_EQ(p.resets, 1);
}

// A file port that takes the job only up to the print command of the first label: the
// format select after it fails, and the label's end says so (the engine then stops the
// job); every later write and the next job start are refused until a new format is given.
TEST_F(RingDriverTest, AFailedWriteAfterThePrintCommandFailsTheLabel) {
  const auto twoLabels = [&] {
    Label(600, 800);
    EXPECT_EQ(Start(1), 1);
    Passes([&] { Text({20, 20, 200, 60}, u"FIRST"); });
    const int next = label.printer.IO_NextLabel();
    Passes([&] { Text({20, 20, 200, 60}, u"SECOND"); });
    return next;
  };
  ASSERT_EQ(twoLabels(), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string whole = Stream();
  const std::size_t select = whole.find("SFM(1)\r\n", whole.find("PRT("));
  ASSERT_NE(select, std::string::npos) << whole;

  // The file size limit holds for the whole process: it is lifted again before anything else
  // runs, whatever the labels answer. The write-error question answers Cancel: at once without
  // a screen, and its box is cancelled where an earlier test of the process made one.
  testsupport::ModalBoxCanceller boxes("CRITICALERROR");
  std::string traced;
  plat::EnableTrace(true);
  plat::SetTraceSink([&](std::string_view line) { traced.append(line).append("\n"); });
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = select;
  int next = -1, end = -1;
  if (setrlimit(RLIMIT_FSIZE, &limited) == 0) {
    next = twoLabels();
    end = label.printer.IO_EndPrintLabel(0);
    setrlimit(RLIMIT_FSIZE, &old);
  }
  std::signal(SIGXFSZ, oldSignal);
  plat::SetTraceSink({});
  plat::EnableTrace(false);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(Stream(), whole.substr(0, select));
  if (boxes.Screen())
    EXPECT_EQ(boxes.Cancelled(), 1);
  else
    EXPECT_NE(traced.find("Critical Error!"), std::string::npos) << traced;
  EXPECT_EQ(Start(1), 0);
  Label(600, 800);
  EXPECT_EQ(Start(1), 1);
  label.printer.IO_EndPrintLabel(0);
}

// A stopped job writes nothing more and does not report itself printed; the next job goes
// out as usual.
TEST_F(RingDriverTest, AStoppedJobWritesNothingMore) {
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  ASSERT_EQ(Function(subcode::NextBand), 1);
  Text({20, 20, 200, 60}, u"BEFORE");
  const std::string before = Stream();
  EXPECT_EQ(Function(subcode::AbortOutput), 1);
  ASSERT_EQ(Function(subcode::NextBand), 1);
  Text({20, 20, 200, 60}, u"AFTER");
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  EXPECT_EQ(Stream(), before);
  EXPECT_EQ(before.find("PRT("), std::string::npos);
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  Passes([&] { Text({20, 20, 200, 60}, u"AGAIN"); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_NE(Stream().find("PRT("), std::string::npos);
}

// A port the host keeps open takes the next job as it is (a file is not made anew), until
// the host lets it go.
TEST_F(RingDriverTest, AKeptPortServesTheNextJob) {
  EXPECT_EQ(Function(subcode::KeepPortOpen, 1), 1);
  for (const char16_t* text : {u"ONE", u"TWO"}) {
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes([&] { Text({20, 20, 200, 60}, text); });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  }
  EXPECT_EQ(Function(subcode::ReleasePort), 1);
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 2u);
  EXPECT_EQ(p.printed[1].content.fields.at(1).data, "TWO");
  // released: the next job makes the file anew
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(Printer().printed.size(), 1u);
}

// The settings folder is the one "OvMaster.ini" beside the module names, else the one of
// "OvnRoot.ini", else the module's own folder; never the current folder.
TEST(RingModule, SettingsFolderFromTheFilesBesideTheModule) {
  const std::filesystem::path built = std::filesystem::path(testsupport::BinDir()) / "DrvAutonics.d32";
  testsupport::TempFolder colours, plain;
  std::ofstream(colours.path() / "ringrgb.ini") << "[COLORTABLE]\nHEAD1COLOR=RGB(0,0,0)\nHEAD2COLOR=RGB(255,0,255)\n"
                                                   "HEAD3COLOR=RGB(0,255,255)\nHEAD4COLOR=RGB(255,255,0)\n";
  struct Case {
    const char* master;  // the folder "OvMaster.ini" names; null: no such file
    const char* root;
    bool inModuleFolder;  // the colours file beside the module
    PrnWord colour;
  };
  const std::string c = colours.path().string(), p = plain.path().string();
  const Case cases[] = {
      {c.c_str(), p.c_str(), false, 1}, {p.c_str(), c.c_str(), false, 0}, {nullptr, c.c_str(), false, 1},
      {nullptr, nullptr, true, 1},      {nullptr, nullptr, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.master ? k.master : "-") + " / " + (k.root ? k.root : "-"));
    testsupport::TempFolder module;
    std::filesystem::copy_file(built, module.path() / "DrvAutonics.d32");
    if (k.master) std::ofstream(module.path() / "OvMaster.ini") << "[Orvane]\nSetupFiles=" << k.master << "\n";
    if (k.root) std::ofstream(module.path() / "OvnRoot.ini") << "[Orvane]\nSetupFiles=" << k.root << "\n";
    if (k.inModuleFolder) std::filesystem::copy_file(colours.path() / "ringrgb.ini", module.path() / "ringrgb.ini");
    testsupport::TestPrinterLabel host;
    host.printer.SetDriverFolder(module.path());
    ASSERT_EQ(host.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1);
    const std::u16string options = u"4412PH hu4";
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(options.c_str()), subcode::DriverParameters, 0);
    EXPECT_EQ(host.printer.IO_GetPrinterName(0, subcode::ColourPrinter, 0), k.colour);
    host.printer.FreeLabelDriver(nullptr);
  }
}

TEST_F(RingDriverTest, ThePaletteIsTheHeadsOrTheFixedColours) {
  std::ofstream(settings.path() / "ringrgb.ini") << "[COLORTABLE]\nHEAD1COLOR=RGB(0,0,0)\nHEAD2COLOR=RGB(255,0,255)\n"
                                                    "HEAD3COLOR=RGB(0,255,255)\nHEAD4COLOR=RGB(255,255,0)\n";
  Options(u"4412PH hu4");
  PrnWord colours = 0;
  EXPECT_EQ(Function(subcode::Palette, reinterpret_cast<PrnWord>(&colours)), 4);
  const auto* heads = reinterpret_cast<const std::uint32_t*>(colours);
  EXPECT_EQ(heads[1], 0xFF00FFu);
  EXPECT_EQ(heads[3], 0x00FFFFu);  // yellow as 0x00BBGGRR
  Function(subcode::ColourBitmaps, 1);
  EXPECT_EQ(Function(subcode::Palette, reinterpret_cast<PrnWord>(&colours)), 16);
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(colours)[15], 0xFFFFFFu);
  Options(u"4412PH hu4 nc");
  EXPECT_EQ(Function(subcode::ColourPrinter), 0);
  Options(u"4012PL hu2");  // one head on a single-head class without BW
  EXPECT_EQ(Function(subcode::Palette, reinterpret_cast<PrnWord>(&colours)), 0);
}

}  // namespace
