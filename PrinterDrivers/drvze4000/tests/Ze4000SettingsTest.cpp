// The parameter string, the printer functions' answers, the fonts and their measurement,
// and the ports the driver refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <string>

#include "PrinterDrivers/drvze4000/Ze4000Settings.h"
#include "PrinterDrivers/drvze4000/tests/Ze4000DriverFixture.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/trace/Trace.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "testsupport/driver/ModalBoxCanceller.h"

namespace {

// Checks what the driver takes from its parameter string and how it answers the host. The first
// test parses strings straight into a settings struct; the Ze4000DriverTest cases go through the
// loaded driver, where Params sets the string and later calls show its effect. The language test
// loads copies of the driver from folders of their own. CountOf serves the trace check and resumes
// one character after each hit, so overlapping matches count too.
std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Ze4000Settings, ParameterWords) {
  // One struct goes through all four parses, so each call shows both what a new string resets and
  // what it leaves from the string before.
  Ze4000Settings s;
  ParseZe4000Params("ZE4000-52 rib+120 ef08(Arial) np -d", s);
  ASSERT_NE(s.model, nullptr);
  EXPECT_STREQ(s.model->name, "ZE4000-52");
  EXPECT_TRUE(s.ribbonAdvanceOn);
  EXPECT_EQ(s.ribbonAdvance, 120);
  // The digits after ef are the slot plus 8: ef08 fills extraFonts[0], and EF27 below fills
  // extraFonts[19].
  EXPECT_EQ(s.extraFonts[0], "Arial");
  EXPECT_FALSE(s.startAfterFormat);
  EXPECT_TRUE(s.lineBreaks);
  EXPECT_TRUE(s.stopBeforeFormat);
  const Ze4000FontTable fonts = Ze4000FontsOf(s);
  EXPECT_EQ(fonts[8].number, 130);
  EXPECT_EQ(fonts[8].code, 8);
  // a name not in the table (names are compared with their case) keeps the model
  ParseZe4000Params("ze4000-106 ns usb", s);
  EXPECT_STREQ(s.model->name, "ZE4000-52");
  EXPECT_FALSE(s.stopBeforeFormat);
  EXPECT_TRUE(s.usb);
  EXPECT_TRUE(s.extraFonts[0].empty());
  ParseZe4000Params("EF27(Big Font) 53XL40", s);
  EXPECT_STREQ(s.model->name, "53XL40");
  EXPECT_EQ(s.extraFonts[19], "Big Font");  // a name in parentheses keeps its blanks
  ParseZe4000Params("EF27(Big) RIB+7 SP", s);
  EXPECT_EQ(s.extraFonts[19], "Big");
  EXPECT_EQ(s.ribbonAdvance, 7);
  EXPECT_TRUE(s.startAfterFormat);
}

// The engine's language as two letters, the first in the low byte, in any case.
TEST(Ze4000Settings, HostKindOfTheEnginesLanguage) {
  auto letters = [](char first, char second) { return std::uint32_t(std::uint8_t(first)) | std::uint32_t(std::uint8_t(second)) << 8; };
  struct Case {
    std::uint32_t letters;
    int kind;
  } cases[] = {{letters('D', 'E'), 3}, {letters('d', 'e'), 3}, {letters('E', 'N'), 1}, {letters('s', 'P'), 4},
               {letters('F', 'R'), 2}, {letters('E', 'D'), 0}, {letters('I', 'T'), 0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(Ze4000HostKind(c.letters), c.kind) << std::hex << c.letters;
}

// The service menu and the information dialog ask the engine for its language first; taking
// the menu item away asks nothing.
TEST_F(Ze4000DriverTest, TheServiceMenuAsksTheEnginesLanguage) {
  label.formatValues[0] = 'd';
  label.formatValues[1] = 'e';
  const int before = label.formatValueAsks;
  Function(subcode::AddMenu, 0);
  EXPECT_EQ(label.formatValueAsks, before + 2);  // both letters
  Function(subcode::RemoveMenu, 0);
  EXPECT_EQ(label.formatValueAsks, before + 2);
}

TEST_F(Ze4000DriverTest, ModelRowsSetTheLimits) {
  Params(u"ZE4000-52 rib+120 ef08(Arial) np -d");
  // Lengths are in tenths of a millimetre until Dots converts them, so 520 is the 52 mm of the
  // ZE4000-52.
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), Dots(520));
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), Dots(1190));
  EXPECT_EQ(Function(subcode::RibbonSaverMargin), PrnWord(Dots(1200)));
  // The unknown name leaves the width of the previous Params call in force, so this check depends
  // on the call above.
  Params(u"no-such-model");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), Dots(520));
  Params(u"25XLI");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), Dots(250));
}

