// The barcode and counter barcode fields: drawn on screen and read back with zxing-cpp,
// measured and sized, and their counters moved, kept in the constants file and refused
// when they would run past their last value.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/label/barcode/BarTypes.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/tests/FakeDatabase.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/file/FileIO.h"
#include "platform/ini/FileLock.h"
#include "platform/ini/Profile.h"
#include "testsupport/TempFolder.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"

using namespace bartypes;

namespace {

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct BarLabel : labeltest::LabelFixture {
  BarLabel() : LabelFixture(800, 600) { RegisterLinearBarcodeFields(); }
  template <class T = CFldBarcode>
  T* Add(int type, const char16_t* content, const char16_t* mask = u"", RECT box = RECT{50, 50, 60, 60}) {
    auto* f = new T(label.get());
    f->SetBarType(WORD(type));
    f->Bar().moduleWidth = 302;
    f->Bar().ratio = kRatio3to1;
    f->Bar().barHeight = 150;
    f->Bar().printAsBitmap = 1;
    f->Bar().includeCheckDigit = 1;
    EXPECT_EQ(f->SetFieldContent(content, mask), 1);
    f->Record().box = box;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

testsupport::Decoded Read(const testsupport::GreyImage& g, const char* format) {
  testsupport::ZxingOptions o;
  o.formats = format;
  return testsupport::ReadWithZxing(g, o);
}

}  // namespace

// The label's field types make the two classes.
TEST(FldBarcode, RegisteredForBothTypes) {
  BarLabel fx;
  std::unique_ptr<CField> plain(fx.label->GetNewFieldFromType(kFieldBarcode));
  std::unique_ptr<CField> counter(fx.label->GetNewFieldFromType(kFieldAutonumBarcode));
  EXPECT_NE(dynamic_cast<CFldBarcode*>(plain.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CFldAutonumBarcode*>(plain.get()), nullptr);
  ASSERT_NE(dynamic_cast<CFldAutonumBarcode*>(counter.get()), nullptr);
  EXPECT_EQ(counter->Record().fieldType, kFieldAutonumBarcode);
}

// Sized to its data and drawn on screen, each symbol reads back exactly.
TEST(FldBarcode, ScreenSymbolsDecode) {
  struct Case {
    int type;
    const char16_t* content;
    const char* format;
    const char* expected;
    int humanReadable;
  } cases[] = {
      {kCode128, u"ORV-2026-07", "Code128", "ORV-2026-07", 0},
      {kEan13, u"5901234123457", "EAN-13", "5901234123457", 1},
      {kCode39, u"ORVANE39", "Code39", "ORVANE39", 1},
      {kInterleaved25, u"12345670", "ITF", "12345670", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    BarLabel fx;
    CFldBarcode* f = fx.Add(c.type, c.content);
    if (c.type == kCode39 || c.type == kInterleaved25) f->Bar().includeCheckDigit = 0;
    f->SetBarHumanReadable(c.humanReadable);
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
    const RECT box = f->Record().box;
    EXPECT_GT(box.right - box.left, 100);
    EXPECT_GE(box.bottom - box.top, 150);
    testsupport::DcImage image(800, 600);
    EXPECT_EQ(f->Draw(image.dc(), 0), 1);
    EXPECT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 1);
    const testsupport::GreyImage g = image.Grey();
    const testsupport::Decoded d = Read(g, c.format);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, c.expected);
    // nothing drawn outside the field box
    EXPECT_EQ(image.DarkIn(g, 0, 0, 800, box.top), 0);
    EXPECT_EQ(image.DarkIn(g, box.right + 1, 0, 800, 600), 0);
  }
}

// Data the symbology cannot carry shows the hatched box and no symbol.
TEST(FldBarcode, RefusedDataShowsTheHatchedBox) {
  BarLabel fx;
  CFldBarcode* f = fx.Add(kEan13, u"59012341234", u"", RECT{50, 50, 350, 250});
  f->Bar().includeCheckDigit = 0;
  testsupport::DcImage image(800, 600);
  EXPECT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 0);
  const testsupport::GreyImage g = image.Grey();
  EXPECT_GT(image.DarkIn(g, 50, 50, 350, 250), 1000);
  EXPECT_FALSE(Read(g, "EAN-13").ok);
}

// An inverse EAN-13 inverts its bars, not its digits: the strip of the bars turns dark,
// the digits below them stay dark on white.
TEST(FldBarcode, InverseEan13InvertsOnlyItsBars) {
  BarLabel fx;
  CFldBarcode* f = fx.Add(kEan13, u"5901234123457");
  f->SetBarHumanReadable(1);
  ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  const RECT box = f->Record().box;
  testsupport::DcImage plain(800, 600), inverse(800, 600);
  ASSERT_EQ(f->DrawBarcodeField(plain.dc(), 0, 0), 1);
  f->SetInverseBar(1);
  ASSERT_EQ(f->DrawBarcodeField(inverse.dc(), 0, 0), 1);
  const testsupport::GreyImage a = plain.Grey(), b = inverse.Grey();
  const int bars = f->Bar().barHeight;
  const int area = (box.right - box.left) * (bars - 10);
  const int darkBars = plain.DarkIn(a, box.left, box.top, box.right, box.top + bars - 10);
  const int darkInverse = inverse.DarkIn(b, box.left, box.top, box.right, box.top + bars - 10);
  EXPECT_NEAR(darkInverse, area - darkBars, area / 50);
  // the digits below the bars are the same in both (the inverse symbol has no guard-bar
  // descenders, so only the digits' lower part is compared)
  const int digitsTop = box.bottom - (box.bottom - box.top - bars) / 3;
  EXPECT_EQ(plain.DarkIn(a, box.left, digitsTop, box.right, box.bottom),
            inverse.DarkIn(b, box.left, digitsTop, box.right, box.bottom));
  EXPECT_GT(plain.DarkIn(a, box.left, digitsTop, box.right, box.bottom), 50);
}

// Centred in a box longer than the symbol, the symbol starts half the difference in.
TEST(FldBarcode, CentredSymbolSitsInTheMiddleOfItsBox) {
  BarLabel fx;
  CFldBarcode* f = fx.Add(kCode128, u"ABCDE", u"", RECT{100, 50, 600, 250});
  f->Bar().alignment = 1;
  const int width = f->GetNormalBarCodeWidth(kCode128, u"ABCDE", 0);
  EXPECT_EQ(width, 90 * 2);  // 90 modules of 0.2 mm
  RECT symbol{};
  f->ModifyBarRectangleForAlignment(&symbol, f->Record().box, 0);
  EXPECT_EQ(symbol.left, 100 + (500 - width + 1) / 2);
  EXPECT_EQ(symbol.right, 600 - (500 - width + 1) / 2);
  f->Bar().alignment = 2;
  f->ModifyBarRectangleForAlignment(&symbol, f->Record().box, 0);
  EXPECT_EQ(symbol.left, 600 - width);
  f->Bar().alignment = 1;
  f->ModifyBarRectangleForAlignment(&symbol, RECT{50, 100, 250, 600}, 1);
  EXPECT_EQ(symbol.top, 100 + (500 - width + 1) / 2);
  testsupport::DcImage image(800, 600);
  ASSERT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 1);
  const testsupport::GreyImage g = image.Grey();
  const int start = 100 + (500 - width + 1) / 2;
  EXPECT_EQ(image.DarkIn(g, 100, 50, start, 250), 0);
  EXPECT_GT(image.DarkIn(g, start, 50, start + 4, 250), 0);
  EXPECT_EQ(Read(g, "Code128").text, "ABCDE");
}

