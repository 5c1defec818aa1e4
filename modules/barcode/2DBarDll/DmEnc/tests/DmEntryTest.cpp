// The plug-in's entry points: settings, painting, images, and encodings on several threads.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "modules/barcode/2DBarDll/DmEnc/DmBuild.h"
#include "modules/barcode/2DBarDll/DmEnc/DmEnc.h"
#include "modules/barcode/2DBarDll/DmEnc/DmPaint.h"
#include "modules/barcode/common/tests/ToGrey.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"

using namespace testsupport;

namespace {

// Records the filled rectangles.
struct Recorder {
  struct Rect {
    int l, t, r, b;
  };
  std::vector<Rect> rects;
  dm::FillFn Fn() {
    return [this](int l, int t, int r, int b) { rects.push_back({l, t, r, b}); };
  }
};

dm::Symbol Encoded(const char* text) {
  dm::Symbol s;
  EXPECT_EQ(dm::BuildSymbol(text, dm::kModeEcc200, 0, 0, s), 0);
  return s;
}

class DmEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    DataMatrix_ForceRowsColumns(0, 0);
    DataMatrix_SetEccMode(13);
  }
  void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(DmEntry, ForceRowsColumns) {
  EXPECT_EQ(DataMatrix_ForceRowsColumns(8, 18), 1);
  int w = 0, h = 0;
  ASSERT_EQ(DataMatrix_GetBitmapSize("1", 1, 1, &w, &h), 0);
  EXPECT_EQ(w, 18);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(DataMatrix_ForceRowsColumns(18, 8), 0);  // not a size: the forcing stays
  ASSERT_EQ(DataMatrix_GetBitmapSize("1", 1, 1, &w, &h), 0);
  EXPECT_EQ(w, 18);
  EXPECT_EQ(DataMatrix_ForceRowsColumns(0, 5), 0);  // clears the forcing
  ASSERT_EQ(DataMatrix_GetBitmapSize("1", 1, 1, &w, &h), 0);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(DataMatrix_ForceRowsColumns(12, 0), 0);
}

TEST_F(DmEntry, EnumeratesTheThirtySizes) {
  int rows = -1, columns = -1;
  ASSERT_EQ(DataMatrix_EnumLegalRowsColumns(1, &rows, &columns), 1);
  EXPECT_EQ(rows, 10);
  EXPECT_EQ(columns, 10);
  for (int i = 1; i < 30; ++i) ASSERT_EQ(DataMatrix_EnumLegalRowsColumns(0, &rows, &columns), 1) << i;
  EXPECT_EQ(rows, 16);
  EXPECT_EQ(columns, 48);
  EXPECT_EQ(DataMatrix_EnumLegalRowsColumns(0, &rows, &columns), 0);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);
}

TEST_F(DmEntry, EccModes) {
  EXPECT_EQ(DataMatrix_SetEccMode(14), 0);
  int w = 0, h = 0;
  EXPECT_EQ(DataMatrix_GetBitmapSize("", 3, 3, &w, &h), 0);  // still ECC 200: padding only
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(DataMatrix_SetEccMode(1), 1);
  w = h = -1;
  EXPECT_EQ(DataMatrix_GetBitmapSize("123", 3, 3, &w, &h), 1041);
  EXPECT_EQ(w, -1);  // untouched on failure
  EXPECT_EQ(DataMatrix_SetEccMode(0), 1);
  EXPECT_EQ(DataMatrix_GetBitmapSize("", 3, 3, &w, &h), 1022);
  char version[33];
  int number = 0;
  DataMatrix_GetEC200Version(version, &number);
  EXPECT_STREQ(version, "EC200 encoder Version 1.0 980326");
  EXPECT_EQ(number, 100);
}

