// The clipboard object of a field, change detection and the names of pasted fields.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/util/WideText.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/LabelUndoSite.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using labeltest::LabelFixture;

namespace {

// A text field whose type part is its content as UTF-16 units, as the field classes
// append theirs to the block the base hands them.
class ClipTextField : public testsupport::TestTextField {
 public:
  using TestTextField::TestTextField;
  plat::HGLOBAL FieldMakeClipFieldObject(int, long* size) override {
    if (size) *size = 0;
    return nullptr;
  }
  plat::HGLOBAL FieldMakeClipFieldData(long* size, plat::HGLOBAL block) override {
    if (failData) {
      plat::GlobalFree(block);
      return nullptr;
    }
    std::size_t old = plat::GlobalSize(block);
    plat::HGLOBAL grown = plat::GlobalReAlloc(block, old + 2 * content.size(), plat::GMEM_MOVEABLE);
    auto* bytes = static_cast<std::uint8_t*>(plat::GlobalLock(grown));
    for (std::size_t i = 0; i < content.size(); ++i) plat::PutLe16(bytes + old + 2 * i, content[i]);
    plat::GlobalUnlock(grown);
    *size = static_cast<long>(2 * content.size());
    return grown;
  }
  bool failData = false;
};

ClipTextField* Add(LabelFixture& f, const std::u16string& name, const std::u16string& content) {
  auto* field = new ClipTextField(f.label.get(), name, u"", content);
  f.label->AddFieldEx(field, 0, 0);
  return field;
}

}  // namespace

TEST(FieldClip, ObjectCarriesHeadRecordAndTypePartLittleEndian) {
  LabelFixture f;
  auto* field = Add(f, u"Name\u00e9", u"abc");
  field->Record().box = RECT{-3, 20, 300, 40};
  field->Record().rotation = static_cast<std::int16_t>(0x80B4);
  field->Record().colorMarker = 0xA5;
  field->Record().foreColor = 0x112233;
  ovn::CopyStringW(field->Record().comment, u"note", kFieldCommentChars);
  plat::GlobalHolder object(field->MakeClipFieldObject(0));
  ASSERT_NE(object.get(), nullptr);
  const auto* b = static_cast<const std::uint8_t*>(plat::GlobalLock(object.get()));
  ASSERT_EQ(plat::GlobalSize(object.get()), 732u + 6u);
  EXPECT_EQ(plat::Le32(b), 1u);      // field type
  EXPECT_EQ(plat::Le32(b + 4), 0u);  // no long data
  EXPECT_EQ(plat::Le32(b + 8), 6u);  // three UTF-16 units
  const std::uint8_t* r = b + 12;
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(plat::Le16(r + 2), u'N');
  EXPECT_EQ(plat::Le16(r + 2 + 8), 0xE9);
  EXPECT_EQ(plat::Le16(r + 404), u'n');
  EXPECT_EQ(static_cast<std::int32_t>(plat::Le32(r + 612)), -3);
  EXPECT_EQ(plat::Le32(r + 624), 40u);
  EXPECT_EQ(plat::Le16(r + 628), 1);
  EXPECT_EQ(plat::Le16(r + 630), 0x80B4);
  EXPECT_EQ(r[710], 0xA5);
  EXPECT_EQ(plat::Le32(r + 712), 0x112233u);
  EXPECT_EQ(plat::Le16(b + 732), u'a');

  tagFIELD back{};
  fieldclip::ReadRecord(back, r);
  EXPECT_EQ(std::u16string(back.name), u"Name\u00e9");
  EXPECT_EQ(std::u16string(back.comment), u"note");
  EXPECT_EQ(back.box.left, -3);
  EXPECT_EQ(back.rotation, static_cast<std::int16_t>(0x80B4));
  EXPECT_EQ(back.foreColor, 0x112233u);
  plat::GlobalUnlock(object.get());

  // A head whose parts run past the block is refused.
  std::uint8_t head[732] = {};
  fieldclip::WriteHead(head, {1, 0xFFFFFFF0u, 100});
  fieldclip::Head h;
  EXPECT_FALSE(fieldclip::ReadHead(head, sizeof head, &h));
  EXPECT_FALSE(fieldclip::ReadHead(head, 100, &h));

  field->failData = true;
  EXPECT_EQ(field->MakeClipFieldObject(0), nullptr);
}

