// The EPL driver loaded through the driver host: its answers, the field lines of a label, a
// whole job byte for byte, and what the printer model reads of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvepl/tests/EplDriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "platform/gdi/Gdi.h"

namespace epldrivertest {

using namespace std::string_literals;

TEST_F(EplDriverTest, ParametersAndAnswers) {
  struct Case {
    const char16_t* params;
    int subCode;
    PrnWord answer;
  } cases[] = {
      {u"TLP-2844 NC", subcode::Capabilities, 0x83418},
      {u"TLP-2844 NC cut", subcode::Capabilities, 0x8341A},
      {u"TLP-2642", subcode::Capabilities, 0x834DC},
      {u"TLP-2844", subcode::SpeedSteps, 1024},
      {u"TLP-2046", subcode::SpeedSteps, 1538},
      {u"ECLIPSE", subcode::SpeedSteps, 512},
      {u"SRP-770", subcode::SpeedSteps, 1025},
      {u"TLP-2642", subcode::SpeedSteps, 768},
      {u"LP-2122", subcode::DarknessSteps, 1792},
      {u"QB-450", subcode::DarknessSteps, 5120},
      {u"SRP-770", subcode::DarknessSteps, 5377},
      {u"TLP-2642", subcode::DarknessSteps, 3840},
      {u"QB-450V", subcode::DefaultSpeed, 6},
      {u"QB-485", subcode::DefaultDarkness, 10},
      {u"SRP-770", subcode::DefaultDarkness, 11},
      {u"QB-450", subcode::Capabilities2, 104},
      {u"TLP-2642", subcode::Capabilities2, 120},
      {u"LP-2844", subcode::MediaTypeCount, 0},
      {u"QB-440", subcode::MediaTypeCount, 2},
      {u"TLP-2642", subcode::DefaultFont, 102},
      {u"TLP-2642", subcode::CounterDigits, 29},
      {u"TLP-2642", subcode::FontMultipliers, 1542},
      {u"TLP-2844", subcode::MediaGap, 1},
      {u"TLP-2642", subcode::MediaGap, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)) + " " +
                 std::to_string(c.subCode));
    Params(c.params);
    EXPECT_EQ(Function(c.subCode), c.answer);
  }
  Params(u"QB-450 M512");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 1524);  // 127 mm at 12 dots/mm
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 11940);
}

TEST_F(EplDriverTest, FontsAndTextSizes) {
  Params(u"TLP-2642");
  // the font list: each resident font once, then the end
  std::vector<int> fonts;
  char16_t name[64];
  for (int index = 0, font = 0; (font = label.printer.IO_PrinterEnumFonts(name, 64, index)) != 0 && index < 10; ++index)
    fonts.push_back(font);
  EXPECT_EQ(fonts, std::vector<int>({100, 101, 102, 103, 104}));
  // two lines of font 1 at 1 x 1: 18 x 28 dots, in label units
  POINT size{};
  label.printer.IO_FieldCharStep(0, 100, 301, 351, 0, &size, u"AB\r\nC", 0);
  EXPECT_EQ(size.x, 23);
  EXPECT_EQ(size.y, 35);
  // the screen font of code 99 is font 100's
  auto height = [&](int font) {
    HFONT f = reinterpret_cast<HFONT>(label.printer.IO_FieldFont(0, u"", font, 301, 351, 0, 0, 0));
    LOGFONTW lf{};
    GetObject(f, sizeof lf, &lf);
    DeleteObject(f);
    return lf.lfHeight;
  };
  EXPECT_EQ(height(99), height(100));
  EXPECT_NE(height(101), height(100));
}

