// Symbols made on the barcode page of a label bound to the ZPL driver, printed to a loopback
// printer both as the printer's own barcodes and as bitmaps; the ZPL printer model resolves
// stored graphics, an independent ZPL interpreter draws the label and zxing-cpp reads each
// symbol back. And the page's readable-line check box as the EPL driver sets it, and its bar
// width as the FGL driver chooses it.
#include <gtest/gtest.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/MeasuringPrinterLabel.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include <QCheckBox>
#include <QComboBox>

#include "designer/fieldpages/barcode/tests/BarcodePageFixture.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/zint/ZintReference.h"
#include <QLineEdit>
#include <QTest>

namespace {

using namespace barcodepagetest;
using namespace bartypes;

// A label bound to the ZPL driver (or another) of the program folder through a host that
// measures its symbols, with an application host (which gives a bitmap the printer's
// resolution).
struct ZplLabel {
  explicit ZplLabel(const char16_t* driver = u"DrvZpl") {
    host.printer.SetDriverFolder(testsupport::BinDir());
    loaded = host.printer.LoadLabelDriver(driver, nullptr) == 1;
    const std::u16string params;
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
    label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()),
                                     &hosts.app, nullptr, nullptr);
    label->SetDriver(&binding);
    label->Data().formatDefined = 1;
    label->Record().width = 1000;
    label->Record().height = 600;
  }
  ~ZplLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  labeltest::Hosts hosts;
  testsupport::MeasuringPrinterLabel host;
  CPrinterBinding binding{host.printer};
  bool loaded = false;
  std::unique_ptr<CLabel> label;
};

using PageAct = std::function<void(CPrpFldBarcodePage&, CPrpFldGeneralSheet&)>;

// The barcode page's editors on the test designer: each sheet is shown, its page handed to
// `act` (which presses OK or leaves the sheet open) and the sheet's answer returned.
void RegisterPageEditors(dialogtest::Designer& d, const PageAct& act) {
  RegisterLinearBarcodeFields();
  designer::RegisterBarcodePages(*d.host, {});
  designer::RegisterFieldEditors(*d.host, nullptr, [&act](CPrpFldGeneralSheet& sheet) {
    sheet.show();
    QCoreApplication::processEvents();
    CPrpFldBarcodePage* page = nullptr;
    for (QWidget* w : sheet.findChildren<QWidget*>())
      if (!page) page = dynamic_cast<CPrpFldBarcodePage*>(w);
    if (page && act) act(*page, sheet);
    const int result = sheet.isVisible() ? QDialog::Rejected : sheet.result();
    sheet.hide();
    return result;
  });
}

void UnregisterPageEditors() {
  designer::UnregisterFieldEditors();
  designer::SetTypePages(kFieldBarcode, {});
  designer::SetTypePages(kFieldAutonumBarcode, {});
}

// The fields printed on a 100 x 60 mm label to a loopback printer, the stream's stored
// graphics put inline by the printer model (the renderer draws none recalled with ^XG), and
// the label drawn by the renderer.
struct Printed {
  std::string stream;
  testsupport::ZplRendering rendering;
  std::string error;  // empty when printed and drawn
};
Printed PrintAndRender(ZplLabel& z, const std::vector<CFldBarcode*>& fields) {
  Printed out;
  RECT hundred{0, 0, 1000, 1000}, dots{};
  z.binding.ActualToPrinter(&hundred, &dots);
  const int dotsPerMm = dots.right / 100;
  if (dotsPerMm <= 0) {
    out.error = "no printer resolution";
    return out;
  }
  z.host.printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);
  const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(z.host.printer, [&] {
    bool ok = true;
    for (CFldBarcode* f : fields) {
      RECT rect{};
      z.binding.ActualToPrinter(&f->Record().box, &rect);
      ok = f->Print(nullptr, &rect, 0) == 1 && ok;
    }
    return ok;
  });
  out.stream = printed.stream;
  if (!printed.ok) {
    out.error = printed.error;
    return out;
  }
  testsupport::ZplPrinterModel model;
  model.Parse(printed.stream);
  if (!model.refusals.empty() || model.printed.size() != 1) {
    out.error = model.refusals.empty() ? "not one label printed" : model.refusals.front();
    return out;
  }
  out.rendering = testsupport::RenderZpl(model.printed[0].renderable, 100, 60, dotsPerMm);
  if (!out.rendering.ok) out.error = out.rendering.error + "\n" + printed.stream.substr(0, 600);
  return out;
}

