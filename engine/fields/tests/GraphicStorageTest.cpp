// The stored forms of the graphic field: the property text (hex digits, and the block
// reference only inside the process), the SQLite label file, the older binary label file
// and its record, and the clipboard form. The picture read back is checked against
// ImageMagick's reading of the file it came from.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/util/FixedText.h"
#include "engine/fields/tests/GraphicTestBase.h"
#include "engine/label/tests/FaceAgreement.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/PropText.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "platform/ByteOrder.h"

using namespace graphictest;
using fixedtext::Store;
using fixedtext::View;

namespace {

std::string GraphicText(CFldGraphic& f) {
  plat::HGLOBAL block = f.GetFieldDescriptionToText(nullptr);
  std::string out = block ? static_cast<const char*>(plat::GlobalLock(block)) : "";
  if (block) {
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
  }
  return out;
}

std::string ValueOf(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("  " + key + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size() + 3;
  return text.substr(from, text.find("\r\n", from) - from);
}

// The pixels of monochrome device rows given as hex digits, bit 0 dark.
Rows RowsFromHex(const std::string& hex, int width, int height, int rowBytes) {
  Rows out;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const std::size_t byte = std::size_t(y * rowBytes + x / 8);
      const int value = std::stoi(hex.substr(byte * 2, 2), nullptr, 16);
      row += (value >> (7 - x % 8)) & 1 ? '.' : '#';
    }
    out.push_back(row);
  }
  return out;
}

// A graphic with every member set, its picture the monochrome fixture.
CFldGraphic* Filled(GraphicPrinter& p, const Picture& picture) {
  CFldGraphic* f = p.Add(u"Logo", RECT{40, 60, 340, 260});
  EXPECT_TRUE(f->LoadNewBitmap(Wide(picture.mono), 0, 0, 1));
  GraphicMembers& g = f->Graphic();
  Store(g.imageName, u"mono.bmp");
  g.flags = kGrInverse | kGrMirror;
  g.ditherOption = kGrMatrix10x10;
  g.brightness = 30;
  g.usePlaceholder = 1;
  g.dataSource = '#';
  g.databaseNumber = 2;
  Store(g.dbFieldName, u"PictureFile");
  return f;
}

void ExpectSameMembers(const GraphicMembers& a, const GraphicMembers& b) {
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.dataSource, b.dataSource);
  EXPECT_EQ(a.databaseNumber, b.databaseNumber);
  EXPECT_EQ(View(a.imageName), View(b.imageName));
  EXPECT_EQ(View(a.dbFieldName), View(b.dbFieldName));
  EXPECT_EQ(a.ditherOption, b.ditherOption);
  EXPECT_EQ(a.brightness, b.brightness);
  EXPECT_EQ(a.usePlaceholder, b.usePlaceholder);
  EXPECT_EQ(a.description.bmWidth, b.description.bmWidth);
  EXPECT_EQ(a.description.bmHeight, b.description.bmHeight);
  EXPECT_EQ(a.description.bmWidthBytes, b.description.bmWidthBytes);
}

}  // namespace

