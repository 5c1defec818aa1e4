// The Codablock F field: new-field box and defaults, the property text, the binary and
// SQLite label files, and the printed picture compared bar for bar with libzint's symbol.
#include <gtest/gtest.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"

#include <zint.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/tests/SymbolHeadCheck.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "testsupport/TempFolder.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/zint/ZintReference.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

struct CbStoreLabel : labeltest::LabelFixture {
  explicit CbStoreLabel(CWorkspace* workspace = nullptr) : LabelFixture(800, 600, workspace) {
    RegisterCodablockFieldType();
  }
  CFldCodablock* Add(const std::u16string& name) {
    auto* f = new CFldCodablock(label.get());
    f->AddGeneralIntoEditField(1, nullptr);
    f->SetFieldName(name.c_str());
    f->Record().box = RECT{10, 20, 300, 200};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

std::string CbBlockText(plat::HGLOBAL block) {
  std::string out;
  if (!block) return out;
  out = static_cast<const char*>(plat::GlobalLock(block));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return out;
}

void CbFill(CFldCodablock& f) {
  tagLABEL_CODABLOCK& c = f.Codablock();
  c.flags = kCbDbDataIsText;
  c.displayFlags = kCbInverse;
  c.dataSource = '#';
  c.databaseNumber = 2;
  Store(c.dbFieldName, u"Description");
  Store(c.textFileName, u"notes.txt");
  c.paragraphsToSkip = 1;
  c.paragraphsToInclude = 3;
  c.limitLineChars = 1;
  c.maxLineChars = 40;
  c.ignoreFormat = 1;
  c.moduleWidth = 3;
  c.rowHeight = 55;
  c.printAsBitmap = 1;
  c.structured = 1;
  c.columns = 12;
  c.ignoreLineBreaks = 0;
  c.separator = 7;
  c.gs1 = 1;
  f.SetContent(u"LOT 4711\r\nEXP \"2027\"");
}

void CbExpectSame(const tagLABEL_CODABLOCK& a, const tagLABEL_CODABLOCK& b, bool binary) {
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.dataSource, b.dataSource);
  EXPECT_EQ(a.databaseNumber, b.databaseNumber);
  EXPECT_EQ(std::u16string(View(a.dbFieldName)), std::u16string(View(b.dbFieldName)));
  EXPECT_EQ(std::u16string(View(a.textFileName)), std::u16string(View(b.textFileName)));
  EXPECT_EQ(std::u16string(View(a.sourceNames)), std::u16string(View(b.sourceNames)));
  EXPECT_EQ(a.paragraphsToSkip, b.paragraphsToSkip);
  EXPECT_EQ(a.paragraphsToInclude, b.paragraphsToInclude);
  EXPECT_EQ(a.limitLineChars, b.limitLineChars);
  EXPECT_EQ(a.maxLineChars, b.maxLineChars);
  EXPECT_EQ(a.ignoreFormat, b.ignoreFormat);
  EXPECT_EQ(a.moduleWidth, b.moduleWidth);
  EXPECT_EQ(a.rowHeight, b.rowHeight);
  EXPECT_EQ(a.printAsBitmap, b.printAsBitmap);
  EXPECT_EQ(a.structured, b.structured);
  EXPECT_EQ(a.columns, b.columns);
  EXPECT_EQ(a.ignoreLineBreaks, b.ignoreLineBreaks);
  EXPECT_EQ(a.separator, b.separator);
  EXPECT_EQ(a.gs1, b.gs1);
  if (binary) {
    EXPECT_EQ(a.displayFlags, b.displayFlags);
    EXPECT_EQ(a.reserved, b.reserved);
  }
}

// A label bound to the recording driver at 8 dots per millimetre that keeps the pictures
// the fields send.
struct CbPrintLabel : labeltest::BoundLabel {
  CbPrintLabel() {
    Install("TXT.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"TXT", nullptr), 1);
    label->Record().width = 1000;
    label->Record().height = 600;
    RegisterCodablockFieldType();
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_pBitBlt) {
        pictures.push_back(plat::gdi::ImageFromBitmap(FromPrnWord<std::remove_pointer_t<HBITMAP>>(args[2])));
        return PrnWord(1);
      }
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::NativeCodablock) return PrnWord(native);
      if (call.code == PRNIO_pBarCode) {
        barcodes.push_back(FromPrnWord<const char>(args[7]));
        return PrnWord(accept);
      }
      return std::nullopt;
    });
    sink().ClearLog();
  }
  std::vector<QImage> pictures;
  int native = 0;  // the printer draws Codablock F itself
  int accept = 1;  // the printer takes the symbol it is sent
  std::vector<std::string> barcodes;
};

}  // namespace

