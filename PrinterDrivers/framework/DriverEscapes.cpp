#include "PrinterDrivers/framework/DriverEscapes.h"

#include <cctype>
#include <cstring>

namespace {

struct Placeholder {
  const char* name;
  int kind;
  bool caseSensitive;
  bool offset;
  bool argument;
};

// Tried in order; the first match wins.
constexpr Placeholder kPlaceholders[] = {
    {"YYYY", 7, true, true, false}, {"NNN", 8, false, true, true},  {"AAA", 10, false, true, true},
    {"NN!", 15, false, true, true}, {"AA!", 16, false, true, true}, {"JJJ", 6, true, true, false},
    {"jjj", 27, true, true, false}, {"ZZZ", 28, true, true, false}, {"zzz", 29, true, true, false},
    {"DD", 2, true, true, false},   {"MM", 1, true, true, false},   {"YY", 0, true, true, false},
    {"hh", 3, true, true, false},   {"mm", 4, true, false, false},  {"ss", 5, true, false, false},
    {"AA", 11, false, true, true},  {"WW", 12, true, true, false},  {"NN", 9, false, true, true},
    {"JJ", 21, true, true, false},  {"jj", 30, true, true, false},  {"ZZ", 31, true, true, false},
    {"zz", 32, true, true, false},  {"RD", 24, true, false, false}, {"RW", 25, true, false, false},
    {"RM", 26, true, false, false}, {"U", 13, false, true, true},   {"C", 23, true, true, false},
    {"Y", 14, true, true, false},   {"S", 17, true, false, false},  {"D", 18, true, true, false},
    {"W", 19, true, true, false},   {"M", 20, true, true, false},   {"J", 22, true, true, false},
    {"j", 33, true, true, false},   {"Z", 34, true, true, false},   {"z", 35, true, true, false},
};

bool Matches(const char* at, const Placeholder& p) {
  for (std::size_t i = 0; p.name[i]; ++i) {
    if (!at[i]) return false;
    const char c = p.caseSensitive ? at[i] : static_cast<char>(std::toupper(static_cast<unsigned char>(at[i])));
    if (c != p.name[i]) return false;
  }
  return true;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Two digits at `*at` (a missing digit counts as 0).
int TwoDigits(const char*& at) {
  int v = 0;
  for (int i = 0; i < 2; ++i) {
    if (!Digit(*at)) return v;
    v = v * 10 + (*at++ - '0');
  }
  return v;
}

void ReadRollOver(int kind, const char*& at, RollOverSettings* out) {
  RollOverSettings r;
  r.present = true;
  r.kind = kind - kRollOverDaily;
  if (*at) r.flag = *at++ == '1';
  if (kind == kRollOverWeekly) {
    const int d = Digit(*at) ? *at++ - '0' : 0;
    r.day = d >= 1 && d <= 7 ? d : 1;
  } else if (kind == kRollOverMonthly) {
    const int d = TwoDigits(at);
    r.day = d >= 1 && d <= 31 ? d : 1;
  }
  r.hour = TwoDigits(at);
  r.minute = TwoDigits(at);
  if (out) *out = r;
}

class ItemWriter {
 public:
  ItemWriter(DriverEscapeItem* items, int capacity) : items_(items), capacity_(capacity) {}
  bool Full() const { return count_ >= capacity_; }
  int Count() const { return count_; }

  // Plain text joins the previous item while that is text with room left.
  void Text(char c, std::size_t position) {
    DriverEscapeItem* last = count_ ? &items_[count_ - 1] : nullptr;
    if (!last || last->kind != -1 || !textOpen_ || std::strlen(last->text) >= kEscapeTextChars) {
      if (Full()) return;
      last = &items_[count_++];
      *last = DriverEscapeItem{};
      last->position = static_cast<std::uint8_t>(position);
      textOpen_ = true;
    }
    const std::size_t n = std::strlen(last->text);
    last->text[n] = c;
    last->text[n + 1] = 0;
  }

  void Placeholder(int kind, int offset, const char* argument, std::size_t position) {
    if (Full()) return;
    DriverEscapeItem& item = items_[count_++];
    item = DriverEscapeItem{};
    item.kind = kind;
    item.offset = offset;
    // the argument was already cut to kEscapeArgumentChars; the copy keeps it ended
    const std::size_t n = strnlen(argument, kEscapeArgumentChars);
    std::memcpy(item.argument, argument, n);
    item.argument[n] = 0;
    item.position = static_cast<std::uint8_t>(position);
    textOpen_ = false;
  }

 private:
  DriverEscapeItem* items_;
  int capacity_;
  int count_ = 0;
  bool textOpen_ = false;
};

}  // namespace

int ExpandDatePlaceholders(const char* at, int* used, char* argument, int* offset) {
  if (used) *used = 0;
  if (argument) *argument = 0;
  if (offset) *offset = 0;
  if (!at || !*at) return -1;
  for (const Placeholder& p : kPlaceholders) {
    if (!Matches(at, p)) continue;
    const char* s = at + std::strlen(p.name);
    if (p.argument && *s == '(') {
      const char* end = std::strchr(s + 1, ')');
      if (end) {
        const std::size_t n = static_cast<std::size_t>(end - s - 1);
        if (argument) {
          // longer arguments are cut; the rest up to ")" is still taken
          const std::size_t keep = n < kEscapeArgumentChars ? n : kEscapeArgumentChars;
          std::memcpy(argument, s + 1, keep);
          argument[keep] = 0;
        }
        s = end + 1;
      }
    }
    if (p.offset && (*s == '+' || *s == '-') && Digit(s[1])) {
      const int sign = *s == '-' ? -1 : 1;
      int v = 0;
      for (++s; Digit(*s); ++s)
        if (v < 100000000) v = v * 10 + (*s - '0');
      if (offset) *offset = sign * v;
    }
    if (used) *used = static_cast<int>(s - at);
    return p.kind;
  }
  return -1;
}

int ParseDriverEscapes(const char* text, DriverEscapeItem* items, int capacity, int* dateCount, int* offsetFlag,
                       RollOverSettings* rollOver) {
  int dates = 0;
  if (offsetFlag) *offsetFlag = 0;
  if (rollOver) *rollOver = RollOverSettings{};
  ItemWriter out(items, items ? capacity : 0);
  const char* s = text ? text : "";
  bool inEscape = false;
  while (*s && !out.Full()) {
    const std::size_t position = static_cast<std::size_t>(s - text);
    if (!inEscape) {
      if (s[0] == '<' && s[1] == '<') {
        if (s[2] == 'd') {
          inEscape = true;
          s += 3;
        } else {
          s += 2;  // "<<" before anything else is dropped; the character is plain text
          if (*s) out.Text(*s++, position + 2);
        }
        continue;
      }
      out.Text(*s++, position);
      continue;
    }
    if (s[0] == '>' && s[1] == '>') {
      inEscape = false;
      s += 2;
      continue;
    }
    if (*s == '"') {
      const char* end = std::strchr(s + 1, '"');
      const char* stop = end ? end : s + std::strlen(s);
      for (const char* c = s + 1; c < stop && !out.Full(); ++c) out.Text(*c, static_cast<std::size_t>(c - text));
      s = end ? end + 1 : stop;
      continue;
    }
    int used, offset;
    char argument[kEscapeArgumentChars + 1];
    const int kind = ExpandDatePlaceholders(s, &used, argument, &offset);
    if (kind < 0) {
      out.Text(*s++, position);
      continue;
    }
    s += used;
    if (kind >= kRollOverDaily && kind <= kRollOverMonthly) {
      ReadRollOver(kind, s, rollOver);
      continue;
    }
    out.Placeholder(kind, offset, argument, position);
    if (kind <= 23) ++dates;
    if (offset != 0 && offsetFlag) *offsetFlag = 1;
  }
  if (dateCount) *dateCount = dates;
  return dates > 0 ? out.Count() : 0;
}

const char* ReadDriverToken(char* token, std::size_t size, const char* text) {
  if (size) *token = 0;
  if (!text) return text;
  while (*text == ' ') ++text;
  std::size_t n = 0;
  auto put = [&](char c) {
    if (n + 1 < size) token[n++] = c;
  };
  if (*text == '"') {
    ++text;
    while (*text && *text != '"') put(*text++);
    if (*text == '"') ++text;
  } else {
    while (*text && *text != ' ' && *text != '=') put(*text++);
  }
  if (size) token[n] = 0;
  return text;
}
