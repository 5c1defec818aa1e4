// Bitmap fields of the ZPL driver: stored graphics, the label image, hex and ":Z64:" data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/StreamHash.h"

namespace {

// CRC-16/XMODEM, written here rather than taken from the driver.
std::uint16_t Xmodem(const std::string& text) {
  std::uint16_t crc = 0;
  for (unsigned char c : text)
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = ((crc >> 15) & 1) != (((c >> bit) & 1) != 0);
      crc = std::uint16_t(crc << 1);
      if (top) crc ^= 0x1021;
    }
  return crc;
}

// An all-black one-bit bitmap (Windows' 0 is black), rows padded to 16 bits.
HBITMAP BlackBitmap(int width, int height) {
  std::vector<std::uint8_t> bits(std::size_t((width + 15) / 16 * 2) * height, 0);
  return CreateBitmap(width, height, 1, 1, bits.data());
}

// The documented hex compression written plainly, from the rows of ink: each row's hex
// digits with every run of one digit cut into pieces of at most 400, a piece of three or
// more written as its count ('g' to 'z' for twenty to four hundred, 'G' to 'Y' for one to
// nineteen) and the digit, a piece of two as the digit twice; a row the same as the one
// before is ':', other rows are parted by CR LF.
std::string CompressedHex(const std::vector<std::uint8_t>& ink, int rowBytes, int rows) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out, previous;
  for (int y = 0; y < rows; ++y) {
    std::string digits;
    for (int i = 0; i < rowBytes; ++i) {
      digits += kDigits[ink[std::size_t(y * rowBytes + i)] >> 4];
      digits += kDigits[ink[std::size_t(y * rowBytes + i)] & 15];
    }
    if (y > 0 && digits == previous) {
      out += ':';
      continue;
    }
    if (y > 0) out += "\r\n";
    previous = digits;
    for (std::size_t i = 0; i < digits.size();) {
      std::size_t j = i;
      while (j < digits.size() && digits[j] == digits[i]) ++j;
      for (std::size_t left = j - i; left > 0;) {
        const std::size_t piece = std::min<std::size_t>(left, 400);
        if (piece >= 3) {
          if (piece >= 20) out += char('f' + piece / 20);
          if (piece % 20) out += char('F' + piece % 20);
          out += digits[i];
        } else {
          out.append(piece, digits[i]);
        }
        left -= piece;
      }
      i = j;
    }
  }
  return out;
}

std::string WithoutLineEndsAround(std::string s) {
  while (!s.empty() && (s.front() == '\r' || s.front() == '\n')) s.erase(s.begin());
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// Whether dot (x, y) of a test picture `width` dots wide has ink, by its kind: 0 noise (from
// `seed`), 1 long runs, 2 rows repeated in threes, 3 all ink, 4 none, 5 strokes like text,
// 6 rows inked and blank by turns, 7 the row's last dot only, 8 ink and blank by turns in
// runs of one length a row, counted in hex digits around the count letters' limits.
bool Inked(int kind, int x, int y, int width, std::uint32_t& seed) {
  static const int kDigitRuns[] = {1, 2, 3, 19, 20, 21, 39, 40, 41, 399, 400, 401, 800, 801};
  switch (kind) {
    case 0: return ((seed = seed * 1103515245u + 12345u) >> 16 & 0x7FFF) % 2;
    case 1: return (x / (1 + y * 37 % 101)) % 2;
    case 2: return ((x + (y / 3)) / 5) % 3 == 0;
    case 3: return true;
    case 5: return (x % 23 < 3) || (y % 10 < 2 && x % 23 < 14) || ((x + y) % 23 == 7);
    case 6: return y % 2 == 0;
    case 7: return x == width - 1;
    case 8: return (x / (4 * kDigitRuns[y % 14])) % 2 == 0;
    default: return false;
  }
}

class ZplGraphics : public ZplDriverTest {
 protected:
  // A one-label job whose scan pass downloads (the full format is asked for).
  std::string Job(HBITMAP bitmap, int x = 10, int y = 20) {
    Function(subcode::FirstPass, 1);
    Function(subcode::JobDriverText, 0);
    EXPECT_EQ(Start(), 1);
    Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(x, y, bitmap), 1); });
    label.printer.IO_EndPrintLabel(0);
    return Stream();
  }
};

