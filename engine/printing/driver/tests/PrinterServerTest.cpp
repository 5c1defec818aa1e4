#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/driver/tests/DriverHostFixture.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/host/RecordingHost.h"
#include "platform/text/Codepage.h"

namespace {

class PrinterStore : public IPrinterStore {
 public:
  bool GetSlotTexts(int index, PrinterSlotTexts& texts) const override {
    auto it = slots.find(index);
    if (it == slots.end()) return false;
    texts = it->second;
    return true;
  }
  std::map<int, PrinterSlotTexts> slots;
};

// Driver requests made from inside a driver call, as a driver makes them.
class PrinterServerTest : public DriverHostTest {
 protected:
  static constexpr int kAskSubCode = 9990;
  void SetUp() override {
    DriverHostTest::SetUp();
    Install("XYZ.d32");
    ASSERT_EQ(Load(u"xyz"), 1);
    sink().OnCall([this](const testsupport::DriverCall& c, PrnWord*) -> std::optional<PrnWord> {
      if (c.subCode != kAskSubCode) return std::nullopt;
      result_ = sink().Server(code_, parameter_);
      return 0;
    });
    sink().ClearLog();
  }
  int Serve(int code, PrnWord parameter) {
    code_ = code;
    parameter_ = parameter;
    result_ = -99;
    label.printer.IO_GetPrinterName(0, kAskSubCode, 0);
    return result_;
  }
  template <class T>
  int Serve(int code, T* parameter) {
    return Serve(code, ToPrnWord(parameter));
  }