// A new field: a square of a quarter of the smaller label side (the width part at most 200).
TEST(CodablockField, NewFieldBoxAndDefaults) {
  struct Case {
    int width, height, side;
  } cases[] = {{400, 600, 100}, {1000, 600, 150}, {2000, 1600, 200}};
  for (const Case& c : cases) {
    CbStoreLabel fx;
    fx.label->Record().width = std::uint16_t(c.width);
    fx.label->Record().height = std::uint16_t(c.height);
    CFldCodablock f(fx.label.get());
    EXPECT_EQ(f.Record().box.right, c.side) << c.width;
    EXPECT_EQ(f.Record().box.bottom, c.side) << c.width;
  }
  CbStoreLabel fx;
  CFldCodablock* f = fx.Add(u"X");
  const tagLABEL_CODABLOCK& c = f->Codablock();
  EXPECT_EQ(c.moduleWidth, 4);
  EXPECT_EQ(c.rowHeight, 40);
  EXPECT_EQ(c.columns, 10);
  EXPECT_EQ(c.separator, 5);
  EXPECT_EQ(c.ignoreLineBreaks, 1);
  EXPECT_EQ(c.printAsBitmap, 1);
  EXPECT_EQ(f->IsPrinterEmbedded(), 0);
  EXPECT_EQ(f->GetFieldTypeID(), 13);
  char16_t name[kFieldNameChars] = {};
  f->AddAutomaticFieldName(name);
  EXPECT_EQ(std::u16string(name), u"Codablk_Fld001");
  f->SetFieldName(u"Codablk_Fld001");
  f->AddAutomaticFieldName(name);
  EXPECT_EQ(std::u16string(name), u"Codablk_Fld002");
  // inverse only while printed as a bitmap
  f->Codablock().printAsBitmap = 0;
  f->SetInverseBar(1);
  EXPECT_EQ(f->IsInverseBar(), 0);
  EXPECT_EQ(f->IsPrinterEmbedded(), 1);
  f->Codablock().printAsBitmap = 1;
  f->SetInverseBar(1);
  EXPECT_EQ(f->IsInverseBar(), 1);
  EXPECT_EQ(f->CheckValidDataType('%'), 0);
  EXPECT_EQ(f->CheckValidDataType('$'), 1);
}

TEST(CodablockField, PropertyTextLinesAndReadBack) {
  CbStoreLabel fx;
  CFldCodablock* f = fx.Add(u"Block");
  CbFill(*f);
  const std::string text = CbBlockText(f->GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(text.rfind("FIELD(CODABLOCKF)", 0), 0u) << text;
  const char* ordered[] = {"PRINTASBITMAP=1",
                           "MODULEWIDTH=3",
                           "ROWHEIGHT=55",
                           "STRUCTUREDDATAFILE=1",
                           "SYMBOLSPERROW=12",
                           "IGNORELINEBREAKS=0",
                           "ROWSEPTHICKNESS=7",
                           "EANUCC=1",
                           "HIBCDATA=0",
                           "CONTENT=",
                           "TEXTFILENAME=\"notes.txt\"",
                           "NOPARAGRAPHSTOSKIP=1",
                           "NOPARAGRAPHSINCLUDE=3",
                           "LIMITLINECHARS=1",
                           "MAXLINECHARACTERS=40",
                           "IGNOREFORMAT=1",
                           "DBDATAISDATA=1",
                           "DBFIELDNAME=\"Description\""};
  std::size_t at = 0;
  for (const char* line : ordered) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << text;
    at = found;
  }
  CFldCodablock back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  CbExpectSame(back.Codablock(), f->Codablock(), false);
  EXPECT_EQ(back.Content(), f->Content());
  EXPECT_EQ(CbBlockText(back.GetFieldDescriptionToText(nullptr)), text);

  // fixed text: no database lines
  f->Codablock().dataSource = ' ';
  const std::string fixed = CbBlockText(f->GetFieldDescriptionToText(nullptr));
  for (const char* absent : {"DBDATAISDATA=", "DBFIELDNAME="})
    EXPECT_EQ(fixed.find(absent), std::string::npos) << fixed;

  // through the label's field blocks
  const std::string all = CbBlockText(fx.label->LabelFieldsToString(0, 1));
  CbStoreLabel other;
  other.label->StringToLabelFields(all.c_str());
  auto* g = dynamic_cast<CFldCodablock*>(other.label->FindFieldFromName(u"Block"));
  ASSERT_NE(g, nullptr) << all;
  EXPECT_EQ(g->Content(), u"LOT 4711\r\nEXP \"2027\"");
}