TEST_F(EplDriverTest, FieldLines) {
  struct Case {
    const char* what;
    std::function<void(EplDriverTest&)> field;
    std::string line;
  } cases[] = {
      {"text", [](EplDriverTest& t) { t.Text(RECT{40, 60, 200, 100}, u"Price", 102, 302, 351); },
       "A40,60,0,3,2,1,N,\"Price\""},
      {"reversed and turned", [](EplDriverTest& t) { t.Text(RECT{40, 60, 200, 100}, u"Net", 100, 301, 352, 1, 0x8000); },
       "A200,60,1,1,1,2,R,\"Net\""},
      {"quote first", [](EplDriverTest& t) { t.Text(RECT{40, 60, 200, 100}, u"\"A\" grade", 101); },
       "A40,60,0,2,1,1,N,\"\\\"A\\\" grade\""},
      {"codabar ends", [](EplDriverTest& t) {
         RECT r{10, 20, 300, 120};
         t.label.printer.IO_pBarCode(&r, 100, 0, 2, 100, 1, 0, u"1234", 0);
       }, "B10,20,0,K,2,6,80,B,\"A1234A\""},
      {"codabar own ends", [](EplDriverTest& t) {
         RECT r{10, 20, 300, 120};
         t.label.printer.IO_pBarCode(&r, 100, 2, 2, 100, 0, 0, u"a1234b", 0);
       }, "B10,20,0,K,2,4,80,N,\"a1234b\""},
      {"code 39 check digit", [](EplDriverTest& t) {
         t.Function(subcode::IncludeCheckDigit, 1);
         RECT r{10, 20, 300, 120};
         t.label.printer.IO_pBarCode(&r, 101, 1, 3, 100, 0, 0, u"ABC7", 0);
       }, "B10,20,0,3C,3,10,80,N,\"ABC\""},
      {"EAN-13 add-on", [](EplDriverTest& t) {
         t.FunctionText(subcode::AddonData, u"12");
         RECT r{10, 20, 300, 120};
         t.label.printer.IO_pBarCode(&r, 103, 0, 2, 100, 1, 0, u"4006381333931", 0);
       }, "B10,20,0,E32,2,2,80,B,\"40063813339312\""},
      {"PDF417", [](EplDriverTest& t) {
         RECT r{10, 20, 300, 120};
         t.label.printer.IO_pBarCode(&r, 10, 2, 3, 4, 0, 0, u"PDF \"417\"", 5 | (6 << 16));
       }, "b10,20,P,291,101,s2,c1,f0,x3,y4,r5,l6,o0,\"PDF \\\"417\\\"\""},
      {"box", [](EplDriverTest& t) {
         RECT r{-5, 8, 400, 300};
         t.label.printer.IO_pRectangle(&r, 4, 0);
       }, "X0,8,4,400,300"},
      {"line", [](EplDriverTest& t) {
         RECT r{20, 30, 219, 33};
         t.label.printer.IO_pLine(&r, 0, 0);
       }, "LO20,30,200,4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Params(u"TLP-2642 nv nf");
    ASSERT_EQ(Start(), 1);
    Label([&] { c.field(*this); });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_NE(s.find("\r\n" + c.line + "\r\n"), std::string::npos) << s;
    const testsupport::EplPrinterModel printer = Printer();
    EXPECT_EQ(Refused(printer), "");
    EXPECT_EQ(printer.printed.size(), 1u);
  }
}

TEST_F(EplDriverTest, UnknownFontsAndBarcodesFailTheirField) {
  Params(u"TLP-2642 nv nf");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    EXPECT_EQ(Text(RECT{40, 60, 200, 100}, u"x", 110), 0);
    RECT r{10, 20, 300, 120};
    EXPECT_EQ(label.printer.IO_pBarCode(&r, 117, 0, 2, 100, 1, 0, u"123", 0), 0);  // MSI: not a printer barcode
    EXPECT_EQ(Text(RECT{40, 60, 200, 100}, u"two\r\nlines", 100), 0);
    RECT code{10, 20, 300, 120};
    EXPECT_EQ(label.printer.IO_pBarCode(&code, 108, 0, 2, 100, 1, 0, u"A\"\nP9\r\n", 0), 0);
  });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_EQ(s.find("\r\nA40"), std::string::npos) << s;
  EXPECT_EQ(s.find("\r\nB10"), std::string::npos) << s;
}

