// The text block of a single-line text field: defaults, the binary record with its long
// data, the property text; checked against an independent Python reader of the record.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/label/tests/FaceAgreement.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/fields/TextFile.h"
#include "engine/fields/TextProp.h"
#include "engine/fields/tests/TextFieldTestBase.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "platform/gdi/Owned.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using fixedtext::Store;
using fixedtext::View;
using texttest::TextLabel;

namespace {

std::string Python(const std::string& script, const std::string& file) {
  const std::string cmd = "/usr/bin/python3 " + testsupport::ShellQuote(script) + " " + testsupport::ShellQuote(file);
  int status = -1;
  std::string out = testsupport::RunCommand(cmd, &status);
  EXPECT_EQ(status, 0) << cmd;
  return out;
}

std::string ReaderScript() { return OVN_TEST_SOURCE_DIR + "/text_record_reader.py"; }

}  // namespace

TEST(TextDefaults, HeightFollowsTheLabelHeight) {
  struct Case {
    int labelHeight;
    int height;
  };
  for (const Case c : {Case{500, 28}, Case{1000, 32}, Case{3000, 92}}) {
    TextLabel fx(800, c.labelHeight);
    CFldText field(fx.label.get());
    EXPECT_EQ(field.Text().sizeHeight, 0x4000 + c.height) << c.labelHeight;
    EXPECT_EQ(field.Text().sizeWidth, 0x4000);
    EXPECT_EQ(field.Text().charInterspace, 400);
    EXPECT_EQ(std::u16string(View(field.Text().ttFontName)), u"Arial");
    EXPECT_EQ(field.Text().dataSource, ' ');
    EXPECT_EQ(field.Text().textStyle, 0x1000);
    EXPECT_EQ(field.GetFieldTypeID(), 1);
  }
  TextLabel wide(1000, 600), narrow(600, 1200);
  EXPECT_EQ(CFldText(wide.label.get()).Record().box.right, 150) << "min(200, 600 / 4)";
  EXPECT_EQ(CFldText(narrow.label.get()).Record().box.right, 150) << "min(600 / 4, 1200 / 4)";
}

TEST(TextDefaults, FreeAngleWord) {
  TextLabel fx;
  CFldText field(fx.label.get());
  field.SetFreeAngle(30);
  EXPECT_EQ(std::uint16_t(field.Record().rotation), 0x8078);
  EXPECT_EQ(field.FreeAngle(), 30);
  EXPECT_EQ(field.QuarterTurns(), 0);
}

TEST(TextDefaults, EnumeratesItsDataSources) {
  TextLabel fx;
  CFldText field(fx.label.get());
  std::vector<int> seen;
  for (int i = field.EnumSupportedDataTypes(-1); i; i = field.EnumSupportedDataTypes(i)) seen.push_back(i);
  EXPECT_EQ(seen, (std::vector<int>{32, 33, 34, 35, 36}));
  EXPECT_TRUE(field.CheckValidDataType('$'));
  EXPECT_FALSE(field.CheckValidDataType('%'));
}

