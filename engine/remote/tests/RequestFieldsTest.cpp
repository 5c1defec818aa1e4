// Field query and field editing requests on a label with real text fields and test fields.
#include <gtest/gtest.h>

#include "engine/barcodefields/FldBarcode.h"
#include "engine/core/workspace/LabelTools.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldRfid.h"
#include "engine/fields/FldRtfText.h"
#include "engine/fields/FldText.h"
#include "engine/label/files/LabelFileIO.h"
#include "platform/file/FileIO.h"
#include "engine/label/model/FieldList.h"
#include "engine/remote/tests/RequestTest.h"

namespace {

using remotetest::RemoteFixture;
using remotetest::Request;
using testsupport::TestRectField;
using testsupport::TestTextField;

// Fields in list order: NAME (the fixture's), then the given ones.
template <class T>
T* Add(RemoteFixture& f, T* field, RECT box) {
  field->Record().box = box;
  f.label->AddFieldEx(field, 0, 0);
  return field;
}

TEST(RequestFieldQueries, EnumerationWalksTheFieldsAndEndsWithTheEmptyRecord) {
  RemoteFixture f;
  ASSERT_EQ(Request(f.ep, "DELETEFIELD NAME").reply, "1");
  Add(f, new TestTextField(f.label.get(), u"A"), RECT{0, 0, 10, 10});
  Add(f, new TestRectField(f.label.get()), RECT{0, 0, 10, 10})->SetFieldName(u"B");
  auto r = Request(f.ep, "ENUMFIELDS 1 0");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.block, std::string("1 0 0 \"A\" 0\0\0", 13));
  r = Request(f.ep, "enumfields 0 0");
  EXPECT_EQ(r.block, std::string("8 0 0 \"B\" 0\0\0", 13));
  r = Request(f.ep, "ENUMFIELDS 0 0");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.block, std::string("0 0 0 \"\" 0 \0\0", 13));
  // by type: the text field passed over is counted
  r = Request(f.ep, "ENUMFIELDS 1 8");
  EXPECT_EQ(r.block, std::string("8 1 0 \"B\" 0\0\0", 13));
  EXPECT_EQ(Request(f.ep, "ENUMFIELDS 1 x").result, 0);
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "ENUMFIELDS 1 0").result, 0);
}

TEST(RequestFieldQueries, NumbersCountsAndOverlaps) {
  RemoteFixture f;  // NAME is number 0
  f.name->Record().box = RECT{0, 0, 100, 100};
  Add(f, new TestTextField(f.label.get(), u"FAR"), RECT{500, 500, 600, 600});
  Add(f, new TestTextField(f.label.get(), u"EDGE"), RECT{200, 0, 300, 50});
  Add(f, new TestTextField(f.label.get(), u"NEAR"), RECT{90, 50, 150, 150});
  Add(f, new TestTextField(f.label.get(), u"F"), RECT{50, 20, 210, 60});
  EXPECT_EQ(Request(f.ep, "GETOVERLAPPINGFIELDS F").reply, "3,0,2,3");
  EXPECT_EQ(Request(f.ep, "GETOVERLAPPINGFIELDS far").reply, "0");
  EXPECT_EQ(Request(f.ep, "GETOVERLAPPINGFIELDS nofield").reply, "0");
  EXPECT_EQ(Request(f.ep, "GETFIELDIDFROMNAME near").reply, "3");
  EXPECT_EQ(Request(f.ep, "GETFIELDIDFROMNAME #2").reply, "2");
  EXPECT_EQ(Request(f.ep, "GETFIELDIDFROMNAME nofield").reply, "-1");
  EXPECT_EQ(Request(f.ep, "GETNOFIELDS").reply, "5");
  auto* quoted = Add(f, new TestTextField(f.label.get(), u"My field"), RECT{0, 0, 1, 1});
  EXPECT_EQ(Request(f.ep, "GETFIELDIDFROMNAME \"My field\"").reply, "5");
  EXPECT_EQ(Request(f.ep, "GETFIELDIDFROMNAME \"\\x41\"").reply, "-1");
  quoted->SetFieldName(u"A");
  EXPECT_EQ(Request(f.ep, "GETFIELDIDFROMNAME \"\\x41\"").reply, "5");
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "GETFIELDIDFROMNAME near").result, 0);
  EXPECT_EQ(Request(f.ep, "GETNOFIELDS").reply, "0");
}