TEST_F(EplDriverTest, WholeJobByteForByte) {
  Params(u"TLP-2642 nv nf n49");
  Function(subcode::Adjust1, 30);  // gap 3 mm
  ASSERT_EQ(Start(2, 1016, 1), 1);
  Label([&] { Text(RECT{40, 60, 200, 100}, u"Price", 102, 302, 351); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_EQ(Stream(),
            "\r\n\r\nN\r\nJB\r\n"
            "WN\r\nM83,5,29\r\nI8,1,049\r\nGK\"*\"\r\nFK\"*\"\r\n"
            "\r\nZB\r\nQ813,24\r\nR0,0\r\nD0\r\n"
            "A40,60,0,3,2,1,N,\"Price\"\r\n"
            "O\r\nP2\r\n");
  const testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].sets, 2);
  EXPECT_EQ(printer.printed[0].labelLength, 813);  // 101.6 mm at 8 dots/mm
  EXPECT_EQ(printer.printed[0].codePage, 1);
  EXPECT_EQ(printer.printed[0].country, 49);
  ASSERT_EQ(printer.printed[0].fields.size(), 1u);
  EXPECT_EQ(printer.printed[0].fields[0].x, 40);
  EXPECT_EQ(printer.printed[0].fields[0].y, 60);
}

TEST_F(EplDriverTest, LabelWithoutFieldsAndNoCopies) {
  Params(u"TLP-2642 nv nf");
  ASSERT_EQ(Start(), 1);
  Label([] {});
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_NE(Stream().find("\r\nA10,10,0,3,1,1,N,\" \"\r\nO\r\nP1\r\n"), std::string::npos) << Stream();
  EXPECT_EQ(Printer().printed.size(), 1u);
  ASSERT_EQ(Start(0), 1);
  Label([&] { Text(RECT{40, 60, 200, 100}, u"Price"); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_EQ(s.find("\r\nP"), std::string::npos) << s;
  EXPECT_EQ(s.find("\r\nO"), std::string::npos) << s;
  EXPECT_TRUE(Printer().printed.empty());
}

TEST_F(EplDriverTest, TextInTheJobsCodePage) {
  struct Case {
    int index;
    std::string bytes;  // Python's cp850 and cp865 encodings of "Größe Øre"
  } cases[] = {{1, "Gr\x94\xE1" "e \x9Dre"}, {5, "Gr\x94\xE1" "e \x9Dre"}, {0, "Gr\x94\xE1" "e ?re"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Params(u"TLP-2642 nv nf");
    ASSERT_EQ(Start(1, 1016, c.index), 1);
    Label([&] { Text(RECT{40, 60, 200, 100}, u"Größe Øre"); });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_NE(Stream().find("N,\"" + c.bytes + "\"\r\n"), std::string::npos) << Stream();
  }
}

// Sub-code 51: what the chosen font cannot print for the country becomes a blank, in the
// text the engine hands over and takes back.
TEST_F(EplDriverTest, UnprintableCharactersOfAFontBecomeBlanks) {
  struct Case {
    const char16_t* params;
    int font;
    const char16_t* text;
    std::u16string cleaned;
  } cases[] = {
      {u"TLP-2642", 104, u"Größe", u"G  ß "},     // font 5: upper case; 437 prints ß for country 1
      {u"TLP-2642", 100, u"Größe Øre", u"Größe  re"},  // no Ø in code page 437
      {u"TLP-2642", 100, u"a~{", u"a  "},         // fonts 1-4 print up to 122
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    Params(c.params);
    char16_t buffer[64] = {};
    std::char_traits<char16_t>::copy(buffer, c.text, std::char_traits<char16_t>::length(c.text));
    PRNIO_TEXTRECORD record = PRNIO_TEXTRECORD::Font(PrnWord(c.font), 301, 351, 0, reinterpret_cast<PrnWord>(buffer));
    EXPECT_EQ(label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(&record), subcode::TextRecord, 64), 1);
    EXPECT_EQ(std::u16string(buffer), c.cleaned);
  }
}

}  // namespace epldrivertest

namespace epldrivertest {

// The barcode menus of the designer: what EPL cannot print is greyed, the rest stays.
TEST_F(EplDriverTest, BarcodeMenusGreyWhatThePrinterCannotDo) {
  struct Case {
    int subCode;
    std::vector<int> greyed;
  } cases[] = {
      {subcode::BarcodeMenu, {105, 106, 116, 117, 119, 124}},
      {subcode::MoreBarcodeMenu, {307, 309, 310, 311, 312, 360, 361, 362}},
  };
  Params(u"TLP-2844");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subCode);
    DriverMenuValues menu;
    for (int id = 100; id <= 400; ++id) menu.Append(id, u"item");
    EXPECT_EQ(Function(c.subCode, DriverWindowWord(static_cast<IDriverMenu*>(&menu))), 0);
    std::vector<int> greyed;
    for (const auto& item : menu.items)
      if (!item.enabled) greyed.push_back(item.id);
    EXPECT_EQ(greyed, c.greyed);
  }
}

}  // namespace epldrivertest