// One table: what a field holds, written as a record and read back, and what the
// independent reader sees in the record.
TEST(TextRecord, RoundTripThroughTheRecordAndTheReader) {
  struct Case {
    const char* what;
    char source;
    std::u16string name;
    std::u16string content;
    bool longData;
  };
  const std::u16string longContent(120, u'7');
  const Case cases[] = {
      {"other name of 9", '"', u"Field_009", u"A", false},
      {"other name of 10", '"', u"Field_0010", u"A", true},
      {"column of 24", '#', u"Column_of_24_characters_", u"B", true},
      {"column of 25", '#', u"Column_of_25_characters__", u"B", true},
      {"long content", ' ', u"", longContent, true},
      {"fixed keeps no name", ' ', u"", u"LOT 4711", false},
      {"second database", '$', u"Col", u"C", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextLabel fx;
    CFldText field(fx.label.get());
    field.SetFieldName(u"Name");
    tagLABEL_TEXT& t = field.Text();
    t.dataSource = c.source;
    Store(t.dataName, c.name);
    Store(t.content, c.content);
    Store(t.format, std::u16string(40, u'_'));  // a format of more than 34 characters
    t.alignment = 2;
    t.textStyle = 0x1006;
    t.fontId = 3;
    t.sizeHeight = 0x4000 | 45;
    t.charInterspace = 398;
    t.otherStartPos = 2;
    t.databaseNumber = 1;
    std::uint8_t entry[fieldfile::kEntryBytes] = {};
    field.CopyUFieldIntoFileFormat(nullptr, entry + 12, 1);
    fieldfile::WriteEntryHead(entry, kFieldText, 0, 0);
    CLabelFileBuffer file;
    long at = 0;
    std::uint8_t table[fieldfile::kEntryBytes] = {};
    ASSERT_EQ(field.SaveInFile_LongData_DbName_OtherFieldNames(&file, table, 0, &at), 1);
    const bool hasLong = plat::Le32(entry + 12 + textfile::kTextLongHeader) == textfile::kLongDataMagic;
    EXPECT_EQ(hasLong, c.longData);
    EXPECT_EQ(at > 0, c.longData);

    CFldText back(fx.label.get());
    tagFIELD_FILE record{};
    std::memcpy(record.entry, entry, sizeof entry);
    const std::string& bytes = file.Bytes();
    record.data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    record.dataLength = std::uint32_t(bytes.size());
    back.InitializeUFieldFromFileFormat(&record, 0, long(bytes.size()), 1);
    const tagLABEL_TEXT& b = back.Text();
    EXPECT_EQ(b.dataSource, c.source);
    EXPECT_EQ(std::u16string(View(b.dataName)), c.source == ' ' ? u"" : c.name);
    EXPECT_EQ(std::u16string(View(b.content)), c.content);
    EXPECT_EQ(std::u16string(View(b.format)), std::u16string(40, u'_')) << "the format is not overwritten";
    EXPECT_EQ(b.alignment, 2);
    EXPECT_EQ(b.textStyle, 0x1006);
    EXPECT_EQ(b.fontId, 3);
    EXPECT_EQ(b.sizeHeight, 0x4000 | 45);
    EXPECT_EQ(b.charInterspace, 398);
    EXPECT_EQ(b.otherStartPos, 2);

    // The independent reader.
    testsupport::TempFolder dir;
    const auto path = dir / "entry.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(entry), sizeof entry);
    const std::string seen = Python(ReaderScript(), path.string());
    EXPECT_NE(seen.find("source " + std::string(1, c.source) + "\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("align 1563\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("style 4102 width 16384 font 3\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("height 16429 interspace 398\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find(c.longData ? "longheader yes" : "longheader no"), std::string::npos) << seen;
    if (!c.longData && c.source != ' ') {
      EXPECT_NE(seen.find("dataname " + plat::Utf16ToUtf8(c.name) + "\n"), std::string::npos) << seen;
    }
  }
}

TEST(TextRecord, OlderRecordsGetThePrintersWhiteAndTheirSplitColumnName) {
  TextLabel fx;
  fx.driver.answers[subcode::Capabilities] = 0;
  fx.driver.answers[subcode::ColourPrinter] = 1;
  fx.driver.SetColors({0, 0, 0, 255, 0, 0, 255, 255, 255});
  std::uint8_t rec[textfile::kRecordBytes] = {};
  rec[textfile::kDataSource] = '#';
  std::memcpy(rec + textfile::kDataName, "Column_of_", 10);
  std::memcpy(rec + textfile::kDataNameTail, "22_chars", 9);
  rec[textfile::kForeColor] = 1;
  rec[textfile::kBackColor] = 0;
  rec[textfile::kStyleFlags] = 0;  // no colour-index mark
  tagLABEL_TEXT t{};
  tagFIELD f{};
  textfile::Read(t, f, rec, nullptr, 0, false, {plat::CP_UTF8, plat::CP_UTF8}, 2, u'^');
  EXPECT_EQ(f.headNumberBK, 2);
  EXPECT_EQ(std::u16string(View(t.dataName)), u"Column_of_22_chars");
  rec[textfile::kStyleFlags] = kStyColorIndexes;
  rec[textfile::kBackColor] = 1;
  textfile::Read(t, f, rec, nullptr, 0, false, {plat::CP_UTF8, plat::CP_UTF8}, 2, u'^');
  EXPECT_EQ(f.headNumberBK, 1) << "a marked record keeps its background";
}

TEST(TextRecord, SavedAndOpenedWithTheLabel) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    TextLabel fx;
    CFldText* a = fx.Add(u"Lot", u"LOT 4711");
    Store(a->Text().ttFontName, u"Liberation Sans");
    CFldText* b = fx.Add(u"FromDb");
    b->Text().dataSource = '#';
    Store(b->Text().dataName, u"ArticleNumberColumn");
    Store(b->Text().format, std::u16string(60, u'^'));
    Store(b->Text().formattingRule, u"Money");
    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "texts.lab" : "texts.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);
    TextLabel back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    auto* a2 = dynamic_cast<CFldText*>(back.label->FindFieldFromName(u"Lot"));
    auto* b2 = dynamic_cast<CFldText*>(back.label->FindFieldFromName(u"FromDb"));
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(std::u16string(View(a2->Text().content)), u"LOT 4711");
    EXPECT_EQ(std::u16string(View(a2->Text().ttFontName)), u"Liberation Sans");
    EXPECT_EQ(std::u16string(View(b2->Text().dataName)), u"ArticleNumberColumn");
    EXPECT_EQ(std::u16string(View(b2->Text().format)), std::u16string(60, u'^'));
    EXPECT_EQ(std::u16string(View(b2->Text().formattingRule)), u"Money");
    EXPECT_EQ(a2->Record().box.right, 400);
  }
}

// Colour lines on a printer of palette indexes (black, red, white): what a block of either
// text kind leaves out is black on white, and a background equal to the foreground white.
TEST(TextProperties, ColoursNotGivenAreBlackOnWhite) {
  struct Case {
    const char* lines;
    int fore, back;
  } cases[] = {
      {"}\r\n", 0, 2},
      {"COLORINDEX=RGB(255,0,0)\r\n}\r\n", 1, 2},
      {"COLORBACKGINDEX=RGB(255,0,0)\r\n}\r\n", 0, 1},
      {"COLORINDEX=RGB(255,0,0)\r\nCOLORBACKGINDEX=RGB(255,0,0)\r\n}\r\n", 1, 2},
  };
  TextLabel fx;
  fx.driver.SetColors({0, 0, 0, 255, 0, 0, 255, 255, 255});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    CFldText single(fx.label.get());
    CFldMultiLineText multi(fx.label.get());
    for (CField* f : std::initializer_list<CField*>{&single, &multi}) {
      SCOPED_TRACE(f->GetFieldTypeID());
      f->Record().headNumber = 2;
      f->Record().headNumberBK = 0;
      ASSERT_EQ(f->SetFieldDescriptionFromText(c.lines), 1);
      EXPECT_EQ(f->Record().headNumber, c.fore);
      EXPECT_EQ(f->Record().headNumberBK, c.back);
    }
  }
}