TEST(CodablockField, BinaryLabelFileRoundTrip) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    CbStoreLabel fx;
    CFldCodablock* a = fx.Add(u"Block");
    CbFill(*a);
    a->Codablock().reserved = 0x01020304;
    Store(a->Codablock().dbFieldName, u"AVeryLongDatabaseColumnNameOfMoreThan25");
    a->SetContent(u"Caf\u00E9 4711\r\nsecond");
    CFldCodablock* b = fx.Add(u"Joined");
    b->Codablock().dataSource = '"';
    Store(b->Codablock().sourceNames, u"Lot+Date");
    b->SetContent(u"L1\r\nD1");
    b->Record().prePrinted = 1;
    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "cb.lab" : "cb.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);
    CbStoreLabel back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    auto* a2 = dynamic_cast<CFldCodablock*>(back.label->FindFieldFromName(u"Block"));
    auto* b2 = dynamic_cast<CFldCodablock*>(back.label->FindFieldFromName(u"Joined"));
    ASSERT_TRUE(a2 && b2);
    CbExpectSame(a2->Codablock(), a->Codablock(), true);
    CbExpectSame(b2->Codablock(), b->Codablock(), true);
    EXPECT_EQ(a2->Content(), u"Caf\u00E9 4711\r\nsecond");
    // (its text is composed again from its sources when the label refreshes)
    EXPECT_EQ(b2->Record().prePrinted, 1);
  }
}

// The type part's head around the multi-line set-up, byte by byte, and read back.
TEST(CodablockField, TypePartHeadBytesAndBack) {
  CbStoreLabel fx;
  CFldCodablock* f = fx.Add(u"Block");
  CbFill(*f);
  barcodetest::HeadValues v;
  v.databaseNumber = 2;  // as filled
  v.skip = 1;
  tagLABEL_CODABLOCK& c = f->Codablock();
  c.flags = v.flags;
  c.contentLength = v.length;
  c.dbSetup = v.option;
  c.moduleWidth = v.moduleWidth;
  c.rowHeight = v.moduleHeight;
  c.reserved = v.spare;
  c.maxLineChars = v.maxLineChars;
  f->Record().backSide = 1;
  f->Record().headNumber = v.colour;
  std::uint8_t part[fieldfile::kTypePartBytes] = {};
  f->CopyUFieldIntoFileFormat(nullptr, part, 1);
  barcodetest::ExpectHeadBytes(part, v);
  barcodetest::ExpectHeadReadsBack<CFldCodablock>(fx.label.get(), part);
}