TEST_F(DmEntry, RotationAndPainting) {
  bartest::Canvas canvas(40, 40);
  EXPECT_EQ(DataMatrix_Encode("1", 45, 3, 3, 0, 0, canvas.dc(), nullptr), -1);
  const ovnbar::MonoBitmap untouched = canvas.Pixels();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_FALSE(untouched.IsBlack(x, y));
  // Every 10x10 symbol has the dark module of row 1, column 1 (the finder's corner).
  struct Case {
    int rotation;
    int l, t;  // where module (1, 1) lands, with x 100 and y 200
  };
  for (const Case& c : {Case{0, 100, 200}, Case{90, 127, 200}, Case{180, 127, 227}, Case{270, 100, 227}}) {
    SCOPED_TRACE(c.rotation);
    Recorder rec;
    dm::PaintSymbol(Encoded("1"), c.rotation, 3, 3, 100, 200, rec.Fn());
    ASSERT_FALSE(rec.rects.empty());
    EXPECT_EQ(rec.rects.front().l, c.l);
    EXPECT_EQ(rec.rects.front().t, c.t);
    EXPECT_EQ(rec.rects.front().r, c.l + 3);
    for (const auto& rect : rec.rects) {
      EXPECT_GE(rect.l, 100);
      EXPECT_LE(rect.r, 130);
      EXPECT_GE(rect.t, 200);
      EXPECT_LE(rect.b, 230);
    }
  }
}

// Modules taller than wide keep their shape as the symbol turns: each turn's ink is the
// upright ink turned, inside the turned symbol's extent.
TEST_F(DmEntry, ModulesOfTwoSizesTurnWithTheSymbol) {
  const dm::Symbol symbol = Encoded("Turned 42");
  const int mw = 2, mh = 5, w = mw * symbol.columns, h = mh * symbol.rows;
  auto ink = [&](int rotation, int width, int height) {
    std::vector<char> dots(std::size_t(width * height), 0);
    dm::PaintSymbol(symbol, rotation, mw, mh, 0, 0, [&](int l, int t, int r, int b) {
      ASSERT_TRUE(l >= 0 && t >= 0 && r <= width && b <= height) << l << "," << t << "," << r << "," << b;
      for (int yy = t; yy < b; ++yy)
        for (int xx = l; xx < r; ++xx) dots[std::size_t(yy * width + xx)] = 1;
    });
    return dots;
  };
  const auto upright = ink(0, w, h);
  // where an upright dot (x, y) lands, clockwise on the page
  struct Case {
    int rotation;
    bool turned;
  };
  for (const Case& c : {Case{90, true}, Case{180, false}, Case{270, true}}) {
    SCOPED_TRACE(c.rotation);
    const int width = c.turned ? h : w, height = c.turned ? w : h;
    const auto turned = ink(c.rotation, width, height);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int tx = c.rotation == 90 ? h - 1 - y : c.rotation == 180 ? w - 1 - x : y;
        const int ty = c.rotation == 90 ? x : c.rotation == 180 ? h - 1 - y : w - 1 - x;
        ASSERT_EQ(turned[std::size_t(ty * width + tx)], upright[std::size_t(y * w + x)]) << x << "," << y;
      }
  }
}

TEST_F(DmEntry, BitmapTurnedReadsBack) {
  for (int rotation : {90, 180, 270}) {
    SCOPED_TRACE(rotation);
    bartest::Canvas canvas(14 * 5 + 10, 14 * 5 + 10);
    ASSERT_EQ(DataMatrix_Encode("Turned 42", rotation, 5, 5, 5, 5, canvas.dc(), nullptr), 0);
    const ovnbar::MonoBitmap b = canvas.Pixels();
    EXPECT_TRUE(rotation == 90    ? b.IsBlack(5 + 13 * 5, 5)
                : rotation == 180 ? b.IsBlack(5 + 13 * 5, 5 + 13 * 5)
                                  : b.IsBlack(5, 5 + 13 * 5));
    const Decoded d = ReadWithDmtx(bartest::ToGrey(b, 20));
    EXPECT_EQ(d.text, "Turned 42");
  }
}

