// The PDF417 field: its picture read back by zxing-cpp for a table of texts and layouts, the
// mirror margin, its property text, label files, clipboard and copies, and its printing
// through the recording driver: picture, printer's own symbol, refusal and content the
// symbol cannot carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/FldPDF417.h"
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
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/label/TestFields.h"

namespace {

struct DotsDriver : testsupport::TestDriver {
  int per10mm = 80;
  void ActualToPrinter(const RECT* in, RECT* out) override {
    *out = RECT{in->left * per10mm / 100, in->top * per10mm / 100, in->right * per10mm / 100,
                in->bottom * per10mm / 100};
  }
};

struct PdfLabel : labeltest::LabelFixture {
  PdfLabel() {
    symbols::BindEncoderModules(testsupport::BinDir());
    RegisterPdf417Field();
    label->SetDriver(&dots);
    dots.SetColors({0, 0, 0});
  }
  ~PdfLabel() { symbols::BindEncoderModules({}); }
  CFldPDF417* Add(const char16_t* name, std::u16string_view content) {
    auto* f = new CFldPDF417(label.get());
    f->AddGeneralIntoEditField(1, nullptr);
    f->SetFieldName(name);
    f->Record().box = RECT{100, 100, 300, 300};
    f->Dm().moduleWidth = 2;
    f->Dm().moduleHeight = 6;
    EXPECT_EQ(f->PokeFieldWithNewData(std::u16string(content).c_str()), 1);
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  testsupport::ScopedFieldTypes types;
  DotsDriver dots;
};

testsupport::Decoded ReadPdf(const testsupport::GreyImage& g) {
  testsupport::ZxingOptions o;
  o.formats = "PDF417";
  return testsupport::ReadWithZxing(g.WithMargin(20), o);
}

using testsupport::PropertyText;

// A picture of the field's box, as printing makes it.
testsupport::GreyImage Picture(CFldPDF417& f, PdfLabel& fx) {
  RECT dots{};
  fx.dots.ActualToPrinter(&f.Record().box, &dots);
  const RECT area{0, 0, dots.right - dots.left, dots.bottom - dots.top};
  plat::gdi::OwnedBitmap picture(f.Pdf417ToBitmap(area, f.Record().rotation & 3, f.Content()));
  EXPECT_TRUE(picture);
  return picture ? testsupport::GreyOf(picture) : testsupport::GreyImage(1, 1);
}

}  // namespace

// The field's picture, sized to the field's box, reads back as the field's text for
// texts, rows, fixed columns, error correction levels and turns.
TEST(FldPDF417, PictureReadsBack) {
  struct Case {
    const char16_t* data;
    int rows, columns, fixed, level, rotation;
    const char* expected;
  } cases[] = {
      {u"PDF417 0123456789", 6, 0, 0, 0, 0, "PDF417 0123456789"},
      {u"Gr\u00fc\u00dfe aus K\u00f6ln", 10, 0, 0, 2, 0, "Gr\u00fc\u00dfe aus K\u00f6ln"},
      {u"fixed width of four columns, the rows follow", 0, 4, 1, 3, 0,
       "fixed width of four columns, the rows follow"},
      {u"line one\r\nline two", 12, 0, 0, 5, 1, "line one\r\nline two"},
      {u"upside down ~ tilde", 6, 0, 0, 1, 2, "upside down ~ tilde"},
      {u"three quarters", 8, 0, 0, 8, 3, "three quarters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    PdfLabel fx;
    CFldPDF417* f = fx.Add(u"PDF", c.data);
    f->Record().rotation = std::int16_t(c.rotation);
    f->Pdf().rows = std::uint16_t(c.rows);
    f->Pdf().symbolsPerRow = std::uint16_t(c.columns);
    f->Pdf().fixedWidth = std::uint8_t(c.fixed);
    f->Pdf().errorLevel = std::uint16_t(c.level);
    f->UpdateFieldSizeAfterRefresh(f->Content());
    const testsupport::Decoded zx = ReadPdf(Picture(*f, fx));
    ASSERT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, c.expected);
  }
}

// The view shows what prints: the symbol in its sized box reads back from the view; one its
// box cannot hold, or one reaching past the label's bottom edge, is the hatched box.
TEST(FldPDF417, ViewShowsTheSymbolAsItPrints) {
  struct Case {
    const char* what;
    int grow;  // tenths added to the sized box's right
    int down;  // tenths the box is moved down
    bool prints;
  } cases[] = {
      {"sized box", 0, 0, true},
      {"box four tenths narrow", -4, 0, false},
      {"box past the label's bottom edge", 0, 480, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdfLabel fx;
    CFldPDF417* f = fx.Add(u"PDF", u"SHOWN AS PRINTED 42");
    f->Pdf().rows = 6;
    f->UpdateFieldSizeAfterRefresh(f->Content());
    RECT& box = f->Record().box;
    box.right += c.grow;
    box.top += c.down;
    box.bottom += c.down;
    testsupport::DcImage view(800, 600);
    f->Draw(view.dc(), f->Record().prePrinted);
    const testsupport::GreyImage grey = view.Grey();
    const RECT shown{box.left, box.top, box.right, std::min<LONG>(box.bottom, 600)};
    EXPECT_EQ(testsupport::Hatched(grey, shown), !c.prints);
    if (!c.prints) continue;
    const testsupport::Decoded zx = ReadPdf(grey.Cut(int(box.left), int(box.top), int(box.right), int(box.bottom), 0));
    EXPECT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, "SHOWN AS PRINTED 42");
  }
}

// A mirrored picture field measures 20 module widths and 4 module heights more than the
// symbol, which stands in its centre; mirror and inverse need print as bitmap.
TEST(FldPDF417, MirrorMarginAndCentre) {
  PdfLabel fx;
  fx.dots.per10mm = 100;  // one dot per tenth of a mm
  CFldPDF417* f = fx.Add(u"PDF", u"MIRROR MARGIN");
  f->Dm().printAsBitmap = 1;
  POINT bare{}, margin{};
  ASSERT_TRUE(f->SymbolSize(f->Content(), false, &bare));
  ASSERT_TRUE(f->SymbolSize(f->Content(), true, &margin));
  EXPECT_EQ(margin.x - bare.x, 20 * 2);
  EXPECT_EQ(margin.y - bare.y, 4 * 6);
  f->SetMirrorField(1, 0);
  ASSERT_TRUE(f->IsMirror());
  f->UpdateFieldSizeAfterRefresh(f->Content());
  const RECT& b = f->Record().box;
  EXPECT_EQ(b.right - b.left, margin.x);
  EXPECT_EQ(b.bottom - b.top, margin.y);
  const testsupport::GreyImage g = Picture(*f, fx);
  int left = 0, right = 0, top = 0, bottom = 0;
  ASSERT_TRUE(g.DarkBounds(left, top, right, bottom));
  EXPECT_EQ(right - left + 1, bare.x);
  EXPECT_EQ(bottom - top + 1, bare.y);
  EXPECT_NEAR(left, 20 * 2 / 2, 1);
  EXPECT_NEAR(top, 4 * 6 / 2, 1);

  f->Dm().printAsBitmap = 0;
  f->SetMirrorField(1, 0);
  f->SetInverseBar(1);
  EXPECT_FALSE(f->IsMirror());
  EXPECT_FALSE(f->IsInverse());
}

TEST(FldPDF417, PropertyTextRoundTrip) {
  PdfLabel fx;
  CFldPDF417* f = fx.Add(u"PDF", u"line one\r\nZw\u00f6lf");
  f->Dm().printAsBitmap = 1;
  f->SetInverseBar(1);
  f->SetMirrorField(1, 0);
  f->Dm().moduleWidth = 3;
  f->Dm().moduleHeight = 9;
  f->Dm().structured = 1;
  f->Pdf().rows = 12;
  f->Pdf().errorLevel = 4;
  f->Pdf().symbolsPerRow = 5;
  f->Pdf().fixedWidth = 1;
  f->Dm().dataSource = '#';
  f->Dm().databaseNumber = 2;
  fixedtext::Store(f->Dm().dbFieldName, u"Article");
  const std::string text = PropertyText(*f);
  EXPECT_EQ(text.find("FIELD(PDF417)"), 0u) << text;
  for (const char* line : {"PRINTASBITMAP=1", "INVERSE=1", "MIRROR=1", "MODULEWIDTH=3", "MODULEHEIGHT=9",
                           "STRUCTUREDDATAFILE=1", "NUMROWS=12", "ERRORCORRECTION=4", "NOSYMPERROW=5",
                           "FIXEDWIDTH=1", "DBDATAISDATA=1"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_LT(text.find("PRINTASBITMAP"), text.find("NUMROWS")) << "table order";
  EXPECT_LT(text.find("NOSYMPERROW"), text.find("CONTENT"));

  CFldPDF417 back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  EXPECT_EQ(back.Content(), f->Content());
  EXPECT_TRUE(back.IsInverse());
  EXPECT_TRUE(back.IsMirror());
  EXPECT_EQ(back.Dm().moduleWidth, 3);
  EXPECT_EQ(back.Dm().moduleHeight, 9);
  EXPECT_EQ(back.Dm().structured, 1);
  EXPECT_EQ(back.Pdf().rows, 12);
  EXPECT_EQ(back.Pdf().errorLevel, 4);
  EXPECT_EQ(back.Pdf().symbolsPerRow, 5);
  EXPECT_EQ(back.Pdf().fixedWidth, 1);
  EXPECT_EQ(back.Dm().dataSource, '#');
  EXPECT_EQ(back.Dm().databaseNumber, 2);

  // inverse and mirror are neither written nor taken while the printer draws the symbol
  f->Dm().printAsBitmap = 0;
  const std::string native = PropertyText(*f);
  EXPECT_EQ(native.find("INVERSE"), std::string::npos) << native;
  EXPECT_EQ(native.find("MIRROR"), std::string::npos) << native;
  CFldPDF417 plain(fx.label.get());
  ASSERT_EQ(plain.SetFieldDescriptionFromText("FIELD(PDF417)\r\n{\r\nPRINTASBITMAP=0\r\nINVERSE=1\r\nMIRROR=1\r\n}\r\n"),
            1);
  EXPECT_FALSE(plain.IsInverse());
  EXPECT_EQ(plain.Dm().symbolFlags & kDmMirror, 0);
  // fixed text writes no DBDATAISDATA line
  CFldPDF417* fixed = fx.Add(u"FIX", u"X");
  EXPECT_EQ(PropertyText(*fixed).find("DBDATAISDATA"), std::string::npos);
}

// The file and paragraph rows and the source-data flag read back as written; read values
// past a setting's range are held to it.
TEST(FldPDF417, PropertyTextFileRowsAndRanges) {
  PdfLabel fx;
  CFldPDF417* f = fx.Add(u"PDF", u"X");
  dmrowscheck::ExpectFileRowsReadBack(*f, fx.label.get(), [](CFldPDF417& field) { return PropertyText(field); });

  const dmrowscheck::HeldCase<CFldPDF417> cases[] = {
      {"NUMROWS=70000", [](CFldPDF417& p) { return int(p.Pdf().rows); }, 0xFFFF},
      {"ERRORCORRECTION=12", [](CFldPDF417& p) { return int(p.Pdf().errorLevel); }, 8},
      {"ERRORCORRECTION=-3", [](CFldPDF417& p) { return int(p.Pdf().errorLevel); }, 0},
      {"NOSYMPERROW=99999", [](CFldPDF417& p) { return int(p.Pdf().symbolsPerRow); }, 0xFFFF},
      {"FIXEDWIDTH=5", [](CFldPDF417& p) { return int(p.Pdf().fixedWidth); }, 1},
      {"MODULEWIDTH=-1", [](CFldPDF417& p) { return int(p.Dm().moduleWidth); }, 0},
      {"MODULEHEIGHT=80000", [](CFldPDF417& p) { return int(p.Dm().moduleHeight); }, 0xFFFF},
      {"NOPARAGRAPHSTOSKIP=300", [](CFldPDF417& p) { return int(p.Dm().paragraphsToSkip); }, 255},
      {"NOPARAGRAPHSINCLUDE=-4", [](CFldPDF417& p) { return int(p.Dm().paragraphsToInclude); }, 0},
      {"MAXLINECHARACTERS=70000", [](CFldPDF417& p) { return int(p.Dm().maxLineChars); }, 0xFFFF},
      {"STRUCTUREDDATAFILE=2", [](CFldPDF417& p) { return int(p.Dm().structured); }, 1},
  };
  dmrowscheck::ExpectReadValuesHeld<CFldPDF417>(fx.label.get(), "FIELD(PDF417)", cases);
}

TEST(FldPDF417, LabelFileRoundTrip) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    PdfLabel fx;
    CFldPDF417* a = fx.Add(u"Fixed", u"Gr\u00fc\u00dfe");
    a->Dm().printAsBitmap = 1;
    a->SetInverseBar(1);
    a->Pdf() = tagPDF_SETTINGS{9, 3, 4, 1, 0};
    a->Record().prePrinted = 1;
    a->Record().locked = 1;
    CFldPDF417* c = fx.Add(u"Db", u"X");
    c->Dm().dataSource = '#';
    c->Dm().databaseNumber = 1;
    fixedtext::Store(c->Dm().dbFieldName, u"AVeryLongDatabaseColumnNameOver26");
    CFldPDF417* d = fx.Add(u"Copy", u"");
    d->Dm().dataSource = '"';
    fixedtext::Store(d->Dm().otherFieldNames, u"Fixed+Db");

    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "pdf.lab" : "pdf.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);
    PdfLabel back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    auto find = [&](const char16_t* name) { return dynamic_cast<CFldPDF417*>(back.label->FindFieldFromName(name)); };
    CFldPDF417 *a2 = find(u"Fixed"), *c2 = find(u"Db"), *d2 = find(u"Copy");
    ASSERT_TRUE(a2 && c2 && d2);
    EXPECT_EQ(a2->Content(), a->Content());
    EXPECT_EQ(a2->Pdf().rows, 9);
    EXPECT_EQ(a2->Pdf().errorLevel, 3);
    EXPECT_EQ(a2->Pdf().symbolsPerRow, 4);
    EXPECT_EQ(a2->Pdf().fixedWidth, 1);
    EXPECT_EQ(a2->Dm().moduleWidth, 2);
    EXPECT_EQ(a2->Dm().moduleHeight, 6);
    EXPECT_EQ(a2->Dm().printAsBitmap, 1);
    EXPECT_TRUE(a2->IsInverse());
    EXPECT_EQ(a2->Record().prePrinted, 1);
    EXPECT_EQ(a2->Record().locked, 1);
    EXPECT_EQ(std::u16string(fixedtext::View(c2->Dm().dbFieldName)), u"AVeryLongDatabaseColumnNameOver26");
    EXPECT_EQ(d2->Dm().dataSource, '"');
    EXPECT_EQ(std::u16string(fixedtext::View(d2->Dm().otherFieldNames)), u"Fixed+Db");
  }
}

TEST(FldPDF417, ClipboardCopiesAndTheRegistry) {
  PdfLabel fx;
  CFldPDF417* a = fx.Add(u"Orig", u"CLIP \u00e9 DATA");
  a->Pdf() = tagPDF_SETTINGS{7, 2, 3, 1, 0};
  plat::GlobalHolder object(a->MakeClipFieldObject(0));
  ASSERT_TRUE(object.get());
  CFldPDF417 pasted(fx.label.get());
  pasted.PasteField(static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(object.get())));
  plat::GlobalUnlock(object.get());
  EXPECT_EQ(pasted.Content(), a->Content());
  EXPECT_EQ(pasted.Pdf().rows, 7);
  EXPECT_EQ(pasted.Pdf().errorLevel, 2);
  EXPECT_EQ(pasted.Pdf().symbolsPerRow, 3);

