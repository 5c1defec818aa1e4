#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/printing/driver/DriverLookup.h"
#include "engine/printing/driver/tests/DriverHostFixture.h"
#include "platform/text/Codepage.h"
#include "testsupport/host/RecordingHost.h"

namespace {

using Trail = std::vector<std::string>;

struct LookupCase {
  std::vector<std::string> files;
  const char16_t* name;
  std::string loads;  // empty: the load fails
};

TEST_F(DriverHostTest, FindsTheDriverFileForAName) {
  const LookupCase cases[] = {
      {{"LXYZ.d32", "XYZ.d32"}, u"xyz", "LXYZ.d32"},
      {{"XYZ.d32"}, u"xyz", "XYZ.d32"},
      {{"XYZ.d32"}, u"lxyz", ""},
      {{"LXYZ.d32", "XYZ.d32"}, u"lxyz", "LXYZ.d32"},
      {{"LXYZ.d32"}, u"LXYZ.D32", "LXYZ.d32"},
      {{"DRVESCLABEL.d32"}, u"P8400", "DRVESCLABEL.d32"},
      {{"DRVESCLABEL.d32"}, u"p4600.d32", "DRVESCLABEL.d32"},
      {{"lxyz.D32"}, u"XYZ", "lxyz.D32"},
      {{"xyz.d32"}, u"Xyz.dll", "xyz.d32"},
      {{"LXYZ.d32", "lxyz.d32"}, u"xyz", "LXYZ.d32"},
      {{"XYZ.d32"}, u"../XYZ", ""},
      {{"XYZ.d32"}, u"sub/XYZ", ""},
      {{"XYZ.d32"}, u"C:\\Drivers\\xyz.d32", ""},
      {{"XYZ.d32"}, u"..", ""},
      {{"XYZ.d32"}, u"", ""},
  };
  for (const auto& c : cases) {
    testsupport::TempFolder own;
    label.printer.FreeLabelDriver(nullptr);
    label.printer.SetDriverFolder(own.path());
    for (const auto& f : c.files) std::filesystem::copy_file(testsupport::FakeDriverPlugin(), own / f);
    sink().ClearLog();
    int ok = Load(c.name);
    std::string name = plat::Utf16ToUtf8(c.name);
    EXPECT_EQ(ok, c.loads.empty() ? 0 : 1) << name;
    EXPECT_EQ(LoadedModule(), c.loads) << name;
    if (c.loads.empty()) {
      EXPECT_EQ(label.state.driverError, 1) << name;
      EXPECT_FALSE(label.printer.LastError().empty()) << name;
    }
  }
}

TEST_F(DriverHostTest, NameHelpers) {
  std::u16string out, name = u"xyz";
  EXPECT_EQ(drvhost::MakeNewDriverName(out, name), 1);
  EXPECT_EQ(name, u"XYZ");
  EXPECT_EQ(out, u"LXYZ");
  name = u"lxyz";
  EXPECT_EQ(drvhost::MakeNewDriverName(out, name), 0);
  EXPECT_EQ(out, u"LXYZ");
  EXPECT_EQ(drvhost::MatchingDriverName(u"zebra12 x", u"ZEBRA12"), 1);
  EXPECT_EQ(drvhost::MatchingDriverName(u"zeb x", u"ZEB"), 1);
  EXPECT_EQ(drvhost::MatchingDriverName(u"zebra", u"ZEBRB"), 0);
}

TEST_F(DriverHostTest, LoadSendsTheStartUpInOrder) {
  Install("XYZ.d32");
  testsupport::RecordingHost host;
  label.gui = new CGuiIf(testsupport::RecordingHost::Function(), host.UserValue());
  int menu = 0;
  ASSERT_EQ(Load(u"xyz", &menu), 1);
  EXPECT_EQ(sink().Trail(), (Trail{"c0", "254", "6", "221", "158", "212", "227", "218", "227"}));
  EXPECT_EQ(host.Codes(), std::vector<int>{25});
  EXPECT_EQ(label.printer.DriverLoaded(), 1);
  EXPECT_EQ(label.state.driverError, 0);
  EXPECT_EQ(label.state.driverWindow, 0);

  // what the driver was handed: the server function and the entry with this printer
  auto calls = sink().Calls();
  EXPECT_EQ(calls[2].args[0], reinterpret_cast<PrnWord>(&CPrinter::pServer));
  PRNIO_SERVERENTRY entry;
  std::memcpy(&entry, calls[3].record.data(), sizeof entry);
  EXPECT_EQ(entry.serverEx, &CPrinter::pServerEx);
  EXPECT_EQ(entry.object, reinterpret_cast<PrnWord>(&label.printer));
  EXPECT_EQ(calls[4].args[0], reinterpret_cast<PrnWord>(&menu));
  EXPECT_EQ(calls[5].args[0], 0);

  sink().ClearLog();
  label.printer.FreeLabelDriver(&menu);
  EXPECT_EQ(sink().Trail(), (Trail{"160", "255", "c1"}));
  EXPECT_EQ(label.printer.DriverLoaded(), 0);
  delete label.gui;
  label.gui = nullptr;
}

TEST_F(DriverHostTest, DriverWindowIsAttachedWhen218Answers) {
  Install("XYZ.d32");
  sink().Answer(subcode::OwnWindow, 1);
  sink().Answer(subcode::CodePage, 1250);
  int window = 0;
  label.viewWindow = &window;
  ASSERT_EQ(Load(u"XYZ"), 1);
  EXPECT_EQ(sink().Trail(), (Trail{"c0", "254", "6", "221", "212", "227", "218", "220", "227"}));
  PRNIO_WINDOWREQUEST request;
  std::memcpy(&request, sink().Calls()[7].record.data(), sizeof request);
  EXPECT_EQ(request.action, WINREQ_Attach);
  EXPECT_EQ(request.value, reinterpret_cast<PrnWord>(&window));
  EXPECT_EQ(label.state.driverWindow, 1);
  EXPECT_EQ(label.state.codePage, 1250u);
}

TEST_F(DriverHostTest, SameFileTwiceStartsOnce) {
  Install("XYZ.d32");
  ASSERT_EQ(Load(u"xyz"), 1);
  sink().ClearLog();
  ASSERT_EQ(Load(u"XYZ.d32"), 1);
  EXPECT_EQ(sink().Trail(), (Trail{"218", "227"}));
}

TEST_F(DriverHostTest, RefusingDriverIsUnloadedAndNothingComesBack) {
  Install("AAA.d32");
  Install("BBB.d32");
  ASSERT_EQ(Load(u"AAA"), 1);
  sink().ClearLog();
  sink().OnCall([](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
    if (call.module == "BBB.d32" && call.subCode == subcode::StartUp) return -1;
    return std::nullopt;
  });
  EXPECT_EQ(Load(u"BBB"), 0);
  auto calls = sink().Calls();
  Trail trail;
  for (const auto& c : calls)
    trail.push_back(c.module + ":" + (c.code == 30 ? std::to_string(c.subCode) : "c" + std::to_string(c.code)));
  EXPECT_EQ(trail, (Trail{"AAA.d32:255", "AAA.d32:c1", "BBB.d32:c0", "BBB.d32:254", "BBB.d32:255", "BBB.d32:c1"}));
  EXPECT_EQ(label.printer.DriverLoaded(), 0);
  EXPECT_EQ(label.state.driverError, 1);
  EXPECT_EQ(label.state.startUpAnswer, -1);
}

TEST_F(DriverHostTest, OrdinalOnlyDriverIsServedThroughItsEntries) {
  Install("ORD.d32", true);
  ASSERT_EQ(Load(u"ord"), 1);
  EXPECT_EQ(sink().Trail(), (Trail{"254", "6", "221", "212", "227", "218", "227"}));
  EXPECT_EQ(label.printer.DriverLoaded(), 1);
  sink().ClearLog();
  RECT box{1, 2, 300, 400};
  sink().AnswerCode(PRNIO_pRectangle, 7);
  EXPECT_EQ(label.printer.IO_pRectangle(&box, 3, 0x8001), 7);
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 0);
  auto calls = sink().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].ordinal);
  EXPECT_EQ(calls[0].code, PRNIO_pRectangle);
  EXPECT_EQ(calls[0].args[1], 3);
  EXPECT_EQ(calls[0].args[2], 0x8001);
  EXPECT_EQ(calls[1].code, PRNIO_GetPrintMaxWidth);
  sink().ClearLog();
  label.printer.FreeLabelDriver(nullptr);
  EXPECT_EQ(sink().Trail(), Trail{"255"});
  EXPECT_EQ(label.printer.DriverLoaded(), 0);
}

