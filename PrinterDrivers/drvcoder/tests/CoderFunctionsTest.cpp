// The coder driver's printer functions as the engine asks them, with the coder on a
// pseudo-terminal or a network address answering its status queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "platform/event/MessagePump.h"
#include "platform/trace/Trace.h"
#include "testsupport/PeerListener.h"
#include "testsupport/TestPaths.h"
#include "testsupport/coder/CoderLinePeer.h"

namespace {

PrnWord Word(const void* p) { return reinterpret_cast<PrnWord>(p); }

TEST_F(CoderDriverTest, AnswersFromTheTable) {
  Params(u"TT64");
  char16_t name[64] = {};
  EXPECT_EQ(label.printer.IO_GetPrinterName(Word(name), subcode::PrinterName, 64), 8);
  EXPECT_EQ(std::u16string(name), u"DRVCODER");
  struct Case {
    int subCode;
    PrnWord parameter, answer;
  } cases[] = {
      {256, 0, 0},   {7, 0, 0},    {1000, 0, 0},  {subcode::Capabilities, 0, 0xE054C},
      {subcode::SpeedSteps, 0, (32 << 8) | 2},  {subcode::DarknessSteps, 0, (13 << 8) | 2},
      {subcode::DefaultFont, 0, 100},           {subcode::OcrFont, 106, 1},
      {subcode::OcrFont, 105, 0},               {subcode::CounterDigits, 0, 7},
      {subcode::PrinterCounters, 0, 6},         {subcode::FontMultipliers, 0, 2570},
      {subcode::HasHeadPressure, 0, 6656},      {subcode::EnableFieldButtons, 0, 1},
      {subcode::QuietZones, 103, 0x070B},       {subcode::QuietZones, 119, 0x0E0E},
      {subcode::QuietZones, 101, 0},            {subcode::QuietZoneClass, 102, 0},
      {subcode::QuietZoneClass, 110, 1},        {subcode::QuietZoneClass, 108, 2},
      {subcode::SkipSpeedSteps, 0, 32},         {subcode::NativeDataMatrix, 0, 0},
      {subcode::DateSupportRule, 8, 1},         {subcode::DateSupportRule, 0, 0},
      {subcode::DateSupportRule, 1, 1},         {subcode::DateSupportRule, 9, 0},
      {subcode::DateSupportRule, 5, 0},         {subcode::Query144, 0, 1},
      {subcode::ServiceDialog, 0, 0},           {subcode::ParameterDialog, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Function(c.subCode, c.parameter), c.answer) << "sub-code " << c.subCode;
}

TEST_F(CoderDriverTest, StepsAndCoderUnitsConvert) {
  struct Case {
    const char16_t* params;
    int subCode;
    PrnWord given, answer, value;
  } cases[] = {
      {u"TT64", subcode::SetSpeed, 0, 1, 45},      // 0 counts as step 1
      {u"TT64", subcode::SetSpeed, 10, 1, 90},     {u"TT64", subcode::ReadSpeed, 90, 1, 10},
      {u"TT53", subcode::SetSpeed, 2, 1, 100},     {u"NG8", subcode::SetSpeed, 5, 1, 108},
      {u"NG8-CM", subcode::SetSpeed, 5, 1, 0},     {u"TT64", subcode::SetDarkness, 3, 1, 300},
      {u"TT53", subcode::SetDarkness, 0, 0, 1},    // model 54 keeps its value (after 0 became 1)
      {u"NX2", subcode::SetDarkness, 16, 1, 50},   {u"NX2", subcode::ReadDarkness, 50, 1, 16},
      {u"TT64", subcode::ReadDarkness, 300, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub-code " << c.subCode << " value " << c.given);
    Params(c.params);
    PrnWord block[1] = {c.given};
    EXPECT_EQ(Function(c.subCode, Word(block)), c.answer);
    EXPECT_EQ(block[0], c.value);
  }
}

TEST_F(CoderDriverTest, ACounterWithoutAStepChangesNothing) {
  Params(u"TT64");
  const PrnWord noStep[4] = {1, 0, 0, 0};
  EXPECT_EQ(Function(subcode::CounterRecord, Word(noStep)), 0);
  ASSERT_EQ(Start(), 1);
  Text({100, 200, 600, 300}, u"0042");
  label.printer.IO_EndPrintLabel(0);
  const testsupport::CoderPrinterModel m = Read(Stream());
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].dataKind, 'F');
}

TEST_F(CoderDriverTest, MenusGetTheServiceItemOnce) {
  Params(u"TT64");
  Function(subcode::ServerFunction, Word(&label));  // the texts come with the server entry
  DriverMenuValues menu;
  EXPECT_EQ(Function(subcode::AddMenu, DriverWindowWord<IDriverMenu>(&menu)), 0);
  EXPECT_EQ(Function(subcode::AddServiceMenu, DriverWindowWord<IDriverMenu>(&menu)), 0);
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].id, 250);
  EXPECT_EQ(menu.items[0].text, u"&Service");
  Function(subcode::RemoveMenu, DriverWindowWord<IDriverMenu>(&menu));
  EXPECT_TRUE(menu.items.empty());
  // the barcode menu: greyed and enabled by command
  DriverMenuValues barcodes;
  for (int id : {100, 113, 114, 119}) barcodes.Append(id, u"x");
  barcodes.Enable(119, false);
  Function(subcode::BarcodeMenu, DriverWindowWord<IDriverMenu>(&barcodes));
  EXPECT_FALSE(barcodes.Find(100)->enabled);
  EXPECT_FALSE(barcodes.Find(113)->enabled);  // the older command set
  EXPECT_FALSE(barcodes.Find(114)->enabled);
  EXPECT_TRUE(barcodes.Find(119)->enabled);
}

