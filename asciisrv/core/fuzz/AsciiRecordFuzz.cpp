// Data files and composite commands over outside bytes. The first byte picks the encoding,
// the separator and the quote rule; the rest is a data file. Every record is cut into
// values, and each line is also evaluated as a composite command over the first record's
// values. Checks: no line holds a line break or is empty; without quote rules the values
// joined with the separator give the line back; fixed lengths never give more characters
// than the line has; a composite value stays within its limit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "asciisrv/core/Composite.h"
#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/RecordSplit.h"

using namespace asciisrv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  static const unsigned kPages[] = {0, 850, 1252, 65001};
  const CharEncoding encoding = static_cast<CharEncoding>(mode & 3);
  const char16_t separator = u";,\t|\" \0"[(mode >> 2) & 7];
  const bool quoteIsNormal = (mode & 0x20) != 0;
  ReadLimits limits;
  limits.maxLineChars = 4096;
  const DataFileLines lines = ReadDataLines(bytes, encoding, kPages[(mode >> 6) & 3], limits);
  if (!lines.ok() && !lines.lines.empty()) std::abort();
  std::vector<std::u16string> names = {u"A", u"B", u"Qty", u"Price"}, first;
  for (const std::u16string& line : lines.lines) {
    if (line.empty() || line.find_first_of(u"\r\n") != std::u16string::npos) std::abort();
    const std::vector<std::u16string> values = SplitRecord(line, separator, quoteIsNormal);
    if (first.empty()) first = values;
    if (quoteIsNormal || separator == 0) {
      std::u16string joined;
      for (std::size_t i = 0; i < values.size(); ++i) joined += (i ? std::u16string(1, separator) : u"") + values[i];
      if (joined != line) std::abort();
    }
    std::size_t total = 0;
    for (const std::u16string& v : SplitFixedLengthRecord({3, 0, 2, 7}, line)) total += v.size();
    if (total > line.size()) std::abort();
    std::vector<CompositeProblem> problems;
    const std::u16string value = ExpandCompositeField(line, {.skipDecimals = (mode & 1) != 0}, names, first, &problems);
    if (value.size() > kCompositeValueChars) std::abort();
  }
  return 0;
}