TEST_F(ZplGraphics, StoredGraphicRowsByModelAndEncoding) {
  HBITMAP bitmap = BlackBitmap(12, 2);
  struct Case {
    const char16_t* params;
    const char* data;
  } cases[] = {{u"105S6", "~DGBTMAP001,00004,002,\r\n\r\nIF0:\r\n"},
               {u"S400", "~DGBTMAP001,00004,002,\r\n\r\nFFF0\r\nFFF0\r\n"}};
  for (const Case& c : cases) {
    Params(c.params);
    const std::string s = Job(bitmap);
    EXPECT_NE(s.find(c.data), std::string::npos) << c.data << "\n" << s;
    EXPECT_NE(s.find("^FO11,21^XGBTMAP001,1,1^FS\r\n"), std::string::npos) << s;
  }
  DeleteObject(bitmap);
}

int Count(const std::string& s, const std::string& part) {
  int n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

TEST_F(ZplGraphics, EveryRecallFollowsItsDownloadInTheSameJob) {
  // a plain job (no full format asked for): the picture still reaches the printer once,
  // also when a wider bitmap brings the same ink (its last column white), a changed picture
  // under the same number again, and a new job starts afresh
  Params(u"");
  const std::uint8_t wideBits[] = {0x00, 0x0F, 0x00, 0x0F};
  HBITMAP first = BlackBitmap(12, 2), wider = CreateBitmap(13, 2, 1, 1, wideBits), changed = BlackBitmap(16, 2);
  for (int job = 0; job < 2; ++job) {
    ASSERT_EQ(Start(), 1);
    Label([&] { label.printer.IO_pBitBlt(10, 20, first); });
    label.printer.IO_NextLabel();
    Label([&] { label.printer.IO_pBitBlt(10, 20, first); });
    label.printer.IO_NextLabel();
    Label([&] { label.printer.IO_pBitBlt(10, 20, wider); });
    label.printer.IO_NextLabel();
    Label([&] { label.printer.IO_pBitBlt(10, 20, changed); });
    label.printer.IO_EndPrintLabel(0);
    const std::string s = Stream();
    EXPECT_EQ(Count(s, "~DGBTMAP001,00004,002,"), 2) << s;
    ASSERT_EQ(Count(s, "^XGBTMAP001,1,1^FS"), 4) << s;
    EXPECT_LT(s.find("~DGBTMAP001"), s.find("^XGBTMAP001")) << s;
    const std::size_t second = s.find("~DGBTMAP001", s.find("~DGBTMAP001") + 1);
    ASSERT_NE(second, std::string::npos) << s;
    EXPECT_LT(second, s.rfind("^XGBTMAP001")) << s;
  }
  DeleteObject(first);
  DeleteObject(wider);
  DeleteObject(changed);
}

TEST_F(ZplGraphics, JobsOnAKeptPortRecallWhatTheSeriesStored) {
  // a series of one-label jobs on a port the host keeps open (a counter the printer cannot
  // make splits a print this way): the fixed picture goes once, the changing one with each
  // label; once the host lets the port go, the next job downloads afresh. The printer model
  // reads the whole stream and refuses a recall of a graphic it does not hold.
  Params(u"");
  HBITMAP fixed = BlackBitmap(12, 2), one = BlackBitmap(16, 2), other = BlackBitmap(24, 2);
  auto job = [&](HBITMAP changing) {
    ASSERT_EQ(Start(), 1);
    Label([&] {
      label.printer.IO_pBitBlt(10, 20, fixed);
      label.printer.IO_pBitBlt(10, 60, changing);
    });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  };
  ASSERT_EQ(Function(subcode::KeepPortOpen, 1), 1);
  for (HBITMAP changing : {one, other, one}) job(changing);
  ASSERT_EQ(Function(subcode::KeepPortOpen, 0), 1);
  job(other);  // the port detached: this job closes it
  const std::string series = Stream();
  EXPECT_EQ(Count(series, "~DGBTMAP001,"), 1) << series;
  EXPECT_EQ(Count(series, "~DGBTMAP002,"), 4) << series;
  EXPECT_EQ(Count(series, "^XGBTMAP001,1,1^FS"), 4) << series;
  testsupport::ZplPrinterModel printer;
  printer.Parse(series);
  EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
  EXPECT_EQ(printer.printed.size(), 4u);
  Function(subcode::ReleasePort);
  job(one);
  const std::string alone = Stream();
  EXPECT_EQ(Count(alone, "~DGBTMAP001,"), 1) << alone;
  EXPECT_LT(alone.find("~DGBTMAP001"), alone.find("^XGBTMAP001")) << alone;
  testsupport::ZplPrinterModel fresh;
  fresh.Parse(alone);
  EXPECT_TRUE(fresh.refusals.empty()) << fresh.refusals.front();
  EXPECT_EQ(fresh.printed.size(), 1u);
  for (HBITMAP b : {fixed, one, other}) DeleteObject(b);
}

TEST_F(ZplGraphics, NoRecallOfAGraphicTheJobNeverStored) {
  // a field whose scan pass had no picture stores nothing, so nothing is recalled
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(10, 20, nullptr), 1); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(Stream().find("^XG"), std::string::npos) << Stream();
}

