// The counter text field without a print job: its values label by label, the stored
// content after a label, the global counters file, its stored forms (binary record read by
// an independent Python reader, property text, label files) and its data for other fields.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/TextFile.h"
#include "engine/fields/tests/TextFieldTestBase.h"
#include "engine/label/content/Depend.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

struct CounterLabel : texttest::TextLabel {
  CFldAutonumText* Counter(const std::u16string& name, const std::u16string& content, const std::u16string& format) {
    auto* f = new CFldAutonumText(label.get());
    f->SetFieldName(name.c_str());
    f->SetFieldContent(content.c_str(), format.c_str());
    f->Record().box = RECT{100, 300, 400, 360};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

std::u16string ValueAt(CFldAutonumText& f, std::int64_t index) {
  f.SetAutoIndex(index);
  char16_t text[kTextChars] = {u'?', 0};
  if (!f.GetCurrentAutoString(text, kTextChars)) return u"(none)";
  return text;
}

std::string Utf8(const std::u16string& s) { return plat::Utf16ToUtf8(s); }

}  // namespace

TEST(CounterText, RegisteredAsFieldTypeThree) {
  CounterLabel fx;
  std::unique_ptr<CField> made(fx.label->GetNewFieldFromType(kFieldAutonumText));
  auto* counter = dynamic_cast<CFldAutonumText*>(made.get());
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->GetFieldTypeID(), 3);
  EXPECT_EQ(counter->Record().fieldType, kFieldAutonumText);
  EXPECT_EQ(counter->IsCountField(), 1);
  EXPECT_EQ(counter->GetFieldListBitmapID(), 3);
  char16_t name[kFieldNameChars] = {};
  counter->GetFieldTypeDisplayName(name);
  EXPECT_EQ(std::u16string(name), u"AUTOTEXT") << "without a language text";
  std::vector<int> sources;
  for (int i = counter->EnumSupportedDataTypes(-1); i; i = counter->EnumSupportedDataTypes(i)) sources.push_back(i);
  EXPECT_EQ(sources, (std::vector<int>{32, 33, 34, 35, 36}));
  // a new counter counts one by one, every label
  int group = 0, counting = 0, step = 0;
  counter->GetCounterData(&group, &counting, &step);
  EXPECT_EQ(group, 1);
  EXPECT_EQ(counting, kSetCountingOffText);
  EXPECT_EQ(step, 1);
}

TEST(CounterText, PictureNumberByNameAndSource) {
  struct Case {
    char source;
    const char16_t* name;
    int picture;
  } cases[] = {{'!', u"N", 1}, {'"', u"&N", 2}, {' ', u"@A", 3}, {' ', u"@", 0},
               {' ', u"@@A", 4}, {' ', u"@@", 0}, {' ', u"A@", 0}, {'#', u"@A", 0}};
  CounterLabel fx;
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    CFldAutonumText f(fx.label.get());
    f.SetFieldName(c.name);
    f.Text().dataSource = c.source;
    EXPECT_EQ(f.GetFieldListBitmapNoForDataType(), c.picture);
  }
}

