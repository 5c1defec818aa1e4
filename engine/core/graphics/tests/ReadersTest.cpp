// Picture files: fixtures written by ImageMagick decode to the pixels ImageMagick reads back;
// hand-made files of the older formats; headers that lie are refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "FakeLabel.h"
#include "Pictures.h"
#include "engine/core/graphics/GraphReaders.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/Jpg.h"
#include "platform/trace/Trace.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using Rows = std::vector<std::vector<COLORREF>>;

void ExpectNear(const Rows& got, const Rows& want, int tolerance) {
  ASSERT_EQ(got.size(), want.size());
  ASSERT_FALSE(got.empty());
  ASSERT_EQ(got[0].size(), want[0].size());
  for (std::size_t y = 0; y < got.size(); ++y)
    for (std::size_t x = 0; x < got[y].size(); ++x) {
      COLORREF a = got[y][x], b = want[y][x];
      ASSERT_LE(std::abs(GetRValue(a) - GetRValue(b)), tolerance) << x << "," << y;
      ASSERT_LE(std::abs(GetGValue(a) - GetGValue(b)), tolerance) << x << "," << y;
      ASSERT_LE(std::abs(GetBValue(a) - GetBValue(b)), tolerance) << x << "," << y;
    }
}

struct Readers : testing::Test {
  void SetUp() override {
    // A 13 x 7 picture of a few colours (so palette formats keep it exactly).
    std::string ppm = "P6\n13 7\n255\n";
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) {
        static const unsigned char colours[5][3] = {
            {255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {255, 255, 255}, {40, 40, 40}};
        const unsigned char* c = colours[(x + 2 * y) % 5];
        ppm.append(reinterpret_cast<const char*>(c), 3);
      }
    source = tmp.Write("source.ppm", ppm);
    label.graphics = tmp.path();
  }
  std::filesystem::path Make(const std::string& name, const std::string& options) {
    std::filesystem::path out = tmp / name;
    int status = -1;
    testsupport::RunCommand("/usr/bin/convert '" + source.string() + "' " + options + " '" + out.string() + "'",
                            &status);
    EXPECT_EQ(status, 0) << name;
    return out;
  }
  HBITMAP Load(const std::filesystem::path& p) {
    CGraphUtils g(nullptr, &label);
    return g.LoadGraphicFile(p.filename().u16string(), &jpg);
  }
  testsupport::TempFolder tmp;
  std::filesystem::path source;
  FakeLabel label;
  CJpg jpg;
};

TEST_F(Readers, FixturesMatchTheIndependentReader) {
  ASSERT_EQ(jpg.jpgInit(testsupport::BinDir() + "/JpegIO.so", nullptr), 1);
  struct Case {
    const char* name;
    const char* format;  // ImageMagick's coder prefix
    const char* options;
    int tolerance;
  } cases[] = {
      {"core.bmp", "BMP2", "", 0},  // 12-byte header
      {"info24.bmp", "BMP3", "-type TrueColor", 0},
      {"info8.bmp", "BMP3", "-type Palette", 0},
      {"rle8.bmp", "BMP3", "-type Palette -compress RLE", 0},
      {"mono.bmp", "BMP3", "-monochrome", 0},
      {"v5.bmp", "BMP", "", 0},  // 124-byte header: the picture decoder
      {"pic.png", "PNG", "", 0},
      {"pic.gif", "GIF", "", 0},
      {"pic.tif", "TIFF", "", 0},
      {"pic.jpg", "JPEG", "-quality 90", 3},
      {"pcx24.pcx", "PCX", "-type TrueColor", 0},
      {"pcx8.pcx", "PCX", "-type Palette", 0},
      {"pcx1.pcx", "PCX", "-monochrome", 0},
  };
  // All fixtures in one run of ImageMagick, then all of its readings in another: starting
  // the tool costs more than the pictures.
  std::string make = "/usr/bin/convert -respect-parentheses '" + source.string() + "'";
  std::string read = "/usr/bin/convert";
  for (const auto& c : cases) {
    std::string file = (tmp / c.name).string();
    make += std::string(" \\( +clone ") + c.options + " -write '" + c.format + ":" + file + "' +delete \\)";
    read += " '" + file + "'";
  }
  int status = -1;
  testsupport::RunCommand(make + " null:", &status);
  ASSERT_EQ(status, 0);
  testsupport::RunCommand(read + " -depth 8 +adjoin '" + (tmp / "ref-%d.rgb").string() + "'", &status);
  ASSERT_EQ(status, 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    std::string raw = testsupport::ReadAll(tmp / ("ref-" + std::to_string(i) + ".rgb"));
    ASSERT_EQ(raw.size(), 13u * 7u * 3u);
    Rows want(7, std::vector<COLORREF>(13));
    for (std::size_t y = 0; y < 7; ++y)
      for (std::size_t x = 0; x < 13; ++x) {
        const char* p = raw.data() + (y * 13 + x) * 3;
        want[y][x] = RGB(BYTE(p[0]), BYTE(p[1]), BYTE(p[2]));
      }
    HBITMAP b = Load(tmp / c.name);
    ASSERT_NE(b, nullptr);
    ExpectNear(PixelsOf(b), want, c.tolerance);
    DeleteObject(b);
  }
}

