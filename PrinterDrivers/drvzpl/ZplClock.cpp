// Date items of texts and barcodes filled in by the printer's real-time clock: the
// primary clock, or a second and third clock set to an offset with ^SO.
#include <cstdio>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/DriverEscapes.h"

namespace {

constexpr int kMaxItems = 50;

// The element's letter after the clock's indicator, and which unit its offset counts in.
enum Unit { kYears, kMonths, kDays, kHours, kNoOffset, kWeeks };
struct Element {
  char letter;
  Unit unit;
};

bool ElementOf(int kind, Element* e) {
  switch (kind) {
    case 0:
      return *e = {'y', kYears}, true;
    case 7:
      return *e = {'Y', kYears}, true;
    case 1:
      return *e = {'m', kMonths}, true;
    case 8:
      return *e = {'b', kMonths}, true;
    case 15:
      return *e = {'B', kMonths}, true;
    case 2:
      return *e = {'d', kDays}, true;
    case 6:
      return *e = {'j', kDays}, true;
    case 10:
      return *e = {'a', kDays}, true;
    case 16:
      return *e = {'A', kDays}, true;
    case 12:
      return *e = {'W', kWeeks}, true;
    case 3:
      return *e = {'H', kHours}, true;
    case 4:
      return *e = {'M', kNoOffset}, true;
    case 5:
      return *e = {'S', kNoOffset}, true;
    default:
      return false;
  }
}

struct Parsed {
  int count = 0;  // items; 0 when the text holds no date item
  DriverEscapeItem items[kMaxItems];
  ZplClockOffsets offsets;
  bool anyOffset = false;
};

// -1 when an item is of a kind the clock cannot show.
int Parse(const std::string& text, Parsed* p) {
  int dates = 0, offsetFlag = 0;
  p->count = ParseDriverEscapes(text.c_str(), p->items, kMaxItems, &dates, &offsetFlag);
  for (int i = 0; i < p->count; ++i) {
    const DriverEscapeItem& item = p->items[i];
    if (item.kind < 0) continue;
    Element e{};
    if (!ElementOf(item.kind, &e)) return -1;
    if (!item.offset || e.unit == kNoOffset) continue;
    p->anyOffset = true;
    switch (e.unit) {
      case kYears:
        p->offsets.years = item.offset;
        break;
      case kMonths:
        p->offsets.months = item.offset;
        break;
      case kDays:
        p->offsets.days = item.offset;
        break;
      case kWeeks:
        p->offsets.days = item.offset * 7;
        break;
      case kHours:
        p->offsets.hours = item.offset;
        break;
      default:
        break;
    }
  }
  return p->count > 0 ? 1 : 0;
}

void SendOffsetClock(ZplState& z, int clock, const ZplClockOffsets& o) {
  char command[80];
  std::snprintf(command, sizeof command, "SO%d,%d,%d,%d,%d,0,0", clock, o.months, o.days, o.years, o.hours);
  z.FormatStart();
  z.Format(command);
  z.FormatEnd();
}

}  // namespace

int ZplClockCheck(const std::string& text, bool clockOn) {
  Parsed p;
  if (Parse(text, &p) < 0) return -1;
  return clockOn ? 2 : 0;
}

bool ZplClockText(ZplState& z, const std::string& text, std::string* out) {
  Parsed p;
  if (Parse(text, &p) <= 0) return false;
  ZplClockState& c = z.clock;
  int clock = 0;  // primary
  if (p.anyOffset) {
    if (!c.recorded[0]) {
      c.recorded[0] = true;
      c.offsets[0] = p.offsets;
    }
    if (c.offsets[0] == p.offsets) {
      clock = 1;
    } else {
      if (!c.recorded[1]) {
        c.recorded[1] = true;
        c.offsets[1] = p.offsets;
      }
      if (!(c.offsets[1] == p.offsets)) return false;
      clock = 2;
    }
  }
  if (z.settings.clockLanguageSet && !c.languageSent) {
    c.languageSent = true;
    z.FormatStart();
    z.Format("SLT," + std::to_string(z.settings.clockLanguage));
    z.FormatEnd();
  }
  if (clock > 0 && !c.sent[clock - 1]) {
    c.sent[clock - 1] = true;
    SendOffsetClock(z, clock + 1, c.offsets[clock - 1]);
  }
  std::string rebuilt;
  for (int i = 0; i < p.count; ++i) {
    const DriverEscapeItem& item = p.items[i];
    if (item.kind < 0) {
      rebuilt += item.text;
      continue;
    }
    Element e{};
    ElementOf(item.kind, &e);
    rebuilt += z.settings.clockChars[clock];
    rebuilt += e.letter;
  }
  *out = std::move(rebuilt);
  return true;
}

void ZplClockReset(ZplState& z) { z.clock = ZplClockState{}; }
