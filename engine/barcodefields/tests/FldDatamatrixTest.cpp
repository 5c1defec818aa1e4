// The Data Matrix field: its symbol drawn on the view read back by libdmtx and zxing-cpp,
// its size, its property text and label files, and its content from other fields and a
// database column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/workspace/Workspace.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/barcodefields/tests/DmRecordRowsCheck.h"
#include "engine/barcodefields/tests/FakeDatabase.h"
#include "engine/barcodefields/tests/SymbolHeadCheck.h"
#include "engine/barcodefields/tests/ViewHatch.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/label/TestFields.h"

namespace {

// A driver of 8 dots per millimetre.
struct DmDotsDriver : testsupport::TestDriver {
  void ActualToPrinter(const RECT* in, RECT* out) override {
    *out = RECT{in->left * 8 / 10, in->top * 8 / 10, in->right * 8 / 10, in->bottom * 8 / 10};
  }
};

struct DmLabel : labeltest::LabelFixture {
  explicit DmLabel(CWorkspace* workspace = nullptr) : LabelFixture(800, 600, workspace) {
    symbols::BindEncoderModules(testsupport::BinDir());
    RegisterDatamatrixField();
    label->SetDriver(&dots);
    dots.SetColors({0, 0, 0});  // black on white paper
  }
  ~DmLabel() { symbols::BindEncoderModules({}); }
  CFldDatamatrix* Add(const char16_t* name, std::u16string_view content) {
    auto* f = new CFldDatamatrix(label.get());
    f->AddGeneralIntoEditField(0, nullptr);
    f->SetFieldName(name);
    f->Record().box = RECT{100, 100, 300, 300};
    EXPECT_EQ(f->PokeFieldWithNewData(std::u16string(content).c_str()), 1);
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  // The field drawn on a white view of the label's size in tenths of a mm, one pixel each.
  testsupport::GreyImage View(CFldDatamatrix* f) {
    testsupport::DcImage view(800, 600);
    f->Draw(view.dc(), f->Record().prePrinted);
    return view.Grey();
  }
  testsupport::ScopedFieldTypes types;
  DmDotsDriver dots;
};

// The part of the view around a box (tenths of a mm, one pixel each), with a white margin.
testsupport::GreyImage Around(const testsupport::GreyImage& g, const RECT& box, int margin) {
  return g.Cut(int(box.left), int(box.top), int(box.right), int(box.bottom), margin);
}

std::string Utf8(std::u16string_view s) { return std::string(s.begin(), s.end()); }

using testsupport::PropertyText;

}  // namespace

TEST(FldDatamatrix, ViewSymbolReadsBackWithLibdmtxAndZxing) {
  struct Case {
    const char16_t* data;
    int rotation;
    int symbolType;
    bool inverse;
  } cases[] = {
      {u"HELLO DATA MATRIX 0123456789", 0, 13, false},
      {u"Turned a quarter", 1, 13, false},
      {u"upside down 42", 2, 13, false},
      {u"bitmap inverse", 0, 13, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.data));
    DmLabel fx;
    CFldDatamatrix* f = fx.Add(u"DM", c.data);
    f->Record().rotation = std::int16_t(c.rotation);
    f->Dm().printAsBitmap = 1;
    f->SetInverseBar(c.inverse);
    f->UpdateFieldSizeAfterRefresh(f->Content());
    testsupport::GreyImage grey = fx.View(f);
    if (c.inverse)
      for (auto& p : grey.pixels) p = std::uint8_t(255 - p);
    const testsupport::Decoded dmtx = testsupport::ReadWithDmtx(grey.WithMargin(20));
    EXPECT_TRUE(dmtx.ok) << dmtx.error;
    EXPECT_EQ(dmtx.text, Utf8(c.data));
    testsupport::ZxingOptions o;
    o.formats = "DataMatrix";
    const testsupport::Decoded zx = testsupport::ReadWithZxing(Around(grey, f->Record().box, 20), o);
    EXPECT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, Utf8(c.data));
  }
}

