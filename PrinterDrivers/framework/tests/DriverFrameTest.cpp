#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "platform/module/Export.h"
#include "platform/module/Module.h"
#include "platform/trace/Trace.h"
#include "testsupport/TempFolder.h"

namespace {

struct RectCase {
  int factor;
  PrnRect in, dots, back;
};

TEST(DriverFrameUnits, RectanglesConvertPositionAndSizeSeparately) {
  const RectCase cases[] = {
      {80, {0, 0, 105, 55}, {0, 0, 84, 44}, {0, 0, 105, 55}},
      // 1.5 rounds to 2 for left, top, width and height: edges alone would give (2,2,3,3)
      {150, {1, 1, 2, 2}, {2, 2, 4, 4}, {1, 1, 2, 2}},
      {100, {-10, 5, 20, 7}, {-10, 5, 20, 7}, {-10, 5, 20, 7}},
      {300, {3, 3, 4, 4}, {9, 9, 12, 12}, {3, 3, 4, 4}},
  };
  for (const auto& c : cases) {
    PRNIO_SESSION s;
    s.factor = c.factor;
    PrnRect r = c.in;
    RectActualToPrinter(&s, &r, &r);  // in and out may be the same
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{c.dots.left, c.dots.top, c.dots.right, c.dots.bottom}))
        << c.factor;
    PrnRect back;
    RectPrinterToActual(&s, &back, &r);
    EXPECT_EQ((std::vector<int>{back.left, back.top, back.right, back.bottom}),
              (std::vector<int>{c.back.left, c.back.top, c.back.right, c.back.bottom}))
        << c.factor;
  }
  PRNIO_SESSION s;
  s.factor = 80;
  EXPECT_EQ(ActualToDots(105, &s), 84);
  EXPECT_EQ(DotsToActual(84, &s), 105);
  EXPECT_EQ(TenthsMmToPoints(254), 72);
  EXPECT_EQ(PointsToTenthsMm(72), 254);
  EXPECT_EQ(TenthsMmToPoints(35), 10);  // 9.92 rounds up
}

PrnWord Parameter(const PrinterFunctionCall& call) { return call.parameter + call.subCode; }

constexpr PrinterFunctionRow kGappedRows[] = {
    {subcode::PrinterName, FixedAnswer<7>},
    {subcode::Capabilities, Parameter},
    {subcode::Palette, BlackPalette},
    {subcode::CodePage, FixedAnswer<1252>},
};

// The table's sub-code set names the rows alone, so that a host may leave the others unasked.
TEST(DriverFrameFunctions, EachRowAnswersItsOwnSubCodeAndEveryOtherAnswersNo) {
  struct Case {
    int subCode;
    PrnWord parameter, answer;
    bool row;
  };
  const Case cases[] = {
      {subcode::PrinterName, 0, 7, true},
      {subcode::Capabilities, 40, 41, true},  // the handler sees the call's sub-code and parameter
      {subcode::CodePage, 0, 1252, true},
      {subcode::SpeedSteps, 0, 0, false},    // between two rows
      {subcode::CodePage - 1, 0, 0, false},  // just below the last row
      {subcode::CodePage + 1, 0, 0, false},  // past the last row
      {-1, 0, 0, false},
      {1 << 20, 0, 0, false},
  };
  const PrnSubCodeSet answered = AnsweredSubCodes<kGappedRows>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subCode);
    EXPECT_EQ(AnswerPrinterFunction<kGappedRows>({nullptr, c.subCode, c.parameter}), c.answer);
    const PrnWord words[2] = {c.parameter, c.subCode};
    EXPECT_EQ(TablePrinterFunction<kGappedRows>(nullptr, words), c.answer);
    EXPECT_EQ(answered.Answers(c.subCode), c.row);
  }
  // a sub-code word beyond an int has no row, even where its low half names one
  for (const PrnWord word : {(PrnWord(1) << 32) + subcode::CodePage, PrnWord(-1) << 40}) {
    const PrnWord words[2] = {0, word};
    EXPECT_EQ(TablePrinterFunction<kGappedRows>(nullptr, words), 0) << word;
  }
  EXPECT_TRUE(answered.Answers(subcode::Palette));
  const unsigned char* colours = nullptr;
  EXPECT_EQ(AnswerPrinterFunction<kGappedRows>({nullptr, subcode::Palette, ToPrnWord(&colours)}), 1);
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours[0] + colours[1] + colours[2], 0);
}

