#include "engine/core/view/MappingMode.h"

#include <gtest/gtest.h>

#include "engine/core/hostif/GuiIf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/host/TestLabel.h"

namespace {

class TestWindow : public IViewWindow {
 public:
  RECT ClientRect() const override { return rect; }
  RECT rect{0, 0, 800, 600};
};

// A label of the given size with its mapping, drawn on a printer page at `dpi`.
struct Fixture {
  Fixture(int width, int height, int dpi, testsupport::RecordingHost* host = nullptr)
      : label(host ? new CGuiIf(host->Function(), host->UserValue()) : nullptr, nullptr, nullptr, nullptr),
        dc(plat::gdi::CreatePrinterDC(dpi, dpi, 64, 64)) {
    label.View().labelWidth = static_cast<std::uint16_t>(width);
    label.View().labelHeight = static_cast<std::uint16_t>(height);
    label.View().viewWindow = &window;
    mapping.Attach(&label.View(), &label);
  }
  ~Fixture() { DeleteDC(dc); }

  RECT LabelOnDevice() {
    mapping.GetMappingConstants(dc);
    RECT in{0, 0, label.View().labelWidth, label.View().labelHeight}, out;
    mapping.ActualToDevice(&out, &in);
    return out;
  }

  TestWindow window;
  testsupport::TestLabel label;
  HDC dc;
  CMappingMode mapping;
};

}  // namespace

TEST(MappingMode, EachModeGivesItsScale) {
  struct Case {
    const char* name;
    int dpi, mode, zoom, width, height;
    RECT expected;  // the label's rectangle on the device
  } cases[] = {
      {"actual size at 254 dpi", 254, 140, 0, 1000, 500, {0, 0, 1000, 500}},
      {"actual size at 300 dpi", 300, 140, 0, 1000, 500, {0, 0, 1181, 591}},
      {"zoom 2", 254, 143, 2, 300, 200, {0, 0, 600, 400}},
      {"zoom factor 0 is actual size", 254, 143, 0, 300, 200, {0, 0, 300, 200}},
      {"fit, wide label", 254, 141, 0, 1000, 500, {0, 0, 800, 400}},
      {"fit, tall label", 300, 141, 0, 500, 1000, {0, 0, 300, 600}},
      {"any other mode fits", 96, 7, 0, 1000, 500, {0, 0, 800, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.width, c.height, c.dpi);
    f.label.View().zoomFactor = c.zoom;
    f.mapping.SetLabelViewMode(f.dc, c.mode);
    RECT r = f.LabelOnDevice();
    EXPECT_NEAR(r.left, c.expected.left, 1);
    EXPECT_NEAR(r.top, c.expected.top, 1);
    EXPECT_NEAR(r.right, c.expected.right, 1);
    EXPECT_NEAR(r.bottom, c.expected.bottom, 1);
    EXPECT_EQ(f.mapping.GetViewMode(), c.mode);
    EXPECT_EQ(f.mapping.IsScrollModeChanged(), 0);  // no host
  }
}

TEST(MappingMode, FitKeepsAspectAndSetsTheZoomFactor) {
  Fixture f(500, 500, 254);
  f.window.rect = {0, 0, 2000, 1500};
  f.label.View().marginX = 100;
  f.mapping.SetLabelViewMode(f.dc, kViewModeStored);
  EXPECT_EQ(f.label.View().viewMode, kViewModeFit);
  EXPECT_EQ(f.label.View().fitFlag, 1);
  RECT r = f.LabelOnDevice();
  EXPECT_EQ(r.right - r.left, r.bottom - r.top);
  EXPECT_EQ(r.bottom, 1500);
  EXPECT_EQ(f.label.View().zoomFactor, 3);  // 1500 / 500 pixels at actual size

  // A window smaller than the label at actual size leaves the zoom factor 0.
  f.window.rect = {0, 0, 300, 300};
  f.mapping.SetLabelViewMode(f.dc, kViewModeFit);
  EXPECT_EQ(f.label.View().zoomFactor, 0);
  // The zoom then draws at actual size.
  f.mapping.SetLabelViewMode(f.dc, kViewModeZoom);
  EXPECT_EQ(f.LabelOnDevice().right, 500);
}

TEST(MappingMode, ExplicitRectangleOnlyWhenItHasBothSizes) {
  Fixture f(1000, 1000, 254);
  f.window.rect = {0, 0, 400, 400};
  f.label.View().viewRect = {0, 0, 0, 900};
  f.mapping.SetLabelViewMode(f.dc, kViewModeFit);
  EXPECT_EQ(f.LabelOnDevice().right, 400);
  f.label.View().viewRect = {0, 0, 700, 900};
  f.mapping.SetLabelViewMode(f.dc, kViewModeFit);
  EXPECT_EQ(f.LabelOnDevice().right, 700);
}

TEST(MappingMode, LabelUnitsToDeviceAndBackWithinOneUnitOrPixel) {
  for (int mode : {kViewModeActual, kViewModeFit, kViewModeZoom}) {
    for (int dpi : {96, 203, 300, 600}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " dpi " << dpi);
      Fixture f(1234, 567, dpi);
      f.label.View().zoomFactor = 3;
      f.mapping.SetLabelViewMode(f.dc, mode);
      f.mapping.GetMappingConstants(f.dc);
      for (int x = 0; x <= 1234; x += 97) {
        RECT in{x, x / 3, x + 5, x / 2}, device, back;
        f.mapping.ActualToDevice(&device, &in);
        f.mapping.DeviceToActual(&back, &device);
        // Within one unit where a pixel is no larger than a unit, else within one pixel.
        int unitsPerPixel = std::max(1, f.mapping.DeviceSizeToActualX(1));
        EXPECT_LE(std::abs(back.left - in.left), unitsPerPixel);
        EXPECT_LE(std::abs(back.bottom - in.bottom), unitsPerPixel);
        POINT p{x, x / 2}, size;
        f.mapping.ActualSizeToDevice(&size, &p);
        POINT again;
        f.mapping.DeviceSizeToActual(&again, &size);
        EXPECT_LE(std::abs(again.x - p.x), unitsPerPixel);
      }
    }
  }
}

