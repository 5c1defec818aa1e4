// What a linear barcode field hands out and takes in besides its stored forms: database
// values, the test value shown without a database, records and blocks for callers, the
// content as the driver sees it, the OEM form of its data and updates from other fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/tests/FakeDatabase.h"
#include "engine/barcodefields/tests/TestBarField.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/content/Depend.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/model/SdkCommon.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"
#include "platform/memory/GlobalMem.h"
#include "platform/text/Codepage.h"
#include "testsupport/TextConvert.h"

using namespace bartypes;
using barcodetest::FakeDatabase;
using barcodetest::TestBar;

namespace {

using namespace testsupport::text;

TestBar* AddBar(labeltest::LabelFixture& fx, int barType, char source, const char16_t* name) {
  auto* bar = new TestBar(fx.label.get());
  bar->SetFieldName(u"Bar");
  bar->SetBarType(WORD(barType));
  bar->Bar().dataSource = source;
  bar->SetDatabaseFieldName(name);
  fx.label->AddFieldEx(bar, 0, 0);
  return bar;
}

// The notices of interest, without the queries of the content rules and the measuring.
std::vector<int> SubCodes(const testsupport::TestDriver& driver) {
  static const std::vector<int> notices{13, 33, 51, 76, 85, 93, 101, 128, 176};
  std::vector<int> out;
  for (auto& call : driver.calls)
    if (std::find(notices.begin(), notices.end(), call.first) != notices.end()) out.push_back(call.first);
  return out;
}

}  // namespace