struct Made {
  const char* what;
  int startType;
  const char* choose;  // the type chosen on the page, or null
  const char16_t* typed;
  bool keys;  // followed by the check of a changed content (which makes the check digit)
  const char* format;
  std::string expected;
  const char* command;  // the printer's own barcode command
  int type;             // the type stored
};

TEST(BarcodePageZpl, SymbolsMadeOnThePageDecodeToTheDataItShows) {
  const Made made[] = {
      {"Code 128", kCode128, nullptr, u"ORV-77-A1b2", false, "Code128", "ORV-77-A1b2", "^BC", kCode128},
      {"EAN-13", kCode39, "EAN 13", u"5901234123450", true, "EAN-13", "5901234123457", "^BE", kEan13},
      {"ITF-14", kCode39, "ITF (DUN14)", u"15400141288760", true, "ITF", "15400141288763", "^B2", kItf14},
  };
  for (const int bitmap : {0, 1}) {
    SCOPED_TRACE(bitmap ? "bitmaps" : "printer barcodes");
    dialogtest::FieldControls controls;
    dialogtest::Designer d;
    ZplLabel z;
    ASSERT_TRUE(z.loaded);
    PageAct act;
    RegisterPageEditors(d, act);
    std::vector<CFldBarcode*> fields;
    int top = 60;
    for (const Made& m : made) {
      SCOPED_TRACE(m.what);
      auto* f = new CFldBarcode(z.label.get());
      f->SetFieldName(std::u16string(m.what, m.what + std::strlen(m.what)).c_str());
      f->SetBarType(WORD(m.startType));
      f->Bar().moduleWidth = 302;
      f->Bar().ratio = kRatio3to1;
      f->Bar().barHeight = 100;
      f->Bar().printAsBitmap = std::uint8_t(bitmap);
      f->Record().box = RECT{100, top, 110, top + 10};
      top += 180;
      z.label->AddFieldEx(f, 0, 0);
      std::u16string shown;
      act = [&](CPrpFldBarcodePage& p, CPrpFldGeneralSheet& s) {
        if (m.choose) Choose(p.TypeCombo(), m.choose);
        designer::SetMaskedEditValue(p.Content(), m.typed);
        if (m.keys) p.LiveCheck();  // what a change of the content runs
        shown = p.ContentText();
        s.OkButton()->click();
        EXPECT_FALSE(s.isVisible()) << ui::RefusalOf(p.Content()).toStdString();
      };
      EXPECT_EQ(EditFieldProperties(*f, 0), 1);
      EXPECT_EQ(std::string(shown.begin(), shown.end()), m.expected);
      EXPECT_EQ(fixedtext::View(f->Bar().content), shown);
      EXPECT_EQ(f->Bar().barType, m.type);
      EXPECT_EQ(f->Bar().printAsBitmap, bitmap);
      fields.push_back(f);
    }
    act = nullptr;
    UnregisterPageEditors();
    EXPECT_EQ(fields[2]->Bar().ratio, kRatio5to2);

    const Printed printed = PrintAndRender(z, fields);
    ASSERT_TRUE(printed.error.empty()) << printed.error;
    for (const Made& m : made) {
      SCOPED_TRACE(m.what);
      // printer barcodes are the printer's commands; bitmaps are none of them
      EXPECT_EQ(printed.stream.find(m.command) != std::string::npos, bitmap == 0) << printed.stream.substr(0, 1500);
    }
    const testsupport::ZplRendering& r = printed.rendering;
    for (const Made& m : made) {
      SCOPED_TRACE(m.what);
      testsupport::ZxingOptions o;
      o.formats = m.format;
      const testsupport::Decoded read = testsupport::ReadWithZxing(r.image, o);
      ASSERT_TRUE(read.ok) << read.error << "\n" << printed.stream.substr(0, 1500);
      EXPECT_EQ(read.text, m.expected);
    }
  }
}