// With the ratio 5/2 an Interleaved 2/5 takes only even module widths.
TEST(FldBarcode, FiveToTwoRatioSkipsOddWidths) {
  BarLabel fx;
  CFldBarcode* f = fx.Add(kInterleaved25, u"1234");
  f->Bar().ratio = kRatio5to2;
  EXPECT_EQ(CFld1DBar::CheckOKoddBarWidth(kInterleaved25, kRatio5to2), 0);
  EXPECT_EQ(CFld1DBar::CheckOKoddBarWidth(kInterleaved25, kRatio3to1), 1);
  EXPECT_EQ(CFld1DBar::CheckOKoddBarWidth(kCode128, kRatio5to2), 1);
  EXPECT_EQ(f->AdjustBarWidth(3, +1), 4) << "sizing from 2 upward";
  EXPECT_EQ(f->AdjustBarWidth(3, -1), 2);
  EXPECT_EQ(f->AdjustBarWidth(2, +1), 2);
  f->Bar().ratio = kRatio3to1;
  EXPECT_EQ(f->AdjustBarWidth(3, +1), 3);
}

// Growing an EAN-13 with its digits by 10 mm grows the whole symbol by 10 mm.
TEST(FldBarcode, HeightSizingGrowsTheWholeSymbol) {
  BarLabel fx;
  CFldBarcode* f = fx.Add(kEan13, u"5901234123457");
  f->SetBarHumanReadable(1);
  const int before = f->CalcHeightOfBarcode(0);
  const int bars = f->Bar().barHeight;
  EXPECT_GT(before, bars) << "the digits add to the bars";
  f->SizeBarHeightToSymbolHeight(before + 100);
  EXPECT_NEAR(f->CalcHeightOfBarcode(0), before + 100, 1);
  EXPECT_LT(f->Bar().barHeight, bars + 100) << "the digits grow with the bars";
  EXPECT_GT(f->Bar().barHeight, bars + 50);
  ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  EXPECT_NEAR(f->Record().box.bottom - f->Record().box.top, before + 100, 1);
}

namespace {

// A mouse drag as the designer makes it: the field starts its sizing, is told the sizes
// once on the way and once more at the release, after it took the rectangle.
RECT DragField(CFld1DBar* f, int handle, RECT target) {
  const RECT start = f->Record().box;
  f->FieldSizeWithMouse_Init();
  RECT halfway{(start.left + target.left) / 2, (start.top + target.top) / 2, (start.right + target.right) / 2,
               (start.bottom + target.bottom) / 2};
  f->FieldSizeWithMouse_Exit(handle, &halfway, 0, 0, 0, 0);
  f->Record().box = start;  // shown once, then put back
  f->Record().box = target;
  const int w = target.right - target.left + 1, h = target.bottom - target.top + 1;
  f->FieldSizeWithMouse_Exit(handle, &target, w, w, h, h);
  return target;
}

}  // namespace

// Dragging an end of an unaligned Interleaved 2/5 (ratio 5/2) sizes its module width by the
// change, one step at least, to even widths only; the other end stays, and the symbol
// drawn in the new box reads back.
TEST(FldBarcode, MouseOnTheEndsSizesTheModuleWidth) {
  struct Case {
    int rotation, handle, startWidth, percent, width;
    bool keepsStart;  // the left (top) edge stays; else the right (bottom)
  } cases[] = {
      {0, 32, 2, 150, 4, true},   // 3 is odd: on to 4
      {0, 128, 2, 150, 4, false},
      {0, 32, 4, 90, 2, true},    // one step down at least, and 3 is odd
      {0, 32, 4, 200, 8, true},
      {1, 64, 2, 150, 4, true},
      {1, 16, 2, 130, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << ", handle " << c.handle << ", " << c.percent << "%");
    BarLabel fx;
    CFldBarcode* f = fx.Add(kInterleaved25, u"12345670", u"", RECT{200, 200, 210, 210});
    f->Bar().includeCheckDigit = 0;
    f->Bar().ratio = kRatio5to2;
    f->Bar().moduleWidth = std::uint16_t(300 + c.startWidth);
    f->Record().rotation = std::int16_t(c.rotation);
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
    const RECT start = f->Record().box;
    const bool vertical = c.rotation == 1;
    const int length = vertical ? start.bottom - start.top : start.right - start.left;
    const int grown = length * c.percent / 100;
    RECT target = start;
    if (!vertical && c.keepsStart) target.right = target.left + grown;
    if (!vertical && !c.keepsStart) target.left = target.right - grown;
    if (vertical && c.keepsStart) target.bottom = target.top + grown;
    if (vertical && !c.keepsStart) target.top = target.bottom - grown;
    const RECT sized = DragField(f, c.handle, target);
    EXPECT_EQ(f->Bar().moduleWidth, 300 + c.width);
    EXPECT_EQ(f->Bar().barHeight, 150) << "the bars keep their height";
    const RECT box = f->Record().box;
    EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom}),
              std::vector<LONG>({sized.left, sized.top, sized.right, sized.bottom}));
    // the symbol's length scales with the module (narrow and wide bars alike)
    const int newLength = vertical ? box.bottom - box.top : box.right - box.left;
    EXPECT_EQ(newLength, length * c.width / c.startWidth);
    if (c.keepsStart)
      EXPECT_EQ(vertical ? box.top : box.left, vertical ? start.top : start.left);
    else
      EXPECT_EQ(vertical ? box.bottom : box.right, vertical ? start.bottom : start.right);
    EXPECT_EQ(vertical ? box.right - box.left : box.bottom - box.top,
              vertical ? start.right - start.left : start.bottom - start.top);
    testsupport::DcImage image(800, 600);
    ASSERT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 1);
    const testsupport::GreyImage g = image.Grey();
    EXPECT_EQ(Read(g, "ITF").text, "12345670");
    EXPECT_GT(image.DarkIn(g, box.left, box.top, box.right, box.bottom), 0);
    EXPECT_EQ(image.DarkIn(g, 0, 0, 800, 600), image.DarkIn(g, box.left, box.top, box.right + 1, box.bottom + 1))
        << "nothing drawn outside the new box";
  }
}