// Pictures of runs, noise and repeated rows, hex-encoded with and without compression, read
// back by the printer model's decoder: the ink is the picture's, bit for bit.
TEST_F(ZplGraphics, HexDataDecodesToThePicturesInk) {
  std::uint32_t seed = 7;
  // Jobs of one session: a picture the same as the last one's and one of the same size with
  // other ink follow each other.
  struct Shape {
    int width, rows, kind;  // kind as Inked takes it
  } shapes[] = {{1, 1, 0},    {7, 3, 0},    {12, 2, 3},  {33, 5, 1},  {64, 4, 2},  {200, 9, 1},
                {257, 6, 0},  {1610, 3, 1}, {1604, 2, 3}, {90, 12, 2}, {90, 12, 2}, {90, 12, 0},
                {90, 12, 4},  {41, 7, 4},   {300, 20, 0}, {3210, 14, 8}, {3216, 2, 7}, {1600, 200, 0}};
  // (the last is more than the driver keeps waiting for one write: its data goes in pieces)
  for (const char16_t* params : {u"105S6", u"S400"}) {
    Params(params);
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.rows << " kind " << shape.kind);
      const int used = (shape.width + 7) / 8, rowBytes = (shape.width + 15) / 16 * 2;
      std::vector<std::uint8_t> ink(std::size_t(rowBytes) * shape.rows, 0);  // rows of the stored graphic
      for (int y = 0; y < shape.rows; ++y)
        for (int x = 0; x < shape.width; ++x)
          if (Inked(shape.kind, x, y, shape.width, seed))
            ink[std::size_t(y) * rowBytes + std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
      std::vector<std::uint8_t> bits(std::size_t(rowBytes) * shape.rows, 0xFF);  // Windows' 1 is white
      for (int y = 0; y < shape.rows; ++y)
        for (int i = 0; i < used; ++i)
          bits[std::size_t(y) * rowBytes + std::size_t(i)] = std::uint8_t(~ink[std::size_t(y) * rowBytes + std::size_t(i)]);
      HBITMAP bitmap = CreateBitmap(shape.width, shape.rows, 1, 1, bits.data());
      const std::string s = Job(bitmap);
      DeleteObject(bitmap);
      const std::size_t start = s.find("~DGBTMAP001,");
      ASSERT_NE(start, std::string::npos) << s;
      std::size_t data = start;
      for (int comma = 0; comma < 3; ++comma) data = s.find(',', data) + 1;
      const std::string hex = s.substr(data, s.find_first_of("~^", data) - data);
      const auto decoded = testsupport::DecodeZplHex(hex, rowBytes * shape.rows, rowBytes);
      ASSERT_TRUE(decoded) << hex;
      EXPECT_EQ(std::vector<std::uint8_t>(decoded->begin(), decoded->end()), ink) << hex;
      // the compressing model writes exactly the documented form
      if (std::u16string(params) == u"105S6") {
        EXPECT_EQ(WithoutLineEndsAround(hex), CompressedHex(ink, rowBytes, shape.rows));
      }
    }
  }
}

TEST_F(ZplGraphics, LongRunsAreCutAt400) {
  // 1604 black pixels: 401 digits F, a 0, then a padding byte
  Params(u"");
  HBITMAP bitmap = BlackBitmap(1604, 1);
  EXPECT_NE(Job(bitmap).find("~DGBTMAP001,00202,202,\r\n\r\nzFFI0\r\n"), std::string::npos) << Stream();
  DeleteObject(bitmap);
}

