// Text, barcode, line and box fields: kept as items for the label's end, when their field
// commands are written.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/SharedOperations.h"

namespace {

int FieldRotation(PrnWord value) { return value <= 3 ? int(value) : 0; }


EzplFieldMarks TakeMarks(EzplState& z, const std::string& text, bool barcode) {
  EzplFieldMarks m;
  m.barcode = barcode;
  m.counter = z.pending.counter;
  m.variable = z.pending.variable;
  m.step = z.pending.step;
  m.text = text;
  m.mask = z.pending.mask;
  m.name = z.pending.name;
  return m;
}

void ClearPending(EzplState& z) { z.pending = {}; }

struct EzplBarForm {
  bartype::Code type;
  const char* letters[3];  // plain, with a 2-digit add-on, with a 5-digit add-on
  bool ratioWide;          // the wide bar by the ratio code, else the narrow bar
  bool addOn;
  bool code128;
  bool gs1;
};

constexpr EzplBarForm kBarForms[] = {
    {bartype::Codabar, {"O", "O", "O"}, true, false, false, false},
    {bartype::Code39, {"A", "A", "A"}, true, false, false, false},
    {bartype::Interleaved25, {"N", "N", "N"}, true, false, false, false},
    {bartype::Ean13, {"E", "F", "G"}, false, true, false, false},
    {bartype::Ean8, {"B", "C", "D"}, false, true, false, false},
    {bartype::Code128, {"Q2", "Q2", "Q2"}, false, false, true, false},
    {bartype::UpcA, {"H", "I", "J"}, false, true, false, false},
    {bartype::UpcE, {"K", "L", "M"}, false, true, false, false},
    {bartype::Ean128, {"Q2", "Q2", "Q2"}, false, false, true, true},
    {bartype::Code93, {"P", "P", "P"}, false, false, false, false},
};

const EzplBarForm* BarFormOf(int type) {
  for (const EzplBarForm& f : kBarForms)
    if (f.type == type) return &f;
  return nullptr;
}

int WideBar(const EzplBarForm& f, int ratio, int narrow) {
  if (!f.ratioWide) return narrow;
  int narrowOut = 0, wide = 0;
  DotsForResolutionType(ratio, narrow, &narrowOut, &wide);
  return wide;
}

std::string Code128Character(std::uint8_t c) {
  if (c == '&') return "&&";
  return std::string(1, char(c));
}

// Starts by their letter, set changes, shift and functions as "&A" to "&G"; FNC4 as the
// code of the set in force; "&" itself doubled.
constexpr Code128Notation kEzplCode128{{"A", "B", "C"}, {"&F", "&E", "&D"}, "&C",         {"&G", "&B", "&A", nullptr},
                                       false,           Code128Character,   {"&F", "&E"}};

std::optional<std::string> Code128Data(PRNIO_SESSION* s, const std::string& text, bool gs1) {
  if (!s->pServer && !s->pServerEx) {
    std::string out;
    for (char c : text) out += Code128Character(std::uint8_t(c));
    return out;
  }
  const std::optional<std::vector<Code128Token>> tokens = AskCode128Tokens(s, text, gs1);
  if (!tokens) return std::nullopt;
  return RenderCode128(*tokens, kEzplCode128);
}

bool CodabarStartStop(char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); }

std::optional<std::string> BarcodeData(PRNIO_SESSION* s, const EzplItem& item, const EzplBarForm& f) {
  std::string data = item.text;
  // start and stop characters of either case are the text's own
  if (f.type == bartype::Codabar) {
    if (data.empty() || !CodabarStartStop(data.front())) data.insert(0, 1, 'A');
    if (!CodabarStartStop(data.back())) data += 'A';
  }
  if (f.addOn) data += item.addOn;
  if (f.code128) return Code128Data(s, data, f.gs1);
  return data;
}

const char* Letters(const EzplBarForm& f, const std::string& addOn) {
  if (!f.addOn) return f.letters[0];
  if (addOn.size() == 2) return f.letters[1];
  if (addOn.size() == 5) return f.letters[2];
  return f.letters[0];
}

bool UsesPrepared(const EzplState& z, const EzplPreparedField& p) {
  return p.counter || (p.variable && !z.settings.wholeLabels);
}

std::optional<std::string> TextCommand(const EzplState& z, const EzplItem& item, const EzplPreparedField& p) {
  const EzplFont* font = FindEzplFont(item.font);
  if (!font) return std::nullopt;
  int x = 0, y = 0;
  PrintOriginForRotation(item.rotation, item.rect, &x, &y);
  const std::string& data = UsesPrepared(z, p) ? p.data : item.text;
  return EzplFmt("A%c,%d,%d,%d,%d,%d,%d,", font->letter, std::max(x, 0), std::max(y, 0),
             EzplMagnification(item.xCode, kEzplWidthCode), EzplMagnification(item.yCode, kEzplHeightCode),
             std::max(item.gapCode - kEzplGapCode, 0), item.rotation) +
         data;
}

std::optional<std::string> BarcodeCommand(PRNIO_SESSION* s, const EzplItem& item, const EzplPreparedField& p) {
  const EzplState& z = State(s);
  const EzplBarForm* f = BarFormOf(item.barType);
  if (!f || item.text.empty()) return std::nullopt;
  std::optional<std::string> data = UsesPrepared(z, p) ? std::optional<std::string>(p.data) : BarcodeData(s, item, *f);
  if (!data) return std::nullopt;
  int x = 0, y = 0;
  PrintOriginForRotation(item.rotation, item.rect, &x, &y);
  return EzplFmt("B%s,%d,%d,%d,%d,%d,%d,%d,", Letters(*f, item.addOn), std::max(x, 0), std::max(y, 0), item.narrow,
             WideBar(*f, item.ratio, item.narrow), z.Dots(item.height), item.rotation, item.readable ? 1 : 0) +
         *data;
}