// Every other handle sizes the bar height so that the whole EAN-13, digits included, fills
// the rectangle's depth; the side across from the handle stays. An aligned field sizes its
// height from its ends as well and keeps the length it was given.
TEST(FldBarcode, MouseOnOtherHandlesSizesTheWholeSymbol) {
  struct Case {
    int handle, alignment, grow;
    bool keepsTop;
  } cases[] = {
      {64, 0, 100, true},  // bottom edge down by 10 mm
      {16, 0, 100, false},
      {4, 0, 100, true},   // a corner: the height only, the length stays the symbol's
      {64, 0, -50, true},
      {32, 1, 100, true},  // aligned: the right end sizes the height too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "handle " << c.handle << ", alignment " << c.alignment << ", " << c.grow);
    BarLabel fx;
    CFldBarcode* f = fx.Add(kEan13, u"5901234123457", u"", RECT{100, 150, 110, 160});
    f->SetBarHumanReadable(1);
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
    if (c.alignment) {
      f->Bar().alignment = std::uint8_t(c.alignment);
      f->Record().box.right += 100;  // a box longer than the symbol
    }
    const RECT start = f->Record().box;
    const int before = f->CalcHeightOfBarcode(0), moduleWidth = f->Bar().moduleWidth;
    RECT target = start;
    if (c.keepsTop)
      target.bottom += c.grow;
    else
      target.top -= c.grow;
    if (c.handle == 4 || c.handle == 32) target.right += 60;  // the mouse went right as well
    DragField(f, c.handle, target);
    const RECT box = f->Record().box;
    EXPECT_NEAR(f->CalcHeightOfBarcode(0), before + c.grow, 1);
    EXPECT_EQ(box.bottom - box.top, f->CalcHeightOfBarcode(0));
    EXPECT_EQ(c.keepsTop ? box.top : box.bottom, c.keepsTop ? start.top : start.bottom);
    EXPECT_EQ(f->Bar().moduleWidth, moduleWidth);
    EXPECT_EQ(box.left, start.left);
    EXPECT_EQ(box.right, c.alignment ? start.right + 60 : start.right)
        << "the length stays the symbol's, or the one an aligned box was given";
    // drawn, it reads back, and its digits reach down to the new bottom edge
    testsupport::DcImage image(800, 600);
    ASSERT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 1);
    const testsupport::GreyImage g = image.Grey();
    EXPECT_EQ(Read(g, "EAN-13").text, "5901234123457");
    EXPECT_GT(image.DarkIn(g, box.left, box.bottom - 12, box.right, box.bottom), 0);
    EXPECT_EQ(image.DarkIn(g, 0, box.bottom + 1, 800, 600), 0);
    EXPECT_EQ(image.DarkIn(g, 0, 0, 800, box.top), 0);
  }
}

namespace {
// An EAN-13 named "Article" at `at` in that rotation, and an Add-On-5 tied to it and dropped
// to its place; false when either step fails.
struct AddOnPair : BarLabel {
  CFldBarcode* mother = nullptr;
  CFldBarcode* addon = nullptr;
  bool Link(int rotation, RECT at) {
    mother = Add(kEan13, u"5901234123457", u"", at);
    mother->SetFieldName(u"Article");
    mother->Record().rotation = std::int16_t(rotation);
    if (mother->ResizeModifiedBarField(1, nullptr) != 1) return false;
    addon = Add(kAddOn5, u"52495");
    addon->Bar().includeCheckDigit = 0;
    addon->SetFieldName(u">Article");
    return addon->DropLinkedFieldToMother() == 1;
  }
};
}  // namespace

// An Add-On-5 tied to an EAN-13 without quiet zones sits 9 modules after it.
TEST(FldBarcode, AddOnFollowsItsMotherNineModulesOn) {
  for (int rotation : {0, 1}) {
    SCOPED_TRACE(rotation);
    AddOnPair fx;
    ASSERT_TRUE(fx.Link(rotation, RECT{100, 100, 110, 110}));
    const RECT m = fx.mother->Record().box, a = fx.addon->Record().box;
    const int module = 2;  // 0.2 mm
    if (rotation == 0) {
      EXPECT_EQ(a.left - m.right, 9 * module);
      EXPECT_EQ(a.top, m.top);
      EXPECT_EQ(a.right - a.left, 47 * module);
    } else {
      EXPECT_EQ(a.top - m.bottom, 9 * module);
      EXPECT_EQ(a.right, m.right);
      EXPECT_EQ(a.bottom - a.top, 47 * module);
    }
  }
}

