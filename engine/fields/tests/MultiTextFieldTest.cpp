// The multi-line text field: its record, defaults, kinds, copies and clipboard form.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/memory/GlobalMem.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

struct MtLabel : labeltest::LabelFixture {
  explicit MtLabel(int width = 1000, int height = 500) : labeltest::LabelFixture(width, height) {
    RegisterMultiLineTextFieldType();
  }
};

}  // namespace

TEST(MultiTextRecord, OffsetsOfTheSettingsRecord) {
  struct Case {
    std::size_t offset, expected;
  };
  const Case cases[] = {
      {offsetof(tagLABEL_MULTITEXT, printerFontName), 4}, {offsetof(tagLABEL_MULTITEXT, contentLength), 204},
      {offsetof(tagLABEL_MULTITEXT, dataSource), 208},     {offsetof(tagLABEL_MULTITEXT, reservedWord), 212},
      {offsetof(tagLABEL_MULTITEXT, lineDistance), 216},   {offsetof(tagLABEL_MULTITEXT, alignment), 218},
      {offsetof(tagLABEL_MULTITEXT, style), 220},          {offsetof(tagLABEL_MULTITEXT, widthCode), 222},
      {offsetof(tagLABEL_MULTITEXT, fontId), 224},         {offsetof(tagLABEL_MULTITEXT, heightCode), 226},
      {offsetof(tagLABEL_MULTITEXT, spacingCode), 228},    {offsetof(tagLABEL_MULTITEXT, tabStops), 232},
      {offsetof(tagLABEL_MULTITEXT, databaseNumber), 236}, {offsetof(tagLABEL_MULTITEXT, dbFieldName), 238},
      {offsetof(tagLABEL_MULTITEXT, sourceNames), 758},    {offsetof(tagLABEL_MULTITEXT, textFileName), 1358},
      {offsetof(tagLABEL_MULTITEXT, ttFontName), 1878},    {offsetof(tagLABEL_MULTITEXT, paragraphsToSkip), 2078},
      {offsetof(tagLABEL_MULTITEXT, maxLineChars), 2082},  {offsetof(tagLABEL_MULTITEXT, ansiFlag), 2084},
      {offsetof(tagLABEL_MULTITEXT, reservedWord2), 2088}, {offsetof(tagLABEL_MULTITEXT, fontIdHigh), 2092},
      {offsetof(tagLABEL_MULTITEXT, reserved6), 2096},
  };
  for (const Case& c : cases) EXPECT_EQ(c.offset, c.expected);
}

TEST(MultiTextField, RegisteredAsTypeSevenWithItsBox) {
  MtLabel fx(1000, 500);
  CField* made = CLabel::GetNewFieldFromType(7, fx.label.get());
  ASSERT_NE(made, nullptr);
  auto* field = dynamic_cast<CFldMultiLineText*>(made);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetFieldTypeID(), 7);
  EXPECT_EQ(field->GetFieldListBitmapID(), 2);
  // min(200, 1000 / 4) by 500 / 4
  EXPECT_EQ(field->Record().box.right, 125);
  EXPECT_EQ(field->Record().box.bottom, 125);
  EXPECT_EQ(field->GetFieldDataType(), ' ');
  EXPECT_TRUE(field->IsFieldSelected());
  delete made;
  MtLabel narrow(600, 1200);
  CFldMultiLineText small(narrow.label.get());
  EXPECT_EQ(small.Record().box.right, 150) << "min(600 / 4, 1200 / 4)";
}

TEST(MultiTextField, EnumeratesSpaceQuoteHashDollar) {
  MtLabel fx;
  CFldMultiLineText field(fx.label.get());
  std::vector<int> seen;
  for (int i = field.EnumSupportedDataTypes(-1); i; i = field.EnumSupportedDataTypes(i)) seen.push_back(i);
  EXPECT_EQ(seen, (std::vector<int>{' ', '"', '#', '$'}));
  EXPECT_TRUE(field.CheckValidDataType('"'));
  EXPECT_FALSE(field.CheckValidDataType('!'));
  EXPECT_FALSE(field.CheckValidDataType('%'));
}

TEST(MultiTextField, LineCountOfTexts) {
  struct Case {
    const char16_t* text;
    int lines;
  };
  const Case cases[] = {{u"", 1}, {u"a", 1}, {u"a\r\nb", 2}, {u"a\r\nb\r\n", 2}, {u"a\r\nb\r\n\r", 2},
                        {u"a\n\nb", 3}, {u"a\r\nb\r\nx", 3}};
  for (const Case& c : cases) EXPECT_EQ(CFldMultiLineText::getNoLines(c.text), c.lines) << int(c.lines);
}