TEST_F(CoderDriverTest, ListsItHandsOver) {
  Params(u"NG8 V700");
  PrnWord list = 0;
  ASSERT_EQ(Function(subcode::FontSizeList, Word(&list)), 56);
  const auto* items = reinterpret_cast<const unsigned char*>(list);
  EXPECT_EQ((std::vector<int>{items[0], items[1], items[2], items[55]}), (std::vector<int>{15, 16, 4, 57}));
  PrnWord words = 0;
  ASSERT_EQ(Function(subcode::ParameterWords, Word(&words)), 1);
  const auto* const* w = reinterpret_cast<const char* const*>(words);
  EXPECT_STREQ(w[0], "__ng2-im ");
  PrnWord quantity[1] = {7};
  Params(u"NG8 DQ25");
  EXPECT_EQ(Function(subcode::Quantity, Word(quantity)), 1);
  EXPECT_EQ(quantity[0], 25);
}

TEST_F(CoderDriverTest, DateFieldsAndPreviews) {
  Params(u"NG8 V700");
  EXPECT_EQ(Function(subcode::DateField, Word(u"<<dDD/MM/YY>>")), 2);
  EXPECT_EQ(Function(subcode::DateField, Word(u"<<dNN>>")), PrnWord(-1));
  EXPECT_EQ(Function(subcode::DateField, Word(u"plain")), PrnWord(-1));
  struct Case {
    int subCode;
    PrnWord flags;
    std::u16string text, shown;
  } cases[] = {
      {subcode::VisibleData, 0, u"|Lot|L-|7|/A|4|6|0|R|", u"L-7000/A"},
      {subcode::TextRecord, 1, u"|Lot|L-|7|/A|4|6|0|R|", u"L-W000/A"},
      {subcode::VisibleData, 0, u"|a|b|c|d|e|", u"|a|b|c|d|e|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    char16_t text[kSubCodeTextBytes] = {};
    std::copy(c.text.begin(), c.text.end(), text);
    PRNIO_TEXTRECORD record;
    record.word[PRNIO_TEXTRECORD::kFontWord] = 101;
    record.word[PRNIO_TEXTRECORD::kTextWord] = Word(text);
    record.word[PRNIO_TEXTRECORD::kTextWord + 1] = c.flags;
    EXPECT_EQ(Function(c.subCode, Word(&record)), 1);
    EXPECT_EQ(std::u16string(text), c.shown);
  }
}

TEST_F(CoderComPort, WithoutRibbonChecksNothingIsAsked) {
  testsupport::CoderLinePeer coder;
  Map("COM1", coder.TerminalPath());
  Params(u"TT64 NS");
  EXPECT_EQ(Function(subcode::Alarm, Word("COM1")), PrnWord(-1));
  EXPECT_EQ(Function(subcode::RibbonLength, Word("COM1")), 0);
  EXPECT_EQ(Function(subcode::MaxRibbonLength, Word("COM1")), 0);
  EXPECT_EQ(coder.Received(), "");
}

TEST_F(CoderComPort, StatusForTheEngineFromTheCodersReply) {
  testsupport::CoderLinePeer coder;
  Map("COM1", coder.TerminalPath());
  Params(u"TT64");
  const int statuses[][2] = {{0, 0}, {3, 5}, {8, 21}, {12, 22}, {99, 1}};
  for (const auto& s : statuses) {
    SCOPED_TRACE(s[0]);
    testsupport::CoderDeviceState d = coder.Device();
    d.errorCode = s[0];
    coder.SetDevice(d);
    EXPECT_EQ(Function(subcode::Alarm, Word("COM1")), PrnWord(s[1]));
  }
  EXPECT_EQ(Function(subcode::RibbonLength, Word("COM1")), 321);    // the ribbon count
  EXPECT_EQ(Function(subcode::MaxRibbonLength, Word("COM1")), 600);  // the ribbon length
  PrnWord count[2] = {3, 0};
  Function(subcode::PortText, Word(u"COM1"));
  EXPECT_EQ(Function(subcode::ServiceOperation, Word(count)), 1);
  EXPECT_EQ(count[1], 42);
  PrnWord other[2] = {4, 0};
  EXPECT_EQ(Function(subcode::ServiceOperation, Word(other)), 0);
  EXPECT_EQ(Function(subcode::ResetRibbonLength, Word("COM1")), 1);
  const testsupport::CoderDeviceState after = coder.Device();
  EXPECT_EQ(after.ribbonLength, 450);
  EXPECT_EQ(std::count(after.queries.begin(), after.queries.end(), "ZL0450"), 1);
  EXPECT_EQ(Function(subcode::ResetRibbonLength, Word("LPT1")), 0);
  EXPECT_TRUE(after.refused.empty());
}

// A coder on a network address whose answers wait until the test lets them go.
class HeldCoder {
 public:
  // nine bytes of configuration: nothing waits for a ninth that never comes
  HeldCoder() : peer_([this](std::string_view bytes) { Arrived(bytes); }, [] {}) { device_.longForm = true; }
  std::string PortName() const { return peer_.PortName(); }
  void Release() {
    std::lock_guard lock(m_);
    released_ = true;
    if (!held_.empty()) peer_.Send(held_);
    held_.clear();
  }

 private:
  void Arrived(std::string_view bytes) {
    std::lock_guard lock(m_);
    std::string out;
    for (const auto& q : scanner_.Scan(bytes)) out += testsupport::CoderDeviceAnswer(device_, q.query, q.framed);
    if (released_)
      peer_.Send(out);
    else
      held_ += out;
  }
  std::mutex m_;
  testsupport::CoderDeviceState device_;
  testsupport::CoderQueryScanner scanner_;
  std::string held_;
  bool released_ = false;
  testsupport::PeerListener peer_;
};

TEST_F(CoderDriverTest, AJobStartedDuringAStatusExchangeIsRefused) {
  HeldCoder coder;
  Params(u"TT64");
  std::vector<std::string> lines;
  int started = -1;
  plat::SetTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  // the user starts a job while the engine waits for the coder's answer
  plat::SetMessagePump([&](unsigned waitMs) {
    if (started < 0) {
      started = Start();
      coder.Release();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(waitMs, 5u)));
  });
  const std::string port = coder.PortName();
  const PrnWord status = Function(subcode::Alarm, Word(port.c_str()));
  plat::SetMessagePump({});
  plat::SetTraceSink({});
  EXPECT_EQ(started, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Stream(), "");
  const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("The coder's service menu is open. Close it before printing.") != std::string::npos;
  });
  EXPECT_TRUE(told);
}

