// The QR Code field: its symbol on the view and as the picture sent to the driver, read back
// by zxing-cpp; its box at 203 and 300 dpi; its property text, label files, clipboard and
// copies; a printer that has the symbol's command and then refuses it fails the label.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/barcodefields/tests/DmRecordRowsCheck.h"
#include "engine/barcodefields/tests/ViewHatch.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/label/TestFields.h"

namespace {

// A driver of `perMm10` dots per 10 mm.
struct DotsDriver : testsupport::TestDriver {
  int per10mm = 80;
  void ActualToPrinter(const RECT* in, RECT* out) override {
    *out = RECT{in->left * per10mm / 100, in->top * per10mm / 100, in->right * per10mm / 100,
                in->bottom * per10mm / 100};
  }
};

struct QrLabel : labeltest::LabelFixture {
  explicit QrLabel(int per10mm = 80) {
    symbols::BindEncoderModules(testsupport::BinDir());
    RegisterQRCodeField();
    dots.per10mm = per10mm;
    label->SetDriver(&dots);
    dots.SetColors({0, 0, 0});
  }
  ~QrLabel() { symbols::BindEncoderModules({}); }
  CFldQRCode* Add(const char16_t* name, std::u16string_view content) {
    auto* f = new CFldQRCode(label.get());
    f->AddGeneralIntoEditField(0, nullptr);
    f->SetFieldName(name);
    f->Record().box = RECT{100, 100, 300, 300};
    EXPECT_EQ(f->PokeFieldWithNewData(std::u16string(content).c_str()), 1);
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  testsupport::GreyImage View(CFldQRCode* f) {
    testsupport::DcImage view(800, 600);
    f->Draw(view.dc(), f->Record().prePrinted);
    return view.Grey();
  }
  testsupport::ScopedFieldTypes types;
  DotsDriver dots;
};

std::string Utf8(std::u16string_view s) { return plat::Utf16ToUtf8(s); }

testsupport::Decoded ReadQr(const testsupport::GreyImage& g) {
  testsupport::ZxingOptions o;
  o.formats = "QRCode|MicroQRCode";
  return testsupport::ReadWithZxing(g.WithMargin(20), o);
}

using testsupport::PropertyText;

}  // namespace

// The view's symbol reads back as the field's text: UTF-8 letters, hex bytes, every turn,
// and an inverse symbol inside its border.
TEST(FldQRCode, ViewSymbolReadsBack) {
  struct Case {
    const char16_t* data;
    int rotation;
    int hex;
    bool inverse;
    const char* expected;
  } cases[] = {
      {u"HELLO QR 0123456789", 0, 0, false, "HELLO QR 0123456789"},
      {u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", 0, 0, false, "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"},
      {u"\u3053\u3093\u306b\u3061\u306f", 0, 0, false, "\u3053\u3093\u306b\u3061\u306f"},
      {u"414243", 0, 1, false, "ABC"},
      {u"a quarter turn", 1, 0, false, "a quarter turn"},
      {u"upside down", 2, 0, false, "upside down"},
      {u"three quarters", 3, 0, false, "three quarters"},
      {u"inverse symbol", 0, 0, true, "inverse symbol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    QrLabel fx;
    CFldQRCode* f = fx.Add(u"QR", c.data);
    f->Record().rotation = std::int16_t(c.rotation);
    f->Qr().hexMode = std::uint8_t(c.hex);
    f->Dm().printAsBitmap = 1;
    f->SetInverseBar(c.inverse);
    f->UpdateFieldSizeAfterRefresh(f->Content());
    testsupport::GreyImage grey = fx.View(f);
    if (c.inverse)
      for (auto& p : grey.pixels) p = std::uint8_t(255 - p);
    const testsupport::Decoded zx = ReadQr(grey);
    ASSERT_TRUE(zx.ok) << zx.error;
    // the symbol carries the UTF-8 bytes without an ECI; the reader's guess at their
    // character set is its own
    EXPECT_EQ(zx.bytes, c.expected);
  }
}

// A symbol reaching past the label's edge prints cut or fails its field: the view shows the
// hatched box; one that ends at the edge reads back.
TEST(FldQRCode, ViewHatchesASymbolPastTheLabelsEdge) {
  for (const int past : {0, 30}) {
    SCOPED_TRACE(past);
    QrLabel fx;
    CFldQRCode* f = fx.Add(u"QR", u"AT THE EDGE 42");
    f->UpdateFieldSizeAfterRefresh(f->Content());
    RECT& box = f->Record().box;
    const LONG width = box.right - box.left;
    box.right = 800 + past;
    box.left = box.right - width;
    const testsupport::GreyImage grey = fx.View(f);
    const RECT shown{box.left, box.top, std::min<LONG>(box.right, 800), box.bottom};
    EXPECT_EQ(testsupport::Hatched(grey, shown), past > 0);
    if (past) continue;
    const testsupport::Decoded zx = ReadQr(grey);
    EXPECT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.bytes, "AT THE EDGE 42");
  }
}

// The box is the symbol's at 203 and 300 dpi: turned back into dots it holds the symbol
// exactly, so the picture has whole modules.
TEST(FldQRCode, BoxEqualsTheSymbol) {
  for (int per10mm : {80, 118}) {
    SCOPED_TRACE(per10mm);
    QrLabel fx(per10mm);
    CFldQRCode* f = fx.Add(u"QR", u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 size");
    SIZE dots{};
    ASSERT_EQ(symbols::Encoders().qr.QRCodeCalcSize(&dots, 4, 4, 1, 0, 0, 0, 0, f->Content(), 0, 0), 1);
    RECT box = f->Record().box, inDots{};
    fx.dots.ActualToPrinter(&box, &inDots);
    EXPECT_EQ(inDots.right - inDots.left, dots.cx);
    EXPECT_EQ(inDots.bottom - inDots.top, dots.cy);
    const RECT area{0, 0, dots.cx, dots.cy};
    HBITMAP picture = f->QRCodeToBitmap(area, 0, f->Content(), 0);
    ASSERT_TRUE(picture);
    testsupport::DcImage image(int(dots.cx), int(dots.cy));
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(image.dc(), 0, 0, dots.cx, dots.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
    testsupport::ZxingOptions o;
    o.formats = "QRCode";
    o.pure = true;
    const testsupport::Decoded zx = testsupport::ReadWithZxing(image.Grey().WithMargin(16), o);
    ASSERT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, Utf8(f->Content()));
  }
}

// Text a symbol cannot carry: no size, no picture; hex text that is not hex pairs is refused
// rather than read as other bytes.
TEST(FldQRCode, ContentTheSymbolCannotCarry) {
  QrLabel fx;
  CQRCode& m = symbols::Encoders().qr;
  SIZE size{1, 1};
  struct Case {
    std::u16string data;
    int model, level, hex;
  } cases[] = {
      {std::u16string(8000, u'7'), 1, 0, 0},  // beyond version 40
      {std::u16string(40, u'A'), 2, 0, 0},    // beyond Micro QR
      {u"41424", 1, 0, 1},                    // odd hex
      {u"41G2", 1, 0, 1},                     // not hex
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.QRCodeCalcSize(&size, 4, 4, c.model, c.level, 0, 0, 0, c.data, 0, c.hex), 0);
    EXPECT_EQ(size.cx, 0);
  }
  std::string bytes;
  ASSERT_TRUE(CQRCode::EncoderBytes(u"A\rB", 1, 0, bytes));
  EXPECT_EQ(bytes, std::string("[)>\x1e" "05\x1d" "A\x1d" "B\x1e\x04")) << "real RS, GS and EOT";
}

// Each symbol is sized and then drawn, as a field prints it: drawn again after another
// one, and with the same data at another error level, each picture reads back as its own
// data and has its own size.
TEST(FldQRCode, SizedThenDrawnSymbolsReadBackAsTheirOwnData) {
  QrLabel fx;
  CQRCode& m = symbols::Encoders().qr;
  struct Case {
    std::u16string data;
    int level;
  } cases[] = {{u"FIRST 0001 LOT A17", 0},
               {u"SECOND 0002 a longer text in bytes", 0},
               {u"FIRST 0001 LOT A17", 0},
               {u"FIRST 0001 LOT A17", 3}};
  std::vector<long> sides;
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.data) + " level " + std::to_string(c.level));
    SIZE size{};
    ASSERT_EQ(m.QRCodeCalcSize(&size, 4, 4, 1, c.level, 0, 0, 0, c.data, 0, 0), 1);
    testsupport::DcImage image(int(size.cx), int(size.cy));
    ASSERT_EQ(m.QRCodeDrawCode(image.dc(), 0, 4, 4, 1, c.level, 0, 0, 0, 0, 0, size.cx, size.cy, c.data, 0, 0), 0);
    testsupport::ZxingOptions o;
    o.formats = "QRCode";
    o.pure = true;
    const testsupport::Decoded zx = testsupport::ReadWithZxing(image.Grey().WithMargin(16), o);
    ASSERT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, Utf8(c.data));
    sides.push_back(size.cx);
  }
  EXPECT_EQ(sides[0], sides[2]);
  EXPECT_LT(sides[0], sides[1]);
  EXPECT_LT(sides[0], sides[3]) << "level H takes more modules";
}