// Whether every pixel within `depth` of the box's edges (inside) is black: the ink an
// inverse symbol's quiet zone is.
bool InkFrame(const testsupport::GreyImage& g, const RECT& box, int depth) {
  for (int y = int(box.top); y < int(box.bottom); ++y)
    for (int x = int(box.left); x < int(box.right); ++x) {
      const bool edge =
          x < box.left + depth || x >= box.right - depth || y < box.top + depth || y >= box.bottom - depth;
      if (edge && g.at(x, y) >= 128) return false;
    }
  return true;
}

// The view shows what prints: a symbol its box cannot hold (an inverse one with its two
// modules of quiet zone on every side) or one reaching past the label's edge is the hatched
// box, where the print refuses it; a symbol that prints reads back, an inverse one inside a
// frame of ink two modules deep.
TEST(FldDatamatrix, ViewShowsTheSymbolAsItPrints) {
  constexpr int kModule = 4;  // dots; 5 tenths, 5 pixels of the view
  struct Case {
    const char* what;
    bool inverse;
    int grow;          // tenths added to the sized box's right and bottom
    int shift;         // tenths the box is moved right
    bool atRightEdge;  // the box moved to end at the label's right edge
    bool prints;
  } cases[] = {
      {"sized box", false, 0, 0, false, true},
      {"box three tenths short", false, -3, 0, false, false},
      {"box past the label's right edge", false, 0, 620, false, false},
      {"box up to the label's right edge", false, 0, 0, true, true},
      {"inverse, sized box", true, 0, 0, false, true},
      {"inverse, a wider box", true, 7, 0, false, true},
      {"inverse, box with one module of quiet zone", true, -10, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DmLabel fx;
    CFldDatamatrix* f = fx.Add(u"DM", u"SHOWN AS PRINTED 42");
    f->Dm().printAsBitmap = 1;
    f->Dm().moduleWidth = f->Dm().moduleHeight = kModule;
    f->SetInverseBar(c.inverse);
    f->UpdateFieldSizeAfterRefresh(f->Content());
    RECT& box = f->Record().box;
    box.right += c.grow;
    box.bottom += c.grow;
    if (c.atRightEdge) {
      const int width = int(box.right - box.left);
      box.right = 800;
      box.left = 800 - width;
    }
    box.left += c.shift;
    box.right += c.shift;
    testsupport::GreyImage view = fx.View(f);
    const RECT shown{box.left, box.top, std::min<LONG>(box.right, 800), box.bottom};
    EXPECT_EQ(testsupport::Hatched(view, shown), !c.prints);
    if (!c.prints) continue;
    if (c.inverse) {
      EXPECT_TRUE(InkFrame(view, box, 2 * kModule * 10 / 8));
      for (auto& p : view.pixels) p = std::uint8_t(255 - p);
    }
    testsupport::ZxingOptions o;
    o.formats = "DataMatrix";
    const testsupport::Decoded zx = testsupport::ReadWithZxing(Around(view, box, 20), o);
    EXPECT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, "SHOWN AS PRINTED 42");
  }
}

// The field's box is the symbol's, four modules larger when inverse; the FNC1 prefix and
// the keyboard's U+00AA give one FNC1 at the start (a GS1 symbol).
TEST(FldDatamatrix, SizeAndFnc1) {
  DmLabel fx;
  CFldDatamatrix* f = fx.Add(u"DM", u"ABC");
  POINT dots{};
  symbols::Encoders().dataMatrix.DatamatrixCalcSizeEx(&dots, 0, 4, 4, 13, 0, 0, u"ABC", 0, 0, u"05", 0, 0, nullptr);
  ASSERT_GT(dots.x, 0);
  const RECT plain = f->Record().box;
  EXPECT_EQ(plain.right - plain.left, dots.x * 10 / 8);
  f->Dm().printAsBitmap = 1;
  f->SetInverseBar(1);
  f->UpdateFieldSizeAfterRefresh(f->Content());
  EXPECT_EQ(f->Record().box.right - f->Record().box.left, (dots.x + 16) * 10 / 8);
  // without print as bitmap inverse cannot be set
  f->Dm().printAsBitmap = 0;
  f->SetInverseBar(0);
  f->SetInverseBar(1);
  EXPECT_FALSE(f->IsInverse());

  for (const char16_t* data : {u"0101234567890128", u"~10101234567890128", u"\u00aa0101234567890128"}) {
    SCOPED_TRACE(Utf8(data));
    CFldDatamatrix* g = fx.Add(u"GS1", data);
    g->Dm().printAsBitmap = 1;
    if (data[0] != 0xAA) g->Dm().fnc1 = kDmFnc1Prefix;
    g->UpdateFieldSizeAfterRefresh(g->Content());
    testsupport::ZxingOptions o;
    o.formats = "DataMatrix";
    const testsupport::Decoded zx = testsupport::ReadWithZxing(Around(fx.View(g), g->Record().box, 20), o);
    ASSERT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.symbologyId, "]d2") << "FNC1 first: a GS1 symbol";
    EXPECT_EQ(zx.bytes, "0101234567890128") << "one FNC1 only";
  }
}