TEST_F(DriverHostTest, CodesTheInterfaceLacksAreNotSent) {
  Install("XYZ.d32");
  ASSERT_EQ(Load(u"xyz"), 1);
  sink().ClearLog();
  EXPECT_EQ(label.printer.CallDriver(5, 1, 2), 0);
  EXPECT_EQ(label.printer.CallDriver(25), 0);
  EXPECT_TRUE(sink().Calls().empty());
}

// A driver that says which sub-codes it answers hears those alone; the others answer 0 as
// it would have, through the same conversions and the same answer cache.
TEST_F(DriverHostTest, SubCodesADriverSaysItLeavesAloneAreAnsweredWithoutIt) {
  Install("AAA.d32");
  Install("BBB.d32");
  sink().SayAnswered({subcode::Capabilities, subcode::NextBand, subcode::FieldName});
  ASSERT_EQ(Load(u"AAA"), 1);
  for (int sub : {subcode::Capabilities, subcode::NextBand, subcode::FieldName, subcode::LargestGroup,
                  subcode::BitmapName})
    sink().Answer(sub, 5);
  char16_t name[] = u"Price";
  struct Case {
    int subCode;
    PrnWord parameter;
    PrnWord answer;
    bool heard;
  };
  const Case cases[] = {
      {subcode::NextBand, 0, 5, true},
      {subcode::NextBand, 0, 5, true},  // asked again, heard again
      {subcode::Capabilities, 0, 5, true},
      {subcode::Capabilities, 0, 5, false},  // kept for the job, as from any driver
      {subcode::FieldName, ToPrnWord(name), 5, true},
      {subcode::LargestGroup, 0, 0, false},
      {subcode::BitmapName, ToPrnWord(name), 0, false},
      {subcode::NextBand + 1, 0, 0, false},
      {5000, 0, 0, false},
      {-1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subCode);
    sink().ClearLog();
    EXPECT_EQ(label.printer.IO_GetPrinterName(c.parameter, c.subCode, 0), c.answer);
    const auto calls = sink().Calls();
    ASSERT_EQ(calls.size(), c.heard ? 1u : 0u);
    if (c.heard) {
      EXPECT_EQ(calls[0].subCode, c.subCode);
    }
  }
  sink().ClearLog();
  label.printer.IO_GetPrinterName(ToPrnWord(name), subcode::FieldName, 0);
  ASSERT_EQ(sink().Calls().size(), 1u);
  EXPECT_EQ(sink().Calls()[0].text, "Price");

  // a driver that says nothing is asked everything
  label.printer.FreeLabelDriver(nullptr);
  sink().SayAnswered({});
  ASSERT_EQ(Load(u"BBB"), 1);
  sink().ClearLog();
  EXPECT_EQ(label.printer.IO_GetPrinterName(0, subcode::LargestGroup, 0), 5);
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(name), subcode::BitmapName, 0), 5);
  EXPECT_EQ(sink().Calls().size(), 2u);
}

