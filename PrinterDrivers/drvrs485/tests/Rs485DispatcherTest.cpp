// The labeller's answers to the engine's printer functions, asked through the engine's
// driver host: the preset geometry, the capability words, the menus it greys, the RFID tag
// sizes, the settings suggestions and the questions it answers without the labeller.
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/drvrs485/tests/Rs485PortExports.h"
#include "PrinterDrivers/framework/tests/ModalDialogReader.h"
#include <QListWidget>
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"

namespace rs485dispatchertest {

class Rs485DispatcherTest : public Rs485DriverTest {
 public:
  // A fresh driver: the answers the engine keeps once are asked again.
  void Reload() {
    label.printer.FreeLabelDriver(nullptr);
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvRs485", nullptr), 1);
  }
  static std::vector<int> Greyed(const DriverMenuValues& menu) {
    std::vector<int> ids;
    for (const DriverMenuValues::Item& i : menu.items)
      if (!i.separator && !i.enabled) ids.push_back(i.id);
    return ids;
  }
};

TEST_F(Rs485DispatcherTest, BeforeAnySettingsLineTheGeometryIsPreset) {
  char16_t name[64] = {};
  EXPECT_EQ(label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(name), subcode::PrinterName, 64), 8);
  EXPECT_EQ(std::u16string(name), u"DRVRS485");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 832);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 2872);  // model F's 359 mm
  // a settings line's model sets it as the model says
  Setup(u"nd D");
  EXPECT_EQ(label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(name), subcode::PrinterName, 64), 8);
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 384);
}

TEST_F(Rs485DispatcherTest, FixedAndSettingAnswers) {
  struct Case {
    const char16_t* settings;
    int subCode;
    PrnWord parameter, answer;
  } cases[] = {
      {u"nd F ed", subcode::Capabilities, 0, 0xA05C7},
      {u"nd F", subcode::Capabilities, 0, 0xA04C7},
      {u"nd F", subcode::Capabilities2, 0, 0x40004000},
      {u"nd F", subcode::SpeedSteps, 0, 2305},
      {u"nd F", subcode::DefaultFont, 0, 106},
      {u"nd F", subcode::ScalableFont, 106, 1},
      {u"nd F", subcode::ScalableFont, 102, 0},
      {u"nd F", subcode::CounterDigits, 0, 10},
      {u"nd F", subcode::LargestWidth, 0, 1040},  // 832 dots at 8 dots/mm, in 0.1 mm
      {u"nd F", subcode::ScreenResolution, 0, 203},
      {u"nd F rf", subcode::RfidSupport, 0, 1},
      {u"nd F", subcode::RfidSupport, 0, 0},
      {u"nd F rf", subcode::RfidBlockSize, 2, 4},
      {u"nd F rf", subcode::RfidBlockSize, 4, 8},
      {u"nd F rf", subcode::RfidBlockSize, 0, 32},
      {u"nd F", subcode::RfidBlockSize, 2, 0},
      {u"nd F rf", subcode::RfidLimits, 3, 0xF0003},
      {u"nd F mm", subcode::NativeDataMatrix, 0, 1},
      {u"nd F", subcode::NativeDataMatrix, 0, 0},
      {u"nd F", subcode::DateFieldValues, PrnWord(std::int32_t(-1)), 1},
      {u"nd F", subcode::TrueTypeFont, 0, 0},
      // values kept for the engine, and sub-codes without a row
      {u"nd F", subcode::Query38, 0x12340056, 0},
      {u"nd F", subcode::Rotation, 2, 1},
      {u"nd F", subcode::RibbonSaverSwitch, 1, 0},
      {u"nd F", subcode::RibbonSaverZones, 7, 1},
      {u"nd F", subcode::BitmapPalette, 7, 0},
      {u"nd F", 184, 1, 0},
      {u"nd F", subcode::MaxRibbonLength, 0, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.subCode);
    Reload();
    Setup(c.settings);
    EXPECT_EQ(Function(c.subCode, c.parameter), c.answer);
  }
}

