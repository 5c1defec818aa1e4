// Field output of the RING driver as a RING printer reads it: text data escaped, counted
// digits marked, OCR fonts given only what they hold, OEM texts.
#include <dlfcn.h>

#include <functional>

#include "PrinterDrivers/drvautonics/tests/RingDriverFixture.h"
#include "PrinterDrivers/drvautonics/RingSettings.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/drvautonics/tests/RingIconv.h"
#include "engine/core/workspace/Workspace.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/QuickRespEnc.h"
#include "platform/module/Module.h"
#include "platform/text/Codepage.h"

namespace {

using testsupport::RingPrinterModel;

class RingFieldsTest : public RingDriverTest {
 protected:
  // One label with one text field; the printer's reading of it.
  RingPrinterModel OneText(const char16_t* text, int font = 100, const char16_t* mask = nullptr,
                           const PrnWord* counter = nullptr) {
    Label(600, 800);
    EXPECT_EQ(Start(1), 1);
    Passes([&] {
      if (mask) Function(subcode::FieldMask, reinterpret_cast<PrnWord>(mask));
      if (counter) Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(counter));
      Text({20, 20, 200, 60}, text, font);
    });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    return Printer();
  }
};

TEST_F(RingFieldsTest, TextDataAsThePrinterPrintsIt) {
  struct Case {
    const char16_t* text;
    int font;
    const char* sent;
    const char* printed;
  } const cases[] = {
      {u"A(1)", 100, "A//(1//)", "A(1)"},
      {u"x|y/z", 100, "x//|y///z", "x|y/z"},
      {u"(é)", 100, "//(\xE9//)", "(\xE9)"},  // an accented letter is no double-byte lead here
      {u"A-12 b3", 107, "123", "123"},          // OCR-B digits
      {u"Ab-12Z", 111, "A12Z", "A12Z"},         // OCR-B digits and capitals
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    const RingPrinterModel p = OneText(c.text, c.font);
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 1u);
    EXPECT_EQ(p.printed[0].content.fields.at(1).data, c.sent);
    EXPECT_EQ(p.printed[0].content.fields.at(1).text, c.printed);
  }
}

// A size given as a size (the engine's size flag, label units) for a font of fixed cells goes
// out as the nearest magnification of the cell (font 100: 16 x 16 dots, at 118 dots per
// 10 mm): taken as a magnification, a height of 28 units would ask for 16062 times the cell.
TEST_F(RingFieldsTest, DirectTextSizesBecomeTheNearestMagnification) {
  const struct {
    int xValue, yValue;
    const char* magnifications;
  } cases[] = {
      {301, 351, "1,1"},                    // magnifications as they are
      {302, 353, "2,3"},
      {300, 0x4000 + 28, "2,2"},            // 33 dots high: twice the cell, the width alike
      {300, 0x4000 + 14, "1,1"},            // 17 dots
      {0x4000 + 55, 0x4000 + 41, "4,3"},    // 65 dots wide, 48 high
      {300, 0x4000 + 2, "1,1"},             // less than half a cell: the cell itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.magnifications);
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes([&] { Text({20, 20, 200, 60}, u"AB", 100, c.xValue, c.yValue); });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_NE(Stream().find(std::string(",1,") + c.magnifications + ")\r\n"), std::string::npos) << Stream();
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 1u);
    EXPECT_EQ(p.printed[0].content.fields.at(1).text, "AB");
  }
}