TEST_F(DriverHostTest, FileOthersMayWriteIsRefused) {
  auto file = Install("XYZ.d32");
  std::filesystem::permissions(file, std::filesystem::perms(0757));
  EXPECT_EQ(Load(u"xyz"), 0);
  EXPECT_TRUE(sink().Calls().empty());
  EXPECT_NE(label.printer.LastError().find("written by any user"), std::string::npos);
}

TEST_F(DriverHostTest, AnswerCacheByDriver) {
  Install("AAA.d32");
  Install("BBB.d32");
  ASSERT_EQ(Load(u"AAA"), 1);
  auto count = [&](int sub) {
    int n = 0;
    for (const auto& c : sink().Calls()) n += c.code == 30 && c.subCode == sub;
    return n;
  };
  sink().ClearLog();
  sink().Answer(subcode::Capabilities, prncap::kItf);
  EXPECT_EQ(label.printer.IO_GetPrinterName(0, subcode::Capabilities, 0), 0x2000);
  EXPECT_EQ(label.printer.IO_GetPrinterName(0, subcode::Capabilities, 0), 0x2000);
  EXPECT_EQ(count(1), 1);
  char16_t parameters[] = u"SPEED=3";
  label.printer.IO_GetPrinterName(ToPrnWord(parameters), subcode::DriverParameters, 0);
  EXPECT_EQ(label.printer.IO_GetPrinterName(0, subcode::Capabilities, 0), 0x2000);
  EXPECT_EQ(count(1), 2);
  // the same parameters again (each pass of a series sends them) reach the driver and keep
  // its answers; other parameters do not
  const std::uint64_t stamp = label.printer.DriverStamp();
  label.printer.IO_GetPrinterName(ToPrnWord(parameters), subcode::DriverParameters, 0);
  EXPECT_EQ(count(30), 2);
  EXPECT_EQ(label.printer.IO_GetPrinterName(0, subcode::Capabilities, 0), 0x2000);
  EXPECT_EQ(count(1), 2);
  EXPECT_EQ(label.printer.DriverStamp(), stamp);
  char16_t other[] = u"SPEED=4";
  label.printer.IO_GetPrinterName(ToPrnWord(other), subcode::DriverParameters, 0);
  label.printer.IO_GetPrinterName(0, subcode::Capabilities, 0);
  EXPECT_EQ(count(1), 3);
  EXPECT_NE(label.printer.DriverStamp(), stamp);

  for (PrnWord side : {0, 1, 1}) label.printer.IO_GetPrinterName(side, subcode::PageSide, 0);
  EXPECT_EQ(count(172), 2);
  for (PrnWord font : {3, 3, 7}) label.printer.IO_GetPrinterName(font, subcode::SmallestSpacing, 0);
  EXPECT_EQ(count(78), 2);

  // a new driver is not judged by the old one's answers, nor a driver loaded again, also
  // when given the parameters the last one had
  sink().ClearLog();
  ASSERT_EQ(Load(u"BBB"), 1);
  label.printer.IO_GetPrinterName(0, subcode::Capabilities, 0);
  EXPECT_EQ(count(1), 1);
  label.printer.FreeLabelDriver(nullptr);
  ASSERT_EQ(Load(u"BBB"), 1);
  sink().ClearLog();
  label.printer.IO_GetPrinterName(ToPrnWord(other), subcode::DriverParameters, 0);
  label.printer.IO_GetPrinterName(0, subcode::Capabilities, 0);
  EXPECT_EQ(count(1), 1);
}