// In each quarter turn the add-on goes on along its mother's writing, past the mother's far
// edge by the gap, flush with the edge the writing stands on, its symbol length along the
// writing and its height across.
TEST(FldBarcode, AddOnFollowsItsMotherInEachQuarterTurn) {
  struct Case {
    int rotation;
    const char* where;
    LONG RECT::*addOnStart;  // the add-on's edge facing its mother
    LONG RECT::*motherEnd;   // the mother's edge facing the add-on
    int towards;             // +1 when the add-on lies right of or below its mother
    LONG RECT::*flush;       // the edge both share
  } cases[] = {{0, "right of it, tops flush", &RECT::left, &RECT::right, 1, &RECT::top},
               {1, "below it, right edges flush", &RECT::top, &RECT::bottom, 1, &RECT::right},
               {2, "left of it, bottoms flush", &RECT::right, &RECT::left, -1, &RECT::bottom},
               {3, "above it, left edges flush", &RECT::bottom, &RECT::top, -1, &RECT::left}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    AddOnPair fx;
    ASSERT_TRUE(fx.Link(c.rotation, RECT{300, 300, 310, 310}));
    const RECT m = fx.mother->Record().box, a = fx.addon->Record().box;
    const int gap = 9 * 2, length = 47 * 2;  // modules of 0.2 mm
    const bool vertical = c.rotation % 2 == 1;
    EXPECT_EQ(fx.addon->Record().rotation, c.rotation);
    EXPECT_EQ(c.towards * (a.*c.addOnStart - m.*c.motherEnd), gap);
    EXPECT_EQ(a.*c.flush, m.*c.flush);
    EXPECT_EQ(vertical ? a.bottom - a.top : a.right - a.left, length);
    EXPECT_EQ(vertical ? a.right - a.left : a.bottom - a.top, fx.addon->CalcHeightOfBarcode(0));
  }
}

// --- Counters ---

TEST(FldAutonumBarcode, GroupsMoveTheCounter) {
  struct Case {
    int setCounting;
    int expected[6];
  } cases[] = {{kSetCountingOff, {0, 0, 0, 1, 1, 1}}, {kSetCountingOn, {0, 1, 2, 0, 1, 2}}};
  for (const Case& c : cases) {
    BarLabel fx;
    auto* f = fx.Add<CFldAutonumBarcode>(kCode128, u"SN0100", u"SN^^^^");
    f->SetCounterData(3, c.setCounting, 1);
    for (int index = 0; index < 6; ++index) {
      f->SetAutoIndex(WORD(index));
      char16_t text[kBarTextChars] = {};
      ASSERT_EQ(f->GetCurrentAutoString(text, kBarTextChars), 1);
      const std::string expected = "SN01" + std::string(1, char('0' + c.expected[index] / 10)) +
                                   std::string(1, char('0' + c.expected[index] % 10));
      EXPECT_EQ(Narrow(text), expected) << index;
    }
    EXPECT_EQ(f->CounterStart(), 2);
    EXPECT_EQ(f->CounterLength(), 4);
  }
}

TEST(FldAutonumBarcode, StepsCheckPlacesAndWrap) {
  BarLabel fx;
  auto* down = fx.Add<CFldAutonumBarcode>(kCode39, u"0010", u"^^^^");
  down->Bar().includeCheckDigit = 0;
  down->SetCounterData(1, kSetCountingOff, -2);
  down->SetAutoIndex(1);
  char16_t text[kBarTextChars] = {};
  ASSERT_EQ(down->GetCurrentAutoString(text, kBarTextChars), 1);
  EXPECT_EQ(Narrow(text), "0008");

  // Code 128 with check digits on has no check place to skip
  auto* code128 = fx.Add<CFldAutonumBarcode>(kCode128, u"A0009", u"A^^^^");
  code128->SetAutoIndex(1);
  ASSERT_EQ(code128->GetCurrentAutoString(text, kBarTextChars), 1);
  EXPECT_EQ(Narrow(text), "A0010");

  // an EAN-13 counter keeps its check place and gets the check digit of the new number
  auto* ean = fx.Add<CFldAutonumBarcode>(kEan13, u"5901234123457", u"^^^^^^^^^^^^^");
  ean->SetAutoIndex(1);
  ASSERT_EQ(ean->GetCurrentAutoString(text, kBarTextChars), 1);
  EXPECT_EQ(Narrow(text), "5901234123464");

  // 9998 + 2 would give 0000: refused, and the host is told
  auto* top = fx.Add<CFldAutonumBarcode>(kCode39, u"9998", u"^^^^");
  top->Bar().includeCheckDigit = 0;
  top->SetCounterData(1, kSetCountingOff, 1);
  top->SetAutoIndex(1);
  ASSERT_EQ(top->GetCurrentAutoString(text, kBarTextChars), 1);
  EXPECT_EQ(Narrow(text), "9999");
  fx.hosts.notices.clear();
  top->SetAutoIndex(2);
  EXPECT_EQ(top->GetCurrentAutoString(text, kBarTextChars), 0);
  EXPECT_EQ(top->CounterWrapped(), 1);
  EXPECT_EQ(fx.hosts.Count('A', appif::kShowFieldMessage), 1);
  RECT box{0, 0, 100, 100};
  EXPECT_EQ(top->Print(nullptr, &box, 0), 0) << "the label fails rather than repeat a serial";
}

TEST(FldAutonumBarcode, UpdateToDiskAndTheTemporaryFlag) {
  BarLabel fx;
  auto* f = fx.Add<CFldAutonumBarcode>(kCode39, u"C0005", u"C^^^^");
  f->Bar().includeCheckDigit = 0;
  EXPECT_EQ(f->UpdateCounter(1, 0), 0) << "without update to disk the content keeps its start";
  EXPECT_EQ(Narrow(f->GetFieldContent()), "C0005");
  EXPECT_EQ(f->Bar().printIndex, 0);
  f->SetTempUpdateToDiskCounterFlag();
  EXPECT_EQ(f->UpdateCounter(1, 0), 1);
  EXPECT_EQ(f->UpdateCounter(1, 0), 1);
  EXPECT_EQ(Narrow(f->GetFieldContent()), "C0007");
  EXPECT_EQ(f->RestoreUpdateToDiskCounterFlag(), 1);
  EXPECT_EQ(Narrow(f->GetFieldContent()), "C0005");
  EXPECT_EQ(f->Bar().counterFlags & kCntUpdateToDisk, 0);
}

