// "Optimize Variable Data": the first label keeps every field as an item and writes the
// whole format from them at its end; later labels renew only their variable fields and send
// their data as "=<letter>,<data>" lines. A label with more variable fields than the
// labeller has letters sends its whole format with every label, so each label prints its
// own data; a field that finds the table full fails the job. A counter field sends its
// counter's definition with every label, from that label's value, as the labeller counts
// each print of its kept format from the start value the definition holds.
#include <map>
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485Markers.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

constexpr int kTwoDimensionalType = 11;  // the engine's Data Matrix symbol
constexpr int kTextArg = 1, kBarcodeDataArg = 7, kBarcodeTypeArg = 1;
constexpr unsigned kVarDataDelayMs = 500;

bool SendDataLine(Rs485State& z, const std::string& command) {
  rs485::LineLink link = Rs485LineOf(z);
  return rs485::SendCommandLine(link, command);
}

bool HoldsDate(const std::string& text) {
  for (std::size_t at = text.find("<<"); at != std::string::npos; at = text.find("<<", at + 1))
    if (at + 2 < text.size() && text[at + 2] == 'd') return true;
  return false;
}

int TextArgOf(Rs485ItemKind kind) { return kind == Rs485ItemKind::kText ? kTextArg : kBarcodeDataArg; }

// What the engine said of this field goes with it.
void FieldTextsDone(Rs485State& z, Rs485ItemKind kind) {
  z.fieldMask.clear();
  z.varText.clear();
  z.fieldMark = false;
  z.dateFieldPending = false;
  if (kind != Rs485ItemKind::kText) {
    z.extraText189.clear();
    z.extraText82.clear();
    z.barcodeExtra = 0;
  }
}

// The field's own call again, outside the optimise mode, its variable data as the marker of
// its letter.
bool WriteAgain(Rs485State& z, const Rs485Item& item) {
  std::array<PrnWord, 10> args = item.args;
  PrnRect box = item.box;
  args[0] = ToPrnWord(&box);
  args[std::size_t(TextArgOf(item.kind))] = ToPrnWord(item.text.c_str());
  z.varField = false;
  z.counterField = item.counter;
  z.counterArg = item.counterArg;
  z.counterStep = item.counterStep;
  z.fieldMask = item.fieldMask;
  z.dateFieldPending = item.dateField;
  z.dateFieldValue1 = item.dateField1;
  z.dateFieldValue2 = item.dateField2;
  z.replayLetter = item.letter;
  z.settings.optimizeVarData = false;
  // each text in the face it was kept with; the face named last stays for the engine
  const std::string face = z.ttFontName;
  if (item.kind == Rs485ItemKind::kText) z.ttFontName = item.face;
  const PrnWord written =
      item.kind == Rs485ItemKind::kText ? Rs485TextField(z.session, args.data()) : Rs485BarcodeField(z.session, args.data());
  z.ttFontName = face;
  z.settings.optimizeVarData = true;
  z.replayLetter = -1;
  z.fieldMask.clear();
  return written != 0;
}

bool SendFormat(Rs485State& z) {
  for (const Rs485Item& item : z.items.Items()) {
    if (z.abortFlag) return false;
    switch (item.kind) {
      case Rs485ItemKind::kText:
      case Rs485ItemKind::kBarcode:
      case Rs485ItemKind::kTwoDimensional:
        if (!WriteAgain(z, item)) return false;
        break;
      case Rs485ItemKind::kBitmap:
        break;  // went into the image memory when it came
      default:
        if (!Rs485SendGraphicItem(z, item)) return false;
        break;
    }
  }
  return true;
}

// A counter item's definition for this label, under the number the kept format shows it by.
// With the format the label defined it already: the item learns its number. A counter that
// got none (the eleventh, data without digits) is fixed in the format, so the format goes
// again with every label. Two fields of one counter whose values differ fail the label.
bool SendCounter(Rs485State& z, Rs485Item& item, std::map<int, std::string>& sent) {
  const std::string data = Rs485ItemRecordData(item);
  const std::string mask = item.kind == Rs485ItemKind::kTwoDimensional ? std::string(data.size(), '^') : item.fieldMask;
  if (z.sendFormat) {
    const Rs485Counter c = Rs485DefineCounter(data, mask, item.counterStep, item.counterArg, z.counterDefs);
    item.counterNumber = c.number;
    if (c.number < 0) z.formatEveryLabel = true;
    return c.definition.empty() || SendDataLine(z, c.definition);
  }
  if (item.counterNumber < 0) return true;
  std::vector<std::string> own;
  if (Rs485DefineCounter(data, mask, item.counterStep, item.counterArg, own).number < 0) {
    DriverTrace("counter field %d holds no digits to count: the label fails", item.field);
    CallDriverHostCallback(SRV_PrintError, 1, z.session);
    return false;
  }
  const auto [at, added] = sent.emplace(item.counterNumber, own.front());
  if (!added) {
    if (at->second == own.front()) return true;
    DriverTrace("fields of counter %d count from different values: the label fails", item.counterNumber);
    CallDriverHostCallback(SRV_PrintError, 1, z.session);
    return false;
  }
  return SendDataLine(z, "\\" + std::to_string(item.counterNumber) + own.front());
}

