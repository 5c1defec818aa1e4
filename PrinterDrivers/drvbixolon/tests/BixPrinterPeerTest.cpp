// Jobs over TCP to the SLCS printer peer, as a user prints: positions in the dots of the
// model's resolution, a job of several labels recalling its template, 2D symbols read back,
// pictures checked by outside readers, and a printer that goes away in the middle of a job.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvbixolon/tests/BixDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/driver/ModalBoxCanceller.h"
#include "testsupport/slcs/SlcsPrinterPeer.h"
#include "testsupport/zint/ZintReference.h"

namespace bixprinterpeertest {

// A picture with a diagonal, its right edge and a block of ink; bits set white, as a bitmap
// has them. `ink` gets the pixels, true for ink.
HBITMAP BixTestPicture(int width, int rows, std::vector<std::vector<bool>>* ink) {
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * std::size_t(rows), 0xFF);
  ink->assign(std::size_t(rows), std::vector<bool>(std::size_t(width), false));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (x == y || x == width - 1 || (x < width / 3 && y < rows / 2)) {
        bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
        (*ink)[std::size_t(y)][std::size_t(x)] = true;
      }
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string OutputOf(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char block[512];
  for (std::size_t n; (n = fread(block, 1, sizeof block, p)) > 0;) out.append(block, n);
  pclose(p);
  return out;
}

class BixPrinterPeerTest : public BixDriverTest {
 public:
  // label units to the model's dots, as the engine asks the driver
  RECT Dots(RECT units) {
    RECT dots{};
    label.printer.IO_ActualToPrinter(&dots, &units);
    return dots;
  }
};

TEST_F(BixPrinterPeerTest, PositionsAtTheModelsResolution) {
  struct Case {
    const char16_t* params;
    int factor;
  } cases[] = {{u"SLP-TX400", 80}, {u"SLP-TX403", 118}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    testsupport::SlcsPrinterPeer peer;
    Params(c.params);
    const RECT page = Dots({0, 0, 800, 1000});  // 80 x 100 mm
    ASSERT_EQ(StartOn(peer.PortName(), 2, page.bottom, page.right), 1);
    EXPECT_EQ(Text(Dots({100, 200, 400, 300}), u"ORVANE"), 1);
    EXPECT_EQ(Barcode(Dots({100, 400, 500, 500}), bartype::Code128, u"ORV-2026", 2, 0, 100), 1);
    RECT line = Dots({20, 20, 780, 24});
    label.printer.IO_pLine(&line, 0, 2);
    RECT box = Dots({10, 600, 790, 900});
    label.printer.IO_pRectangle(&box, 3, 0);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::SlcsPrinterModel m = peer.Model();
    ASSERT_EQ(m.printed.size(), 1u);
    const testsupport::SlcsPrintedLabel& p = m.printed[0];
    EXPECT_EQ(p.quantity, 2);
    EXPECT_EQ(p.width, 80 * c.factor / 10);
    EXPECT_EQ(p.length, 100 * c.factor / 10);
    ASSERT_EQ(p.fields.size(), 7u);  // text, barcode, line, four sides
    EXPECT_EQ(p.fields[0].x, 10 * c.factor / 10);
    EXPECT_EQ(p.fields[0].y, 20 * c.factor / 10);
    EXPECT_EQ(p.fields[0].data, "ORVANE");
    EXPECT_EQ(p.fields[1].command, "B1");
    EXPECT_EQ(p.fields[1].y, 40 * c.factor / 10);
    EXPECT_EQ(p.fields[1].parameters[3], std::to_string(10 * c.factor / 10));  // 10 mm high
    EXPECT_EQ(p.fields[1].data, "ORV-2026");  // no engine to encode it: the text as given
    EXPECT_EQ(p.fields[2].command, "BD");
  }
}

TEST_F(BixPrinterPeerTest, JobsOfSeveralLabelsRecallTheStoredTemplate) {
  testsupport::SlcsPrinterPeer peer;
  Params(u"SLP-TX400 FLASH");
  const char16_t* values[] = {u"LOT-1", u"LOT-22", u"LOT-333"};
  ASSERT_EQ(StartOn(peer.PortName()), 1);
  for (int i = 0; i < 3; ++i) {
    Variable(u"Lot");
    Pattern(u"LOT-___");
    ASSERT_EQ(Text({100, 100, 600, 200}, values[i]), 1);
    ASSERT_EQ(Text({100, 300, 600, 400}, u"Fixed text"), 1);
    if (i < 2) {
      ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    }
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  // a later job of the same layout: the printer's template serves again
  Function(subcode::FirstPass, 0);
  FunctionText(subcode::JobDriverText, u"");
  const std::string port = peer.PortName();
  ASSERT_EQ(label.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), u"/labels/Peer.lbl", 1,
                                             1000, 800, 0, 0, 0, 0),
            1);
  Variable(u"Lot");
  Pattern(u"LOT-___");
  ASSERT_EQ(Text({100, 100, 600, 200}, u"LOT-4"), 1);
  ASSERT_EQ(Text({100, 300, 600, 400}, u"Fixed text"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(2));
  EXPECT_EQ(peer.RefusalText(), "");
  const testsupport::SlcsPrinterModel m = peer.Model();
  ASSERT_EQ(m.printed.size(), 4u);
  EXPECT_EQ(m.templatesDeleted, 1);
  const char* data[] = {"LOT-1", "LOT-22", "LOT-333", "LOT-4"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(m.printed[std::size_t(i)].fields.size(), 2u);
    EXPECT_EQ(m.printed[std::size_t(i)].fields[0].data, data[i]);
    EXPECT_EQ(m.printed[std::size_t(i)].fields[1].data, "Fixed text");
  }
}

// The printer's symbol drawn from what it read (libzint standing in for the printer's
// encoder) and read back by zxing-cpp.
TEST_F(BixPrinterPeerTest, TwoDimensionalSymbolsReadBack) {
  struct Case {
    int type;
    int params;
    const char16_t* data;
    int symbology;
    const char* text;
  } cases[] = {{15, 0x0101, u"https://orvane.example/lot/42", BARCODE_QRCODE, "https://orvane.example/lot/42"},
               {10, 0x0506, u"PDF417 lot 42", BARCODE_PDF417, "PDF417 lot 42"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::SlcsPrinterPeer peer;
    Params(u"SLP-TX400");
    ASSERT_EQ(StartOn(peer.PortName()), 1);
    ASSERT_EQ(Barcode({100, 100, 400, 400}, c.type, c.data, 4, 2, 20, 0, 0, c.params), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::SlcsPrinterModel m = peer.Model();
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), 1u);
    testsupport::ZintOptions o;
    o.symbology = c.symbology;
    const testsupport::ZintSymbol symbol = testsupport::EncodeWithZint(o, m.printed[0].fields[0].data);
    ASSERT_TRUE(symbol.Ok()) << symbol.error;
    const testsupport::GreyImage image = testsupport::GreyImage::FromModules(symbol.rows, 4, 4);
    const testsupport::Decoded d = testsupport::ReadWithZxing(image);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, c.text);
  }
}

