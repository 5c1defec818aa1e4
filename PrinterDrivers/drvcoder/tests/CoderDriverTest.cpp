// The coder driver as the engine drives it: the label format, the parameter words the user
// chose, the session's rules for fields, the geometry answers and the ordinal entries.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "platform/module/Export.h"
#include "platform/trace/Trace.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestColourBitmap.h"

namespace {

using namespace std::string_literals;

TEST_F(CoderDriverTest, OneLabelByTheWordsOfTheParameterText) {
  struct Case {
    const char16_t* params;
    const char16_t* labelPath;
    std::string stream;
  } cases[] = {
      {u"TT64 H", u"C:\\Labels\\box.lbl", "~0" + std::string("000") + std::to_string(BoxLabelRecords().size()) +
                                              BoxLabelRecords()},
      {u"TT64", u"C:\\Labels\\box.lbl", BoxLabelRecords()},
      {u"TT64 LF", u"C:\\Labels\\box.lbl",
       "\\<ESC>FBOX       \r\n\\<ESC>T0200800187120" "00FH\\<VT>\r\n"
       "\\<ESC>B03008003201600UD0204000002040000" "0F123\\<VT>\r\n\\<ESC>L00080008320002002320\r\n"
       "\\<ESC>G00400040002002" "0"s + std::string("\x80\x00\x80\x00", 4) +
           "\\<ESC>S145\r\n\\<ESC>D500\r\n\\<ESC>P20\r\n\\<ESC>N000\r\n\\<ESC>O000\r\n\xFF\\<ESC>Q00001\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stream.begin(), c.stream.begin() + 20));
    Params(c.params);
    ASSERT_EQ(Start(c.labelPath), 1);
    BoxLabel();
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_EQ(Stream(), c.stream);
    if (c.stream[0] == '\\') continue;  // the readable form is for people
    const testsupport::CoderPrinterModel m = Read(Stream());
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    EXPECT_EQ(m.printed[0].fields.size(), 4u);
  }
}

TEST_F(CoderDriverTest, FormatNamesAndContinuousPrint) {
  struct Case {
    const char16_t* params;
    const char16_t* labelPath;
    int quantity;
    const char* name;
    int printed;
  } cases[] = {
      {u"TT64", u"/labels/verylongname.lbl", 3, "VERYLONGNA", 3},
      {u"TT64 Q0", u"/labels/box.lbl", 3, "BOX       ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Params(c.params);
    ASSERT_EQ(Start(c.labelPath, c.quantity), 1);
    Text({100, 200, 600, 300}, u"X");
    label.printer.IO_EndPrintLabel(0);
    const testsupport::CoderPrinterModel m = Read(Stream());
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    EXPECT_EQ(m.printed[0].name, c.name);
    EXPECT_EQ(m.printed[0].quantity, c.printed);
  }
}

TEST_F(CoderDriverTest, ConflictingWordsAreToldThroughTheHostRoute) {
  std::vector<std::string> lines;
  plat::SetTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  for (const char16_t* words : {u"TT64 NG8", u"NG8 EN", u"12D", u"NG8-CM V700", u""}) Params(words);
  plat::SetTraceSink({});
  int told = 0;
  for (const std::string& line : lines)
    if (line.find("Bad printer parameter(s)") != std::string::npos) ++told;
  EXPECT_EQ(told, 3);
}

TEST_F(CoderDriverTest, FieldRules) {
  Params(u"TT64 PW300");
  ASSERT_EQ(Start(), 1);
  Text({100, 200, 600, 300}, u"");  // an empty text prints one blank
  Barcode({100, 400, 600, 600}, 101, u"");  // empty data: nothing
  Text({400, 200, 600, 300}, u"beyond");                  // left of the print width: skipped
  Line({-30, 10, 70, 13});                                // moved to start at 0, its width kept
  Text({10, 10, 100, 40}, u"Y", 105);                     // no printer font: nothing
  label.printer.IO_EndPrintLabel(3);
  const testsupport::CoderPrinterModel m = Read(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 2u);
  const auto& fields = m.printed[0].fields;
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].data, " ");
  EXPECT_EQ(fields[1].record, "L");
  EXPECT_EQ(fields[1].x, 0);
  EXPECT_EQ(fields[1].size, 80);
  // the extra count: a second format start and its print command
  EXPECT_EQ(m.printed[1].quantity, 3);
  EXPECT_TRUE(m.printed[1].fields.empty());
}

TEST_F(CoderDriverTest, EachLabelOfAJobIsAFormatOfItsOwn) {
  Params(u"TT64 H");
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 4), 1);
  Text({100, 200, 600, 300}, u"first");
  EXPECT_EQ(label.printer.IO_NextLabel(), 1);
  Text({100, 200, 600, 300}, u"second");
  label.printer.IO_EndPrintLabel(0);
  const testsupport::CoderPrinterModel m = Read(Stream());
  EXPECT_EQ(Refused(m), "");
  EXPECT_EQ(m.directMessages, 2);
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[0].fields.at(0).data, "first");
  EXPECT_EQ(m.printed[0].quantity, 1);  // a label between others prints once
  EXPECT_EQ(m.printed[1].fields.at(0).data, "second");
  EXPECT_EQ(m.printed[1].quantity, 4);
}