TEST(CodablockField, SqliteLabelFileKeepsTheField) {
  labeltest::SetupFolder setup({{0, u"DrvZpl"}});
  setup.ws.sqliteLabelFiles = 1;
  ASSERT_TRUE(setup.opened);
  const std::filesystem::path file = setup.tmp / "cb.lbld";
  tagLABEL_CODABLOCK saved{};
  {
    labeltest::BoundLabel bound(&setup.ws, &setup.setup);
    RegisterCodablockFieldType();
    CLabel& label = *bound.label;
    label.Record().width = 800;
    label.Record().height = 600;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);
    auto* f = new CFldCodablock(&label);
    f->SetFieldName(u"Block");
    CbFill(*f);
    saved = f->Codablock();
    label.AddFieldEx(f, 0, 0);
    ASSERT_EQ(label.SQLite_MainSaveLabelFile(plat::WideFromPath(file).c_str()), 1);
  }
  labeltest::BoundLabel bound(&setup.ws, &setup.setup);
  RegisterCodablockFieldType();
  ASSERT_EQ(bound.label->SQLite_MainOpenLabelFile(plat::WideFromPath(file).c_str()), 1);
  auto* f = dynamic_cast<CFldCodablock*>(bound.label->FindFieldFromName(u"Block"));
  ASSERT_NE(f, nullptr);
  CbExpectSame(f->Codablock(), saved, false);
  EXPECT_EQ(f->Content(), u"LOT 4711\r\nEXP \"2027\"");
}

// Printed as a bitmap: the picture's rows, read across the middle of each row at 2 dots per
// module, equal libzint's Codablock F of the same data and columns; the field's box follows
// the symbol. With print as bitmap off nothing is sent.
TEST(CodablockField, PrintedPictureEqualsLibzint) {
  CbPrintLabel fx;
  auto* f = new CFldCodablock(fx.label.get());
  f->AddGeneralIntoEditField(1, nullptr);
  f->Codablock().moduleWidth = 2;
  f->Codablock().columns = 6;
  f->SetContent(u"CODABLOCK F FIELD PRINT");
  f->Record().box = RECT{100, 100, 200, 200};
  fx.label->AddFieldEx(f, 0, 0);
  ASSERT_TRUE(f->UpdateFieldSizeAfterRefresh());
  testsupport::ZintOptions o;
  o.symbology = BARCODE_CODABLOCKF;
  o.option2 = 11;
  const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, "CODABLOCK F FIELD PRINT");
  ASSERT_TRUE(z.Ok()) << z.error;
  const int rows = int(z.rows.size());
  const int width = 2 * (11 * 6 + 57);
  const int rowDots = 32, sepDots = 4;  // 4.0 and 0.5 mm at 8 dots per millimetre
  const RECT& box = f->Record().box;
  EXPECT_EQ(box.right - box.left, width * 10 / 8 + (width * 10 % 8 >= 4 ? 1 : 0));
  RECT printer{box.left * 8 / 10, box.top * 8 / 10, box.right * 8 / 10, box.bottom * 8 / 10};
  ASSERT_EQ(f->Print(nullptr, &printer, 0), 1);
  ASSERT_EQ(fx.pictures.size(), 1u);
  const QImage& p = fx.pictures[0];
  ASSERT_GE(p.width(), width);
  ASSERT_GE(p.height(), rows * rowDots + (rows + 1) * sepDots);
  for (int r = 0; r < rows; ++r) {
    const int y = sepDots + r * (rowDots + sepDots) + rowDots / 2;
    std::vector<bool> modules;
    for (int m = 0; m < width / 2; ++m) modules.push_back(qGray(p.pixel(2 * m + 1, y)) < 128);
    EXPECT_EQ(modules, z.rows[std::size_t(r)]) << "row " << r;
  }
  // separators: full width at the top, between the start and stop patterns between rows
  EXPECT_LT(qGray(p.pixel(1, 1)), 128);
  EXPECT_LT(qGray(p.pixel(2 * 11 + 1, sepDots + rowDots + 1)), 128);

  // Print as bitmap off: sent as bar type 13 to a printer that draws Codablock F itself
  // (printer function 181), whose refusal fails the label; a picture still for one that
  // does not.
  f->Codablock().printAsBitmap = 0;
  ASSERT_EQ(f->Print(nullptr, &printer, 0), 1);
  EXPECT_EQ(fx.pictures.size(), 2u);
  fx.native = 1;
  ASSERT_EQ(f->Print(nullptr, &printer, 0), 1);
  EXPECT_EQ(fx.pictures.size(), 2u);
  ASSERT_EQ(fx.barcodes.size(), 1u);
  EXPECT_EQ(fx.barcodes[0], "CODABLOCK F FIELD PRINT");
  fx.accept = 0;
  EXPECT_EQ(f->Print(nullptr, &printer, 0), 0) << "a refused symbol fails the label";
  EXPECT_EQ(fx.pictures.size(), 2u);
  EXPECT_EQ(f->IsPrinterEmbedded(), 1);
}

