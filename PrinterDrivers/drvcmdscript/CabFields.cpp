// The field calls: each records its entry in the session's field table, whose contents the
// label writer turns into commands at the label's end.
#include <algorithm>
#include <string>

#include "PrinterDrivers/drvcmdscript/CabContent.h"
#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

constexpr std::size_t kNameChars = 10;
constexpr std::size_t kTextChars = 199;
constexpr int kExpandBytes = 300;
constexpr const char* kKindWords[] = {"TEXT", "BAR", "BM", "LINE", "RECT", "CIR"};

std::string Expanded(PRNIO_SESSION* s, const std::string& text) {
  std::string buffer = text.substr(0, kExpandBytes);
  buffer.resize(kExpandBytes + 1, '\0');
  if (!CallDriverHostCallback(SRV_ExpandText, ToPrnWord(buffer.data()), s)) return text;
  return std::string(buffer.c_str());
}

// The content as the printer reads it; nothing when it would act as commands.
std::optional<std::string> Content(CabState& z, const CabField& f, std::string data) {
  if (!CabDataSafe(data)) return std::nullopt;
  if (f.kind == CabKind::Barcode) {
    if (f.type == bartype::Codabar) EnsureCodabarStartStop(data);
    if (f.type == bartype::Ean128) data = CabGs1Content(data);
  }
  if (f.counter) data = CabCounterContent(data, f.pattern, f.notice.words[0], f.notice.words[1]);
  if (std::optional<std::string> placeholders = CabDatePlaceholders(data)) return placeholders;
  if (CabHasEscapes(data)) {
    data = Expanded(z.session, data);
    if (!CabDataSafe(data)) return std::nullopt;
  }
  return data;
}

int FieldRotation(PrnWord value) { return value <= 3 ? int(value) : 0; }

}  // namespace

CabField* CabTakeEntry(CabState& z, CabKind kind) {
  const bool counter = z.nextCounter, variable = z.nextVariable && !counter;
  const CabCounterNotice notice = z.counterNotice;
  const std::string name = z.fieldName, pattern = z.pattern;
  z.nextCounter = z.nextVariable = false;
  z.counterNotice = {};
  z.fieldName.clear();
  z.pattern.clear();
  const int call = ++z.calls[int(kind)];
  CabField* entry = nullptr;
  if (z.definition) {
    if (z.fields.size() >= kCabMaxFields) {
      DriverTrace("cab: the field table is full, field %d dropped", call);
      return nullptr;
    }
    CabField& f = z.fields.emplace_back();
    f.kind = kind;
    f.call = call;
    f.name = name.empty() ? kKindWords[int(kind)] + std::to_string(call) : name.substr(0, kNameChars);
    f.secondSide = z.secondSide;
    entry = &f;
  } else {
    if (!counter && !variable) return nullptr;
    for (CabField& f : z.fields)
      if (f.kind == kind && f.call == call) entry = &f;
    if (!entry) return nullptr;
  }
  entry->counter = counter;
  entry->variable = variable;
  entry->notice = notice;
  entry->pattern = pattern;
  return entry;
}

PrnWord CabText(PRNIO_SESSION* s, const PrnWord* a) {
  CabState& z = State(s);
  const bool wasDefinition = z.definition;
  CabField* f = CabTakeEntry(z, CabKind::Text);
  if (!f) return wasDefinition ? 0 : 1;
  f->rect = *FromPrnWord<const PrnRect>(a[0]);
  const char* raw = FromPrnWord<const char>(a[1]);
  f->flags = int(a[2]);
  f->style = int(a[3]);
  f->xCode = int(a[4]);
  f->yCode = int(a[5]);
  f->font = CabIsFont(int(a[6])) ? int(a[6]) : kCabDefaultScalable;
  f->rotation = FieldRotation(a[7]);
  f->gapCode = std::max(int(a[8]), kCabGapCode);
  std::string data = raw ? raw : "";
  data = data.substr(0, kTextChars);
  const std::optional<std::string> content = Content(z, *f, data);
  f->content = content.value_or("");
  if (content) return 1;
  // refused: the engine draws the field instead, and a definition of it is not kept
  if (wasDefinition) z.fields.pop_back();
  return 0;
}

PrnWord CabBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  CabState& z = State(s);
  const bool wasDefinition = z.definition;
  const int type = int(a[1]);
  CabField* f = CabTakeEntry(z, CabKind::Barcode);
  if (!f) return wasDefinition ? 0 : 1;
  f->rect = *FromPrnWord<const PrnRect>(a[0]);
  f->type = type;
  f->ratioCode = int(a[2]);
  f->narrow = std::max(int(a[3]), 1);
  f->height = z.Dots(int(a[4]));
  f->readable = a[5] != 0;
  f->rotation = FieldRotation(a[6]);
  const char* raw = FromPrnWord<const char>(a[7]);
  const std::optional<std::string> content = CabBarcodeName(type) ? Content(z, *f, raw ? raw : "") : std::nullopt;
  f->content = content.value_or("");
  if (content) return 1;
  if (wasDefinition) z.fields.pop_back();
  return 0;
}

namespace {
PrnWord Shape(PRNIO_SESSION* s, const PrnWord* a, CabKind kind) {
  CabState& z = State(s);
  if (!z.definition) {
    ++z.calls[int(kind)];
    z.nextCounter = z.nextVariable = false;
    z.fieldName.clear();
    return 1;
  }
  if (CabField* f = CabTakeEntry(z, kind)) {
    f->rect = *FromPrnWord<const PrnRect>(a[0]);
    f->lineWidth = std::max(int(a[1]), 1);
    f->filled = kind == CabKind::Circle && a[3] != 0;
  }
  return 1;
}
}  // namespace

PrnWord CabRectangle(PRNIO_SESSION* s, const PrnWord* a) { return Shape(s, a, CabKind::Box); }
PrnWord CabLine(PRNIO_SESSION* s, const PrnWord* a) { return Shape(s, a, CabKind::Line); }
PrnWord CabCircle(PRNIO_SESSION* s, const PrnWord* a) { return Shape(s, a, CabKind::Circle); }