TEST_F(ZplGraphics, Z64DataInflatesToTheRowsAndCarriesItsCrc) {
  EXPECT_EQ(Xmodem("123456789"), 0x31C3);
  EXPECT_EQ(Xmodem("abc"), 0x9DD6);
  Params(u"gbz");
  HBITMAP bitmap = BlackBitmap(12, 2);
  const std::string s = Job(bitmap);
  DeleteObject(bitmap);
  const std::size_t start = s.find(":Z64:");
  ASSERT_NE(start, std::string::npos) << s;
  const std::size_t end = s.find(':', start + 5);
  ASSERT_NE(end, std::string::npos);
  const std::string b64 = s.substr(start + 5, end - start - 5);
  char crc[8];
  std::snprintf(crc, sizeof crc, "%04X", Xmodem(b64));
  EXPECT_EQ(s.substr(end, 7), std::string(":") + crc + "\r\n") << s;
  // Python's zlib and base64 read it back to the inverted rows
  int status = -1;
  const std::string rows = testsupport::RunCommand(
      "python3 -c 'import sys,zlib,base64; print(zlib.decompress(base64.b64decode(sys.argv[1])).hex().upper())' " +
          testsupport::ShellQuote(b64),
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rows, "FFF0FFF0\n");
}

TEST_F(ZplGraphics, LabelImageSendsOneFieldCoveringEveryBitmap) {
  Params(u"sb");
  Function(subcode::PaperSize, 200 | (400 << 16));  // 200 dots long, 400 wide
  HBITMAP small = BlackBitmap(12, 2), other = BlackBitmap(8, 4);
  ASSERT_EQ(Start(), 1);
  Label([&] {
    EXPECT_EQ(label.printer.IO_pBitBlt(10, 20, small), 1);
    EXPECT_EQ(label.printer.IO_pBitBlt(30, 21, other), 1);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  // (10, 20) to (38, 25): 28 x 5 pixels, rows of 4 bytes
  EXPECT_NE(s.find("\r\n^FO10,20^GFA,"), std::string::npos) << s;
  EXPECT_NE(s.find(",20,4,"), std::string::npos) << s;
  EXPECT_EQ(s.find("^GFA"), s.rfind("^GFA")) << s;
  EXPECT_EQ(s.find("BTMAP"), std::string::npos) << s;
  DeleteObject(small);
  DeleteObject(other);
}

TEST_F(ZplGraphics, LabelImageRowPaddingCarriesNoInk) {
  Params(u"sb");
  Function(subcode::PaperSize, 200 | (400 << 16));
  HBITMAP bitmap = BlackBitmap(20, 1);  // 20 black dots: 3 bytes of ink in a row of 4
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(10, 20, bitmap), 1); });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  // five F digits, then three zero digits: the last nibble and the padding byte
  EXPECT_NE(s.find("^GFA,4,4,4,KFI0\r\n"), std::string::npos) << s;
  DeleteObject(bitmap);
}

// A numbered or variable picture takes the record and the mark itself, in either picture
// mode: the text drawn after it in the next pass prints its own data.
TEST_F(ZplGraphics, APictureTakesTheNumberingAndVariableMarks) {
  struct Case {
    const char16_t* params;
    bool numbered;  // else the variable mark (76)
  } cases[] = {{u"sb", true}, {u"sb", false}, {u"", true}, {u"", false}};
  HBITMAP bitmap = BlackBitmap(12, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.params[0] ? "label image, " : "stored graphics, ")
                                    << (c.numbered ? "numbered" : "variable"));
    Params(c.params);
    Function(subcode::PaperSize, 200 | (400 << 16));
    ASSERT_EQ(Start(), 1);
    Label([&] {
      Text(0, 100, u"0042", 100, 301, 351);
      PrnWord record[4] = {1, 1, 0, 0};
      if (c.numbered)
        Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(record));
      else
        Function(subcode::VariableField, 0);
      EXPECT_EQ(label.printer.IO_pBitBlt(10, 20, bitmap), 1);
    });
    label.printer.IO_EndPrintLabel(0);
    const std::string s = Stream();
    EXPECT_NE(s.find("^FD0042^FS"), std::string::npos) << s;
    EXPECT_EQ(s.find("^SN"), std::string::npos) << s;
    EXPECT_EQ(s.find("^FV"), std::string::npos) << s;
  }
  DeleteObject(bitmap);
}

