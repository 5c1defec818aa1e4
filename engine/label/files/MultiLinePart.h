// The multi-line set-up of the symbol fields' type part in the binary label file, at the
// offsets their records share: the database number, the column name (inline, or the
// long-data marker when it is longer: the long data then carries it), the text file name
// and the paragraph and line settings; and the head around it that the Data Matrix and
// Codablock F parts share. The records name their members alike where they can; narrow
// makes the file's 8-bit form of a text, widen reads it back.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/util/FixedText.h"
#include "engine/label/files/MultiLineFile.h"
#include "engine/label/model/FieldRecord.h"
#include "platform/ByteOrder.h"

namespace fieldfile {

namespace multilinepart {
enum Offset : std::size_t {
  kDbNumber = 20,
  kDbName = 21,
  kTextFile = 46,
  kSkip = 66,
  kLimit = 67,
  kInclude = 68,
  kIgnore = 69,
  kMaxLine = 70,
};
constexpr std::size_t kInlineNameBytes = 25, kTextFileBytes = 20;
using multifile::kLongNameMarker;
}  // namespace multilinepart

template <class Rec, class Narrow>
void PutMultiLinePart(std::uint8_t* part, const Rec& r, Narrow narrow) {
  using namespace multilinepart;
  part[kDbNumber] = r.databaseNumber;
  const std::string dbName = narrow(fixedtext::View(r.dbFieldName));
  if (dbName.size() <= kInlineNameBytes)
    std::memcpy(part + kDbName, dbName.data(), dbName.size());
  else
    plat::PutLe32(part + kDbName, kLongNameMarker);
  const std::string textFile = narrow(fixedtext::View(r.textFileName));
  std::memcpy(part + kTextFile, textFile.data(), std::min(textFile.size(), kTextFileBytes - 1));
  part[kSkip] = r.paragraphsToSkip;
  part[kLimit] = r.limitLineChars;
  part[kInclude] = r.paragraphsToInclude;
  part[kIgnore] = r.ignoreFormat;
  plat::PutLe16(part + kMaxLine, r.maxLineChars);
}

// The text file name and the paragraph and line settings back from a type part; the
// database number and column name are the caller's (its long data may carry the name).
template <class Rec, class Widen>
void TakeMultiLineSettings(const std::uint8_t* part, Rec& r, Widen widen) {
  using namespace multilinepart;
  const char* file = reinterpret_cast<const char*>(part + kTextFile);
  fixedtext::Store(r.textFileName, widen(std::string_view(file, std::find(file, file + kTextFileBytes, '\0') - file)));
  r.paragraphsToSkip = part[kSkip];
  r.limitLineChars = part[kLimit];
  r.paragraphsToInclude = part[kInclude];
  r.ignoreFormat = part[kIgnore];
  r.maxLineChars = plat::Le16(part + kMaxLine);
}

// The head of the type part that the Data Matrix and Codablock F records share around
// the multi-line set-up: the field flags (bit 7 the back side), the data source, the
// content's length and the colour before it; an option byte, the module width and height,
// print-as-bitmap, structured and four spare bytes after it.
namespace symbolhead {
enum Offset : std::size_t {
  kFlags = 14,
  kSource = 15,
  kLength = 17,
  kColour = 19,
  kOption = 72,
  kModuleWidth = 73,
  kModuleHeight = 75,
  kBitmap = 77,
  kStructured = 78,
  kSpare = 79,
};
constexpr std::uint8_t kBackSide = 0x80;
}  // namespace symbolhead

// The head's members each record names its own way.
template <class Rec>
struct HeadMembers {
  std::uint8_t Rec::*flags;
  std::uint16_t Rec::*length;
  std::uint8_t Rec::*option;
  std::uint16_t Rec::*moduleHeight;
  std::uint32_t Rec::*spare;
};

template <class Rec, class Narrow>
void PutSymbolHead(std::uint8_t* part, const Rec& r, const HeadMembers<Rec>& m, const tagFIELD& field, Narrow narrow) {
  using namespace symbolhead;
  part[kFlags] = std::uint8_t((r.*m.flags & 0x7F) | (field.backSide ? kBackSide : 0));
  part[kSource] = std::uint8_t(r.dataSource);
  plat::PutLe16(part + kLength, r.*m.length);
  part[kColour] = field.headNumber;
  PutMultiLinePart(part, r, narrow);
  part[kOption] = r.*m.option;
  plat::PutLe16(part + kModuleWidth, r.moduleWidth);
  plat::PutLe16(part + kModuleHeight, r.*m.moduleHeight);
  part[kBitmap] = r.printAsBitmap;
  part[kStructured] = r.structured;
  plat::PutLe32(part + kSpare, r.*m.spare);
}

// The head back, with the database number and the multi-line settings; the column name is
// the caller's.
template <class Rec, class Widen>
void TakeSymbolHead(const std::uint8_t* part, Rec& r, const HeadMembers<Rec>& m, tagFIELD& field, Widen widen) {
  using namespace symbolhead;
  r.*m.flags = std::uint8_t(part[kFlags] & 0x7F);
  field.backSide = (part[kFlags] & kBackSide) ? 1 : 0;
  r.dataSource = char(part[kSource]);
  r.*m.length = plat::Le16(part + kLength);
  field.headNumber = part[kColour];
  r.databaseNumber = part[multilinepart::kDbNumber];
  TakeMultiLineSettings(part, r, widen);
  r.*m.option = part[kOption];
  r.moduleWidth = plat::Le16(part + kModuleWidth);
  r.*m.moduleHeight = plat::Le16(part + kModuleHeight);
  r.printAsBitmap = part[kBitmap];
  r.structured = part[kStructured];
  r.*m.spare = plat::Le32(part + kSpare);
}

}  // namespace fieldfile