TEST(Fld1DBarDatabase, ValuesFromTheServerMadeReadyForTheSymbology) {
  struct Case {
    int line;
    int barType;
    int options;
    int include;
    const char16_t* mask;
    std::u16string value;
    std::u16string expected;
  };
  const Case cases[] = {
      {__LINE__, kCode128, 0, 0, u"", u"AB\x1D" u"CD\r\n", u"AB\u00AA" u"CD"},
      {__LINE__, kInterleaved25, barcheck::kOptI25InsertZero, 0, u"", u"123", u"0123"},
      {__LINE__, kEan13, 0, 1, u"", u"400638133393", u"4006381333931"},
      // the value is brought to the mask's length with zeros before the mask is applied
      {__LINE__, kCode39, 0, 0, u"^^^^^^", u"12", u"120000"},
      {__LINE__, kCode39, 0, 0, u"^^^", u"12345", u"123"},
      // twelve digits for a thirteen-place mask: the filled last place takes the check digit
      // (4006381333931 is the GS1 number of the twelve digits), no digit of the value is lost
      {__LINE__, kEan13, 0, 1, u"^^^^^^^^^^^^^", u"400638133393", u"4006381333931"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    labeltest::LabelFixture fx;
    FakeDatabase db;
    db.values[u"Article"] = c.value;
    fx.label->DbValues().SetSource(&db);
    TestBar* bar = AddBar(fx, c.barType, '#', u"Article");
    bar->Bar().databaseNumber = 2;
    bar->Bar().options = std::uint8_t(c.options);
    bar->Bar().includeCheckDigit = std::uint8_t(c.include);
    bar->SetFieldContent(u"OLD", c.mask);
    EXPECT_EQ(bar->RefreshField1Bar(nullptr), 1);
    EXPECT_EQ(U8(bar->GetFieldContent()), U8(c.expected));
    ASSERT_EQ(db.requests.size(), 1u);
    EXPECT_EQ(db.requests[0].first, 2);
    EXPECT_EQ(db.requests[0].second, u"Article");
    EXPECT_EQ(bar->IsDatabaseError(), 0);
  }
}

TEST(Fld1DBarDatabase, AnErrorIsShownAndTheContentKept) {
  labeltest::LabelFixture fx;
  FakeDatabase db;
  db.code = -5;
  fx.label->DbValues().SetSource(&db);
  TestBar* bar = AddBar(fx, kCode39, '#', u"Gone");
  bar->Bar().databaseNumber = 1;
  bar->SetFieldContent(u"KEEP", nullptr);
  EXPECT_EQ(bar->RefreshField1Bar(nullptr), 0);
  EXPECT_EQ(U8(bar->GetFieldContent()), "KEEP");
  EXPECT_EQ(bar->IsDatabaseError(), 1);
  ASSERT_EQ(db.shown.size(), 1u);
  EXPECT_EQ(db.shown[0].database, 1);
  EXPECT_EQ(db.shown[0].code, -5);
  EXPECT_EQ(db.shown[0].column, u"Gone");
}

TEST(Fld1DBarDatabase, WithoutAServerTheHostShowsTheError) {
  labeltest::LabelFixture fx;
  std::vector<HostWord> told;  // the text number the host is to show
  fx.hosts.appHost.OnCall([&](int code, tagHOSTBLOCK* block, HostWord*) {
    fx.hosts.notices.emplace_back('A', code);
    if (code == appif::kDisplayDatabaseError && block) told.push_back(block->w[1]);
    return false;
  });
  TestBar* bar = AddBar(fx, kCode39, '#', u"Article");
  bar->SetFieldContent(u"KEEP", nullptr);
  EXPECT_EQ(bar->RefreshField1Bar(nullptr), 0);
  EXPECT_EQ(U8(bar->GetFieldContent()), "KEEP");
  EXPECT_EQ(fx.hosts.Count('A', appif::kDisplayDatabaseError), 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_GT(told[0], 0) << "a language text, never the negative code itself";

  // each code's text, as the server conversations tell them; codes that tell nothing
  // reach the host not at all
  const std::pair<int, int> codes[] = {{-6, 329}, {-5, 327}, {-3, 328}, {-2, 236}, {-1, 328}, {-9, 328},
                                       {-4, 0},   {0, 0}};
  for (const auto& [code, text] : codes) {
    SCOPED_TRACE(code);
    told.clear();
    fx.label->DbValues().DisplayDatabaseError(nullptr, 2, code, u"Article");
    EXPECT_EQ(told, text ? std::vector<HostWord>{HostWord(text)} : std::vector<HostWord>{});
  }
}

TEST(Fld1DBarDatabase, DependentFieldsFollowTheNewValue) {
  labeltest::LabelFixture fx;
  FakeDatabase db;
  db.values[u"Article"] = u"4711";
  fx.label->DbValues().SetSource(&db);
  TestBar* source = AddBar(fx, kCode39, '#', u"Article");
  auto* follower = new TestBar(fx.label.get());
  follower->SetBarType(kCode39);
  follower->Bar().dataSource = '"';
  follower->SetDatabaseFieldName(u"bar");  // names match without regard to case
  fx.label->AddFieldEx(follower, 0, 0);
  EXPECT_EQ(source->RefreshField1Bar(nullptr), 1);
  EXPECT_EQ(U8(follower->GetFieldContent()), "4711");
}

TEST(Fld1DBarPatch, ShowsAValueWithoutADatabaseAndRestoresTheSource) {
  for (char source : {' ', '#'}) {
    SCOPED_TRACE(source);
    labeltest::LabelFixture fx;
    FakeDatabase db;
    fx.label->DbValues().SetSource(&db);
    fx.label->DbValues().SetPatchText(u"before");
    TestBar* bar = AddBar(fx, kEan8, source, u"Column");
    bar->Bar().includeCheckDigit = 1;
    EXPECT_EQ(bar->PatchFieldWithData(u"1234567"), 1);
    EXPECT_EQ(U8(bar->GetFieldContent()), "12345670");
    EXPECT_EQ(bar->GetFieldDataType(), source);
    EXPECT_EQ(std::u16string(bar->Bar().name), u"Column");
    EXPECT_EQ(fx.label->DbValues().PatchText(), u"before");
    EXPECT_TRUE(db.requests.empty());  // the test value never reaches the server
  }
}

TEST(Fld1DBarDbValues, PatternPadsOrCutsTheValue) {
  labeltest::LabelFixture fx;
  FakeDatabase db;
  db.values[u"A"] = u"12";
  db.values[u"E"] = u"";
  CLabelDbValues& values = fx.label->DbValues();
  values.SetSource(&db);
  char16_t out[10] = {};
  int error = -1;
  EXPECT_EQ(values.myRequestDataFromDBserver(1, u"A", out, 10, u"xxxx", 0, &error), 4);
  EXPECT_EQ(std::u16string(out), u"12  ");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(values.myRequestDataFromDBserver(1, u"A", out, 10, u"xxxx", 1, &error), 4);
  EXPECT_EQ(std::u16string(out), u"1200");
  EXPECT_EQ(values.myRequestDataFromDBserver(1, u"A", out, 10, u"x", 1, &error), 1);
  EXPECT_EQ(std::u16string(out), u"1");
  EXPECT_EQ(values.myRequestDataFromDBserver(1, u"E", out, 10, u"xxxx", 1, &error), 0);
  EXPECT_EQ(std::u16string(out), u"");
  // the capacity bounds the answer whatever the pattern asks
  EXPECT_EQ(values.myRequestDataFromDBserver(1, u"A", out, 3, u"xxxxxxxx", 1, &error), 2);
  EXPECT_EQ(std::u16string(out), u"12");
  db.code = -6;
  EXPECT_EQ(values.myRequestDataFromDBserver(1, u"A", out, 10, u"", 0, &error), -6);
  EXPECT_EQ(error, 1);
}

TEST(Fld1DBarData, RecordsAndBlocksForCallers) {
  labeltest::LabelFixture fx;
  TestBar* bar = AddBar(fx, kCode128, '#', u"Column");
  bar->Bar().databaseNumber = 2;
  bar->SetFieldContent(u"Gr\u00FC\u00DFe 12.345", nullptr);

  tagSDK_COMMON common;
  bar->GetSDKcommonValues(&common);
  EXPECT_EQ(common.dataType, '#');
  EXPECT_EQ(std::u16string(common.name), u"Bar");
  EXPECT_EQ(std::u16string(common.content), u"Gr\u00FC\u00DFe 12.345");
  EXPECT_EQ(std::u16string(common.column), u"Column");
  EXPECT_EQ(common.secondDatabase, 1);
  bar->Bar().dataSource = '"';
  bar->GetSDKcommonValues(&common);
  EXPECT_EQ(common.column[0], 0);
  EXPECT_EQ(common.secondDatabase, 0);

  plat::HGLOBAL block = nullptr;
  EXPECT_EQ(bar->GetLongFieldData(&block), 12);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(plat::GlobalLock(block), "Gr\xFC\xDF" "e 12.345", 13), 0);
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  EXPECT_EQ(bar->GetNoDecimalsInData(), 3);

  // a text the 8-bit page cannot carry gives no block rather than question marks
  bar->SetFieldContent(u"\u0416", nullptr);
  EXPECT_EQ(bar->GetLongFieldData(&block), 0);
  EXPECT_EQ(block, nullptr);
}

TEST(Fld1DBarData, AddDataTakesTheNameOnlyWhereItMeansSomething) {
  labeltest::LabelFixture fx;
  TestBar* bar = AddBar(fx, kCode39, ' ', u"");
  EXPECT_EQ(bar->AddDataToField('!', 0, u"Ignored", u"ABC"), nullptr);
  EXPECT_EQ(bar->GetFieldDataType(), '!');
  EXPECT_EQ(bar->Bar().name[0], 0);
  EXPECT_EQ(U8(bar->GetFieldContent()), "ABC");
  bar->AddDataToField('#', 1, u"Col", u"X");
  EXPECT_EQ(std::u16string(bar->Bar().name), u"Col");
  EXPECT_EQ(bar->GetDatabaseNumber(), 1);
  // content beyond the record's 300 characters is refused, not cut
  bar->AddDataToField('#', 1, u"Col", std::u16string(301, u'1').c_str());
  EXPECT_EQ(U8(bar->GetFieldContent()), "X");
  EXPECT_EQ(bar->LastFault().fault, barcheck::Fault::kTooLong);
}

TEST(Fld1DBarData, LabelVariableNameAndType) {
  labeltest::LabelFixture fx;
  fx.label->Variables().push_back(new CLabelVariable(u"Lot", new CLabelVariable_FixedText(u"L1")));
  TestBar* bar = AddBar(fx, kCode39, '%', u"FIXEDTEXT:Lot");
  char16_t name[50] = {u'#'};
  int type = -1;
  EXPECT_EQ(bar->GetFieldVariableNameAndType(name, 50, &type), 1);
  EXPECT_EQ(std::u16string(name), u"Lot");
  EXPECT_EQ(type, CLabelVariable_Common::GetTypeFromName(u"FIXEDTEXT"));
  bar->SetDatabaseFieldName(u"FIXEDTEXT:Nobody");
  EXPECT_EQ(bar->GetFieldVariableNameAndType(name, 50, &type), 0);
  EXPECT_EQ(name[0], 0);
  bar->Bar().dataSource = '#';
  bar->SetDatabaseFieldName(u"FIXEDTEXT:Lot");
  EXPECT_EQ(bar->GetFieldVariableNameAndType(name, 50, &type), 0);
}

TEST(Fld1DBarData, Code128CommandCharactersDroppedOnlyWhereTheSettingAsks) {
  CSetupData setup;
  CLabel label(nullptr, nullptr, nullptr, &setup);
  const std::u16string data = u"A\u00AA" u"B\u00BC\u00AA" u"C";
  for (int barType : {kCode128, kEan128, kAiEan128, kCode39}) {
    for (int skip : {1, 0}) {
      SCOPED_TRACE(barType * 10 + skip);
      setup.Data().SkipCode128FncWhenCopy = skip;
      TestBar bar(&label);
      bar.SetBarType(WORD(barType));
      std::u16string buffer = data;
      const bool drops = skip && (barType == kCode128 || barType == kEan128);
      EXPECT_EQ(bar.IsRemove128FncCodes(buffer.data(), buffer.data()), drops ? 1 : 0);
      EXPECT_EQ(U8(buffer.c_str()), U8(drops ? u"AB\u00AA" u"C" : data));
    }
  }
}

TEST(Fld1DBarData, OemFormOfTheData) {
  struct Case {
    int family;
    std::u16string in;
    std::u16string out;
    bool ok;
  };
  const Case cases[] = {
      {1, u"ABC-12", u"ABC-12", true},
      // letters with stroke take the places of the OEM pages that have them
      {1, u"\u00D8\u00F8", u"\u009D\u009B", true},
      {1, u"\u00E9\u00FC\u00C4", u"\u0082\u0081\u008E", true},
      {7, u"\u00AA\u00D8", u"\u00AA\u00D8", true},
      {12, u"\u00AA", u"\u00AA", true},
      {1, u"A\u0416", u"", false},  // not in the ANSI page
      {1, u"A\u00AE", u"", false},  // in the ANSI page, not in the OEM page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.in));
    std::u16string out = u"unchanged";
    barcheck::Result why;
    EXPECT_EQ(CFld1DBar::ConvertBarcode2OEM(c.family, c.in, out, &why), c.ok);
    if (c.ok) {
      EXPECT_EQ(U8(out), U8(c.out));
    } else {
      EXPECT_EQ(out, u"unchanged");
      EXPECT_EQ(why.fault, barcheck::Fault::kOutsideCodePage);
      EXPECT_EQ(why.position, 1);
    }
  }
}

TEST(Fld1DBarData, VisibleContentAfterTheDriverNotices) {
  labeltest::LabelFixture fx;
  TestBar* bar = AddBar(fx, kCode39, ' ', u"");
  bar->SetFieldContent(u"", u"^^^");
  // the driver gets the description in the older form, the label keeps the field's record
  tagOLD_LABEL_BARCODE seen{};
  fx.driver.handlers[33] = [&seen](char16_t* buffer, std::intptr_t) {
    seen = *reinterpret_cast<const tagOLD_LABEL_BARCODE*>(buffer);
    return 1;
  };
  EXPECT_EQ(U8(bar->GetVisibleBarcodeContent()), "0");
  EXPECT_EQ(SubCodes(fx.driver), (std::vector<int>{33, 85, 101}));
  EXPECT_EQ(int(seen.barType), kCode39);
  EXPECT_STREQ(seen.format, "^^^");
  ASSERT_NE(fx.label->GetCurrentBarcode(), nullptr);
  EXPECT_EQ(fx.label->GetCurrentBarcode()->barType, kCode39);

  // the driver may rewrite the data it is shown
  fx.driver.handlers[101] = [](char16_t*, std::intptr_t p) {
    auto* record = reinterpret_cast<PRNIO_TEXTRECORD*>(p);
    auto* text = FromPrnWord<char16_t>(record->word[PRNIO_TEXTRECORD::kTextWord]);
    text[0] = u'X';
    return 1;
  };
  bar->SetFieldContent(u"ABC", nullptr);
  EXPECT_EQ(U8(bar->GetVisibleBarcodeContent()), "XBC");
  EXPECT_EQ(U8(bar->GetFieldContent()), "ABC");
}

TEST(Fld1DBarData, BarTypeNames) {
  labeltest::LabelFixture fx;
  TestBar* bar = AddBar(fx, kCode39, ' ', u"");
  char16_t text[100] = {};
  bar->GetBarcodeText(text, 100);
  EXPECT_EQ(std::u16string(text), u"Code 39");
  bar->Bar().moduleWidth = 303;
  bar->GetBarcodeTextWithDots(text, 100);
  EXPECT_EQ(std::u16string(text).substr(0, 11), u"Code 39 (: ");  // no language texts loaded
  EXPECT_NE(std::u16string(text).find(u"3 )"), std::u16string::npos);
  bar->GetBarcodeText(text, 5);
  EXPECT_EQ(std::u16string(text), u"Code");
}

TEST(Fld1DBarOther, UpdateWhenAReferencedFieldChanges) {
  labeltest::LabelFixture fx;
  auto* src = fx.Text(u"Src");
  src->content = u"ABCDEF";
  auto* other = fx.Text(u"Other");
  other->content = u"zzz";
  TestBar* bar = AddBar(fx, kCode39, '"', u"Src");
  bar->Bar().startPos = 3;
  bar->SetFieldContent(u"OLD", u"");

  // a field it does not read changes: nothing happens
  EXPECT_EQ(bar->BarUpdateFieldFromOtherFieldData(0, u"OTHER", bar->Bar().name), 0);
  EXPECT_EQ(U8(bar->GetFieldContent()), "OLD");
  // its source changes (names compared in upper case): mask and content follow
  EXPECT_EQ(bar->BarUpdateFieldFromOtherFieldData(0, u"SRC", bar->Bar().name), 1);
  EXPECT_EQ(U8(bar->GetFieldContent()), "CDEF");
  EXPECT_EQ(U8(bar->Bar().format), "****");

  // through the label's dependency pass
  src->content = u"XY1234";
  fx.label->Depend().UpdateDependentFieldsEx(0, src, u"Src", src->content.c_str());
  EXPECT_EQ(U8(bar->GetFieldContent()), "1234");
}

TEST(Fld1DBarOther, RefreshReadsAllSourcesAndMarksTheLabelChanged) {
  labeltest::LabelFixture fx;
  fx.Text(u"A")->content = u"1234";
  fx.Text(u"B")->content = u"567";
  TestBar* bar = AddBar(fx, kEan8, '"', u"A+B");
  bar->Bar().includeCheckDigit = 1;
  bar->SetFieldContent(u"", u"");
  fx.label->SetLabelModified(0);
  bar->RefreshDataFromOtherFields(0);
  // the joined data gets its check digit; read again, nothing changes
  EXPECT_EQ(U8(bar->GetFieldContent()), "12345670");
  EXPECT_EQ(fx.label->IsLabelModified(), 1);
  fx.label->SetLabelModified(0);
  bar->RefreshDataFromOtherFields(0);
  EXPECT_EQ(fx.label->IsLabelModified(), 0);
}

TEST(Fld1DBarOther, DriverHearsOfVariableDataFromOtherFields) {
  labeltest::LabelFixture fx;
  fx.Text(u"Src")->content = u"1234";
  TestBar* bar = AddBar(fx, kCode39, '"', u"Src");
  bar->Bar().printAsBitmap = 0;
  bar->RefreshField1Bar(nullptr);
  EXPECT_EQ(SubCodes(fx.driver), (std::vector<int>{76}));
  // a native symbol while the label's counters are counted by the printer
  fx.driver.calls.clear();
  fx.label->Data().job.printerCounters = 1;
  bar->RefreshField1Bar(nullptr);
  EXPECT_EQ(SubCodes(fx.driver), (std::vector<int>{76, 13, 176}));
  fx.label->Data().job.printerCounters = 0;
  fx.driver.calls.clear();
  bar->Bar().printAsBitmap = 1;
  bar->RefreshField1Bar(nullptr);
  EXPECT_EQ(SubCodes(fx.driver), (std::vector<int>{76, 13, 176}));
  fx.driver.calls.clear();
  bar->SetDisabledPrint(1);
  bar->RefreshField1Bar(nullptr);
  EXPECT_TRUE(SubCodes(fx.driver).empty());
}

TEST(Fld1DBarClip, ObjectCarriesTheWholeRecordAndPastesBack) {
  labeltest::LabelFixture fx;
  TestBar* bar = AddBar(fx, kCode128, '#', u"A database column with a long name");
  bar->SetFieldName(u"Article\u00E9");
  const std::u16string content = u"\u00C5" + std::u16string(80, u'7') + u"\u0416";  // beyond 8 bits too
  bar->SetFieldContent(content.c_str(), u"^^^");
  bar->Bar().databaseNumber = 2;
  bar->Bar().step = -70000;
  bar->Bar().groupSize = 3;
  bar->Bar().options = 0x85;
  bar->Bar().longDataFlags = kLongPrinterVariable;
  fixedtext::Store(bar->Bar().promptText, u"Scan the article");
  bar->Record().box = RECT{10, 20, 310, 220};

  plat::GlobalHolder object(bar->MakeClipFieldObject(0));
  ASSERT_NE(object.get(), nullptr);
  const auto* b = static_cast<const std::uint8_t*>(plat::GlobalLock(object.get()));
  const std::uint32_t longLength = plat::Le32(b + 4);
  EXPECT_EQ(plat::Le32(b), std::uint32_t(kFieldBarcode));
  EXPECT_GT(longLength, 0u);  // the content is too long for the 8-bit record
  EXPECT_EQ(plat::Le32(b + 8), CFld1DBar::ClipRecordBytes());
  EXPECT_EQ(plat::GlobalSize(object.get()), 732 + longLength + CFld1DBar::ClipRecordBytes());
  const std::uint8_t* part = b + 732 + longLength;
  EXPECT_EQ(plat::Le16(part + 4), u'^');           // the format
  EXPECT_EQ(plat::Le16(part + 606), 0xC5);         // the content
  EXPECT_EQ(plat::Le16(part + 1212), kCode128);    // the bar type
  EXPECT_EQ(plat::Le32(part + 1836), std::uint32_t(-70000));  // the step

  // pasted into a field of another label: everything but the long-data flags comes back
  labeltest::LabelFixture other;
  auto* copy = new TestBar(other.label.get());
  other.label->AddFieldEx(copy, 0, 0);
  copy->PasteField(reinterpret_cast<const tagCLIP_FIELD*>(b));
  plat::GlobalUnlock(object.get());
  EXPECT_EQ(U8(copy->GetFieldContent()), U8(content));
  EXPECT_EQ(U8(copy->Bar().format), "^^^");
  EXPECT_EQ(std::u16string(copy->Bar().name), u"A database column with a long name");
  EXPECT_EQ(std::u16string(copy->Bar().promptText), u"Scan the article");
  EXPECT_EQ(copy->GetFieldDataType(), '#');
  EXPECT_EQ(copy->Bar().databaseNumber, 2);
  EXPECT_EQ(copy->Bar().step, -70000);
  EXPECT_EQ(copy->Bar().groupSize, 3);
  EXPECT_EQ(copy->Bar().options, 0x85);
  EXPECT_EQ(copy->Bar().longDataFlags, 0u);
  EXPECT_EQ(std::u16string(copy->FieldName()), u"Article\u00E9");
  EXPECT_EQ(copy->Record().box.right, 310);
  // the clipboard object tells changes apart
  EXPECT_EQ(CField::HasFieldChanged(bar, copy), 1);  // the long-data flags differ
  copy->Bar().longDataFlags = kLongPrinterVariable;
  EXPECT_EQ(CField::HasFieldChanged(bar, copy), 0);
  copy->Bar().step = 5;
  EXPECT_EQ(CField::HasFieldChanged(bar, copy), 1);
}

TEST(Fld1DBarClip, APastedNameAnotherFieldBearsIsCleared) {
  labeltest::LabelFixture fx;
  TestBar* bar = AddBar(fx, kCode39, ' ', u"");
  bar->SetFieldContent(u"SHORT", nullptr);
  plat::GlobalHolder object(bar->MakeClipFieldObject(0));
  ASSERT_NE(object.get(), nullptr);
  // short texts need no long data
  EXPECT_EQ(plat::Le32(static_cast<const std::uint8_t*>(plat::GlobalLock(object.get())) + 4), 0u);
  auto* second = new TestBar(fx.label.get());
  fx.label->AddFieldEx(second, 0, 0);
  second->PasteField(static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(object.get())));
  EXPECT_EQ(U8(second->GetFieldContent()), "SHORT");
  EXPECT_EQ(second->FieldName()[0], 0);  // "Bar" is taken
  plat::GlobalUnlock(object.get());
  plat::GlobalUnlock(object.get());
}