// Whole streams of picture jobs as the driver wrote them when they were recorded, for every
// picture encoding: a 64-bit FNV-1a of the file and its size. Pictures of widths off the
// byte, white, black, repeated and alternating rows, long runs, noise and text-like strokes.
TEST_F(ZplGraphics, PictureStreamsStayAsRecorded) {
  struct Shape {
    int width, rows, kind;  // kind as Inked takes it
  };
  const Shape shapes[] = {{1, 1, 3},   {7, 3, 0},    {8, 2, 4},    {13, 5, 5},  {33, 5, 1},
                          {63, 4, 6},  {64, 6, 2},   {100, 9, 7},  {257, 6, 0}, {450, 30, 5},
                          {1604, 3, 3}, {1610, 2, 1}, {3, 40, 6},  {452, 31, 5}, {96, 12, 4}};
  auto bitmapOf = [](const Shape& shape, std::uint32_t seed) {
    const int rowBytes = (shape.width + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(std::size_t(rowBytes) * shape.rows, 0xFF);  // Windows' 1 is white
    for (int y = 0; y < shape.rows; ++y)
      for (int x = 0; x < shape.width; ++x)
        if (Inked(shape.kind, x, y, shape.width, seed))
          bits[std::size_t(y) * rowBytes + std::size_t(x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
    return CreateBitmap(shape.width, shape.rows, 1, 1, bits.data());
  };
  struct Encoding {
    const char16_t* params;
    const char* recorded;  // each picture's job, then the job of three labels
  } encodings[] = {
      {u"105S6",  // compressed hex
       "4517390017045339/138 18f45e91a177f2e8/150 17223a5ee7943b5a/138 744c298b6584d91a/156 b01aafcebc727be3/158 14fe5c33f47a971c/151 d66b16feeec4e4a5/173 b0661ca5d928ff51/149 42ab6c297ede9d0c/544 71aba5512992e35e/2502 6c72778697300473/142 8bfb23912e805bd6/250 88da5255949e02e9/313 1d2550fd8adb8fe/2610 8dab79354f85e60b/149 1c19450bf20009f5/6104"},
      {u"S400",  // plain hex
       "55f7005329fb3e48/139 b47990dcf1054eab/151 9a47c4024b534561/145 c98c33e1f7f2007b/163 58636f2e7f793187/203 2d6829847f1de0c4/205 7f9355ccb5f1dbad/241 8ce0beadc01ef717/403 5a8abbc2d1f22f1f/553 2fba4d040db4a566/3673 8f8a194cee154b6a/1351 80ea74934b4c79ae/945 93835d726593f249/373 12e5a7c9ff5aada0/3791 6e6e4b0ffb241f5f/445 b48536dad38e783a/7325"},
      {u"gbz",  // :Z64: data
       "47a3a0b8d8603a4e/161 a2025d1df118a925/165 a904380953d2d84b/161 83493ab118f44d68/173 111bc9baccf49f87/169 a97142aebceea0ae/169 29f7d2db67c3e370/177 3dcc05927d1e7afb/169 97ff70fa79923320/433 79a1e61ba03289a9/665 6e4408456e4e5e30/177 157864affa61d291/181 84efca64cfc83859/165 b7bb27ef40193846/665 9fbad7909a847125/161 c35add954d17a36/3125"},
      {u"sb",  // one label image
       "63635830d803268f/105 f72fa4d23c038497/118 5b105c678c5a0d82/105 bfa00a9977a8ffd7/125 70cfecbb820c3fc6/127 28a4e034b6d8b862/120 99445b0dc15dc395/142 ee78fcac2c157b87/120 a01028c6bc66f892/516 c07f0ffff79b3afc/2476 4564a79af518a89d/111 6863b84882a0f3c2/154 4b990da8883a4269/283 7bffdc4fab04f0cc/2584 c0041e1b125585ad/120 37bdbe0a31181c3b/8421"},
  };
  for (const Encoding& e : encodings) {
    SCOPED_TRACE(std::string(e.params, e.params + std::char_traits<char16_t>::length(e.params)));
    std::ostringstream got;
    for (const Shape& shape : shapes) {
      Params(e.params);
      Function(subcode::PaperSize, 200 | (1700 << 16));
      HBITMAP bitmap = bitmapOf(shape, 7);
      const std::string s = Job(bitmap, 3, 5);
      DeleteObject(bitmap);
      got << std::hex << testsupport::StreamHash(s) << std::dec << "/" << s.size() << " ";
    }
    // three labels of one job: a picture, the same again, then other ink of its size
    Params(e.params);
    Function(subcode::PaperSize, 200 | (1700 << 16));
    HBITMAP first = bitmapOf({450, 30, 5}, 7), other = bitmapOf({450, 30, 0}, 9);
    EXPECT_EQ(Start(), 1);
    for (HBITMAP b : {first, first, other}) {
      Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(40, 60, b), 1); });
      if (b != other) label.printer.IO_NextLabel();
    }
    label.printer.IO_EndPrintLabel(0);
    DeleteObject(first);
    DeleteObject(other);
    const std::string s = Stream();
    got << std::hex << testsupport::StreamHash(s) << std::dec << "/" << s.size();
    EXPECT_EQ(got.str(), e.recorded);
  }
}

}  // namespace

