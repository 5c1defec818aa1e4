// The label's remote command handlers: device texts against the recording fake driver and
// a real printer store, field visibility and alignment, and the label bitmap's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/Rects.h"
#include "engine/core/util/WideText.h"
#include "engine/core/view/MappingMode.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/Gdi.h"

namespace {

using labeltest::BoundLabel;
using labeltest::LabelFixture;
using testsupport::FakeDriverSink;

// The texts the driver got with a sub-code, in order.
std::vector<std::string> TextsOf(int subCode) {
  std::vector<std::string> out;
  for (const auto& c : FakeDriverSink::Instance().Calls())
    if (c.code == PRNIO_GetPrinterName && c.subCode == subCode) out.push_back(c.text.c_str());
  return out;
}

struct DeviceFixture {
  DeviceFixture() : setup({{2, u"LFIRST"}, {5, u"LSECOND"}}), bound(&setup.ws, &setup.setup) {
    setup.Slot(2)->SetPort(u"COM1");
    setup.Slot(5)->SetPort(u"COM3");
    setup.Slot(5)->SetPrinterDescription(u"PrinterA");
    setup.Slot(5)->SetDriverParameters(u"dark=9");
    bound.Install("LFIRST.d32");
    bound.Install("LSECOND.d32");
    bound.host.printer.LoadLabelDriver(u"LFIRST", nullptr);
    CLabel& l = *bound.label;
    ovn::CopyStringW(l.Record().printerName, u"LFIRST", kPrinterNameChars);
    l.Record().printerNumber = 2;
    l.Data().printerIndex = 2;
    FakeDriverSink::Instance().ClearLog();
  }
  CSrvExtProg& Handlers() { return bound.label->SrvExtProg(); }
  labeltest::SetupFolder setup;
  BoundLabel bound;
};

TEST(SrvExtProg, DeviceWithAliasSwitchesPrinterAndPassesThePort) {
  DeviceFixture f;
  ASSERT_TRUE(f.setup.opened);
  f.setup.ws.remotePrinterChanges = 1;
  EXPECT_EQ(f.Handlers().EXTHandleSetDevice(u"PrinterA|COM2"), 1);
  char16_t loaded[64] = {};
  f.bound.label->GetPrinterName(loaded, subcode::PrinterName, 0);
  EXPECT_EQ(std::u16string(loaded), u"LSECOND");
  EXPECT_EQ(f.bound.label->Record().printerNumber, 5);
  EXPECT_EQ(TextsOf(30), (std::vector<std::string>{"dark=9"}));
  auto ports = TextsOf(31);
  ASSERT_FALSE(ports.empty());
  EXPECT_EQ(ports.front(), "COM2");
  EXPECT_EQ(f.bound.label->Data().remote.externalPrint, 1);
}

TEST(SrvExtProg, DeviceRefusesPortsThatAreNoDevice) {
  for (const char16_t* text : {u"PrinterA|/etc/passwd", u"#../../x", u"FILE:/tmp/out", u"COM1/..", u"IP:a b:9100"}) {
    SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)).c_str());
    DeviceFixture f;
    EXPECT_EQ(f.Handlers().EXTHandleSetDevice(text), 0);
    EXPECT_TRUE(TextsOf(31).empty());
    EXPECT_EQ(f.setup.Slot(5)->Port(), u"COM3");
    EXPECT_EQ(f.setup.Slot(2)->Port(), u"COM1");
    EXPECT_EQ(f.bound.label->Record().printerNumber, 2);
    EXPECT_EQ(f.bound.label->Data().remote.externalPrint, 0);
  }
}