// The sizes of many symbols asked in turn, as the bands of a label ask them, then again
// backwards, more of them than are kept, at two module widths: each is the extent of the
// symbol the encoder draws for that data, which reads back as it.
TEST(FldDatamatrix, ManySizingsInTurnEachAnswerTheirOwnSymbol) {
  DmLabel fx;
  CDatamatrix& m = symbols::Encoders().dataMatrix;
  std::vector<std::u16string> data;
  for (int i = 0; i < 20; ++i) data.push_back(u"LOT" + std::u16string(std::size_t(1 + 3 * i), u'7'));
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t k = 0; k < data.size(); ++k) {
      const std::size_t i = pass == 0 ? k : data.size() - 1 - k;
      const int module = 3 + int(i % 2);
      SCOPED_TRACE(Utf8(data[i]) + " pass " + std::to_string(pass));
      POINT size{};
      ASSERT_EQ(m.DatamatrixCalcSizeEx(&size, 0, module, module, 13, 0, 0, data[i], 0, 0, u"05", 0, 0, nullptr), 1);
      const int margin = 12;
      testsupport::DcImage image(int(size.x) + 2 * margin, int(size.y) + 2 * margin);
      ASSERT_EQ(m.DatamatrixDrawCodeEx(image.dc(), 0, module, module, margin, margin, 13, 0, 0, data[i], 0, 0, u"05"), 0);
      const testsupport::GreyImage grey = image.Grey();
      int left = grey.width, top = grey.height, right = -1, bottom = -1;
      for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
          if (grey.at(x, y) < 128) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
      EXPECT_EQ(right - left + 1, size.x);
      EXPECT_EQ(bottom - top + 1, size.y);
      testsupport::ZxingOptions o;
      o.formats = "DataMatrix";
      const testsupport::Decoded zx = testsupport::ReadWithZxing(grey, o);
      ASSERT_TRUE(zx.ok) << zx.error;
      EXPECT_EQ(zx.text, Utf8(data[i]));
    }
}

// Data of 3121 characters and characters beyond Latin-1 give no symbol (size 0 x 0).
TEST(FldDatamatrix, DataTheEncoderCannotTakeGivesNoSymbol) {
  DmLabel fx;
  CDatamatrix& m = symbols::Encoders().dataMatrix;
  POINT size{1, 1};
  m.DatamatrixCalcSizeEx(&size, 0, 2, 2, 13, 0, 0, u"\u00e9t\u00e9", 0, 0, u"05", 0, 0, nullptr);
  EXPECT_GT(size.x, 0) << "Latin-1 is taken";
  m.DatamatrixCalcSizeEx(&size, 0, 2, 2, 13, 0, 0, std::u16string(3121, u'7'), 0, 0, u"05", 0, 0, nullptr);
  EXPECT_EQ(size.x, 0);
  EXPECT_EQ(size.y, 0);
  m.DatamatrixCalcSizeEx(&size, 0, 2, 2, 13, 0, 0, u"\u0416", 0, 0, u"05", 0, 0, nullptr);
  EXPECT_EQ(size.x, 0);
  EXPECT_EQ(m.DatamatrixDrawCodeEx(nullptr, 0, 2, 2, 0, 0, 13, 0, 0, u"\u0416", 0, 0, u"05"), -1);
}

