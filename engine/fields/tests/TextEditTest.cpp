// A text field on the clipboard and new data poked into it.
#include <gtest/gtest.h>

#include "engine/core/util/FixedText.h"
#include "engine/fields/tests/TextFieldTestBase.h"

using fixedtext::Store;
using fixedtext::View;
using texttest::TextLabel;

namespace {

// Pastes the clipboard object of `from` into a new field of `into`.
CFldText* Paste(CFldText* from, CLabel* into) {
  plat::HGLOBAL object = from->MakeClipFieldObject(0);
  EXPECT_TRUE(object);
  if (!object) return nullptr;
  // The field is built for `into` but not added to it, so the caller must delete it or hand it to
  // AddFieldEx.
  auto* pasted = new CFldText(into);
  // The pointer from GlobalLock holds only until the unlock, so the field is filled before the
  // block is unlocked and freed.
  pasted->PasteField(static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(object)));
  plat::GlobalUnlock(object);
  plat::GlobalFree(object);
  return pasted;
}

}  // namespace

TEST(TextClipboard, PastedWithItsLongTextsAndWithoutATakenName) {
  TextLabel fx;
  CFldText* a = fx.Add(u"Lot", std::u16string(120, u'7'));
  a->Text().dataSource = '#';
  Store(a->Text().dataName, u"ArticleNumberColumn");
  Store(a->Text().formattingRule, u"Money");
  Store(a->Text().format, std::u16string(80, u'^'));
  a->Text().alignment = 2;
  a->Record().box = RECT{11, 22, 333, 44};

  // This label already holds a field called "Lot", so the copy comes back with an empty name while
  // its texts, alignment and box are kept.
  CFldText* same = Paste(a, fx.label.get());
  ASSERT_TRUE(same);
  EXPECT_EQ(std::u16string(same->FieldName()), u"") << "the label has a field of that name";
  EXPECT_EQ(std::u16string(View(same->Text().content)), std::u16string(120, u'7'));
  EXPECT_EQ(std::u16string(View(same->Text().format)), std::u16string(80, u'^'));
  EXPECT_EQ(std::u16string(View(same->Text().dataName)), u"ArticleNumberColumn");
  EXPECT_EQ(std::u16string(View(same->Text().formattingRule)), u"Money");
  EXPECT_EQ(same->Text().alignment, 2);
  EXPECT_EQ(same->Record().box.right, 333);
  delete same;

  TextLabel other;
  CFldText* there = Paste(a, other.label.get());
  ASSERT_TRUE(there);
  EXPECT_EQ(std::u16string(there->FieldName()), u"Lot") << "a name no field has stays";
  // Unlike `same`, this copy is added to its label and not deleted here.
  other.label->AddFieldEx(there, 0, 0);
  EXPECT_EQ(CField::HasFieldChanged(a, there), 0) << "the copy is the same field";
}

TEST(TextClipboard, PastedTurnedTextGetsItsTurnedBitmap) {
  TextLabel fx;
  CFldText* a = fx.Add(u"Turned", u"LOT 4711");
  Store(a->Text().ttFontName, u"Liberation Sans");
  a->SetFreeAngle(30);
  TextLabel other;
  CFldText* pasted = Paste(a, other.label.get());
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->FreeAngle(), 30);
  // Nothing has drawn or printed the pasted field, so its bitmap has to come from the paste or
  // from this request.
  EXPECT_NE(pasted->FieldGetRotateObject(), nullptr);
  delete pasted;
}

TEST(TextPoke, NewDataSizesTheBoxByAlignment) {
  TextLabel fx;
  CFldText* left = fx.Add(u"Left", u"A");
  Store(left->Text().ttFontName, u"Liberation Sans");
  CFldText* centred = fx.Add(u"Centred", u"A");
  Store(centred->Text().ttFontName, u"Liberation Sans");
  centred->Text().alignment = 1;
  // Measured before either poke. Both fields use the same font, which lets this one height serve
  // for the centred field too.
  const SIZE longer = left->MeasureText(u"MUCH LONGER TEXT");
  ASSERT_GT(longer.cx, 0);
  ASSERT_EQ(left->PokeFieldWithNewData(u"MUCH LONGER TEXT"), 1);
  EXPECT_EQ(std::u16string(View(left->Text().content)), u"MUCH LONGER TEXT");
  EXPECT_EQ(left->Record().box.right - left->Record().box.left, longer.cx) << "the box follows the text";
  EXPECT_EQ(left->Record().box.bottom - left->Record().box.top, longer.cy);
  ASSERT_EQ(centred->PokeFieldWithNewData(u"MUCH LONGER TEXT"), 1);
  // TextLabel::Add gives the box the edges 100 and 400, so 300 is the width from before the poke;
  // only the height follows the new text.
  EXPECT_EQ(centred->Record().box.right - centred->Record().box.left, 300) << "an aligned box keeps its length";
  EXPECT_EQ(centred->Record().box.bottom - centred->Record().box.top, longer.cy);
}