// A value the stored template cannot show as it is (longer than the pattern's run, or with
// other fixed parts) sends its label whole; the next value that fits recalls the template.
// A counter's value goes with each label as well, and past its digits the same way.
TEST_F(BixPrinterPeerTest, AValueTheTemplateWouldCutGoesWhole) {
  struct Case {
    const char* name;
    bool counter;
    std::vector<std::u16string> values;
    int recalls;
  } cases[] = {
      {"longer, other fixed part, then fitting", false, {u"AB123", u"AB12345", u"XY678", u"AB9", u"AB456"}, 3},
      {"the first one longer than its run", false, {u"AB12345", u"AB67845", u"AB999"}, 2},
      {"a counter past its digits", true, {u"AB998", u"AB999", u"AB1000", u"AB1001"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::SlcsPrinterPeer peer;
    Params(u"SLP-TX400 FLASH");
    ASSERT_EQ(StartOn(peer.PortName()), 1);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      if (c.counter) {
        Counter(1);
        Pattern(u"AB^^^");
      } else {
        Variable(u"Lot");
        Pattern(u"AB___");
      }
      ASSERT_EQ(Text({100, 100, 600, 200}, c.values[i].c_str()), 1);
      ASSERT_EQ(Text({100, 300, 600, 400}, u"Fixed text"), 1);
      if (i + 1 < c.values.size()) {
        ASSERT_EQ(label.printer.IO_NextLabel(), 1);
      }
    }
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::SlcsPrinterModel m = peer.Model();
    ASSERT_EQ(m.printed.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(m.printed[i].fields.size(), 2u);
      EXPECT_EQ(m.printed[i].fields[0].data, std::string(c.values[i].begin(), c.values[i].end()));
      EXPECT_EQ(m.printed[i].fields[1].data, "Fixed text");
    }
    const std::string stream = peer.Received();
    int recalls = 0;
    for (std::size_t at = 0; (at = stream.find("\r\nTR'", at)) != std::string::npos; ++at) ++recalls;
    EXPECT_EQ(recalls, c.recalls);
  }
}

// A MaxiCode as the printer read it (its mode, then class, country, post code and message),
// drawn with its hexagons by libzint and read back by zxing-cpp.
testsupport::GreyImage MaxiCodeImage(int mode, const std::string& primary, const std::string& message) {
  zint_symbol* symbol = ZBarcode_Create();
  symbol->symbology = BARCODE_MAXICODE;
  symbol->option_1 = mode;
  symbol->scale = 4;
  std::snprintf(symbol->primary, sizeof symbol->primary, "%s", primary.c_str());
  testsupport::GreyImage image;
  if (ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(message.data()), int(message.size()),
                                 0) < ZINT_ERROR) {
    image = testsupport::GreyImage(symbol->bitmap_width, symbol->bitmap_height);
    for (int y = 0; y < symbol->bitmap_height; ++y)
      for (int x = 0; x < symbol->bitmap_width; ++x)
        image.at(x, y) = symbol->bitmap[3 * (y * symbol->bitmap_width + x)] < 128 ? 0 : 255;
  }
  ZBarcode_Delete(symbol);
  return image.WithMargin(20);
}