// The driver loaded from a folder of its own, with the settings files the test writes there.
class CoderFolder : public CoderComPort {
 protected:
  void LoadFrom(const std::filesystem::path& folder) {
    for (const char* f : {"DrvCoder.d32", "DrvCoder.atx"})
      if (!std::filesystem::exists(folder / f)) std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / f, folder / f);
    label.printer.FreeLabelDriver(nullptr);
    label.printer.SetDriverFolder(folder);
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCoder", nullptr), 1);
  }
  std::u16string ServiceItemText() {
    Function(subcode::ServerFunction, Word(&label));
    DriverMenuValues menu;
    Function(subcode::AddMenu, DriverWindowWord<IDriverMenu>(&menu));
    return menu.items.empty() ? u"" : menu.items[0].text;
  }
};

TEST_F(CoderFolder, TheServiceSettingsOverrideThePortMap) {
  struct Case {
    const char* over;
    const char* speed;
  } cases[] = {{"1", "speed 19200 baud"}, {"0", "speed 9600 baud"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    testsupport::TempFolder own;
    std::ofstream(own.path() / "CoderSvc.ini")
        << "[COM3]\r\nOverRideWinSettings=" << c.over << "\r\nSetting=19200,N,8,1\r\n";
    ASSERT_NO_FATAL_FAILURE(LoadFrom(own.path()));
    testsupport::CoderLinePeer coder;
    devices.clear();
    lines.clear();
    Map("COM3", coder.TerminalPath());
    Params(u"TT64 ND");
    const std::string port = "COM3";
    ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 1, &port), 1);
    const std::string stty = coder.SttyAll();
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(stty.find(c.speed), std::string::npos) << stty;
    EXPECT_NE(stty.find("cs8"), std::string::npos);
    EXPECT_NE(stty.find("-parenb"), std::string::npos);
    EXPECT_NE(stty.find("-cstopb"), std::string::npos);
  }
}

