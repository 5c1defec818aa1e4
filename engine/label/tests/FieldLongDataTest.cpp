// The field base's texts outside the record of the binary label file: written while the
// file is built, read back from the file at their offsets and from the long data block.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/hostif/HostCodes.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/FieldLongWrite.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/MultiLineFile.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"

namespace {

struct Built {
  CLabelFileBuffer file;
  std::vector<std::uint8_t> table = std::vector<std::uint8_t>(2 * fieldfile::kEntryBytes, 0);
  std::uint8_t recordPart[16] = {};
  std::string At(std::uint32_t offset, std::size_t n) const { return file.Bytes().substr(offset, n); }
};

TEST(FieldLongData, ObjectTextHeaderBlockAndOtherTextLandAtTheRunningOffset) {
  struct Row {
    int unicode;
    std::string object;  // as the file holds it, terminator included
    std::string other;
  };
  for (const Row& r : std::vector<Row>{{1, std::string("H\xC3\xA9llo\0", 7), std::string("W\xC3\xB6rld\0", 7)},
                                       {0, std::string("H\xE9llo\0", 6), std::string("W\xF6rld\0", 6)}}) {
    SCOPED_TRACE(r.unicode);
    labeltest::LabelFixture fx;
    auto* field = fx.Text(u"M");
    ASSERT_EQ(field->SaveDataInFieldObject(u"H\u00e9llo"), 1);
    Built b;
    long offset = 500;
    std::uint32_t textOffset = 0;
    ASSERT_EQ(field->PrpFieldSaveObjectCommon(&b.file, b.table.data(), 1, &offset, u"header text", b.recordPart,
                                              &textOffset, u"W\u00f6rld", r.unicode),
              1);
    // the object's text with its terminator at 500, its length in entry 1
    EXPECT_EQ(b.At(500, r.object.size()), r.object);
    EXPECT_EQ(plat::Le32(b.table.data() + fieldfile::kEntryBytes + 6), r.object.size());
    EXPECT_EQ(plat::Le32(b.table.data() + 6), 0u);
    // then the block of the header text, its length 8 bytes into the record part
    const std::uint32_t blockAt = 500 + std::uint32_t(r.object.size());
    const std::uint16_t blockLength = plat::Le16(b.recordPart + 8);
    longdata::Parts parts;
    parts.kind1 = std::string();
    const std::string block = b.At(blockAt, blockLength);
    EXPECT_EQ(longdata::Split(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(), parts),
              longdata::kFound1);
    EXPECT_EQ(*parts.kind1, "header text");
    // then the other text, where textOffset says
    EXPECT_EQ(textOffset, blockAt + blockLength);
    EXPECT_EQ(b.At(textOffset, r.other.size()), r.other);
    EXPECT_EQ(offset, long(textOffset + r.other.size()));
    EXPECT_EQ(b.file.Bytes().size(), std::size_t(offset));

    // read back as a field class would while the file is read
    tagFIELD_FILE record{};
    record.file = reinterpret_cast<const std::uint8_t*>(b.file.Bytes().data());
    record.fileLength = std::uint32_t(b.file.Bytes().size());
    std::string text;
    EXPECT_EQ(CField::ReadMultiOtherField(&record, text, 100, textOffset), 1);
    EXPECT_EQ(text + '\0', r.other);
    EXPECT_EQ(CField::ReadMultiOtherField(&record, text, 1, textOffset), 1);
    EXPECT_EQ(text, "W");
    EXPECT_EQ(CField::ReadMultiOtherField(&record, text, 100, record.fileLength), 1);
    EXPECT_EQ(text, "");
    record.data = reinterpret_cast<const std::uint8_t*>(block.data());
    record.dataLength = blockLength;
    longdata::Parts again;
    again.kind1 = std::string();
    EXPECT_EQ(CField::ReadLongData(&record, again), 1);
    EXPECT_EQ(*again.kind1, "header text");
  }
}

TEST(FieldLongData, NothingToWriteAndBounds) {
  labeltest::LabelFixture fx;
  auto* field = fx.Text(u"M");
  Built b;
  long offset = 300;
  // no object, no header text, no text wanted: nothing written
  EXPECT_EQ(field->PrpFieldSaveObjectCommon(&b.file, b.table.data(), 0, &offset, u"", b.recordPart, nullptr, u"x", 1),
            1);
  EXPECT_EQ(offset, 300);
  EXPECT_TRUE(b.file.Bytes().empty());
  // a text is cut to 1,000 bytes on a whole character, terminator after
  std::uint32_t at = 0;
  const std::u16string longText(600, u'\u00e9');
  EXPECT_EQ(field->PrpFieldSaveMultiTextCommon(&b.file, b.table.data(), 0, &offset, nullptr, nullptr, &at,
                                               longText.c_str(), 1),
            1);
  EXPECT_EQ(at, 300u);
  EXPECT_EQ(offset, 300 + 1000 + 1);
  EXPECT_EQ(b.file.Bytes()[1300], '\0');
  // a block needs a record part for its length; a negative offset writes nothing
  const std::string block = "\xAA\x01";
  EXPECT_EQ(field->PrpFieldSaveMultiTextCommon(&b.file, b.table.data(), 0, &offset, &block, nullptr, nullptr, u"", 1),
            0);
  long bad = -1;
  EXPECT_EQ(field->PrpFieldSaveMultiTextCommon(&b.file, b.table.data(), 0, &bad, nullptr, nullptr, &at, u"x", 1), 0);
  // a damaged block reads as 0; a record without data as 1
  const std::uint8_t damaged[12] = {0xAB, 1, 0, 0, 1, 0, 0, 0, 'x', 0, 0, 0};
  tagFIELD_FILE record{};
  longdata::Parts parts;
  parts.kind1 = std::string();
  EXPECT_EQ(CField::ReadLongData(&record, parts), 1);
  record.data = damaged;
  record.dataLength = sizeof damaged;
  EXPECT_EQ(CField::ReadLongData(&record, parts), 0);
}

// A name too long for its place goes to a block the place points at, and reads back from
// there; a place pointing past the file's end reads as nothing.
TEST(FieldLongData, LongNameOfAPlaceReadsBackFromTheBlockItPointsAt) {
  Built b;
  std::uint8_t place[25] = {};
  std::uint32_t position = 40;
  const std::string name = "AVeryLongDatabaseColumnNameOver26";
  ASSERT_TRUE(fieldlongwrite::WriteLongName(&b.file, place, name, &position));
  EXPECT_EQ(plat::Le32(place + multifile::kPlaceBlockStart), 40u);
  EXPECT_EQ(40u + plat::Le16(place + multifile::kPlaceBlockLength), position);
  tagFIELD_FILE record{};
  record.file = reinterpret_cast<const std::uint8_t*>(b.file.Bytes().data());
  record.fileLength = std::uint32_t(b.file.Bytes().size());
  EXPECT_EQ(multifile::ReadLongNameOfPlace(record, place), name);
  record.fileLength -= 1;
  EXPECT_EQ(multifile::ReadLongNameOfPlace(record, place), std::nullopt) << "the block is cut";
  record.fileLength += 1;
  plat::PutLe32(place + multifile::kPlaceBlockStart, 39);
  EXPECT_EQ(multifile::ReadLongNameOfPlace(record, place), std::nullopt) << "no block starts there";
}

// A kind's long data: the offset follows a whole write; a failed write is shown to the host
// and leaves the offset where it was; an unusable call writes nothing.
TEST(FieldLongData, EntryLongDataMovesTheOffsetOnlyWhenAllIsWritten) {
  labeltest::LabelFixture fx;
  auto* field = fx.Text(u"M");
  Built b;
  struct Case {
    const char* what;
    bool writes;
    bool table;
    int answer;
    long offsetAfter;
    int shown;
  } cases[] = {
      {"written", true, true, 1, 107, 0}, {"failed", false, true, 0, 100, 1}, {"no table", true, false, 0, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fx.hosts.notices.clear();
    long offset = 100;
    std::uint8_t* given = nullptr;
    const int answer =
        fieldlongwrite::WriteEntryLongData(*field, &b.file, c.table ? b.table.data() : nullptr, 1, &offset,
                                           u"kind:write", [&](std::uint8_t* entry, std::uint32_t* position) {
                                             given = entry;
                                             *position += 7;
                                             return c.writes;
                                           });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(offset, c.offsetAfter);
    EXPECT_EQ(fx.hosts.Count('A', appif::kShowFieldMessage), c.shown);
    EXPECT_EQ(given, c.table ? b.table.data() + fieldfile::kEntryBytes : nullptr) << "the entry at index";
  }
}

}  // namespace