TEST(MappingMode, MappingConstantsReportChanges) {
  Fixture f(1000, 500, 254);
  f.mapping.SetLabelViewMode(f.dc, kViewModeActual);
  EXPECT_EQ(f.mapping.GetMappingConstants(f.dc), 1);
  EXPECT_EQ(f.mapping.GetMappingConstants(f.dc), 0);
  SetViewportOrgEx(f.dc, 5, 0, nullptr);
  EXPECT_EQ(f.mapping.GetMappingConstants(f.dc), 1);
  RECT in{0, 0, 10, 10}, out;
  f.mapping.ActualToDevice(&out, &in);
  EXPECT_EQ(out.left, 5);
}

TEST(MappingMode, ScrollNoticesOfTheFitMode) {
  testsupport::RecordingHost host;
  Fixture f(1000, 500, 254, &host);
  f.mapping.SetLabelViewMode(f.dc, kViewModeFit);
  auto calls = host.Calls();
  ASSERT_EQ(host.Codes(), (std::vector<int>{58, 57}));
  const HostWord window = ToWord(static_cast<IViewWindow*>(&f.window));
  EXPECT_EQ(calls[0].words[0], window);
  EXPECT_EQ(calls[0].words[1], 500);
  EXPECT_EQ(calls[0].words[2], 600);
  EXPECT_NE(calls[0].words[3], 0);  // where the host lowers the available width
  EXPECT_EQ(calls[1].words[1], 1000);
  EXPECT_EQ(calls[1].words[2], 800);
  EXPECT_EQ(f.mapping.IsScrollModeChanged(), 1);

  // While a hold-back flag is set nothing is sent.
  host.Clear();
  f.label.View().holdScrollNotices[1] = 1;
  f.mapping.SetLabelViewMode(f.dc, kViewModeFit);
  EXPECT_TRUE(host.Codes().empty());
  EXPECT_EQ(f.mapping.IsScrollModeChanged(), 0);
}

