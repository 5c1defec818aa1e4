// Field data that holds the printer's command characters: it is escaped so that it can
// neither end its field nor start a command, and it still prints as given (read back by an
// independent renderer and decoder).
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

class ZplFieldData : public ZplDriverTest {
 protected:
  std::string TextJob(const std::string& text) {
    Params(u"");
    EXPECT_EQ(Start(), 1);
    const std::u16string wide(text.begin(), text.end());
    Label([&] { Text(100, 50, wide.c_str(), 102, 302, 353); });
    label.printer.IO_EndPrintLabel(0);
    return Stream();
  }
  std::string BarcodeJob(int type, const std::string& data) {
    Params(u"");
    EXPECT_EQ(Start(), 1);
    const std::u16string wide(data.begin(), data.end());
    Label([&] {
      RECT box{60, 60, 560, 200};
      EXPECT_EQ(label.printer.IO_pBarCode(&box, type, 0, 3, 100, 0, 0, wide.c_str(), 0), 1);
    });
    label.printer.IO_EndPrintLabel(0);
    return Stream();
  }
};

int FieldDataCount(const std::string& s, const std::string& part) {
  int n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

// The data of the first field announced with ^FH, its hex escapes resolved.
std::string HexField(const std::string& stream) {
  const std::size_t fh = stream.find("^FH_^FD");
  if (fh == std::string::npos) return "(no ^FH)";
  const std::size_t begin = fh + 7, end = stream.find("^FS", begin);
  const std::string raw = stream.substr(begin, end - begin);
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '_' && i + 2 < raw.size()) {
      out += char(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += raw[i];
    }
  }
  return out;
}

TEST_F(ZplFieldData, CommandsInTextDataCannotReachThePrinter) {
  // every substitute prefix is in the text, so no other prefix can be chosen for the label
  const std::string hostile = "^FS^XZ^XA^FO50,50^FDEVIL^FS~JA#!:;<=>?_/.-+*)($";
  const std::string plain = TextJob("SAFE");
  const std::string stream = TextJob(hostile);
  EXPECT_EQ(FieldDataCount(stream, "^XA"), FieldDataCount(plain, "^XA")) << stream;
  EXPECT_EQ(FieldDataCount(stream, "^XZ"), FieldDataCount(plain, "^XZ")) << stream;
  EXPECT_EQ(FieldDataCount(stream, "~JA"), 0) << stream;
  EXPECT_EQ(FieldDataCount(stream, "^FS"), FieldDataCount(plain, "^FS")) << stream;
  EXPECT_EQ(HexField(stream), hostile) << stream;
}

TEST_F(ZplFieldData, BarcodeDataIsEscapedByItsSymbologysRule) {
  struct Case {
    int type;
    const char* data;
    const char* written;
  } cases[] = {
      // the engine's Code 128 conversion starts the data in subset B (">:")
      {108, "AB^CD", "^FD>:AB><CD^FS"}, {108, "PN>12", "^FD>:PN>012^FS"}, {108, "AB~CD", "^FD>:AB>=CD^FS"},
      {108, "AB>", "^FD>:AB>0^FS"},     {101, "AB^CD", "^FH_^FDAB_5ECD^FS"}, {101, "AB~CD", "^FH_^FDAB_7ECD^FS"},
      {101, "PN>12", "^FDPN>12^FS"},  {101, "A_B^", "^FH_^FDA_5FB_5E^FS"},
  };
  for (const Case& c : cases) {
    const std::string stream = BarcodeJob(c.type, c.data);
    EXPECT_NE(stream.find(c.written), std::string::npos) << c.type << " " << c.data << "\n" << stream;
  }
}

TEST_F(ZplFieldData, CustomPrefixesAreEscapedToo) {
  // c=,#$ makes '#' the format prefix and '$' the control prefix
  Params(u"c=,#$");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    RECT box{60, 60, 560, 200};
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 101, 0, 3, 100, 0, 0, u"A#B$C^", 0), 1);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string stream = Stream();
  EXPECT_NE(stream.find("#FH_#FDA_23B_24C^#FS"), std::string::npos) << stream;
}

// NUL (set A's first data character) goes out as a hex escape, never as a raw byte, and the
// printer reads the field back as given.
TEST(ZplEscapeData, NulGoesAsHex) {
  ZplSettings settings;
  const std::string field("A\0B", 3);
  char indicator = 0;
  const std::string escaped = ZplEscapeData(settings, field, &indicator);
  EXPECT_EQ(indicator, '_');
  EXPECT_EQ(escaped, "A_00B");
  testsupport::ZplPrinterModel printer;
  printer.Parse("^XA^FO10,10^A0N,20,20^FH_^FD" + escaped + "^FS^XZ");
  EXPECT_TRUE(printer.refusals.empty());
  ASSERT_EQ(printer.printed.size(), 1u);
  ASSERT_EQ(printer.printed[0].fieldData.size(), 1u);
  EXPECT_EQ(printer.printed[0].fieldData[0], field);
}

// Awkward data in each linear symbology the printer draws itself for a label's fields,
// drawn by the independent renderer and decoded: each reads back exactly as given.
class ZplRenderedFieldData : public ZplFieldData {};

TEST_F(ZplRenderedFieldData, AwkwardDataDecodesToItself) {
  struct Symbology {
    int type;
    const char* zxingName;
    bool extended;
  } symbologies[] = {{108, "Code128", false}, {101, "Code39", true}};
  for (const Symbology& sym : symbologies)
    for (const char* data : {"AB^CD", "PN>12", "AB~CD", "AB>"}) {
      const std::string stream = BarcodeJob(sym.type, data);
      const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 40, 8);
      ASSERT_TRUE(r.ok) << r.error;
      testsupport::ZxingOptions options;
      options.formats = sym.zxingName;
      options.code39Extended = sym.extended;
      const testsupport::Decoded d = testsupport::ReadWithZxing(r.image, options);
      EXPECT_TRUE(d.ok) << sym.zxingName << " " << data << ": " << d.error << "\n" << stream;
      EXPECT_EQ(d.text, data) << sym.zxingName << "\n" << stream;
    }
}

}  // namespace

// A command put together in place keeps every piece, also past the room it has in place,
// and writes numbers as std::to_string does.
TEST(ZplCommandPieces, ALongCommandIsKeptWholeAndNumbersReadAsWritten) {
  ZplCommand command;
  std::string expected;
  for (int v : {0, 7, -1, 2147483647, -2147483647 - 1, 40, 1000, -12}) {
    command << "^FO" << v << ',' << std::string_view("Y");
    expected += "^FO" + std::to_string(v) + ",Y";
  }
  for (int i = 0; i < 20; ++i) {
    command << "^FDPIECE" << i;
    expected += "^FDPIECE" + std::to_string(i);
  }
  ASSERT_GT(expected.size(), 128u);
  EXPECT_EQ(command.View(), expected);
}