TEST(RequestFieldQueries, CommonInfoAndPrintEnabled) {
  RemoteFixture f;
  f.name->Record().box = RECT{10, 20, 110, 70};
  f.name->Record().rotation = 1;
  f.name->Record().locked = 1;
  f.name->content = u"Hello";
  EXPECT_EQ(Request(f.ep, "SDKGETFIELDCOMMONINFO name").reply,
            "10 20 110 70 90 1 1 1 \x1bHello\x1b \x1b\x1b \x1bNAME\x1b");
  EXPECT_EQ(Request(f.ep, "SDKGETFIELDCOMMONINFO none").result, 0);
  EXPECT_EQ(Request(f.ep, "CHECKPRINTENABLED NAME").reply, "1");
  f.name->SetDisabledPrint(1);
  EXPECT_EQ(Request(f.ep, "CHECKPRINTENABLED NAME").reply, "0");
  EXPECT_EQ(Request(f.ep, "CHECKPRINTENABLED none").reply, "0");
}

TEST(RequestFieldQueries, PropertyTextOfOneFieldAndOfEachInTurn) {
  RemoteFixture f;
  Add(f, new TestRectField(f.label.get()), RECT{0, 0, 10, 10})->SetFieldName(u"R");
  auto r = Request(f.ep, "STRINGGETLABELFIELD R");
  EXPECT_EQ(r.reply, "1");
  ASSERT_TRUE(r.hasBlock);
  EXPECT_EQ(r.block.front(), '1');
  EXPECT_EQ(r.block.back(), '\0');
  EXPECT_EQ(Request(f.ep, "STRINGGETLABELFIELD none").reply, "0");
  int seen = 0;
  for (auto e = Request(f.ep, "STRINGENUMFIELDS 1"); e.reply == "1"; e = Request(f.ep, "STRINGENUMFIELDS 0")) ++seen;
  EXPECT_EQ(seen, 2);
}