TEST_F(Rs485DispatcherTest, TheWidthMenuByTheFieldsType) {
  struct Case {
    int type;
    std::vector<int> greyed;
  } cases[] = {
      {bartype::Ean128, {300, 302, 303}},
      {bartype::AddOn5, {300, 301, 302, 303, 304, 305, 306, 307, 308}},
  };
  Setup(u"nd F");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    DriverMenuValues menu;
    for (int id = 300; id <= 309; ++id) menu.Append(id, u"item");
    for (int id : {300, 302, 303}) menu.Enable(id, false);
    PRNIO_WIDTHMENU record{DriverWindowWord(static_cast<IDriverMenu*>(&menu)), PrnWord(c.type), 0, 0, 0};
    EXPECT_EQ(Function(subcode::WidthMenu, reinterpret_cast<PrnWord>(&record)), 0);
    EXPECT_EQ(Greyed(menu), c.greyed);
  }
}

TEST_F(Rs485DispatcherTest, TheServiceItemIsAddedOnceAndRemoved) {
  DriverMenuValues menu;
  const PrnWord word = DriverWindowWord(static_cast<IDriverMenu*>(&menu));
  EXPECT_EQ(Function(subcode::AddMenu, word), 0);
  EXPECT_EQ(Function(subcode::AddServiceMenu, word), 0);
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].id, kDriverServiceItem);
  EXPECT_EQ(menu.items[0].text, u"&Qv10");
  EXPECT_EQ(Function(subcode::RemoveMenu, word), 0);
  EXPECT_TRUE(menu.items.empty());
}

TEST_F(Rs485DispatcherTest, TheTagTypesListOnlyWithRf) {
  for (const char16_t* settings : {u"nd F rf", u"nd F"}) {
    Setup(settings);
    DriverListValues list;
    list.Add(u"old", 0);
    EXPECT_EQ(Function(subcode::CardTypeList, DriverWindowWord(static_cast<IDriverList*>(&list))), 0);
    if (std::u16string(settings).ends_with(u"rf")) {
      ASSERT_EQ(list.entries.size(), 5u);
      EXPECT_EQ(list.entries[1].text, u"ISO 15693");
      EXPECT_FALSE(list.entries[0].text.empty());
    } else {
      ASSERT_EQ(list.entries.size(), 1u);
    }
  }
}

TEST_F(Rs485DispatcherTest, TheResidentFontsInTheLabellersOrderAndTheirSizes) {
  Setup(u"nd F");
  std::vector<std::u16string> names;
  char16_t name[100] = {};
  for (int index = 0; label.printer.IO_PrinterEnumFonts(name, 100, index) != 0 && index < 50; ++index)
    names.push_back(name);
  ASSERT_EQ(names.size(), 13u);
  EXPECT_NE(std::find(names.begin(), names.end(), u"TEXTILE"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), u"V: Standard"), names.end());
  struct Case {
    int font, width, height;
    std::u16string text;
    long x, y;  // 0.1 mm at 8 dots/mm, rounded
  } cases[] = {
      {102, 302, 353, u"ABC", 158, 90},        // 3 x 2 x 21 and 3 x 24 dots
      {100, 301, 351, u"AB\rLONGER", 53, 20},  // the longer line: 6 x 7 dots; 2 lines of 8
  };
  for (const Case& c : cases) {
    POINT size{};
    std::u16string text = c.text;
    label.printer.IO_FieldCharStep(0, c.font, c.width, c.height, 0, &size, text.c_str(), 0);
    EXPECT_EQ(size.x, c.x) << c.font;
    EXPECT_EQ(size.y, c.y) << c.font;
  }
}