TEST(FldDatamatrix, PropertyTextRoundTrip) {
  DmLabel fx;
  CFldDatamatrix* f = fx.Add(u"DM", u"line one\r\nZw\u00f6lf");
  tagLABEL_BARDATAMATRIX& d = f->Dm();
  d.printAsBitmap = 1;
  f->SetInverseBar(1);
  f->SetMirrorField(1, 0);
  d.fnc1 = kDmFnc1Prefix;
  d.moduleWidth = d.moduleHeight = 6;
  d.structured = 1;
  d.autoSizeOff = 1;
  d.horizontalCells = 18;
  d.verticalCells = 18;
  d.symbolType = 12;
  d.paragraphsToSkip = 2;
  d.paragraphsToInclude = 3;
  d.limitLineChars = 1;
  d.maxLineChars = 40;
  d.ignoreFormat = 1;
  d.dataSource = '#';
  d.databaseNumber = 2;
  fixedtext::Store(d.dbFieldName, u"Article");
  std::memcpy(d.agencyCode, "06", 3);
  d.agencyCodeSet = kDmAgencyCodeSet;
  long length = 0;
  plat::GlobalHolder block(f->GetFieldDescriptionToText(&length));
  const std::string text(static_cast<const char*>(plat::GlobalLock(block.get())));
  plat::GlobalUnlock(block.get());
  EXPECT_NE(text.find("SYMBOLTYPE=ECC-140"), std::string::npos) << text;
  EXPECT_NE(text.find("AUTOSIZE=0"), std::string::npos) << text;
  EXPECT_NE(text.find("INVERSE=1"), std::string::npos) << text;
  EXPECT_NE(text.find("DBDATAISDATA="), std::string::npos) << text;
  EXPECT_LT(text.find("PRINTASBITMAP"), text.find("ISSUINGAGENCYCODE")) << "table order";

  auto* back = new CFldDatamatrix(fx.label.get());
  ASSERT_EQ(back->SetFieldDescriptionFromText(text.c_str()), 1);
  const tagLABEL_BARDATAMATRIX& e = back->Dm();
  EXPECT_EQ(back->Content(), f->Content());
  EXPECT_EQ(e.printAsBitmap, 1);
  EXPECT_TRUE(back->IsInverse());
  EXPECT_TRUE(back->IsMirror());
  EXPECT_EQ(e.fnc1, kDmFnc1Prefix);
  EXPECT_EQ(e.moduleWidth, 6);
  EXPECT_EQ(e.moduleHeight, 6);
  EXPECT_EQ(e.structured, 1);
  EXPECT_EQ(e.autoSizeOff, 1);
  EXPECT_EQ(e.horizontalCells, 18);
  EXPECT_EQ(e.verticalCells, 18);
  EXPECT_EQ(e.symbolType, 12);
  EXPECT_EQ(e.paragraphsToSkip, 2);
  EXPECT_EQ(e.paragraphsToInclude, 3);
  EXPECT_EQ(e.limitLineChars, 1);
  EXPECT_EQ(e.maxLineChars, 40);
  EXPECT_EQ(e.ignoreFormat, 1);
  EXPECT_EQ(e.dataSource, '#');
  EXPECT_EQ(e.databaseNumber, 2);
  EXPECT_EQ(std::u16string(fixedtext::View(e.dbFieldName)), u"Article");
  EXPECT_EQ(std::string(e.agencyCode), "06");
  EXPECT_EQ(back->GetFieldTypeID(), kFieldDatamatrix);
  delete back;

  // inverse and mirror are taken only with print as bitmap; an unknown ECC is ECC 200
  CFldDatamatrix plain(fx.label.get());
  ASSERT_EQ(plain.SetFieldDescriptionFromText("FIELD(DATAMATRIX)\r\n{\r\nPRINTASBITMAP=0\r\nINVERSE=1\r\n"
                                              "MIRROR=1\r\nSYMBOLTYPE=ECC-7\r\n}\r\n"),
            1);
  EXPECT_FALSE(plain.IsInverse());
  EXPECT_EQ(plain.Dm().symbolFlags & kDmMirror, 0);
  EXPECT_EQ(plain.Dm().symbolType, kDmEcc200);
  long n = 0;
  plat::GlobalHolder again(plain.GetFieldDescriptionToText(&n));
  const std::string plainText(static_cast<const char*>(plat::GlobalLock(again.get())));
  plat::GlobalUnlock(again.get());
  EXPECT_EQ(plainText.find("INVERSE"), std::string::npos) << plainText;
  EXPECT_EQ(plainText.find("DBDATAISDATA"), std::string::npos) << plainText;
}

