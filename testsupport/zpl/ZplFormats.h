// The printed formats of a ZPL stream: each "^XA" to "^XZ" that carries a print quantity;
// the set-up formats between them are left out.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> ZplFormats(const std::string& stream) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while ((at = stream.find("^XA", at)) != std::string::npos) {
    const std::size_t end = stream.find("^XZ", at);
    if (end == std::string::npos) break;
    const std::string format = stream.substr(at, end + 3 - at);
    if (format.find("^PQ") != std::string::npos) out.push_back(format);
    at = end + 3;
  }
  return out;
}

// Where each printed format of the stream ends: past its "^XZ" and the line end after it
// (the whole of a label as the driver writes it). A format cut short is left out.
inline std::vector<std::size_t> ZplPrintedFormatEnds(const std::string& stream) {
  std::vector<std::size_t> ends;
  std::size_t at = 0;
  while ((at = stream.find("^XA", at)) != std::string::npos) {
    std::size_t end = stream.find("^XZ", at);
    if (end == std::string::npos) break;
    const bool printed = stream.substr(at, end - at).find("^PQ") != std::string::npos;
    end += 3;
    // a line end cut short leaves the format short too
    if (stream.compare(end, 2, "\r\n") == 0)
      end += 2;
    else if (end == stream.size() || stream.compare(end, std::string::npos, "\r") == 0)
      break;
    if (printed) ends.push_back(end);
    at = end;
  }
  return ends;
}

// How many printed formats end within the first `bytes` of the stream.
inline int ZplFormatsWithin(const std::string& stream, std::size_t bytes) {
  int n = 0;
  for (std::size_t end : ZplPrintedFormatEnds(stream)) n += end <= bytes ? 1 : 0;
  return n;
}

}  // namespace testsupport