// Remote clients get RFID passwords as a mask and pictures as hex digits, never a token of
// a block of this process; a mask written back leaves the stored passwords as they were,
// in the field and in the file saved afterwards.
TEST(RequestFieldQueries, PropertyTextHidesTagPasswordsAndCarriesNoBlockTokens) {
  RemoteFixture f;
  RegisterRfidFieldType();
  RegisterGraphicFieldType();
  auto* tag = new CFldRfID(f.label.get());
  tag->SetFieldName(u"Tag");
  tag->Rf().accessPassword = 305419896;
  tag->Rf().writePassword = 0xFFFFFFFEu;
  Add(f, tag, RECT{0, 0, 100, 50});
  auto* logo = new CFldGraphic(f.label.get());
  ASSERT_EQ(logo->SetFieldDescriptionFromText("  NAME=\"Logo\"\r\n  BMWIDTH=8\r\n  BMHEIGHT=2\r\n  WIDTHBYTES=2\r\n"
                                              "  PLANES=1\r\n  BITSPERPIXEL=1\r\n  BITS=81ff7e00\r\n}\r\n"),
            1);
  ASSERT_NE(logo->Picture(), nullptr);
  Add(f, logo, RECT{0, 100, 100, 150});
  // a save of the SQLite form leaves the fields writing references: outside text must not
  (void)f.label->LabelFieldsText(2, 0);
  std::string texts;
  for (const char* request : {"STRINGGETLABELFIELD Tag", "STRINGGETLABELFIELD Logo"}) {
    auto r = Request(f.ep, request);
    ASSERT_EQ(r.reply, "1") << request;
    texts += r.block;
  }
  for (auto e = Request(f.ep, "STRINGENUMFIELDS 1"); e.reply == "1"; e = Request(f.ep, "STRINGENUMFIELDS 0"))
    texts += e.block;
  EXPECT_EQ(texts.find("305419896"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("=-2"), std::string::npos) << texts;
  EXPECT_NE(texts.find("ACCESSPASSWORD=********"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("<Bitmap"), std::string::npos) << texts;
  // 8 pixels a row: the row's padding byte carries no picture
  EXPECT_NE(texts.find("BITS=81007e00"), std::string::npos) << texts;

  // the client's text written back
  std::string block = Request(f.ep, "STRINGGETLABELFIELD Tag").block;
  block = block.substr(1, block.find('\0') - 1);
  ASSERT_EQ(Request(f.ep, "STRINGSETFIELDPROPS " + block).reply, "1");
  EXPECT_EQ(tag->Rf().accessPassword, 305419896u);
  EXPECT_EQ(tag->Rf().writePassword, 0xFFFFFFFEu);
  const std::u16string file = plat::WideFromPath(f.tmp / "labels" / "tag.lblu");
  ASSERT_EQ(f.label->FileIO().SaveLabelToFile(file.c_str(), 1), 0);
  RemoteFixture g;
  int unicode = 0;
  ASSERT_EQ(g.label->FileIO().OpenLabel(file.c_str(), unicode, nullptr, 1), 1);
  auto* reopened = dynamic_cast<CFldRfID*>(g.label->FindFieldFromName(u"Tag"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Rf().accessPassword, 305419896u);
  EXPECT_EQ(reopened->Rf().writePassword, 0xFFFFFFFEu);
}

TEST(RequestFieldQueries, TextFieldPropertyLine) {
  RemoteFixture f;
  RegisterTextFieldTypes();
  ASSERT_EQ(Request(f.ep, "ADDNEWFIELD 1 10 20 300 80 T 1 Hello").reply, "1");
  auto* text = dynamic_cast<CFldSingleLineText*>(f.label->FindFieldFromName(u"T"));
  ASSERT_NE(text, nullptr);
  tagLABEL_TEXT& t = text->Text();
  t.sizeHeight = kSizeMark + 30;
  t.sizeWidth = kWidthStep + 12;  // twelve steps: 256
  t.charInterspace = kInterspaceBase + 3;
  t.textStyle = kStyleBase | kStyleBold | kStyleUnderline;
  t.alignment = 2;
  t.textFlags = kTxtInverse | kTxtFit;
  t.printerFontPoints = 14;
  t.fontId = 0;
  std::char_traits<char16_t>::copy(t.ttFontName, u"DejaVu Sans", 12);
  text->Record().rotation = 2;
  const std::string line = Request(f.ep, "GETPROPTEXTFIELD T").reply;
  EXPECT_EQ(line.substr(0, 19), "180 \"DejaVu Sans\" 3");
  EXPECT_EQ(line, "180 \"DejaVu Sans\" 30 256 3 5 1 2 1 0 10 20 300 80");
  EXPECT_EQ(Request(f.ep, "GETPROPTEXTFIELDEX T").reply, line + " 14");
  EXPECT_EQ(Request(f.ep, "GETPROPTEXTFIELD NAME").reply, "0");  // a field of another class
  EXPECT_EQ(Request(f.ep, "GETPROPTEXTFIELD none").reply, "0");
}

TEST(RequestFieldEditing, AddNewFieldMakesALockedTextFieldOnce) {
  RemoteFixture f;
  RegisterTextFieldTypes();
  // a field already holding the name a temporary name could take changes nothing
  auto r = Request(f.ep, "ADDNEWFIELD 32769 10 10 200 50 NEW 1 ABC");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.reply, "1");
  CField* made = f.label->FindFieldFromName(u"NEW");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Record().fieldType, kFieldText);
  EXPECT_EQ(made->GetLocked(), 1);
  EXPECT_EQ(std::u16string(made->GetFieldContent()), u"ABC");
  EXPECT_EQ(made->Record().box.right, 200);
  EXPECT_EQ(Request(f.ep, "ADDNEWFIELD 32769 10 10 200 50 new 1 ABC").reply, "-1");
  EXPECT_EQ(Request(f.ep, "ADDNEWFIELD 19 10 10 200 50 OTHER 1 ABC").reply, "-1");
  EXPECT_EQ(Request(f.ep, "ADDNEWFIELD 1 10 10 200 50 OTHER 7 ABC").reply, "-1");
  EXPECT_EQ(Request(f.ep, "ADDNEWFIELD 1 10 x 200 50 OTHER 1 ABC").reply, "-1");
  EXPECT_EQ(Request(f.ep, "ADDNEWFIELD 16385 0 0 5 5 D 2 X \"second text\"").reply, "2");
  EXPECT_EQ(f.label->FindFieldFromName(u"D")->IsFieldDisabled(), 1);
  EXPECT_EQ(f.label->GetNoFields(), 3);
}

// A run of added fields: every name taken in the run or before it is refused in any case,
// each field answers the number the label's search gives it, and a request between two adds
// (here one that deletes a field) is seen by the next add; on a label a view host may edit,
// also a change made between requests. Both on the fixture's label, which has a view host,
// and on one without.
TEST(RequestFieldEditing, AddNewFieldRunsKeepNamesAndNumbers) {
  RemoteFixture f;
  RegisterTextFieldTypes();
  auto bare = std::make_unique<CLabel>(new CGuiIf(), &f.app, &f.workspace, &f.setup);
  bare->SetDriver(&f.driver);
  bare->Data().formatDefined = 1;
  bare->AddFieldEx(new TestTextField(bare.get(), u"NAME"), 0, 0);
  const struct {
    const char* request;
    const char* reply;
  } steps[] = {
      {"ADDNEWFIELD 1 10 10 200 50 A 1 X", "1"},  // NAME is number 0
      {"ADDNEWFIELD 1 10 10 200 50 B 1 X", "2"},
      {"ADDNEWFIELD 1 10 10 200 50 a 1 X", "-1"},
      {"ADDNEWFIELD 1 10 10 200 50 name 1 X", "-1"},
      {"ADDNEWFIELD 1 10 10 200 50 #2 1 X", "-1"},  // field number 2 is B
      {"ADDNEWFIELD 1 10 10 200 50 #7 1 X", "3"},
      {"GETFIELDIDFROMNAME B", "2"},
      {"DELETEFIELD A", "1"},
      {"ADDNEWFIELD 1 10 10 200 50 A 1 X", "3"},
      {"ADDNEWFIELD 1 10 10 200 50 C 1 X", "4"},
      {"GETFIELDIDFROMNAME A", "3"},
      {"GETFIELDIDFROMNAME C", "4"},
      {"GETNOFIELDS", "5"},
  };
  for (CLabel* label : {f.label.get(), bare.get()}) {
    f.ep.SetLabelContext(label);
    const bool hosted = label == f.label.get();
    for (const auto& step : steps)
      EXPECT_EQ(Request(f.ep, step.request).reply, step.reply) << step.request << (hosted ? " (hosted)" : "");
    // the label's arrays hold the run's fields when read, in list order here
    const std::u16string names[] = {u"NAME", u"B", u"#7", u"A", u"C"};
    EXPECT_EQ(label->GetNumberOfFields(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::u16string(label->GetFieldAt(i)->FieldName()), names[i]);
    if (!hosted) continue;
    label->FindFieldFromName(u"C")->SetFieldName(u"D");
    EXPECT_EQ(Request(f.ep, "ADDNEWFIELD 1 10 10 200 50 d 1 X").reply, "-1");
    EXPECT_EQ(Request(f.ep, "ADDNEWFIELD 1 10 10 200 50 c 1 X").reply, "5");
  }
  f.ep.SetLabelContext(f.label.get());
}

// The kinds that keep their content in a block of their own (multi-line text, RFID) get
// the request's data as their content, not a block left to no one.
TEST(RequestFieldEditing, AddNewFieldGivesBlockKindsTheirData) {
  RemoteFixture f;
  RegisterMultiLineTextFieldType();
  RegisterRfidFieldType();
  EXPECT_NE(Request(f.ep, "ADDNEWFIELD 7 10 10 300 200 M 1 X \"two words\"").reply, "-1");
  auto* text = dynamic_cast<CFldMultiLineText*>(f.label->FindFieldFromName(u"M"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Content(), u"two words");
  EXPECT_NE(Request(f.ep, "ADDNEWFIELD 17 10 300 100 350 R 1 X \"3074257BF7194E4000001A85\"").reply, "-1");
  auto* tag = dynamic_cast<CFldRfID*>(f.label->FindFieldFromName(u"R"));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->Content(), u"3074257BF7194E4000001A85");
  EXPECT_EQ(tag->Rf().dataType, ' ');
}

// Both kinds of counter field take and give their settings; other fields have none.
TEST(RequestFieldEditing, CounterSettingsOfCounterFields) {
  for (const char* type : {"6", "3"}) {
    SCOPED_TRACE(type);
    RemoteFixture f;
    RegisterLinearBarcodeFields();
    RegisterTextFieldTypes();
    ASSERT_EQ(Request(f.ep, std::string("ADDNEWFIELD ") + type + " 0 0 300 100 C 1 0001").reply, "1");
    EXPECT_EQ(Request(f.ep, "GETCOUNTERDATA C").reply, "1 1 1");
    EXPECT_EQ(Request(f.ep, "SETCOUNTERDATA C 5 3 0").reply, "1");
    auto r = Request(f.ep, "GETCOUNTERDATA C");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.reply, "5 3 0");
    EXPECT_EQ(Request(f.ep, "SETCOUNTERDATA C -2 4 1").reply, "1");
    EXPECT_EQ(Request(f.ep, "GETCOUNTERDATA C").reply, "-2 4 1");
    EXPECT_EQ(Request(f.ep, "SETCOUNTERDATA C x y").reply, "1");
    EXPECT_EQ(Request(f.ep, "GETCOUNTERDATA C").reply, "1 1 1");
    EXPECT_EQ(Request(f.ep, "SETCOUNTERDATA C 1 70000 1").reply, "0");
    EXPECT_EQ(Request(f.ep, "SETCOUNTERDATA NAME 1 1 1").reply, "0");
    r = Request(f.ep, "GETCOUNTERDATA NAME");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.reply, "0 0 0");
  }
}