TEST_F(Rs485DispatcherTest, TheSuggestionsEndInAnEmptyText) {
  PrnWord list = 0;
  EXPECT_EQ(Function(subcode::ParameterWords, reinterpret_cast<PrnWord>(&list)), 1);
  const auto* words = reinterpret_cast<const char* const*>(list);
  ASSERT_NE(words, nullptr);
  std::vector<std::string> all;
  for (int i = 0; words[i][0]; ++i) all.push_back(words[i]);
  ASSERT_EQ(all.size(), 32u);
  EXPECT_EQ(all.front(), "38400,n,8,2");
  EXPECT_EQ(all[3], "A");
  EXPECT_EQ(all.back(), "rj");
}

TEST_F(Rs485DispatcherTest, AClosingPageBlockWithoutAPageChangesNothing) {
  PRNIO_DRIVERPARAMS record{};
  record.size = kDriverParamsSize;
  record.close = 1;
  EXPECT_EQ(Function(subcode::ParameterDialog, reinterpret_cast<PrnWord>(&record)), 1);
  record.size = 90;
  EXPECT_EQ(Function(subcode::ParameterDialog, reinterpret_cast<PrnWord>(&record)), 0);
}

TEST_F(Rs485DispatcherTest, AFontQuestionDuringAJobIsNotAskedOfTheLabeller) {
  Setup(u"nd F tt");
  Function(subcode::PaperSize, 500);
  ASSERT_NE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Fonts.lbl", 1, 500, 400, 0, 0, 0, 0), 0);
  std::u16string face = u"Arial";
  face += {u'\0', char16_t(12), u'\0', u'\0'};
  EXPECT_EQ(Function(subcode::TrueTypeFont, reinterpret_cast<PrnWord>(face.c_str())), 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  // nothing went between the format's start and its print command, and nothing was asked
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(m.printed.at(0).commands, (std::vector<std::string>{"^6", "=13,0", "/", "(1)"}));
  for (const std::string& line : m.lines) EXPECT_FALSE(line.starts_with("?")) << line;
}

TEST_F(Rs485DispatcherTest, TooLongHostTextsAreRefused) {
  Setup(u"nd F");
  const std::u16string longName(64, u'n'), name(63, u'n'), longText(100, u'h');
  EXPECT_EQ(Function(subcode::FieldName, reinterpret_cast<PrnWord>(longName.c_str())), 0);
  EXPECT_EQ(Function(subcode::FieldName, reinterpret_cast<PrnWord>(name.c_str())), 1);
  EXPECT_EQ(Function(subcode::HumanReadable, reinterpret_cast<PrnWord>(longText.c_str())), 0);
  // a refused settings line leaves the model it had
  Text(subcode::DriverParameters, u"nd D " + std::u16string(300, u' '));
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 832);
}

// Sub-code 41 and the module's exports open the information dialogs over the screen.
TEST_F(Rs485DispatcherTest, TheInformationDialogsOpenFromTheSubCodeAndTheExports) {
  int helpLines = 0;
  ReadModalDialog(
      "DRIVERINFO", [&](QDialog* d) { helpLines = d->findChild<QListWidget*>("1062")->count(); },
      [&] { EXPECT_EQ(Function(subcode::InfoDialog, 0), 1); });
  EXPECT_EQ(helpLines, 27);

  Rs485PortExports exports(std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32");
  ASSERT_TRUE(exports.Loaded());
  ASSERT_TRUE(exports.modelInfo && exports.driverInfo && exports.countryInfo);
  struct Case {
    const char* dialog;
    Rs485PortExports::Info open;
    int lines;
  } cases[] = {{"MODELINFO", exports.modelInfo, 11},
               {"DRIVERINFO", exports.driverInfo, 8},
               {"COUNTRYINFO", exports.countryInfo, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    int lines = -1;
    PrnWord answer = 0;
    ReadModalDialog(
        c.dialog, [&](QDialog* d) { lines = d->findChild<QListWidget*>("1002")->count(); },
        [&] { answer = c.open(0, exports.session); });
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(answer, 1);  // closed by its OK button
  }
}

}  // namespace rs485dispatchertest