std::string LineCommand(int left, int top, int right, int bottom) {
  return EzplFmt("Lo,%d,%d,%d,%d", left, top, right, bottom);
}

}  // namespace

bool EzplKeepItem(EzplState& z, EzplItem item) {
  if (!z.form.FormatFlag()) {
    for (EzplItem& kept : z.items)
      if (kept.kind == item.kind && kept.number == item.number) {
        if (item.marks.counter || item.marks.variable) kept = std::move(item);
        return true;
      }
    return true;
  }
  if (int(z.items.size()) >= kEzplMostItems) {
    z.itemsOverflowed = true;
    return false;
  }
  z.items.push_back(std::move(item));
  return true;
}

std::vector<std::string> EzplFieldCommands(PRNIO_SESSION* s, const std::vector<EzplPreparedField>& prepared) {
  EzplState& z = State(s);
  std::vector<std::string> lines;
  std::size_t marked = 0;
  for (const EzplItem& item : z.items) {
    if (z.aborted) break;
    const bool field = item.kind == EzplItemKind::Text || item.kind == EzplItemKind::Barcode;
    const EzplPreparedField p = field && marked < prepared.size() ? prepared[marked++] : EzplPreparedField{};
    const PrnRect& r = item.rect;
    switch (item.kind) {
      case EzplItemKind::Text:
        if (std::optional<std::string> c = TextCommand(z, item, p)) lines.push_back(*c);
        break;
      case EzplItemKind::Barcode:
        if (std::optional<std::string> c = BarcodeCommand(s, item, p)) lines.push_back(*c);
        break;
      case EzplItemKind::Graphic:
        lines.push_back(EzplFmt("Y%d,%d,", std::max(r.left, 0), std::max(r.top, 0)) + item.graphicName);
        break;
      case EzplItemKind::Line:
        lines.push_back(LineCommand(r.left, r.top, r.right, r.bottom));
        break;
      case EzplItemKind::Box: {
        const int b = std::max(item.border, 1);
        lines.push_back(LineCommand(r.left, r.top, r.right, r.top + b));
        lines.push_back(LineCommand(r.right - b, r.top, r.right, r.bottom));
        lines.push_back(LineCommand(r.left, r.bottom - b, r.right, r.bottom));
        lines.push_back(LineCommand(r.left, r.top, r.left + b, r.bottom));
        break;
      }
    }
  }
  return lines;
}

PrnWord EzplText(PRNIO_SESSION* s, const PrnWord* a) {
  EzplState& z = State(s);
  EzplItem item;
  item.kind = EzplItemKind::Text;
  item.number = ++z.textCalls;
  item.rect = *FromPrnWord<const PrnRect>(a[0]);
  const char* raw = FromPrnWord<const char>(a[1]);
  item.text = raw ? raw : "";
  item.xCode = int(a[4]);
  item.yCode = int(a[5]);
  item.font = int(a[6]);
  item.rotation = FieldRotation(a[7]);
  item.gapCode = int(a[8]);
  item.marks = TakeMarks(z, item.text, false);
  ClearPending(z);
  // a font the printer lacks or a line break the command cannot hold: the engine draws it
  if (!FindEzplFont(item.font) || !EzplLineSafe(item.text)) return 0;
  return EzplKeepItem(z, std::move(item)) ? 1 : 0;
}

PrnWord EzplBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  EzplState& z = State(s);
  EzplItem item;
  item.kind = EzplItemKind::Barcode;
  item.number = ++z.barcodeCalls;
  item.rect = *FromPrnWord<const PrnRect>(a[0]);
  item.barType = int(a[1]);
  item.ratio = int(a[2]);
  item.narrow = std::max(int(a[3]), 1);
  item.height = int(a[4]);
  item.readable = a[5] != 0;
  item.rotation = FieldRotation(a[6]);
  const char* raw = FromPrnWord<const char>(a[7]);
  item.text = raw ? raw : "";
  item.addOn = z.pending.addOn;
  item.marks = TakeMarks(z, item.text, true);
  ClearPending(z);
  // a type the printer has no command for prints as the engine draws it, never as another type
  if (!BarFormOf(item.barType) || !EzplLineSafe(item.text) || !EzplLineSafe(item.addOn)) return 0;
  return EzplKeepItem(z, std::move(item)) ? 1 : 0;
}

PrnWord EzplLine(PRNIO_SESSION* s, const PrnWord* a) {
  EzplState& z = State(s);
  EzplItem item;
  item.kind = EzplItemKind::Line;
  item.number = ++z.lineCalls;
  item.rect = *FromPrnWord<const PrnRect>(a[0]);
  ClearPending(z);
  return EzplKeepItem(z, std::move(item)) ? 1 : 0;
}

PrnWord EzplRectangle(PRNIO_SESSION* s, const PrnWord* a) {
  EzplState& z = State(s);
  EzplItem item;
  item.kind = EzplItemKind::Box;
  item.number = ++z.boxCalls;
  item.rect = *FromPrnWord<const PrnRect>(a[0]);
  item.border = int(a[1]);
  ClearPending(z);
  return EzplKeepItem(z, std::move(item)) ? 1 : 0;
}