TEST_F(Ze4000DriverTest, NoStartAndLineBreaks) {
  Params(u"55sst(I) np -d");
  LabelSize(500, 300);
  ASSERT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"ABC"); }), 1);
  // Without np and -d the same label gives one unbroken run ending in C20; here each command ends
  // in CR LF and the C20 is left out.
  EXPECT_EQ(Stream(), "C00\r\n{FD,TEST}\r\n{FI,TEST,0;6,30,50,0,0,30,1;\rT,0100,0092,1,0,2,12,100,0;ABC\r}\r{I,TEST,,1}\r\n");
  EXPECT_EQ(Refusals(Printer()), "");
}

TEST_F(Ze4000DriverTest, Answers) {
  std::int32_t index = 20;
  EXPECT_EQ(Function(subcode::SetSpeed, reinterpret_cast<PrnWord>(&index)), 1);
  EXPECT_EQ(index, 400);
  // The word is input and output: the call replaced the index 20 with 400, so it must be set again
  // before the next request.
  index = 3;
  Function(subcode::SetSpeed, reinterpret_cast<PrnWord>(&index));
  EXPECT_EQ(index, 125);
  struct Case {
    PrnWord font, count, first, last;
  } cases[] = {{103, 6, 7, 28}, {100, 55, 6, 60}, {130, 55, 6, 60}};
  for (const Case& c : cases) {
    // The record carries the font number in and the address of the size array out; the answer is
    // that array's length. Whole sizes from 6 to 60 are 60 - 6 + 1 = 55 entries.
    PrnWord record = c.font;
    ASSERT_EQ(Function(subcode::FontSizeList, reinterpret_cast<PrnWord>(&record)), c.count);
    const int* sizes = reinterpret_cast<const int*>(record);
    EXPECT_EQ(sizes[0], c.first);
    EXPECT_EQ(sizes[c.count - 1], c.last);
  }
  EXPECT_EQ(Function(subcode::Capabilities), 927180);
  EXPECT_EQ(Function(subcode::Capabilities2), 0x40400000);
  Params(u"53XL40");
  // Changing the model adds the bit 0x1000, so an answer kept from before new parameters can be
  // stale.
  EXPECT_EQ(Function(subcode::Capabilities2), 0x40401000);
  EXPECT_EQ(Function(subcode::FontMultipliers), 261);
  char name[32] = {};
  EXPECT_EQ(Function(subcode::PrinterName, reinterpret_cast<PrnWord>(name)), 9);
}

TEST_F(Ze4000DriverTest, FontEnumerationByDialect) {
  // the driver's own order (the designer sorts the names it shows)
  auto all = [&] {
    std::vector<std::pair<int, std::string>> fonts;
    char name[128] = {};
    // Zero starts the enumeration, each answer is handed back to get the next font, and a zero
    // answer ends it. The limit of 40 stops the loop if zero never comes.
    for (PrnWord n = label.printer.CallDriver(PRNIO_PrinterEnumFonts, ToPrnWord(name), PrnWord(0));
         n != 0 && fonts.size() < 40; n = label.printer.CallDriver(PRNIO_PrinterEnumFonts, ToPrnWord(name), n))
      fonts.emplace_back(int(n), std::string(name));
    return fonts;
  };
  Params(u"53XL80U ef08(Arial) ef10(Courier)");
  // An extra font's number is 122 plus its ef digits: ef08 gives 130 and ef10 gives 132.
  const std::vector<std::pair<int, std::string>> angle = {
      {100, "News Gothic Bold"}, {101, "Swiss Bold"}, {102, "Swiss Roman"}, {130, "Arial"}, {132, "Courier"}};
  EXPECT_EQ(all(), angle);
  Params(u"55sst(I)");
  EXPECT_EQ(all().size(), 8u);
}

