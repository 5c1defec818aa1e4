#include "PrinterDrivers/drvepl/EplClock.h"

#include <cctype>
#include <cstring>

#include "PrinterDrivers/drvepl/EplText.h"

namespace {

enum class ItemKind { None, Date, Time };

struct Item {
  const char* text;
  const char* format;
  ItemKind kind;
  bool offset;  // "+" and digits may follow
};

// In the order they are tested, with case.
constexpr Item kItems[] = {
    {"YY", "y2", ItemKind::Date, false}, {"MM", "mn", ItemKind::Date, true}, {"DD", "dd", ItemKind::Date, true},
    {"hh", "h", ItemKind::Time, false},  {"mm", "m", ItemKind::Time, false}, {"ss", "s", ItemKind::Time, false},
};

const Item* FindDatePlaceholder(const std::string& s, std::size_t at) {
  for (const Item& item : kItems)
    if (s.compare(at, 2, item.text) == 0) return &item;
  return nullptr;
}

struct Placeholder {
  std::string output;
  EplClockFormats formats;
  bool conflict = false, offsets = false;
};

// The placeholder's body, from the letter after "d" to its end.
Placeholder BuildEplClockFormat(const std::string& body) {
  Placeholder p;
  bool dateOpen = false, timeOpen = false, dateSeen = false, timeSeen = false;
  for (std::size_t i = 0; i < body.size();) {
    if (const Item* item = FindDatePlaceholder(body, i)) {
      i += 2;
      const bool date = item->kind == ItemKind::Date;
      if (date ? !dateOpen : !timeOpen) {
        if (date ? dateSeen : timeSeen) p.conflict = true;
        p.output += kEplClockMark;
        p.output += date ? kEplDateCode : kEplTimeCode;
        (date ? dateSeen : timeSeen) = true;
      }
      (date ? dateOpen : timeOpen) = true;
      (date ? timeOpen : dateOpen) = false;
      (date ? p.formats.date : p.formats.time) += item->format;
      if (item->offset && i < body.size() && body[i] == '+') {
        std::size_t j = i + 1;
        while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j]))) ++j;
        if (j > i + 1) p.offsets = true;
        i = j;
      }
      continue;
    }
    const char c = body[i++];
    const Item* next = FindDatePlaceholder(body, i);
    if (dateOpen && next && next->kind == ItemKind::Date) {
      p.formats.date += c;
    } else if (timeOpen && next && next->kind == ItemKind::Time) {
      p.formats.time += c;
    } else {
      dateOpen = timeOpen = false;
      p.output += c;
    }
  }
  return p;
}

// An empty format takes the new one, an equal one stays, another is a conflict.
bool Merge(std::string& kept, const std::string& made) {
  if (made.empty() || kept == made) return true;
  if (!kept.empty()) return false;
  kept = made;
  return true;
}

}  // namespace

EplClockResult ConvertEplDatePlaceholders(std::string& text, EplClockFormats& formats) {
  EplClockResult result;
  const std::string original = text;
  EplClockFormats kept = formats;
  std::string out;
  bool converted = false, offsets = false;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "<<") != 0) {
      out += text[i++];
      continue;
    }
    const std::size_t close = text.find(">>", i + 2);
    const std::size_t end = close == std::string::npos ? text.size() : close + 2;
    if (i + 2 < text.size() && text[i + 2] == 'd') {
      const std::size_t bodyEnd = close == std::string::npos ? text.size() : close;
      const Placeholder p = BuildEplClockFormat(text.substr(i + 3, bodyEnd - (i + 3)));
      if (p.conflict || !Merge(kept.time, p.formats.time) || !Merge(kept.date, p.formats.date)) {
        text = original;
        result.conflict = true;
        return result;
      }
      out += p.output;
      converted = true;
      offsets = offsets || p.offsets;
    }
    i = end;
  }
  text = out;
  formats = kept;
  result.clockText = converted && !offsets;
  result.offsets = offsets;
  return result;
}