// The settings a request gave a counter text move its value in a print: group 2, step 3.
TEST(RequestFieldEditing, CounterTextCountsWithTheSettingsItWasGiven) {
  RemoteFixture f;
  RegisterTextFieldTypes();
  ASSERT_EQ(Request(f.ep, "ADDNEWFIELD 3 0 0 300 100 C 1 N0010").reply, "1");
  auto* counter = dynamic_cast<CFldAutonumText*>(f.label->FindFieldFromName(u"C"));
  ASSERT_NE(counter, nullptr);
  counter->SetFieldContent(nullptr, u"N^^^^");
  ASSERT_EQ(Request(f.ep, "SETCOUNTERDATA C 3 2 1").reply, "1");
  std::vector<std::u16string> values;
  for (int index = 0; index < 4; ++index) {
    counter->SetAutoIndex(index);
    char16_t text[301] = {};
    ASSERT_EQ(counter->GetCurrentAutoString(text, 301), 1);
    values.emplace_back(text);
  }
  EXPECT_EQ(values, (std::vector<std::u16string>{u"N0010", u"N0010", u"N0013", u"N0013"}));
}

TEST(RequestFieldEditing, SizeRotationAndPositions) {
  RemoteFixture f;
  f.name->Record().box = RECT{100, 100, 200, 150};
  EXPECT_EQ(Request(f.ep, "SETFIELDSIZE NAME 0 -5").reply, "1");
  EXPECT_EQ(f.name->Record().box.right, 101);
  EXPECT_EQ(f.name->Record().box.bottom, 150);
  EXPECT_EQ(Request(f.ep, "SETFIELDSIZE NAME 5 x").reply, "0");
  EXPECT_EQ(Request(f.ep, "SETFIELDROTATION NAME 45").reply, "0");
  EXPECT_EQ(Request(f.ep, "SETFIELDROTATION NAME 90").reply, "1");
  EXPECT_EQ(f.name->Record().rotation, 1);
  EXPECT_EQ(Request(f.ep, "SETFIELDROTATION NAME 0").reply, "1");
  EXPECT_EQ(f.name->Record().rotation, 0);
  EXPECT_EQ(Request(f.ep, "SETFIELDROTATION none 0").reply, "0");
  EXPECT_EQ(Request(f.ep, "IDSETYPOS 0 300").reply, "1");
  EXPECT_EQ(f.name->Record().box.top, 300);
  EXPECT_EQ(f.name->Record().box.bottom, 350);
  EXPECT_EQ(Request(f.ep, "IDSETXPOS 9 300").reply, "0");
  EXPECT_EQ(Request(f.ep, "IDSETXPOS 0 x").result, 0);
  EXPECT_EQ(Request(f.ep, "EDITFIELD 0").reply, "0");
  EXPECT_EQ(Request(f.ep, "DELETEFIELD NAME").reply, "1");
  EXPECT_EQ(Request(f.ep, "DELETEFIELD NAME").reply, "0");
}