// The TrueType font check is asked about six times a label with the same face: the driver
// hears it again only when another face (or other values), a text to print or a new job
// came between, since the face it answered for stays current in it.
TEST_F(DriverHostTest, TrueTypeCheckKeptWhileTheSameFaceIsAsked) {
  Install("AAA.d32");
  ASSERT_EQ(Load(u"AAA"), 1);
  sink().Answer(subcode::TrueTypeFont, 1);
  // each face followed by the three values the check reads after its terminator
  char16_t face[] = u"ARIAL\0\x01\x02\x03";
  char16_t otherStyle[] = u"ARIAL\0\x01\x07\x03";
  char16_t other[] = u"DEJAVU SANS\0\x01\x02\x03";
  auto heard = [&] {
    int n = 0;
    for (const auto& c : sink().Calls()) n += c.code == 30 && c.subCode == subcode::TrueTypeFont;
    return n;
  };
  char16_t parameters[] = u"SPEED=5";
  struct Step {
    const char* what;
    std::function<void()> before;
    char16_t* asked;
    int heardAfter;
  };
  const std::vector<Step> steps = {
      {"first", nullptr, face, 1},
      {"again", nullptr, face, 1},
      {"again", nullptr, face, 1},
      {"other values", nullptr, otherStyle, 2},
      {"back", nullptr, face, 3},
      {"other face", nullptr, other, 4},
      {"back", nullptr, face, 5},
      {"null question between", [&] { label.printer.IO_GetPrinterName(0, subcode::TrueTypeFont, 0); }, face, 7},
      {"again", nullptr, face, 7},
      {"a text printed between",
       [&] {
         RECT box{0, 0, 10, 10};
         label.printer.IO_pText(&box, u"TT", 0, 0, 0, 0, 0, 0, 0, 0);
       },
       face, 8},
      {"again", nullptr, face, 8},
      {"new job", [&] { label.printer.IO_StartPrintLabel(u"COM1:", nullptr, 1, 100, 100, 0, 0, 0, 0); }, face, 9},
      {"again", nullptr, face, 9},
      {"new parameters",
       [&] { label.printer.IO_GetPrinterName(ToPrnWord(parameters), subcode::DriverParameters, 0); }, face, 10},
  };
  sink().ClearLog();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.before) s.before();
    EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(s.asked), subcode::TrueTypeFont, 9), 1);
    EXPECT_EQ(heard(), s.heardAfter);
  }
  // what the driver read: the face, then the three values
  const auto calls = sink().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().text, std::string("ARIAL\0\x01\x02\x03", 9));
}