TEST(FldAutonumBarcode, GlobalCounterSections) {
  testsupport::TempFolder dir;
  const std::u16string file = plat::WideFromPath(dir / "constant.ini");
  BarLabel fx;
  auto* named = fx.Add<CFldAutonumBarcode>(kCode39, u"G0001", u"G^^^^");
  named->SetFieldName(u"Serial");
  named->Bar().counterFlags |= kCntGlobal;
  auto* nameless = fx.Add<CFldAutonumBarcode>(kCode39, u"N0001", u"N^^^^");
  nameless->Bar().counterFlags |= kCntGlobal;
  named->SaveGlobalCounter(file.c_str(), 0);
  nameless->SaveGlobalCounter(file.c_str(), 4);
  const std::string path = (dir / "constant.ini").string();
  EXPECT_EQ(plat::ini::Get(path, "Serial", "Value", ""), "G0001");
  EXPECT_EQ(plat::ini::Get(path, "Serial", "Format", ""), "G^^^^");
  EXPECT_EQ(plat::ini::Get(path, "$$5", "Value", ""), "N0001");

  // the stored counter part goes into the field's own content and mask
  ASSERT_TRUE(plat::ini::Set(path, "Serial", "Value", "X0042"));
  ASSERT_TRUE(plat::ini::Set(path, "Serial", "Format", "X^^^^"));
  named->GetGlobalFieldCounterFromIniFile(file.c_str(), 0);
  EXPECT_EQ(Narrow(named->GetFieldContent()), "G0042");
  // empty stored format and value keep the content
  ASSERT_TRUE(plat::ini::Set(path, "$$5", "Value", ""));
  ASSERT_TRUE(plat::ini::Set(path, "$$5", "Format", ""));
  nameless->GetGlobalFieldCounterFromIniFile(file.c_str(), 4);
  EXPECT_EQ(Narrow(nameless->GetFieldContent()), "N0001");
}

// The label's counters are written and read under the file's lock only: while another
// holder keeps it past the wait, nothing is written or read and the host is told.
TEST(FldAutonumBarcode, LabelCountersWaitForTheLockAndGiveUp) {
  testsupport::TempFolder dir;
  const std::u16string file = plat::WideFromPath(dir / "constant.ini");
  const std::string path = (dir / "constant.ini").string();
  BarLabel fx;
  auto* f = fx.Add<CFldAutonumBarcode>(kCode39, u"G0007", u"G^^^^");
  f->SetFieldName(u"Serial");
  f->Bar().counterFlags |= kCntGlobal;
  constexpr std::chrono::milliseconds kWait{300};
  {
    plat::IniFileLock held(file);
    ASSERT_TRUE(held.Held());
    fx.hosts.notices.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fx.label->SaveGlobalCountersInIniFile(file.c_str(), kWait), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, kWait) << "waited before giving up";
    EXPECT_EQ(plat::ini::Get(path, "Serial", "Value", "none"), "none") << "nothing written";
    ASSERT_TRUE(plat::ini::Set(path, "Serial", "Value", "G0042"));
    EXPECT_EQ(fx.label->GetGlobalCountersFromIniFile(file.c_str(), kWait), 0);
    EXPECT_EQ(Narrow(f->GetFieldContent()), "G0007") << "nothing read";
    EXPECT_EQ(fx.hosts.Count('A', appif::kShowFieldMessage), 2);
  }
  EXPECT_EQ(fx.label->GetGlobalCountersFromIniFile(file.c_str(), kWait), 1);
  EXPECT_EQ(Narrow(f->GetFieldContent()), "G0042");
  f->SetFieldContent(u"G0050", nullptr);
  EXPECT_EQ(fx.label->SaveGlobalCountersInIniFile(file.c_str(), kWait), 1);
  EXPECT_EQ(plat::ini::Get(path, "Serial", "Value", ""), "G0050");
}

// Two processes taking values from one global counter never get the same value: each
// value is taken and the next one stored under the file's lock before it is used.
TEST(FldAutonumBarcode, TwoProcessesNeverShareAGlobalValue) {
  testsupport::TempFolder dir;
  const std::u16string file = plat::WideFromPath(dir / "constant.ini");
  constexpr int kEach = 40;
  int pipes[2][2];
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    ASSERT_EQ(pipe(pipes[p]), 0);
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      close(pipes[p][0]);
      BarLabel fx;
      auto* f = fx.Add<CFldAutonumBarcode>(kCode39, u"S0000", u"S^^^^");
      f->SetFieldName(u"Shared");
      f->Bar().includeCheckDigit = 0;
      f->Bar().counterFlags |= kCntGlobal;
      std::string out;
      for (int i = 0; i < kEach; ++i) {
        std::u16string value;
        if (!f->ReserveGlobalCounterValue(file.c_str(), 0, value)) _exit(2);
        out += Narrow(value) + "\n";
      }
      const ssize_t n = write(pipes[p][1], out.data(), out.size());
      _exit(n == ssize_t(out.size()) ? 0 : 3);
    }
    close(pipes[p][1]);
  }
  std::multiset<std::string> values;
  for (int p = 0; p < 2; ++p) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipes[p][0], buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
    close(pipes[p][0]);
    int status = 0;
    waitpid(children[p], &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      values.insert(text.substr(at, end - at));
      at = end + 1;
    }
  }
  ASSERT_EQ(values.size(), std::size_t(2 * kEach));
  EXPECT_EQ(std::set<std::string>(values.begin(), values.end()).size(), values.size()) << "a value was issued twice";
  EXPECT_EQ(*values.begin(), "S0000");
  EXPECT_EQ(*values.rbegin(), "S0079");
  EXPECT_EQ(plat::ini::Get((dir / "constant.ini").string(), "Shared", "Value", ""), "S0080");
}

// The index counts past 16 bits: label 70,000 of a job is not label 4,464 again.
TEST(FldAutonumBarcode, IndexBeyondSixteenBits) {
  BarLabel fx;
  auto* f = fx.Add<CFldAutonumBarcode>(kCode39, u"S000000", u"S^^^^^^");
  f->Bar().includeCheckDigit = 0;
  f->SetAutoIndex(70000);
  char16_t text[kBarTextChars] = {};
  ASSERT_EQ(f->GetCurrentAutoString(text, kBarTextChars), 1);
  EXPECT_EQ(Narrow(text), "S070000");
  f->SetTempUpdateToDiskCounterFlag();
  f->SetAutoIndex(0);
  ASSERT_EQ(f->UpdateCounter(70000, 0), 1) << "a serialised job of 70,000 labels";
  EXPECT_EQ(Narrow(f->GetFieldContent()), "S070000");
}