// The symbols of many fields sized in turn, as the bands of a label print them, then each
// drawn, in their order and backwards, more of them than are kept made: each picture reads
// back as its own data, at the size it was given.
TEST(FldQRCode, ManySymbolsInTurnEachReadBackAsItsOwn) {
  QrLabel fx;
  CQRCode& m = symbols::Encoders().qr;
  std::vector<std::u16string> data;
  for (int i = 0; i < 20; ++i)
    data.push_back(u"FIELD " + std::u16string(std::size_t(1 + i % 7), u'X') + plat::Utf8ToUtf16(std::to_string(i)));
  std::vector<SIZE> sizes(data.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < data.size(); ++i) {
      const int module = 3 + int(i % 2);
      ASSERT_EQ(m.QRCodeCalcSize(&sizes[i], module, module, 1, 0, 0, 0, 0, data[i], 0, 0), 1);
    }
    for (std::size_t k = 0; k < data.size(); ++k) {
      const std::size_t i = pass == 0 ? k : data.size() - 1 - k;
      SCOPED_TRACE(Utf8(data[i]) + " pass " + std::to_string(pass));
      const int module = 3 + int(i % 2);
      SIZE again{};
      ASSERT_EQ(m.QRCodeCalcSize(&again, module, module, 1, 0, 0, 0, 0, data[i], 0, 0), 1);
      EXPECT_EQ(again.cx, sizes[i].cx);
      testsupport::DcImage image(int(again.cx), int(again.cy));
      ASSERT_EQ(m.QRCodeDrawCode(image.dc(), 0, module, module, 1, 0, 0, 0, 0, 0, 0, again.cx, again.cy, data[i], 0, 0), 0);
      testsupport::ZxingOptions o;
      o.formats = "QRCode";
      o.pure = true;
      const testsupport::Decoded zx = testsupport::ReadWithZxing(image.Grey().WithMargin(16), o);
      ASSERT_TRUE(zx.ok) << zx.error;
      EXPECT_EQ(zx.text, Utf8(data[i]));
    }
  }
}
TEST(FldQRCode, PropertyTextRoundTrip) {
  QrLabel fx;
  CFldQRCode* f = fx.Add(u"QR", u"line one\r\nZw\u00f6lf \u3053");
  f->Dm().printAsBitmap = 1;
  f->SetInverseBar(1);
  f->Dm().moduleWidth = f->Dm().moduleHeight = 6;
  f->Dm().structured = 1;
  f->Qr() = tagQR_SETTINGS{2, 2, 3, 1, 7};
  f->Dm().dataSource = '#';
  f->Dm().databaseNumber = 2;
  fixedtext::Store(f->Dm().dbFieldName, u"Article");
  const std::string text = PropertyText(*f);
  EXPECT_EQ(text.find("FIELD(QRCODE)"), 0u) << text;
  for (const char* line : {"MODEL=MICRO", "ERRORLEVEL=Q-25%", "CHARACTERMODE=8BITS", "HEXMODE=1", "VERSION=7",
                           "INVERSE=1", "DBDATAISDATA=1"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_LT(text.find("PRINTASBITMAP"), text.find("VERSION")) << "table order";

  CFldQRCode back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  EXPECT_EQ(back.Content(), f->Content());
  EXPECT_TRUE(back.IsInverse());
  EXPECT_EQ(back.Dm().moduleWidth, 6);
  EXPECT_EQ(back.Dm().moduleHeight, 6);
  EXPECT_EQ(back.Dm().structured, 1);
  EXPECT_EQ(back.Qr().model, 2);
  EXPECT_EQ(back.Qr().errorLevel, 2);
  EXPECT_EQ(back.Qr().characterMode, 3);
  EXPECT_EQ(back.Qr().hexMode, 1);
  EXPECT_EQ(back.Qr().version, 7);
  EXPECT_EQ(back.Dm().dataSource, '#');
  EXPECT_EQ(back.Dm().databaseNumber, 2);
  EXPECT_EQ(back.GetFieldTypeID(), kFieldQrCode);

  // model 3 is written MODEL2, error level 4 writes no line, inverse needs print as bitmap
  CFldQRCode odd(fx.label.get());
  odd.Qr().model = 3;
  odd.Qr().errorLevel = 4;
  const std::string oddText = PropertyText(odd);
  EXPECT_NE(oddText.find("MODEL=MODEL2"), std::string::npos) << oddText;
  EXPECT_EQ(oddText.find("ERRORLEVEL"), std::string::npos) << oddText;
  CFldQRCode plain(fx.label.get());
  ASSERT_EQ(plain.SetFieldDescriptionFromText("FIELD(QRCODE)\r\n{\r\nPRINTASBITMAP=0\r\nINVERSE=1\r\n}\r\n"), 1);
  EXPECT_FALSE(plain.IsInverse());
}

// The file and paragraph rows and the source-data flag read back as written; read values
// past a setting's range are held to it.
TEST(FldQRCode, PropertyTextFileRowsAndRanges) {
  QrLabel fx;
  CFldQRCode* f = fx.Add(u"QR", u"X");
  dmrowscheck::ExpectFileRowsReadBack(*f, fx.label.get(), [](CFldQRCode& field) { return PropertyText(field); });

  const dmrowscheck::HeldCase<CFldQRCode> cases[] = {
      {"VERSION=50", [](CFldQRCode& q) { return int(q.Qr().version); }, 40},
      {"VERSION=-2", [](CFldQRCode& q) { return int(q.Qr().version); }, 0},
      {"HEXMODE=7", [](CFldQRCode& q) { return int(q.Qr().hexMode); }, 1},
      {"MODULEWIDTH=70000", [](CFldQRCode& q) { return int(q.Dm().moduleWidth); }, 0xFFFF},
      {"MODULEWIDTH=70000", [](CFldQRCode& q) { return int(q.Dm().moduleHeight); }, 0xFFFF},
      {"NOPARAGRAPHSTOSKIP=300", [](CFldQRCode& q) { return int(q.Dm().paragraphsToSkip); }, 255},
      {"NOPARAGRAPHSINCLUDE=-4", [](CFldQRCode& q) { return int(q.Dm().paragraphsToInclude); }, 0},
      {"MAXLINECHARACTERS=70000", [](CFldQRCode& q) { return int(q.Dm().maxLineChars); }, 0xFFFF},
      {"STRUCTUREDDATAFILE=2", [](CFldQRCode& q) { return int(q.Dm().structured); }, 1},
  };
  dmrowscheck::ExpectReadValuesHeld<CFldQRCode>(fx.label.get(), "FIELD(QRCODE)", cases);
}

TEST(FldQRCode, LabelFileRoundTrip) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    QrLabel fx;
    CFldQRCode* a = fx.Add(u"Fixed", unicode ? u"Gr\u00fc\u00dfe \u3053" : u"Gr\u00fc\u00dfe");
    a->Dm().printAsBitmap = 1;
    a->SetInverseBar(1);
    a->Qr() = tagQR_SETTINGS{0, 3, 2, 0, 5};
    a->Record().prePrinted = 1;
    a->Record().locked = 1;
    CFldQRCode* c = fx.Add(u"Db", u"X");
    c->Dm().dataSource = '#';
    c->Dm().databaseNumber = 1;
    fixedtext::Store(c->Dm().dbFieldName, u"AVeryLongDatabaseColumnNameOver26");
    CFldQRCode* d = fx.Add(u"Copy", u"");
    d->Dm().dataSource = '"';
    fixedtext::Store(d->Dm().otherFieldNames, u"Fixed+Db");

    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "qr.lab" : "qr.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);
    QrLabel back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    auto find = [&](const char16_t* name) { return dynamic_cast<CFldQRCode*>(back.label->FindFieldFromName(name)); };
    CFldQRCode *a2 = find(u"Fixed"), *c2 = find(u"Db"), *d2 = find(u"Copy");
    ASSERT_TRUE(a2 && c2 && d2);
    EXPECT_EQ(a2->Content(), a->Content());
    EXPECT_EQ(a2->Qr().model, 0);
    EXPECT_EQ(a2->Qr().errorLevel, 3);
    EXPECT_EQ(a2->Qr().characterMode, 2);
    EXPECT_EQ(a2->Qr().version, 5);
    EXPECT_TRUE(a2->IsInverse());
    EXPECT_EQ(a2->Record().prePrinted, 1);
    EXPECT_EQ(a2->Record().locked, 1);
    EXPECT_EQ(std::u16string(fixedtext::View(c2->Dm().dbFieldName)), u"AVeryLongDatabaseColumnNameOver26");
    EXPECT_EQ(d2->Dm().dataSource, '"');
    EXPECT_EQ(std::u16string(fixedtext::View(d2->Dm().otherFieldNames)), u"Fixed+Db");
  }
}

