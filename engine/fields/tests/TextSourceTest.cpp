// Where a text field's content comes from: formats over other fields' data, barcode
// command characters, itself as a source, database values and their failures, and what
// copies of a text field take from their original.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/fields/tests/TextFieldTestBase.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/LabelMembers.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

using fixedtext::Store;
using fixedtext::View;
using texttest::TextLabel;

// Sets a field's source mark, source name and format, refreshes or copies the field, and reads
// back the content and marks that result. A quote as source means another field found by name, # a
// database column and a blank the field's own content; the format then decides which characters
// are taken and how many. Database values come from a small record access defined here, which a
// test attaches to the label before the refresh. The copying tests use a second label to see which
// label a copy answers to and what moves over with it.
TEST(TextSources, ContentFromAFormat) {
  struct Case {
    const char16_t* format;
    const char16_t* source;
    int start;
    const char16_t* old;
    const char16_t* expected;
  };
  // Stars take source characters from the start position, counted from 1, so start 2 takes 23 from
  // 123. A caret keeps the old content's character at the same place: places 6 and 7 of XXXXXXY
  // give XY, and an old content too short for that gives 0. Stars beyond the end of the source add
  // nothing, and a backquote stands for a literal star.
  const Case cases[] = {
      {u"AB**-^^", u"123", 2, u"XXXXXXY", u"AB23-XY"},
      {u"AB**-^^", u"123", 2, u"XX", u"AB23-00"},
      {u"***", u"12", 0, u"", u"12"},
      {u"`*", u"9", 1, u"", u"*9"},
  };
  TextLabel fx;
  CFldText field(fx.label.get());
  for (const Case& c : cases) {
    char16_t content[kTextChars] = {};
    Store(content, c.old);
    field.MakeContentFromOther(content, c.format, c.source, c.start);
    EXPECT_EQ(std::u16string(content), c.expected) << std::u16string(c.format).size();
  }
}

TEST(TextSources, BarcodeCommandCharacters) {
  const std::u16string data = std::u16string(u"AB") + char16_t(171) + u"C" + char16_t(173) + u"D";
  // The last argument is the kind of the source field. From a barcode 171 is dropped while 173
  // stays, so six characters become five and the sixth star stays without effect.
  EXPECT_EQ(CFldSingleLineText::MergeFormat(u"******", data.c_str(), kFieldText, kFieldBarcode),
            std::u16string(u"ABC") + char16_t(173) + u"D");
  EXPECT_EQ(CFldSingleLineText::MergeFormat(u"******", data.c_str(), kFieldText, kFieldText), data)
      << "from a text field everything is kept";
  EXPECT_TRUE(CFldSingleLineText::CheckCode128CommandChar(171));
  EXPECT_FALSE(CFldSingleLineText::CheckCode128CommandChar(173));
  EXPECT_FALSE(CFldSingleLineText::CheckCode128CommandChar(180));
  EXPECT_TRUE(CFldSingleLineText::CheckCode128CommandChar(188));
}

TEST(TextSources, FromOtherFieldsAndNotFromItself) {
  TextLabel fx;
  CFldText* source = fx.Add(u"Lot", u"4711");
  CFldText* copy = fx.Add(u"Copy");
  copy->Text().dataSource = '"';
  Store(copy->Text().dataName, u"Lot");
  Store(copy->Text().format, u"L-****");
  ASSERT_EQ(copy->RefreshField(nullptr), 1);
  EXPECT_EQ(std::u16string(View(copy->Text().content)), u"L-4711");
  (void)source;

  CFldText* self = fx.Add(u"Self", u"keep");
  self->Text().dataSource = '"';
  // The name differs from the field's own in case, and the field must still recognise itself and
  // leave its content alone.
  Store(self->Text().dataName, u"self");
  EXPECT_EQ(self->CopyAutoTEXTInfoFromOtherField(u"self"), 0);
  self->RefreshField(nullptr);
  EXPECT_EQ(std::u16string(View(self->Text().content)), u"keep");
}

TEST(TextSources, Utf8ConversionOfTheMultiLineData) {
  // The literal is split before the d because a hex escape would otherwise take it as a further
  // digit. C5 81, C3 B3 and C5 BA are two-byte letters, so seven bytes become four characters. The
  // caller unlocks and frees the block.
  plat::HGLOBAL block = CMultiLineData::ConvertDataFromUTF_8ToUnicode("\xC5\x81\xC3\xB3""d\xC5\xBA", 0);
  ASSERT_TRUE(block);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(plat::GlobalLock(block))), u"Łódź");
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  EXPECT_EQ(CMultiLineData::ConvertDataFromUTF_8ToUnicode("", 0), nullptr);
}