// A barcode printed as a picture keeps the module width it was given all the way to the
// printer: sized by the field, sent through the ZPL driver, stored and recalled by the
// printer model, drawn by the renderer (all inside the printer's print width); its narrowest
// bar is its module.
TEST(BarcodePageZpl, APictureBarcodeKeepsItsModuleWidthOnThePrinter) {
  for (int module : {2, 3, 4})
    for (const char* content : {"AB", "ABC1", "ABC12", "ABC123", "ORV-7"}) {
      SCOPED_TRACE(std::to_string(module) + " " + content);
      ZplLabel z;
      ASSERT_TRUE(z.loaded);
      RegisterLinearBarcodeFields();
      auto* f = new CFldBarcode(z.label.get());
      f->SetFieldName(u"Wide");
      f->SetBarType(WORD(kCode39));
      f->Bar().moduleWidth = std::uint16_t(300 + module);
      f->Bar().ratio = kRatio3to1;
      f->Bar().barHeight = 100;
      f->Bar().displayFlags = 0;  // bars only
      f->Bar().printAsBitmap = 1;
      f->Record().box = RECT{100, 100, 110, 110};
      ASSERT_EQ(f->SetFieldContent(std::u16string(content, content + std::strlen(content)).c_str(), nullptr), 1);
      z.label->AddFieldEx(f, 0, 0);
      ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
      const Printed printed = PrintAndRender(z, {f});
      ASSERT_TRUE(printed.error.empty()) << printed.error;
      EXPECT_EQ(printed.stream.find("^B3"), std::string::npos) << "a picture, not the printer's Code 39";
      const testsupport::ZplRendering& r = printed.rendering;
      int left = 0, top = 0, right = 0, bottom = 0;
      ASSERT_TRUE(r.image.DarkBounds(left, top, right, bottom));
      const int y = (top + bottom) / 2;
      int narrowest = r.image.width, run = 0;
      for (int x = left; x <= right + 1; ++x) {
        if (x <= right && r.image.at(x, y) < 128) {
          ++run;
        } else if (run) {
          narrowest = std::min(narrowest, run);
          run = 0;
        }
      }
      EXPECT_EQ(narrowest, module);
      testsupport::ZxingOptions o;
      o.formats = "Code39";
      EXPECT_EQ(testsupport::ReadWithZxing(r.image, o).text, content);
    }
}

// The bars of an Intelligent Mail symbol in a picture, one letter a bar (A ascender, D
// descender, F full, T tracker), judged by each bar's ends against the symbol's.
std::string ImbLetters(const testsupport::GreyImage& image) {
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!image.DarkBounds(left, top, right, bottom)) return "no symbol";
  struct Bar {
    int top, bottom;
  };
  std::vector<Bar> bars;
  bool inBar = false;
  for (int x = left; x <= right; ++x) {
    int t = -1, b = -1;
    for (int y = top; y <= bottom; ++y)
      if (image.at(x, y) < 128) {
        if (t < 0) t = y;
        b = y;
      }
    if (t < 0) {
      inBar = false;
      continue;
    }
    if (!inBar) bars.push_back({t, b});
    bars.back().top = std::min(bars.back().top, t);
    bars.back().bottom = std::max(bars.back().bottom, b);
    inBar = true;
  }
  const int third = (bottom - top + 1) / 3;
  std::string out;
  for (const Bar& b : bars) {
    const bool up = b.top - top < third / 2, down = bottom - b.bottom < third / 2;
    out += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
  }
  return out;
}

// An Intelligent Mail barcode typed into the module's panel on the page, printed as a
// picture through the ZPL driver: the picture the printer gets has libzint's bars for the
// data the page stored (zxing-cpp reads no Intelligent Mail).
TEST(BarcodePageZpl, AnImbTypedIntoThePanelPrintsLibzintsBars) {
  dialogtest::FieldControls controls;
  dialogtest::Designer d;
  symbols::BindEncoderModules(testsupport::BinDir());
  struct Unbind {
    ~Unbind() { symbols::BindEncoderModules({}); }
  } unbind;
  ASSERT_TRUE(symbols::Encoders().mail.OkLoaded());
  ZplLabel z;
  ASSERT_TRUE(z.loaded);
  std::u16string shown;
  const PageAct act = [&](CPrpFldBarcodePage& page, CPrpFldGeneralSheet& sheet) {
    Choose(page.TypeCombo(), "IMB");
    EXPECT_TRUE(page.ImbMode());
    const std::pair<const char*, const char*> typed[] = {{"ImbBarcodeId", "00"}, {"ImbServiceType", "040"},
                                                         {"ImbMailerId", "123456"}, {"ImbSerial", "200800001"},
                                                         {"ImbRouting", "987654321"}};
    for (const auto& [edit, digits] : typed)
      if (auto* e = page.ImbFrame()->findChild<QLineEdit*>(edit)) QTest::keyClicks(e, digits);
    shown = page.ContentText();
    sheet.OkButton()->click();
    EXPECT_FALSE(sheet.isVisible()) << ui::RefusalOf(page.Content()).toStdString();
  };
  RegisterPageEditors(d, act);
  auto* f = new CFldBarcode(z.label.get());
  f->SetFieldName(u"MAIL");
  f->SetBarType(WORD(kCode128));
  f->Bar().moduleWidth = 303;
  f->Bar().ratio = kRatio3to1;
  f->Bar().barHeight = 60;
  f->Bar().printAsBitmap = 1;
  f->Record().box = RECT{100, 100, 110, 110};
  z.label->AddFieldEx(f, 0, 0);
  EXPECT_EQ(EditFieldProperties(*f, 0), 1);
  UnregisterPageEditors();
  EXPECT_EQ(shown, u"00040123456200800001987654321");
  EXPECT_EQ(fixedtext::View(f->Bar().content), shown);
  EXPECT_EQ(f->Bar().barType, kIntelligentMail);
  const Printed printed = PrintAndRender(z, {f});
  ASSERT_TRUE(printed.error.empty()) << printed.error;
  EXPECT_EQ(ImbLetters(printed.rendering.image), testsupport::ImbBarLetters("00040123456200800001", "987654321"));
}