// Drawn on the view: ink inside the field's box only; content without a symbol (a character
// outside the code page) draws the hatched box instead.
TEST(CodablockField, DrawnInsideItsBox) {
  CbPrintLabel fx;
  auto* f = new CFldCodablock(fx.label.get());
  f->AddGeneralIntoEditField(1, nullptr);
  f->Codablock().moduleWidth = 2;
  f->SetContent(u"VIEW 1234");
  f->Record().box = RECT{20, 20, 30, 30};
  fx.label->AddFieldEx(f, 0, 0);
  ASSERT_TRUE(f->UpdateFieldSizeAfterRefresh());
  const RECT box = f->Record().box;
  testsupport::DcImage image(box.right + 40, box.bottom + 40);
  ASSERT_EQ(f->Draw(image.dc(), 0), 1);
  const testsupport::GreyImage g = image.Grey();
  EXPECT_GT(image.DarkIn(g, box.left, box.top, box.right, box.bottom), 0);
  EXPECT_EQ(image.DarkIn(g, box.right + 1, 0, box.right + 40, box.bottom + 40), 0);
  EXPECT_EQ(image.DarkIn(g, 0, box.bottom + 1, box.right + 40, box.bottom + 40), 0);
  EXPECT_EQ(f->DrawCodablock(image.dc()), 1);
  f->SetContent(u"\u4E00");
  EXPECT_FALSE(f->UpdateFieldSizeAfterRefresh());
  EXPECT_EQ(f->DrawCodablock(image.dc()), 0);
}

// Copies keep the record and their own content block; the clipboard form carries both.
TEST(CodablockField, ClonesAndClipboard) {
  CbStoreLabel fx;
  CFldCodablock* f = fx.Add(u"Block");
  CbFill(*f);
  CField* clone = f->CloneField(fx.label.get());
  auto* c = dynamic_cast<CFldCodablock*>(clone);
  ASSERT_NE(c, nullptr);
  CbExpectSame(c->Codablock(), f->Codablock(), true);
  f->SetContent(u"changed");
  EXPECT_EQ(c->Content(), u"LOT 4711\r\nEXP \"2027\"");
  delete clone;
  f->SetContent(u"ABC");
  char16_t text[301] = {};
  int variable = -1;
  f->SetContent(u"A\r\nB");
  f->CopyToOther(0, text, 301, nullptr, &variable);
  EXPECT_EQ(std::u16string(text), u"AB");
  EXPECT_EQ(variable, 0);
  EXPECT_EQ(f->MatchFieldNameAsSource(u"bLoCk"), 1);
}

// The clipboard object pasted into a new field gives the same content and record, and that
// field's own object carries the same long data and type part.
TEST(CodablockField, ClipboardObjectPastedBack) {
  CbStoreLabel fx;
  CFldCodablock* f = fx.Add(u"Block");
  CbFill(*f);
  auto objectBytes = [](CField& field) {
    plat::GlobalHolder object(field.MakeClipFieldObject(0));
    std::vector<std::uint8_t> out;
    if (!object.get()) return out;
    const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(object.get()));
    out.assign(bytes, bytes + plat::GlobalSize(object.get()));
    plat::GlobalUnlock(object.get());
    return out;
  };
  const std::vector<std::uint8_t> first = objectBytes(*f);
  ASSERT_GT(first.size(), fieldclip::kFixedBytes);
  CFldCodablock pasted(fx.label.get());
  pasted.PasteField(reinterpret_cast<const tagCLIP_FIELD*>(first.data()));
  EXPECT_EQ(pasted.Content(), u"LOT 4711\r\nEXP \"2027\"");
  CbExpectSame(pasted.Codablock(), f->Codablock(), true);
  EXPECT_EQ(pasted.Record().box.right, 300);
  EXPECT_EQ(std::u16string(pasted.FieldName()), u"");  // the name is the placed field's
  const std::vector<std::uint8_t> again = objectBytes(pasted);
  ASSERT_EQ(again.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + fieldclip::kHeadBytes, again.begin()));
  EXPECT_TRUE(std::equal(first.begin() + fieldclip::kFixedBytes, first.end(), again.begin() + fieldclip::kFixedBytes));
}

