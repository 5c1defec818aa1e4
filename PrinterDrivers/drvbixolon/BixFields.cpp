// The field calls: each records its field in the table (or refreshes the recorded one); the
// label is written at its end.
#include <algorithm>
#include <string>

#include "PrinterDrivers/drvbixolon/BixBarTypes.h"
#include "PrinterDrivers/drvbixolon/BixDriver.h"

namespace {

constexpr int kReverse = 0x8000;
constexpr int kBoldStyle = 0x1002;

int RotationOf(PrnWord value) { return int(value & 3); }

std::string TextOf(PrnWord p) { return p ? FromPrnWord<const char>(p) : ""; }

// The printer reads a quote as the end of the data and a line end as the end of the command:
// such a field is refused (the engine prints it as a picture) rather than broken.
bool QuotedSafe(const std::string& data) { return data.find_first_of("'\r\n") == std::string::npos; }

}  // namespace

void BixClearNotices(BixState& z) {
  z.nextCounter = z.nextVariable = false;
  z.nextCounterStep = 0;
  z.nextVariableName.clear();
  z.nextFieldName.clear();
  z.nextPattern.clear();
}

BixEntry* BixTakeEntry(BixState& z, BixKind kind, bool refreshed) {
  const int call = ++z.calls;
  bool counter = false, variable = false, beyond = false;
  if (z.nextCounter) {
    if (z.counters < kBixMaxCounters) counter = true, ++z.counters;
    else beyond = true;
  } else if (z.nextVariable) {
    if (z.variables < kBixMaxVariables) variable = true, ++z.variables;
    else beyond = true;
  }
  BixEntry* e = nullptr;
  if (z.recording) {
    if (int(z.entries.size()) >= kBixMaxEntries) return nullptr;
    e = &z.entries.emplace_back();
    e->kind = kind;
    e->call = call;
    e->counter = counter;
    e->variable = variable;
    e->beyondLimits = beyond;
    e->counterNumber = counter ? z.counters : 0;
    e->counterStep = z.nextCounterStep;
    e->fieldName = z.nextFieldName;
    e->variableName = z.nextVariableName;
    e->pattern = z.nextPattern;
    return e;
  }
  for (BixEntry& found : z.entries)
    if (found.kind == kind && found.call == call) e = &found;
  if (!e) return nullptr;
  // a fixed field keeps what the first label recorded
  if (refreshed && !e->counter && !e->variable && !e->beyondLimits) return nullptr;
  return e;
}

void BixDropEntry(BixState& z, const BixEntry* e) {
  for (auto it = z.entries.begin(); it != z.entries.end(); ++it)
    if (&*it == e) {
      z.entries.erase(it);
      return;
    }
}

PrnWord BixText(PRNIO_SESSION* s, const PrnWord* a) {
  BixState& z = State(s);
  const std::string data = TextOf(a[1]);
  if (!QuotedSafe(data)) {
    ++z.calls;
    BixClearNotices(z);
    return 0;
  }
  // a font the printer does not hold fails the field (the engine prints it as a picture);
  // the printers' resident fonts have no letter "j"
  const char letter = BixFontOf(int(a[6])).letter;
  if (letter == '\0' || letter == 'j') {
    ++z.calls;
    BixClearNotices(z);
    return 0;
  }
  const bool recording = z.recording;
  BixEntry* e = BixTakeEntry(z, BixKind::Text, true);
  BixClearNotices(z);
  if (!e) return recording ? 0 : 1;
  e->r = *FromPrnWord<const PrnRect>(a[0]);
  e->data = data;
  e->reverse = (int(a[2]) & kReverse) != 0;
  e->bold = (int(a[3]) & kBoldStyle) == kBoldStyle || BixFontOf(int(a[6])).bold;
  e->hMag = int(a[4]) - kBixWidthCode;
  e->vMag = int(a[5]) - kBixHeightCode;
  e->font = int(a[6]);
  e->rotation = RotationOf(a[7]);
  e->spacing = int(a[8]) - kBixSpacingCode;
  return 1;
}

PrnWord BixBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  BixState& z = State(s);
  const int type = int(a[1]);
  const std::string data = TextOf(a[7]);
  // a type without a printer symbology, or data that would break the command, fails the field
  if (!BixKnownBarType(type) || !QuotedSafe(data)) {
    ++z.calls;
    BixClearNotices(z);
    return 0;
  }
  const bool recording = z.recording;
  BixEntry* e = BixTakeEntry(z, BixKind::Barcode, true);
  BixClearNotices(z);
  if (!e) return recording ? 0 : 1;
  e->r = *FromPrnWord<const PrnRect>(a[0]);
  e->barType = type;
  e->ratio = int(a[2]);
  e->narrow = int(a[3]);
  e->height = int(a[4]);
  e->readable = a[5] != 0;
  e->rotation = RotationOf(a[6]);
  e->data = data;
  e->params2d = unsigned(a[8]);
  return 1;
}

namespace {

PrnWord Drawn(PRNIO_SESSION* s, const PrnWord* a, BixKind kind, int width) {
  BixState& z = State(s);
  BixEntry* e = BixTakeEntry(z, kind, false);
  BixClearNotices(z);
  if (!e) return z.recording ? 0 : 1;
  e->r = *FromPrnWord<const PrnRect>(a[0]);
  e->lineWidth = std::max(width, 1);
  return 1;
}

}  // namespace

PrnWord BixRectangle(PRNIO_SESSION* s, const PrnWord* a) { return Drawn(s, a, BixKind::Box, int(a[1])); }
PrnWord BixLine(PRNIO_SESSION* s, const PrnWord* a) { return Drawn(s, a, BixKind::Line, int(a[2])); }