// The property text: write and read back, and the reader's conversions.
// The properties by id through the field's property face: a field read from the text
// answers as the one written; a plain text has no counter properties, and the second
// database's mark is no property.
TEST(TextProperties, TheFaceAnswersAsTheTextsLines) {
  TextLabel fx;
  CFldText plain(fx.label.get());
  CFldAutonumText counter(fx.label.get());
  Store(counter.Text().content, u"0001");
  struct Case {
    int id;
    int number;
    const char16_t* text;
  } cases[] = {{textprop::kPropFormat, 0, u"^^^^"}, {textprop::kPropTextAlign, 2, nullptr},
               {textprop::kPropCharInterspacing, 3, nullptr}, {textprop::kPropInverse, 1, nullptr},
               {textprop::kPropDeletedLine, 1, nullptr}, {proptext::kPropCntStepSize, -2, nullptr},
               {proptext::kPropCntUpdateToDisk, 1, nullptr}};
  for (CFldSingleLineText* f : {static_cast<CFldSingleLineText*>(&plain), static_cast<CFldSingleLineText*>(&counter)}) {
    const bool counts = f == &counter;
    SCOPED_TRACE(counts);
    for (const Case& c : cases) {
      proptext::PropValue v;
      v.number = c.number;
      if (c.text) v.wide = c.text;
      const bool counterLine = c.id >= proptext::kPropCntStepSize;
      EXPECT_EQ(f->SetProperty(c.id, v), counts || !counterLine ? 1 : 0) << c.id;
      EXPECT_EQ(f->GetProperty(c.id, v), counts || !counterLine ? 1 : 0) << c.id;
    }
    EXPECT_EQ(std::u16string(View(f->Text().format)), u"^^^^");
    EXPECT_EQ(f->Text().alignment, 2);
    EXPECT_EQ(f->Text().stepSize, counts ? -2 : 1) << "a plain text takes no counter line";
    proptext::PropValue mark;
    EXPECT_EQ(f->GetProperty(textprop::kPropSecondDatabase, mark), 0);
    long length = 0;
    plat::HGLOBAL block = f->GetFieldDescriptionToText(&length);
    ASSERT_TRUE(block);
    const std::string text(static_cast<const char*>(plat::GlobalLock(block)));
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
    std::unique_ptr<CFldSingleLineText> back;
    if (counts)
      back = std::make_unique<CFldAutonumText>(fx.label.get());
    else
      back = std::make_unique<CFldText>(fx.label.get());
    ASSERT_EQ(back->SetFieldDescriptionFromText(text.c_str()), 1);
    facetest::ExpectSameProperties(*back, *f, textprop::kPropInverse, textprop::kPropPrinterFontName);
  }
}