TEST_F(BixPrinterPeerTest, MaxiCodeReadsBack) {
  struct Case {
    const char16_t* data;
    std::vector<std::string> read;  // post code, country and class before the message, each ended by GS
  } cases[] = {
      {u"1 1 2 123456789 840 1 Orvane lot 42", {"123456789", "840", "001", "Orvane lot 42"}},
      {u"1 1 2 12345 840 3 ABC", {"123450000", "840", "003", "ABC"}},  // the plus-four part zero
      {u"1 1 4 0 0 0 Standard symbol 0123456789", {"Standard symbol 0123456789"}},
  };
  for (const Case& c : cases) {
    std::string read;
    for (std::size_t i = 0; i < c.read.size(); ++i) read += c.read[i] + (i + 1 < c.read.size() ? "\x1D" : "");
    SCOPED_TRACE(read);
    testsupport::SlcsPrinterPeer peer;
    Params(u"SLP-TX400");
    ASSERT_EQ(StartOn(peer.PortName()), 1);
    ASSERT_EQ(Barcode({100, 100, 400, 400}, 14, c.data), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::SlcsPrinterModel m = peer.Model();
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), 1u);
    const testsupport::SlcsField& f = m.printed[0].fields[0];
    ASSERT_EQ(f.parameters.size(), 2u);
    ASSERT_EQ(f.parameters[0], "M");
    const int mode = std::stoi(f.parameters[1]);
    std::string primary, message = f.data;
    if (mode <= 3) {
      // class, country, post code (two parts for the United States), message
      std::vector<std::string> parts;
      std::size_t at = 0;
      for (int i = 0; i < 4; ++i) {
        const std::size_t comma = f.data.find(',', at);
        ASSERT_NE(comma, std::string::npos) << f.data;
        parts.push_back(f.data.substr(at, comma - at));
        at = comma + 1;
      }
      message = f.data.substr(at);
      primary = parts[2] + parts[3] + parts[1] + parts[0];
    }
    testsupport::ZxingOptions o;
    o.formats = "MaxiCode";
    o.pure = true;
    const testsupport::Decoded d = testsupport::ReadWithZxing(MaxiCodeImage(mode, primary, message), o);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, read);
  }
}