  std::unique_ptr<CField> clone(a->CloneField(fx.label.get()));
  auto* c = dynamic_cast<CFldPDF417*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Pdf().rows, 7);
  EXPECT_EQ(c->Content(), a->Content());

  // a new field takes the rows and symbols per row of the one it follows
  CFldPDF417 next(fx.label.get());
  a->AddGeneralIntoEditField(0, &next);
  EXPECT_EQ(next.Pdf().rows, 7);
  EXPECT_EQ(next.Pdf().symbolsPerRow, 3);

  std::unique_ptr<CField> made(fx.label->GetNewFieldFromType(kFieldPdf417));
  auto* m = dynamic_cast<CFldPDF417*>(made.get());
  ASSERT_NE(m, nullptr);
  char16_t name[kFieldNameChars] = {};
  made->GetFieldTypeDisplayName(name);
  EXPECT_EQ(std::u16string(name), u"PDF417");
  EXPECT_EQ(m->CheckValidDataType('"'), 1) << "other fields are a source refresh and printing handle";
}

// Through the recording fake driver: without the printer's PDF417 the field sends its
// picture (whatever its flag says), which decodes; with it the driver gets type 10 with
// the columns the encoder chose and the rows, and a driver that refuses fails the label.
TEST(FldPDF417, PrintsAsPictureOrNativeAndFailsWhenRefused) {
  for (int native : {0, 1})
    for (int accept : {0, 1}) {
      SCOPED_TRACE(native * 10 + accept);
      labeltest::BoundLabel p;
      symbols::BindEncoderModules(testsupport::BinDir());
      testsupport::ScopedFieldTypes types;
      RegisterPdf417Field();
      p.Install("PDFD.d32");
      ASSERT_EQ(p.host.printer.LoadLabelDriver(u"PDFD", nullptr), 1);
      int barcodes = 0, type = 0;
      PrnWord shape = 0;
      std::string decoded, sent;
      p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
        if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::NativePdf417) return PrnWord(native);
        if (call.code == PRNIO_pBarCode) {
          ++barcodes;
          type = int(args[1]);
          shape = args[8];
          if (const char* d = FromPrnWord<const char>(args[7])) sent = d;
          return PrnWord(accept);
        }
        if (call.code == PRNIO_pBitBlt) {
          decoded = ReadPdf(testsupport::GreyOf(static_cast<HBITMAP>(FromPrnWord<void>(args[2])))).text;
          return PrnWord(1);
        }
        return std::nullopt;
      });
      auto* f = new CFldPDF417(p.label.get());
      f->AddGeneralIntoEditField(1, nullptr);
      f->Dm().printAsBitmap = 0;  // stored as the printer's own symbol
      f->Dm().moduleWidth = 2;
      f->Dm().moduleHeight = 6;
      f->SetFieldName(u"SYM");
      f->Record().box = RECT{100, 100, 600, 300};
      f->PokeFieldWithNewData(u"PRINTED OR REFUSED");
      p.label->AddFieldEx(f, 0, 0);
      RECT dots{80, 80, 480, 240};
      const int answer = f->Print(nullptr, &dots, 0);
      if (native) {
        EXPECT_EQ(barcodes, 1);
        EXPECT_EQ(type, 10);
        EXPECT_EQ(sent, "PRINTED OR REFUSED");
        EXPECT_EQ(shape & 0xFFFF, 6) << "the rows";
        EXPECT_GT(shape >> 16, 0) << "the columns the encoder chose";
        EXPECT_EQ(answer, accept) << "a refused symbol fails the label";
      } else {
        EXPECT_EQ(barcodes, 0);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(decoded, "PRINTED OR REFUSED");
        EXPECT_EQ(f->Dm().printAsBitmap, 0) << "the stored flag stays";
      }
      symbols::BindEncoderModules({});
    }
}