TEST(DriverFrameText, SmallTextTests) {
  EXPECT_EQ(TextContains("USB001", "USB"), 1);
  EXPECT_EQ(TextContains("LPT1", "USB"), 0);
  EXPECT_TRUE(IsDigitChar('0'));
  EXPECT_FALSE(IsDigitChar('a'));
  char text[] = "abc\xe9Z\xff";
  UpperText(text);
  EXPECT_STREQ(text, "ABC\xc9Z\x9f");
  LowerText(text);
  EXPECT_STREQ(text, "abc\xe9z\xff");
}

TEST(DriverFrameTrace, OneLineWithTheTickCount) {
  std::vector<std::string> lines;
  plat::EnableTrace(true);
  plat::SetTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  DriverTrace("job %d of %s", 3, "ship");
  DriverTrace("%s", std::string(2000, 'x').c_str());
  plat::SetTraceSink({});
  plat::EnableTrace(false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("OVdriver: ("), std::string::npos);
  EXPECT_NE(lines[0].find(") job 3 of ship"), std::string::npos);
  EXPECT_LT(lines[1].size(), 900u);  // at most 800 bytes of message
}

// The test driver module in a folder of its own.
class DriverModuleTest : public ::testing::Test {
 protected:
  void Load(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "FrameTestDriver.d32";
    std::filesystem::copy_file(OVN_FRAME_TEST_DRIVER, file, std::filesystem::copy_options::overwrite_existing);
    module_ = plat::Module::Open(file);
    ASSERT_TRUE(module_);
    prnIO_ = module_->Get<PrnIOfunctionProc>(kPrnIOfunctionName);
    ASSERT_TRUE(prnIO_);
    start_ = module_->Get<int (*)()>("DriverModuleStart");
    stop_ = module_->Get<void (*)()>("DriverModuleStop");
    ASSERT_TRUE(start_ && stop_);
  }
  void TearDown() override {
    if (stop_) stop_();
  }
  PrnWord Call(PrnWord session, int code, std::initializer_list<PrnWord> args = {}) {
    PRNIO_BLOCK block;
    block.session = session;
    block.code = code;
    int i = 0;
    for (PrnWord a : args) block.arg[i++] = a;
    return prnIO_(&block);
  }
  PrnWord OpenSession() {
    PRNIO_BLOCK block;
    block.code = PRNIO_OpenSession;
    EXPECT_EQ(prnIO_(&block), 1);
    return block.session;
  }

  testsupport::TempFolder folder_;
  std::unique_ptr<plat::Module> module_;
  PrnIOfunctionProc prnIO_ = nullptr;
  int (*start_)() = nullptr;
  void (*stop_)() = nullptr;
};

TEST_F(DriverModuleTest, DispatcherAnswersByCode) {
  Load(folder_.path());
  ASSERT_EQ(start_(), 1);
  EXPECT_EQ(start_(), 1);  // a second start does nothing more
  const PrnWord s = OpenSession();
  ASSERT_NE(s, 0);
  for (const int code : {-1, 25, PRNIO_PrinterEnumFonts + 1}) EXPECT_EQ(Call(s, code), 0) << code;  // no such code
  EXPECT_EQ(Call(s, 11), 1);
  EXPECT_EQ(Call(s, PRNIO_GetPrinterName, {0, 1000}), 1);
  EXPECT_EQ(Call(s, PRNIO_GetBarCodeWidth), 0);  // an operation the driver lacks
  PrnRect r{0, 0, 105, 55}, out{};
  EXPECT_EQ(Call(s, PRNIO_ActualToPrinter, {ToPrnWord(&out), ToPrnWord(&r)}), 1);
  EXPECT_EQ(out.right, 84);
  EXPECT_EQ(out.bottom, 44);
  EXPECT_EQ(Call(s, PRNIO_GetPrinterName, {0, 1002}), 1);  // attached once
  EXPECT_EQ(Call(s, PRNIO_CloseSession), 1);
  // its printer function is its own code, not a table: it says nothing of what it answers
  auto answered = module_->Get<const PrnSubCodeSet* (*)()>(kPrnAnsweredSubCodesName);
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered(), nullptr);
}