TEST(TextProperties, RoundTripAndConversions) {
  TextLabel fx;
  CFldText field(fx.label.get());
  field.SetFieldName(u"Price");
  tagLABEL_TEXT& t = field.Text();
  Store(t.content, u"12,50");
  Store(t.format, u"^^,^^");
  t.dataSource = '$';
  Store(t.dataName, u"PriceColumn");
  t.alignment = 1;
  t.textStyle = 0x1002;
  t.extraFlags = kExtStrikeThrough;
  long length = 0;
  plat::HGLOBAL block = field.GetFieldDescriptionToText(&length);
  ASSERT_TRUE(block);
  const std::string text(static_cast<const char*>(plat::GlobalLock(block)));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  EXPECT_NE(text.find("DATASOURCE=DATABASE"), std::string::npos) << text;
  CFldText back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  EXPECT_EQ(back.Text().dataSource, '$') << "a second-database field stays one";
  EXPECT_EQ(std::u16string(View(back.Text().content)), u"12,50");
  EXPECT_EQ(std::u16string(View(back.Text().format)), u"^^,^^");
  EXPECT_EQ(std::u16string(View(back.Text().dataName)), u"PriceColumn");
  EXPECT_EQ(back.Text().alignment, 1);
  EXPECT_EQ(back.Text().textStyle, 0x1002);
  EXPECT_EQ(back.Text().extraFlags, kExtStrikeThrough);
  EXPECT_EQ(std::u16string(back.FieldName()), u"Price");

  struct Style {
    const char* value;
    std::uint16_t style;
  };
  for (const Style s : {Style{"NORMAL+BOLD+ITALIC", 0x1006}, Style{"NORMAL+PROPORTIONAL", 0x1102},
                        Style{"NORMAL+MONOSPACED", 0x1100}, Style{"NORMAL+PROPORTIONAL+MONOSPACED", 0},
                        Style{"NORMAL", 0}}) {
    CFldText f(fx.label.get());
    const std::string in = std::string("FIELD(TEXT)\r\n{\r\n  TEXTSTYLE=") + s.value + "\r\n}\r\n";
    f.SetFieldDescriptionFromText(in.c_str());
    EXPECT_EQ(f.Text().textStyle, s.style) << s.value;
  }
}