TEST_F(DmEntry, DibAndBmpImages) {
  DataMatrix_SetEccMode(0);  // the image functions switch to ECC 200
  // The blocks belong to the caller; the block table is the module's own, so this test
  // reads the same image through the module's reader.
  EXPECT_TRUE(Datamatrix_DataToDib("DIB 123", 4));
  EXPECT_TRUE(Datamatrix_DataToBmp("DIB 123", 4));
  EXPECT_FALSE(Datamatrix_DataToDib("~", 4));
  EXPECT_FALSE(Datamatrix_DataToDib("ok", 0));
  int w = 0, h = 0;
  EXPECT_EQ(DataMatrix_GetBitmapSize("", 1, 1, &w, &h), 0);  // ECC 200 again

  const int n = Datamatrix_Bmp_Init("DIB 123", 4);
  ASSERT_GT(n, 0);
  std::string bmp;
  for (int i = 0; i < n; ++i) bmp += char(Datamatrix_Bmp_Next());
  Datamatrix_Bmp_Exit();
  const auto* p = reinterpret_cast<const std::uint8_t*>(bmp.data());
  auto le32 = [](const std::uint8_t* q) {
    return std::uint32_t(q[0] | q[1] << 8 | q[2] << 16 | std::uint32_t(q[3]) << 24);
  };
  EXPECT_EQ(le32(p + 2), std::uint32_t(n));  // file size
  EXPECT_EQ(le32(p + 10), 54u);              // pixel offset: no colour table
  EXPECT_EQ(le32(p + 14), 40u);
  EXPECT_EQ(le32(p + 18), 56u);  // 14x14 symbol of 4-pixel modules
  EXPECT_EQ(le32(p + 22), 56u);
  EXPECT_EQ(p[28], 24);
  EXPECT_EQ(le32(p + 34), 56u * 3 * 56);

  TempFolder tmp;
  const auto file = tmp.Write("dm.bmp", bmp);
  EXPECT_EQ(RunCommand("identify -format %wx%h " + ShellQuote(file.string())), "56x56");
  const std::string pgm = (tmp / "dm.pgm").string();
  int status = -1;
  RunCommand("convert " + ShellQuote(file.string()) + " -bordercolor white -border 20 " + ShellQuote(pgm), &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(RunCommand("dmtxread " + ShellQuote(pgm)), "DIB 123");
}

TEST_F(DmEntry, BmpReaderAndTemporaryFile) {
  const int n = Datamatrix_Bmp_Init("Reader", 2);
  ASSERT_GT(n, 54);
  EXPECT_EQ(Datamatrix_Bmp_Next(), 'B');
  EXPECT_EQ(Datamatrix_Bmp_Next(), 'M');
  for (int i = 2; i < n; ++i) Datamatrix_Bmp_Next();
  EXPECT_EQ(Datamatrix_Bmp_Next(), 0);
  EXPECT_EQ(Datamatrix_Bmp_Exit(), 1);
  EXPECT_EQ(Datamatrix_Bmp_Exit(), 0);
  EXPECT_EQ(Datamatrix_Bmp_Next(), 0);

  TempFolder tmp;
  setenv("TMPDIR", tmp.path().c_str(), 1);
  // A link planted at the name is replaced, not followed.
  const auto victim = tmp / "victim";
  tmp.Write("victim", "keep");
  std::filesystem::create_symlink(victim, tmp / "_dm.bmp");
  EXPECT_EQ(Datamatrix_DataToTempBmp("Temp", 3), 1);
  unsetenv("TMPDIR");
  EXPECT_EQ(ReadAll(victim), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(tmp / "_dm.bmp"));
  EXPECT_EQ(RunCommand("identify -format %wx%h " + ShellQuote((tmp / "_dm.bmp").string())), "36x36");
  EXPECT_EQ(Datamatrix_DataToTempBmp("~", 3), 0);
}

TEST_F(DmEntry, EncodesOnSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> failures(6, 0);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([t, &failures] {
      const std::string text = "Thread " + std::to_string(t) + std::string(size_t(t * 20), char('a' + t));
      bartest::OwnedBitmap first(Datamatrix_DataToBitmap(text.c_str(), 1));
      if (!first) {
        ++failures[std::size_t(t)];
        return;
      }
      const ovnbar::MonoBitmap firstPixels = first.Pixels();
      for (int i = 0; i < 40; ++i) {
        bartest::OwnedBitmap b(Datamatrix_DataToBitmap(text.c_str(), 1));
        if (!b || b.Pixels().Bits() != firstPixels.Bits()) ++failures[std::size_t(t)];
      }
      const Decoded d = ReadWithDmtx(bartest::ScaledGrey(firstPixels, 4, 16));
      if (d.text != text) ++failures[std::size_t(t)];
    });
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}
