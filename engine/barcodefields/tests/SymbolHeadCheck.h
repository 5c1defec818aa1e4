// The type-part head that the Data Matrix and Codablock F fields share: the bytes a field
// writes once its head members hold the values below, and the same bytes written again by
// a field of its kind that read them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"

namespace barcodetest {

struct HeadValues {
  std::uint8_t flags = 0x05;
  std::uint16_t length = 0x0102;
  std::uint8_t option = 6;
  std::uint16_t moduleWidth = 0x0708, moduleHeight = 0x090A;
  std::uint32_t spare = 0x0B0C0D0E;
  std::uint8_t colour = 3, databaseNumber = 4, skip = 2;
  std::uint16_t maxLineChars = 0x0311;
};

// The head of part as a field with the back side, data source '#', print-as-bitmap and
// structured set writes it.
inline void ExpectHeadBytes(const std::uint8_t* part, const HeadValues& v) {
  const std::pair<std::size_t, unsigned> bytes[] = {{14, 0x80 | v.flags},
                                                    {15, '#'},
                                                    {17, v.length & 0xFF},
                                                    {18, v.length >> 8},
                                                    {19, v.colour},
                                                    {20, v.databaseNumber},
                                                    {66, v.skip},
                                                    {70, v.maxLineChars & 0xFF},
                                                    {71, v.maxLineChars >> 8},
                                                    {72, v.option},
                                                    {73, v.moduleWidth & 0xFF},
                                                    {74, v.moduleWidth >> 8},
                                                    {75, v.moduleHeight & 0xFF},
                                                    {76, v.moduleHeight >> 8},
                                                    {77, 1},
                                                    {78, 1}};
  for (const auto& [at, value] : bytes) EXPECT_EQ(part[at], value) << "byte " << at;
  EXPECT_EQ(plat::Le32(part + 79), v.spare);
}

// A field of kind Field reads part and writes the same head and multi-line set-up again.
template <class Field>
void ExpectHeadReadsBack(CLabel* label, const std::uint8_t* part) {
  tagFIELD_FILE record{};
  std::copy(part, part + fieldfile::kTypePartBytes,
            record.entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset);
  Field back(label);
  back.InitializeUFieldFromFileFormat(&record, 0, 0, 1);
  std::uint8_t again[fieldfile::kTypePartBytes] = {};
  back.CopyUFieldIntoFileFormat(nullptr, again, 1);
  for (std::size_t at = 14; at < 83; ++at) EXPECT_EQ(again[at], part[at]) << "byte " << at;
}

}  // namespace barcodetest