TEST(RequestFieldEditing, HighlightPositionsStopAtTheFirstBadPair) {
  RemoteFixture f;
  RegisterTextFieldTypes();
  ASSERT_EQ(Request(f.ep, "ADDNEWFIELD 1 0 0 100 100 F 1 Hello").reply, "1");
  auto* text = dynamic_cast<CFldSingleLineText*>(f.label->FindFieldFromName(u"F"));
  ASSERT_NE(text, nullptr);
  auto r = Request(f.ep, "MULTIHILITEFIELD F 0A0Bzz0C");
  EXPECT_EQ(r.reply, "1");
  ASSERT_EQ(text->Text().hiliteCount, 2);
  EXPECT_EQ(text->Text().hilitePositions[0], 10);
  EXPECT_EQ(text->Text().hilitePositions[1], 11);
  EXPECT_EQ(Request(f.ep, "MULTIHILITEFIELD F zz").result, 0);
  EXPECT_EQ(Request(f.ep, "MULTIHILITEFIELD NAME 0A").result, 0);  // not a text field of that class
  EXPECT_EQ(Request(f.ep, "MULTIHILITEFIELD *** ").reply, "1");
}

TEST(RequestFieldEditing, HighlightColoursStayInTheirTable) {
  RemoteFixture f;
  EXPECT_EQ(Request(f.ep, "SETMULTIHILITECOLOR 5 255 65280").reply, "1");
  std::uint32_t a = 0, b = 0;
  f.workspace.LabelTools().GetMultiHilite_RGB(5, &a, &b);
  EXPECT_EQ(a, 255u);
  EXPECT_EQ(b, 65280u);
  for (const char* bad : {"SETMULTIHILITECOLOR 1 1 1", "SETMULTIHILITECOLOR 201 1 1", "SETMULTIHILITECOLOR 100000 1 1",
                          "SETMULTIHILITECOLOR 5 x 1"})
    EXPECT_EQ(Request(f.ep, bad).result, 0) << bad;
}