TEST(SrvExtProg, AcceptedPorts) {
  DeviceFixture f;
  f.setup.ws.remotePrinterPorts = {u"IP:10.0.0.9:9100"};
  struct Case {
    const char16_t* port;
    int withoutChanges, withChanges;
  } cases[] = {
      {u"COM3", 1, 1},  // configured
      {u"com3", 1, 1},
      {u"IP:10.0.0.9:9100", 1, 1},  // another machine the settings name
      {u"COM2", 0, 1},
      {u"com12:", 0, 1},
      {u"LPT1", 0, 1},
      {u"USB3", 0, 1},
      {u"IP:127.0.0.1:9100", 0, 1},
      {u"IP:localhost:9100", 0, 1},
      // other machines only when the settings name them
      {u"IP:10.0.0.5:9100", 0, 0},
      {u"IP:printers.example:9100", 0, 0},
      {u"COM", 0, 0},
      {u"COM1234", 0, 0},
      {u"IP:host", 0, 0},
      {u"/dev/lp0", 0, 0},
      {u"", 0, 0},
  };
  for (int changes : {0, 1}) {
    f.setup.ws.remotePrinterChanges = changes;
    for (const Case& c : cases)
      EXPECT_EQ(f.Handlers().IsAcceptedPort(c.port), changes ? c.withChanges : c.withoutChanges)
          << std::string(c.port, c.port + std::char_traits<char16_t>::length(c.port)) << " changes " << changes;
  }
}

TEST(SrvExtProg, HashPortGoesToTheLabelsOwnConfiguration) {
  DeviceFixture f;
  f.setup.ws.remotePrinterChanges = 1;
  EXPECT_EQ(f.Handlers().EXTHandleSetDevice(u"#LPT1"), 1);
  EXPECT_EQ(f.setup.Slot(2)->Port(), u"LPT1");
  EXPECT_EQ(f.bound.label->Data().remote.portChanged, 1);
}

// Without the setting a client moves no printer configuration: every session prints
// through it. Choosing another configured printer for its own label stays open to it.
TEST(SrvExtProg, DeviceChangesNoConfigurationWithoutTheSetting) {
  for (const char16_t* text : {u"#LPT1", u"#COM3", u"LPT1", u"IP:127.0.0.1:9100", u"IP:10.0.0.5:9100"}) {
    SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)).c_str());
    DeviceFixture f;
    EXPECT_EQ(f.Handlers().EXTHandleSetDevice(text), 0);
    EXPECT_EQ(f.setup.Slot(2)->Port(), u"COM1");
    EXPECT_EQ(f.setup.Slot(5)->Port(), u"COM3");
    EXPECT_EQ(f.bound.label->Data().remote.portChanged, 0);
  }
  DeviceFixture f;
  EXPECT_EQ(f.Handlers().EXTHandleSetDevice(u"__PrinterA"), 1);
  EXPECT_EQ(f.bound.label->Data().printerIndex, 5);
  EXPECT_EQ(f.setup.Slot(2)->Port(), u"COM1");
}

TEST(SrvExtProg, EnableFieldSetsOrClearsBothMarksAndRedraws) {
  LabelFixture fx;
  auto* field = fx.Text(u"NAME");
  CSrvExtProg& h = fx.label->SrvExtProg();
  EXPECT_EQ(h.ExtHandleFieldEnableCommand(u"name", 0), 1);
  EXPECT_EQ(field->Record().printDisabled, 1);
  EXPECT_EQ(field->Record().skipDisplay, 1);
  EXPECT_EQ(fx.hosts.Count('G', 26), 1);
  EXPECT_EQ(h.ExtHandleFieldEnableCommand(u"NAME", 7), 1);
  EXPECT_EQ(field->Record().printDisabled, 0);
  EXPECT_EQ(field->Record().skipDisplay, 0);
  EXPECT_EQ(h.ExtHandleFieldEnableCommand(u"MISSING", 0), 0);
  // a suppressed redraw
  fx.label->Data().noDisplay = 1;
  EXPECT_EQ(h.ExtHandleFieldEnableCommand(u"NAME", 0), 1);
  EXPECT_EQ(fx.hosts.Count('G', 26), 2);
}