// Content the symbol or the 8-bit path cannot carry fails the field before the driver
// hears of it, on either path.
TEST(FldPDF417, ContentTheSymbolCannotCarryIsRefused) {
  struct Case {
    const char* why;
    std::u16string data;
  } cases[] = {
      {"longer than the largest symbol", std::u16string(3000, u'A')},
      {"Cyrillic outside the ANSI code page", u"\u0416\u0417"},
      {"CJK outside the ANSI code page", u"ok \u3053"},
  };
  for (const Case& c : cases)
    for (int native : {0, 1}) {
      SCOPED_TRACE(std::string(c.why) + (native ? " native" : " picture"));
      labeltest::BoundLabel p;
      symbols::BindEncoderModules(testsupport::BinDir());
      testsupport::ScopedFieldTypes types;
      RegisterPdf417Field();
      p.Install("PDFR.d32");
      ASSERT_EQ(p.host.printer.LoadLabelDriver(u"PDFR", nullptr), 1);
      int sent = 0;
      p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
        if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::NativePdf417) return PrnWord(native);
        if (call.code == PRNIO_pBarCode || call.code == PRNIO_pBitBlt) {
          ++sent;
          return PrnWord(1);
        }
        return std::nullopt;
      });
      auto* f = new CFldPDF417(p.label.get());
      f->AddGeneralIntoEditField(1, nullptr);
      f->SetFieldName(u"BAD");
      f->Record().box = RECT{100, 100, 600, 300};
      f->SetContent(c.data);
      p.label->AddFieldEx(f, 0, 0);
      RECT dots{80, 80, 480, 240};
      EXPECT_EQ(f->Print(nullptr, &dots, 0), 0);
      EXPECT_EQ(sent, 0);
      symbols::BindEncoderModules({});
    }
}