TEST_F(DriverHostTest, ServerOnlyInsideADriverCallOnItsThread) {
  Install("XYZ.d32");
  ASSERT_EQ(Load(u"xyz"), 1);
  label.changeStamp = 77;
  std::uint32_t stamp = 0;
  // outside a driver call
  EXPECT_EQ(CPrinter::pServer(SRV_ChangeStamp, ToPrnWord(&stamp)), 0);
  EXPECT_EQ(CPrinter::pServerEx(SRV_ChangeStamp, ToPrnWord(&stamp), 0), 0);
  int bogus = 0;
  EXPECT_EQ(CPrinter::pServerEx(SRV_ChangeStamp, ToPrnWord(&stamp), ToPrnWord(&bogus)), 0);

  int inside = -1, fromThread = -1;
  PrnServerProc server = sink().ServerFunction();
  ASSERT_NE(server, nullptr);
  sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
    if (call.subCode != 9999) return std::nullopt;
    inside = server(SRV_ChangeStamp, ToPrnWord(&stamp));
    std::thread([&] { fromThread = server(SRV_ChangeStamp, ToPrnWord(&stamp)); }).join();
    return 0;
  });
  label.printer.IO_GetPrinterName(0, 9999, 0);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(stamp, 77u);
  EXPECT_EQ(fromThread, 0);
}

TEST_F(DriverHostTest, RecordsArriveIntact) {
  Install("XYZ.d32");
  ASSERT_EQ(Load(u"xyz"), 1);
  sink().ClearLog();
  RECT box{-5, 10, 123456, 654321};
  auto* bitmap = reinterpret_cast<void*>(PrnWord(0x7FFF12345678));
  label.printer.IO_pRectangle(&box, 4, 0xFFFF);
  label.printer.IO_pBitBlt(-3, 70000, bitmap);
  label.printer.IO_pBitBltRect(&box, bitmap);
  tagPRINTERINFO info{};
  info.rows = 2;
  info.columns = 3;
  info.horizontalPitch = 812;
  info.tag = kPrinterInfoTag;
  info.quantity = 99;
  label.printer.IO_GetPrinterName(ToPrnWord(&info), subcode::SetupPrinterInfo, 0);

  auto calls = sink().Calls();
  ASSERT_EQ(calls.size(), 4u);
  ASSERT_EQ(calls[0].record.size(), sizeof(RECT));
  EXPECT_EQ(std::memcmp(calls[0].record.data(), &box, sizeof box), 0);
  EXPECT_EQ(calls[0].args[2], 0xFFFF);
  EXPECT_EQ(calls[1].args[0], -3);
  EXPECT_EQ(calls[1].args[1], 70000);
  EXPECT_EQ(calls[1].args[2], reinterpret_cast<PrnWord>(bitmap));
  EXPECT_EQ(calls[2].args[0], reinterpret_cast<PrnWord>(&box));
  EXPECT_EQ(calls[2].args[2], reinterpret_cast<PrnWord>(bitmap));
  ASSERT_EQ(calls[3].record.size(), sizeof info);
  EXPECT_EQ(std::memcmp(calls[3].record.data(), &info, sizeof info), 0);
}

}  // namespace