TEST(Fld1DBarOther, TheDriverMayAdjustTheCopiedData) {
  labeltest::LabelFixture fx;
  TestBar* bar = AddBar(fx, kCode39, ' ', u"");
  bar->SetFieldContent(u"ABC", u"***");
  bar->Record().headNumber = 3;
  fx.driver.handlers[51] = [](char16_t*, std::intptr_t p) {
    auto* record = reinterpret_cast<PRNIO_TEXTRECORD*>(p);
    FromPrnWord<char16_t>(record->word[PRNIO_TEXTRECORD::kTextWord])[1] = u'x';
    return 1;
  };
  char16_t out[301] = {};
  int counter = -1, variable = -1;
  bar->CopyToOther(0, out, 301, &counter, &variable);
  EXPECT_EQ(U8(out), "AxC");
  EXPECT_EQ(U8(bar->GetFieldContent()), "ABC");
  EXPECT_EQ(SubCodes(fx.driver), (std::vector<int>{93, 85, 128, 51}));
  for (auto& call : fx.driver.calls) {
    if (call.first == 93) {
      EXPECT_EQ(call.second, 3);
    }
  }
  // a Code 128 copy for another barcode takes the content without asking the driver
  fx.driver.calls.clear();
  bar->SetBarType(kCode128);
  bar->CopyToOther(1, out, 301, &counter, &variable);
  EXPECT_EQ(U8(out), "ABC");
  EXPECT_TRUE(SubCodes(fx.driver).empty());
}