TEST_F(Ze4000DriverTest, MeasuredWidthIsTheWidestLineScaledByFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  POINT both{}, wide{};
  // The carriage return splits the text into AB and ABCD, so the widest line is the one measured
  // alone in the next call.
  label.printer.IO_FieldCharStep(reinterpret_cast<PrnWord>(dc), 101, 302, 351, 0, &both, u"AB\rABCD", 406);
  label.printer.IO_FieldCharStep(reinterpret_cast<PrnWord>(dc), 101, 302, 351, 0, &wide, u"ABCD", 406);
  // the same font measured here, character by character
  const PrnWord font = label.printer.IO_FieldFont(reinterpret_cast<PrnWord>(dc), u"", 101, 302, 351, 0, 0, 406);
  ASSERT_NE(font, 0);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
  int sum = 0;
  for (WCHAR c : {WCHAR('A'), WCHAR('B'), WCHAR('C'), WCHAR('D')}) {
    SIZE size{};
    GetTextExtentPoint32W(dc, &c, 1, &size);
    sum += size.cx;
  }
  SelectObject(dc, old);
  DeleteObject(reinterpret_cast<HGDIOBJ>(font));
  DeleteDC(dc);
  ASSERT_GT(sum, 0);
  const int percent = 2 * 10 + 100 - 10;  // brace dialect at magnification 2
  // The scaling rounds twice, in this order: a sum of 1000 becomes 473, then 110 percent of that,
  // 520. One combined factor could round to another value.
  EXPECT_EQ(wide.x, plat::MulDiv(plat::MulDiv(sum, 473, 1000), percent, 100));
  EXPECT_EQ(both.x, wide.x);
  EXPECT_GT(both.y, 0);
}

TEST_F(Ze4000DriverTest, DirectPortsAreRefusedThroughTheHost) {
  // without a screen the driver's notice goes to the trace; where an earlier test of the
  // process made one, the box shows and is cancelled
  testsupport::ModalBoxCanceller boxes("ZE4000IPPORT");
  std::string traced;
  plat::EnableTrace(true);
  // The sink writes to a local string by reference, so it is removed before that string goes away.
  // The check in the loop is an EXPECT, which lets a failing port still reach the removal.
  plat::SetTraceSink([&](std::string_view line) { traced.append(line).append("\n"); });
  for (const std::string port : {"ip:127.0.0.1:9100", "R:USB1"}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(Job([] {}, u"TEST", 1, 0, 0, &port), 0);
  }
  plat::SetTraceSink({});
  plat::EnableTrace(false);
  if (boxes.Screen()) {
    EXPECT_EQ(boxes.Cancelled(), 2);
    return;
  }
  // the texts of the shipped language file, with the stop title
  EXPECT_EQ(CountOf(traced, "no screen for \"Stop\""), 2u) << traced;
  EXPECT_NE(traced.find("This printer prints through its spooler queue."), std::string::npos) << traced;
  EXPECT_NE(traced.find("The service panel also works"), std::string::npos) << traced;
}

}  // namespace

namespace {

// The driver loaded from a folder of its own, with the language set-up and language file
// the test writes there; its sensor list tells the language it took.
std::string SensorTextFrom(const std::filesystem::path& folder) {
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(folder);
  if (label.printer.LoadLabelDriver(u"DrvZe4000", nullptr) != 1) return "not loaded";
  DriverListValues list;
  label.printer.IO_GetPrinterName(DriverWindowWord<IDriverList>(&list), subcode::SensorList, 0);
  label.printer.FreeLabelDriver(nullptr);
  const std::u16string first = list.Text(0);
  return std::string(first.begin(), first.end());
}

TEST(Ze4000Language, TextsOfTheLanguageLabelIniNamesElseEnglish) {
  testsupport::TempFolder german, shipped;
  const std::filesystem::path bin = testsupport::BinDir();
  for (const testsupport::TempFolder* f : {&german, &shipped}) {
    std::filesystem::copy_file(bin / "DrvZe4000.d32", f->path() / "DrvZe4000.d32");
    std::ofstream(f->path() / "label.ini") << "[Language]\r\nCountryDLL=deuOvn.dll\r\n";
  }
  // The path to Kein: deuOvn.dll in label.ini, the entry deu in [Languages], then the section
  // [Deutsch].
  std::ofstream(german.path() / "DrvZe4000.atx")
      << "[Program]\r\nIDS_PROGRAM = \"Quorvex\"\r\n[Languages]\r\neng = English\r\ndeu = Deutsch\r\n"
         "[English]\r\nIDS_SENS_NONE = \"None\"\r\n[Deutsch]\r\nIDS_SENS_NONE = \"Kein\"\r\n";
  std::filesystem::copy_file(bin / "DrvZe4000.atx", shipped.path() / "DrvZe4000.atx");
  EXPECT_EQ(SensorTextFrom(german.path()), "Kein");
  EXPECT_EQ(SensorTextFrom(shipped.path()), "None");  // the shipped file has English alone
}

}  // namespace