namespace {
// The label's record access answering one value (or a failure) for every column.
struct DatabaseValues : IDatabaseValues {
  // The label keeps a pointer to this object until the destructor takes it out. An instance must
  // therefore be declared after its label, so that it is destroyed first.
  DatabaseValues(CLabel& l, std::u16string v, int r = 0) : label(l), value(std::move(v)), result(r) {
    label.DbValues().SetSource(this);
  }
  ~DatabaseValues() override { label.DbValues().SetSource(nullptr); }
  int RequestDataFromDBserver(CLabel&, int, const char16_t* column, std::u16string& out) override {
    asked = column;
    // The value is filled in even when the result reports a failure, so a test can show that the
    // field ignores it.
    out = value;
    return result;
  }
  void DisplayDatabaseError(CLabel&, void*, int, int code, const char16_t*) override { shown = code; }
  CLabel& label;
  std::u16string value;
  int result;
  std::u16string asked;
  int shown = 0;
};
}  // namespace

TEST(TextSources, DatabaseValuesTakeTheFormatsLength) {
  struct Case {
    const char16_t* format;
    const char16_t* value;
    const char16_t* expected;
  };
  // A format of carets sets the length: five pad 12 with three spaces and two cut 12345 to 12. An
  // empty format takes the value whole.
  for (const Case c : {Case{u"^^^^^", u"12", u"12   "}, Case{u"^^", u"12345", u"12"}, Case{u"", u"12345", u"12345"}}) {
    TextLabel fx;
    DatabaseValues db(*fx.label, c.value);
    CFldText* f = fx.Add(u"Db");
    f->Text().dataSource = '#';
    Store(f->Text().dataName, u"Col");
    Store(f->Text().format, c.format);
    f->RefreshField(nullptr);
    EXPECT_EQ(std::u16string(View(f->Text().content)), c.expected);
    EXPECT_EQ(db.asked, u"Col");
  }
}

TEST(TextSources, Utf8DatabaseValues) {
  TextLabel fx;
  DatabaseValues db(*fx.label, u"\u00C5\u0081\u00C3\u00B3d\u00C5\u00BA");  // the bytes of UTF-8 text
  CFldText* f = fx.Add(u"Db");
  f->Text().dataSource = '#';
  f->Text().styleFlags |= kStyUtf8Database;
  Store(f->Text().dataName, u"Col");
  f->RefreshField(nullptr);
  EXPECT_EQ(std::u16string(View(f->Text().content)), u"Łódź");
}

TEST(TextSources, AFailedDatabaseFetchFailsTheLabel) {
  TextLabel fx;
  DatabaseValues db(*fx.label, u"ignored", -3);
  CFldText* f = fx.Add(u"Db", u"previous record");
  f->Text().dataSource = '#';
  Store(f->Text().dataName, u"Col");
  f->RefreshField(nullptr);
  EXPECT_EQ(std::u16string(View(f->Text().content)), u"previous record") << "kept, not printed";
  RECT rect = f->Record().box;
  EXPECT_EQ(f->Print(nullptr, &rect, 0), 0);
  EXPECT_EQ(f->IsDatabaseError(), 1);
  EXPECT_EQ(db.shown, -3) << "the database error is shown";
}

TEST(TextSources, WithoutARecordAccessADatabaseFieldFails) {
  TextLabel fx;
  CFldText* f = fx.Add(u"Db", u"previous record");
  f->Text().dataSource = '#';
  Store(f->Text().dataName, u"Col");
  RECT rect = f->Record().box;
  // No record access is attached and no refresh comes first, so printing itself has to notice the
  // failure and return 0.
  EXPECT_EQ(f->Print(nullptr, &rect, 0), 0);
  EXPECT_GE(fx.hosts.Count('A', 36), 1) << "the host shows the error";
}

TEST(TextSources, PatchPreviewShowsTheTextThroughTheDependants) {
  TextLabel fx;
  CFldText* f = fx.Add(u"Src", u"old");
  CFldText* copy = fx.Add(u"Copy", u"");
  copy->Text().dataSource = '"';
  Store(copy->Text().dataName, u"Src");
  // The text is put in for a refresh of the label and the source settings are put back afterwards,
  // while the contents it produced stay.
  EXPECT_EQ(f->PatchFieldWithData(u"PREVIEW"), 1);
  EXPECT_EQ(std::u16string(View(f->Text().content)), u"PREVIEW");
  EXPECT_EQ(std::u16string(View(copy->Text().content)), u"PREVIEW") << "the label was refreshed";
  EXPECT_EQ(f->Text().dataSource, ' ') << "the source is restored";
  EXPECT_EQ(std::u16string(View(f->Text().dataName)), u"");
  EXPECT_EQ(fx.label->DbValues().PatchText(), u"");
}

TEST(TextSources, TrackTextTakesTheFirstPart) {
  TextLabel fx;
  CFldText* f = fx.Add(u"Track", u"old");
  f->Text().layoutFlags |= kLayTrackText;
  Store(fx.label->Data().file.printerTrackText, u"LOT 4711|second|third");
  f->RefreshField(nullptr);
  EXPECT_EQ(std::u16string(View(f->Text().content)), u"LOT 4711");
  CFldText* plain = fx.Add(u"Plain", u"stays");
  plain->RefreshField(nullptr);
  EXPECT_EQ(std::u16string(View(plain->Text().content)), u"stays");
}