TEST(Fld1DBarOther, ALeftAlignedBoxFollowsTheSymbolWidth) {
  for (int alignment : {0, 1}) {
    SCOPED_TRACE(alignment);
    labeltest::LabelFixture fx;
    auto* src = fx.Text(u"Src");
    src->content = u"1";
    TestBar* bar = AddBar(fx, kCode39, '"', u"Src");
    bar->Bar().moduleWidth = 302;
    bar->Bar().alignment = std::uint16_t(alignment);
    bar->Record().box = RECT{100, 100, 150, 200};
    bar->RefreshField1Bar(nullptr);
    const RECT first = bar->Record().box;
    src->content = u"1234567890";
    bar->RefreshField1Bar(nullptr);
    const RECT second = bar->Record().box;
    EXPECT_EQ(second.left, 100);
    if (alignment == 0) {
      EXPECT_GT(second.right - second.left, first.right - first.left);
    } else {
      EXPECT_EQ(second.right, 150);
    }
    // a change from another field widens only when the caller asks for sizing
    src->content = u"12";
    bar->BarUpdateFieldFromOtherFieldData(0, u"SRC", bar->Bar().name);
    EXPECT_EQ(bar->Record().box.right, second.right);
    src->content = u"123";
    bar->BarUpdateFieldFromOtherFieldData(1, u"SRC", bar->Bar().name);
    if (alignment == 0) {
      EXPECT_LT(bar->Record().box.right, second.right);
    }
  }
}
