// Pictures, boxes, lines and ellipses through the engine's driver host to the tests'
// labeller on COM1: the labeller decodes the picture rows into its image memory, which
// must hold the picture's pixels at its place; the run-length coding and the row commands
// are checked on their own as well.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/Rs485Bitmap.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/TestColourBitmap.h"

namespace rs485graphicstest {

// One row of image memory is 832 / 8 = 104 bytes; the expected offsets and the row count in
// WrongDots rest on that. It has to agree with the F in the settings strings.
constexpr int kHead = 832;  // model F

using Pixels = std::function<bool(int x, int y)>;

// A one-bit picture (set bits white, rows of whole 16-bit words) black where `black` says.
HBITMAP Picture(int width, int rows, const Pixels& black) {
  // Rounded up to whole words: a width of 37 gives 52 / 16 = 3 words, so 6 bytes, and a width of 8
  // gives 2.
  const int stride = (width + 15) / 16 * 2;
  // Everything starts white, so the loop only clears bits for black pixels and the padding at the
  // end of a row stays white.
  std::vector<unsigned char> bits(std::size_t(stride * rows), 0xFF);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (black(x, y)) bits[std::size_t(y * stride + x / 8)] &= static_cast<unsigned char>(~(0x80 >> (x % 8)));
  // The caller owns the handle and has to release it with DeleteObject.
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

// The same kind of picture in the driver's own bitmap form, for the row tests that need no
// labeller or printer handle.
MonoBitmap Mono(int width, int rows, const Pixels& black) {
  MonoBitmap b = WhiteBitmap(width, rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) SetBlackPixel(b, x, y, black(x, y));
  return b;
}

// Takes ints because values such as 0xFF in a braced list of char would be a narrowing error where
// char is signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

class Rs485GraphicsTest : public Rs485DriverTest {
 public:
  // The height goes to the driver twice, as the paper size and as the label's own height, so the
  // two agree. True means that the label was begun and IO_EndPrintLabel is still due.
  bool Start(int height = 500) {
    Function(subcode::PaperSize, PrnWord(height));
    return label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Pictures.lbl", 1, height, 400, 0, 0, 0, 0) != 0;
  }
  // One label with the picture at (x, y); the labeller's copy of it.
  testsupport::LabellerLabel PrintPicture(HBITMAP picture, int x, int y, int* answer = nullptr) {
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(Start());
    const int a = label.printer.IO_pBitBlt(x, y, picture);
    if (answer) *answer = a;
    label.printer.IO_EndPrintLabel(0);
    // Counts the labels held in the model, so a test that calls this again must first clear
    // m.printed; otherwise the earlier label satisfies the wait at once and its image could be
    // compared instead.
    EXPECT_TRUE(peer.WaitForPrinted(1));
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_EQ(Refused(m), "");
    // With nothing printed an empty label is returned, since back() on an empty vector is
    // undefined; the failure is already recorded above.
    return m.printed.empty() ? testsupport::LabellerLabel{} : m.printed.back();
  }
  // Every dot of the image memory against the picture placed at (x, y).
  static int WrongDots(const testsupport::LabellerLabel& l, int width, int rows, int x0, int y0, const Pixels& black) {
    int wrong = 0;
    // One row past the stored image. The loop runs to this or to the picture's last row, whichever
    // is further, so stray dots below the picture and picture rows that never arrived are both
    // counted.
    const int lastRow = int(l.image.size()) / (kHead / 8) + 1;
    for (int y = 0; y < std::max(lastRow, y0 + rows); ++y)
      for (int x = 0; x < kHead; ++x) {
        // Tested before `black` is called, so the pattern is only asked about coordinates within
        // the picture; outside it a dot must be white.
        const bool inside = x >= x0 && x < x0 + width && y >= y0 && y < y0 + rows;
        if (l.Black(x, y, kHead) != (inside && black(x - x0, y - y0))) ++wrong;
      }
    return wrong;
  }
};

// A group begins with a count byte. With the top bit set, the low seven bits say how often the
// next byte repeats; with it clear, they say how many bytes follow as they are. Seven bits limit a
// group to 127, and the last run of 46 is coded as 0x80 + 46 = 0xAE.
TEST(Rs485RowCoding, RunsAndLiteralGroups) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> row;
    std::string coded;
  } cases[] = {
      {"300 equal bytes: 127 + 127 + 46", std::vector<std::uint8_t>(300, 0x5A), Bytes({0xFF, 0x5A, 0xFF, 0x5A, 0xAE, 0x5A})},
      {"two equal bytes are a run", {7, 7}, Bytes({0x82, 7})},
      {"a single byte is a literal", {9}, Bytes({0x01, 9})},
      {"a literal stops before a run", {1, 2, 3, 3, 3}, Bytes({0x02, 1, 2, 0x83, 3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Rs485CompressRow(c.row.data(), c.row.size()), c.coded);
  }
  // alternating bytes: literal groups of 127 bytes, the rest in the last
  std::vector<std::uint8_t> alternating(300);
  // No two neighbours are equal, so no run can begin and the whole row has to go as literals.
  for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 ? 0xAA : 0x55;
  const std::string coded = Rs485CompressRow(alternating.data(), alternating.size());
  // 300 = 127 + 127 + 46 makes three groups with one count byte each. The count bytes therefore
  // stand at 0, 128 and 256.
  ASSERT_EQ(coded.size(), 300u + 3u);
  EXPECT_EQ(static_cast<unsigned char>(coded[0]), 127);
  EXPECT_EQ(static_cast<unsigned char>(coded[128]), 127);
  EXPECT_EQ(static_cast<unsigned char>(coded[256]), 46);
  EXPECT_EQ(coded.substr(1, 127), std::string(reinterpret_cast<const char*>(alternating.data()), 127));
}

TEST(Rs485RowCoding, APictureAtX13IsShiftedByFiveBits) {
  const MonoBitmap b = Mono(20, 1, [](int x, int) { return x == 0 || x == 19; });
  const std::vector<std::uint8_t> row = Rs485ShiftedRow(b, 0, 13);
  // 20 dots fill 3 bytes, and one more takes the bits that the shift by 13 % 8 = 5 pushes out at
  // the end.
  ASSERT_EQ(row.size(), std::size_t((20 + 7) / 8 + 1));
  // dot 0 at bit 5 of the first byte; dot 19 at 19 + 5 = 24: the top bit of the fourth
  EXPECT_EQ(row, (std::vector<std::uint8_t>{0x04, 0x00, 0x00, 0x80}));
  const std::vector<Rs485BitmapRow> rows = Rs485BitmapRows(b, 13, 2, kHead);
  ASSERT_EQ(rows.size(), 1u);
  // Row 2 starts at byte 2 * 104 = 208, and x 13 lies in byte 13 / 8 = 1 of it, so the offset is
  // 209. The remaining 5 dots are in the shifted bytes.
  EXPECT_EQ(rows[0].offset, std::uint32_t(2 * kHead / 8 + 1));
  EXPECT_EQ(rows[0].bytes.size(), 4u);
  // a white picture has no row to send; bytes past the head are cut
  EXPECT_TRUE(Rs485BitmapRows(Mono(40, 5, [](int, int) { return false; }), 0, 0, kHead).empty());
  // x 800 is byte 100 of a 104-byte row, so 4 of the picture's 8 bytes fit.
  const std::vector<Rs485BitmapRow> edge = Rs485BitmapRows(Mono(64, 1, [](int, int) { return true; }), 800, 0, kHead);
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_EQ(edge[0].bytes.size(), 4u);
}

TEST(Rs485RowCoding, TheLabellerIsWaitedForByTheLinkItSpeaksOver) {
  struct Case {
    const char* what;
    bool twoWay, ownSerial, noAckWait, noReadyCheck;
    int rows;
    int acks;  // ACK waits in a picture of `rows` black rows
  } cases[] = {
      {"the driver's own serial port: every row", true, true, false, false, 25, 25},
      {"another two-way link (TCP): rows 0, 10, 20", true, false, false, false, 25, 3},
      {"NAW: never", true, false, true, false, 25, 0},
      {"NAW on a serial port: never", true, true, true, false, 25, 0},
      {"PP: never", true, true, false, true, 25, 0},
      {"a one-way link: never", false, false, false, false, 25, 0},
      {"a labeller that never answers is waited for once and gets every row", true, true, false, false, 25, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int acks = 0, pending = 0;
    // The case with -1 never queues an ACK, so none can be counted and the expectation below
    // becomes 0; the count of row starts then shows that the rows went out all the same.
    const bool silent = c.acks < 0;
    std::string written;
    rs485::LineLink link;
    link.twoWay = c.twoWay;
    link.write = [&](std::string_view bytes) {
      // Matches only when the two bytes come as a write of their own; a row start joined to other
      // bytes would queue no ACK here.
      if (bytes == std::string_view("\x1b%", 2) && !silent) ++pending;  // the labeller answers each row start
      written.append(bytes);
      return true;
    };
    // an ACK wait reads one byte; a drain takes what waits
    link.read = [&](char* out, int size) {
      // The size of the read tells the two uses apart: only one-byte reads add to `acks`. With
      // nothing pending the result is 0, as from a quiet line.
      const int n = size == 1 ? std::min(pending, 1) : std::min(pending, size);
      if (size == 1) acks += n;
      pending -= n;
      std::fill(out, out + n, rs485::kAck);
      return n;
    };
    // Returns at once, so the silent case costs no real time.
    link.wait = [](unsigned) {};
    // One black dot in each row keeps every row from being blank, so the number of rows to send
    // equals c.rows.
    const MonoBitmap b = Mono(16, c.rows, [](int x, int) { return x == 3; });
    const Rs485RowForm form{false, Rs485RowAckWait(c.twoWay, c.ownSerial, c.noAckWait, c.noReadyCheck)};
    ASSERT_TRUE(Rs485SendBitmapRows(link, Rs485BitmapRows(b, 0, 0, kHead), c.rows, form));
    EXPECT_EQ(acks, std::max(c.acks, 0));
    EXPECT_EQ(written.substr(0, 2), "\x1b%");
    std::size_t rowStarts = 0;
    for (std::size_t at = written.find("\x1b%"); at != std::string::npos; at = written.find("\x1b%", at + 1)) ++rowStarts;
    EXPECT_EQ(rowStarts, std::size_t(c.rows));
  }
}

TEST_F(Rs485GraphicsTest, TheLabellerHoldsThePicturesDotsAtItsPlace) {
  struct Case {
    const char16_t* settings;
    int x, y, width, rows;
  } cases[] = {
      {u"nd F", 13, 7, 37, 12},  // shifted by 5 bits
      {u"nd F", 16, 0, 24, 9},   // on a byte
      {u"nd F RLE", 13, 7, 37, 12},
      {u"nd F RLE", 3, 40, 300, 4},  // rows long enough for runs and literal groups
      {u"nd F NAW", 801, 2, 31, 3},  // up to the head's edge
  };
  // The first term scatters dots with a period of five; the second makes every third row solid
  // from x 13 to 199, which gives the 300-dot picture long runs beside its literal bytes.
  const Pixels black = [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 || (y % 3 == 0 && x > 12 && x < 200); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.rows);
    Setup(c.settings);
    // The received bytes pile up over the cases, so only what comes after this point belongs to
    // the current one.
    const std::size_t before = peer.Received().size();
    HBITMAP picture = Picture(c.width, c.rows, black);
    const testsupport::LabellerLabel l = PrintPicture(picture, c.x, c.y);
    DeleteObject(picture);
    EXPECT_GT(l.imageRowsWritten, 0);
    EXPECT_EQ(WrongDots(l, c.width, c.rows, c.x, c.y, black), 0);
    const std::string line = peer.Received().substr(before);
    const bool compressed = std::u16string(c.settings).find(u"RLE") != std::u16string::npos;
    // The literal is split because a hex escape takes in every hex digit that follows, and A is
    // one. Each setting must use its own row command and not the other.
    EXPECT_EQ(line.find("\x1b" "A") != std::string::npos, compressed);
    EXPECT_EQ(line.find("\x1b%") != std::string::npos, !compressed);
    // PrintPicture waits for one printed label, so the next case must start from none.
    peer.Change([](testsupport::LabellerModel& m) { m.printed.clear(); });
  }
}

TEST_F(Rs485GraphicsTest, AWhitePictureSendsNoRowAndAPictureOutsideTheLabelNothing) {
  Setup(u"nd F");
  HBITMAP white = Picture(64, 20, [](int, int) { return false; });
  int answer = 0;
  const testsupport::LabellerLabel l = PrintPicture(white, 10, 10, &answer);
  DeleteObject(white);
  // A white picture counts as printed although no row is sent for it.
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(l.imageRowsWritten, 0);
  EXPECT_EQ(peer.Received().find("\x1b%"), std::string::npos);
  ASSERT_TRUE(Start());
  HBITMAP picture = Picture(8, 2, [](int, int) { return true; });
  // Starting left of the label or at the first dot past the head fails the call, yet the label
  // itself still ends and prints.
  EXPECT_EQ(label.printer.IO_pBitBlt(-1, 10, picture), 0);
  EXPECT_EQ(label.printer.IO_pBitBlt(kHead, 10, picture), 0);
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(peer.WaitForPrinted(2));
  EXPECT_EQ(peer.Received().find("\x1b%"), std::string::npos);
  EXPECT_EQ(Refused(peer.Model()), "");
  // a picture running past the longest label: the rows within it
  DeleteObject(picture);
  HBITMAP tall = Picture(8, 5, [](int, int) { return true; });
  ASSERT_TRUE(Start());
  // Of rows 2870 to 2874 only 2870 and 2871 are stored, and the cut picture still answers 1.
  EXPECT_EQ(label.printer.IO_pBitBlt(0, 2870, tall), 1);
  label.printer.IO_EndPrintLabel(0);
  DeleteObject(tall);
  ASSERT_TRUE(peer.WaitForPrinted(3));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  EXPECT_EQ(m.printed[2].imageRowsWritten, 2);
}

TEST_F(Rs485GraphicsTest, AColourPictureIsDitheredWithBw) {
  // black on the left half, white on the right
  HBITMAP picture = TestColourBitmap(32, 6, [](int x, int) { return x < 16 ? RGB(0, 0, 0) : RGB(255, 255, 255); });
  ASSERT_TRUE(picture);
  Setup(u"nd F");
  // Neither answer the test expects, so a value left unset cannot pass.
  int answer = -1;
  testsupport::LabellerLabel l = PrintPicture(picture, 40, 5, &answer);
  EXPECT_EQ(answer, 0);  // without BW the colour picture fails its field
  EXPECT_EQ(l.imageRowsWritten, 0);
  peer.Change([](testsupport::LabellerModel& m) { m.printed.clear(); });
  Setup(u"nd F BW");
  l = PrintPicture(picture, 40, 5, &answer);
  DeleteObject(picture);
  EXPECT_EQ(answer, 1);
  // Pure black and pure white must come through the dithering unchanged, which allows an exact
  // comparison dot by dot.
  EXPECT_EQ(WrongDots(l, 32, 6, 40, 5, [](int x, int) { return x < 16; }), 0);
}

TEST_F(Rs485GraphicsTest, BoxesLinesAndEllipsesAsTheLabellerReadsThem) {
  struct Case {
    const char* what;
    std::function<int(Rs485DriverTest&)> call;
    std::vector<std::string> lines;
  } cases[] = {
      {"box of thickness 4",
       [](Rs485DriverTest& t) {
         // The command gives y before x, and x is mirrored as 830 - x: 100 becomes 730 and 300
         // becomes 530. The thickness comes last.
         RECT box{100, 50, 300, 150};
         return t.label.printer.IO_pRectangle(&box, 4, 0);
       },
       {"$1,50,730,150,530,4;"}},
      {"a line as a filled box",
       [](Rs485DriverTest& t) {
         RECT box{10, 20, 410, 23};
         return t.label.printer.IO_pLine(&box, 0, 0);
       },
       {"$2,20,820,23,420,0;"}},
      {"circle of thickness 3 in a 100 x 60 box: radii 50, 30 black and 47, 27 white",
       [](Rs485DriverTest& t) {
         // The centre (250, 130) is sent as 130,580. The ring is a black ellipse with a smaller
         // white one over it, so their order matters.
         RECT box{200, 100, 300, 160};
         return t.label.printer.IO_pCircle(&box, 3, 0, 0, 0, 0);
       },
       {"$4,130,580,50,30,0;", "$4,130,580,47,27,2;"}},
      {"a filled ellipse has no white inside",
       [](Rs485DriverTest& t) {
         RECT box{200, 100, 300, 160};
         return t.label.printer.IO_pCircle(&box, 3, 0, 1, 0, 0);
       },
       {"$4,130,580,50,30,0;"}},
      {"a ring thicker than a radius stays black",
       [](Rs485DriverTest& t) {
         // The vertical radius is 10, less than the thickness of 12, so no inner ellipse remains
         // to be drawn white.
         RECT box{200, 100, 300, 120};
         return t.label.printer.IO_pCircle(&box, 12, 0, 0, 0, 0);
       },
       {"$4,110,580,50,10,0;"}},
  };
  Setup(u"nd F");
  // Printed labels are not cleared here, so the wait asks for a growing total and the check after
  // the loop can find the line's label at index 1.
  std::size_t labels = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Start());
    EXPECT_EQ(c.call(*this), 1);
    label.printer.IO_EndPrintLabel(0);
    ASSERT_TRUE(peer.WaitForPrinted(++labels));
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_EQ(Refused(m), "");
    std::string expected;
    for (const std::string& l : c.lines) expected += "\x1b" + l + "\r\n";
    const std::string all = peer.Received();
    // The last such command belongs to the current label; the graphics must follow its four bytes
    // directly.
    const std::size_t from = all.rfind("\x1b/\r\n");
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(all.substr(from + 4, expected.size()), expected);
    EXPECT_EQ(m.printed.back().graphics.size(), c.lines.size());
  }
  // the line's dots in the labeller's image memory: x 10 to 410 and y 20 to 23
  const testsupport::LabellerModel all = peer.Model();
  // Both ends are included: the box covers 401 by 4 dots, and the dots just outside it must be
  // white.
  const testsupport::LabellerLabel& line = all.printed[1];
  EXPECT_TRUE(line.Black(10, 20, kHead));
  EXPECT_TRUE(line.Black(410, 23, kHead));
  EXPECT_FALSE(line.Black(9, 20, kHead));
  EXPECT_FALSE(line.Black(411, 23, kHead));
  EXPECT_FALSE(line.Black(200, 24, kHead));
}

}  // namespace rs485graphicstest