TEST(SrvExtProg, AlignPlacesTheFieldBesideTheReference) {
  LabelFixture fx(800, 600);
  auto* ref = fx.Text(u"REF");
  auto* moved = fx.Text(u"MOVED");
  ref->Record().box = RECT{100, 100, 200, 150};
  moved->Record().box = RECT{0, 300, 50, 320};
  fx.label->SrvExtProg().EXTHandleFieldAlign(u"MOVED", u"REF", 0, 20);
  EXPECT_EQ(moved->Record().box.left, 220);
  EXPECT_EQ(moved->Record().box.right, 270);
  EXPECT_EQ(moved->Record().box.top, 300);
  // the same along the label's own axes when the view is turned by 90 degrees
  fx.label->Extra().viewRotation = 1;
  RECT r{100, 100, 200, 150}, m{0, 300, 50, 320};
  ovn::RotateRectQuarterTurns(r, 600, 800, 1);
  ovn::RotateRectQuarterTurns(m, 600, 800, 1);
  ref->Record().box = r;
  moved->Record().box = m;
  fx.label->SrvExtProg().EXTHandleFieldAlign(u"MOVED", u"REF", 0, 20);
  RECT back = moved->Record().box;
  ovn::RotateRectQuarterTurns(back, 800, 600, 3);
  EXPECT_EQ(back.left, 220);
  EXPECT_EQ(back.right, 270);
  EXPECT_EQ(back.top, 300);
}