// A Japanese session (the engine's letters "JA"): Kanji fonts take Shift-JIS, whose second
// bytes are never escaped; with J the driver sends JIS, as iconv writes it.
TEST_F(RingFieldsTest, JapaneseTextsInKanjiFonts) {
  label.printer.FreeLabelDriver(nullptr);
  label.formatValues[0] = 'j';
  label.formatValues[1] = 'a';
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1);
  EXPECT_EQ(Function(subcode::CodePage), 932);
  const char16_t* text = u"漢字ポ(|)";
  const std::string utf8 = "漢字ポ(|)";
  struct Case {
    const char16_t* options;
    std::string printed;
  } const cases[] = {
      {u"", Iconv(utf8, "SHIFT_JIS")},
      {u"J", WithoutShifts(Iconv(utf8, "ISO-2022-JP"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    Options(c.options);
    const RingPrinterModel p = OneText(text, 118);
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 1u);
    EXPECT_EQ(p.printed[0].content.fields.at(1).text, c.printed);
    std::filesystem::remove(out);
  }
}

// The printer refuses what the driver must not send: the model is checked too.
TEST(RingPrinterModelData, RefusesUnescapedAndMissingCharacters) {
  struct Case {
    const char* dat;
    bool refused;
  } const cases[] = {{"DAT(1,A(1)", true}, {"DAT(1,A//(1//))", false}, {"DAT(1,a/b)", true},
                     {"DAT(1,a|b)", true}, {"DAT(2,A1)", true},        {"DAT(2,123)", false}};
  for (const Case& c : cases) {
    RingPrinterModel p;
    p.Feed("FMT(1,600d,800d,0,0,1)\r\nCFL(1,10d,10d,1,1,1)\r\nCFL(2,10d,40d,40,1,1)\r\n");
    p.Feed(std::string(c.dat) + "\r\n");
    EXPECT_EQ(!p.refusals.empty(), c.refused) << c.dat;
  }
}

TEST_F(RingFieldsTest, CountedDigitsAreMarked) {
  const PrnWord counter[4] = {1, 1, 1, 0};
  const RingPrinterModel p = OneText(u"No 123", 100, u"   ^^^", counter);
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 1u);
  const auto& field = p.printed[0].content.fields.at(1);
  EXPECT_EQ(field.kind, "SCF");
  EXPECT_EQ(field.data, "No ##123");
  EXPECT_EQ(field.countFrom, 3);
  EXPECT_EQ(p.printed[0].extra.size(), 2u);  // the counted print command
}

TEST_F(RingFieldsTest, OptionPcSendsTheOemCodePage) {
  Options(u"PC");
  const RingPrinterModel p = OneText(u"Äé(");
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 1u);
  EXPECT_EQ(p.printed[0].content.fields.at(1).data, "\x8E\x82//(");
}

// Rectangles and lines: a box in the definition pass, its data in the second; a line drawn
// exclusive-or between draw modes 3 and the option's.
TEST_F(RingFieldsTest, RectanglesAndLines) {
  struct Case {
    const char16_t* options;
    const char* expected;
  } const cases[] = {
      {u"", "BOX(1,236d,20d,400d,60d,2,15,0)\r\nDMD(3)\r\nBOX(2,10d,100d,300d,104d,1,4,1)\r\nDMD(0)\r\n"},
      {u"MM DM2", "BOX(1,20.0,1.7,33.9,5.1,2,15,0)\r\nDMD(3)\r\nBOX(2,0.8,8.5,25.4,8.8,1,4,1)\r\nDMD(2)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Options(c.options);
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes([&] {
      RECT box{236, 20, 400, 60}, line{10, 100, 300, 104};
      EXPECT_EQ(label.printer.IO_pRectangle(&box, 20, 1), 0);
      EXPECT_EQ(label.printer.IO_pLine(&line, 0, int(0x80000000u)), 0);
    });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_NE(s.find(c.expected), std::string::npos) << s;
    EXPECT_NE(s.find("DAT(1,BOX)\r\nDAT(2,BOX)\r\n"), std::string::npos) << s;
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 1u);
    EXPECT_EQ(p.printed[0].content.fields.at(2).text, "BOX");
    std::filesystem::remove(out);
  }
}