TEST_F(DriverModuleTest, OrdinalEntriesWorkOnTheBuiltInSession) {
  Load(folder_.path());
  auto next = module_->GetOrdinal<PrnWord (*)()>(4);
  auto name = module_->GetOrdinal<PrnWord (*)(PrnWord, PrnWord)>(40);
  auto toPrinter = module_->GetOrdinal<PrnWord (*)(PrnWord, PrnWord)>(20);
  ASSERT_TRUE(next && name && toPrinter);
  EXPECT_EQ(module_->Get<PrnWord (*)(PrnWord, PrnWord)>("GetPrinterName"), name);
  EXPECT_EQ(module_->GetOrdinal<PrnIOfunctionProc>(5), prnIO_);
  EXPECT_EQ(next(), 1);
  EXPECT_EQ(next(), 1);
  EXPECT_EQ(name(0, 1000), 2);
  PrnRect r{1, 1, 2, 2}, out{};
  EXPECT_EQ(toPrinter(ToPrnWord(&out), ToPrnWord(&r)), 1);
  EXPECT_EQ(out.right, 2);  // factor 80: 0.8 rounds to 1, plus a width of 1
  for (unsigned ordinal : kBoundOrdinals) EXPECT_TRUE(module_->Ordinal(ordinal)) << ordinal;
  EXPECT_FALSE(module_->Ordinal(35));
}

// An exception a driver lets escape stops at the module's edge: each kind of entry answers
// its failure and traces why, and the module goes on answering.
TEST_F(DriverModuleTest, AFailureInsideTheDriverIsTheEntrysFailureAnswer) {
  Load(folder_.path());
  ASSERT_EQ(start_(), 1);
  auto name = module_->Get<PrnWord (*)(PrnWord, PrnWord)>("GetPrinterName");
  auto maxWidth = module_->GetOrdinal<PrnWord (*)()>(36);
  ASSERT_TRUE(name && maxWidth);
  const PrnWord s = OpenSession();
  std::vector<std::string> lines;
  plat::SetTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  const struct {
    const char* entry;
    std::function<PrnWord()> call;
    const char* reason;
  } cases[] = {
      {"PrnIOfunction",
       [&] {
         return Call(s, PRNIO_GetPrinterName, {0, 1003});
       },
       "printer function failed"},
      {"PrnIOfunction", [&] { return Call(s, PRNIO_GetPrintMaxWidth); }, "no printable width"},
      {"GetPrinterName", [&] { return name(0, 1003); }, "printer function failed"},
      {"PRNIO_GetPrintMaxWidth", [&] { return maxWidth(); }, "no printable width"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    lines.clear();
    EXPECT_EQ(c.call(), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string(c.entry) + " failed: " + c.reason), std::string::npos) << lines[0];
  }
  plat::SetTraceSink({});
  EXPECT_EQ(Call(s, PRNIO_NextLabel), 1);
  EXPECT_EQ(name(0, 1000), 0);
  EXPECT_EQ(Call(s, PRNIO_GetPrinterName, {0, 1000}), 1);
  EXPECT_EQ(Call(s, PRNIO_CloseSession), 1);
}

TEST_F(DriverModuleTest, LoadsWithoutTheTransportModule) {
  Load(folder_.path());
  ASSERT_EQ(start_(), 1);
  EXPECT_EQ(Call(OpenSession(), PRNIO_GetPrinterName, {0, 1001}), 0);
}

TEST_F(DriverModuleTest, IncompleteTransportModuleIsNotKept) {
  // a library without the transport's entries, under the transport's name
  std::filesystem::copy_file(OVN_FRAME_TEST_DRIVER, folder_.path() / "SockHub.so");
  Load(folder_.path());
  ASSERT_EQ(start_(), 1);
  EXPECT_EQ(Call(OpenSession(), PRNIO_GetPrinterName, {0, 1001}), 0);
}

TEST(DriverFrameTransport, UnboundCallsFailRatherThanSucceed) {
  ResetSockHubEntries();
  HSOCKHUB h = nullptr;
  EXPECT_LT(SafeSockHub_ExInitClient(0, "127.0.0.1", 9100, nullptr, 0, &h, 0, 1), 0);
  EXPECT_LT(SafeSockHub_InitServer(0, 0, &h, 0), 0);
  EXPECT_LT(SafeSockHub_SendData(nullptr, "x", 1), 0);
  EXPECT_EQ(SafeSockHub_DataProcessed(nullptr), 0);
  EXPECT_FALSE(LoadSockHub(std::filesystem::temp_directory_path() / "no-such-folder"));
}

}  // namespace