// A content copy and an edited copy each get a block of their own, free the block they
// replace and stay on their own label.
TEST(CodablockField, ContentAndEditedCopiesTakeACopyOfTheBlock) {
  CbStoreLabel fx, other;
  CFldCodablock* f = fx.Add(u"Block");
  CbFill(*f);
  const std::u16string content = f->Content();
  CFldCodablock to(other.label.get());
  ASSERT_EQ(to.CopyContentAndDataObjects(f), 1);
  CbExpectSame(to.Codablock(), f->Codablock(), true);
  EXPECT_EQ(to.Content(), content);
  EXPECT_NE(to.Record().dataObject, f->Record().dataObject);
  EXPECT_EQ(to.GetLabel(), other.label.get());
  EXPECT_EQ(std::u16string(to.FieldName()), u"Block");
  // filled again (a multi-up cell on the next label), the copy frees the block it replaces
  const plat::HGLOBAL first = to.Record().dataObject;
  ASSERT_EQ(to.CopyContentAndDataObjects(f), 1);
  EXPECT_FALSE(plat::GlobalIsLive(first));
  EXPECT_EQ(to.Content(), content);

  CFldCodablock edited(other.label.get());
  edited.SetContent(u"old");
  const plat::HGLOBAL old = edited.Record().dataObject;
  ASSERT_TRUE(plat::GlobalIsLive(old));
  edited.CopyModifiedField(f);
  EXPECT_FALSE(plat::GlobalIsLive(old));
  CbExpectSame(edited.Codablock(), f->Codablock(), true);
  EXPECT_EQ(edited.Content(), content);
  EXPECT_NE(edited.Record().dataObject, f->Record().dataObject);
  EXPECT_EQ(edited.GetLabel(), other.label.get());

  f->SetContent(u"changed");
  EXPECT_EQ(to.Content(), content);
  EXPECT_EQ(edited.Content(), content);
}

// HIBC data: the variable parts of the record are prompted; the last answer recomposes the
// content (with its check character) and resizes the field. The binary file keeps the mask.
TEST(CodablockField, HibcPartsRecomposeTheContent) {
  CbStoreLabel fx;
  CFldCodablock* f = fx.Add(u"Hibc");
  f->Codablock().flags |= kCbHibcData;
  f->SetContent(u"+A123BJC5D6E71/$$3230101LOT14");
  plat::HGLOBAL block = plat::GlobalFromText(f->Content());
  fx.label->Hibc().HIBC_CreateHIBCStruct(&f->HibcRecord(), 0x20, hibc::kLicForm, block);
  plat::GlobalFree(block);
  ASSERT_EQ(f->IsVariableField(), 1);
  char16_t name[101] = {}, content[301] = {}, format[301] = {};
  ASSERT_EQ(f->GetVariableFieldData(0, name, content, format, nullptr), 1);
  EXPECT_EQ(std::u16string(name), u"Lot");
  EXPECT_EQ(std::u16string(content), u"LOT1");
  f->Record().box = RECT{10, 20, 11, 21};
  f->PutVariableFieldData(0, 1, u"LOT99");
  std::u16string expected;
  fx.label->Hibc().ComposeHIBCStringFromStruct(f->HibcRecord(), expected, hibc::kLicForm, hibc::kConcatenated, f);
  EXPECT_EQ(f->Content().substr(0, 28), u"+A123BJC5D6E71/$$3230101LOT9");
  EXPECT_EQ(f->Content(), expected);
  SIZE size{};
  ASSERT_TRUE(f->MeasureText(f->Content(), &size));
  EXPECT_EQ(f->Record().box.right - f->Record().box.left, size.cx);
  EXPECT_EQ(f->Record().box.bottom - f->Record().box.top, size.cy);
  tagHIBC_Struct out{};
  EXPECT_EQ(f->HIBC_RetriveHIBCStruct(&out), 1);
  EXPECT_EQ(out.lic.variableMask, 0x20);

  testsupport::TempFolder dir;
  const std::u16string path = plat::WideFromPath(dir / "hibc.lbl");
  ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), 0), 0);
  CbStoreLabel back;
  int u = -1;
  ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
  auto* g = dynamic_cast<CFldCodablock*>(back.label->FindFieldFromName(u"Hibc"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->HibcRecord().lic.variableMask, 0x20);
  EXPECT_EQ(g->IsVariableField(), 1);
}

