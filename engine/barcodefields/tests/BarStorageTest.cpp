// The stored forms of a linear barcode field: the text description (every key of its table
// written and read, the order rules of the reader) and the 153-byte record with its long
// data, checked byte by byte and with an independent Python struct reader.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/label/barcode/BarCheck.h"
#include "engine/barcodefields/BarFile.h"
#include "engine/barcodefields/BarText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/files/FieldFileForm.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using namespace bartypes;

namespace {

template <std::size_t N>
void Put(char16_t (&member)[N], std::u16string_view text) {
  std::fill(member, member + N, u'\0');
  std::copy_n(text.begin(), std::min(text.size(), N - 1), member);
}

tagLABEL_BARCODE Base(int barType) {
  tagLABEL_BARCODE b{};
  b.barType = std::uint16_t(barType);
  b.dataSource = ' ';
  b.barHeight = 150;
  b.moduleWidth = 303;
  b.ratio = kRatio2to1;
  b.displayFlags = kDispHumanReadable;
  b.groupSize = 1;
  b.setCounting = kSetCountingOff;
  b.step = 1;
  Put(b.content, u"12345");
  return b;
}

tagFIELD Field(const char16_t* name) {
  tagFIELD f{};
  f.valid = 1;
  Put(f.name, name);
  f.box = {10, 20, 313, 222};
  f.fieldType = kFieldBarcode;
  return f;
}

// Writes the block and reads it into a cleared record of the same kind.
tagLABEL_BARCODE RoundTrip(const tagLABEL_BARCODE& b, bool counter, std::string* text = nullptr,
                           bartext::Extras extras = {}) {
  tagFIELD f = Field(u"Bar1");
  std::string block = bartext::GetBarFieldDescriptionToText(f, b, counter, extras);
  if (text) *text = block;
  tagLABEL_BARCODE back{};
  back.dataSource = ' ';
  tagFIELD g{};
  bartext::Extras read;
  bartext::SetBarFieldDescriptionFromText(g, back, counter, block.c_str(), read);
  EXPECT_EQ(std::u16string(g.name), u"Bar1");
  return back;
}

void ExpectSame(const tagLABEL_BARCODE& a, const tagLABEL_BARCODE& b) {
  EXPECT_EQ(a.hibcFlags, b.hibcFlags);
  EXPECT_EQ(a.counterFlags, b.counterFlags);
  EXPECT_EQ(a.displayFlags, b.displayFlags);
  EXPECT_EQ(std::u16string(a.format), std::u16string(b.format));
  EXPECT_EQ(std::u16string(a.content), std::u16string(b.content));
  EXPECT_EQ(a.dataSource, b.dataSource);
  EXPECT_EQ(a.textFontSize, b.textFontSize);
  EXPECT_EQ(a.barType, b.barType);
  EXPECT_EQ(a.barHeight, b.barHeight);
  EXPECT_EQ(a.moduleWidth, b.moduleWidth);
  EXPECT_EQ(a.ratio, b.ratio);
  EXPECT_EQ(a.alignment, b.alignment);
  EXPECT_EQ(a.includeCheckDigit, b.includeCheckDigit);
  EXPECT_EQ(a.printAsBitmap, b.printAsBitmap);
  EXPECT_EQ(a.options, b.options);
  EXPECT_EQ(a.separatorHeight, b.separatorHeight);
  EXPECT_EQ(a.segmentsPerRow, b.segmentsPerRow);
  EXPECT_EQ(std::u16string(a.name), std::u16string(b.name));
  EXPECT_EQ(a.databaseNumber, b.databaseNumber);
  EXPECT_EQ(a.groupSize, b.groupSize);
  EXPECT_EQ(a.setCounting, b.setCounting);
  EXPECT_EQ(a.step, b.step);
  EXPECT_EQ(a.counterType, b.counterType);
  EXPECT_EQ(a.upcCheckDigitPos, b.upcCheckDigitPos);
  EXPECT_EQ(a.upcNumberSystemPos, b.upcNumberSystemPos);
  EXPECT_EQ(a.startPos, b.startPos);
  EXPECT_EQ(a.showQuietZones, b.showQuietZones);
  EXPECT_EQ(a.longDataFlags, b.longDataFlags);
  EXPECT_EQ(std::u16string(a.promptText), std::u16string(b.promptText));
}

// Keys of the lines of a block.
std::set<std::string> Keys(const std::string& block) {
  std::set<std::string> keys;
  for (std::size_t at = 0; (at = block.find('=', at)) != std::string::npos; ++at) {
    std::size_t start = block.rfind('\n', at) + 1;
    while (block[start] == ' ') ++start;
    keys.insert(block.substr(start, at - start));
  }
  return keys;
}

}  // namespace

