// The field record's common part and the long data block, against a Python struct reader
// written from the byte tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LongData.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using longdata::Parts;

TEST(LongData, TextsGoToTheBlockOnlyFromTheirThresholds) {
  struct Case {
    int kind;
    std::size_t chars;
    bool written;
  };
  const Case cases[] = {{2, 49, true},  {2, 48, false}, {3, 49, true}, {3, 48, false}, {4, 14, true},
                        {4, 13, false}, {5, 1, true},   {5, 0, false}, {7, 1, true},   {1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " chars " << c.chars);
    Parts p;
    std::string s(c.chars, 'x');
    (c.kind == 1   ? p.kind1
     : c.kind == 2 ? p.kind2
     : c.kind == 3 ? p.kind3
     : c.kind == 4 ? p.kind4
     : c.kind == 5 ? p.kind5
                   : p.kind7) = s;
    std::vector<std::uint8_t> b = longdata::Build(p);
    EXPECT_EQ(!b.empty(), c.written);
    if (c.written) {
      EXPECT_EQ(b[1], c.kind);
      EXPECT_EQ(b.size(), 8 + c.chars + 1 + 9);
    }
  }
  EXPECT_TRUE(longdata::Build(Parts{}).empty());
}

TEST(LongData, EntriesOneThreeAndSixAnswer37) {
  Parts in;
  in.kind1 = "the long content";
  in.kind3 = std::string(60, 'c');
  in.kind6 = -12345;
  std::vector<std::uint8_t> b = longdata::Build(in);
  Parts out;
  out.kind1 = out.kind2 = out.kind3 = out.kind4 = out.kind5 = out.kind7 = "";
  out.kind6 = 0;
  EXPECT_EQ(longdata::Split(b.data(), b.size(), out), 37);
  EXPECT_EQ(*out.kind1, *in.kind1);
  EXPECT_EQ(*out.kind3, *in.kind3);
  EXPECT_EQ(*out.kind6, -12345);
  // Absent destinations copy and count nothing; the header text is always counted.
  Parts some;
  EXPECT_EQ(longdata::Split(b.data(), b.size(), some), 1);
}

TEST(LongData, DamagedBlocksAnswerZeroWithinTheirBounds) {
  Parts in;
  in.kind2 = std::string(400, 'b');
  in.kind4 = std::string(150, 'd');
  std::vector<std::uint8_t> b = longdata::Build(in);
  Parts out;
  out.kind2 = out.kind4 = "";
  EXPECT_EQ(longdata::Split(b.data(), b.size(), out), 2 | 8);
  EXPECT_EQ(out.kind2->size(), 299u);
  EXPECT_EQ(out.kind4->size(), 99u);

  std::vector<std::uint8_t> bad = b;
  bad[0] = 0xAB;
  EXPECT_EQ(longdata::Split(bad.data(), bad.size(), out), 0);
  bad = b;
  bad[1] = 9;
  EXPECT_EQ(longdata::Split(bad.data(), bad.size(), out), 0);
  bad = b;
  bad[4] = bad[5] = bad[6] = bad[7] = 0xFF;  // a length of 4 GB
  EXPECT_EQ(longdata::Split(bad.data(), bad.size(), out), 0);
  bad.assign(b.begin(), b.begin() + 100);  // cut inside the first entry
  EXPECT_EQ(longdata::Split(bad.data(), bad.size(), out), 0);
  const std::uint8_t shortSix[] = {0xAA, 6, 0, 0, 2, 0, 0, 0, 1, 2, 0xAA, 0xFF, 0, 0, 10, 0, 0, 0, 0x55};
  out.kind6 = 0;
  EXPECT_EQ(longdata::Split(shortSix, sizeof shortSix, out), 0);
  EXPECT_EQ(longdata::Split(nullptr, 0, out), 0);
}