TEST(FldQRCode, ClipboardCopiesAndTheRegistry) {
  QrLabel fx;
  CFldQRCode* a = fx.Add(u"Orig", u"CLIP \u00e9 DATA");
  a->Qr() = tagQR_SETTINGS{1, 1, 0, 0, 9};
  plat::GlobalHolder object(a->MakeClipFieldObject(0));
  ASSERT_TRUE(object.get());
  CFldQRCode pasted(fx.label.get());
  pasted.PasteField(static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(object.get())));
  plat::GlobalUnlock(object.get());
  EXPECT_EQ(pasted.Content(), a->Content());
  EXPECT_EQ(pasted.Qr().version, 9);
  EXPECT_EQ(pasted.Qr().errorLevel, 1);

  std::unique_ptr<CField> clone(a->CloneField(fx.label.get()));
  auto* c = dynamic_cast<CFldQRCode*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Qr().version, 9);
  EXPECT_EQ(c->Content(), a->Content());

  std::unique_ptr<CField> made(fx.label->GetNewFieldFromType(kFieldQrCode));
  ASSERT_NE(dynamic_cast<CFldQRCode*>(made.get()), nullptr);
  char16_t name[kFieldNameChars] = {};
  made->GetFieldTypeDisplayName(name);
  EXPECT_EQ(std::u16string(name), u"QRCODE");
}