// A stored format holds its boxes: a job that selects it sends none.
TEST_F(RingFieldsTest, AStoredFormatKeepsItsBoxes) {
  RECT box{20, 20, 200, 60};
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  Passes([&] { label.printer.IO_pRectangle(&box, 2, 0); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::size_t first = Stream().size();
  ASSERT_EQ(Start(1), 1);
  Passes([&] { label.printer.IO_pRectangle(&box, 2, 0); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_EQ(s.find("BOX(", first), std::string::npos) << s;
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 2u);
  EXPECT_EQ(p.printed[1].content.fields.at(1).kind, "BOX");
}

// A Code 39 barcode: its definition in the first pass, its data in the second.
TEST_F(RingFieldsTest, Code39InBothPasses) {
  struct Case {
    const char16_t* options;
    const char* definition;
    const char* data;
  } const cases[] = {
      {u"", "FAG(0)\r\nBDN(4,10)\r\nBFL(1,20d,30d,0,1,118d)\r\n", "DAT(1,*AB-12*)\r\n"},
      {u"NBS", "FAG(0)\r\nBDN(4,10)\r\nBFL(1,20d,30d,0,1,118d)\r\n", "DAT(1,AB-12)\r\n"},
      {u"MM", "FAG(0)\r\nBDN(4,10)\r\nBFL(1,1.7,2.5,0,1,10.0)\r\n", "DAT(1,*AB-12*)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    Options(c.options);
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes([&] {
      RECT box{20, 30, 300, 160};
      EXPECT_EQ(label.printer.IO_pBarCode(&box, 101, 1, 2, 100, 0, 0, u"*AB-12*", 0), 1);
    });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    const std::size_t definition = s.find(c.definition), data = s.find(c.data);
    EXPECT_NE(definition, std::string::npos) << s;
    EXPECT_NE(data, std::string::npos) << s;
    EXPECT_LT(definition, data);
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 1u);
    EXPECT_EQ(p.printed[0].content.fields.at(1).kind, "BFL");
    std::filesystem::remove(out);
  }
}

// Field calls at their edges: with LM an x inside the left margin is written 0d; a
// TrueType slot's text names font 100 + slot with its point size as seventh value; a circle
// prints nothing and answers 0.
TEST_F(RingFieldsTest, MarginsTrueTypeSizesAndCircles) {
  struct Case {
    const char16_t* options;
    std::function<void()> field;
    const char* sent;
  } const cases[] = {
      {u"LM", [&] { Text({30, 20, 200, 60}, u"A"); }, "CFL(1,0d,20d,1,1,1)\r\n"},
      {u"", [&] { Text({30, 20, 200, 60}, u"A"); }, "CFL(1,30d,20d,1,1,1)\r\n"},
      {u"", [&] { Text({20, 20, 200, 60}, u"T", 140 | (12 << 8)); }, "CFL(1,20d,20d,101,1,1,12)\r\n"},
      {u"",
       [&] {
         RECT box{20, 20, 200, 60};
         EXPECT_EQ(label.printer.IO_pCircle(&box, 2, 0, 0, 0, 0), 0);
       },
       // the job counts no field: only the filler of a job without fields goes out
       "DMD(0)\r\nFAG(0)\r\nPIT(1d)\r\nCOL(0)\r\nCFL(1,10d,10d,1,1,1)\r\nDAT(1, )\r\nPRT("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    Options(c.options);
    Function(subcode::PaperMargins, 50);  // the left margin in the low half
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes(c.field);
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_NE(s.find(c.sent), std::string::npos) << s;
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    std::filesystem::remove(out);
  }
}

// A label's field stream in its two passes: definitions (FAG, PIT, COL, then CFL or BFL)
// and data (DAT); a multi-head class defines in the second pass. The next label of the job
// uses the stored format: only the variable field goes out, through a box the printer
// keeps (numbered down from 120 on a multi-head class, from 50 on the others).
TEST_F(RingFieldsTest, AFieldStreamWithAVariableBox) {
  const std::string fix = "FAG(0)\r\nPIT(1d)\r\nCOL(0)\r\nCFL(1,20d,20d,1,1,1)\r\n",
                    bars = "FAG(0)\r\nBDN(4,10)\r\nBFL(2,20d,80d,0,1,118d)\r\n",
                    variable = "FAG(0)\r\nPIT(1d)\r\nCOL(0)\r\nCFL(3,20d,200d,1,1,1)\r\n";
  struct Case {
    const char16_t* options;
    std::string first;  // the first label's fields
    std::string next;   // the next label's
  } const cases[] = {
      // each definition with its data in the second pass
      {u"4412PH hu1", "SFM(1)\r\n" + fix + "DAT(1,FIX)\r\n" + bars + "DAT(2,*AB*)\r\n" + variable + "DAT(3,V1)\r\n",
       "SFM(1)\r\nBOX(120,20d,200d,260d,240d,0,1,1)\r\n" + variable + "DAT(120,BOX)\r\nDAT(3,V22)\r\n"},
      // the definitions in the first pass, the data in the second
      {u"4012PM", fix + bars + variable + "DAT(1,FIX)\r\nDAT(2,*AB*)\r\nDAT(3,V1)\r\n",
       "SFM(1)\r\nBOX(50,20d,200d,260d,240d,0,1,1)\r\n" + variable + "DAT(50,BOX)\r\nDAT(3,V22)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.options));
    Options(c.options);
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    const auto fields = [&](const char16_t* variable, RECT where) {
      Passes([&] {
        Text({20, 20, 200, 60}, u"FIX");
        RECT bars{20, 80, 300, 160};
        EXPECT_EQ(label.printer.IO_pBarCode(&bars, 101, 1, 2, 100, 0, 0, u"AB", 0), 1);
        Function(subcode::VariableField, 0);
        Text(where, variable);
      });
    };
    fields(u"V1", {20, 200, 200, 240});
    EXPECT_EQ(label.printer.IO_NextLabel(), 1);
    fields(u"V22", {20, 200, 260, 240});  // the variable text wider
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    const std::size_t first = s.find(c.first), next = s.find(c.next);
    EXPECT_NE(first, std::string::npos) << s;
    EXPECT_NE(next, std::string::npos) << s;
    EXPECT_LT(first, next);
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 2u);
    EXPECT_EQ(p.printed[0].content.fields.at(3).text, "V1");
    EXPECT_EQ(p.printed[1].content.fields.at(1).text, "FIX");
    EXPECT_EQ(p.printed[1].content.fields.at(3).text, "V22");
    std::filesystem::remove(out);
  }
}

// Code 128 at 80 dots per 10 mm: width value at most 6, the engine's codewords in the
// printer's form with the check character, or without it when the printer adds it (B103).
TEST_F(RingFieldsTest, Code128FromTheEnginesCodewords) {
  struct Case {
    const char16_t* options;
    const char* definition;
    const char* data;
  } const cases[] = {
      {u"4008PLM", "BFL(1,20d,30d,6,8,80d)\r\n", "DAT(1,/6AB/8)\r\n"},
      {u"4008PLM B103", "BFL(1,20d,30d,6,28,80d)\r\n", "DAT(1,/6AB)\r\n"},
      {u"4008PLM", "BFL(1,20d,30d,6,8,80d)\r\n", "DAT(1,/6a//(/0b"},
  };
  const char16_t* data[] = {u"AB", u"AB", u"a(/b"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.data);
    Options(c.options);
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes([&] {
      RECT box{20, 30, 300, 160};
      EXPECT_EQ(label.printer.IO_pBarCode(&box, 108, 0, 9, 100, 0, 0, data[i], 0), 1);
    });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_NE(s.find(c.definition), std::string::npos) << s;
    EXPECT_NE(s.find(c.data), std::string::npos) << s;
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 1u);
    std::filesystem::remove(out);
  }
}

// Types without a RING barcode command are answered as not printed: nothing reaches the
// printer for them.
TEST_F(RingFieldsTest, BarcodesThePrinterCannotTakeAreRefused) {
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  Passes([&] {
    RECT box{20, 30, 300, 160};
    for (int type : {107, 111, 112, 120}) EXPECT_EQ(label.printer.IO_pBarCode(&box, type, 0, 2, 100, 0, 0, u"12", 0), 0);
    // EAN-13 prints its digits itself
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 103, 0, 2, 100, 1, 0, u"400638133393", 0), 1);
    // Code 128 data longer than the engine's answer holds
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 108, 0, 2, 100, 0, 0, std::u16string(111, u'A').c_str(), 0), 0);
  });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_NE(s.find("BFL(1,20d,30d,2,14,118d)\r\n"), std::string::npos) << s;
  EXPECT_EQ(s.find("BFL(2"), std::string::npos) << s;
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
}