namespace {

// Answers every column with one value, or fails with a code.
struct CbColumnValue : IDatabaseValues {
  CbColumnValue(CLabel& l, std::u16string v, int code = 0) : label(l), value(std::move(v)), answer(code) {
    label.DbValues().SetSource(this);
  }
  ~CbColumnValue() override { label.DbValues().SetSource(nullptr); }
  int RequestDataFromDBserver(CLabel&, int, const char16_t*, std::u16string& out) override {
    out = value;
    return answer;
  }
  void DisplayDatabaseError(CLabel&, void*, int, int code, const char16_t*) override { shown = code; }
  CLabel& label;
  std::u16string value;
  int answer = 0, shown = 0;
};

}  // namespace

// Content from a database column (its text, or the text file it names), other fields and the
// patched preview; the box follows the symbol. Empty and failed values keep the old content
// and fail.
TEST(CodablockField, DataSources) {
  testsupport::TempFolder folder;
  folder.Write("notes.txt", "FROM THE\r\nFILE");
  CWorkspace ws;
  ws.SetMainDataDir(plat::WideFromPath(folder.path()).c_str());
  struct Case {
    std::u16string value;
    bool isText;
    std::u16string content, fileName;
  } cases[] = {
      {u"ONE TWO THREE", true, u"ONE TWO THREE", u""},
      {u"notes", false, u"FROM THE\r\nFILE\r\n", u"notes"},
  };
  for (const Case& c : cases) {
    CbStoreLabel fx(&ws);
    CbColumnValue db(*fx.label, c.value);
    CFldCodablock* f = fx.Add(u"Block");
    f->Codablock().dataSource = '#';
    Store(f->Codablock().dbFieldName, u"Body");
    f->Codablock().flags = c.isText ? kCbDbDataIsText : 0;
    ASSERT_EQ(f->RefreshField(nullptr), 1);
    EXPECT_EQ(f->Content(), c.content);
    EXPECT_EQ(std::u16string(View(f->Codablock().textFileName)), c.fileName);
    SIZE size{};
    ASSERT_TRUE(f->MeasureText(f->Content(), &size));
    EXPECT_EQ(f->Record().box.right - f->Record().box.left, size.cx);
  }
  CbStoreLabel fx;
  CFldCodablock* f = fx.Add(u"Block");
  f->Codablock().dataSource = '#';
  f->Codablock().flags = kCbDbDataIsText;
  f->SetContent(u"OLD");
  {
    CbColumnValue empty(*fx.label, u"");
    EXPECT_EQ(f->RefreshField(nullptr), 0);
    EXPECT_EQ(f->Content(), u"OLD");
  }
  {
    CbColumnValue failing(*fx.label, u"X", -3);
    EXPECT_EQ(f->RefreshField(nullptr), 0);
    EXPECT_EQ(failing.shown, -3);
    EXPECT_TRUE(f->IsDatabaseError());
    EXPECT_EQ(f->Content(), u"OLD");
  }
  fx.Text(u"Lot", u"")->content = u"L-17";
  CFldCodablock* joined = fx.Add(u"Joined");
  joined->Codablock().dataSource = '"';
  Store(joined->Codablock().sourceNames, u"Lot");
  ASSERT_EQ(joined->RefreshField(nullptr), 1);
  EXPECT_EQ(joined->Content(), u"L-17");
  EXPECT_EQ(joined->Codablock().contentLength, 4);

  ASSERT_EQ(joined->PatchFieldWithData(u"PATCHED"), 1);
  EXPECT_EQ(joined->Content(), u"PATCHED");
  EXPECT_EQ(std::u16string(joined->FieldName()), u"Joined");
  EXPECT_EQ(joined->GetFieldDataType(), '"');
}