TEST_F(CoderDriverTest, VariableFieldsOfTheOlderSet) {
  Params(u"TT64");
  ASSERT_EQ(Start(), 1);
  FunctionText(subcode::FieldMask, u"LOT___");
  Text({100, 200, 600, 300}, u"LOT123");
  Text({100, 300, 600, 400}, u"fixed");  // the mask held for one field
  FunctionText(subcode::FieldMask, u"SER____");
  Barcode({100, 400, 600, 600}, 101, u"1234");
  label.printer.IO_EndPrintLabel(0);
  const testsupport::CoderPrinterModel m = Read(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  const auto& f = m.printed[0].fields;
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].dataKind, 'V');
  EXPECT_EQ(f[0].data, "LOT");
  EXPECT_EQ(f[0].defaultText, "123");
  EXPECT_EQ(f[1].dataKind, 'F');
  EXPECT_EQ(f[1].data, "fixed");
  EXPECT_EQ(f[2].dataKind, 'V');
  EXPECT_EQ(f[2].data, "SER");
  EXPECT_EQ(f[2].defaultText, "????");
}

TEST_F(CoderDriverTest, PicturesSendTheBytesThatHoldTheirWidthInverted) {
  struct Case {
    int width;
    std::string row;
  } cases[] = {{10, std::string("\x80\x00", 2)}, {13, std::string("\x80\x00", 2)}, {16, std::string("\x80\x00", 2)},
               {8, std::string("\x80", 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Params(u"TT64");
    ASSERT_EQ(Start(), 1);
    HBITMAP picture = Picture(c.width, 3);
    EXPECT_EQ(label.printer.IO_pBitBlt(0, 0, picture), 1);
    DeleteObject(picture);
    label.printer.IO_EndPrintLabel(0);
    const testsupport::CoderPrinterModel m = Read(Stream());
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), 1u);
    const testsupport::CoderField& g = m.printed[0].fields[0];
    EXPECT_EQ(g.size, int(c.row.size()));
    EXPECT_EQ(g.rows, std::vector<std::string>(3, c.row));
  }
}

TEST_F(CoderDriverTest, ColourPicturesAreDitheredWhenTheEngineAsksForIt) {
  // black on the left half, white on the right
  HBITMAP picture = TestColourBitmap(16, 4, [](int x, int) { return x < 8 ? RGB(0, 0, 0) : RGB(255, 255, 255); });
  ASSERT_TRUE(picture);
  struct Case {
    PrnWord palette;  // sub-code 116: the engine's context for colour pictures
    PrnWord answer;
    std::size_t fields;
  } cases[] = {{0, 0, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.palette);
    Params(u"TT64");
    Function(subcode::BitmapPalette, c.palette);
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(label.printer.IO_pBitBlt(0, 0, picture), c.answer);
    label.printer.IO_EndPrintLabel(0);
    const testsupport::CoderPrinterModel m = Read(Stream());
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), c.fields);
    if (c.fields) EXPECT_EQ(m.printed[0].fields[0].rows, std::vector<std::string>(4, std::string("\xFF\x00", 2)));
  }
  DeleteObject(picture);
}

TEST_F(CoderDriverTest, TextAnchorAtTheModelsResolution) {
  Params(u"TT53");  // 120 dots per centimetre
  ASSERT_EQ(Start(), 1);
  Text({100, 200, 600, 300}, u"A");
  label.printer.IO_EndPrintLabel(0);
  const testsupport::CoderPrinterModel m = Read(Stream());
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].x, 120);
  EXPECT_EQ(m.printed[0].fields[0].y, 281);
  EXPECT_EQ(m.printed[0].speed, 100);
  EXPECT_EQ(m.printed[0].density, 1);
}

