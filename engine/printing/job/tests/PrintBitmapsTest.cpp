// The bitmap operations of a pass: clipping at the label's edges, mirrored, inverted and
// stretched copies, the field mapping, and a picture the driver repeats on later pages.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/graphics/FieldBitmaps.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/core/workspace/Workspace.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TestPaths.h"

#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace {

using labeltest::BoundLabel;

// What the driver got with each bitmap call: position and size (0 x 0 for none).
struct BitmapSent {
  int x, y, width, height;
};

struct BitmapFixture : BoundLabel {
  explicit BitmapFixture(CWorkspace* ws = nullptr) : BoundLabel(ws) {
    Install("PBMP.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"PBMP", nullptr), 1);
    sink().AnswerCode(PRNIO_pBitBlt, 1);
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_pBitBlt) return std::nullopt;
      BITMAP info{};
      if (auto* bitmap = FromPrnWord<void>(args[2])) GetObjectW(static_cast<HBITMAP>(bitmap), sizeof info, &info);
      sent.push_back({int(args[0]), int(args[1]), info.bmWidth, info.bmHeight});
      return std::nullopt;
    });
  }
  CPrintLabel& Job() { return label->PrintJob(); }
  std::vector<BitmapSent> sent;
};

// Black pixels of a bitmap, row by row as '#' and '.'.
std::vector<std::string> Pixels(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::vector<std::string> rows;
  for (int y = 0; y < info.bmHeight; ++y) {
    std::string row;
    for (int x = 0; x < info.bmWidth; ++x) row += (GetPixel(dc, x, y) & 0xFFFFFF) == 0 ? '#' : '.';
    rows.push_back(row);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return rows;
}

// A monochrome bitmap whose black pixels are the '#' of the rows.
HBITMAP Make(const std::vector<std::string>& rows) {
  HBITMAP b = CreateBitmap(int(rows[0].size()), int(rows.size()), 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  PatBlt(dc, 0, 0, int(rows[0].size()), int(rows.size()), WHITENESS);
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; x < int(rows[y].size()); ++x)
      if (rows[y][x] == '#') SetPixel(dc, x, y, RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}

}  // namespace

TEST(PrintBitmaps, BitmapsAreClippedAtTheLabelsLeftAndTopEdges) {
  struct Case {
    int x, y, width;
    std::vector<BitmapSent> sent;
  } cases[] = {
      {-20, 5, 50, {{0, 5, 30, 10}}},
      {-20, 5, 20, {}},  // wholly outside: not sent, and no failure
      {7, -4, 50, {{7, 0, 50, 6}}},
      {3, 4, 50, {{3, 4, 50, 10}}},
  };
  for (const Case& c : cases) {
    BitmapFixture f;
    HBITMAP b = CreateBitmap(c.width, 10, 1, 1, nullptr);
    RECT r{c.x, c.y, c.x + c.width, c.y + 10};
    EXPECT_EQ(f.Job().SendBitmapToPrinter(&r, b, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(f.sent.size(), c.sent.size()) << c.x << "," << c.width;
    for (std::size_t i = 0; i < c.sent.size(); ++i) {
      EXPECT_EQ(f.sent[i].x, c.sent[i].x);
      EXPECT_EQ(f.sent[i].y, c.sent[i].y);
      EXPECT_EQ(f.sent[i].width, c.sent[i].width);
      EXPECT_EQ(f.sent[i].height, c.sent[i].height);
    }
    DeleteObject(b);
  }
}

TEST(PrintBitmaps, MirroredInvertedAndStretchedCopies) {
  HBITMAP b = Make({"##..", "#..."});
  HBITMAP mirrored = fieldbitmaps::Mirrored(b);
  HBITMAP inverted = fieldbitmaps::Inverted(b);
  EXPECT_EQ(Pixels(mirrored), (std::vector<std::string>{"..##", "...#"}));
  EXPECT_EQ(Pixels(inverted), (std::vector<std::string>{"..##", ".###"}));
  // keeping the aspect ratio: 4 x 2 into 12 x 4 is 8 x 4, centred with 2 white columns each side
  BitmapFixture f;
  const RECT r{0, 0, 12, 4};
  HBITMAP wide = fieldbitmaps::ExpandedToShape(&r, b, 1);
  EXPECT_EQ(Pixels(wide), (std::vector<std::string>{"..####......", "..####......", "..##........",
                                                    "..##........"}));
  HBITMAP filled = fieldbitmaps::ExpandedToShape(&r, b, 0);
  EXPECT_EQ(Pixels(filled)[0], "######......");
  // the caller's bitmap is untouched
  EXPECT_EQ(Pixels(b), (std::vector<std::string>{"##..", "#..."}));
  for (HBITMAP made : {b, mirrored, inverted, wide, filled}) DeleteObject(made);
}

TEST(PrintBitmaps, CopiesAndSentBitmapsLeaveNoDrawingObjectBehind) {
  BitmapFixture f;
  HBITMAP b = Make({"##..", "#..."});
  RECT line{0, 0, 6, 3};
  DeleteObject(f.Job().LineToBitmap(&line, RGB(0, 0, 0)));  // whatever is made once and kept exists from here on
  const std::size_t before = plat::gdi::LiveHandleCount();
  const RECT r{0, 0, 12, 4};
  for (HBITMAP made : {fieldbitmaps::Mirrored(b), fieldbitmaps::Inverted(b), fieldbitmaps::ExpandedToShape(&r, b, 1)}) {
    EXPECT_NE(made, nullptr);
    DeleteObject(made);
  }
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  // mirrored, inverted and clipped at the left edge on the way to the driver
  RECT at{-2, 3, 2, 5};
  EXPECT_EQ(f.Job().SendBitmapToPrinter(&at, b, nullptr, 0, 1, 1, 0, 0), 1);
  ASSERT_EQ(f.sent.size(), 1u);
  EXPECT_EQ(f.sent[0].width, 2);
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  DeleteObject(f.Job().LineToBitmap(&line, RGB(0, 0, 0)));
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  DeleteObject(b);
}

TEST(PrintBitmaps, FieldMappingAddsOneToTheWidthsOnly) {
  HDC dc = CreateCompatibleDC(nullptr);
  fieldbitmaps::SetFieldMappingMode(dc, RECT{0, 0, 99, 49}, RECT{0, 0, 199, 99}, 5, 6);
  SIZE window{}, viewport{};
  GetWindowExtEx(dc, &window);
  GetViewportExtEx(dc, &viewport);
  EXPECT_EQ(window.cx, 100);
  EXPECT_EQ(window.cy, 49);
  EXPECT_EQ(viewport.cx, 200);
  EXPECT_EQ(viewport.cy, 99);
  DeleteDC(dc);
}

TEST(PrintBitmaps, ADriverThatRepeatsBitmapsGetsNoneAfterTheFirstPage) {
  BitmapFixture f;
  HBITMAP b = CreateBitmap(16, 8, 1, 1, nullptr);
  RECT r{10, 20, 26, 28};
  f.Job().driverRepeatsBitmaps = 1;
  f.Job().pageIndex = 0;
  f.Job().SendBitmapToPrinter(&r, b, nullptr, 0, 0, 0, 0, 0);
  f.Job().pageIndex = 1;
  f.Job().SendBitmapToPrinter(&r, b, nullptr, 0, 0, 0, 0, 0);
  // a database picture changes from label to label: always sent
  f.label->Data().job.realDbBitmap1 = 1;
  f.Job().SendBitmapToPrinter(&r, b, nullptr, 0, 0, 0, 0, 0);
  ASSERT_EQ(f.sent.size(), 3u);
  EXPECT_EQ(f.sent[0].width, 16);
  EXPECT_EQ(f.sent[1].width, 0);
  EXPECT_EQ(f.sent[1].x, 10);
  EXPECT_EQ(f.sent[2].width, 16);
  DeleteObject(b);
}

TEST(PrintBitmaps, LineBitmapTakesTheDriversRectangle) {
  BitmapFixture f;
  BoundLabel::sink().OnCall([](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
    if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::BitmapRect)
      FromPrnWord<RECT>(args[0])->right += 2;
    return std::nullopt;
  });
  RECT r{0, 0, 6, 3};
  HBITMAP line = f.Job().LineToBitmap(&r, RGB(0, 0, 0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Pixels(line), (std::vector<std::string>(3, "########")));
  DeleteObject(line);
}

TEST(PrintBitmaps, ASpoolerDriverGetsTheRectangleAndAStretchedCopyOnlyWithAContext) {
  struct Seen {
    RECT rect;
    int bits, width;
    std::vector<std::string> pixels;
  };
  struct Case {
    bool withContext;
    RECT rect;
    int bits;  // of the bitmap the driver got
    std::vector<std::string> pixels;  // of a monochrome one
  } cases[] = {
      // without a context the picture goes as it is, the rectangle with it, not clipped
      {false, {-3, 2, 9, 6}, 1, {"##..", "#..."}},
      // with one it is stretched into the rectangle first
      {true, {5, 6, 13, 10}, 1, {"####....", "####....", "##......", "##......"}},
  };
  for (const Case& c : cases) {
    BitmapFixture f;
    BoundLabel::sink().Answer(subcode::Capabilities, prncap::kWindowsPrinter);
    std::vector<Seen> seen;
    BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_pBitBlt) return std::nullopt;
      // the spooler driver reads its target rectangle from the address in place of a position
      Seen s{*FromPrnWord<RECT>(args[0]), 0, 0, {}};
      auto bitmap = static_cast<HBITMAP>(FromPrnWord<void>(args[2]));
      BITMAP info{};
      GetObjectW(bitmap, sizeof info, &info);
      s.bits = info.bmPlanes * info.bmBitsPixel;
      s.width = info.bmWidth;
      if (s.bits == 1) s.pixels = Pixels(bitmap);
      seen.push_back(s);
      return std::nullopt;
    });
    HBITMAP b = Make({"##..", "#..."});
    HDC dc = c.withContext ? CreateCompatibleDC(nullptr) : nullptr;
    RECT r = c.rect;
    // a driver that repeats pictures still gets every one: the spooler draws each page anew
    f.Job().driverRepeatsBitmaps = 1;
    f.Job().pageIndex = 1;
    EXPECT_EQ(f.Job().SendBitmapToPrinter(&r, b, dc, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(seen.size(), 1u) << c.withContext;
    EXPECT_EQ(std::vector<LONG>({seen[0].rect.left, seen[0].rect.top, seen[0].rect.right, seen[0].rect.bottom}),
              std::vector<LONG>({c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}));
    EXPECT_EQ(seen[0].bits, c.bits);
    EXPECT_EQ(seen[0].pixels, c.pixels);
    // the size the driver got: the picture's own, or the rectangle's once stretched
    EXPECT_EQ(seen[0].width, c.withContext ? c.rect.right - c.rect.left : 4);
    if (dc) DeleteDC(dc);
    DeleteObject(b);
  }
}

TEST(PrintBitmaps, ASpoolerDriverGetsAColourPictureDitheredUnlessItPrintsColour) {
  // the dither module is loaded from the workspace's module folder
  CWorkspace ws;
  const std::string bin = testsupport::BinDir();
  ws.WS_SetDllPath(std::u16string(bin.begin(), bin.end()).c_str());
  struct Case {
    PrnWord colourPrinter;  // answer to sub-code 100
    int bits;               // of the bitmap the driver got
  } cases[] = {{0, 1}, {1, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colourPrinter);
    BitmapFixture f(&ws);
    BoundLabel::sink().Answer(subcode::Capabilities, prncap::kWindowsPrinter);
    BoundLabel::sink().Answer(subcode::ColourPrinter, c.colourPrinter);
    std::vector<BITMAP> seen;
    BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_pBitBlt) return std::nullopt;
      BITMAP info{};
      GetObjectW(static_cast<HBITMAP>(FromPrnWord<void>(args[2])), sizeof info, &info);
      seen.push_back(info);
      return std::nullopt;
    });
    // a grey 24-bit picture of 6 x 4 pixels for a rectangle of 12 x 8
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP grey = CreateBitmap(6, 4, 1, 24, nullptr);
    HGDIOBJ old = SelectObject(dc, grey);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) SetPixel(dc, x, y, RGB(128, 128, 128));
    SelectObject(dc, old);
    RECT r{0, 0, 12, 8};
    EXPECT_EQ(f.Job().SendBitmapToPrinter(&r, grey, dc, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].bmPlanes * seen[0].bmBitsPixel, c.bits);
    EXPECT_EQ(seen[0].bmWidth, 12);
    EXPECT_EQ(seen[0].bmHeight, 8);
    DeleteDC(dc);
    DeleteObject(grey);
  }
}
