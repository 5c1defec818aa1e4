// The stored forms of the multi-line text field: the property text and the SQLite label file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/FaceAgreement.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

struct StoreLabel : labeltest::LabelFixture {
  StoreLabel() { RegisterMultiLineTextFieldType(); }
  CFldMultiLineText* Add(const std::u16string& name) {
    auto* f = new CFldMultiLineText(label.get());
    f->SetFieldName(name.c_str());
    f->Record().box = RECT{10, 20, 300, 200};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

std::string BlockText(plat::HGLOBAL block) {
  std::string out;
  if (!block) return out;
  out = static_cast<const char*>(plat::GlobalLock(block));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return out;
}

bool HasLine(const std::string& text, const std::string& line) {
  return text.find(line + "\r\n") != std::string::npos;
}

void Fill(CFldMultiLineText& f) {
  tagLABEL_MULTITEXT& m = f.MultiText();
  m.fontId = 0;
  Store(m.ttFontName, u"DejaVu Sans");
  m.heightCode = 0x4000 | 42;
  m.widthCode = 0x4000;
  m.spacingCode = 403;
  m.style = 0x1006;
  m.flags = kMtInverse | kMtSizeInPoints | kMtDbDataIsText;
  m.flags3 = kMt3Transparent | kMt3FontSizeFixed;
  m.lineDistance = 50;
  m.alignment = 2;
  m.tabStops = 0x80000005;
  m.dataSource = '#';
  m.databaseNumber = 2;
  Store(m.dbFieldName, u"Description");
  Store(m.textFileName, u"notes.txt");
  m.paragraphsToSkip = 1;
  m.paragraphsToInclude = 3;
  m.limitLineChars = 1;
  m.maxLineChars = 40;
  m.ignoreFormat = 1;
  m.autoSize = 1;
  f.SetContent(u"first <b>line</b>\r\n\tsecond, \"quoted\"");
}

void ExpectSameSettings(const tagLABEL_MULTITEXT& a, const tagLABEL_MULTITEXT& b) {
  EXPECT_EQ(a.fontId, b.fontId);
  EXPECT_EQ(std::u16string(View(a.ttFontName)), std::u16string(View(b.ttFontName)));
  EXPECT_EQ(a.heightCode, b.heightCode);
  EXPECT_EQ(a.widthCode, b.widthCode);
  EXPECT_EQ(a.spacingCode, b.spacingCode);
  EXPECT_EQ(a.style, b.style);
  EXPECT_EQ(a.flags & ~kMtTempDatabase, b.flags & ~kMtTempDatabase);
  EXPECT_EQ(a.flags3, b.flags3);
  EXPECT_EQ(a.lineDistance, b.lineDistance);
  EXPECT_EQ(a.alignment, b.alignment);
  EXPECT_EQ(a.tabStops, b.tabStops);
  EXPECT_EQ(a.dataSource, b.dataSource);
  EXPECT_EQ(a.databaseNumber, b.databaseNumber);
  EXPECT_EQ(std::u16string(View(a.dbFieldName)), std::u16string(View(b.dbFieldName)));
  EXPECT_EQ(std::u16string(View(a.textFileName)), std::u16string(View(b.textFileName)));
  EXPECT_EQ(a.paragraphsToSkip, b.paragraphsToSkip);
  EXPECT_EQ(a.paragraphsToInclude, b.paragraphsToInclude);
  EXPECT_EQ(a.limitLineChars, b.limitLineChars);
  EXPECT_EQ(a.maxLineChars, b.maxLineChars);
  EXPECT_EQ(a.ignoreFormat, b.ignoreFormat);
}

}  // namespace

TEST(MultiTextProp, WritesItsLinesAndReadsThemBack) {
  StoreLabel fx;
  CFldMultiLineText* f = fx.Add(u"Notes");
  Fill(*f);
  const std::string text = BlockText(f->GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(text.rfind("FIELD(MULTITEXT)", 0), 0u) << text;
  for (const char* line : {"  TEXTFONTID=0", "  TEXTSIZEHEIGHT=42", "  TEXTSIZEWIDTH=0", "  CHARINTERSPACING=3",
                           "  LINEDISTANCE=50", "  NOAUTOSIZE=0", "  MAXLINECHARACTERS=40", "  DBFIELDNAME=\"Description\"",
                           "  TEXTFILENAME=\"notes.txt\"", "  NOPARAGRAPHSTOSKIP=1"})
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  EXPECT_LT(text.find("TEXTFONTID="), text.find("TEXTSIZEHEIGHT="));
  EXPECT_LT(text.find("CONTENT="), text.find("TEXTALIGN="));
  EXPECT_LT(text.find("FONTSIZENEVERCHANGE="), text.find("DATASOURCE="));
  EXPECT_TRUE(HasLine(text, "  TABSTOPS=1,3,32")) << text;

  CFldMultiLineText back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  ExpectSameSettings(back.MultiText(), f->MultiText());
  EXPECT_EQ(back.Content(), f->Content());
  EXPECT_EQ(back.MultiText().autoSize, 0) << "reading the text clears the auto-size byte";
  EXPECT_EQ(std::u16string(back.FieldName()), u"Notes");
  EXPECT_EQ(BlockText(back.GetFieldDescriptionToText(nullptr)), text);
}

// The properties by id through the field's property face answer as the text's lines of a
// field read from that text; the content is not a property of the face.
TEST(MultiTextProp, TheFaceAnswersAsTheTextsLines) {
  StoreLabel fx;
  CFldMultiLineText* f = fx.Add(u"Notes");
  Fill(*f);
  const std::pair<int, int> set[] = {{multitextprop::kMtpTransparent, 1}, {multitextprop::kMtpLineDistance, 70},
                                     {multitextprop::kMtpTextAlign, 2}, {multitextprop::kMtpCharInterspacing, 5}};
  for (const auto& [id, value] : set) {
    proptext::PropValue v;
    v.number = value;
    EXPECT_EQ(f->SetProperty(id, v), 1) << id;
  }
  EXPECT_NE(f->MultiText().flags3 & kMt3Transparent, 0);
  EXPECT_EQ(f->MultiText().lineDistance, 70);
  proptext::PropValue content;
  content.wide = u"other";
  EXPECT_EQ(f->SetProperty(multitextprop::kMtpContent, content), 0);
  EXPECT_EQ(f->GetProperty(multitextprop::kMtpContent, content), 0);
  const std::string text = BlockText(f->GetFieldDescriptionToText(nullptr));
  CFldMultiLineText back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  facetest::ExpectSameProperties(back, *f, multitextprop::kMtpInverse, multitextprop::kMtpPrinterFontName);
}

TEST(MultiTextProp, SizesStylesAndConditionalLines) {
  StoreLabel fx;
  CFldMultiLineText* f = fx.Add(u"Sizes");
  struct Case {
    const char* lines;
    std::uint16_t width, height, style;
  };
  // a printer font without a TrueType name and without the driver's free sizes
  const Case cases[] = {
      {"TEXTFONTID=2\r\nTEXTSIZEWIDTH=5\r\nTEXTSIZEHEIGHT=13\r\nTEXTSTYLE=NORMAL+MONOSPACED\r\n}\r\n", 305, 0x4000 | 13, 0x1100},
      {"TEXTFONTID=2\r\nTEXTSIZEWIDTH=13\r\nTEXTSIZEHEIGHT=2\r\nTEXTSTYLE=NORMAL\r\n}\r\n", 0x4000 | 13, 352, 0},
      {"TEXTFONTID=2\r\nTEXTSIZEWIDTH=1\r\nTEXTSIZEHEIGHT=1\r\nTEXTSTYLE=NORMAL+PROPORTIONAL\r\n}\r\n", 301, 351, 0x1102},
  };
  for (const Case& c : cases) {
    CFldMultiLineText g(fx.label.get());
    ASSERT_EQ(g.SetFieldDescriptionFromText(c.lines), 1);
    EXPECT_EQ(g.MultiText().widthCode, c.width) << c.lines;
    EXPECT_EQ(g.MultiText().heightCode, c.height) << c.lines;
    EXPECT_EQ(g.MultiText().style, c.style) << c.lines;
  }
  CFldMultiLineText g(fx.label.get());
  g.SetFieldDescriptionFromText(cases[0].lines);
  const std::string text = BlockText(g.GetFieldDescriptionToText(nullptr));
  EXPECT_TRUE(HasLine(text, "  TEXTSIZEWIDTH=5")) << text;
  EXPECT_TRUE(HasLine(text, "  TEXTSIZEHEIGHT=13")) << text;
  // fixed data: no font-size-fixed line, no database lines; printer font without the
  // driver's backgrounds: no transparent or background line
  for (const char* absent : {"FONTSIZEISFIXED=", "DBDATAISDATA=", "KEEPFIELDBORDERS=", "TRANSPARENT=",
                             "COLORBACKGINDEX=", "TTFONTNAME="})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  // the alignment is the field's whatever the driver does with it, so a file keeps it
  EXPECT_TRUE(HasLine(text, "  TEXTALIGN=LEFT")) << text;
  (void)f;
}

TEST(MultiTextProp, ThroughTheLabelsFieldBlocks) {
  StoreLabel fx;
  Fill(*fx.Add(u"Notes"));
  const std::string text = BlockText(fx.label->LabelFieldsToString(0, 1));
  StoreLabel other;
  other.label->StringToLabelFields(text.c_str());
  ASSERT_EQ(other.label->GetNoFields(), 1) << text;
  auto* f = dynamic_cast<CFldMultiLineText*>(other.label->FindFieldFromName(u"Notes"));
  ASSERT_NE(f, nullptr) << text;
  EXPECT_EQ(f->Content(), u"first <b>line</b>\r\n\tsecond, \"quoted\"");
  EXPECT_EQ(BlockText(other.label->LabelFieldsToString(0, 1)), text);
}

TEST(MultiTextProp, SqliteLabelFileKeepsTheField) {
  labeltest::SetupFolder setup({{0, u"DrvZpl"}});
  setup.ws.sqliteLabelFiles = 1;
  ASSERT_TRUE(setup.opened);
  const std::filesystem::path file = setup.tmp / "multi.lbld";
  tagLABEL_MULTITEXT saved{};
  {
    labeltest::BoundLabel bound(&setup.ws, &setup.setup);
    testsupport::RegisterTestFieldTypes();
    RegisterMultiLineTextFieldType();
    CLabel& label = *bound.label;
    label.Record().width = 800;
    label.Record().height = 600;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);
    label.Record().printerNumber = 0;
    auto* f = new CFldMultiLineText(&label);
    f->SetFieldName(u"Notes");
    Fill(*f);
    saved = f->MultiText();
    label.AddFieldEx(f, 0, 0);
    ASSERT_EQ(label.SQLite_MainSaveLabelFile(plat::WideFromPath(file).c_str()), 1);
  }
  labeltest::BoundLabel bound(&setup.ws, &setup.setup);
  ASSERT_EQ(bound.label->SQLite_MainOpenLabelFile(plat::WideFromPath(file).c_str()), 1);
  auto* f = dynamic_cast<CFldMultiLineText*>(bound.label->FindFieldFromName(u"Notes"));
  ASSERT_NE(f, nullptr);
  ExpectSameSettings(f->MultiText(), saved);
  EXPECT_EQ(f->Content(), u"first <b>line</b>\r\n\tsecond, \"quoted\"");
}

TEST(MultiTextRecord, TypePartAsAnIndependentReaderSeesIt) {
  StoreLabel fx;
  CFldMultiLineText* f = fx.Add(u"Notes");
  Fill(*f);
  f->MultiText().contentLength = 321;
  f->MultiText().fontIdHigh = 0;
  struct Case {
    const char16_t* column;
    const char* seen;
  };
  const Case cases[] = {
      {u"Description", "dbname Description\n"},
      {u"ColumnWithExactly25Chars_", "dbname ColumnWithExactly25Chars_\n"},
      {u"ColumnWithTwentySixChars_x", "dbname long 0\n"},
  };
  for (const Case& c : cases) {
    Store(f->MultiText().dbFieldName, c.column);
    std::uint8_t entry[fieldfile::kEntryBytes] = {};
    plat::PutLe16(entry, kFieldMultiLineText);
    fieldfile::WriteCommon(entry + fieldfile::kEntryRecordOffset, f->Record());
    f->CopyUFieldIntoFileFormat(nullptr, entry + 12, 1);
    testsupport::TempFolder dir;
    const auto path = dir / "entry.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(entry), sizeof entry);
    int status = -1;
    const std::string seen = testsupport::RunCommand(
        "/usr/bin/python3 " + testsupport::ShellQuote(OVN_TEST_SOURCE_DIR + "/multitext_record_reader.py") + " " +
            testsupport::ShellQuote(path.string()),
        &status);
    ASSERT_EQ(status, 0) << seen;
    for (const char* line : {"type 7\n", "name Notes\n", "flags 25 back 0\n", "contentlength 321\n", "flags3 48 fore 0\n",
                             "source # linedistance 50\n", "align 1563 style 4102 width 16384\n", "font 0 high 0\n",
                             "height 16426 spacing 403 tabs 0x80000005\n", "database 2\n", "file notes.txt\n",
                             "skip 1 limit 1 include 3 ignore 1 max 40\n", "autosize 1\n", c.seen})
      EXPECT_NE(seen.find(line), std::string::npos) << line << seen;
  }
}

TEST(MultiTextRecord, SavedAndOpenedWithTheLabel) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    StoreLabel fx;
    CFldMultiLineText* a = fx.Add(u"Notes");
    Fill(*a);
    Store(a->MultiText().dbFieldName, u"AVeryLongDatabaseColumnNameOfMoreThan25");
    a->SetContent(u"Caf\u00E9 line\r\nsecond\tline");
    CFldMultiLineText* b = fx.Add(u"Joined");
    b->MultiText().dataSource = '"';
    Store(b->MultiText().sourceNames, u"Lot+Date");
    b->SetContent(u"L1\r\nD1");
    b->MultiText().alignment = 3;
    a->Record().fontNameFlags = 0;
    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "multi.lab" : "multi.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);
    EXPECT_EQ(a->Record().fontNameFlags, 0) << "the save changed the field";
    StoreLabel back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    auto* a2 = dynamic_cast<CFldMultiLineText*>(back.label->FindFieldFromName(u"Notes"));
    auto* b2 = dynamic_cast<CFldMultiLineText*>(back.label->FindFieldFromName(u"Joined"));
    ASSERT_TRUE(a2 && b2);
    ExpectSameSettings(a2->MultiText(), a->MultiText());
    EXPECT_EQ(a2->Content(), u"Caf\u00E9 line\r\nsecond\tline");
    EXPECT_EQ(std::u16string(View(b2->MultiText().sourceNames)), u"Lot+Date");
    // (its text is composed again from the sources when the label refreshes)
    EXPECT_EQ(b2->MultiText().alignment, 3);
    EXPECT_TRUE(b2->MultiText().flags2 & kMt2ColorsInitialised);
    EXPECT_EQ(a2->Record().box.right, 300);
    EXPECT_TRUE(a2->Record().fontNameFlags & 1) << "the file keeps the face's name";
  }
}