TEST(TextProperties, PrinterFontSizesAndLines) {
  TextLabel fx;
  CFldText f(fx.label.get());
  f.SetFieldDescriptionFromText("FIELD(TEXT)\r\n{\r\n  TEXTFONTID=2\r\n  TEXTSIZEHEIGHT=10\r\n}\r\n");
  EXPECT_EQ(f.Text().sizeHeight, 360) << "a magnification";
  EXPECT_EQ(f.Text().ttFontName[0], 0) << "a font number clears the TrueType name";
  f.SetFieldDescriptionFromText("FIELD(TEXT)\r\n{\r\n  TEXTSIZEHEIGHT=13\r\n}\r\n");
  EXPECT_EQ(f.Text().sizeHeight, 0x400D);
  f.Text().textFlags |= kTxtFit;
  f.Text().styleFlags |= kStyUnderline69;
  long length = 0;
  plat::HGLOBAL block = f.GetFieldDescriptionToText(&length);
  const std::string text(static_cast<const char*>(plat::GlobalLock(block)));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  EXPECT_EQ(text.find("UNDERLINE69"), std::string::npos) << text;
  EXPECT_NE(text.find("FITTEXTINRECT=0"), std::string::npos) << text;
  EXPECT_EQ(text.find("TTFONTNAME"), std::string::npos) << text;
}

// A save writes the field out and a measure or a picture works on copies of its values:
// the field's own text block and record stay byte for byte as they were.
TEST(TextRecord, SavingAndMeasuringLeaveTheFieldAsItWas) {
  struct Case {
    const char* what;
    char16_t source;
    const char16_t* staleName;  // a data name the source no longer uses
    std::uint16_t fontId;
    std::uint8_t flags;
  };
  const Case cases[] = {
      {"TrueType by name", kDataFixed, u"", 0, 0},  // the file marks the name as stored
      {"fixed text with an old source name", kDataFixed, u"Article", 0, 0},  // the file drops the name
      {"typed-in text with an old source name", kDataOperator, u"Article", 0, kTxtInverse},
      {"printer font fitted to its box", kDataFixed, u"", 2, kTxtFit},
  };
  using texttest::BytesOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextLabel fx;
    CFldText* f = fx.Add(u"Lot", u"LOT 4711");
    f->Text().dataSource = c.source;
    Store(f->Text().dataName, c.staleName);
    f->Text().fontId = c.fontId;
    f->Text().textFlags |= c.flags;
    f->Text().alignment = 1;
    Store(f->Text().ttFontName, u"Liberation Sans");
    f->Record().fontNameFlags = 0;
    const std::vector<unsigned char> text = BytesOf(f->Text()), record = BytesOf(f->Record());

    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / "kept.lab");
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), 1), 0);
    EXPECT_EQ(BytesOf(f->Text()), text) << "after the save";
    EXPECT_EQ(BytesOf(f->Record()), record) << "after the save";

    SIZE size{};
    ASSERT_EQ(f->CalcFieldDimension(u"LOT 4711 0815", &size), 1);
    if (!c.fontId) {
      EXPECT_GT(size.cx, 0);  // a printer font needs a driver to be measured
    }
    EXPECT_GE(f->CalcMaxFontFromHeight(RECT{0, 0, 300, 120}), 0);
    RECT sized = f->Record().box;
    SIZE sizedExtent{};
    f->SetFieldRectangleFromPointSize(12, &sized, &sizedExtent);
    RECT rect{80, 80, 320, 128};
    const plat::gdi::OwnedBitmap picture(f->Renderer().RenderToBitmap(&rect, u"LOT 4711", nullptr, 1, nullptr));
    EXPECT_EQ(BytesOf(f->Text()), text) << "after measuring";
    EXPECT_EQ(BytesOf(f->Record()), record) << "after measuring";

    // what was saved still reads back as the field was
    TextLabel back;
    int unicode = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), unicode, nullptr, 1), 1);
    auto* read = dynamic_cast<CFldText*>(back.label->FindFieldFromName(u"Lot"));
    ASSERT_TRUE(read);
    if (!c.fontId) {
      EXPECT_EQ(std::u16string(View(read->Text().ttFontName)), u"Liberation Sans");
    }
    EXPECT_EQ(std::u16string(View(read->Text().dataName)), u"") << "fixed and typed-in texts store no source name";
  }
}