TEST(BarText, EveryKeyIsWrittenAndReadBack) {
  struct Row {
    int line;
    int barType;
    bool counter;
    void (*set)(tagLABEL_BARCODE&);
  };
  const Row rows[] = {
      {__LINE__, kUpcA, false,
       [](tagLABEL_BARCODE& b) {
         b.displayFlags = kDispInverse | kDispMirror | kDispKeepSize;  // no text: descenders may be skipped
         b.printAsBitmap = 1;
         b.options = barcheck::kOptSkipDescenders;
         b.upcCheckDigitPos = 2;
         b.upcNumberSystemPos = 1;
         b.includeCheckDigit = 1;
         b.showQuietZones = 1;
         b.longDataFlags = kLongPrinterVariable;
         Put(b.promptText, u"Scan the item");
         Put(b.format, u"^^^^^^^^^^^*");
       }},
      {__LINE__, kCode39, false,
       [](tagLABEL_BARCODE& b) {
         b.dataSource = '#';
         Put(b.name, u"ITEMNUMBER");
         b.databaseNumber = 2;
         b.alignment = 2;
         b.ratio = kRatio5to2;
         b.counterFlags = kCntFixedLength | kCntLogData;
         b.hibcFlags = kHibcData | kHibcPriSec | kHibcPrimary | kHibcLicForm;
       }},
      {__LINE__, kDataBar, false,
       [](tagLABEL_BARCODE& b) {
         b.separatorHeight = 3;
         b.segmentsPerRow = 4;
         b.options = 6;
         b.textFontSize = 12;
         b.ratio = kRatio7to3;
       }},
      {__LINE__, kEan128, false,
       [](tagLABEL_BARCODE& b) { b.options = barcheck::kOptApplicationId | barcheck::kOptSscc18; }},
      {__LINE__, kMsi, false,
       [](tagLABEL_BARCODE& b) {
         b.options = barcheck::kOptMsiTwoChecks | barcheck::kOptMsiMod11 | barcheck::kOptMsiMod11ErrOn |
                     barcheck::kOptMsiSkipCheck;
       }},
      {__LINE__, kInterleaved25, false,
       [](tagLABEL_BARCODE& b) {
         b.options = barcheck::kOptI25InsertZero;
         b.dataSource = '"';
         Put(b.name, u"Other1+Other2");
         b.startPos = 3;
         b.alignment = 1;
       }},
      {__LINE__, kCode128, true,
       [](tagLABEL_BARCODE& b) {
         b.step = -5;
         b.groupSize = 3;
         b.setCounting = kSetCountingOn;
         b.counterFlags = kCntUpdateToDisk | kCntGlobal | kCntClearOnTime;
         b.counterType = 2;
         b.dataSource = '%';
         Put(b.name, u"Var.Counter");
       }},
  };
  std::set<std::string> seen;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    tagLABEL_BARCODE b = Base(r.barType);
    r.set(b);
    std::string text;
    tagLABEL_BARCODE back = RoundTrip(b, r.counter, &text);
    if (!r.counter) back.groupSize = b.groupSize, back.setCounting = b.setCounting, back.step = b.step;
    ExpectSame(back, b);
    for (const std::string& k : Keys(text)) seen.insert(k);
  }
  for (const proptext::PropEntry* e = bartext::kBarPropTable; e->id; ++e) {
    std::string key(proptext::EntryKey(*e));
    if (e->id == bartext::kPropBarFontSizePt) {
      EXPECT_FALSE(seen.count(key)) << "never written";
      continue;
    }
    EXPECT_TRUE(seen.count(key)) << key << " is written by some field";
  }
}