// Each row: the values of the first labels of a job (index 0, 1, ...).
TEST(CounterText, ValuesLabelByLabel) {
  struct Case {
    const char* what;
    const char16_t *format, *content;
    int group, setCounting, step;
    std::vector<std::u16string> values;
  } cases[] = {
      {"one by one", u"AB^^^", u"AB009", 1, 54, 1, {u"AB009", u"AB010", u"AB011"}},
      {"groups of two", u"AB^^^", u"AB009", 2, 54, 1, {u"AB009", u"AB009", u"AB010", u"AB010"}},
      {"set counting in groups of two", u"AB^^^", u"AB009", 2, 55, 1, {u"AB009", u"AB010", u"AB009", u"AB010"}},
      {"down past its first value: stops", u"AB^^^", u"AB001", 1, 54, -1, {u"AB001", u"AB000", u"(none)"}},
      {"up past its last value: stops", u"AB^^^", u"AB998", 1, 54, 1, {u"AB998", u"AB999", u"(none)"}},
      {"letters carry", u"\\\\", u"AZ", 1, 54, 1, {u"AZ", u"BA"}},
      {"group 0 counts as 1", u"^^", u"07", 0, 54, 5, {u"07", u"12", u"17"}},
      {"the text after the counter stays", u"N^^^-X", u"N099-X", 1, 54, 1, {u"N099-X", u"N100-X"}},
      {"the last run counts", u"^^-^^", u"12-97", 1, 54, 1, {u"12-97", u"12-98", u"12-99", u"(none)"}},
      {"without a format: the first run of digits", u"", u"N0010", 1, 54, 1, {u"N0010", u"N0011"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CounterLabel fx;
    CFldAutonumText* f = fx.Counter(u"C", c.content, c.format);
    f->SetCounterData(c.group, c.setCounting, c.step);
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(Utf8(ValueAt(*f, std::int64_t(i))), Utf8(c.values[i])) << i;
    EXPECT_EQ(std::u16string(View(f->Text().content)), c.content) << "the stored content stays";
  }
}

// The text around the counter, a content that ends inside the counter's run, a room too
// small for the value, and what the field tells of its last value.
TEST(CounterText, ValueAroundTheCounterAndInASmallRoom) {
  struct Case {
    const char* what;
    const char16_t *format, *content;
    int group, step;
    std::int64_t index;
    int capacity;
    const char16_t* want;  // nullptr: no value
    int wrapped, start, digits;
  } cases[] = {
      {"content ends inside the run", u"AB^^^", u"AB1", 1, 1, 1, kTextChars, u"AB2", 0, 2, 3},
      {"no counter characters in the content", u"AB^^^", u"AB", 1, 1, 4, kTextChars, u"AB", 0, 2, 3},
      {"content longer than the format", u"^^", u"07ABC", 1, 1, 1, kTextChars, u"08ABC", 0, 0, 2},
      {"room for three", u"N^^^-X", u"N099-X", 1, 1, 1, 4, u"N10", 0, 1, 3},
      {"room for nothing", u"N^^^-X", u"N099-X", 1, 1, 1, 1, u"", 0, 1, 3},
      {"step three in groups of two", u"^^", u"94", 2, 3, 3, kTextChars, u"97", 0, 0, 2},
      {"step three in groups of two, past 99", u"^^", u"94", 2, 3, 4, kTextChars, nullptr, 1, 0, 2},
      {"letters and digits down", u"\\^", u"B0", 1, -1, 1, kTextChars, u"A9", 0, 0, 2},
      {"a step past a sixteen-bit index", u"^^^^^^^^^^", u"0000000001", 1, 30000, 70000, kTextChars, u"2100000001", 0,
       0, 10},
      {"a move past 32 bits", u"^^^^^^^^^^^^", u"000000000000", 1, 32767, 70000, kTextChars, nullptr, 1, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CounterLabel fx;
    CFldAutonumText* f = fx.Counter(u"C", c.content, c.format);
    f->SetCounterData(c.group, kSetCountingOffText, c.step);
    f->SetAutoIndex(c.index);
    char16_t text[kTextChars] = {u'?', u'?', u'?', u'?', u'?', 0};
    const int made = f->GetCurrentAutoString(text, c.capacity);
    EXPECT_EQ(made, c.want ? 1 : 0);
    EXPECT_EQ(Utf8(text), Utf8(c.want ? c.want : u"?????")) << "no value writes nothing";
    EXPECT_EQ(f->CounterWrapped(), c.wrapped);
    EXPECT_EQ(f->CounterStart(), c.start);
    EXPECT_EQ(f->CounterDigits(), c.digits);
    EXPECT_EQ(std::u16string(View(f->Text().content)), c.content) << "the stored content stays";
  }
  // the last value asked for decides what the field tells
  CounterLabel fx;
  CFldAutonumText* f = fx.Counter(u"C", u"98", u"^^");
  EXPECT_EQ(Utf8(ValueAt(*f, 2)), "(none)");
  EXPECT_EQ(f->CounterWrapped(), 1);
  EXPECT_EQ(Utf8(ValueAt(*f, 1)), "99");
  EXPECT_EQ(f->CounterWrapped(), 0);
  // standing in for a plain text it does not move
  f->Record().fieldType = kFieldText;
  EXPECT_EQ(Utf8(ValueAt(*f, 5)), "98");
}

TEST(CounterText, NoCounterWithoutARunOrWithMoreThanFortyPlaces) {
  for (const std::u16string& format : {std::u16string(u"ABC"), std::u16string(), std::u16string(41, u'^')}) {
    CounterLabel fx;
    CFldAutonumText* f = fx.Counter(u"C", std::u16string(41, u'1'), format);
    EXPECT_EQ(Utf8(ValueAt(*f, 1)), "(none)");
  }
  CounterLabel fx;
  CFldAutonumText* forty = fx.Counter(u"C", std::u16string(40, u'0'), std::u16string(40, u'^'));
  EXPECT_EQ(Utf8(ValueAt(*forty, 1)), std::string(39, '0') + "1");
  EXPECT_EQ(forty->CounterStart(), 0);
  EXPECT_EQ(forty->CounterDigits(), 40);
}

// The record the driver gets for a printer-side counter (sub-code 13).
TEST(CounterText, PrinterCounterRecord) {
  CounterLabel fx;
  CFldAutonumText* f = fx.Counter(u"C", u"AB009", u"AB^^^");
  f->SetCounterData(3, kSetCountingOnText, -2);
  f->Text().textFlags |= kTxtSuppressZeros;
  f->Text().counterType = 7;
  ASSERT_NE(Utf8(ValueAt(*f, 1)), "(none)");
  const std::intptr_t* r = fx.label->Data().job.counterSettings;
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[1], -2);
  EXPECT_EQ(r[2], 0) << "set counting on: not once per group";
  EXPECT_EQ(r[3], 1);
  EXPECT_EQ(r[9], 7);
  f->SetCounterData(1, kSetCountingOffText, 0xFFFE);
  EXPECT_EQ(f->Text().stepSize, -2) << "the step is a 16-bit value, sign-extended";
}

TEST(CounterText, AdvanceAfterALabel) {
  struct Case {
    bool toDisk;
    int step, keepIndex;
    int result;
    const char16_t* stored;
    int indexAfter;
  } cases[] = {
      {false, 1, 0, 0, u"AB009", 0},  // the stored content stays
      {true, 1, 0, 1, u"AB010", 0},
      {true, 2, 1, 1, u"AB011", 2},
      {false, -1, 0, 0, u"AB009", 0},  // -1: the current value is stored, the index kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.toDisk << " " << c.step);
    CounterLabel fx;
    CFldAutonumText* f = fx.Counter(u"C", u"AB009", u"AB^^^");
    if (c.toDisk) f->Text().optionFlags |= kOptUpdateToDisk;
    f->SetAutoIndex(0);
    EXPECT_EQ(f->UpdateCounter(c.step, c.keepIndex), c.result);
    EXPECT_EQ(Utf8(std::u16string(View(f->Text().content))), Utf8(c.stored));
    EXPECT_EQ(f->PrintIndex(), c.indexAfter);
  }
  CounterLabel fx;
  CFldAutonumText* none = fx.Counter(u"C", u"ABC", u"ABC");
  none->Text().optionFlags |= kOptUpdateToDisk;
  EXPECT_EQ(none->UpdateCounter(1, 0), 0) << "no counter, no advance";
}

TEST(CounterText, IndexBeyondSixteenBits) {
  CounterLabel fx;
  CFldAutonumText* f = fx.Counter(u"C", u"000000", u"^^^^^^");
  EXPECT_EQ(Utf8(ValueAt(*f, 70000)), "070000");
  EXPECT_EQ(f->Text().autoIndex, std::uint16_t(70000));
}

TEST(CounterText, UpdateToDiskForAMoment) {
  CounterLabel fx;
  CFldAutonumText* f = fx.Counter(u"C", u"AB009", u"AB^^^");
  f->SetTempUpdateToDiskCounterFlag();
  EXPECT_TRUE(f->Text().optionFlags & kOptUpdateToDisk);
  EXPECT_EQ(f->UpdateCounter(3, 0), 1);
  EXPECT_EQ(std::u16string(View(f->Text().content)), u"AB012");
  EXPECT_EQ(f->RestoreUpdateToDiskCounterFlag(), 1);
  EXPECT_EQ(std::u16string(View(f->Text().content)), u"AB009");
  EXPECT_FALSE(f->Text().optionFlags & kOptUpdateToDisk);
  // a counter kept on disk anyway keeps what it counted
  f->Text().optionFlags |= kOptUpdateToDisk;
  f->SetTempUpdateToDiskCounterFlag();
  EXPECT_EQ(f->UpdateCounter(1, 0), 1);
  EXPECT_EQ(f->RestoreUpdateToDiskCounterFlag(), 0);
  EXPECT_EQ(std::u16string(View(f->Text().content)), u"AB010");
}

TEST(CounterText, GlobalCountersInTheCountersFile) {
  CounterLabel fx;
  testsupport::TempFolder dir;
  const std::u16string file = plat::WideFromPath(dir / "constant.ini");
  CFldAutonumText* nameless = fx.Counter(u"", u"N0042", u"N^^^^");
  CFldAutonumText* named = fx.Counter(u"Serial", u"S-7", u"S-^");
  CFldAutonumText* local = fx.Counter(u"Local", u"L1", u"L^");
  for (auto* f : {nameless, named}) f->Text().optionFlags |= kOptGlobalCounter;
  nameless->SaveGlobalCounter(file.c_str(), 2);
  named->SaveGlobalCounter(file.c_str(), 0);
  local->SaveGlobalCounter(file.c_str(), 1);
  auto read = [&](const char16_t* section, const char16_t* key) {
    char16_t value[64] = {};
    plat::GetPrivateProfileStringW(section, key, u"", value, 64, file.c_str());
    return Utf8(value);
  };
  EXPECT_EQ(read(u"$$3", u"Value"), "N0042");
  EXPECT_EQ(read(u"$$3", u"Format"), "N^^^^");
  EXPECT_EQ(read(u"Serial", u"Value"), "S-7");
  EXPECT_EQ(read(u"Local", u"Value"), "") << "only global counters are kept there";

  // read back: the stored counter part goes under the field's own format
  plat::WritePrivateProfileStringW(u"$$3", u"Value", u"X0777", file.c_str());
  plat::WritePrivateProfileStringW(u"$$3", u"Format", u"X^^^^", file.c_str());
  nameless->SetFieldContent(u"N0000", u"N^^^^");
  nameless->GetGlobalFieldCounterFromIniFile(file.c_str(), 2);
  EXPECT_EQ(Utf8(std::u16string(View(nameless->Text().content))), "N0777");
  // a value without a format becomes the content
  plat::WritePrivateProfileStringW(u"Serial", u"Format", nullptr, file.c_str());
  plat::WritePrivateProfileStringW(u"Serial", u"Value", u"S-9", file.c_str());
  named->GetGlobalFieldCounterFromIniFile(file.c_str(), 0);
  EXPECT_EQ(Utf8(std::u16string(View(named->Text().content))), "S-9");
  // the label's own round, under its lock of the file, with a counter barcode beside
  // them: saved after a job, read before the next
  auto* bar = new CFldAutonumBarcode(fx.label.get());
  bar->SetFieldName(u"Bar");
  bar->SetFieldContent(u"B0005", u"B^^^^");
  bar->Bar().counterFlags |= kCntGlobal;
  fx.label->AddFieldEx(bar, 0, 0);
  nameless->SetFieldContent(u"N0100", nullptr);
  fx.label->SaveGlobalCountersInIniFile(file.c_str());
  EXPECT_EQ(read(u"Bar", u"Value"), "B0005");
  nameless->SetFieldContent(u"N0000", nullptr);
  fx.label->GetGlobalCountersFromIniFile(file.c_str());
  EXPECT_EQ(Utf8(std::u16string(View(nameless->Text().content))), "N0100");
}

// --- Stored forms ---

TEST(CounterText, BinaryRecordReadBackAndByAnIndependentReader) {
  struct Case {
    const char* what;
    int step;
    std::u16string content;
    bool longData;
    const char* sign;
  } cases[] = {
      {"up", 3, u"AB009", false, "8"},
      {"down", -4, u"AB009", false, "9"},
      {"long content", 1, std::u16string(60, u'1'), true, "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CounterLabel fx;
    CFldAutonumText field(fx.label.get());
    field.SetFieldName(u"Count");
    const std::u16string format(c.content.size() - 3, u'_');
    field.SetFieldContent(c.content.c_str(), (format + u"^^^").c_str());
    field.SetCounterData(4, kSetCountingOnText, c.step);
    field.Text().optionFlags = kOptUpdateToDisk | kOptGlobalCounter;
    field.SetAutoIndex(12);
    std::uint8_t entry[fieldfile::kEntryBytes] = {};
    field.CopyUFieldIntoFileFormat(nullptr, entry + 12, 1);
    fieldfile::WriteEntryHead(entry, kFieldAutonumText, 0, 0);
    CLabelFileBuffer file;
    long at = 0;
    std::uint8_t table[fieldfile::kEntryBytes] = {};
    ASSERT_EQ(field.SaveInFile_LongData_DbName_OtherFieldNames(&file, table, 0, &at), 1);
    EXPECT_EQ(at > 0, c.longData);

    CFldAutonumText back(fx.label.get());
    tagFIELD_FILE record{};
    std::memcpy(record.entry, entry, sizeof entry);
    const std::string& bytes = file.Bytes();
    record.data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    record.dataLength = std::uint32_t(bytes.size());
    back.InitializeUFieldFromFileFormat(&record, 0, long(bytes.size()), 1);
    int group = 0, counting = 0, step = 0;
    back.GetCounterData(&group, &counting, &step);
    EXPECT_EQ(group, 4);
    EXPECT_EQ(counting, kSetCountingOnText);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(back.Text().optionFlags, kOptUpdateToDisk | kOptGlobalCounter);
    EXPECT_EQ(back.Text().autoIndex, 12);
    EXPECT_EQ(Utf8(std::u16string(View(back.Text().content))), Utf8(c.content));
    EXPECT_EQ(Utf8(std::u16string(View(back.Text().format))), Utf8(format + u"^^^"));

    testsupport::TempFolder dir;
    const auto path = dir / "entry.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(entry), sizeof entry);
    int status = -1;
    const std::string seen = testsupport::RunCommand(
        "/usr/bin/python3 " + testsupport::ShellQuote(OVN_TEST_SOURCE_DIR + "/text_record_reader.py") + " " +
            testsupport::ShellQuote(path.string()),
        &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(seen.find("group 4 setcounting 55 step " + std::to_string(std::abs(c.step)) + " sign " + c.sign),
              std::string::npos)
        << seen;
    EXPECT_NE(seen.find(c.longData ? "longheader yes" : "longheader no"), std::string::npos) << seen;
    EXPECT_NE(seen.find("fit 12\n"), std::string::npos) << "the index stands where a text keeps its fit flags\n"
                                                        << seen;
  }
}

TEST(CounterText, OlderRecordWithoutAFormatGetsOne) {
  std::uint8_t rec[textfile::kRecordBytes] = {};
  std::memcpy(rec + textfile::kContent, "LOT12-7", 8);
  rec[textfile::kDataSource] = ' ';
  tagLABEL_TEXT t{};
  tagFIELD f{};
  textfile::Read(t, f, rec, nullptr, 0, true, {plat::CP_UTF8, plat::CP_UTF8}, 0, u'^');
  EXPECT_EQ(Utf8(std::u16string(View(t.format))), "LOT^^-7") << "the first run of digits";
}

TEST(CounterText, PropertyTextRoundTrip) {
  CounterLabel fx;
  CFldAutonumText field(fx.label.get());
  field.SetFieldName(u"Count");
  field.SetFieldContent(u"AB009", u"AB^^^");
  field.SetCounterData(3, kSetCountingOnText, -2);
  field.Text().optionFlags = kOptUpdateToDisk | kOptGlobalCounter | kOptClearOnTime;
  field.Text().textFlags |= kTxtSuppressZeros;
  field.Text().counterType = 5;
  long length = 0;
  plat::HGLOBAL block = field.GetFieldDescriptionToText(&length);
  ASSERT_TRUE(block);
  const std::string text(static_cast<const char*>(plat::GlobalLock(block)));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  EXPECT_EQ(text.rfind("FIELD(AUTOTEXT)", 0), 0u) << text;
  for (const char* line : {"STEPSIZE=-2", "GROUPSIZE=3", "SETCOUNTING=", "UPDATETODISK=", "GLOBALCOUNTER=",
                           "CLEARONTIME=", "SUPPRESSLEADINGZERO=", "COUNTERTYPE=5"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  CFldAutonumText back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  int group = 0, counting = 0, step = 0;
  back.GetCounterData(&group, &counting, &step);
  EXPECT_EQ(group, 3);
  EXPECT_EQ(counting, kSetCountingOnText);
  EXPECT_EQ(step, -2);
  EXPECT_EQ(back.Text().optionFlags, kOptUpdateToDisk | kOptGlobalCounter | kOptClearOnTime);
  EXPECT_TRUE(back.Text().textFlags & kTxtSuppressZeros);
  EXPECT_EQ(back.Text().counterType, 5);
  EXPECT_EQ(Utf8(std::u16string(View(back.Text().content))), "AB009");
  // the plain text field neither writes nor reads the counter lines
  CFldText plain(fx.label.get());
  ASSERT_EQ(plain.SetFieldDescriptionFromText(text.c_str()), 1);
  EXPECT_EQ(plain.Text().stepSize, 1);
}

TEST(CounterText, KeptByEveryLabelFileForm) {
  labeltest::SetupFolder setup({{0, u"DrvZpl"}});
  setup.ws.sqliteLabelFiles = 1;
  ASSERT_TRUE(setup.opened);
  struct Form {
    const char* what;
    const char* file;
    int unicode;  // -1: SQLite
  } forms[] = {{"older binary", "count.lbl", 0}, {"unicode binary", "count.lab", 1}, {"SQLite", "count.lbld", -1}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.what);
    const std::u16string path = plat::WideFromPath(setup.tmp / form.file);
    {
      labeltest::BoundLabel bound(&setup.ws, &setup.setup);
      RegisterTextFieldTypes();
      CLabel& label = *bound.label;
      label.Record().width = 800;
      label.Record().height = 600;
      std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);
      auto* f = new CFldAutonumText(&label);
      f->SetFieldName(u"Count");
      f->SetFieldContent(u"LOT-0041", u"LOT-^^^^");
      f->SetCounterData(2, kSetCountingOffText, 3);
      f->Text().optionFlags = kOptUpdateToDisk;
      f->Record().box = RECT{50, 60, 350, 120};
      label.AddFieldEx(f, 0, 0);
      if (form.unicode < 0)
        ASSERT_EQ(label.SQLite_MainSaveLabelFile(path.c_str()), 1);
      else
        ASSERT_EQ(label.FileIO().SaveLabelToFile(path.c_str(), form.unicode), 0);
    }
    labeltest::BoundLabel bound(&setup.ws, &setup.setup);
    RegisterTextFieldTypes();
    if (form.unicode < 0) {
      ASSERT_EQ(bound.label->SQLite_MainOpenLabelFile(path.c_str()), 1);
    } else {
      int u = -1;
      ASSERT_EQ(bound.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    }
    auto* f = dynamic_cast<CFldAutonumText*>(bound.label->FindFieldFromName(u"Count"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Utf8(std::u16string(View(f->Text().content))), "LOT-0041");
    EXPECT_EQ(Utf8(std::u16string(View(f->Text().format))), "LOT-^^^^");
    int group = 0, counting = 0, step = 0;
    f->GetCounterData(&group, &counting, &step);
    EXPECT_EQ(group, 2);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(f->Text().optionFlags & kOptUpdateToDisk, kOptUpdateToDisk);
    EXPECT_EQ(f->Record().box.left, 50);
    EXPECT_EQ(Utf8(ValueAt(*f, 2)), "LOT-0044");
  }
}

// --- Data for other fields ---

TEST(CounterText, DependantsGetTheCurrentValue) {
  CounterLabel fx;
  CFldAutonumText* counter = fx.Counter(u"Count", u"AB009", u"AB^^^");
  CFldText* copy = fx.Add(u"Copy");
  copy->Text().dataSource = '"';
  Store(copy->Text().dataName, u"Count");
  counter->SetAutoIndex(2);
  char16_t handed[kTextChars] = {};
  int isCounter = 0, variable = 0;
  counter->CopyToOther(0, handed, kTextChars, &isCounter, &variable);
  EXPECT_EQ(Utf8(handed), "AB011");
  EXPECT_EQ(isCounter, 1);
  EXPECT_EQ(std::u16string(View(counter->Text().content)), u"AB009") << "the content is restored";
  copy->RefreshField(nullptr);
  EXPECT_EQ(Utf8(std::u16string(View(copy->Text().content))), "AB011");
  // kept on disk, outside a job the stored (already advanced) content goes
  counter->Text().optionFlags |= kOptUpdateToDisk;
  counter->CopyToOther(0, handed, kTextChars, &isCounter, &variable);
  EXPECT_EQ(Utf8(handed), "AB009");
}

// "&" and a field's name: the counter starts from that field's data, and follows it.
TEST(CounterText, StartsFromTheFieldItsNameNames) {
  CounterLabel fx;
  CFldText* start = fx.Add(u"Start", u"042");
  CFldAutonumText* counter = fx.Counter(u"&Start", u"SN-000", u"SN-^^^");
  counter->Text().dataSource = '"';
  char16_t reference[kDataNameChars + 1] = {};
  EXPECT_EQ(counter->GetFieldOtherFieldName(reference), 5);
  EXPECT_EQ(std::u16string(reference), u"Start");
  ASSERT_EQ(counter->RefreshField(nullptr), 1);
  EXPECT_EQ(Utf8(std::u16string(View(counter->Text().content))), "SN-042");
  EXPECT_EQ(Utf8(ValueAt(*counter, 3)), "SN-045");
  // a change of the source reaches the counter through the dependencies
  start->SetFieldContent(u"107", nullptr);
  fx.label->Depend().UpdateDependentFieldsEx(0, start, u"START", u"107");
  EXPECT_EQ(Utf8(std::u16string(View(counter->Text().content))), "SN-107");
  // without "&", or from a fixed source, it names nothing
  counter->Text().dataSource = ' ';
  EXPECT_EQ(counter->GetFieldOtherFieldName(reference), 0);
  EXPECT_EQ(reference[0], 0);
}

// A counter that hands no data: the from-other text builds its content from the counter's
// text for this label, and tells the driver it varies when it takes more than the job's
// counter value covers.
TEST(CounterText, EmptyCounterSourceGivesItsTextForTheLabel) {
  CounterLabel fx;
  CFldAutonumText* counter = fx.Counter(u"Count", u"", u"^^^");
  CFldText* copy = fx.Add(u"Copy", u"Q12");
  copy->Text().dataSource = '"';
  Store(copy->Text().dataName, u"Count");
  Store(copy->Text().format, u"Q**");
  fx.label->Data().printState.printedCount = 4;
  fx.driver.calls.clear();
  ASSERT_EQ(copy->RefreshField(nullptr), 1);
  EXPECT_EQ(counter->PrintIndex(), 4) << "the counter is set to this label";
  EXPECT_EQ(Utf8(std::u16string(View(copy->Text().content))), "Q");
  int varies = 0, counterRecord = 0;
  for (const auto& call : fx.driver.calls) {
    varies += call.first == 76;
    counterRecord += call.first == 13;
  }
  EXPECT_EQ(varies, 1);
  EXPECT_EQ(counterRecord, 1) << "a TrueType text takes the counter record";
}

// Clear on time: once the set-up data's reset time has come, the first run of digit
// places of the content becomes zeros and the index starts again; before, nothing changes.
TEST(CounterText, ClearedWhenTheResetTimeHasCome) {
  labeltest::SetupFolder setup({});
  ASSERT_TRUE(setup.opened);
  labeltest::BoundLabel bound(&setup.ws, &setup.setup);
  RegisterTextFieldTypes();
  auto* f = new CFldAutonumText(bound.label.get());
  f->SetFieldContent(u"L12-0457", u"L^^-^^^^");
  bound.label->AddFieldEx(f, 0, 0);
  f->SetAutoIndex(5);
  EXPECT_EQ(f->ResetCounterData(), 0) << "without clear on time";
  f->Text().optionFlags |= kOptClearOnTime;
  setup.setup.Data().ResetTime = 0x7FFFFFFF;  // far ahead
  EXPECT_EQ(f->ResetCounterData(), 0);
  EXPECT_EQ(Utf8(std::u16string(View(f->Text().content))), "L12-0457");
  setup.setup.Data().ResetTime = 0;  // passed
  EXPECT_EQ(f->ResetCounterData(), 1);
  EXPECT_EQ(Utf8(std::u16string(View(f->Text().content))), "L00-0457") << "the first run of digit places";
  EXPECT_EQ(f->PrintIndex(), 0);
  EXPECT_GT(setup.setup.Data().ResetTime, 0) << "the next reset time is kept";
}