// The human-readable line of a linear barcode: a text field numbered after the barcode in
// the printer font the width chooses, under the bars or beside them by rotation, centred.
TEST_F(RingFieldsTest, HumanReadableLinesAsTextFields) {
  struct Case {
    int rotation;
    const char* line;  // font 100 (16 x 16 dots, 15 % gap): 76 dots long, 18 high
  } const cases[] = {
      {0, "FAG(0)\r\nPIT(-4d)\r\nCOL(0)\r\nCFL(2,122d,142d,1,1,1)\r\n"},
      {1, "FAG(1)\r\nPIT(-4d)\r\nCOL(0)\r\nCFL(2,38d,57d,1,1,1)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes([&] {
      RECT box{20, 30, 300, 160};
      EXPECT_EQ(label.printer.IO_pBarCode(&box, 101, 0, 1, 100, 1, c.rotation, u"AB/1", 0), 1);
      Text({20, 200, 200, 260}, u"next");
    });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_NE(s.find(c.line), std::string::npos) << s;
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 1u);
    const auto& fields = p.printed[0].content.fields;
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields.at(1).text, "*AB/1*");
    EXPECT_EQ(fields.at(2).kind, "CFL");
    EXPECT_EQ(fields.at(2).data, "*AB///1*");
    EXPECT_EQ(fields.at(2).text, "*AB/1*");
    EXPECT_EQ(fields.at(3).text, "next");
    std::filesystem::remove(out);
  }
}