// Through the recording fake driver, for the QR Code and the Data Matrix field: without the
// symbol's command the field sends its picture (whatever its flag says), which decodes;
// with the command the driver gets the symbol, and a driver that then refuses it fails the
// label.
TEST(FldQRCode, PrintsAsPictureOrNativeAndFailsWhenRefused) {
  struct Kind {
    int type, nativeSubCode;
    const char* formats;
  } kinds[] = {{kFieldQrCode, 187, "QRCode"}, {kFieldDatamatrix, 157, "DataMatrix"}};
  for (const Kind& kind : kinds)
    for (int native : {0, 1}) {
      SCOPED_TRACE(kind.type * 10 + native);
      labeltest::BoundLabel p;
      symbols::BindEncoderModules(testsupport::BinDir());
      testsupport::ScopedFieldTypes types;
      RegisterQRCodeField();
      p.Install("QRD.d32");
      ASSERT_EQ(p.host.printer.LoadLabelDriver(u"QRD", nullptr), 1);
      int barcodes = 0;
      std::string decoded;
      p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
        if (call.code == PRNIO_GetPrinterName && call.subCode == kind.nativeSubCode) return PrnWord(native);
        if (call.code == PRNIO_pBarCode) {
          ++barcodes;
          return PrnWord(0);  // refused
        }
        if (call.code == PRNIO_pBitBlt) {
          auto* bitmap = static_cast<HBITMAP>(FromPrnWord<void>(args[2]));
          BITMAP bm{};
          GetObject(bitmap, sizeof bm, &bm);
          testsupport::DcImage image(bm.bmWidth, bm.bmHeight);
          HDC memory = CreateCompatibleDC(nullptr);
          HGDIOBJ old = SelectObject(memory, bitmap);
          BitBlt(image.dc(), 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
          SelectObject(memory, old);
          DeleteDC(memory);
          testsupport::ZxingOptions o;
          o.formats = kind.formats;
          decoded = testsupport::ReadWithZxing(image.Grey().WithMargin(20), o).text;
          return PrnWord(1);
        }
        return std::nullopt;
      });
      CFldDatamatrix* f = kind.type == kFieldQrCode ? new CFldQRCode(p.label.get()) : new CFldDatamatrix(p.label.get());
      if (auto* qr = dynamic_cast<CFldQRCode*>(f))
        qr->AddGeneralIntoEditField(0, nullptr);
      else
        f->AddGeneralIntoEditField(0, nullptr);
      f->Dm().printAsBitmap = 0;  // stored as the printer's own symbol
      f->SetFieldName(u"SYM");
      f->Record().box = RECT{100, 100, 300, 300};
      f->PokeFieldWithNewData(u"PRINTED OR REFUSED");
      p.label->AddFieldEx(f, 0, 0);
      RECT dots{80, 80, 240, 240};
      const int answer = f->Print(nullptr, &dots, 0);
      if (native) {
        EXPECT_EQ(barcodes, 1);
        EXPECT_EQ(answer, 0) << "a refused symbol fails the label";
      } else {
        EXPECT_EQ(barcodes, 0);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(decoded, "PRINTED OR REFUSED");
        EXPECT_EQ(f->Dm().printAsBitmap, 0) << "the stored flag stays";
      }
      // data the symbol cannot carry fails before the driver hears of it
      barcodes = 0;
      f->SetContent(std::u16string(kind.type == kFieldQrCode ? 8000 : 3200, u'7'));
      f->Dm().printAsBitmap = 1;
      EXPECT_EQ(f->Print(nullptr, &dots, 0), 0);
      EXPECT_EQ(barcodes, 0);
      symbols::BindEncoderModules({});
    }
}