namespace epldrivertest {

// Extra labels at the job's end: the job's own label, then a blank one in the smallest font
// at the corner, with the job's copies; none without extra.
TEST_F(EplDriverTest, ExtraLabelsAtTheEndAreBlank) {
  for (const int extra : {0, 1}) {
    SCOPED_TRACE(extra);
    Params(u"TLP-2642 nf");
    ASSERT_EQ(Start(2), 1);
    Label([&] { EXPECT_EQ(Text(RECT{40, 60, 300, 100}, u"Price"), 1); });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(static_cast<unsigned short>(extra)), 1);
    const testsupport::EplPrinterModel printer = Printer();
    EXPECT_EQ(Refused(printer), "");
    ASSERT_EQ(printer.printed.size(), std::size_t(1 + extra));
    EXPECT_EQ(printer.printed[0].sets, 2);
    ASSERT_EQ(printer.printed[0].fields.size(), 1u);
    EXPECT_EQ(printer.printed[0].fields[0].data, "Price");
    if (!extra) continue;
    const testsupport::EplPrintedLabel& blank = printer.printed[1];
    EXPECT_EQ(blank.sets, 2);
    ASSERT_EQ(blank.fields.size(), 1u);
    EXPECT_EQ(blank.fields[0].command, "A");
    EXPECT_EQ(blank.fields[0].x, 10);
    EXPECT_EQ(blank.fields[0].y, 10);
    EXPECT_EQ(blank.fields[0].parameters[3], "1");  // font 1
    EXPECT_EQ(blank.fields[0].data, " ");
  }
}

}  // namespace epldrivertest

namespace epldrivertest {

// The barcode page's "Human Readable" (1601): greyed and cleared for GS1-128, which EPL
// prints without its line, enabled for the other types.
TEST_F(EplDriverTest, ReadableCheckBoxOfTheBarcodePage) {
  struct Case {
    int type;
    bool enabled, checked;
  } cases[] = {{bartype::Ean128, false, false}, {bartype::Code128, true, true}, {bartype::Ean13, true, true}};
  Params(u"TLP-2844");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    tagOLD_LABEL_BARCODE record{};
    record.barType = std::uint16_t(c.type);
    Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&record));
    DriverControlValues page;
    page.controls[1601] = {true, true};
    page.controls[1599] = {true, true};
    EXPECT_EQ(Function(subcode::RatioMenu, DriverWindowWord(static_cast<IDriverControls*>(&page))), 1);
    EXPECT_EQ(page.controls[1601].enabled, c.enabled);
    EXPECT_EQ(page.controls[1601].checked, c.checked);
    EXPECT_TRUE(page.controls[1599].enabled);  // nothing else changes
    EXPECT_TRUE(page.controls[1599].checked);
  }
  // a word that is no dialog is left alone
  EXPECT_EQ(Function(subcode::RatioMenu, 0), 1);
}

}  // namespace epldrivertest