// The human-readable line's font by type and width: Code 128 at width 4 takes font 101 with
// 16 dots between characters; EAN 128 has no rule of its own and keeps font 102.
TEST_F(RingFieldsTest, HumanReadableFontsOfCode128AndEan128) {
  struct Case {
    int type;
    const char* line;
  } const cases[] = {
      {108, "FAG(0)\r\nPIT(16d)\r\nCOL(0)\r\nCFL(2,222d,114d,4,1,1)\r\n"},
      {113, "FAG(0)\r\nPIT(0d)\r\nCOL(0)\r\nCFL(2,262d,119d,5,1,1)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes([&] {
      RECT box{20, 30, 600, 160};
      EXPECT_EQ(label.printer.IO_pBarCode(&box, c.type, 0, 4, 100, 1, 0, u"AB12", 0), 1);
    });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_NE(s.find(c.line), std::string::npos) << s;
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    std::filesystem::remove(out);
  }
}

// PDF417 and QR Code in the printer's commands, sent once before the data pass; a QR symbol
// that needs the engine's segmentation is left to the engine.
TEST_F(RingFieldsTest, TwoDimensionalSymbols) {
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  Passes([&] {
    RECT box{20, 30, 300, 160};
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 10, 2, 3, 9, 0, 2, u"PDF DATA", 5), 1);
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 14, 0, 4, 4, 0, 0, u"ABC", 0x05030100u), 1);   // mode 3, level 1
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 14, 0, 4, 4, 0, 1, u">Babc>>d>N12", 0x00050000u), 1);
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 14, 0, 4, 4, 0, 0, u"ABC", 0x00000001u), 0);
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 14, 0, 4, 4, 0, 0, u"ABC", 0x00000002u), 0);
  });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_NE(s.find("FAG(2)\r\nPDF(1,300d,160d,3,9,3,2,,5)PDF DATA" + std::string(8, '\x04') + "\r\nFAG(1)\r\n"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("FAG(0)\r\nQRC(2,20d,30d,4,2,9,2,64,1,5)B0003ABC@@@@@@@@\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("FAG(1)\r\nQRC(3,300d,30d,4,2,9,1,64,1,0)B0005abc>d,N12@@@@@@@@\r\n"), std::string::npos) << s;
  EXPECT_EQ(s.find("QRC(4"), std::string::npos) << s;
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 1u);
  ASSERT_EQ(p.printed[0].content.symbols.size(), 3u);
  EXPECT_EQ(p.printed[0].content.symbols[0].data, "PDF DATA");
}

// Automatic QR data of Model 2: the engine's request 19 (here the workspace handler calls
// the QR encoder module itself) gives the segments the printer takes in its own form.
using SplitBlocks = int (*)(tagQR_PARAMDATABLOCK*);
SplitBlocks gSplit = nullptr;
std::intptr_t SplitRequest(void*, std::intptr_t parameter) {
  return gSplit ? gSplit(reinterpret_cast<tagQR_PARAMDATABLOCK*>(parameter)) : 0;
}

TEST_F(RingFieldsTest, AutomaticQrDataInTheEncodersSegments) {
  auto encoder = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("QuickRespEnc.dll"));
  ASSERT_TRUE(encoder);
  gSplit = encoder->Get<SplitBlocks>("QrCode_SplitDataIntoBlocks");
  ASSERT_TRUE(gSplit);
  CWorkspace ws;
  ws.SetDriverRequestHandler(&SplitRequest);
  label.workspace = &ws;
  const std::string data = "01234567890123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabc";
  Label(600, 800);
  ASSERT_EQ(Start(1), 1);
  Passes([&] {
    RECT box{20, 30, 300, 160};
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 14, 0, 4, 4, 0, 0, plat::Utf8ToUtf16(data).c_str(), 0x00000001u), 1);
  });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  label.workspace = nullptr;
  gSplit = nullptr;
  const std::string s = Stream();
  EXPECT_NE(s.find("QRC(1,20d,30d,4,2,9,1,64,2,0)N"), std::string::npos) << s;
  const RingPrinterModel p = Printer();
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 1u);
  ASSERT_EQ(p.printed[0].content.symbols.size(), 1u);
  // the segments, read back: letters N, A, K, or B with a four-digit byte count
  const std::string symbol = p.printed[0].content.symbols[0].data;
  std::string joined;
  std::size_t segments = 0;
  for (std::size_t at = 0; at < symbol.size(); ++segments) {
    const char mode = symbol[at++];
    ASSERT_TRUE(mode == 'N' || mode == 'A' || mode == 'B' || mode == 'K') << symbol;
    std::size_t end = symbol.find(',', at);
    if (mode == 'B') {
      const std::size_t count = std::stoul(symbol.substr(at, 4));
      at += 4;
      end = at + count;
    }
    if (end == std::string::npos) end = symbol.size();
    joined += symbol.substr(at, end - at);
    at = end < symbol.size() ? end + 1 : end;
  }
  EXPECT_EQ(joined, data);
  EXPECT_GE(segments, 2u) << symbol;
}