// The whole block, line for line, for a bitmap symbol from a database column and for a
// printer symbol of fixed text: which lines are written, in which order, in which form.
TEST(FldDatamatrix, PropertyTextLineForLine) {
  struct Case {
    const char* name;
    void (*set)(CFldDatamatrix&);
    std::vector<const char*> lines;  // after the common head
  };
  const Case cases[] = {
      {"bitmap from a column",
       [](CFldDatamatrix& f) {
         tagLABEL_BARDATAMATRIX& d = f.Dm();
         d.printAsBitmap = 1;
         f.SetInverseBar(1);
         d.fnc1 = kDmFnc1Prefix;
         d.moduleWidth = d.moduleHeight = 7;
         d.autoSizeOff = 1;
         d.horizontalCells = 20;
         d.verticalCells = 22;
         d.symbolType = 3;
         fixedtext::Store(d.textFileName, u"/data/in.txt");
         d.paragraphsToSkip = 4;
         d.paragraphsToInclude = 9;
         d.maxLineChars = 33;
         d.dataSource = '#';
         d.databaseNumber = 1;
         fixedtext::Store(d.dbFieldName, u"Code");
         std::memcpy(d.agencyCode, "12", 3);
       },
       {"PRINTASBITMAP=1",
        "INVERSE=1",
        "MIRROR=0",
        "FNC1PREFIX=1",
        "MODULEWIDTH=7",
        "STRUCTUREDDATAFILE=0",
        "AUTOSIZE=0",
        "HORIZONTALCELLS=20",
        "VERTICALCELLS=22",
        "SYMBOLTYPE=ECC-50",
        "CONTENT=\"abc 123\"",
        "TEXTFILENAME=\"/data/in.txt\"",
        "NOPARAGRAPHSTOSKIP=4",
        "NOPARAGRAPHSINCLUDE=9",
        "LIMITLINECHARS=0",
        "MAXLINECHARACTERS=33",
        "IGNOREFORMAT=0",
        "DBDATAISDATA=1",
        "ISSUINGAGENCYCODE=\"12\"",
        "COLORINDEX=RGB(0,0,0)",
        "DATASOURCE=DATABASE",
        "DBFIELDNAME=\"Code\"",
        "DBTYPE=EXTERNAL"}},
      {"printer symbol of fixed text",
       [](CFldDatamatrix& f) {
         f.Dm().printAsBitmap = 0;
         f.Dm().structured = 1;
         f.Dm().limitLineChars = 1;
         f.Dm().ignoreFormat = 1;
       },
       {"PRINTASBITMAP=0", "FNC1PREFIX=0", "MODULEWIDTH=4", "STRUCTUREDDATAFILE=1", "AUTOSIZE=1", "HORIZONTALCELLS=0",
        "VERTICALCELLS=0", "SYMBOLTYPE=ECC-200", "CONTENT=\"abc 123\"", "NOPARAGRAPHSTOSKIP=0", "NOPARAGRAPHSINCLUDE=0",
        "LIMITLINECHARS=1", "MAXLINECHARACTERS=0", "IGNOREFORMAT=1", "COLORINDEX=RGB(0,0,0)", "DATASOURCE=FIXED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DmLabel fx;
    CFldDatamatrix* f = fx.Add(u"DM", u"abc 123");
    c.set(*f);
    std::string want =
        "FIELD(DATAMATRIX)\r\n{\r\n  FIELDNUMBER=0\r\n  ORGAUTOID=0\r\n  NAME=\"DM\"\r\n  XPOS=100\r\n  YPOS=100\r\n"
        "  WIDTH=70\r\n  HEIGHT=70\r\n  ROTATION=0\r\n  LOCKED=0\r\n  DISABLEPRINTING=0\r\n  PREPRINTED=0\r\n"
        "  SKIPDISPLAY=0\r\n  ONBACKSIDE=0\r\n";
    for (const char* line : c.lines) want += std::string("  ") + line + "\r\n";
    want += "}\r\n";
    EXPECT_EQ(PropertyText(*f), want);
  }
}

// The rows Data Matrix shares with the other symbols on its record: the file rows and the
// read values held to their ranges.
TEST(FldDatamatrix, SharedRowsReadBackAndHold) {
  DmLabel fx;
  CFldDatamatrix* f = fx.Add(u"DM", u"abc");
  dmrowscheck::ExpectFileRowsReadBack(*f, fx.label.get(), [](CFldDatamatrix& field) { return PropertyText(field); });

  const dmrowscheck::HeldCase<CFldDatamatrix> cases[] = {
      {"MODULEWIDTH=70000", [](CFldDatamatrix& d) { return int(d.Dm().moduleWidth); }, 0xFFFF},
      {"MODULEWIDTH=-3", [](CFldDatamatrix& d) { return int(d.Dm().moduleHeight); }, 0},
      {"HORIZONTALCELLS=70000", [](CFldDatamatrix& d) { return int(d.Dm().horizontalCells); }, 0xFFFF},
      {"NOPARAGRAPHSTOSKIP=300", [](CFldDatamatrix& d) { return int(d.Dm().paragraphsToSkip); }, 255},
      {"NOPARAGRAPHSINCLUDE=-4", [](CFldDatamatrix& d) { return int(d.Dm().paragraphsToInclude); }, 0},
      {"MAXLINECHARACTERS=70000", [](CFldDatamatrix& d) { return int(d.Dm().maxLineChars); }, 0xFFFF},
      {"STRUCTUREDDATAFILE=2", [](CFldDatamatrix& d) { return int(d.Dm().structured); }, 1},
      {"AUTOSIZE=0", [](CFldDatamatrix& d) { return int(d.Dm().autoSizeOff); }, 1},
      {"FNC1PREFIX=1", [](CFldDatamatrix& d) { return int(d.Dm().fnc1); }, kDmFnc1Prefix},
      {"ISSUINGAGENCYCODE=345678", [](CFldDatamatrix& d) { return int(d.Dm().agencyCodeSet); }, kDmAgencyCodeSet},
  };
  dmrowscheck::ExpectReadValuesHeld<CFldDatamatrix>(fx.label.get(), "FIELD(DATAMATRIX)", cases);
}

TEST(FldDatamatrix, LabelFileRoundTrip) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    DmLabel fx;
    CFldDatamatrix* a = fx.Add(u"Fixed", unicode ? u"Gr\u00fc\u00dfe \u0416" : u"Gr\u00fc\u00dfe");
    a->Dm().printAsBitmap = 1;
    a->SetInverseBar(1);
    a->Dm().symbolType = 12;
    a->Dm().fnc1 = kDmFnc1Prefix;
    a->Dm().horizontalCells = 16;
    a->Dm().verticalCells = 16;
    a->Dm().autoSizeOff = 1;
    a->Record().prePrinted = 1;
    CFldDatamatrix* b = fx.Add(u"Copy", u"");
    b->Dm().dataSource = '"';
    fixedtext::Store(b->Dm().otherFieldNames, u"Fixed+\"-\"+Other");
    CFldDatamatrix* c = fx.Add(u"Db", u"X");
    c->Dm().dataSource = '#';
    c->Dm().databaseNumber = 1;
    fixedtext::Store(c->Dm().dbFieldName, u"AVeryLongDatabaseColumnNameOver26");
    fixedtext::Store(c->Dm().textFileName, u"notes.txt");

    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "dm.lab" : "dm.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);

    DmLabel back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    auto find = [&](const char16_t* name) {
      return dynamic_cast<CFldDatamatrix*>(back.label->FindFieldFromName(name));
    };
    CFldDatamatrix* a2 = find(u"Fixed");
    CFldDatamatrix* b2 = find(u"Copy");
    CFldDatamatrix* c2 = find(u"Db");
    ASSERT_TRUE(a2 && b2 && c2);
    EXPECT_EQ(a2->Content(), a->Content());
    EXPECT_EQ(a2->Dm().symbolType, 12);
    EXPECT_EQ(a2->Dm().fnc1, kDmFnc1Prefix);
    EXPECT_EQ(a2->Dm().horizontalCells, 16);
    EXPECT_EQ(a2->Dm().autoSizeOff, 1);
    EXPECT_TRUE(a2->IsInverse());
    EXPECT_EQ(a2->Record().prePrinted, 1);
    EXPECT_EQ(a2->Record().box.right, a->Record().box.right);
    EXPECT_EQ(std::u16string(fixedtext::View(b2->Dm().otherFieldNames)), u"Fixed+\"-\"+Other");
    EXPECT_EQ(std::u16string(fixedtext::View(c2->Dm().dbFieldName)), u"AVeryLongDatabaseColumnNameOver26");
    EXPECT_EQ(std::u16string(fixedtext::View(c2->Dm().textFileName)), u"notes.txt");
    EXPECT_EQ(c2->Dm().dataSource, '#');
  }
}

