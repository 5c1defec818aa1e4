// Colour pictures reduced to one bit: the palette of the engine, the memory the reduction
// needs and the boxes that tell it could not be had.
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "PrinterDrivers/drvzpl/ZplColour.h"
#include "PrinterDrivers/drvzpl/tests/ZplColourBitmap.h"
#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/gdi/Gdi.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace {

// 32 x 3: black, white, then mid grey from column 16.
HBITMAP BlackWhiteGreyColourBitmap() {
  return ZplTestColourBitmap(32, 3, [](int x, int) {
    return x < 8 ? RGB(0, 0, 0) : x < 16 ? RGB(255, 255, 255) : RGB(128, 128, 128);
  });
}

// A palette of colours the picture does not hold.
HPALETTE RedGreenPalette() {
  const PALETTEENTRY entries[2] = {{255, 0, 0, 0}, {0, 255, 0, 0}};
  return CreatePalette(entries, 2);
}

TEST(ZplColourReduction, PixelsReadBackThroughAnyPalette) {
  HBITMAP bitmap = BlackWhiteGreyColourBitmap();
  HPALETTE palette = RedGreenPalette();
  ASSERT_TRUE(bitmap && palette);
  ZplPicture plain, paletted;
  ASSERT_EQ(ZplReduceColour(bitmap, nullptr, &plain), ZplReduction::Done);
  ASSERT_EQ(ZplReduceColour(bitmap, palette, &paletted), ZplReduction::Done);
  EXPECT_EQ(plain.width, 32);
  EXPECT_EQ(plain.rows, 3);
  EXPECT_EQ(plain.rowBytes, 4);
  ASSERT_EQ(plain.bits.size(), 12u);
  int greyInk = 0;
  for (int row = 0; row < 3; ++row) {
    const std::uint8_t* r = &plain.bits[std::size_t(row) * 4];
    EXPECT_EQ(r[0], 0x00) << row;  // Windows' 0: black
    EXPECT_EQ(r[1], 0xFF) << row;
    greyInk += 16 - int(std::bitset<8>(r[2]).count() + std::bitset<8>(r[3]).count());
  }
  EXPECT_GT(greyInk, 48 / 5);
  EXPECT_LT(greyInk, 48 * 3 / 5);
  // a true-colour picture keeps its own colours whatever palette is realised
  EXPECT_EQ(paletted.bits, plain.bits);
  // a handle that is not a palette is read as none
  ZplPicture foreign;
  EXPECT_EQ(ZplReduceColour(bitmap, reinterpret_cast<HPALETTE>(bitmap), &foreign), ZplReduction::Done);
  EXPECT_EQ(foreign.bits, plain.bits);
  DeleteObject(palette);
  DeleteObject(bitmap);
}

TEST(ZplColourReduction, MemoryThatCannotBeHadNamesTheStep) {
  // 40 x 10: 24-bit rows of 120 bytes (1200), one-bit rows of 6 bytes (60)
  HBITMAP bitmap = ZplTestColourBitmap(40, 10, [](int, int) { return RGB(10, 20, 30); });
  ASSERT_TRUE(bitmap);
  const struct {
    std::size_t limit;
    ZplReduction result;
  } limits[] = {{0, ZplReduction::NoPictureMemory},
                {1199, ZplReduction::NoPictureMemory},
                {1200, ZplReduction::DitherFailed},
                {1259, ZplReduction::DitherFailed},
                {1260, ZplReduction::Done}};
  for (const auto& l : limits) {
    ZplPicture p;
    p.width = 7;
    EXPECT_EQ(ZplReduceColour(bitmap, nullptr, &p, l.limit), l.result) << l.limit;
    if (l.result != ZplReduction::Done) {
      EXPECT_EQ(p.width, 7) << "a failure leaves the picture";
    }
  }
  ZplPicture p;
  EXPECT_EQ(ZplReduceColour(nullptr, nullptr, &p), ZplReduction::Unreadable);
  DeleteObject(bitmap);
}

// Reads the boxes that come up and closes each with OK; its timers end with it.
class ZplOutOfMemoryBoxReader {
 public:
  ZplOutOfMemoryBoxReader() { Watch(); }
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon;
  };
  std::vector<Seen> seen;

 private:
  void Watch() {
    QTimer::singleShot(50, &context_, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return Watch();
      seen.push_back({box->windowTitle(), box->text(), box->icon()});
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      ASSERT_TRUE(ok);
      ok->click();
      Watch();
    });
  }
  QObject context_;
};

TEST(ZplColourBoxes, OutOfMemoryCaptionedByTheStep) {
  EnsureDialogTestApp();
  const struct {
    ZplReduction result;
    const char* caption;  // null: no box
  } steps[] = {{ZplReduction::NoPictureMemory, "Print color bitmap"},
               {ZplReduction::DitherFailed, "Floyd dithering"},
               {ZplReduction::Done, nullptr},
               {ZplReduction::Unreadable, nullptr}};
  for (const auto& step : steps) {
    ZplOutOfMemoryBoxReader reader;
    ZplReductionBox(step.result);
    if (!step.caption) {
      EXPECT_TRUE(reader.seen.empty());
      continue;
    }
    ASSERT_EQ(reader.seen.size(), 1u) << step.caption;
    EXPECT_EQ(reader.seen[0].title.toStdString(), step.caption);
    EXPECT_EQ(reader.seen[0].text.toStdString(), "Out of memory!");
    EXPECT_EQ(reader.seen[0].icon, QMessageBox::Critical);
  }
}

class ZplColourDriver : public ZplDriverTest {};

// A stored graphic from a colour picture, with the engine's palette given and without.
TEST_F(ZplColourDriver, ColourPictureDownloadsItsDitheredRows) {
  HBITMAP bitmap = ZplTestColourBitmap(16, 2, [](int x, int) { return x < 8 ? RGB(0, 0, 0) : RGB(255, 255, 255); });
  HPALETTE palette = RedGreenPalette();
  ASSERT_TRUE(bitmap && palette);
  for (PrnWord given : {PrnWord(0), ToPrnWord(palette)}) {
    Params(u"S400");  // rows as plain hex
    EXPECT_EQ(Function(subcode::BitmapPalette, given), 0);
    Function(subcode::FirstPass, 1);  // the full format: the scan pass downloads
    Function(subcode::JobDriverText, 0);
    ASSERT_EQ(Start(), 1);
    Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(10, 20, bitmap), 1); });
    label.printer.IO_EndPrintLabel(0);
    const std::string s = Stream();
    EXPECT_NE(s.find("~DGBTMAP001,00004,002,\r\n\r\nFF00\r\nFF00\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("^XGBTMAP001,1,1^FS"), std::string::npos) << s;
  }
  DeleteObject(palette);
  DeleteObject(bitmap);
}

}  // namespace