bool SendVariableData(Rs485State& z) {
  std::map<int, std::string> counters;
  for (Rs485Item& item : z.items.Items()) {
    if (z.abortFlag) return false;
    if (item.counter && item.kind != Rs485ItemKind::kBitmap) {
      if (!SendCounter(z, item, counters)) return false;
      continue;
    }
    Rs485Item data = item;
    if (item.kind == Rs485ItemKind::kBarcode) data.text = Rs485Code128DataLine(z, item.barcodeType, item.text);
    const std::optional<std::string> line = Rs485VariableDataLine(data);
    if (!line) continue;
    if (!Rs485DataValueFits(item, *line)) {
      DriverTrace("variable data of field %d does not fit a data line: the label fails", item.field);
      CallDriverHostCallback(SRV_PrintError, 1, z.session);
      return false;
    }
    if (!SendDataLine(z, *line)) return false;
  }
  return true;
}

}  // namespace

Rs485FieldMarks Rs485TakeFieldMarks(Rs485State& z) {
  if (z.varGroupStart) {
    z.varGroupStart = false;
    z.varGroupActive = true;
    z.varGroupValue = z.varField ? 1 : 0;
  }
  Rs485FieldMarks marks;
  marks.variable = z.varGroupActive ? z.varGroupValue != 0 : z.varField;
  marks.counter = z.counterField;
  if (marks.variable && !marks.counter) ++z.varFieldCount;
  z.varField = z.counterField = false;
  return marks;
}

PrnWord Rs485KeepField(PRNIO_SESSION* s, const PrnWord* a, Rs485ItemKind kind) {
  Rs485State& z = State(s);
  if (kind == Rs485ItemKind::kBarcode && int(a[kBarcodeTypeArg]) == kTwoDimensionalType) {
    if (!z.settings.millennium) {
      Rs485TakeFieldMarks(z);
      FieldTextsDone(z, kind);
      return 0;
    }
    kind = Rs485ItemKind::kTwoDimensional;
  }
  const Rs485FieldMarks marks = Rs485TakeFieldMarks(z);
  const int index = z.fieldIndex++;
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  const char* raw = FromPrnWord<const char>(a[TextArgOf(kind)]);
  const std::string data = raw ? raw : "";
  // a date the labeller fills from its clock stays in the format: no data line could fill it
  const bool variable = marks.variable && !marks.counter && !HoldsDate(data);
  PrnWord kept = 1;
  if (z.sendFormat) {
    if (Rs485Item* item = z.items.Add(kind, index, box)) {
      for (std::size_t i = 0; i < item->args.size(); ++i) item->args[i] = a[i];
      item->text = data;
      item->counter = marks.counter;
      item->counterArg = z.counterArg;
      item->counterStep = z.counterStep;
      item->fieldMask = z.fieldMask;
      if (kind == Rs485ItemKind::kText) {
        item->dateField = z.dateFieldPending;
        item->dateField1 = z.dateFieldValue1;
        item->dateField2 = z.dateFieldValue2;
        item->face = z.ttFontName;
      }
      if (kind != Rs485ItemKind::kText) item->barcodeType = int(a[kBarcodeTypeArg]);
      if (variable) {
        if (const std::optional<int> letter = z.items.TakeLetter(z.varText)) {
          item->letter = *letter;
        } else {
          // no letter left: this field is fixed, so the format goes again with every label
          z.formatEveryLabel = true;
        }
      }
    } else {
      DriverTrace("the table of variable data holds %d fields: the job fails", kRs485MaxItems);
      z.itemsFull = true;
      kept = 0;
    }
  } else if (variable || marks.counter) {
    if (Rs485Item* item = z.items.Find(kind, index + 1, &box)) {
      item->text = data;
      if (marks.counter) {
        item->counterArg = z.counterArg;
        item->counterStep = z.counterStep;
        item->fieldMask = z.fieldMask;
      }
    }
  }
  FieldTextsDone(z, kind);
  return kept;
}

void Rs485ItemsLabelBegins(Rs485State& z) {
  z.fieldIndex = z.varFieldCount = z.bitmapCount = 0;
  if (!z.sendFormat) return;
  z.items.Clear();
  z.formatEveryLabel = false;
  z.itemsFull = false;
}

bool Rs485ItemsLabelEnd(Rs485State& z, int count) {
  if (z.itemsFull) {
    CallDriverHostCallback(SRV_PrintError, 1, z.session);
    return false;
  }
  bool ok = true;
  if (z.sendFormat) {
    ok = SendFormat(z);
  } else if (z.settings.varDataDelay) {
    rs485::LineLink link = Rs485LineOf(z);
    rs485::Pause(link, kVarDataDelayMs);
  }
  ok = ok && SendVariableData(z);
  if (ok && count != 0 && !z.abortFlag && !z.sendFormat) ok = SendDataLine(z, "^11");
  return ok;
}

void Rs485ResetItems(Rs485State& z) {
  z.items.Clear();
  z.sendFormat = true;
  z.formatEveryLabel = false;
}
