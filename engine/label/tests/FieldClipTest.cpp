// The clipboard object of a field, change detection and the names of pasted fields.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/util/WideText.h"
#include "engine/label/FieldClip.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"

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