// The label's field blocks as a save hands them to its file, line for line: TrueType and
// printer-font texts, a counter, texts taken from a database column and from other fields,
// quotes, non-ASCII content, flags, first save ids, an empty name.
TEST(TextProperties, TheLabelsFieldBlocksStandLineForLine) {
  TextLabel fx;
  CFldText* plain = fx.Add(u"Article", u"Caf\u00e9 \"Noir\" 12'5");
  plain->Text().alignment = 2;
  plain->Text().textStyle = kStyleBase | kStyleBold | kStyleItalic;
  plain->Text().textFlags |= kTxtInverse | kTxtFit;
  Store(plain->Text().format, u"^^^^");
  plain->SetFirstSaveId(17);
  CFldText* printer = fx.Add(u"", u"Printer text");
  printer->Text().fontId = 3;
  printer->Text().sizeHeight = 352;
  printer->Text().sizeWidth = 301;
  printer->Text().charInterspace = 398;
  printer->Record().locked = 1;
  printer->Record().rotation = 2;
  CFldText* column = fx.Add(u"Price", u"9.90");
  column->Text().dataSource = kDataDatabase;
  Store(column->Text().dataName, u"PRICE_EUR");
  column->Text().databaseNumber = 2;
  CFldText* joined = fx.Add(u"Joined", u"");
  joined->Text().dataSource = kDataOtherFields;
  Store(joined->Text().dataName, u"Article+Price");
  joined->Text().otherStartPos = 3;
  auto* counter = new CFldAutonumText(fx.label.get());
  counter->SetFieldName(u"Serial");
  counter->SetFieldContent(u"0001", nullptr);
  counter->Record().box = RECT{10, 20, 210, 60};
  counter->Text().stepSize = -2;
  counter->Text().groupSize = 5;
  counter->Text().optionFlags |= kOptUpdateToDisk;
  fx.label->AddFieldEx(counter, 0, 0);

  const std::string text = fx.label->LabelFieldsText(2, 0);
  // the lines every plain TrueType text of the label shares
  const std::string plainHead =
      "    ROTATION=0\r\n"
      "    LOCKED=0\r\n"
      "    DISABLEPRINTING=0\r\n"
      "    PREPRINTED=0\r\n"
      "    SKIPDISPLAY=0\r\n"
      "    ONBACKSIDE=0\r\n"
      "    TEXTFONTID=0\r\n"
      "    TEXTSIZEHEIGHT=28\r\n"
      "    TEXTSIZEWIDTH=0\r\n"
      "    CHARINTERSPACING=0\r\n"
      "    SIZEINPOINTS=1\r\n"
      "    TEXTSTYLE=NORMAL\r\n"
      "    INVERSE=0\r\n";
  const std::string plainRows =
      "    TEXTALIGN=LEFT\r\n"
      "    NOAUTOSIZE=0\r\n"
      "    ISPRINTERTRACKTEXT=0\r\n"
      "    FITTEXTINRECT=0\r\n"
      "    UNDERLINE69=0\r\n"
      "    MIRROR=0\r\n"
      "    FONTSIZEISFIXED=0\r\n"
      "    TRANSPARENT=0\r\n"
      "    FIXEDFIELDLENGTH=0\r\n"
      "    LOGDATA=0\r\n"
      "    FITTEXTFLAGS=0\r\n"
      "    MAXFONT=0\r\n"
      "    DELETEDLINE=0\r\n"
      "    PRINTERVARIABLE=0\r\n";
  const std::string expected =
      "  FIELD(TEXT)\r\n"
      "  {\r\n"
      "    FIELDNUMBER=0\r\n"
      "    ORGAUTOID=17\r\n"
      "    NAME=\"Article\"\r\n"
      "    XPOS=100\r\n"
      "    YPOS=100\r\n"
      "    WIDTH=300\r\n"
      "    HEIGHT=60\r\n"
      "    ROTATION=0\r\n"
      "    LOCKED=0\r\n"
      "    DISABLEPRINTING=0\r\n"
      "    PREPRINTED=0\r\n"
      "    SKIPDISPLAY=0\r\n"
      "    ONBACKSIDE=0\r\n"
      "    TEXTFONTID=0\r\n"
      "    TEXTSIZEHEIGHT=28\r\n"
      "    TEXTSIZEWIDTH=0\r\n"
      "    CHARINTERSPACING=0\r\n"
      "    SIZEINPOINTS=1\r\n"
      "    TEXTSTYLE=NORMAL+BOLD+ITALIC\r\n"
      "    INVERSE=1\r\n"
      "    FORMAT=\"^^^^\"\r\n"
      "    CONTENT=\"Caf\xC3\xA9" " \\\"Noir\\\" 12'5\"\r\n"
      "    TEXTALIGN=RIGHT\r\n"
      "    NOAUTOSIZE=0\r\n"
      "    ISPRINTERTRACKTEXT=0\r\n"
      "    FITTEXTINRECT=1\r\n"
      "    UNDERLINE69=0\r\n"
      "    MIRROR=0\r\n"
      "    FONTSIZEISFIXED=0\r\n"
      "    TRANSPARENT=0\r\n"
      "    FIXEDFIELDLENGTH=0\r\n"
      "    LOGDATA=0\r\n"
      "    FITTEXTFLAGS=0\r\n"
      "    MAXFONT=0\r\n"
      "    DELETEDLINE=0\r\n"
      "    PRINTERVARIABLE=0\r\n"
      "    COLORINDEX=RGB(255,255,255)\r\n"
      "    COLORBACKGINDEX=RGB(0,0,0)\r\n"
      "    DATASOURCE=FIXED\r\n"
      "    TTFONTNAME=\"Arial\"\r\n"
      "  }\r\n"
      "  FIELD(TEXT)\r\n"
      "  {\r\n"
      "    FIELDNUMBER=1\r\n"
      "    ORGAUTOID=0\r\n"
      "    XPOS=100\r\n"
      "    YPOS=100\r\n"
      "    WIDTH=300\r\n"
      "    HEIGHT=60\r\n"
      "    ROTATION=180\r\n"
      "    LOCKED=1\r\n"
      "    DISABLEPRINTING=0\r\n"
      "    PREPRINTED=0\r\n"
      "    SKIPDISPLAY=0\r\n"
      "    ONBACKSIDE=0\r\n"
      "    TEXTFONTID=3\r\n"
      "    TEXTSIZEHEIGHT=2\r\n"
      "    TEXTSIZEWIDTH=1\r\n"
      "    CHARINTERSPACING=-2\r\n"
      "    SIZEINPOINTS=1\r\n"
      "    TEXTSTYLE=NORMAL\r\n"
      "    INVERSE=0\r\n"
      "    CONTENT=\"Printer text\"\r\n"
      "    TEXTALIGN=LEFT\r\n"
      "    NOAUTOSIZE=0\r\n"
      "    ISPRINTERTRACKTEXT=0\r\n"
      "    FITTEXTINRECT=0\r\n"
      "    MIRROR=0\r\n"
      "    FONTSIZEISFIXED=0\r\n"
      "    FIXEDFIELDLENGTH=0\r\n"
      "    LOGDATA=0\r\n"
      "    FITTEXTFLAGS=0\r\n"
      "    MAXFONT=0\r\n"
      "    DELETEDLINE=0\r\n"
      "    PRINTERVARIABLE=0\r\n"
      "    COLORINDEX=RGB(255,255,255)\r\n"
      "    DATASOURCE=FIXED\r\n"
      "  }\r\n"
      "  FIELD(TEXT)\r\n"
      "  {\r\n"
      "    FIELDNUMBER=2\r\n"
      "    ORGAUTOID=0\r\n"
      "    NAME=\"Price\"\r\n"
      "    XPOS=100\r\n"
      "    YPOS=100\r\n"
      "    WIDTH=300\r\n"
      "    HEIGHT=60\r\n"
      + plainHead +
      "    CONTENT=\"9.90\"\r\n"
      + plainRows +
      "    COLORINDEX=RGB(255,255,255)\r\n"
      "    COLORBACKGINDEX=RGB(0,0,0)\r\n"
      "    DATASOURCE=DATABASE\r\n"
      "    DBFIELDNAME=\"PRICE_EUR\"\r\n"
      "    DBTYPE=INTERNAL\r\n"
      "    TTFONTNAME=\"Arial\"\r\n"
      "  }\r\n"
      "  FIELD(TEXT)\r\n"
      "  {\r\n"
      "    FIELDNUMBER=3\r\n"
      "    ORGAUTOID=0\r\n"
      "    NAME=\"Joined\"\r\n"
      "    XPOS=100\r\n"
      "    YPOS=100\r\n"
      "    WIDTH=300\r\n"
      "    HEIGHT=60\r\n"
      + plainHead + plainRows +
      "    COLORINDEX=RGB(255,255,255)\r\n"
      "    COLORBACKGINDEX=RGB(0,0,0)\r\n"
      "    DATASOURCE=FROMOTHER\r\n"
      "    OTERHFIELDNAMES=\"Article+Price\"\r\n"
      "    OTHERSTARTPOS=3\r\n"
      "    TTFONTNAME=\"Arial\"\r\n"
      "  }\r\n"
      "  FIELD(AUTOTEXT)\r\n"
      "  {\r\n"
      "    FIELDNUMBER=4\r\n"
      "    ORGAUTOID=0\r\n"
      "    NAME=\"Serial\"\r\n"
      "    XPOS=10\r\n"
      "    YPOS=20\r\n"
      "    WIDTH=200\r\n"
      "    HEIGHT=40\r\n"
      + plainHead +
      "    CONTENT=\"0001\"\r\n"
      + plainRows +
      "    STEPSIZE=-2\r\n"
      "    GROUPSIZE=5\r\n"
      "    SETCOUNTING=0\r\n"
      "    UPDATETODISK=1\r\n"
      "    GLOBALCOUNTER=0\r\n"
      "    CLEARONTIME=0\r\n"
      "    SUPPRESSLEADINGZERO=0\r\n"
      "    COUNTERTYPE=0\r\n"
      "    COLORINDEX=RGB(255,255,255)\r\n"
      "    COLORBACKGINDEX=RGB(0,0,0)\r\n"
      "    DATASOURCE=FIXED\r\n"
      "    TTFONTNAME=\"Arial\"\r\n"
      "  }\r\n";
  EXPECT_EQ(text, expected);
}
