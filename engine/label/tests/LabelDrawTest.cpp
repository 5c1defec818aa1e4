// The label drawn offscreen at 203 dpi: paper, multi-up cells, frame and fields in their
// order, checked pixel by pixel and against a committed picture with ImageMagick.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/pages/DualPage.h"
#include "engine/core/view/LabelView.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "testsupport/ImageCompare.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using testsupport::TestTextField;

// Fields that draw plain shapes into their boxes, and remember the order they were drawn in.
std::vector<std::u16string>* drawOrder = nullptr;

struct ShapeField : TestTextField {
  enum Kind { kRect, kLine, kText } kind;
  COLORREF colour = 0;
  ShapeField(CLabel* label, const char16_t* name, Kind k, RECT box) : TestTextField(label, name), kind(k) {
    Record().box = box;
  }
  int Draw(HDC dc, int) override {
    if (drawOrder) drawOrder->push_back(FieldName());
    const RECT& b = Record().box;
    HPEN pen = CreatePen(PS_SOLID, 8, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    switch (kind) {
      case kRect: Rectangle(dc, b.left, b.top, b.right, b.bottom); break;
      case kLine:
        MoveToEx(dc, b.left, b.top, nullptr);
        LineTo(dc, b.right, b.bottom);
        break;
      case kText: {
        HFONT font = CreateFontW(b.bottom - b.top, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Liberation Sans");
        HGDIOBJ oldFont = SelectObject(dc, font);
        GetLabel()->PaintSetTextColor(dc, colour, 0);
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, b.left, b.top, content.c_str(), int(content.size()));
        SelectObject(dc, oldFont);
        DeleteObject(font);
        break;
      }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    return 1;
  }
};

// 60 x 40 mm, two columns 65 mm apart, drawn at 203 dpi into a white bitmap.
struct DrawFixture : labeltest::LabelFixture {
  DrawFixture() : LabelFixture(600, 400) {
    label->Record().columns = 2;
    label->Record().rows = 1;
    label->Record().horPitch = 650;
    label->Record().verPitch = 400;
    label->View().viewMode = kViewModeActual;
    label->NewLabelSizeEx(0, 0);
  }
  ShapeField* Add(const char16_t* name, ShapeField::Kind kind, RECT box, COLORREF colour = 0) {
    auto* f = new ShapeField(label.get(), name, kind, box);
    f->colour = colour;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  void Draw(int unselected = 1, int selected = 1) {
    plat::gdi::EnsureGuiApplication();
    dc = plat::gdi::CreateMemoryDC(203, 203);
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, 1060, 340);  // colour, unlike the memory context's own
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 1060, 340, WHITENESS);
    label->DrawLabelEx(dc, RECT{0, 0, 1060, 340}, unselected, selected, 0, 0);
  }
  // Millimetres from the label's corner to the pixel there.
  COLORREF At(double xMm, double yMm) { return GetPixel(dc, int(xMm * 203 / 25.4), int(yMm * 203 / 25.4)); }
  ~DrawFixture() {
    if (dc) {
      SelectObject(dc, old);
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
  }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

}  // namespace

TEST(LabelDraw, MatchesTheReferencePicture) {
  DrawFixture f;
  f.Add(u"Box", ShapeField::kRect, RECT{50, 50, 300, 200});
  f.Add(u"Rule", ShapeField::kLine, RECT{50, 250, 550, 350});
  auto* text = f.Add(u"Name", ShapeField::kText, RECT{320, 70, 580, 140}, RGB(0, 0, 160));
  text->content = u"Orvane";
  f.Draw();
  testsupport::TempFolder tmp;
  const std::string drawn = (tmp.path() / "drawn.png").string();
  ASSERT_TRUE(plat::gdi::ImageFromBitmap(f.bitmap).save(QString::fromStdString(drawn)));
  const std::string reference = OVN_TEST_SOURCE_DIR + "/data/label-drawing.png";
  if (const char* keep = std::getenv("OVN_WRITE_REFERENCE")) std::filesystem::copy_file(drawn, keep);
  const long different = testsupport::DifferentPixels(reference, drawn);
  ASSERT_GE(different, 0) << "ImageMagick compare did not run";
  EXPECT_LT(different, 1060 * 340 / 200);  // under half a per cent of the pixels
}

TEST(LabelDraw, PaperCellsAndFrame) {
  DrawFixture f;
  f.Draw();
  EXPECT_EQ(f.At(30, 20), RGB(255, 255, 255));     // the label's own paper
  EXPECT_EQ(f.At(95, 20), RGB(255, 192, 192));     // the second cell
  EXPECT_EQ(f.At(62, 20), RGB(255, 255, 255));     // between the cells: not paper
  EXPECT_EQ(f.At(0.1, 20), RGB(0, 0, 0));          // the frame's left edge
  EXPECT_EQ(f.label->Data().labelRect.right > 0, true);
}

TEST(LabelDraw, WhiteTextOnWhitePaperIsMadeVisible) {
  DrawFixture f;
  auto* text = f.Add(u"White", ShapeField::kRect, RECT{0, 0, 10, 10});
  (void)text;
  f.Draw();
  EXPECT_EQ(f.label->PaintSetTextColor(f.dc, RGB(255, 255, 255), 0), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(f.dc), 0x7F7F7FU);
  EXPECT_EQ(f.label->PaintSetTextColor(f.dc, RGB(10, 20, 30), 1), 0x7F7F7FU);
  EXPECT_EQ(GetTextColor(f.dc), 0xC0C0C0U);  // grey: not pre-printed
  f.label->SetTestPrint(1);
  f.label->PaintSetTextColor(f.dc, RGB(255, 255, 255), 0);
  EXPECT_EQ(GetTextColor(f.dc), 0xFFFFFFU);
}

TEST(LabelDraw, WhiteTextFieldOnWhitePaperDrawsGrey) {
  DrawFixture f;
  auto* text = f.Add(u"Name", ShapeField::kText, RECT{50, 50, 550, 350}, RGB(255, 255, 255));
  text->content = u"IIII";
  f.Draw();
  bool grey = false;
  for (int x = 0; x < 480 && !grey; ++x)
    for (int y = 0; y < 320 && !grey; ++y) grey = GetPixel(f.dc, x, y) == 0x7F7F7F;
  EXPECT_TRUE(grey);
}

TEST(LabelDraw, PrePrintedFieldsFirstAndTheViewsSideDecides) {
  std::vector<std::u16string> order;
  drawOrder = &order;
  {
    DrawFixture f;
    f.Add(u"A", ShapeField::kRect, RECT{10, 10, 20, 20});
    f.Add(u"B", ShapeField::kRect, RECT{10, 10, 20, 20})->SetPrePrinted(1);
    auto* back = f.Add(u"C", ShapeField::kRect, RECT{10, 10, 20, 20});
    back->MoveFieldToSide(1);
    auto* selected = f.Add(u"D", ShapeField::kRect, RECT{10, 10, 20, 20});
    selected->SetFieldSelected(1);
    f.Draw();
    EXPECT_EQ(order, (std::vector<std::u16string>{u"B", u"A", u"C", u"D"}));

    order.clear();
    f.label->Record().flags |= kLabelPropDoubleSided | kLabelPropViewFrontSide;
    f.label->DrawLabelEx(f.dc, RECT{0, 0, 1060, 340}, 1, 0, 0, 0);
    EXPECT_EQ(order, (std::vector<std::u16string>{u"B", u"A"}));

    order.clear();
    f.label->Record().flags = (f.label->Record().flags & ~kLabelPropViewFrontSide) | kLabelPropViewBackSide;
    f.label->DrawLabelEx(f.dc, RECT{0, 0, 1060, 340}, 0, 1, 0, 0);
    EXPECT_TRUE(order.empty());  // the only selected field lies on the front
  }
  drawOrder = nullptr;
}

TEST(LabelDraw, BusyLabelDrawsNothing) {
  std::vector<std::u16string> order;
  drawOrder = &order;
  {
    DrawFixture f;
    f.Add(u"A", ShapeField::kRect, RECT{10, 10, 20, 20});
    plat::gdi::EnsureGuiApplication();
    HDC dc = plat::gdi::CreateMemoryDC(203, 203);
    f.label->Data().busy = 1;
    EXPECT_EQ(f.label->Draw2(dc, RECT{0, 0, 10, 10}, 1, 1, 0), 1);
    EXPECT_TRUE(order.empty());
    f.label->Data().busy = 0;
    DeleteDC(dc);
  }
  drawOrder = nullptr;
}

TEST(LabelDraw, TwoSidedViewShowsBothPagesAndTheirFields) {
  DrawFixture f;
  auto* back = f.Add(u"Back", ShapeField::kRect, RECT{50, 50, 100, 100});
  back->MoveFieldToSide(1);
  f.label->Record().columns = 1;
  f.label->Record().flags |= kLabelPropDoubleSided | kLabelPropViewFrontSide | kLabelPropViewBackSide;
  f.label->DualPage().ExpandTwoSidedLabel();
  EXPECT_EQ(f.label->Record().width, 1300);
  EXPECT_EQ(back->Record().box.left, 750);
  f.Draw();
  EXPECT_EQ(f.At(65, 20), RGB(255, 0, 0));   // the red line between the pages
  EXPECT_EQ(f.At(30, 20), RGB(255, 255, 255));
  EXPECT_EQ(f.At(100, 20), RGB(255, 255, 255));
  f.label->DualPage().ShrinkTwoSidedLabel();
  EXPECT_EQ(f.label->Record().width, 600);
  EXPECT_EQ(back->Record().box.left, 50);
}