TEST(BarText, ReaderRules) {
  tagFIELD f{};
  auto read = [&](const char* lines, int barType = kCode39, bool counter = false) {
    tagLABEL_BARCODE b = Base(barType);
    b.displayFlags = 0;
    b.options = 2;  // DataBar Stacked where the type is DataBar
    std::string text = std::string("FIELD(BAR)\r\n{\r\n") + lines + "}\r\n";
    bartext::Extras extras;
    bartext::SetBarFieldDescriptionFromText(f, b, counter, text.c_str(), extras);
    return b;
  };
  EXPECT_FALSE(read("MIRROR=1\r\nPRINTASBITMAP=1\r\n").displayFlags & kDispMirror) << "mirror before bitmap";
  EXPECT_TRUE(read("PRINTASBITMAP=1\r\nMIRROR=1\r\n").displayFlags & kDispMirror);
  EXPECT_FALSE(read("BARCODETYPE=UPC_A\r\nHUMANREADABLE=1\r\nSKIPEANDESCENDERS=1\r\n").options & 1)
      << "with text the bars keep their descenders";
  EXPECT_EQ(read("BARCODETYPE=NOSUCHTYPE\r\n").barType, kCodabar);
  EXPECT_EQ(read("RSSTYPE=LIMITED\r\n", kDataBar).options & kDataBarTypeMask, 4);
  EXPECT_EQ(read("RSSTYPE=LIMITED\r\n", kCode39).options, 2) << "DataBar lines only for DataBar";
  EXPECT_EQ(read("STEPSIZE=-7\r\n").step, 1) << "counter lines only for a counter barcode";
  EXPECT_EQ(read("STEPSIZE=-7\r\n", kCode39, true).step, -7);
  EXPECT_EQ(read("ISHIBCPRI=1\r\nHIBCDATA=1\r\n").hibcFlags, kHibcData) << "sub-flags need the HIBC bit first";
  EXPECT_EQ(read("RATIO=9/9\r\n").ratio, kRatio3to1);
  EXPECT_EQ(read("BARALIGN=RIGHT\r\n").alignment, 0) << "fixed data is never aligned";
  EXPECT_EQ(read("BARALIGN=RIGHT\r\nDATASOURCE=VARIABLE\r\n").alignment, 2);

  tagLABEL_BARCODE reserved = Base(kReserved);
  std::string text;
  EXPECT_EQ(RoundTrip(reserved, false, &text).barType, kCodabar);
  EXPECT_NE(text.find("BARCODETYPE=CODABAR"), std::string::npos);
}

TEST(BarText, BothPrinterVariableLinesKeepTheirMeaning) {
  tagLABEL_BARCODE b = Base(kCode39);
  b.longDataFlags = kLongPrinterVariable;
  b.counterFlags = 0;
  bartext::Extras extras;
  extras.driverPrinterVariable = true;
  tagLABEL_BARCODE back = RoundTrip(b, false, nullptr, extras);
  EXPECT_EQ(back.longDataFlags, kLongPrinterVariable);
  EXPECT_EQ(back.counterFlags & kCntPrinterVariable, 0);
  b.longDataFlags = 0;
  b.counterFlags = kCntPrinterVariable;
  back = RoundTrip(b, false, nullptr, extras);
  EXPECT_EQ(back.longDataFlags, 0u);
  EXPECT_EQ(back.counterFlags & kCntPrinterVariable, kCntPrinterVariable);
}

namespace {

struct Stored {
  std::uint8_t entry[fieldfile::kEntryBytes] = {};
  std::vector<std::uint8_t> block;
  std::uint8_t* Part() { return entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset; }
};

Stored Store(const tagLABEL_BARCODE& b, const tagFIELD& f, bool counter, unsigned codePage = plat::CP_UTF8) {
  Stored s;
  fieldfile::WriteCommon(s.entry + fieldfile::kEntryRecordOffset, f);
  s.block = barfile::Write(s.Part(), b, f, counter, codePage);
  fieldfile::WriteEntryHead(s.entry, counter ? kFieldAutonumBarcode : kFieldBarcode, 0, std::uint32_t(s.block.size()));
  return s;
}

tagLABEL_BARCODE Load(Stored& s, bool counter, tagFIELD* field = nullptr) {
  tagLABEL_BARCODE b{};
  tagFIELD f{};
  barfile::Read(b, f, s.Part(), s.block.data(), s.block.size(), counter, false, plat::CP_UTF8, u'^');
  if (field) *field = f;
  return b;
}

}  // namespace

