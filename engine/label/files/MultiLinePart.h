// The multi-line set-up of the symbol fields' type part in the binary label file, at the
// offsets their records share: the database number, the column name (inline, or the
// long-data marker when it is longer: the long data then carries it), the text file name
// and the paragraph and line settings. The record names its members as the other symbol
// records do; narrow makes the file's 8-bit form of a text.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/util/FixedText.h"
#include "engine/label/files/MultiLineFile.h"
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

}  // namespace fieldfile