// Hand-made files of the formats no tool here writes.
std::string RawHeader(char kind, std::uint32_t w, std::uint32_t h) {
  std::string s(146, '\0');
  s[0] = 'B';
  s[1] = kind;
  std::memcpy(s.data() + 18, &w, 4);
  std::memcpy(s.data() + 22, &h, 4);
  return s;
}

TEST_F(Readers, EngineRawBitmaps) {
  // 8 x 2, rows of 4 bytes, the bottom row first.
  std::string plain = RawHeader('M', 8, 2) + std::string("\xF0\0\0\0\x0F\0\0\0", 8);
  HBITMAP b = graphics::ReadRawMono(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
  ASSERT_NE(b, nullptr);
  Rows px = PixelsOf(b);
  EXPECT_EQ(px[1][0], RGB(255, 255, 255));  // bottom row: F0
  EXPECT_EQ(px[0][0], RGB(0, 0, 0));        // top row: 0F
  EXPECT_EQ(px[0][7], RGB(255, 255, 255));
  DeleteObject(b);
  // A run of 6 bytes of 0xFF crosses from the first row into the second.
  std::string coded = RawHeader('C', 8, 2) + std::string("\xF6\x06\xFF\x00\x00", 5);
  b = graphics::ReadRawMono(reinterpret_cast<const std::uint8_t*>(coded.data()), coded.size());
  ASSERT_NE(b, nullptr);
  px = PixelsOf(b);
  EXPECT_EQ(px[1][0], RGB(255, 255, 255));
  EXPECT_EQ(px[0][0], RGB(255, 255, 255));  // byte 4 of the run, in the second row
  DeleteObject(b);
}

std::string MspHeader(std::uint16_t k1, std::uint16_t k2, std::uint16_t w, std::uint16_t h) {
  std::string s(32, '\0');
  std::memcpy(s.data(), &k1, 2);
  std::memcpy(s.data() + 2, &k2, 2);
  std::memcpy(s.data() + 4, &w, 2);
  std::memcpy(s.data() + 6, &h, 2);
  return s;
}

TEST_F(Readers, PaintFiles) {
  // Version 1 of 1000 x 1000 is cut to 464 rows (58,000 / 125).
  std::string v1 = MspHeader(0x6144, 0x4D6E, 1000, 1000) + std::string(125 * 1000, '\xFF');
  HBITMAP b = graphics::ReadMsp(reinterpret_cast<const std::uint8_t*>(v1.data()), v1.size());
  ASSERT_NE(b, nullptr);
  BITMAP bm;
  GetObject(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmHeight, 464);
  EXPECT_EQ(bm.bmWidth, 1000);
  DeleteObject(b);
  // Version 2: row 0 coded (a run of 2 bytes 0x00), row 1 empty (white).
  std::string v2 = MspHeader(0x694C, 0, 16, 2) + std::string("\x03\x00\x00\x00", 4) + std::string("\x00\x02\x00", 3);
  b = graphics::ReadMsp(reinterpret_cast<const std::uint8_t*>(v2.data()), v2.size());
  ASSERT_NE(b, nullptr);
  Rows px = PixelsOf(b);
  EXPECT_EQ(px[0][0], RGB(0, 0, 0));
  EXPECT_EQ(px[1][0], RGB(255, 255, 255));
  DeleteObject(b);
}

std::string PcxHeader(int bpp, int planes, int w, int h, int bpl, int version = 5) {
  std::string s(128, '\0');
  s[0] = 10, s[1] = char(version), s[2] = 1, s[3] = char(bpp), s[65] = char(planes);
  std::uint16_t xmax = std::uint16_t(w - 1), ymax = std::uint16_t(h - 1), b = std::uint16_t(bpl);
  std::memcpy(s.data() + 8, &xmax, 2);
  std::memcpy(s.data() + 10, &ymax, 2);
  std::memcpy(s.data() + 66, &b, 2);
  // A 16-colour palette: entry i is (i*16, 255 - i*16, i).
  for (int i = 0; i < 16; ++i)
    s[16 + 3 * i] = char(i * 16), s[17 + 3 * i] = char(255 - i * 16), s[18 + 3 * i] = char(i);
  return s;
}

TEST_F(Readers, PcxPlanesAndRuns) {
  // Four planes of one bit: pixel 0 has value 0b0101 = 5 (planes 0 and 2).
  std::string f = PcxHeader(1, 4, 8, 1, 1) + std::string("\x80\x00\x80\x00", 4);
  HBITMAP b = graphics::ReadPcx(reinterpret_cast<const std::uint8_t*>(f.data()), f.size());
  ASSERT_NE(b, nullptr);
  Rows px = PixelsOf(b);
  EXPECT_EQ(px[0][0], RGB(80, 175, 5));
  EXPECT_EQ(px[0][1], RGB(0, 255, 0));
  DeleteObject(b);
  // A line whose last run is longer than the line comes out all 0xFF (white at 8 bits
  // with a grey palette at the end of the file).
  std::string pal(769, '\0');
  pal[0] = 12;
  for (int i = 0; i < 256; ++i) pal[1 + 3 * i] = pal[2 + 3 * i] = pal[3 + 3 * i] = char(i);
  std::string g =
      PcxHeader(8, 1, 4, 2, 4) + std::string("\x01\x02\xC3\x07", 4) + std::string("\x09\x09\x09\x09", 4) + pal;
  b = graphics::ReadPcx(reinterpret_cast<const std::uint8_t*>(g.data()), g.size());
  ASSERT_NE(b, nullptr);
  px = PixelsOf(b);
  EXPECT_EQ(px[0][0], RGB(255, 255, 255));
  EXPECT_EQ(px[0][3], RGB(255, 255, 255));
  EXPECT_EQ(px[1][0], RGB(9, 9, 9));
  DeleteObject(b);
}

TEST_F(Readers, LyingHeadersAreRefused) {
  int status = -1;
  testsupport::RunCommand(
      "/usr/bin/convert '" + source.string() + "' -type TrueColor 'BMP3:" + (tmp / "x.bmp").string() + "'", &status);
  ASSERT_EQ(status, 0);
  std::string bmp = testsupport::ReadAll(tmp / "x.bmp");
  auto u = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  std::string offsetPast = bmp;
  std::uint32_t big = 0x7FFFFFF0;
  std::memcpy(offsetPast.data() + 10, &big, 4);
  std::string clrUsed = bmp;
  std::memcpy(clrUsed.data() + 46, &big, 4);
  std::string wide = bmp;
  std::memcpy(wide.data() + 18, &big, 4);
  EXPECT_EQ(graphics::ReadWindowsBmp(u(offsetPast), offsetPast.size()), nullptr);
  EXPECT_EQ(graphics::ReadWindowsBmp(u(clrUsed), clrUsed.size()), nullptr);
  EXPECT_EQ(graphics::ReadWindowsBmp(u(wide), wide.size()), nullptr);
  std::string cut = bmp.substr(0, bmp.size() - 10);
  EXPECT_EQ(graphics::ReadWindowsBmp(u(cut), cut.size()), nullptr);
  std::string narrow = PcxHeader(8, 1, 100, 2, 4) + std::string(64, '\x01');
  EXPECT_EQ(graphics::ReadPcx(u(narrow), narrow.size()), nullptr);
  for (int planes : {8, 24}) {
    std::string manyPlanes = PcxHeader(1, planes, 2, 2, 1) + std::string(64, '\x01');
    EXPECT_EQ(graphics::ReadPcx(u(manyPlanes), manyPlanes.size()), nullptr) << planes;
  }
  std::string backwards = PcxHeader(8, 1, 1, 1, 4);
  backwards[8] = 0, backwards[4] = 5;
  EXPECT_EQ(graphics::ReadPcx(u(backwards), backwards.size()), nullptr);
  std::string noRows = MspHeader(0x6144, 0x4D6E, 64000, 60000) + "abc";
  EXPECT_EQ(graphics::ReadMsp(u(noRows), noRows.size()), nullptr);
  std::string zero = RawHeader('M', 0, 5);
  EXPECT_EQ(graphics::ReadRawMono(u(zero), zero.size()), nullptr);
  std::string huge = RawHeader('M', 0xFFFFFFFF, 0xFFFFFFFF);
  EXPECT_EQ(graphics::ReadRawMono(u(huge), huge.size()), nullptr);
}

// A placeable metafile with a red rectangle over the top-left quarter of a 100 x 100 picture
// (or reaching to `far` each way), its window origin set `origins` times, selecting object
// `selected`.
std::string SmallMetafile(std::uint16_t far = 50, std::size_t origins = 1, std::uint16_t selected = 0) {
  std::vector<std::uint16_t> w;
  auto rec = [&](std::uint16_t fn, std::initializer_list<std::uint16_t> params) {
    std::uint32_t size = std::uint32_t(3 + params.size());
    w.push_back(std::uint16_t(size & 0xFFFF));
    w.push_back(std::uint16_t(size >> 16));
    w.push_back(fn);
    for (auto p : params) w.push_back(p);
  };
  std::vector<std::uint16_t> header = {1, 9, 0x0300, 0, 0, 1, 0, 0, 0};
  for (std::size_t i = 0; i < origins; ++i) rec(0x020B, {0, 0});  // window origin
  rec(0x020C, {100, 100});              // window extent
  rec(0x02FC, {0, 0x00FF, 0x0000, 0});  // solid red brush
  rec(0x012D, {selected});              // select it
  rec(0x041B, {far, far, 0, 0});        // rectangle: bottom, right, top, left
  rec(0x0000, {});
  std::uint32_t total = std::uint32_t(header.size() + w.size());
  header[3] = std::uint16_t(total & 0xFFFF);
  header[4] = std::uint16_t(total >> 16);
  header[6] = 7;  // largest record, in words
  std::uint16_t placeable[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 1440, 0, 0, 0};
  std::uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= placeable[i];
  placeable[10] = sum;
  std::string s(reinterpret_cast<const char*>(placeable), 22);
  s.append(reinterpret_cast<const char*>(header.data()), header.size() * 2);
  s.append(reinterpret_cast<const char*>(w.data()), w.size() * 2);
  return s;
}

// The player is bounded: a picture of too many records is stopped, and what libwmf reports
// goes to the trace, not to standard error.
TEST_F(Readers, MetafilePlayingIsBoundedAndReportsToTheTrace) {
  std::string lines;
  plat::SetTraceSink([&](std::string_view line) { lines += std::string(line) + "\n"; });
  plat::EnableTrace(true);
  tmp.Write("many.wmf", SmallMetafile(50, 300000));
  EXPECT_EQ(Load(tmp / "many.wmf"), nullptr);
  EXPECT_NE(lines.find("the picture was stopped"), std::string::npos) << lines.substr(0, 2000);
  lines.clear();
  // an object that was never made: libwmf complains about it
  tmp.Write("missing.wmf", SmallMetafile(50, 1, 7));
  std::fflush(stderr);
  const int saved = ::dup(2);
  const std::filesystem::path errors = tmp / "stderr.txt";
  const int to = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(to, 2);
  HBITMAP b = Load(tmp / "missing.wmf");
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(to);
  ::close(saved);
  plat::EnableTrace(false);
  plat::SetTraceSink(nullptr);
  if (b) DeleteObject(b);
  EXPECT_EQ(std::filesystem::file_size(errors), 0u);
  EXPECT_NE(lines.find("libwmf"), std::string::npos);
  EXPECT_LT(lines.size(), 6000u);
}

TEST_F(Readers, MetafilesArePlayed) {
  tmp.Write("pic.wmf", SmallMetafile());
  HBITMAP b = Load(tmp / "pic.wmf");
  ASSERT_NE(b, nullptr);
  BITMAP bm;
  GetObject(b, sizeof bm, &bm);
  // A square picture in 90 % of a 1000 x 500 label: 450 x 450 tenths of a mm, 360 dots.
  EXPECT_EQ(bm.bmWidth, 360);
  EXPECT_EQ(bm.bmHeight, 360);
  Rows px = PixelsOf(b);
  EXPECT_EQ(px[90][90], RGB(255, 0, 0));
  EXPECT_EQ(px[300][300], RGB(255, 255, 255));
  DeleteObject(b);
  tmp.Write("junk.WMF", "not a metafile at all, just text");
  EXPECT_EQ(Load(tmp / "junk.WMF"), nullptr);
  // Headers that claim records or object tables the file cannot hold are refused before
  // the player sizes its buffers by them (a 19-byte file once cost 2.5 GB).
  auto plain = [](std::uint16_t objects, std::uint32_t maxRecord) {
    std::uint16_t h[9] = {1, 9, 0x0300, 9, 0, objects, std::uint16_t(maxRecord), std::uint16_t(maxRecord >> 16), 0};
    return std::string(reinterpret_cast<const char*>(h), 18) + "\x03";
  };
  for (auto bad : {plain(0, 0xFFFFFFFF), plain(0, 0x50000000), plain(0xFFFF, 3)}) {
    tmp.Write("bomb.wmf", bad);
    EXPECT_EQ(Load(tmp / "bomb.wmf"), nullptr);
  }
  std::string lying = SmallMetafile();
  lying[22 + 12] = '\xFF', lying[22 + 13] = '\xFF', lying[22 + 14] = '\xFF';
  tmp.Write("lying.wmf", lying);
  EXPECT_EQ(Load(tmp / "lying.wmf"), nullptr);
  // a record longer than the header's largest or than the file: refused before the player,
  // which spent minutes on such a record
  for (std::size_t record : {22u + 18u, 22u + 18u + 10u}) {
    std::string longRecord = SmallMetafile();
    longRecord[record] = '\x07', longRecord[record + 1] = '\x00', longRecord[record + 2] = '\x54';
    tmp.Write("long.wmf", longRecord);
    EXPECT_EQ(Load(tmp / "long.wmf"), nullptr) << record;
  }
  // a placeable box under a point: 100 units at 7,300 units an inch
  std::string tiny = SmallMetafile();
  tiny[14] = char(7300 & 0xFF), tiny[15] = char(7300 >> 8);
  std::uint16_t sum = 0;  // the placeable header's checksum kept right
  for (int i = 0; i < 10; ++i) sum ^= std::uint16_t(std::uint8_t(tiny[2 * i]) | std::uint8_t(tiny[2 * i + 1]) << 8);
  tiny[20] = char(sum & 0xFF), tiny[21] = char(sum >> 8);
  tmp.Write("tiny.wmf", tiny);
  EXPECT_EQ(Load(tmp / "tiny.wmf"), nullptr);
  // a rectangle 300 boxes wide: the player would fill billions of pixels outside the box
  tmp.Write("far.wmf", SmallMetafile(30000));
  EXPECT_EQ(Load(tmp / "far.wmf"), nullptr);
  tmp.Write("near.wmf", SmallMetafile(120));  // a little beyond the box: played and clipped
  HBITMAP near = Load(tmp / "near.wmf");
  EXPECT_NE(near, nullptr);
  if (near) DeleteObject(near);
}

// A Windows bitmap file of w x h pixels, 8 bits run-length coded, grey table, rows `rle`.
std::string Rle8Bmp(std::int32_t w, std::int32_t h, const std::string& rle) {
  std::string table;
  for (int i = 0; i < 256; ++i) table += std::string{char(i), char(i), char(i), '\0'};
  std::uint32_t offset = 14 + 40 + std::uint32_t(table.size()), total = offset + std::uint32_t(rle.size());
  std::string s(14 + 40, '\0');
  s[0] = 'B', s[1] = 'M';
  std::memcpy(s.data() + 2, &total, 4);
  std::memcpy(s.data() + 10, &offset, 4);
  std::uint32_t hs = 40, compression = 1, image = std::uint32_t(rle.size());
  std::uint16_t planes = 1, bits = 8;
  std::memcpy(s.data() + 14, &hs, 4);
  std::memcpy(s.data() + 18, &w, 4);
  std::memcpy(s.data() + 22, &h, 4);
  std::memcpy(s.data() + 26, &planes, 2);
  std::memcpy(s.data() + 28, &bits, 2);
  std::memcpy(s.data() + 30, &compression, 4);
  std::memcpy(s.data() + 34, &image, 4);
  return s + table + rle;
}

TEST_F(Readers, RunLengthRunsStayInTheirRow) {
  auto u = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  struct Case {
    int line;
    std::string rle;
    std::vector<std::vector<int>> grey;  // top row first
  } cases[] = {
      // A run of 10 on a 4-pixel row fills that row only; the next row starts afresh.
      {__LINE__, std::string("\x0A\x11\x00\x00\x02\x22\x00\x01", 8), {{0x22, 0x22, 0, 0}, {0x11, 0x11, 0x11, 0x11}}},
      // A delta past the right edge lands at the row's end: the next run draws nothing there.
      {__LINE__, std::string("\x00\x02\xFF\x00\x03\x33\x00\x00\x01\x44\x00\x01", 12), {{0x44, 0, 0, 0}, {0, 0, 0, 0}}},
      // A delta above the top ends the picture; what follows is not drawn.
      {__LINE__, std::string("\x01\x55\x00\x02\x00\x09\x04\x66\x00\x01", 10), {{0, 0, 0, 0}, {0x55, 0, 0, 0}}},
      // An absolute run longer than the row is cut at the row's end.
      {__LINE__, std::string("\x00\x06\x01\x02\x03\x04\x05\x06\x00\x01", 10), {{0, 0, 0, 0}, {1, 2, 3, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string f = Rle8Bmp(4, 2, c.rle);
    HBITMAP b = graphics::ReadWindowsBmp(u(f), f.size());
    ASSERT_NE(b, nullptr);
    Rows px = PixelsOf(b);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        int g = c.grey[std::size_t(y)][std::size_t(x)];
        EXPECT_EQ(px[std::size_t(y)][std::size_t(x)], RGB(g, g, g)) << x << "," << y;
      }
    DeleteObject(b);
  }
}

TEST_F(Readers, EndlessRunsOnOnePixelStayInside) {
  // 34 MB of deltas moving right on a 1 x 1 picture: the position would pass 2^31 if it
  // were not kept inside the row.
  std::string rle;
  rle.reserve(34u << 20);
  for (std::size_t i = 0; i < (34u << 20) / 4; ++i) rle.append("\x00\x02\xFF\x00", 4);
  rle.append("\x01\x77\x00\x01", 4);
  std::string f = Rle8Bmp(1, 1, rle);
  HBITMAP b = graphics::ReadWindowsBmp(reinterpret_cast<const std::uint8_t*>(f.data()), f.size());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(PixelsOf(b)[0][0], RGB(0, 0, 0));
  DeleteObject(b);
}

TEST_F(Readers, DeclaredSizesBeyondTheDataAreRefused) {
  auto u = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  // 129 bytes declaring 10,000 x 13,000 pixels.
  std::string pcx = PcxHeader(1, 1, 10000, 13000, 1250) + "\xC1";
  ASSERT_EQ(pcx.size(), 129u);
  EXPECT_EQ(graphics::ReadPcx(u(pcx), pcx.size()), nullptr);
  // A small progressive JPEG whose frame header is made to say 9,999 x 9,999.
  std::filesystem::path small = Make("small.jpg", "-interlace Plane -quality 50");
  std::string jpeg = testsupport::ReadAll(small);
  std::size_t sof = jpeg.find("\xFF\xC2");
  ASSERT_NE(sof, std::string::npos);
  jpeg[sof + 5] = jpeg[sof + 7] = char(0x27), jpeg[sof + 6] = jpeg[sof + 8] = char(0x0F);
  EXPECT_LT(jpeg.size(), 2000u);
  EXPECT_EQ(graphics::ReadWithPictureDecoder(u(jpeg), jpeg.size()), nullptr);
  tmp.Write("big.jpg", jpeg);
  ASSERT_EQ(jpg.jpgInit(testsupport::BinDir() + "/JpegIO.so", nullptr), 1);
  EXPECT_EQ(Load(tmp / "big.jpg"), nullptr);
  // Uncompressed bitmap rows that are not all there.
  std::string bmp = testsupport::ReadAll(Make("rows.bmp", "-type TrueColor -define bmp:format=bmp3"));
  std::int32_t tall = 5000;
  std::memcpy(bmp.data() + 22, &tall, 4);
  EXPECT_EQ(graphics::ReadWithPictureDecoder(u(bmp), bmp.size()), nullptr);
  EXPECT_EQ(graphics::ReadWindowsBmp(u(bmp), bmp.size()), nullptr);
}

TEST_F(Readers, PixelLimitIsASetting) {
  EXPECT_EQ(graphics::PicturePixelLimit(), 100'000'000u);
  std::filesystem::path png = Make("pic.png", "");
  std::string bytes = testsupport::ReadAll(png);
  auto u = reinterpret_cast<const std::uint8_t*>(bytes.data());
  graphics::SetPicturePixelLimit(13 * 7);
  HBITMAP b = graphics::ReadWithPictureDecoder(u, bytes.size());
  EXPECT_NE(b, nullptr);
  DeleteObject(b);
  graphics::SetPicturePixelLimit(13 * 7 - 1);
  EXPECT_EQ(graphics::ReadWithPictureDecoder(u, bytes.size()), nullptr);
  std::string pcx = PcxHeader(8, 1, 13, 7, 13);
  for (int i = 0; i < 7; ++i) pcx += "\xCD\x05";  // a run of 13 a line
  pcx += '\x0C' + std::string(768, '\x40');
  EXPECT_EQ(graphics::ReadPcx(reinterpret_cast<const std::uint8_t*>(pcx.data()), pcx.size()), nullptr);
  graphics::SetPicturePixelLimit(0);
  EXPECT_EQ(graphics::PicturePixelLimit(), graphics::kDefaultPicturePixelLimit);
  b = graphics::ReadPcx(reinterpret_cast<const std::uint8_t*>(pcx.data()), pcx.size());
  EXPECT_NE(b, nullptr);
  DeleteObject(b);
}

}  // namespace