TEST(BarFile, RoundTripsWithAndWithoutLongData) {
  struct Row {
    int line;
    bool counter;
    bool longData;
    void (*set)(tagLABEL_BARCODE&, tagFIELD&);
  };
  const Row rows[] = {
      {__LINE__, false, false, [](tagLABEL_BARCODE&, tagFIELD&) {}},
      {__LINE__, false, false,
       [](tagLABEL_BARCODE& b, tagFIELD& f) {
         b.dataSource = '#';
         Put(b.name, u"ITEMNO");
         b.databaseNumber = 3;
         f.locked = f.prePrinted = f.backSide = 1;
         b.hibcFlags = kHibcData | kFromDatabase;
       }},
      {__LINE__, false, true, [](tagLABEL_BARCODE& b, tagFIELD&) { Put(b.content, std::u16string(60, u'7')); }},
      // A database name of 10 to 24 characters with a long format: both whole through long data.
      {__LINE__, false, true,
       [](tagLABEL_BARCODE& b, tagFIELD&) {
         b.dataSource = '#';
         Put(b.name, u"ARTICLE_NUMBER_LONG");
         Put(b.format, std::u16string(40, u'^'));
       }},
      {__LINE__, false, true, [](tagLABEL_BARCODE&, tagFIELD& f) { Put(f.name, u"A field name beyond fourteen"); }},
      {__LINE__, false, true, [](tagLABEL_BARCODE& b, tagFIELD&) { Put(b.format, std::u16string(55, u'\u00E9')); }},
      {__LINE__, true, false,
       [](tagLABEL_BARCODE& b, tagFIELD&) {
         b.step = -5;
         b.groupSize = 7;
         b.setCounting = kSetCountingOn;
         b.printIndex = 513;
       }},
      {__LINE__, true, true, [](tagLABEL_BARCODE& b, tagFIELD&) { b.step = -100000; }},
      {__LINE__, true, true,
       [](tagLABEL_BARCODE& b, tagFIELD&) {
         b.dataSource = '#';
         Put(b.name, u"COUNT");
         b.longDataFlags = kLongPrinterVariable;
         Put(b.promptText, u"Operator prompt");
         Put(b.content, std::u16string(52, u'1'));
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    tagLABEL_BARCODE b = Base(kCode128);
    tagFIELD f = Field(u"Bar1");
    r.set(b, f);
    Stored s = Store(b, f, r.counter);
    EXPECT_EQ(!s.block.empty(), r.longData);
    tagFIELD g{};
    tagLABEL_BARCODE back = Load(s, r.counter, &g);
    if (!r.counter)
      b.printIndex = 0, b.groupSize = back.groupSize, b.setCounting = back.setCounting, b.step = back.step;
    ExpectSame(back, b);
    EXPECT_EQ(back.printIndex, b.printIndex);
    EXPECT_EQ(std::u16string(g.name), std::u16string(f.name));
    EXPECT_EQ(g.locked, f.locked);
    EXPECT_EQ(g.prePrinted, f.prePrinted);
    EXPECT_EQ(g.backSide, f.backSide);
  }
}

TEST(BarFile, CounterStepBytes) {
  for (int step : {-5, 0, 5}) {
    SCOPED_TRACE(step);
    tagLABEL_BARCODE b = Base(kCode128);
    b.step = step;
    Stored s = Store(b, Field(u"C"), true);
    EXPECT_EQ(plat::Le16(s.Part() + barfile::kStep), std::abs(step));
    EXPECT_EQ(s.Part()[barfile::kStepSign], step < 0 ? '9' : '8');
    EXPECT_EQ(Load(s, true).step, step);
  }
}

TEST(BarFile, EmptyContentReadsAs00AndOldNamesStillLoad) {
  tagLABEL_BARCODE b = Base(kCode39);
  Put(b.content, u"");
  Stored s = Store(b, Field(u"E"), false);
  EXPECT_EQ(std::u16string(Load(s, false).content), u"00");

  // An older file keeps a 10-to-24-character name as 10 bytes at 133 and the rest at 49.
  std::uint8_t* p = s.Part();
  p[barfile::kDataSource] = '#';
  std::memcpy(p + barfile::kOtherName, "ARTICLE_NU", 10);
  std::memcpy(p + 49, "MBER", 5);  // the tenth byte (142) being set tells that a tail follows
  s.block.clear();
  EXPECT_EQ(std::u16string(Load(s, false).name), u"ARTICLE_NUMBER");

  // A counter barcode of an older file takes its format from the content.
  tagLABEL_BARCODE c = Base(kCode39);
  Put(c.content, u"AB0012CD");
  Stored cs = Store(c, Field(u"C"), true);
  tagLABEL_BARCODE back{};
  tagFIELD f{};
  barfile::Read(back, f, cs.Part(), nullptr, 0, true, true, plat::CP_UTF8, u'^');
  EXPECT_EQ(std::u16string(back.format), u"AB^^^^CD");
}

TEST(BarFile, PythonStructReaderAgrees) {
  tagLABEL_BARCODE b = Base(kEan128);
  Put(b.content, std::u16string(60, u'4'));
  b.options = barcheck::kOptApplicationId;
  b.displayFlags = kDispHumanReadable | kDispInverse;
  b.upcCheckDigitPos = 1;
  b.startPos = 4;
  tagFIELD f = Field(u"Gs1Field");
  f.headNumber = 2;
  Stored s = Store(b, f, false, plat::CP_ACP);
  ASSERT_FALSE(s.block.empty());

  tagLABEL_BARCODE c = Base(kCode128);
  c.step = -5;
  c.groupSize = 2;
  c.setCounting = kSetCountingOn;
  c.printIndex = 9;
  Stored cs = Store(c, Field(u"Cnt"), true, plat::CP_ACP);

  testsupport::TempFolder dir;
  auto run = [&](const std::string& script, const std::string& file, const std::string& more = "") {
    int status = -1;
    std::string got =
        testsupport::RunCommand("/usr/bin/python3 " + script + " " + testsupport::ShellQuote(file) + more, &status);
    EXPECT_EQ(status, 0) << got;
    return got;
  };
  auto entry = dir.Write("entry.bin", std::string(reinterpret_cast<char*>(s.entry), sizeof s.entry));
  auto block = dir.Write("block.bin", std::string(s.block.begin(), s.block.end()));
  auto counter = dir.Write("counter.bin", std::string(reinterpret_cast<char*>(cs.entry), sizeof cs.entry));
  const std::string bar = OVN_TEST_SOURCE_DIR + "/bar_record_reader.py";
  EXPECT_EQ(run(bar, entry.string()), "name Gs1Field\nflags 0\nformat \ncontent " + std::string(49, '4') +
                                          "\nsource   fontsize 0\nbartype 113 height 150 width 303 ratio 202\n"
                                          "display 5 align 0 check 0 bitmap 0\nseparator 0 segments 0\nlongheader yes\n"
                                          "counterflags 0 color 2 upc 1 0\nstartpos 4 quiet 0 dbnumber 0 options 2\n");
  EXPECT_EQ(run(bar, counter.string()),
            "name Cnt\nflags 0\nformat \ncontent 12345\nsource   fontsize 0\n"
            "bartype 108 height 150 width 303 ratio 202\ndisplay 1 align 0 check 0 bitmap 0\n"
            "separator 0 segments 0\nlongheader no\ngroup 2 setcounting 55 step 5 sign 9\nprintindex 9\n"
            "counterflags 0 color 0 upc 0 0\nstartpos 0 quiet 0 dbnumber 0 options 0\n");
  // The label's own reader walks the long data block: the whole content is there.
  std::string common = run(OVN_TEST_SOURCE_DIR + "/../../label/tests/field_record_reader.py", entry.string(),
                           " " + testsupport::ShellQuote(block.string()));
  EXPECT_NE(common.find("type 2 offset 0 length " + std::to_string(s.block.size())), std::string::npos) << common;
  EXPECT_NE(common.find("kind 2 61 " + std::string(60, '4')), std::string::npos) << common;
}