TEST(MappingMode, ScrollNoticesOfAZoomLargerThanTheWindow) {
  testsupport::RecordingHost host;
  host.Answer(61, -40);
  host.Answer(62, -30);
  // The host takes 20 pixels of height for the horizontal scroll bar.
  host.OnCall([](int code, tagHOSTBLOCK* block, HostWord*) {
    if (code == 59) *FromWord<int>(block->w[4]) -= 20;
    return true;
  });
  Fixture f(1000, 590, 254, &host);
  f.label.View().zoomFactor = 1;
  f.mapping.SetLabelViewMode(f.dc, kViewModeZoom);
  auto calls = host.Calls();
  ASSERT_EQ(host.Codes(), (std::vector<int>{59, 60, 61, 62}));
  EXPECT_EQ(calls[0].words[1], 1000);
  EXPECT_EQ(calls[0].words[2], 590);
  EXPECT_EQ(calls[0].words[3], 800);
  EXPECT_EQ(calls[1].words[3], 580);  // the lowered available height
  EXPECT_FALSE(calls[2].hasBlock);
  RECT r = f.LabelOnDevice();
  EXPECT_EQ(r.left, -40);
  EXPECT_EQ(r.top, -30);
  EXPECT_EQ(r.right, 960);
}

TEST(MappingMode, TwoSidedLabelsShowBothSidesToTheHost) {
  testsupport::RecordingHost host;
  Fixture f(400, 300, 254, &host);
  f.label.View().labelFlags = kLabelTwoSided;
  f.window.rect = {0, 0, 1800, 1800};
  f.mapping.SetLabelViewMode(f.dc, kViewModeFit);
  EXPECT_EQ(host.Calls()[1].words[1], 900);  // 2 x 400 + 100
  EXPECT_EQ(f.label.View().zoomFactor, 2);   // 1800 / 900
  EXPECT_EQ(f.LabelOnDevice().right, 1800);  // one side fills the width
}

TEST(MappingMode, NestedSetUpFromAHostCallbackChangesNothing) {
  testsupport::RecordingHost host;
  Fixture f(1000, 500, 254, &host);
  host.OnCall([&f](int code, tagHOSTBLOCK*, HostWord*) {
    if (code == 58) f.mapping.SetLabelViewMode(f.dc, kViewModeActual);
    return true;
  });
  f.mapping.SetLabelViewMode(f.dc, kViewModeFit);
  EXPECT_EQ(f.LabelOnDevice().right, 800);
  EXPECT_EQ(f.mapping.GetViewMode(), kViewModeFit);
  EXPECT_EQ(host.Codes(), (std::vector<int>{58, 57}));
  EXPECT_EQ(f.label.View().setupNesting, 0);
}

TEST(MappingMode, RotatedViewRectanglesComeBackOrdered) {
  Fixture f(1000, 500, 254);
  // A quarter turn clockwise within a 500 high label: (x, y) -> (500 - y, x).
  tagLABEL_VIEW& v = f.label.View();
  v.m11 = 0, v.m12 = 1, v.m21 = -1, v.m22 = 0, v.dx = 500, v.dy = 0;
  v.viewFlags = kViewRotated;
  f.mapping.SetLabelViewMode(f.dc, kViewModeActual);
  f.mapping.GetMappingConstants(f.dc);
  RECT in{100, 50, 300, 150}, device;
  f.mapping.ActualToRotatedToDevice(&device, &in);
  EXPECT_EQ(device.left, 350);
  EXPECT_EQ(device.top, 100);
  EXPECT_EQ(device.right, 450);
  EXPECT_EQ(device.bottom, 300);
  RECT back;
  f.mapping.DeviceToRotatedToActual(&back, &device);
  EXPECT_EQ(back.left, 100);
  EXPECT_EQ(back.top, 50);
  EXPECT_EQ(back.right, 300);
  EXPECT_EQ(back.bottom, 150);
  POINT p{100, 50}, d, a;
  f.mapping.PointActualToRotatedToDevice(&d, &p);
  EXPECT_EQ(d.x, 450);
  EXPECT_EQ(d.y, 100);
  f.mapping.PointDeviceToRotatedToActual(&a, &d);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 50);
}