TEST_F(CoderFolder, TextsInTheLanguageLabelIniNamesElseEnglish) {
  testsupport::TempFolder french, shipped;
  for (const testsupport::TempFolder* f : {&french, &shipped})
    std::ofstream(f->path() / "label.ini") << "[Language]\r\nCountryDLL=FRA.LNG\r\n";
  std::ofstream(french.path() / "DrvCoder.atx")
      << "[Program]\r\nIDS_PROGRAM = DrvCoderDriver\r\n[Languages]\r\neng = English\r\nFRA = Francais\r\n"
         "[English]\r\nIDS_SERVICEMENU = \"&Service\"\r\n[Francais]\r\nIDS_SERVICEMENU = \"&Entretien\"\r\n";
  ASSERT_NO_FATAL_FAILURE(LoadFrom(french.path()));
  EXPECT_EQ(ServiceItemText(), u"&Entretien");
  ASSERT_NO_FATAL_FAILURE(LoadFrom(shipped.path()));
  EXPECT_EQ(ServiceItemText(), u"&Service");  // the shipped file has English alone
}

}  // namespace

namespace {

TEST_F(CoderDriverTest, TextsTooLongForTheirPlaceAreRefusedWhole) {
  Params(u"TT64");
  struct Case {
    int subCode;
    std::size_t length;
    PrnWord answer;
  } cases[] = {
      {subcode::AddonData, 19, 1},  {subcode::AddonData, 20, 0},  {subcode::FieldName, 199, 1},
      {subcode::FieldName, 200, 0}, {subcode::FieldMask, 260, 0}, {subcode::VariableField, 200, 0},
  };
  for (const Case& c : cases) {
    const std::u16string text(c.length, u'5');
    EXPECT_EQ(Function(c.subCode, Word(text.c_str())), c.answer) << c.subCode << " " << c.length;
  }
  // a refused add-on leaves the barcode's own data
  ASSERT_EQ(Start(), 1);
  Barcode({100, 400, 600, 600}, 103, u"4006381333931");
  label.printer.IO_EndPrintLabel(0);
  const testsupport::CoderPrinterModel m = Read(Stream());
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].data, "400638133393");
}

}  // namespace