// What the driver says a band need not get: in the scan pass a printer barcode while no
// mark waits and no printer clock reads it, in the output pass a picture's pixels. A label
// sent that way (the barcodes left out of the scan pass, the picture's second call without
// its bitmap) writes the stream of the label sent whole, byte for byte.
TEST_F(ZplGraphics, WhatABandNeedNotGetLeavesTheStreamAsItWas) {
  struct Case {
    const char* what;
    const char16_t* params;
    bool markBeforeBarcode;  // a variable-field mark waits when the first barcode comes
    bool barcodesLeftOut;    // what the scan pass answers for a barcode while no mark waits
  } cases[] = {
      {"plain", u"", false, true},
      {"a label image", u"sb", false, true},
      {"a mark pending", u"", true, true},
      {"the printer clock", u"cl", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HBITMAP picture = BlackBitmap(40, 12);
    auto job = [&](bool asked, const std::string& file) {
      testsupport::TestPrinterLabel printer;
      printer.printer.SetDriverFolder(testsupport::BinDir());
      EXPECT_EQ(printer.printer.LoadLabelDriver(u"DrvZpl", nullptr), 1);
      auto function = [&](int subCode, PrnWord parameter = 0) {
        return printer.printer.IO_GetPrinterName(parameter, subCode, 0);
      };
      function(subcode::DriverParameters, reinterpret_cast<PrnWord>(c.params));
      function(subcode::PaperSize, (PrnWord(600) << 16) | 500);  // dots across, and long
      const std::u16string port(file.begin(), file.end());
      EXPECT_EQ(printer.printer.IO_StartPrintLabel(port.c_str(), nullptr, 1, 0, 0, 99, 0, 0, 0), 1);
      for (int label = 0; label < 2; ++label) {
        for (int band = 0; function(subcode::NextBand) == 1; ++band) {
          RECT text{80, 40, 90, 50};
          printer.printer.IO_pText(&text, u"ORVANE", 0, 0, 302, 353, 102, 0, 0, 0);
          if (c.markBeforeBarcode) function(subcode::VariableField);
          for (int k = 0; k < 2; ++k) {
            const bool leftOut = asked && function(subcode::BandPrinterBarcode) != 0;
            if (band == 0) {
              EXPECT_EQ(leftOut, asked && c.barcodesLeftOut && !(c.markBeforeBarcode && k == 0)) << k;
            } else {
              EXPECT_FALSE(leftOut) << "the output pass writes the symbol";
            }
            if (leftOut) continue;
            RECT code128{80, 100 + 150 * k, 400, 200 + 150 * k};
            printer.printer.IO_pBarCode(&code128, 108, 0, 2, 100, 0, 0, u"ORV-128-A7", 0);
          }
          const bool placeOnly = asked && band > 0 && function(subcode::BandPicturePlaces) != 0;
          if (asked) {
            EXPECT_EQ(placeOnly, band > 0);
          }
          printer.printer.IO_pBitBlt(30, 400, placeOnly ? nullptr : picture);
        }
        if (label == 0) printer.printer.IO_NextLabel();
      }
      printer.printer.IO_EndPrintLabel(0);
      printer.printer.FreeLabelDriver(nullptr);
      std::ifstream in(file, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    };
    const std::string whole = job(false, (folder.path() / "whole.zpl").string());
    const std::string asked = job(true, (folder.path() / "asked.zpl").string());
    EXPECT_NE(whole.find("^BC"), std::string::npos) << whole;
    EXPECT_NE(whole.find(std::u16string_view(c.params) == u"sb" ? "^GFA" : "^XGBTMAP001"), std::string::npos) << whole;
    EXPECT_EQ(asked, whole);
    DeleteObject(picture);
  }
}