TEST(MultiTextField, CloneOfADatabaseFieldIsTemporary) {
  MtLabel fx;
  CFldMultiLineText field(fx.label.get());
  field.MultiText().dataSource = '#';
  field.SetContent(u"one\r\ntwo");
  std::unique_ptr<CField> clone(field.CloneField(fx.label.get()));
  auto* copy = dynamic_cast<CFldMultiLineText*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Content(), u"one\r\ntwo");
  EXPECT_NE(copy->Record().dataObject, field.Record().dataObject);
  EXPECT_TRUE(copy->MultiText().flags & kMtTempDatabase);
  EXPECT_FALSE(field.MultiText().flags & kMtTempDatabase);
  EXPECT_TRUE(copy->CheckIfDBflagSetForField());
}

TEST(MultiTextField, ModifiedCopyTakesTheOtherBlock) {
  MtLabel fx;
  CFldMultiLineText a(fx.label.get()), b(fx.label.get());
  b.SetContent(u"taken");
  b.MultiText().lineDistance = 40;
  a.CopyModifiedField(&b);
  EXPECT_EQ(a.Content(), u"taken");
  EXPECT_EQ(b.Record().dataObject, nullptr);
  EXPECT_EQ(a.MultiText().lineDistance, 40);
}

// A content copy filled again (a multi-up cell on the next label) frees the block it
// replaces and stays on its own label.
TEST(MultiTextField, RefilledContentCopyFreesTheBlockItReplaces) {
  MtLabel fx, other;
  CFldMultiLineText from(fx.label.get()), to(other.label.get());
  from.SetContent(u"first\r\nlabel");
  ASSERT_EQ(to.CopyContentAndDataObjects(&from), 1);
  const plat::HGLOBAL first = to.Record().dataObject;
  ASSERT_TRUE(plat::GlobalIsLive(first));
  EXPECT_NE(first, from.Record().dataObject);
  from.SetContent(u"second\r\nlabel");
  ASSERT_EQ(to.CopyContentAndDataObjects(&from), 1);
  EXPECT_FALSE(plat::GlobalIsLive(first));
  EXPECT_EQ(to.Content(), u"second\r\nlabel");
  EXPECT_TRUE(plat::GlobalIsLive(from.Record().dataObject));
  EXPECT_EQ(to.GetLabel(), other.label.get());
}

TEST(MultiTextField, DatabaseSetupRecordKeepsTheAnsiFlagOpposite) {
  MtLabel fx;
  CFldMultiLineText field(fx.label.get());
  tagMULTILINE_DB db{};
  db.databaseNumber = 2;
  Store(db.dbFieldName, u"Notes");
  db.flags = kMtDbDataIsText;
  db.maxLineChars = 40;
  db.ansiFlag = 0;
  field.SetDBData(&db);
  EXPECT_TRUE(field.MultiText().flags2 & kMt2Utf8File);
  tagMULTILINE_DB back{};
  field.GetDBData(&back);
  EXPECT_EQ(back.ansiFlag, 0u);
  EXPECT_EQ(std::u16string(View(back.dbFieldName)), u"Notes");
  EXPECT_EQ(back.maxLineChars, 40);
  db.ansiFlag = 1;
  field.SetDBData(&db);
  EXPECT_FALSE(field.MultiText().flags2 & kMt2Utf8File);
  field.GetDBData(&back);
  EXPECT_EQ(back.ansiFlag, 1u);
}

TEST(MultiTextField, ClipboardFormRoundTrip) {
  MtLabel fx;
  CFldMultiLineText field(fx.label.get());
  field.SetFieldName(u"Notes");
  field.SetContent(u"first\r\nsecond");
  field.MultiText().tabStops = 0x5;
  field.MultiText().paragraphsToSkip = 2;
  plat::HGLOBAL object = field.MakeClipFieldObject(0);
  ASSERT_NE(object, nullptr);
  CFldMultiLineText pasted(fx.label.get());
  pasted.PasteField(static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(object)));
  plat::GlobalUnlock(object);
  plat::GlobalFree(object);
  EXPECT_EQ(pasted.Content(), u"first\r\nsecond");
  EXPECT_EQ(pasted.MultiText().tabStops, 0x5u);
  EXPECT_EQ(pasted.MultiText().paragraphsToSkip, 2);
  EXPECT_EQ(std::u16string(pasted.FieldName()), u"Notes");
}

TEST(MultiTextField, AutomaticNamesSkipNamesInUse) {
  MtLabel fx;
  auto* first = new CFldMultiLineText(fx.label.get());
  char16_t name[kFieldNameChars] = {};
  first->AddAutomaticFieldName(name);
  EXPECT_EQ(std::u16string(name), u"MText_Fld001");
  first->SetFieldName(name);
  fx.label->AddFieldEx(first, 0, 0);
  auto* lower = new CFldMultiLineText(fx.label.get());
  lower->SetFieldName(u"mtext_fld002");  // compared case-sensitively
  fx.label->AddFieldEx(lower, 0, 0);
  CFldMultiLineText next(fx.label.get());
  next.AddAutomaticFieldName(name);
  EXPECT_EQ(std::u16string(name), u"MText_Fld002");
}
