// A linear barcode field through the label file's field operations (saved and opened as a
// whole label) and its copies.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "engine/barcodefields/BarFile.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/tests/TestBarField.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/util/FixedText.h"
#include "testsupport/TempFolder.h"

using namespace bartypes;
using barcodetest::TestBar;

namespace {

// Every time: other tests of this program register the real classes for these types.
void RegisterBars() {
  RegisterFieldType(kFieldBarcode, [](CLabel* label) -> CField* { return new TestBar(label); });
  RegisterFieldType(kFieldAutonumBarcode, [](CLabel* label) -> CField* { return new TestBar(label, true); });
}

TestBar* AddBar(labeltest::LabelFixture& fx, const char16_t* name, bool counter) {
  RegisterBars();
  auto* f = new TestBar(fx.label.get(), counter);
  f->SetFieldName(name);
  f->Record().box = RECT{10, 20, 313, 222};
  fx.label->AddFieldEx(f, 0, 0);
  return f;
}

TestBar* Find(CLabel& label, const std::u16string& name) {
  for (int i = 0; i < label.GetNoFields(); ++i)
    if (auto* f = dynamic_cast<TestBar*>(label.GetFieldAt(i)); f && name == f->FieldName()) return f;
  return nullptr;
}

}  // namespace

TEST(Fld1DBarFile, SavedAndOpenedWithTheLabel) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    labeltest::LabelFixture fx;
    TestBar* a = AddBar(fx, u"LongBar", false);
    a->SetBarType(kCode128);
    const std::u16string content(60, u'7');
    ASSERT_EQ(a->SetFieldContent(content.c_str(), u""), 1);
    a->Bar().dataSource = '#';
    ASSERT_EQ(a->SetDatabaseFieldName(u"ArticleNumberColumn"), 1);
    a->Bar().databaseNumber = 2;
    TestBar* b = AddBar(fx, u"Short", false);
    b->SetBarType(kEan13);
    ASSERT_EQ(b->SetFieldContent(u"400638133393", u""), 1);
    TestBar* c = AddBar(fx, u"Count", true);
    c->SetBarType(kCode39);
    ASSERT_EQ(c->SetFieldContent(u"A0010", u"A^^^^"), 1);
    c->Bar().step = -70000;
    c->Bar().groupSize = 3;

    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "bars.lab" : "bars.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);

    labeltest::LabelFixture back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    TestBar* a2 = Find(*back.label, u"LongBar");
    TestBar* b2 = Find(*back.label, u"Short");
    TestBar* c2 = Find(*back.label, u"Count");
    ASSERT_TRUE(a2 && b2 && c2);
    EXPECT_EQ(std::u16string(a2->GetFieldContent()), content) << "whole from the long data";
    char16_t name[kBarTextChars] = {};
    a2->GetDatabaseFieldName(name);
    EXPECT_EQ(std::u16string(name), u"ArticleNumberColumn");
    EXPECT_EQ(a2->GetDatabaseNumber(), 2);
    EXPECT_EQ(a2->GetBarType(), kCode128);
    EXPECT_EQ(a2->Record().box.right, 313);
    EXPECT_EQ(std::u16string(b2->GetFieldContent()), u"400638133393");
    EXPECT_EQ(b2->Record().fieldType, kFieldBarcode);
    EXPECT_EQ(c2->Record().fieldType, kFieldAutonumBarcode);
    EXPECT_EQ(c2->Bar().step, -70000) << "beyond 16 bits, through the long data";
    EXPECT_EQ(c2->Bar().groupSize, 3);
    EXPECT_EQ(std::u16string(c2->Bar().format), u"A^^^^");
  }
}

