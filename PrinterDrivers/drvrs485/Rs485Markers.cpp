#include "PrinterDrivers/drvrs485/Rs485Markers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "PrinterDrivers/framework/DriverEscapes.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The tokens the labeller's clock fills in, by the escape parser's kinds 0-6.
constexpr char kDateLetters[] = {'y', 'm', 'd', 'h', 'n', 's', 'c'};
constexpr int kYearKind = 0, kMonthKind = 1, kDayKind = 2, kDayOfYearKind = 6;
constexpr int kDateItems = 40;

// The offset line of a token kind; empty for the kinds without one.
std::string OffsetLine(int kind, int offset) {
  const int table = kind == kYearKind                              ? 7
                    : kind == kMonthKind                           ? 8
                    : (kind == kDayKind || kind == kDayOfYearKind) ? 9
                                                                   : 0;
  if (!table) return {};
  return "=" + std::to_string(table) + "," + std::to_string(offset);
}

}  // namespace

Rs485Counter Rs485DefineCounter(std::string_view data, std::string_view mask, int step, int argument,
                                std::vector<std::string>& defined) {
  Rs485Counter c;
  std::size_t begin = 0, end = 0;
  if (!mask.empty()) {
    begin = std::min(mask.find('^'), data.size());
    end = begin;
    while (end < mask.size() && end < data.size() && mask[end] == '^') ++end;
  } else {
    end = data.size();
    begin = end;
    while (begin > 0 && IsDigit(data[begin - 1])) --begin;
  }
  if (end - begin > std::size_t(kRs485MaxCounterDigits)) begin = end - kRs485MaxCounterDigits;
  if (end <= begin) return c;
  const std::string digits(data.substr(begin, end - begin));
  const std::string rest = "," + digits + "," + (step < 0 ? "-" : "+") + std::to_string(std::abs(step)) + "," +
                           std::to_string(end - begin) + "," + std::to_string(argument) + ",0,10,1";
  c.digits = int(end - begin);
  c.start = begin;
  const auto same = std::find(defined.begin(), defined.end(), rest);
  if (same != defined.end()) {
    c.number = int(same - defined.begin());
    return c;
  }
  if (int(defined.size()) >= kRs485MaxCounters) {
    c.digits = 0;
    return c;
  }
  c.number = int(defined.size());
  defined.push_back(rest);
  c.definition = "\\" + std::to_string(c.number) + rest;
  return c;
}

std::string Rs485InsertCounterMarker(std::string_view data, const Rs485Counter& counter) {
  std::string out(data);
  if (counter.number < 0 || counter.digits <= 0) return out;
  return out.replace(counter.start, std::size_t(counter.digits), "{N" + std::to_string(counter.number) + "}");
}

Rs485Dates Rs485ConvertDatePlaceholders(std::string_view text) {
  Rs485Dates out;
  const std::string source(text);
  if (source.find("<<") == std::string::npos) {
    out.text = source;
    return out;
  }
  DriverEscapeItem items[kDateItems];
  int dates = 0, offsets = 0;
  const int count = ParseDriverEscapes(source.c_str(), items, kDateItems, &dates, &offsets);
  if (count == 0) {
    // no date token: the other "<<" still go with the character after them
    for (std::size_t i = 0; i < source.size(); ++i) {
      if (source.compare(i, 2, "<<") == 0) {
        i += 2;
        continue;
      }
      out.text += source[i];
    }
    return out;
  }
  out.found = true;
  // the placeholders' spans: an offset on any token of one turns all its markers to "E"
  struct Span {
    std::size_t from, to;
    bool offset;
  };
  std::vector<Span> spans;
  for (std::size_t at = source.find("<<d"); at != std::string::npos; at = source.find("<<d", at + 3)) {
    const std::size_t close = source.find(">>", at + 3);
    spans.push_back({at, close == std::string::npos ? source.size() : close, false});
    if (close == std::string::npos) break;
  }
  auto spanOf = [&](std::size_t position) -> Span* {
    for (Span& s : spans)
      if (position >= s.from && position <= s.to) return &s;
    return nullptr;
  };
  for (int i = 0; i < count; ++i) {
    const DriverEscapeItem& item = items[i];
    if (item.kind < 0 || item.kind >= int(std::size(kDateLetters)) || !item.offset) continue;
    if (Span* s = spanOf(item.position)) s->offset = true;
    const std::string line = OffsetLine(item.kind, item.offset);
    if (!line.empty()) out.lines.push_back(line);
  }
  for (int i = 0; i < count; ++i) {
    const DriverEscapeItem& item = items[i];
    if (item.kind == -1) {
      for (const char* t = item.text; *t; ++t)
        if (*t != '"') out.text += *t;
      continue;
    }
    if (item.kind >= int(std::size(kDateLetters))) continue;  // a token the labeller's clock has not
    const Span* s = spanOf(item.position);
    out.text += std::string("{") + (s && s->offset ? 'E' : 'D') + kDateLetters[item.kind] + "}";
  }
  return out;
}

void Rs485ConvertSpecialChars(std::string& text) {
  for (char& ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 5 || c == 7)
      ch = '+';
    else if (c == 6 || c == 8)
      ch = '-';
    else if (c == 11 || c == 12)
      ch = '6';
    else if (c >= 14 && c <= 19)
      ch = char('0' + (c - 14));
    else if (c == 20)
      ch = char(0xB0);
    else if (c == 21)
      ch = char(0xB9);
    else if (c == 22)
      ch = char(0xB2);
    else if (c == 23)
      ch = char(0xB3);
    else if (c == 24 || c == 25)
      ch = '4';
  }
}

int Rs485RfidBlockSize(int tagType) { return tagType == 2 || tagType == 3 ? 4 : tagType == 4 ? 8 : 32; }

unsigned Rs485RfidLimits(int tagType) {
  return tagType == 2 ? 0x70000u : tagType == 3 ? 0xF0003u : tagType == 4 ? 0x1F0002u : 0xFF0000u;
}

std::string Rs485RfidLine(const Rs485RfidRequest& r) {
  const int length = int(r.data.size());
  const int bytes = r.hex ? length / 2 : length;
  const int block = Rs485RfidBlockSize(r.tagType);
  const int blocks = (bytes + block - 1) / block;
  int padding = blocks * block - bytes;
  if (r.hex) padding *= 2;
  std::string line = "/RF," + std::to_string(r.tagType) + "," + std::to_string(r.firstBlock) + "," +
                     std::to_string(blocks) + "," + (r.hex ? "1" : "0") + "," + (r.second ? "1" : "0") + ",1;" + r.data;
  if (r.hex && length % 2) line += '0';
  return line + std::string(std::size_t(padding), '0');
}