TEST_F(BixPrinterPeerTest, PictureIntoTheImageBufferAndStoredAsPcx) {
  std::vector<std::vector<bool>> ink;
  HBITMAP picture = BixTestPicture(20, 12, &ink);
  for (bool flash : {false, true}) {
    SCOPED_TRACE(flash);
    testsupport::SlcsPrinterPeer peer;
    Params(flash ? u"SLP-TX400 FLASH" : u"SLP-TX400");
    ASSERT_EQ(StartOn(peer.PortName()), 1);
    Function(subcode::FieldName, reinterpret_cast<PrnWord>(u"LOGO"));
    ASSERT_EQ(label.printer.IO_pBitBlt(40, 56, picture), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const std::string stream = peer.Received();
    const testsupport::SlcsPrinterModel m = peer.Model();
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].pictures.size(), 1u);
    const testsupport::SlcsPicture& p = m.printed[0].pictures[0];
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 56);
    ASSERT_EQ(p.rows, 12);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 24; ++x) EXPECT_EQ(p.ink[std::size_t(y)][std::size_t(x)], x < 20 && ink[std::size_t(y)][std::size_t(x)]) << x << "," << y;
    const std::filesystem::path file = folder.path() / "stream.bin";
    std::ofstream(file, std::ios::binary) << stream;
    if (!flash) {
      // the head as Python's struct reads it, and the last byte of each row: its low bits clear
      const std::string read = OutputOf("python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(); i=d.index(b'LD');"
                                   " x,y,w,h=struct.unpack('<4H',d[i+2:i+10]); r=d[i+10:i+10+w*h];"
                                   " print(x,y,w,h,all(r[k*w+w-1]&15==0 for k in range(h)))\" " +
                                   file.string());
      EXPECT_EQ(read, "40 56 3 12 True\n");
    } else {
      // the stored PCX file as netpbm reads it: the picture's pixels, the rest white
      const std::size_t at = stream.find("IS");
      ASSERT_NE(at, std::string::npos);
      const std::size_t open = stream.find('\'', at), close = stream.find('\'', open + 1);
      const int size = std::atoi(stream.substr(at + 2, open - at - 3).c_str());
      const std::filesystem::path pcx = folder.path() / "logo.pcx";
      std::ofstream(pcx, std::ios::binary) << stream.substr(close + 1, std::size_t(size));
      EXPECT_EQ(stream.substr(open, close - open + 1), "'LOGO'");
      const std::string ppm = OutputOf("pcxtoppm " + pcx.string() + " 2>/dev/null | pnmtoplainpnm 2>/dev/null");
      std::istringstream in(ppm);
      std::string magic;
      int w = 0, h = 0, maxval = 0;
      in >> magic >> w >> h >> maxval;
      ASSERT_EQ(magic, "P3");
      ASSERT_GE(w, 20);
      ASSERT_EQ(h, 12);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int r = 0, g = 0, b = 0;
          in >> r >> g >> b;
          const bool dark = r < maxval / 2;
          EXPECT_EQ(dark, x < 20 && ink[std::size_t(y)][std::size_t(x)]) << x << "," << y;
        }
    }
  }
  DeleteObject(picture);
}

TEST_F(BixPrinterPeerTest, APrinterThatGoesAwayFailsTheJob) {
  // the write-error question answers Cancel: at once without a screen, and its box is
  // cancelled where an earlier test of the process made one
  testsupport::ModalBoxCanceller boxes("CRITICALERROR");
  testsupport::SlcsPrinterPeer peer;
  Params(u"SLP-TX400");
  peer.ResetAfter(64);
  ASSERT_EQ(StartOn(peer.PortName()), 1);
  auto printLabel = [&] {
    for (int line = 0; line < 20; ++line) Text({100, 10 + 40 * line, 900, 40 + 40 * line}, u"A line of text");
  };
  printLabel();
  label.printer.IO_NextLabel();
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  printLabel();
  EXPECT_EQ(label.printer.IO_NextLabel(), 0);
  printLabel();
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  EXPECT_LE(peer.Received().size(), 64u);
}

}  // namespace bixprinterpeertest