  int code_ = 0;
  PrnWord parameter_ = 0;
  int result_ = 0;
};

TEST_F(PrinterServerTest, DayCodes) {
  char out[8];
  label.dateSettings = folder / "dates.ini";
  EXPECT_EQ(Serve(SRV_DayCodes, out), 1);
  EXPECT_STREQ(out, "ABCDEFG");
  std::ofstream(folder / "dates.ini") << "[Daycodes]\nDay3=Xyz\nday5=\nDay7=\"Q\"\n";
  EXPECT_EQ(Serve(SRV_DayCodes, out), 1);
  EXPECT_STREQ(out, "ABXDEFQ");
}

TEST_F(PrinterServerTest, PortsOfThePrintersOnADriver) {
  CWorkspace workspace;
  auto store = std::make_unique<PrinterStore>();
  store->slots[0] = {u"COM1:", u"abc", u"SPEED=3", u"first"};
  store->slots[3] = {u"LPT1:", u"DEF", u"", u"other"};
  store->slots[7] = {u"IP:10.0.0.9:9100", u"ABC", u"DPI=300", u"second"};
  store->slots[8] = {u"", u"ABC", u"", u"no port"};
  store->slots[9] = {u"USB1", u"", u"", u"no driver"};
  workspace.SetStores(std::move(store), nullptr);
  label.workspace = &workspace;

  struct Case {
    std::string names;  // as the driver writes them, each terminated
    int count;
    std::string ports;
  };
  const Case cases[] = {
      {std::string("ABC\0", 5), 2, std::string("COM1:\0IP:10.0.0.9:9100\0\0", 24)},
      {std::string("?abc\0", 6), 2, std::string("COM1:[SPEED=3]\0IP:10.0.0.9:9100[DPI=300]\0\0", 42)},
      {std::string("\0", 2), 3, std::string("COM1:\0LPT1:\0IP:10.0.0.9:9100\0\0", 30)},
      {std::string("XYZ\0DEF\0", 9), 1, std::string("LPT1:\0\0", 7)},
      {std::string("NONE\0", 6), 0, std::string("\0", 1)},
  };
  for (const auto& c : cases) {
    std::vector<char> buffer(kPrinterPortsBytes, '#');
    std::memcpy(buffer.data(), c.names.data(), c.names.size());
    EXPECT_EQ(Serve(SRV_PrinterPorts, buffer.data()), c.count) << c.names;
    EXPECT_EQ(std::string(buffer.data(), c.ports.size()), c.ports) << c.names;
  }
  // a printer-number filter lists exactly its slots
  label.printer.SetPrinterFilter({3, 8});
  std::vector<char> buffer(kPrinterPortsBytes, 0);
  EXPECT_EQ(Serve(SRV_PrinterPorts, buffer.data()), 1);
  EXPECT_EQ(std::string(buffer.data(), 7), std::string("LPT1:\0\0", 7));
  label.workspace = nullptr;
}

TEST_F(PrinterServerTest, FormatCharacters) {
  struct Case {
    char16_t data, format;
    int result;
  };
  const Case defaults[] = {{u'5', u'^', 1}, {u'a', u'^', 0}, {u'+', u'~', 1},  {u'-', u'~', 1},  {u'x', u'~', 0},
                           {u'A', u'|', 1}, {u'a', u'|', 0}, {u'a', u'\\', 1}, {u'7', u'\\', 1}, {u'-', u'\\', 0},
                           {u'#', u'_', 1}, {u'x', u'x', 1}, {u'y', u'x', 0}};
  for (const auto& c : defaults)
    EXPECT_EQ(Serve(SRV_CheckFormatChar, PrnWord(c.data) | (PrnWord(c.format) << 16)), c.result)
        << char(c.data) << " against " << char(c.format);
  EXPECT_EQ(Serve(SRV_DigitFormatChar, PrnWord(0)), u'^');

  // the workspace's own format characters
  CWorkspace workspace;
  tagINIFILE_SETUPDATA setup{};
  setup.FORMCHAR_ACCEPTALL = u'?';
  setup.FORMCHAR_ALPHANUM = u'@';
  setup.FORMCHAR_UPPERCASE = u'U';
  setup.FORMCHAR_SIGNEDDECDIGIT = u'S';
  setup.FORMCHAR_DECDIGIT = u'#';
  workspace.WS_Init(nullptr, &setup, nullptr);
  label.workspace = &workspace;
  EXPECT_EQ(Serve(SRV_CheckFormatChar, PrnWord(u'5') | (PrnWord(u'#') << 16)), 1);
  EXPECT_EQ(Serve(SRV_CheckFormatChar, PrnWord(u'5') | (PrnWord(u'^') << 16)), 0);
  EXPECT_EQ(Serve(SRV_CheckFormatChar, PrnWord(u'b') | (PrnWord(u'U') << 16)), 0);
  EXPECT_EQ(Serve(SRV_DigitFormatChar, PrnWord(0)), u'#');
  label.workspace = nullptr;
}

TEST_F(PrinterServerTest, FieldRequests) {
  label.fields = {{u"Name", u"Gr\u00FC\u00DFe"}, {u"Price", u"12 \u20AC"}};
  PRNIO_FIELDREQUEST request;
  std::memset(&request, 0x23, sizeof request);
  request.size = 400;
  request.index = 0;
  EXPECT_EQ(Serve(SRV_FieldRequest, &request), 0);
  EXPECT_EQ(request.name[0], 0x23);
  EXPECT_EQ(request.text[0], 0x23);
  request.size = kFieldRequestSize;
  request.index = 2;
  EXPECT_EQ(Serve(SRV_FieldRequest, &request), 0);
  request.index = 1;
  EXPECT_EQ(Serve(SRV_FieldRequest, &request), 1);
  EXPECT_STREQ(request.name, "Price");
  EXPECT_STREQ(request.text, "12 \x80");
}

// Code 24: the label looks the column up; the record carries the name in and out and the
// value as ANSI, each within its own size.
TEST_F(PrinterServerTest, DatabaseFieldRequests) {
  const std::vector<std::pair<std::u16string, std::u16string>> columns = {
      {u"Name", u"Gr\u00FC\u00DFe"}, {u"Price", u"12 \u20AC"}, {u"Long", std::u16string(400, u'x')}};
  std::vector<std::u16string> askedNames;
  label.databaseColumn = [&](bool byName, int number, std::u16string& name, std::u16string& value) {
    askedNames.push_back(byName ? name : u"#" + std::u16string(1, char16_t(u'0' + number)));
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (byName ? columns[i].first == name : int(i) + 1 == number) {
        name = columns[i].first;
        value = columns[i].second;
        return true;
      }
    return false;
  };
  struct Case {
    int mode, column;
    const char* name;
    int result;
    std::string nameOut, valueOut;  // "#" stands for a byte left as it was
  } cases[] = {
      {1, 0, "Price", 1, "Price", "12 \x80"},
      {1, 7, "Name", 1, "Name", "Gr\xFC\xDF" "e"},
      {0, 1, "", 1, "Name", "Gr\xFC\xDF" "e"},
      {2, 2, "", 1, "Price", "12 \x80"},  // any mode but 1 goes by the number
      {0, 3, "", 1, "Long", std::string(299, 'x')},
      {0, 4, "", 0, "#", "#"},
      {1, 0, "Nobody", 0, "Nobody", "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::to_string(c.column));
    PRNIO_DBFIELDREQUEST request;
    std::memset(&request, '#', sizeof request);
    request.mode = c.mode;
    request.column = c.column;
    if (c.mode == 1) std::strcpy(request.name, c.name);
    EXPECT_EQ(Serve(SRV_DbFieldRequest, &request), c.result);
    EXPECT_EQ(std::string(request.name, c.nameOut == "#" ? 1 : strnlen(request.name, sizeof request.name)), c.nameOut);
    EXPECT_EQ(std::string(request.value, c.valueOut == "#" ? 1 : strnlen(request.value, sizeof request.value)),
              c.valueOut);
  }
  // a name that fills its 100 bytes is read within them, not on into the value
  PRNIO_DBFIELDREQUEST request;
  std::memset(&request, 'n', sizeof request);
  request.mode = 1;
  askedNames.clear();
  EXPECT_EQ(Serve(SRV_DbFieldRequest, &request), 0);
  ASSERT_EQ(askedNames.size(), 1u);
  EXPECT_EQ(askedNames[0], std::u16string(100, u'n'));
  // without a way to the label's databases nothing is found
  label.databaseColumn = nullptr;
  EXPECT_EQ(Serve(SRV_DbFieldRequest, &request), 0);
}

TEST_F(PrinterServerTest, ChangeStampAndLabelValues) {
  label.changeStamp = 4711;
  std::uint32_t stamp = 0;
  EXPECT_EQ(Serve(SRV_ChangeStamp, &stamp), 1);
  EXPECT_EQ(stamp, 4711u);
  EXPECT_EQ(Serve(SRV_ChangeStamp, &stamp), 0);
  label.changeStamp = 4712;
  EXPECT_EQ(Serve(SRV_ChangeStamp, &stamp), 1);

  label.formatValues[0] = 3;
  label.formatValues[1] = 2;
  EXPECT_EQ(Serve(SRV_FormatValues, PrnWord(0)), 3 + (2 << 8));
  EXPECT_EQ(Serve(SRV_VariableBitmaps, PrnWord(0)), 1);
  label.variableBitmaps = 1;
  EXPECT_EQ(Serve(SRV_VariableBitmaps, PrnWord(0)), 2);
  EXPECT_EQ(Serve(SRV_FormatWord17, PrnWord(0)), 1);
  label.formatWord17 = 1;
  EXPECT_EQ(Serve(SRV_FormatWord17, PrnWord(0)), 0);
  EXPECT_EQ(Serve(SRV_SetModified, PrnWord(0)), 1);
  EXPECT_EQ(label.modifiedCalls, 1);
  for (int code : {26, 27, 34, 100, -1}) EXPECT_EQ(Serve(code, PrnWord(0)), 0) << code;
}

// The job's printer stops taking bytes and takes them again: the slot the label had when
// it stopped is marked until then, also when the label moved to another slot meanwhile;
// a second word of the same kind changes nothing.
TEST_F(PrinterServerTest, APrinterThatStopsReadingMarksItsSlotUntilItReadsAgain) {
  CWorkspace workspace;
  label.workspace = &workspace;
  label.slot = 3;
  EXPECT_EQ(Serve(SRV_PrinterNotReading, PrnWord(1)), 1);
  EXPECT_EQ(Serve(SRV_PrinterNotReading, PrnWord(1)), 1);
  EXPECT_TRUE(workspace.PrinterNotReading(3));
  EXPECT_FALSE(workspace.PrinterNotReading(4));
  label.slot = 4;
  EXPECT_EQ(Serve(SRV_PrinterNotReading, PrnWord(0)), 1);
  EXPECT_FALSE(workspace.PrinterNotReading(3));
  EXPECT_FALSE(workspace.PrinterNotReading(4));
  EXPECT_EQ(Serve(SRV_PrinterNotReading, PrnWord(0)), 1);
  EXPECT_EQ(Serve(SRV_PrinterNotReading, PrnWord(1)), 1);
  EXPECT_TRUE(workspace.PrinterNotReading(4));
  EXPECT_EQ(Serve(SRV_PrinterNotReading, PrnWord(0)), 1);
  EXPECT_FALSE(workspace.PrinterNotReading(4));
  label.workspace = nullptr;
}

TEST_F(PrinterServerTest, ExpandedTextsAndDates) {
  label.expand = [](char16_t* text, int capacity, tagLABEL_PRINTER& state) {
    std::u16string s(text);
    std::size_t at = s.find(u"<<d>>");
    if (at == std::u16string::npos) return 0;
    s.replace(at, 5, u"17.12.26");
    std::u16string out = s.substr(0, std::size_t(capacity - 1));
    std::copy(out.begin(), out.end(), text);
    text[out.size()] = 0;
    state.year = 2026;
    state.month = 12;
    state.day = 17;
    state.dayOfWeek = 4;
    state.hour = 1;
    state.minute = 2;
    state.second = 3;
    return 1;
  };
  char text[301] = "Day <<d>>!";
  EXPECT_EQ(Serve(SRV_ExpandText, text), 1);
  EXPECT_STREQ(text, "Day 17.12.26!");
  // a text without one comes back byte for byte, and nothing past its end is touched
  char plainText[301] = "ORV-4711 {~}";
  plainText[20] = 'x';
  EXPECT_EQ(Serve(SRV_ExpandText, plainText), 1);
  EXPECT_STREQ(plainText, "ORV-4711 {~}");
  EXPECT_EQ(plainText[20], 'x');
  char latin[301] = "Gr\xFC\xDF <<d>>";
  EXPECT_EQ(Serve(SRV_ExpandText, latin), 1);
  EXPECT_STREQ(latin, "Gr\xFC\xDF 17.12.26");

  char format[] = "<<d>>";
  EXPECT_EQ(Serve(SRV_DateTimeText, format), 1);
  auto calls = sink().Calls();
  ASSERT_FALSE(calls.empty());
  const auto& date = calls.back();
  ASSERT_EQ(date.subCode, subcode::DateTime);
  TIMEDATE_struc sent;
  std::memcpy(&sent, date.record.data(), sizeof sent);
  EXPECT_EQ(sent.year, 2026);
  EXPECT_EQ(sent.month, 12);
  EXPECT_EQ(sent.day, 17);
  EXPECT_EQ(sent.dayOfWeek, 4);
  EXPECT_EQ(sent.second, 3);
  char plain[] = "no date";
  EXPECT_EQ(Serve(SRV_DateTimeText, plain), 0);
}

TEST_F(PrinterServerTest, PrintErrorsReachTheHostOrTheView) {
  testsupport::RecordingHost guiHost, appHost;
  CGuiIf gui(testsupport::RecordingHost::Function(), guiHost.UserValue());
  CAppIf app(nullptr, nullptr, testsupport::RecordingHost::Function(), appHost.UserValue());
  label.gui = &gui;
  label.app = &app;
  EXPECT_EQ(Serve(SRV_PrintError, PrnWord(1)), 1);
  EXPECT_EQ(label.stopMark, 1);
  EXPECT_EQ(guiHost.Codes(), std::vector<int>{20});
  EXPECT_TRUE(appHost.Codes().empty());
  EXPECT_EQ(Serve(SRV_ClearStop, PrnWord(0)), 1);
  EXPECT_EQ(label.stopMark, 0);

  label.hostReportsErrors = true;
  EXPECT_EQ(Serve(SRV_PrintError, PrnWord(0)), 1);
  ASSERT_EQ(appHost.Codes(), std::vector<int>{103});
  EXPECT_EQ(appHost.Calls()[0].words[0], reinterpret_cast<HostWord>(&label.printer));
  EXPECT_EQ(label.stopMark, 0);
  label.gui = nullptr;
  label.app = nullptr;
}

TEST_F(PrinterServerTest, BarcodeLengthFromTheLabel) {
  tagBCLENGTH request{};
  request.type = 7;
  request.moduleWidth = 3;
  request.option1 = 1;
  request.option2 = 2;
  request.data = "AB\xE9";
  request.value = 99;
  EXPECT_EQ(Serve(SRV_BarcodeLength, &request), 9);
  EXPECT_EQ(label.lengthAsked, (std::vector<int>{7, 3, 99, 1, 2}));
  EXPECT_EQ(label.lengthData, u"AB\u00E9");
}

TEST_F(PrinterServerTest, BarcodeStrings) {
  char gs1[201] = "0109501101530003";
  EXPECT_EQ(Serve(SRV_Ean128Readable, gs1), 1);
  EXPECT_STREQ(gs1, "(01)09501101530003");
  char code93[301] = "AB";
  EXPECT_EQ(Serve(SRV_Code93, code93), 1);
  EXPECT_EQ(static_cast<unsigned char>(code93[0]), 132);
}

TEST_F(PrinterServerTest, Gs1BarcodeDrawnForTheDriverReadsBack) {
  testsupport::DcImage image(720, 160);
  RECT box{20, 20, 580, 120};
  std::string data =
      "0109501101530003\xAA"
      "10AB1";
  tagBARCODEINFO info{};
  info.dc = reinterpret_cast<PrnWord>(image.dc());
  info.rect = &box;
  info.type = 'x';
  info.ratio = 30;
  info.height = 90;
  info.data = data.c_str();
  info.colour = 0xFFFFFF;  // replaced by the pending colour: black
  label.barcode.quietEnabled = 1;
  label.barcode.quietValue = 150;
  label.barcode.prefix = u"XYZ";
  EXPECT_EQ(Serve(SRV_DrawBarcode, &info), 1);
  // the driver was asked for its quiet zones first
  auto calls = sink().Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[1].subCode, subcode::QuietZones);
  EXPECT_EQ(calls[1].args[0], 'q');

  testsupport::ZxingOptions options;
  options.formats = "Code128";
  auto grey = image.Grey();
  auto read = testsupport::ReadWithZxing(grey, options);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.symbologyId, "]C1");
  EXPECT_EQ(read.text,
            "0109501101530003\x1D"
            "10AB1");