// Two labels printing jobs at the same time from one global counter: while a job runs each
// label (each group of labels) takes its value from the constants file, and the value after
// it is stored before the label is sent, so the two jobs never print the same value and
// their own saves after the job do not write an older value back.
TEST(FldAutonumBarcode, JobsTakeGlobalValuesLabelByLabel) {
  testsupport::TempFolder dir;
  CSetupData setup;
  const std::u16string folder = plat::WideFromPath(dir.path());
  std::char_traits<char16_t>::copy(setup.Data().FormulaPath, folder.c_str(), folder.size() + 1);
  const std::string path = (dir / "constant.ini").string();
  struct Job {
    std::unique_ptr<CLabel> label;
    CFldAutonumBarcode* field;
  };
  auto make = [&](int group) {
    Job j{std::make_unique<CLabel>(nullptr, nullptr, nullptr, &setup), nullptr};
    j.field = new CFldAutonumBarcode(j.label.get());
    j.field->SetFieldName(u"Shared");
    j.field->SetBarType(kCode39);
    j.field->Bar().includeCheckDigit = 0;
    j.field->Bar().counterFlags |= kCntGlobal | kCntUpdateToDisk;
    EXPECT_EQ(j.field->SetFieldContent(u"S0000", u"S^^^^"), 1);
    j.field->SetCounterData(group, kSetCountingOff, 1);
    j.label->AddFieldEx(j.field, 0, 0);
    j.label->Data().job.passRunning = 1;
    return j;
  };
  Job a = make(1), b = make(1);
  EXPECT_EQ(a.label->GlobalCounterFile(), folder + u"/constant.ini");
  std::multiset<std::string> printed;
  for (int i = 0; i < 3; ++i)
    for (Job* j : {&a, &b}) {
      j->label->Data().printState.printedCount = i;
      j->field->SetAutoIndex(i);  // the pass numbers each label of the job
      char16_t text[kBarTextChars] = {};
      ASSERT_EQ(j->field->GlobalCounterTextForLabel(text, kBarTextChars), 1);
      printed.insert(Narrow(text));
    }
  EXPECT_EQ(printed, (std::multiset<std::string>{"S0000", "S0001", "S0002", "S0003", "S0004", "S0005"}));
  EXPECT_EQ(plat::ini::Get(path, "Shared", "Value", ""), "S0006");
  // the ends of both jobs leave the file as it is
  for (Job* j : {&a, &b}) {
    j->label->Data().job.passRunning = 0;
    j->field->UpdateCounter(3, 0);
    j->label->UpdateGlobalCounters();
  }
  EXPECT_EQ(plat::ini::Get(path, "Shared", "Value", ""), "S0006");

  // a group of two labels shares one value
  Job c = make(2);
  std::vector<std::string> values;
  for (int i = 0; i < 4; ++i) {
    c.field->SetAutoIndex(i);
    char16_t text[kBarTextChars] = {};
    ASSERT_EQ(c.field->GlobalCounterTextForLabel(text, kBarTextChars), 1);
    values.push_back(Narrow(text));
  }
  EXPECT_EQ(values, (std::vector<std::string>{"S0006", "S0006", "S0007", "S0007"}));
  EXPECT_EQ(plat::ini::Get(path, "Shared", "Value", ""), "S0008");
}