// The type part's head around the multi-line set-up, byte by byte, and read back.
TEST(FldDatamatrix, TypePartHeadBytesAndBack) {
  DmLabel fx;
  CFldDatamatrix* f = fx.Add(u"DM", u"ABC");
  const barcodetest::HeadValues v;
  tagLABEL_BARDATAMATRIX& d = f->Dm();
  d.fieldFlags = v.flags;
  d.lineCount = v.length;
  d.multiLineOption = v.option;
  d.moduleWidth = v.moduleWidth;
  d.moduleHeight = v.moduleHeight;
  d.spare = v.spare;
  d.dataSource = '#';
  d.databaseNumber = v.databaseNumber;
  d.paragraphsToSkip = v.skip;
  d.maxLineChars = v.maxLineChars;
  d.printAsBitmap = d.structured = 1;
  f->Record().backSide = 1;
  f->Record().headNumber = v.colour;
  std::uint8_t part[fieldfile::kTypePartBytes] = {};
  f->CopyUFieldIntoFileFormat(nullptr, part, 1);
  barcodetest::ExpectHeadBytes(part, v);
  barcodetest::ExpectHeadReadsBack<CFldDatamatrix>(fx.label.get(), part);
}

// Content from other fields and from a database column: the field takes it and fits its box.
TEST(FldDatamatrix, ContentFromOtherFieldsAndDatabase) {
  // a value that names a text file names one of the main data folder
  testsupport::TempFolder dir;
  CWorkspace ws;
  ws.SetMainDataDir(plat::WideFromPath(dir.path()).c_str());
  DmLabel fx(&ws);
  fx.label->AddFieldEx(new testsupport::TestTextField(fx.label.get(), u"Src", u"", u"PART-7"), 0, 0);
  CFldDatamatrix* f = fx.Add(u"Copy", u"");
  f->Dm().dataSource = '"';
  fixedtext::Store(f->Dm().otherFieldNames, u"Src");
  ASSERT_EQ(f->RefreshField(nullptr), 1);
  EXPECT_EQ(f->Content(), u"PART-7");
  EXPECT_GT(f->Record().box.right - f->Record().box.left, 0);

  barcodetest::FakeDatabase db;
  db.values[u"Lot"] = u"LOT 42";
  fx.label->DbValues().SetSource(&db);
  CFldDatamatrix* g = fx.Add(u"Db", u"OLD");
  g->Dm().dataSource = '#';
  g->Dm().databaseNumber = 1;
  g->SetDatabaseFieldName(u"Lot");
  ASSERT_EQ(g->RefreshField(nullptr), 1);
  EXPECT_EQ(g->Content(), u"LOT 42");
  // a value that names a text file: the file's text, and its name kept
  {
    std::FILE* file = std::fopen((dir / "lot.txt").c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs("FILE LOT 7", file);
    std::fclose(file);
  }
  CFldDatamatrix* h = fx.Add(u"DbFile", u"");
  h->Dm().dataSource = '#';
  h->Dm().fieldFlags = 0;
  h->SetDatabaseFieldName(u"File");
  db.values[u"File"] = u"lot.txt";
  ASSERT_EQ(h->RefreshField(nullptr), 1);
  EXPECT_EQ(h->Content(), u"FILE LOT 7");
  EXPECT_EQ(std::u16string(fixedtext::View(h->Dm().textFileName)), u"lot.txt");

  db.code = -5;
  EXPECT_EQ(g->RefreshField(nullptr), 0);
  EXPECT_EQ(g->IsDatabaseError(), 1);
  EXPECT_EQ(g->Content(), u"LOT 42") << "an error keeps the old content";
  fx.label->DbValues().SetSource(nullptr);
}

// The clipboard object and the copies carry the settings and the content.
TEST(FldDatamatrix, ClipboardAndCopies) {
  DmLabel fx;
  CFldDatamatrix* a = fx.Add(u"Orig", u"CLIP \u00e9 DATA");
  a->Dm().symbolType = 5;
  a->Dm().moduleWidth = a->Dm().moduleHeight = 7;
  a->Dm().dataSource = '#';
  fixedtext::Store(a->Dm().dbFieldName, u"Col");
  plat::GlobalHolder object(a->MakeClipFieldObject(0));
  ASSERT_TRUE(object.get());
  CFldDatamatrix pasted(fx.label.get());
  pasted.PasteField(static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(object.get())));
  plat::GlobalUnlock(object.get());
  EXPECT_EQ(pasted.Content(), a->Content());
  EXPECT_EQ(pasted.Dm().symbolType, 5);
  EXPECT_EQ(pasted.Dm().moduleWidth, 7);
  EXPECT_EQ(std::u16string(fixedtext::View(pasted.Dm().dbFieldName)), u"Col");
  EXPECT_EQ(std::u16string(pasted.FieldName()), u"") << "the label has a field of that name";
  EXPECT_EQ(CField::HasFieldChanged(a, a), 0);

  std::unique_ptr<CField> clone(a->CloneField(fx.label.get()));
  auto* c = dynamic_cast<CFldDatamatrix*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Content(), a->Content());
  EXPECT_EQ(CField::HasFieldChanged(a, c), 0);
  c->Dm().symbolType = 13;
  EXPECT_EQ(CField::HasFieldChanged(a, c), 1);
  CFldDatamatrix copy(fx.label.get());
  ASSERT_EQ(copy.CopyContentAndDataObjects(a), 1);
  EXPECT_EQ(copy.Content(), a->Content());
  EXPECT_NE(copy.Dm().fieldFlags & kDmDbFlag, 0) << "copied from a database field";

  tagMULTILINE_DB db{};
  a->GetDBData(&db);
  EXPECT_EQ(std::u16string(db.dbFieldName), u"Col");
  db.paragraphsToSkip = 4;
  a->SetDBData(&db);
  EXPECT_EQ(a->Dm().paragraphsToSkip, 4);
}