// On a label bound to the EPL driver, the page's "Human Readable" follows what the printer
// draws: off and greyed for GS1-128, which EPL prints without its line, on again for Code 128.
// The ZPL driver, whose printers draw that line, leaves it as it is.
TEST(BarcodePageEpl, TheReadableLineFollowsWhatThePrinterDraws) {
  struct Case {
    const char16_t* driver;
    bool gs1Enabled;
  } cases[] = {{u"DrvEpl", false}, {u"DrvZpl", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver, c.driver + std::char_traits<char16_t>::length(c.driver)));
    dialogtest::FieldControls controls;
    dialogtest::Designer d;
    ZplLabel z(c.driver);
    ASSERT_TRUE(z.loaded);
    PageAct act;
    RegisterPageEditors(d, act);
    auto* f = new CFldBarcode(z.label.get());
    f->SetFieldName(u"Parcel");
    f->SetBarType(WORD(kCode128));
    f->Bar().moduleWidth = 302;
    f->Bar().barHeight = 100;
    f->Bar().printAsBitmap = 0;
    f->Bar().displayFlags |= kDispHumanReadable;
    f->Record().box = RECT{100, 60, 110, 70};
    z.label->AddFieldEx(f, 0, 0);
    struct Seen {
      bool enabled = false, checked = false;
    } gs1, back;
    act = [&](CPrpFldBarcodePage& p, CPrpFldGeneralSheet& s) {
      auto* readable = ui::Control<QCheckBox>(&p, 1601);
      ASSERT_NE(readable, nullptr);
      Choose(p.TypeCombo(), "EAN 128");
      gs1 = {readable->isEnabled(), readable->isChecked()};
      Choose(p.TypeCombo(), "Code 128");
      back = {readable->isEnabled(), readable->isChecked()};
      s.CancelButton()->click();
    };
    EditFieldProperties(*f, 0);
    act = nullptr;
    UnregisterPageEditors();
    EXPECT_EQ(gs1.enabled, c.gs1Enabled);
    if (!c.gs1Enabled) EXPECT_FALSE(gs1.checked);
    EXPECT_TRUE(back.enabled);
  }
}

// On a label bound to the FGL driver, whose printers draw bars of one to nine dots, a wider
// bar width gives way to one dot as the page opens: the driver drops the width and the page
// takes the one it is told to.
TEST(BarcodePageFgl, AWiderBarThanThePrinterDrawsGivesWayToOneDot) {
  struct Case {
    int width, shown;
  } cases[] = {{312, 1}, {304, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    dialogtest::FieldControls controls;
    dialogtest::Designer d;
    ZplLabel z(u"DrvFgl");
    ASSERT_TRUE(z.loaded);
    PageAct act;
    RegisterPageEditors(d, act);
    auto* f = new CFldBarcode(z.label.get());
    f->SetFieldName(u"Ticket");
    f->SetBarType(WORD(kCode39));
    f->SetFieldContent(u"TICKET1", u"");
    f->Bar().moduleWidth = std::uint16_t(c.width);
    f->Bar().barHeight = 100;
    f->Bar().printAsBitmap = 0;
    f->Record().box = RECT{100, 60, 110, 70};
    z.label->AddFieldEx(f, 0, 0);
    QString shown;
    act = [&](CPrpFldBarcodePage& p, CPrpFldGeneralSheet& s) {
      QCoreApplication::processEvents();  // the command the driver posted as the opening ended
      shown = p.WidthCombo()->currentText();
      s.OkButton()->click();
    };
    EXPECT_EQ(EditFieldProperties(*f, 0), 1);
    act = nullptr;
    UnregisterPageEditors();
    EXPECT_EQ(shown.toStdString(), std::to_string(c.shown));
    EXPECT_EQ(f->Bar().moduleWidth, 300 + c.shown);
  }
}

}  // namespace