// Whether the printer can make a barcode field for every label of a job by itself.
TEST(FldAutonumBarcode, SerialCheck) {
  struct Case {
    const char* what;
    bool counter;
    char source;
    int bitmap;
    int checkDigit;
    int answer;
    int reasons;
    int counters;
  };
  const Case cases[] = {
      {"a counter the printer numbers", true, ' ', 0, 0, 1, 0, 1},
      {"a counter drawn as a picture", true, ' ', 1, 0, 0, 0x40, 1},
      {"a counter whose check digit the driver cannot make", true, ' ', 0, 1, 0, 0x800, 1},
      {"a fixed barcode", false, ' ', 0, 0, 1, 0, 0},
      {"a database barcode whose records change", false, '#', 0, 0, 0, 0x200, 0},
      {"a plain copy of a counter", false, '"', 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarLabel fx;
    auto* counter = fx.Add<CFldAutonumBarcode>(kCode39, u"S0001", u"S^^^^");
    counter->SetFieldName(u"Count");
    CFldBarcode* f = counter;
    if (!c.counter) {
      f = fx.Add(kCode39, u"S0001", u"");
      f->Bar().dataSource = c.source;
      fixedtext::Store(f->Bar().name, c.source == '"' ? u"Count" : u"Col");
    }
    f->Bar().printAsBitmap = std::uint8_t(c.bitmap);
    f->Bar().includeCheckDigit = std::uint8_t(c.checkDigit);
    tagPRINT_JOB& job = fx.label->Data().job;
    job.serialFlags = 0;
    job.printerCounters = 0;
    EXPECT_EQ(f->pCheckSerial(&fx.label->Data().rec, 1), c.answer);
    EXPECT_EQ(job.serialFlags, c.reasons);
    EXPECT_EQ(job.printerCounters, c.counters);
  }
}

// A field copied onto another label reads that label's job state, not the first one's.
TEST(FldAutonumBarcode, ACopyBelongsToItsNewLabel) {
  BarLabel first, second;
  auto* f = first.Add<CFldAutonumBarcode>(kCode39, u"S0001", u"S^^^^");
  CField* copy = f->CopyFieldWithoutObjects(second.label.get());
  ASSERT_NE(copy, nullptr);
  second.label->AddFieldEx(copy, 0, 0);
  first.label->Data().printState.printedCount = 2;
  second.label->Data().printState.printedCount = 5;
  EXPECT_EQ(copy->GetCurrentAutofieldIndex(), 5);
  EXPECT_EQ(f->GetCurrentAutofieldIndex(), 2);
}

// A field copying a counter gets the counter's value for the label being printed.
TEST(FldAutonumBarcode, ACopyTakesTheCurrentValue) {
  BarLabel fx;
  auto* counter = fx.Add<CFldAutonumBarcode>(kCode39, u"S0001", u"S^^^^");
  counter->SetFieldName(u"Count");
  counter->Bar().includeCheckDigit = 0;
  CFldBarcode* copy = fx.Add(kCode39, u"", u"");
  copy->Bar().includeCheckDigit = 0;
  copy->Bar().dataSource = '"';
  fixedtext::Store(copy->Bar().name, u"Count");
  counter->SetAutoIndex(3);
  char16_t handed[kBarTextChars] = {};
  counter->CopyToOther(0, handed, kBarTextChars, nullptr, nullptr);
  EXPECT_EQ(Narrow(handed), "S0004");
  EXPECT_EQ(Narrow(counter->GetFieldContent()), "S0001") << "the counter keeps its start";
  ASSERT_EQ(copy->CopyAutoBARInfoFromOtherField(u"Count"), 1);
  EXPECT_EQ(Narrow(copy->GetFieldContent()), "S0004");
}

// A printer that keeps one group size for all its counters cannot number two counters of
// different group sizes in one job.
TEST(FldAutonumBarcode, SerialCheckComparesGroupSizes) {
  struct Case {
    int rules;  // the driver's sub-code 91 answer
    int first, second;
    int reasons;
  } cases[] = {{0x8, 2, 3, 0x8}, {0x8, 2, 2, 0}, {0x8, 0, 1, 0}, {0x0, 2, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rules << " " << c.first << "/" << c.second);
    BarLabel fx;
    fx.driver.answers[subcode::Capabilities2] = c.rules;
    auto* a = fx.Add<CFldAutonumBarcode>(kCode39, u"A0001", u"A^^^^");
    auto* b = fx.Add<CFldAutonumBarcode>(kCode39, u"B0001", u"B^^^^");
    for (auto* f : {a, b}) {
      f->Bar().includeCheckDigit = 0;
      f->Bar().printAsBitmap = 0;
    }
    a->SetCounterData(c.first, kSetCountingOff, 1);
    b->SetCounterData(c.second, kSetCountingOff, 1);
    tagPRINT_JOB& job = fx.label->Data().job;
    job.serialFlags = 0;
    job.printerCounters = 0;
    EXPECT_EQ(a->pCheckSerial(&fx.label->Data().rec, 1), 1) << "the first counter has nothing to differ from";
    EXPECT_EQ(b->pCheckSerial(&fx.label->Data().rec, 1), c.reasons ? 0 : 1);
    EXPECT_EQ(job.serialFlags, c.reasons);
  }
}

// The status line: opened with 44, the bar type with its width under text 10052 (45),
// closed with 46.
TEST(FldBarcode, StatusLineNamesTheBarType) {
  BarLabel fx;
  CFldBarcode* f = fx.Add(kCode128, u"ABC");
  f->Bar().moduleWidth = 303;
  std::vector<int> codes;
  std::u16string barType;
  HostWord kind = 0;
  // the texts live only during the call
  fx.hosts.appHost.OnCall([&](int code, tagHOSTBLOCK* block, HostWord*) {
    codes.push_back(code);
    if (code == appif::kSetFieldStatusText && block) {
      kind = block->w[0];
      barType = reinterpret_cast<const char16_t*>(block->w[2]);
    }
    return false;
  });
  f->UpdateStatusWindow();
  fx.hosts.appHost.OnCall([](int, tagHOSTBLOCK*, HostWord*) { return false; });
  EXPECT_EQ(kind, 11);
  EXPECT_EQ(codes, (std::vector<int>{44, appif::kSetFieldStatusText, 46}));
  char16_t expected[200] = {};
  f->GetBarcodeTextWithDots(expected, 200);
  EXPECT_EQ(barType, expected);
  EXPECT_NE(barType.find(u"3"), std::u16string::npos) << Narrow(barType);
}

// The bar-width menu: a printer-native field keeps the widths its printer draws, the ratio
// 5/2 bars odd widths for the types that need even ones, and a bitmap EAN-13 shows the
// sample's size at each width.
TEST(FldBarcode, BarWidthMenu) {
  auto enabled = [](const tagBARWIDTH_MENU& m) {
    std::vector<int> out;
    for (int w = 1; w <= kBarWidthItems; ++w)
      if (m.widthEnabled[w]) out.push_back(w);
    return out;
  };
  {
    BarLabel fx;
    CFldBarcode* f = fx.Add(kInterleaved25, u"1234");
    f->Bar().printAsBitmap = 0;
    f->Bar().ratio = kRatio5to2;
    f->Bar().moduleWidth = 303;
    tagBARWIDTH_MENU m;
    f->FixBarwidthMenu(nullptr, nullptr, 0, m);
    EXPECT_EQ(enabled(m), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(m.width, 4) << "an odd width moves to the next even one";
    EXPECT_TRUE(m.ratioEnabled);
    f->Bar().ratio = kRatio3to1;
    tagBARWIDTH_MENU plain;
    f->FixBarwidthMenu(nullptr, nullptr, 0, plain);
    EXPECT_EQ(enabled(plain), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // the driver is asked with the menu, the bar type, the ratio and the counter flag
    int asked = 0;
    for (auto& call : fx.driver.calls) asked += call.first == 25;
    EXPECT_EQ(asked, 2);
  }
  {
    BarLabel fx;
    CFldBarcode* f = fx.Add(kEan13, u"5901234123457");
    f->Bar().printAsBitmap = 0;
    tagBARWIDTH_MENU m;
    f->FixBarwidthMenu(nullptr, nullptr, 0, m);
    EXPECT_EQ(enabled(m), (std::vector<int>{2, 3})) << "without the driver's full EAN range";
    // sizing keeps to the widths the menu offers
    EXPECT_EQ(f->AdjustBarWidth(1, -1), 2);
    EXPECT_EQ(f->AdjustBarWidth(5, +1), 3);
    EXPECT_EQ(f->AdjustBarWidth(3, +1), 3);
    // the ratio 5/2 taken back: the odd widths between allowed even ones return
    tagBARWIDTH_MENU even;
    for (int w : {2, 4, 6, 8}) even.widthEnabled[w] = true;
    CFld1DBar::EnableDisableOddBarWidths(even, kInterleaved25, kRatio3to1);
    EXPECT_EQ(enabled(even), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(m.ratioEnabled);
  }
  {
    BarLabel fx;
    CFldBarcode* f = fx.Add(kEan13, u"5901234123457");
    tagBARWIDTH_MENU m;
    for (int w = 1; w <= kBarWidthItems; ++w) m.widthText[w] = std::u16string(1, char16_t(u'0' + w % 10)) + u" dots";
    f->FixBarwidthMenu(nullptr, nullptr, 0, m);
    EXPECT_EQ(enabled(m).size(), std::size_t(kBarWidthItems));
    // 95 modules of 0.1 mm per dot: a third of the nominal 31.7 mm at one dot
    const int one = f->Bar().moduleWidth == 302 ? 1 : 0;
    EXPECT_EQ(one, 1) << "the field keeps its own width";
    EXPECT_EQ(Narrow(m.widthText[3]), "3  (" + std::to_string(95 * 3 * 100 / 317) + "%)");
    EXPECT_EQ(Narrow(m.widthText[16]), "6  (" + std::to_string(95 * 16 * 100 / 317) + "%)");
    EXPECT_EQ(Narrow(m.widthText[17]), "7") << "above 499 percent the sizes stop";
  }
}

// What a plain barcode field tells the job about its data and its printer.
TEST(FldBarcode, DataThatChangesAndFieldsThePrinterCannotPrint) {
  BarLabel fx;
  fx.Text(u"Src")->content = u"12";
  auto* counter = fx.Add<CFldAutonumBarcode>(kCode39, u"S0001", u"S^^^^");
  counter->SetFieldName(u"Count");
  CFldBarcode* fixed = fx.Add(kCode39, u"ABC");
  CFldBarcode* dated = fx.Add(kCode39, u"A<<dYY>>");
  CFldBarcode* copyOfText = fx.Add(kCode39, u"12");
  copyOfText->Bar().dataSource = '"';
  fixedtext::Store(copyOfText->Bar().name, u"Src");
  CFldBarcode* copyOfCounter = fx.Add(kCode39, u"S0001");
  copyOfCounter->Bar().dataSource = '"';
  fixedtext::Store(copyOfCounter->Bar().name, u"Count");
  EXPECT_EQ(fixed->CheckIfFieldDataChangesDuringPrint(), 0);
  EXPECT_EQ(dated->CheckIfFieldDataChangesDuringPrint(), 1);
  EXPECT_EQ(copyOfText->CheckIfFieldDataChangesDuringPrint(), 0);
  EXPECT_EQ(copyOfCounter->CheckIfFieldDataChangesDuringPrint(), 1);
  for (auto [answer, impossible] : std::vector<std::pair<int, int>>{{0, 0}, {0x400, 0}, {0x800, 0}, {0xC00, 1}}) {
    fx.driver.answers[subcode::Capabilities2] = answer;
    EXPECT_EQ(fixed->ImpossibleToPrintField(), impossible) << answer;
  }
}

// A left-aligned database field's box follows the symbol of the record it printed.
TEST(FldBarcode, DatabaseFieldWidensAfterPrint) {
  BarLabel fx;
  CFldBarcode* f = fx.Add(kCode128, u"ABCDEFGH", u"", RECT{100, 100, 150, 250});
  EXPECT_EQ(f->UpdateDatabaseFieldAfterPrint(), 0) << "fixed data";
  f->Bar().dataSource = '#';
  EXPECT_EQ(f->UpdateDatabaseFieldAfterPrint(), 1);
  EXPECT_EQ(f->Record().box.right - f->Record().box.left, f->GetNormalBarCodeWidth(kCode128, u"ABCDEFGH", 0));
  EXPECT_GT(f->Record().box.right, 150);
}

// Data the symbol cannot take fails the field before the driver hears of it, whatever its
// source: no colour, variable-field or fixed-data mark, record, counter settings or mask
// stays behind for the next field. With data it takes the same field goes out.
TEST(FldBarcode, RefusedDataSendsNothingToTheDriver) {
  struct Case {
    char source;
    bool printerVariable;
  } cases[] = {{' ', false}, {' ', true}, {'!', false}, {'"', false}, {'#', false}};
  // what the driver keeps for the field it prints next (queries of its abilities aside)
  const std::set<int> marks{93, 232, 76, 188, 33, 85, 13};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.source) + (c.printerVariable ? " printer variable" : ""));
    BarLabel fx;
    barcodetest::FakeDatabase db;
    fx.label->DbValues().SetSource(&db);
    auto* f = fx.Add(kEan13, u"5901234123457");
    f->Bar().dataSource = c.source;
    if (c.printerVariable) f->Bar().counterFlags |= 0x40;
    if (c.source == '"') fixedtext::Store(f->Bar().name, u"Source");
    if (c.source == '#') fixedtext::Store(f->Bar().name, u"Article");
    db.values[u"Article"] = u"59012ABC23457";
    std::char_traits<char16_t>::copy(f->Bar().content, u"59012ABC23457", 14);
    fx.driver.calls.clear();
    RECT box{0, 0, 300, 150};
    EXPECT_EQ(f->Print(nullptr, &box, 0), 0);
    for (const auto& [subCode, parameter] : fx.driver.calls) EXPECT_FALSE(marks.count(subCode)) << subCode;

    db.values[u"Article"] = u"5901234123457";
    std::char_traits<char16_t>::copy(f->Bar().content, u"5901234123457", 14);
    fx.driver.calls.clear();
    f->Print(nullptr, &box, 0);
    EXPECT_TRUE(std::any_of(fx.driver.calls.begin(), fx.driver.calls.end(), [](const auto& call) {
      return call.first == 93;
    })) << "the colour of a field that goes out";
  }
}

// A counter whose value the symbol refuses sends the driver nothing: no colour, no
// variable-field mark, no counter settings, record or mask left for the next field.
TEST(FldAutonumBarcode, RefusedDataSendsNothingToTheDriver) {
  BarLabel fx;
  auto* f = fx.Add<CFldAutonumBarcode>(kEan13, u"5901234123457", u"^^^^^^^^^^^^^");
  std::char_traits<char16_t>::copy(f->Bar().content, u"59012ABC23457", 14);
  fx.label->Data().printing = 1;
  fx.driver.calls.clear();
  RECT box{0, 0, 300, 150};
  EXPECT_EQ(f->Print(nullptr, &box, 0), 0);
  // what the driver keeps for the field it prints next (queries of its abilities aside):
  // colour, variable-field mark, counter settings, barcode record, mask, fixed data
  const std::set<int> settings{93, 76, 13, 33, 85, 188};
  for (const auto& [subCode, parameter] : fx.driver.calls) EXPECT_FALSE(settings.count(subCode)) << subCode;
  // with data it takes the counter's settings go out (the test driver takes no picture)
  std::char_traits<char16_t>::copy(f->Bar().content, u"5901234123457", 14);
  fx.driver.calls.clear();
  f->Print(nullptr, &box, 0);
  for (int subCode : {93, 76, 13, 33, 188})
    EXPECT_TRUE(std::any_of(fx.driver.calls.begin(), fx.driver.calls.end(),
                            [subCode](const auto& c) { return c.first == subCode; }))
        << subCode;
}