// Data the printer's command gets as 8-bit text: a character its code page lacks fails the
// field with a notice before the driver hears of it, for the QR Code and the Data Matrix
// field; a QR Code picture keeps carrying it (UTF-8), a Data Matrix one (8-bit) does not.
TEST(FldQRCode, NativeDataOutsideTheCodePageIsRefused) {
  for (int type : {kFieldQrCode, kFieldDatamatrix}) {
    SCOPED_TRACE(type);
    labeltest::BoundLabel p;
    symbols::BindEncoderModules(testsupport::BinDir());
    testsupport::ScopedFieldTypes types;
    RegisterQRCodeField();
    p.Install("QRN.d32");
    ASSERT_EQ(p.host.printer.LoadLabelDriver(u"QRN", nullptr), 1);
    int barcodes = 0, pictures = 0;
    p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
      if (call.code == PRNIO_GetPrinterName &&
          (call.subCode == subcode::NativeQrCode || call.subCode == subcode::NativeDataMatrix))
        return PrnWord(1);
      if (call.code == PRNIO_pBarCode) return ++barcodes, PrnWord(1);
      if (call.code == PRNIO_pBitBlt) return ++pictures, PrnWord(1);
      return std::nullopt;
    });
    CFldDatamatrix* f = type == kFieldQrCode ? new CFldQRCode(p.label.get()) : new CFldDatamatrix(p.label.get());
    if (auto* qr = dynamic_cast<CFldQRCode*>(f))
      qr->AddGeneralIntoEditField(0, nullptr);
    else
      f->AddGeneralIntoEditField(0, nullptr);
    f->Dm().printAsBitmap = 0;
    f->SetFieldName(u"SYM");
    f->Record().box = RECT{100, 100, 300, 300};
    f->PokeFieldWithNewData(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1");
    p.label->AddFieldEx(f, 0, 0);
    RECT dots{80, 80, 240, 240};
    EXPECT_EQ(f->Print(nullptr, &dots, 0), 0);
    EXPECT_EQ(barcodes, 0);
    f->Dm().printAsBitmap = 1;
    const bool qr = type == kFieldQrCode;
    EXPECT_EQ(f->Print(nullptr, &dots, 0), qr ? 1 : 0);
    EXPECT_EQ(pictures, qr ? 1 : 0);
    symbols::BindEncoderModules({});
  }
}

TEST(FldQRCode, ANewFieldIgnoresTheLabelsLastDataMatrixSettings) {
  QrLabel fx;
  tagLABEL_BARDATAMATRIX last{};
  last.symbolType = kDmEcc200;
  last.moduleWidth = last.moduleHeight = 9;
  fx.label->LastUsed().Keep(LastUsedKind::kDatamatrix, last);
  CFldQRCode qr(fx.label.get());
  qr.AddGeneralIntoEditField(1, nullptr);
  EXPECT_EQ(qr.Dm().moduleWidth, 4);
  EXPECT_EQ(qr.Dm().symbolType, 0);
}