TEST(GraphicText, LinesInOrderWithThePictureAsHexDigits) {
  Picture picture;
  GraphicPrinter p;
  CFldGraphic* f = Filled(p, picture);
  f->Set_ConvertBinaryToHexFlag(1);
  const std::string text = GraphicText(*f);
  EXPECT_EQ(text.rfind("FIELD(GRAPHIC)", 0), 0u) << text;
  EXPECT_EQ(ValueOf(text, "DATASOURCE"), "DATABASE") << "a database above 1 is written as data source 4";
  EXPECT_EQ(ValueOf(text, "IMAGENAME"), "\"mono.bmp\"");
  EXPECT_EQ(ValueOf(text, "DITHEROPTION"), "10x10");
  EXPECT_EQ(ValueOf(text, "BMWIDTH"), "24");
  EXPECT_EQ(ValueOf(text, "BMHEIGHT"), "16");
  EXPECT_EQ(ValueOf(text, "WIDTHBYTES"), "4");
  EXPECT_EQ(ValueOf(text, "DBFIELDNAME"), "\"PictureFile\"");
  EXPECT_EQ(ValueOf(text, "DBTYPE"), "INTERNAL");
  const char* order[] = {"DATASOURCE=", "IMAGENAME=", "DITHEROPTION=", "BRIGHTNESS=", "USEPLACEHOLDER=", "BMWIDTH=",
                         "BMHEIGHT=",   "WIDTHBYTES=", "PLANES=",      "BITSPERPIXEL=", "BITS=",        "INVERSE=",
                         "MIRROR=",     "COLORINDEX=", "DBFIELDNAME=", "DBTYPE="};
  std::size_t last = 0;
  for (const char* key : order) {
    const std::size_t at = text.find(key, last);
    ASSERT_NE(at, std::string::npos) << key << "\n" << text;
    last = at;
  }
  // the hex digits are the picture's rows as ImageMagick reads the file
  const std::string hex = ValueOf(text, "BITS");
  EXPECT_EQ(hex.size(), 2u * 4 * 16);
  EXPECT_EQ(RowsFromHex(hex, 24, 16, 4), picture.Reference(""));

  CFldGraphic back(p.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  ExpectSameMembers(back.Graphic(), f->Graphic());
  EXPECT_EQ(back.Graphic().dataSource, '#') << "the picture source reads DATABASE as 3; the number tells";
  EXPECT_EQ(RowsOf(back.Picture()), picture.Reference(""));
  back.Set_ConvertBinaryToHexFlag(1);
  EXPECT_EQ(GraphicText(back), text) << "written again the same";

  // without BITS: no picture
  std::string bare = text;
  bare.erase(bare.find("  BITS="), bare.find("\r\n", bare.find("  BITS=")) + 2 - bare.find("  BITS="));
  CFldGraphic none(p.label.get());
  ASSERT_EQ(none.SetFieldDescriptionFromText(bare.c_str()), 1);
  EXPECT_EQ(none.Picture(), nullptr);
}

// The properties by id through the field's property face answer as the text's lines of a
// field read from that text; the picture's description is not set through the face, the
// bits are not a property of it.
TEST(GraphicFace, PropertiesByIdAreTheTextsLines) {
  Picture picture;
  GraphicPrinter p;
  CFldGraphic* f = Filled(p, picture);
  const std::pair<int, int> set[] = {{graphicprop::kGpInverse, 1}, {graphicprop::kGpMirror, 1},
                                     {graphicprop::kGpBrightness, -40}, {graphicprop::kGpUsePlaceholder, 1}};
  for (const auto& [id, value] : set) {
    proptext::PropValue v;
    v.number = value;
    EXPECT_EQ(f->SetProperty(id, v), 1) << id;
  }
  EXPECT_EQ(f->Graphic().flags & (kGrInverse | kGrMirror), kGrInverse | kGrMirror);
  proptext::PropValue width;
  width.number = 99;
  EXPECT_EQ(f->SetProperty(graphicprop::kGpWidth, width), 0);
  EXPECT_EQ(f->GetProperty(graphicprop::kGpWidth, width), 1);
  EXPECT_EQ(width.number, 24) << "the picture's own width";
  EXPECT_EQ(f->GetProperty(graphicprop::kGpBits, width), 0);
  f->Set_ConvertBinaryToHexFlag(1);
  const std::string text = GraphicText(*f);
  EXPECT_EQ(ValueOf(text, "BRIGHTNESS"), "-40");
  CFldGraphic back(p.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  facetest::ExpectSameProperties(back, *f, graphicprop::kGpDataSource, graphicprop::kGpMirror);
}

TEST(GraphicText, BlockReferenceOnlyFromTextOfThisProcess) {
  Picture picture;
  for (int sameProcess : {1, 0}) {
    SCOPED_TRACE(sameProcess ? "same process" : "from outside");
    GraphicPrinter p;
    CFldGraphic* f = Filled(p, picture);
    f->Set_ConvertBinaryToHexFlag(0);
    const std::string text = GraphicText(*f);
    const std::string reference = ValueOf(text, "BITS");
    ASSERT_EQ(reference.rfind("<Bitmap,64,", 0), 0u) << reference;
    GraphicPrinter q;
    q.label->StringToLabelFields(text.c_str(), sameProcess);
    auto* read = dynamic_cast<CFldGraphic*>(q.label->FindFieldFromName(u"Logo"));
    ASSERT_TRUE(read);
    if (sameProcess) {
      EXPECT_EQ(RowsOf(read->Picture()), picture.Reference(""));
      EXPECT_EQ(proptext::TakeBlockReference(reference, proptext::TextSource::kSameProcess, nullptr, nullptr),
                nullptr)
          << "the reader freed the block";
    } else {
      EXPECT_EQ(read->Picture(), nullptr);
      // the block is still the writer's to free
      plat::HGLOBAL left =
          proptext::TakeBlockReference(reference, proptext::TextSource::kSameProcess, nullptr, nullptr);
      EXPECT_NE(left, nullptr);
      plat::GlobalFree(left);
    }
  }
}

TEST(GraphicFiles, SqliteLabelFileKeepsThePicture) {
  Picture picture;
  labeltest::SetupFolder setup({{0, u"GRF"}});
  setup.ws.sqliteLabelFiles = 1;
  ASSERT_TRUE(setup.opened);
  const std::filesystem::path file = setup.tmp / "graphic.lbld";
  GraphicMembers saved;
  {
    GraphicPrinter p(&setup.setup, &setup.ws);
    std::char_traits<char16_t>::copy(p.label->Record().printerName, u"GRF", 4);
    p.label->Record().printerNumber = 0;
    CFldGraphic* f = Filled(p, picture);
    saved = f->Graphic();
    ASSERT_EQ(p.label->SQLite_MainSaveLabelFile(Wide(file).c_str()), 1);
  }
  GraphicPrinter p(&setup.setup, &setup.ws);
  ASSERT_EQ(p.label->SQLite_MainOpenLabelFile(Wide(file).c_str()), 1);
  auto* f = dynamic_cast<CFldGraphic*>(p.label->FindFieldFromName(u"Logo"));
  ASSERT_TRUE(f);
  ExpectSameMembers(f->Graphic(), saved);
  EXPECT_EQ(f->Record().box.right, 340);
  EXPECT_EQ(RowsOf(f->Picture()), picture.Reference(""));
}

TEST(GraphicFiles, BinaryLabelFileKeepsThePictureAndBothBoxesOfAFreeAngle) {
  Picture picture;
  testsupport::TempFolder dir;
  const std::filesystem::path file = dir / "graphic.lblu";
  GraphicMembers saved;
  RECT turnedBox{};
  {
    GraphicPrinter p;
    CFldGraphic* f = Filled(p, picture);
    f->Graphic().flags = kGrInverse;  // mirror is not in the binary record's flags
    RECT box = f->Record().box;
    f->RotateOneDegreeTextOrBitmap(30, &box);
    f->Record().box = box;
    turnedBox = box;
    saved = f->Graphic();
    ASSERT_TRUE(f->TurnedPicture());
    ASSERT_EQ(p.label->FileIO().SaveLabelToFile(Wide(file).c_str(), 1), 0);
  }
  GraphicPrinter p;
  int unicode = -1;
  ASSERT_EQ(p.label->FileIO().OpenLabel(Wide(file).c_str(), unicode, nullptr, 1), 1);
  auto* f = dynamic_cast<CFldGraphic*>(p.label->GetFieldAt(0));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->FreeAngle(), 30);
  EXPECT_EQ(View(f->Graphic().imageName), u"mono.bmp");
  EXPECT_EQ(View(f->Graphic().dbFieldName), u"PictureFile");
  EXPECT_EQ(f->Graphic().databaseNumber, 2);
  EXPECT_EQ(f->Graphic().flags, kGrInverse);
  EXPECT_EQ(f->Graphic().brightness, 30);
  EXPECT_EQ(RowsOf(f->Picture()), picture.Reference(""));
  EXPECT_TRUE(f->TurnedPicture());
  const RECT& o = f->Graphic().originalBox;
  EXPECT_EQ((std::array<LONG, 4>{o.left, o.top, o.right, o.bottom}), (std::array<LONG, 4>{40, 60, 340, 260}))
      << "the unturned box comes back";
  const RECT& b = f->Record().box;
  EXPECT_EQ((std::array<LONG, 4>{b.left, b.top, b.right, b.bottom}),
            (std::array<LONG, 4>{turnedBox.left, turnedBox.top, turnedBox.right, turnedBox.bottom}));
}

TEST(GraphicFiles, RecordRowsRepackedAndOlderLayout) {
  GraphicPrinter p;
  // a 1-bit picture 9 wide and 3 high stored with 4 bytes a row: rows of 2 bytes in memory
  tagFIELD_FILE form{};
  std::uint8_t* part = form.entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
  plat::PutLe16(part + 19, 9);
  plat::PutLe16(part + 21, 3);
  plat::PutLe16(part + 23, 4);
  part[25] = 1;
  part[26] = 1;
  plat::PutLe16(part + 31, '#');
  std::memcpy(part + 33, "pic.bmp", 7);
  std::memcpy(part + 93, "0123456789", 10);
  std::memcpy(part + 107, "ABCDE", 5);
  part[122] = 0x04 | 0x01;
  part[123] = kGrMatrix6x6;
  part[125] = 1;
  const std::uint8_t rows[12] = {0x7F, 0xFF, 0xAA, 0xAA, 0xFF, 0x7F, 0xBB, 0xBB, 0x00, 0x7F, 0xCC, 0xCC};
  form.data = rows;
  form.dataLength = sizeof rows;
  CFldGraphic f(p.label.get());
  f.InitializeUFieldFromFileFormat(&form, 0, sizeof rows, 1);
  EXPECT_EQ(f.Graphic().description.bmWidthBytes, 2);
  EXPECT_EQ(RowsOf(f.Picture()), (Rows{"#........", "........#", "#########"}));
  EXPECT_EQ(View(f.Graphic().dbFieldName), u"0123456789ABCDE");
  EXPECT_EQ(View(f.Graphic().imageName), u"pic.bmp");
  EXPECT_EQ(f.Graphic().flags, kGrInverse);
  EXPECT_EQ(f.Record().prePrinted, 1);
  EXPECT_EQ(f.Graphic().ditherOption, kGrMatrix6x6);

  // too few bytes for what the record claims: no picture
  CFldGraphic short1(p.label.get());
  form.dataLength = 11;
  short1.InitializeUFieldFromFileFormat(&form, 0, 11, 1);
  EXPECT_EQ(short1.Picture(), nullptr);

  // an older record: palette byte 2
  part[104] = 2;
  CFldGraphic older(p.label.get());
  form.dataLength = sizeof rows;
  older.InitializeUFieldFromFileFormat(&form, 0, sizeof rows, 1);
  EXPECT_EQ(older.Graphic().dataSource, ' ');
  EXPECT_EQ(View(older.Graphic().imageName), u"");
  EXPECT_EQ(View(older.Graphic().dbFieldName), u"");
  EXPECT_EQ(older.Graphic().flags, 0);
  EXPECT_EQ(older.Graphic().ditherOption, 0);
  EXPECT_EQ(older.Graphic().usePlaceholder, 1) << "kept";
}

TEST(GraphicClip, PictureAndMembersTravel) {
  Picture picture;
  GraphicPrinter p;
  CFldGraphic* f = Filled(p, picture);
  plat::HGLOBAL object = f->MakeClipFieldObject(0);
  ASSERT_TRUE(object);
  EXPECT_EQ(plat::GlobalSize(object), fieldclip::kFixedBytes + 64 + kGraphicClipBlockBytes);
  const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(object));
  fieldclip::Head head;
  ASSERT_TRUE(fieldclip::ReadHead(bytes, plat::GlobalSize(object), &head));
  EXPECT_EQ(head.fieldType, std::uint32_t(kFieldGraphic));
  EXPECT_EQ(head.longDataLength, 64u);
  EXPECT_EQ(head.typePartLength, kGraphicClipBlockBytes);
  const std::uint8_t* block = bytes + fieldclip::kFixedBytes + 64;
  EXPECT_EQ(block[0], kGrInverse | kGrMirror);
  EXPECT_EQ(block[1], '#');
  EXPECT_EQ(plat::Le32(block + 12), 24u) << "width";
  EXPECT_EQ(plat::Le16(block + 32), u'm') << "image name";
  EXPECT_EQ(plat::Le16(block + 568), u'P') << "database field name";
  EXPECT_EQ(block[1181], 30) << "brightness";
  CFldGraphic pasted(p.label.get());
  pasted.PasteField(reinterpret_cast<const tagCLIP_FIELD*>(bytes));
  plat::GlobalUnlock(object);
  plat::GlobalFree(object);
  ExpectSameMembers(pasted.Graphic(), f->Graphic());
  EXPECT_EQ(RowsOf(pasted.Picture()), picture.Reference(""));
  EXPECT_TRUE(pasted.ScreenBitmap());
  EXPECT_EQ(std::u16string(pasted.FieldName()), u"") << "another field bears the name";
}