TEST(TextSources, ACopyBelongsToItsNewLabel) {
  TextLabel first, second;
  CFldText* f = first.Add(u"T", u"x");
  CField* copy = f->CopyFieldWithoutObjects(second.label.get());
  ASSERT_NE(copy, nullptr);
  second.label->AddFieldEx(copy, 0, 0);
  // The count is set on the second label alone, so reading 7 shows that the copy asks its new
  // label and not the one it was copied from.
  second.label->Data().printState.printedCount = 7;
  EXPECT_EQ(copy->GetCurrentAutofieldIndex(), 7);
}

TEST(TextSources, ContentCopiesMarkDatabaseAndChangingSources) {
  TextLabel fx, other;
  CFldText* db = fx.Add(u"Db", u"x");
  db->Text().dataSource = kDataDatabase;
  CFldText to(other.label.get());
  ASSERT_EQ(to.CopyContentAndDataObjects(db), 1);
  EXPECT_EQ(to.GetLabel(), other.label.get()) << "a content copy stays on its own label";
  EXPECT_EQ(std::u16string(to.FieldName()), u"Db");
  EXPECT_EQ(std::u16string(to.GetFieldContent()), u"x");
  EXPECT_TRUE(to.CheckIfDBflagSetForField());
  EXPECT_EQ(to.GetFieldDataType(), kDataDatabase);

  struct Case {
    const char16_t* source;
    char copied;  // the copy's data source
  };
  fx.Add(u"Lot", u"4711");
  // Lot exists on the label, so the copy keeps its link to another field. NoSuchField does not,
  // and the copy becomes a field filled by the operator.
  const Case cases[] = {{u"Lot", kDataOtherFields}, {u"NoSuchField", kDataOperator}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.source).size());
    CFldText* from = fx.Add(u"From", u"");
    from->Text().dataSource = kDataOtherFields;
    Store(from->Text().dataName, c.source);
    CFldText copy(fx.label.get());
    ASSERT_EQ(copy.CopyContentAndDataObjects(from), 1);
    EXPECT_EQ(copy.GetFieldDataType(), c.copied);
    EXPECT_FALSE(copy.CheckIfDBflagSetForField());
  }

  // the turned picture moves over to the copy
  HBITMAP turned = CreateBitmap(4, 4, 1, 1, nullptr);
  db->FieldSetRotateObject(turned);
  CFldText taker(fx.label.get());
  ASSERT_EQ(taker.CopyContentAndDataObjects(db), 1);
  EXPECT_EQ(db->FieldGetRotateObject(), nullptr);
  EXPECT_EQ(taker.FieldGetRotateObject(), turned);
  // filled again, or given an edited copy, the field lets its own turned picture go
  for (bool edited : {false, true}) {
    SCOPED_TRACE(edited);
    // The first pass has already released the picture taken over from db, so the second needs a
    // new one. It is created before the handles are counted, which leaves exactly one handle to
    // disappear in either pass.
    if (edited) taker.FieldSetRotateObject(CreateBitmap(4, 4, 1, 1, nullptr));
    const std::size_t live = plat::gdi::LiveHandleCount();
    if (edited)
      taker.CopyModifiedField(&to);
    else
      ASSERT_EQ(taker.CopyContentAndDataObjects(&to), 1);
    EXPECT_EQ(taker.FieldGetRotateObject(), nullptr);
    EXPECT_EQ(plat::gdi::LiveHandleCount(), live - 1);
  }
  EXPECT_EQ(taker.CopyContentAndDataObjects(&taker), 0) << "never from itself";
}

TEST(TextSources, ClonesAndEditedCopiesOfBothTextKinds) {
  TextLabel fx, other;
  CFldText* plain = fx.Add(u"Plain", u"abc");
  auto* counter = new CFldAutonumText(fx.label.get());
  counter->SetFieldName(u"Count");
  counter->SetFieldContent(u"0010", u"^^^^");
  fx.label->AddFieldEx(counter, 0, 0);
  std::unique_ptr<CField> clone(plain->CloneField(fx.label.get()));
  auto* c = dynamic_cast<CFldText*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::u16string(c->GetFieldContent()), u"abc");
  // Cloned for the second label, unlike the plain field above, so that the class and the new label
  // are checked together. The clones are not added to a label and stay with their unique_ptr.
  std::unique_ptr<CField> counted(counter->CloneField(other.label.get()));
  auto* cc = dynamic_cast<CFldAutonumText*>(counted.get());
  ASSERT_NE(cc, nullptr) << "a clone is of the field's own class";
  EXPECT_EQ(cc->GetLabel(), other.label.get());
  EXPECT_EQ(std::u16string(View(cc->Text().format)), u"^^^^");

  CFldText edited(other.label.get());
  edited.CopyModifiedField(plain);
  EXPECT_EQ(edited.GetLabel(), other.label.get()) << "an edited copy stays with its own label";
  EXPECT_EQ(std::u16string(edited.GetFieldContent()), u"abc");
  EXPECT_EQ(std::u16string(edited.FieldName()), u"Plain");
}