TEST(SrvExtProg, LabelBitmapSizeFitsTheTarget) {
  LabelFixture fx;
  fx.label->Data().viewRect = RECT{0, 0, 600, 600};
  CSrvExtProg& h = fx.label->SrvExtProg();
  struct Case {
    RECT target;
    int noRotation, rotation;
    LONG cx, cy;
  } cases[] = {
      {{0, 0, 200, 100}, 0, 0, 600, 300}, {{0, 0, 100, 200}, 0, 0, 300, 600}, {{0, 0, 200, 100}, 0, 1, 300, 600},
      {{0, 0, 200, 100}, 1, 1, 600, 300}, {{0, 0, 0, 0}, 0, 0, 600, 600},     {{0, 0, -5, 10}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    fx.label->Extra().viewRotation = c.rotation;
    SIZE s = h.LabelBitmapSize(c.target, c.noRotation);
    EXPECT_EQ(s.cx, c.cx);
    EXPECT_EQ(s.cy, c.cy);
  }
  // an outside size that would overflow 32-bit arithmetic gives no bitmap
  fx.label->Data().viewRect = RECT{0, 0, 2000000000, 2000000000};
  SIZE s = h.LabelBitmapSize(RECT{0, 0, 2000000000, 1}, 0);
  EXPECT_EQ(s.cx, 0);
}

TEST(SrvExtProg, LabelToBitmapHasTheFittedSizeAndThePaper) {
  LabelFixture fx;
  fx.label->Data().viewRect = RECT{0, 0, 600, 600};
  fx.label->Extra().paperColor = RGB(10, 200, 30);
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = fx.label->SrvExtProg().ExLabelToBitmap(screen, RECT{0, 0, 200, 100}, 3, 0);
  ASSERT_NE(bitmap, nullptr);
  BITMAP info;
  ASSERT_NE(::GetObject(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 600);
  EXPECT_EQ(info.bmHeight, 300);
  HDC memory = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  EXPECT_EQ(::GetPixel(memory, 599, 299), RGB(10, 200, 30));
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::DeleteObject(bitmap);
  ::ReleaseDC(nullptr, screen);
  // the label's view is given back
  EXPECT_EQ(fx.label->Data().viewRect.right, 600);
  // the fields are drawn with the value as the rendering mode, which is given back too
  struct ModeSeen : testsupport::TestRectField {
    using TestRectField::TestRectField;
    int Draw(HDC, int) override {
      seen.push_back(GetLabel()->Data().remote.renderingMode);
      return 1;
    }
    std::vector<int> seen;
  };
  auto* seen = new ModeSeen(fx.label.get());
  fx.label->AddFieldEx(seen, 0, 0);
  fx.label->Data().remote.renderingMode = 5;
  ::DeleteObject(fx.label->SrvExtProg().ExLabelToBitmap(nullptr, RECT{0, 0, 200, 100}, 3, 0));
  EXPECT_EQ(seen->seen, std::vector<int>{3});
  EXPECT_EQ(fx.label->Data().remote.renderingMode, 5);
  EXPECT_EQ(fx.label->SrvExtProg().ExLabelToBitmap(nullptr, RECT{0, 0, -1, 5}, 0, 0), nullptr);
}

// The label is drawn fitted to the bitmap (mapping mode 141) without the print offsets of a
// multi-up cell or the view's scroll origin, and all three come back afterwards.
TEST(SrvExtProg, LabelToBitmapDrawsFittedWithoutOffsets) {
  LabelFixture fx;
  fx.label->Data().viewRect = RECT{0, 0, 600, 600};
  fx.label->NewLabelSizeExEx(1, 0, kViewModeActual);
  struct Seen {
    int mappingMode;
    std::int32_t offsetX, offsetY;
    POINT origin;
  };
  struct StateSeen : testsupport::TestRectField {
    using TestRectField::TestRectField;
    int Draw(HDC, int) override {
      CLabel* l = GetLabel();
      seen.push_back(Seen{l->Mapping().GetViewMode(), l->Data().job.labelOffsetX, l->Data().job.labelOffsetY,
                          l->Data().viewOrigin});
      return 1;
    }
    std::vector<Seen> seen;
  };
  auto* field = new StateSeen(fx.label.get());
  fx.label->AddFieldEx(field, 0, 0);
  const int modeBefore = fx.label->Mapping().GetViewMode();
  ASSERT_EQ(modeBefore, kViewModeActual);
  fx.label->Data().job.labelOffsetX = 40;
  fx.label->Data().job.labelOffsetY = 70;
  fx.label->Data().viewOrigin = POINT{15, 25};
  for (const int noRotation : {0, 1}) {
    SCOPED_TRACE(noRotation);
    field->seen.clear();
    ::DeleteObject(fx.label->SrvExtProg().ExLabelToBitmap(nullptr, RECT{0, 0, 200, 100}, 0, noRotation));
    ASSERT_EQ(field->seen.size(), 1u);
    EXPECT_EQ(field->seen[0].mappingMode, kViewModeFit);
    EXPECT_EQ(field->seen[0].offsetX, 0);
    EXPECT_EQ(field->seen[0].offsetY, 0);
    EXPECT_EQ(field->seen[0].origin.x, 0);
    EXPECT_EQ(field->seen[0].origin.y, 0);
    EXPECT_EQ(fx.label->Mapping().GetViewMode(), modeBefore);
    EXPECT_EQ(fx.label->Data().job.labelOffsetX, 40);
    EXPECT_EQ(fx.label->Data().job.labelOffsetY, 70);
    EXPECT_EQ(fx.label->Data().viewOrigin.x, 15);
    EXPECT_EQ(fx.label->Data().viewOrigin.y, 25);
  }
}

TEST(SrvExtProg, TextLengthAsksTheTextFieldsLayout) {
  struct Measured : testsupport::TestTextField {
    using TestTextField::TestTextField;
    void GetFieldContentAndFormat(char16_t* c, char16_t* f, int) override {
      ovn::CopyStringW(c, u"Hello", 6);
      f[0] = 0;
    }
    int CalcTextFieldSize(HDC, int, int, int c, int d, SIZE* size, const char16_t* text, int, int, int f,
                          const char16_t* font) override {
      asked = {c, d, f};
      askedFont = font;
      size->cx = int(std::char_traits<char16_t>::length(text)) * 10;
      return 1;
    }
    std::vector<int> asked;
    std::u16string askedFont;
  };
  LabelFixture fx;
  auto* field = new Measured(fx.label.get(), u"T");
  fx.label->AddFieldEx(field, 0, 0);
  CSrvExtProg& h = fx.label->SrvExtProg();
  EXPECT_EQ(h.ExtHandleTextLengthRequest(u"T", 7, u"Sans", 0, 99, 1, 0, 1), 50);
  EXPECT_EQ(field->asked, (std::vector<int>{0x4000, 0x1000 | 2 | 0x1008, 7}));
  EXPECT_EQ(field->askedFont, u"Sans");
  EXPECT_EQ(h.ExtHandleTextLengthRequest(u"T", 7, u"Sans", 120, 0, 0, 1, 0), 50);
  EXPECT_EQ(field->asked, (std::vector<int>{120, 0x1004, 7}));
  EXPECT_EQ(fx.label->Data().remote.nesting, 0);
  auto* box = new testsupport::TestRectField(fx.label.get());
  box->SetFieldName(u"BOX");
  fx.label->AddFieldEx(box, 0, 0);
  EXPECT_EQ(h.ExtHandleTextLengthRequest(u"BOX", 7, u"Sans", 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(h.ExtHandleTextLengthRequest(u"NONE", 7, u"Sans", 0, 0, 0, 0, 0), 0);
}

}  // namespace