TEST(FieldFileForm, CommonRecordRoundTripsAndThePythonReaderAgrees) {
  tagFIELD f{};
  f.valid = 1;
  f.skipDisplay = 1;
  f.box = RECT{-20, 30, 70000, 400};
  f.fieldType = kFieldText;
  f.rotation = static_cast<std::int16_t>(0x80B4);
  f.foreColor = RGB(1, 2, 3);
  f.backColor = RGB(250, 251, 252);
  f.printDisabled = 1;
  f.colorMarker = fieldfile::kRgbColorMarker;
  std::uint8_t entry[fieldfile::kEntryBytes] = {};
  fieldfile::WriteEntryHead(entry, kFieldText, 0x01020304, 87);
  std::uint8_t* rec = entry + fieldfile::kEntryRecordOffset;
  fieldfile::WriteCommon(rec, f);
  fieldfile::PutTrueTypeName(rec, "ABCDEFGHIJKLMNOPQRST");  // 20 characters

  tagFIELD back{};
  fieldfile::ReadCommon(back, entry);
  EXPECT_EQ(back.valid, 1);
  EXPECT_EQ(back.skipDisplay, 1);
  EXPECT_EQ(back.box.left, -20);
  EXPECT_EQ(back.box.right, static_cast<std::int16_t>(70000 & 0xFFFF));
  EXPECT_EQ(back.box.bottom, 400);
  EXPECT_EQ(back.rotation, f.rotation);
  EXPECT_EQ(back.foreColor, f.foreColor);
  EXPECT_EQ(back.backColor, f.backColor);
  EXPECT_EQ(back.fontNameFlags, 1);
  EXPECT_EQ(fieldfile::GetTrueTypeName(rec), "ABCDEFGHIJKL");
  EXPECT_EQ(fieldfile::EntryLongDataOffset(entry), 0x01020304u);
  EXPECT_EQ(fieldfile::EntryLongDataLength(entry), 87u);
  int sum = 0;
  for (char c = 'A'; c <= 'T'; ++c) sum += c;

  Parts in;
  in.kind1 = "long";
  in.kind2 = std::string(49, 'k');
  in.kind6 = -7;
  std::vector<std::uint8_t> block = longdata::Build(in);

  testsupport::TempFolder dir;
  auto entryFile = dir.Write("entry.bin", std::string(reinterpret_cast<char*>(entry), sizeof entry));
  auto blockFile = dir.Write("block.bin", std::string(block.begin(), block.end()));
  int status = -1;
  std::string got = testsupport::RunCommand("/usr/bin/python3 " + OVN_TEST_SOURCE_DIR + "/field_record_reader.py " +
                                                testsupport::ShellQuote(entryFile.string()) + " " +
                                                testsupport::ShellQuote(blockFile.string()),
                                            &status);
  ASSERT_EQ(status, 0) << got;
  std::string want =
      "type 1 offset 16909060 length 87\n"
      "flags 3 box -20 30 4464 400 rtype 1 rotation -32588\n"
      "colors 197121 16579578 disabled 1 fontflags 1 marker 165\n"
      "ttname ABCDEFGHIJKL check " +
      std::to_string((sum & 0xFF) | 0x80) +
      "\n"
      "kind 1 5 long\n"
      "kind 2 50 " +
      std::string(49, 'k') +
      "\n"
      "kind 6 -7\n"
      "end " +
      std::to_string(block.size() - 9) + " tail 85\n";
  EXPECT_EQ(got, want);
}

TEST(FieldFileForm, PastedNamesAndAlignmentCodes) {
  EXPECT_EQ(fieldfile::PastedFieldName(u"$$7", true), u"$$8");
  EXPECT_EQ(fieldfile::PastedFieldName(u"$$7", false), u"$$7");
  EXPECT_EQ(fieldfile::PastedFieldName(u"Price", true), u"");
  EXPECT_EQ(fieldfile::PastedFieldName(u"$$x", true), u"");
  EXPECT_EQ(fieldfile::PastedFieldName(u"$$99999999999", true), u"");
  EXPECT_EQ(fieldfile::InternalAlignValueFromLabelFormatValue(1563), 2);
  EXPECT_EQ(fieldfile::InternalAlignValueFromLabelFormatValue(1561), 0);
  EXPECT_EQ(fieldfile::LabelFormatValueFromInternalAlignValue(3), 1564);
  EXPECT_EQ(fieldfile::LabelFormatValueFromInternalAlignValue(0), 1561);
}

// A label file's 8-bit texts: UTF-8 in a Unicode file, the ANSI code page else, both ways;
// a text in a fixed place ends at its first zero byte or at the place's end.
TEST(FieldFileForm, EightBitTextsOfAFile) {
  struct Case {
    int unicode;
    std::string bytes;
  } cases[] = {{1,
                "Gr\xC3\xBC\xC3\x9F"
                "e"},
               {0,
                "Gr\xFC\xDF"
                "e"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unicode);
    EXPECT_EQ(fieldfile::FileBytes(u"Gr\u00fc\u00dfe", c.unicode), c.bytes);
    EXPECT_EQ(fieldfile::FileText(c.bytes, c.unicode), u"Gr\u00fc\u00dfe");
  }
  const std::uint8_t place[6] = {'a', 'b', 0, 'c', 'd', 'e'};
  EXPECT_EQ(fieldfile::BytesUpTo(place, sizeof place), "ab");
  EXPECT_EQ(fieldfile::BytesUpTo(place + 3, 3), "cde");
  EXPECT_EQ(fieldfile::TextUpTo(place + 3, 2), "cd");
}