// The measuring codes on the block entry: the first line's origin by rotation and the
// printer's fonts in table order, then the used TrueType slots.
TEST(RingMetrics, PrintOriginAndFontList) {
  testsupport::TempFolder folder;
  std::ofstream(folder.path() / "ringopt.ini") << "[TTFONTS]\nFont102=0,\"Serif Face\"\n";
  const std::filesystem::path built = std::filesystem::path(testsupport::BinDir()) / "DrvAutonics.d32";
  std::filesystem::copy_file(built, folder.path() / "DrvAutonics.d32");
  std::ofstream(folder.path() / "OvMaster.ini") << "[Orvane]\nSetupFiles=" << folder.path().string() << "\n";
  void* module = dlopen((folder.path() / "DrvAutonics.d32").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(module) << dlerror();
  auto io = reinterpret_cast<PrnIOfunctionProc>(dlsym(module, kPrnIOfunctionName));
  ASSERT_TRUE(io);
  PRNIO_BLOCK b{};
  b.code = PRNIO_OpenSession;
  ASSERT_EQ(io(&b), 1);
  const auto call = [&](int code, std::initializer_list<PrnWord> args) {
    PRNIO_BLOCK c = b;
    c.code = code;
    std::size_t i = 0;
    for (PrnWord v : args) c.arg[i++] = v;
    return io(&c);
  };
  const std::u16string options = u"4012PL";
  call(PRNIO_GetPrinterName, {ToPrnWord(options.c_str()), subcode::DriverParameters});
  // font 100 (fixed size) is current: a tenth of the extent over the divisor
  call(PRNIO_GetPrinterName, {100, subcode::ScalableFont});
  RECT r{100, 200, 300, 600};
  struct Case {
    int rotation, x, y;
  } const cases[] = {{0, 100, 196}, {1, 302, 200}, {2, 300, 604}, {3, 98, 600}};
  for (const Case& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(call(PRNIO_GetPrintOrigin, {10, c.rotation, ToPrnWord(&r), ToPrnWord(&x), ToPrnWord(&y)}), 1);
    EXPECT_EQ(x, c.x) << c.rotation;
    EXPECT_EQ(y, c.y) << c.rotation;
  }
  char name[256] = {};
  EXPECT_EQ(call(PRNIO_PrinterEnumFonts, {ToPrnWord(name), 0}), 100);
  EXPECT_STREQ(name, "Ank, 16 x 16");
  PrnWord id = 100, last = 100;
  std::vector<PrnWord> ids;
  while ((id = call(PRNIO_PrinterEnumFonts, {ToPrnWord(name), id})) != 0 && ids.size() < 100) ids.push_back(last = id);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(last, kRingFirstTrueTypeFont + 2);  // the one used slot
  PrnWord trueTypeName = call(PRNIO_PrinterEnumFonts, {ToPrnWord(name), ids[ids.size() - 2]});
  EXPECT_EQ(trueTypeName, kRingFirstTrueTypeFont + 2);
  EXPECT_STREQ(name, "Font #102");
  b.code = PRNIO_CloseSession;
  io(&b);
  dlclose(module);
}

}  // namespace