TEST(Fld1DBarFile, LongDataGoesAfterTheRecordsWithItsSizeInTheEntry) {
  labeltest::LabelFixture fx;
  TestBar* a = AddBar(fx, u"L", false);
  ASSERT_EQ(a->SetFieldContent(std::u16string(60, u'1').c_str(), u""), 1);
  std::uint8_t table[2 * fieldfile::kEntryBytes] = {};
  std::uint8_t* entry = table + fieldfile::kEntryBytes;
  a->CopyUFieldIntoFileFormat(nullptr, entry + 12, 0);
  EXPECT_EQ(plat::Le32(entry + 12 + barfile::kBarLongHeader), barfile::kLongDataMagic);
  CLabelFileBuffer file;
  long at = 500;
  ASSERT_EQ(a->SaveInFile_LongData_DbName_OtherFieldNames(&file, table, 1, &at), 1);
  const std::uint32_t size = plat::Le32(entry + 6);
  EXPECT_GT(size, 60u);
  EXPECT_EQ(at, 500 + long(size));
  EXPECT_EQ(file.Bytes().size(), 500 + std::size_t(size));
  EXPECT_NE(file.Bytes().find(std::string(60, '1'), 500), std::string::npos);

  // Nothing pending: nothing written, position kept.
  long again = at;
  ASSERT_EQ(a->SaveInFile_LongData_DbName_OtherFieldNames(&file, table, 1, &again), 1);
  EXPECT_EQ(again, at);

  // A file that cannot take the block is a failure the host hears of.
  a->CopyUFieldIntoFileFormat(nullptr, entry + 12, 0);
  long past = 0xFFFFFFF0L;
  EXPECT_EQ(a->Bar_SaveInFile_LongData_DbName_OtherFieldNames(&file, table, 1, &past), 0);
  EXPECT_EQ(past, 0xFFFFFFF0L);
  EXPECT_EQ(fx.hosts.Count('A', appif::kShowFieldMessage), 1);
}

TEST(Fld1DBarCopy, CopiesKeepRecordsAndLabel) {
  labeltest::LabelFixture fx, other;
  TestBar* a = AddBar(fx, u"Src", true);
  a->SetBarType(kMsi);
  a->SetFieldContent(u"1234", u"^^^^");
  a->Bar().step = 4;
  std::unique_ptr<CField> copy(a->CopyFieldWithoutObjects(other.label.get()));
  auto* c = dynamic_cast<TestBar*>(copy.get());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetLabel(), other.label.get());
  EXPECT_TRUE(c->IsAutonum());
  EXPECT_EQ(std::u16string(c->GetFieldContent()), u"1234");
  EXPECT_EQ(c->Bar().step, 4);
  EXPECT_EQ(std::u16string(c->FieldName()), u"Src");
  std::unique_ptr<CField> clone(a->CloneField(fx.label.get()));
  ASSERT_TRUE(dynamic_cast<TestBar*>(clone.get()));
  EXPECT_EQ(dynamic_cast<TestBar*>(clone.get())->GetBarType(), kMsi);

  TestBar d(other.label.get());
  d.CopyModifiedField(a);
  EXPECT_EQ(d.GetLabel(), other.label.get()) << "a modified copy stays with its own label";
  EXPECT_EQ(std::u16string(d.GetFieldContent()), u"1234");
}

TEST(Fld1DBarCopy, CopyContentMarksDatabaseAndCounterSources) {
  labeltest::LabelFixture fx;
  TestBar* db = AddBar(fx, u"Db", false);
  db->Bar().dataSource = '#';
  TestBar to(fx.label.get());
  ASSERT_EQ(to.CopyContentAndDataObjects(db), 1);
  EXPECT_TRUE(to.CheckIfDBflagSetForField());
  EXPECT_EQ(to.GetFieldDataType(), '#');
  EXPECT_EQ(to.CopyContentAndDataObjects(&to), 0) << "never from itself";

  fx.Text(u"Plain")->content = u"ABC";
  TestBar* fromText = AddBar(fx, u"FromText", false);
  fromText->Bar().dataSource = '"';
  fixedtext::Store(fromText->Bar().name, u"Plain");
  TestBar t2(fx.label.get());
  t2.CopyContentAndDataObjects(fromText);
  EXPECT_EQ(t2.GetFieldDataType(), '"') << "fixed source stays a copy";

  TestBar* fromDb = AddBar(fx, u"FromDb", false);
  fromDb->Bar().dataSource = '"';
  fixedtext::Store(fromDb->Bar().name, u"Db");
  db->Bar().hibcFlags |= kFromDatabase;
  TestBar t3(fx.label.get());
  t3.CopyContentAndDataObjects(fromDb);
  EXPECT_EQ(t3.GetFieldDataType(), '!') << "changing source";

  TestBar* missing = AddBar(fx, u"Missing", false);
  missing->Bar().dataSource = '"';
  fixedtext::Store(missing->Bar().name, u"NoSuchField");
  TestBar t4(fx.label.get());
  t4.CopyContentAndDataObjects(missing);
  EXPECT_EQ(t4.GetFieldDataType(), '!');
}