TEST_F(CoderDriverTest, NewerCommandSetRecords) {
  Params(u"NG8 V700");
  ASSERT_EQ(Start(), 1);
  Text({100, 200, 600, 300}, u"A");
  Text({100, 200, 600, 300}, u"B", 105);                 // no printer font: nothing
  Barcode({100, 400, 600, 600}, 111, u"12");              // an add-on alone: nothing
  Barcode({100, 400, 600, 600}, 103, u"4006381333931");  // the check digit is the coder's
  Barcode({100, 400, 600, 600}, 11, u"DM1", 0, 4);         // Data Matrix, modules of 4 dots
  label.printer.IO_EndPrintLabel(0);
  const testsupport::CoderPrinterModel m = Read(Stream(), true);
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  const auto& f = m.printed[0].fields;
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[2].record, "#B");
  EXPECT_EQ(f[2].kind, 7);
  EXPECT_EQ(f[2].data, "DM1");
  EXPECT_EQ(f[2].params, "04" "000" "000" "200" "6" "0");
  EXPECT_EQ(f[0].record, "#T");
  EXPECT_EQ(f[0].kind, 2);
  EXPECT_EQ(f[0].x, 120);
  EXPECT_EQ(f[0].y, 281);
  EXPECT_EQ(f[0].params, "12L000");
  EXPECT_EQ(f[1].record, "#B");
  EXPECT_EQ(f[1].kind, 1);
  EXPECT_EQ(f[1].data, "400638133393");
  EXPECT_EQ(f[1].params, "00240" "02" "0" "0");
  EXPECT_EQ(m.printed[0].pressure, -1);  // class 4 takes no pressure
}

TEST_F(CoderDriverTest, JobSpeedsOnATT64) {
  struct Case {
    int speed, value;
  } cases[] = {{0, 145}, {10, 90}, {60, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Params(u"TT64");
    ASSERT_EQ(Start(u"box.lbl", 1, nullptr, c.speed), 1);
    Text({100, 200, 600, 300}, u"A");
    label.printer.IO_EndPrintLabel(0);
    const testsupport::CoderPrinterModel m = Read(Stream());
    ASSERT_EQ(m.printed.size(), 1u);
    EXPECT_EQ(m.printed[0].speed, c.value);
  }
}

TEST_F(CoderDriverTest, FontsListedByModel) {
  struct Case {
    const char16_t* params;
    std::vector<int> fonts;
  } cases[] = {{u"TT64", {100, 101, 102}}, {u"NG8 EF20(Big)", {100, 101, 102, 103, 104, 105, 106, 119}}};
  for (const Case& c : cases) {
    Params(c.params);
    std::vector<int> listed;
    char16_t name[128];
    for (int n = label.printer.IO_PrinterEnumFonts(name, 128, 0); n; n = label.printer.IO_PrinterEnumFonts(name, 128, n))
      listed.push_back(n);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.fonts);
  }
}

// The module's ordinal entry of that number.
void* OrdinalOf(void* module, unsigned n) {
  const auto* table = static_cast<const OvnOrdinal*>(dlsym(module, OVN_ORDINAL_TABLE_NAME));
  for (; table && table->ordinal; ++table)
    if (table->ordinal == n) return table->function;
  return nullptr;
}

TEST_F(CoderDriverTest, TheOrdinalEntriesPrintTheSameStream) {
  Params(u"TT64 H");
  ASSERT_EQ(Start(), 1);
  Text({100, 200, 600, 300}, u"H");
  Line({10, 10, 410, 13});
  label.printer.IO_EndPrintLabel(0);
  const std::string byBlock = Stream();
  ASSERT_FALSE(byBlock.empty());

  void* module = dlopen((std::filesystem::path(testsupport::BinDir()) / "DrvCoder.d32").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  using W = PrnWord;
  auto name = reinterpret_cast<W (*)(W, W)>(OrdinalOf(module, 40));
  auto start = reinterpret_cast<W (*)(W, W, W, W, W, W, W, W, W)>(OrdinalOf(module, 2));
  auto text = reinterpret_cast<W (*)(W, W, W, W, W, W, W, W, W, W)>(OrdinalOf(module, 12));
  auto line = reinterpret_cast<W (*)(W, W, W)>(OrdinalOf(module, 42));
  auto end = reinterpret_cast<W (*)(W)>(OrdinalOf(module, 3));
  ASSERT_TRUE(name && start && text && line && end);
  const std::string ordinalFile = (folder.path() / "ordinal.cod").string();
  name(reinterpret_cast<W>("TT64 H"), subcode::DriverParameters);
  ASSERT_EQ(start(reinterpret_cast<W>(ordinalFile.c_str()), reinterpret_cast<W>("C:\\Labels\\box.lbl"), 1, 0, 0, 0,
                  0, 0, 0),
            1);
  RECT box{100, 200, 600, 300}, lineBox{10, 10, 410, 13};
  EXPECT_EQ(text(reinterpret_cast<W>(&box), reinterpret_cast<W>("H"), 0, 0, 0, 0, 101, 0, 6, 0), 1);
  EXPECT_EQ(line(reinterpret_cast<W>(&lineBox), 0, 0), 1);
  EXPECT_EQ(end(0), 1);
  dlclose(module);
  std::ifstream in(ordinalFile, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), byBlock);
}

}  // namespace