TEST(FldDatamatrix, ANewFieldStartsFromTheLabelsLastEcc200Settings) {
  DmLabel fx;
  tagLABEL_BARDATAMATRIX last{};
  last.symbolType = kDmEcc200;
  last.moduleWidth = last.moduleHeight = 7;
  last.structured = 1;
  last.dataSource = '"';
  last.autoSizeOff = 1;
  last.horizontalCells = last.verticalCells = 16;
  last.spare = kDmValidityMark;
  fx.label->LastUsed().Keep(LastUsedKind::kDatamatrix, last);

  CFldDatamatrix next(fx.label.get());
  next.Record().rotation = 1;
  next.AddGeneralIntoEditField(1, nullptr);
  EXPECT_EQ(next.Dm().moduleWidth, 7);
  EXPECT_EQ(next.Dm().structured, 1);
  EXPECT_EQ(next.Dm().horizontalCells, 16);
  EXPECT_EQ(next.Dm().spare, kDmValidityMark);
  EXPECT_EQ(next.Dm().dataSource, kDataFixed) << "a new field starts with fixed data";
  EXPECT_EQ(next.Record().rotation, 0);

  // settings of an older ECC mode are not taken: the built-in defaults
  last.symbolType = 5;
  fx.label->LastUsed().Keep(LastUsedKind::kDatamatrix, last);
  CFldDatamatrix plain(fx.label.get());
  plain.AddGeneralIntoEditField(1, nullptr);
  EXPECT_EQ(plain.Dm().moduleWidth, 4);
  EXPECT_EQ(plain.Dm().symbolType, kDmEcc200);
  EXPECT_EQ(plain.Dm().structured, 0);
}