TEST(FieldClip, AnIndependentReaderFindsEveryMemberAtItsOffset) {
  LabelFixture f;
  auto* field = Add(f, u"Nm", u"\u0102");
  tagFIELD& r = field->Record();
  r.skipDisplay = 2;
  ovn::CopyStringW(r.driverId, u"Drv", kFieldIdChars);
  ovn::CopyStringW(r.comment, u"Cm", kFieldCommentChars);
  r.printDisabled = 3;
  r.locked = 4;
  r.prePrinted = 5;
  r.backSide = 6;
  r.box = RECT{-7, 8, 90000, 10};
  r.rotation = -300;
  r.fontNameFlags = 11;
  plat::HGLOBAL data = plat::GlobalFromBytes("XYZ", 3);
  r.dataObject = data;
  r.hiliteActive = 12;
  r.savedBkMode = -13;
  r.savedBkColor = 0x0E0F10;
  r.savedTextColor = 0x111213;
  r.headNumber = 20;
  r.headNumberBK = 21;
  r.colorMarker = 0xA5;
  r.foreColor = 0x161718;
  r.backColor = 0x191A1B;
  plat::HGLOBAL object = field->MakeClipFieldObject(0);
  const std::uint32_t token = plat::GlobalToken(data);
  r.dataObject = nullptr;
  plat::GlobalFree(data);
  ASSERT_NE(object, nullptr);
  const auto* b = static_cast<const char*>(plat::GlobalLock(object));
  std::string bytes(b, plat::GlobalSize(object));
  plat::GlobalUnlock(object);
  plat::GlobalFree(object);

  testsupport::TempFolder dir;
  auto file = dir.Write("clip.bin", bytes);
  int status = -1;
  std::string got = testsupport::RunCommand(
      "/usr/bin/python3 " + OVN_TEST_SOURCE_DIR + "/field_clip_reader.py " + testsupport::ShellQuote(file.string()),
      &status);
  ASSERT_EQ(status, 0) << got;
  EXPECT_EQ(got,
            "head 1 3 2\n"
            "valid 1 at 0\nskip_display 2 at 1\nprint_disabled 3 at 606\nlocked 4 at 607\n"
            "pre_printed 5 at 608\nback_side 6 at 609\n"
            "name Nm at 2\ndriver_id Drv at 202\ncomment Cm at 404\n"
            "box -7 8 90000 10 at 612\n"
            "field_type 1 at 628\nrotation -300 at 630\nfont_name_flags 11 at 632\n"
            "data_object " +
                std::to_string(token) +
                " at 636\nrotated_bitmap 0 at 640\n"
                "hilite_active 12 at 692\nsaved_bk_mode -13 at 696\nsaved_bk_color 921360 at 700\n"
                "saved_text_color 1118739 at 704\nhead_number 20 at 708\nhead_number_bk 21 at 709\n"
                "color_marker 165 at 710\nfore_color 1447704 at 712\nback_color 1645083 at 716\n"
                "long 58595a\npart 0201\n");
}

TEST(FieldClip, ChangedAfterAMoveOrAnEditNotForACopy) {
  LabelFixture f;
  auto* a = Add(f, u"A", u"same");
  a->Record().box = RECT{10, 10, 50, 30};
  auto* copy = Add(f, u"A", u"same");
  copy->Record().box = a->Record().box;
  EXPECT_EQ(CField::HasFieldChanged(a, copy), 0);
  copy->Record().box.left += 1;
  copy->Record().box.right += 1;
  EXPECT_EQ(CField::HasFieldChanged(a, copy), 1);
  copy->Record().box = a->Record().box;
  copy->content = u"other";
  EXPECT_EQ(CField::HasFieldChanged(a, copy), 1);
  copy->content = u"same";

  // Data objects: the bytes count, not which block holds them.
  const char bytes[] = "payload";
  a->Record().dataObject = plat::GlobalFromBytes(bytes, sizeof bytes);
  copy->Record().dataObject = plat::GlobalFromBytes(bytes, sizeof bytes);
  EXPECT_EQ(CField::HasFieldChanged(a, copy), 0);
  static_cast<char*>(plat::GlobalLock(copy->Record().dataObject))[0] = 'P';
  plat::GlobalUnlock(copy->Record().dataObject);
  EXPECT_EQ(CField::HasFieldChanged(a, copy), 1);
  plat::GlobalFree(a->Record().dataObject);
  plat::GlobalFree(copy->Record().dataObject);
  a->Record().dataObject = copy->Record().dataObject = nullptr;

  copy->failData = true;
  EXPECT_EQ(CField::HasFieldChanged(a, copy), -1);
}

TEST(FieldClip, PastedNamesAvoidTheLabelsNames) {
  LabelFixture f;
  Add(f, u"$$7", u"");
  Add(f, u"Lot", u"");
  auto* pasted = Add(f, u"Mine", u"");
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"$$7", u"$$8"}, {u"lot", u""}, {u"Mine", u"Mine"}, {u"Free", u"Free"}, {u"", u""}, {u"$$x", u"$$x"},
  };
  for (const Case& c : cases) {
    char16_t name[kFieldNameChars];
    ovn::CopyStringW(name, c.in, kFieldNameChars);
    pasted->ClearFieldNameIfAlreadyExists(name);
    EXPECT_EQ(std::u16string(name), c.out);
  }
}

TEST(FieldClip, UndoSnapshotIsTheClipboardObject) {
  LabelFixture f;
  auto* field = Add(f, u"U", u"xy");
  field->Record().box = RECT{1, 2, 3, 4};
  CLabelUndoSite site(f.label.get());
  plat::GlobalHolder snapshot(site.SnapshotField(field));
  ASSERT_NE(snapshot.get(), nullptr);
  const auto* b = static_cast<const std::uint8_t*>(plat::GlobalLock(snapshot.get()));
  ASSERT_EQ(plat::GlobalSize(snapshot.get()), 732u + 4u);
  EXPECT_EQ(plat::Le32(b), 1u);
  EXPECT_EQ(plat::Le32(b + 8), 4u);
  EXPECT_EQ(plat::Le32(b + 12 + 624), 4u);  // box bottom in the common record
  plat::GlobalUnlock(snapshot.get());
}