  info.type = 'k';  // no such type letter
  EXPECT_EQ(Serve(SRV_DrawBarcode, &info), 0);
}

}  // namespace

namespace {

TEST_F(PrinterServerTest, DriverLanguageTexts) {
  CWorkspace workspace;
  label.workspace = &workspace;
  static const tagTEXTTABLE ids[] = {{1000, "IDS_HELLO"}, {1001, "IDS_BYE"}, {-1, nullptr}};
  folder.Write("XyzDeu.lng", "[Texts]\r\nIDS_HELLO = \"Gr\xC3\xBC\xC3\x9F Gott\"\r\n");
  tagDRIVER_LANGUAGE_PARAMETERS request{};
  std::strcpy(request.name, "Xyz");
  request.table = const_cast<tagTEXTTABLE*>(ids);

  // without a three-letter language code of the workspace nothing opens
  EXPECT_EQ(Serve(SRV_DriverLanguage, &request), 1);
  EXPECT_EQ(request.result, 0);

  testsupport::TempFolder engineTexts;
  engineTexts.Write("OvnDeu.lng", "[Texts]\r\nIDS_PROGRAM = Orvane\r\n");
  ASSERT_EQ(workspace.Language().LoadLanguage(plat::Utf8ToUtf16((engineTexts / "OvnDeu.lng").string()).c_str()), 1);
  EXPECT_EQ(Serve(SRV_DriverLanguage, &request), 1);
  EXPECT_EQ(request.result, 1);

  char16_t text[32] = {};
  request.operation = 2;
  request.textId = 1000;
  request.size = 32;
  request.buffer = text;
  EXPECT_EQ(Serve(SRV_DriverLanguage, &request), 1);
  EXPECT_EQ(request.result, 1);
  EXPECT_EQ(std::u16string(text), u"Gr\u00FC\u00DF Gott");
  request.textId = 1001;
  EXPECT_EQ(Serve(SRV_DriverLanguage, &request), 1);
  EXPECT_EQ(request.result, 0);

  request.operation = 1;
  EXPECT_EQ(Serve(SRV_DriverLanguage, &request), 1);
  EXPECT_EQ(request.result, 1);
  EXPECT_EQ(Serve(SRV_DriverLanguage, &request), 1);
  EXPECT_EQ(request.result, 0);
  request.operation = 2;
  EXPECT_EQ(Serve(SRV_DriverLanguage, &request), 1);
  EXPECT_EQ(request.result, 0);
  request.operation = 3;
  EXPECT_EQ(Serve(SRV_DriverLanguage, &request), 0);
  label.workspace = nullptr;
}

}  // namespace