TEST(RequestFieldEditing, ContentColumnsAndPatches) {
  RemoteFixture f;
  EXPECT_EQ(Request(f.ep, "PATCHDATA none data").reply, "0");
  EXPECT_EQ(Request(f.ep, "HILITEFIELD NAME 1 0 2").reply, "1");
  EXPECT_EQ(f.name->hilites, 1);
  EXPECT_EQ(Request(f.ep, "HILITEFIELD NAME 1 0").reply, "0");
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "SETFIELDCONTENT NAME a b").reply, "0");
  EXPECT_EQ(Request(f.ep, "ADDNEWFIELD 1 0 0 1 1 X 1 a").reply, "-1");
}

}  // namespace

TEST(RequestFieldEditing, AddNewFieldMakesARichTextField) {
  RemoteFixture f;
  RegisterRtfTextFieldType();
  ASSERT_EQ(Request(f.ep, "ADDNEWFIELD 18 10 20 300 80 R 1 x \"{\\rtf1\\ansi Hello \\u955?}\"").reply, "1");
  auto* made = dynamic_cast<CFldRtfText*>(f.label->FindFieldFromName(u"R"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Content(), "{\\rtf1\\ansi Hello \\u955?}");
  EXPECT_EQ(made->Rtf().dataSource, ' ');
}
