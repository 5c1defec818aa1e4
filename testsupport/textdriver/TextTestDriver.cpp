#include "testsupport/textdriver/TextTestDriver.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "PrinterDrivers/shared/Pcx.h"
#include "PrinterDrivers/textprinter/TextPrinterFunctions.h"
#include "PrinterDrivers/textprinter/TextPrinterLabel.h"

namespace {

TextTestState& State(TextPrinterSession* s) { return *static_cast<TextTestState*>(s->driver); }

int Line(TextPrinterSession* s, const std::string& line) {
  const std::string text = line + "\n";
  return SessionWritePortLatched(text.data(), int(text.size()), &s->out) == int(text.size()) ? 1 : 0;
}

std::string Format(const char* format, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

int FormatStart(TextPrinterSession* s) {
  const TextPrinterState& tp = *s->tp;
  return Line(s, Format("SETUP %d %d", tp.speed, tp.darkness) + (tp.resetMode ? " RESET" : ""));
}

int JobStart(TextPrinterSession* s) { return Line(s, "JOB " + s->tp->documentName); }

int SendLabel(TextPrinterSession* s, int quantity) {
  if (!RunScriptItems(s)) return 0;
  return Line(s, Format("PRINT %d", quantity));
}

int WriteText(TextPrinterSession* s, PrnioItem& it) {
  return Line(s, Format("T %d,%d R%d F%d ", it.rect.left, it.rect.top, it.kindValue, it.text.font) + it.content);
}
int WriteBarcode(TextPrinterSession* s, PrnioItem& it) {
  return Line(s, Format("B %d,%d K%d ", it.rect.left, it.rect.top, int(it.kindValue)) + it.content);
}
int WriteLine(TextPrinterSession* s, PrnioItem& it) {
  return Line(s, Format("L %d,%d,%d,%d", it.rect.left, it.rect.top, it.rect.right, it.rect.bottom));
}
int WriteBox(TextPrinterSession* s, PrnioItem& it) {
  return Line(s, Format("R %d,%d,%d,%d W%d", it.rect.left, it.rect.top, it.rect.right, it.rect.bottom, it.serial));
}

int Graphic(TextPrinterSession* s, int x, int y, const MonoBitmap& bitmap) {
  const std::string pcx = PcxFileOf(bitmap);
  if (pcx.empty() || !Line(s, Format("G %d,%d %d", x, y, int(pcx.size())))) return 0;
  return SessionWritePortLatched(pcx.data(), int(pcx.size()), &s->out) == int(pcx.size()) ? 1 : 0;
}

int BitmapAccept(TextPrinterSession* s, int serial, int variable) { return s->tp->formatMode || serial || variable; }
int JobBegin(TextPrinterSession* s) {
  ++State(s).jobBegins;
  return 1;
}
int BlankLabel(TextPrinterSession*, int* font) {
  *font = 7;
  return 1;
}
int NativeBox(TextPrinterSession* s) { return State(s).box ? 1 : 0; }

void TextStored(TextPrinterSession* s, PrnioItem* item) {
  State(s).stored.push_back(item ? "T" + std::to_string(item->sequence) : "T-");
}

// A line ends the command: data may hold no control character.
bool Sanitise(TextPrinterSession*, ItemKind, std::string& data) {
  for (unsigned char c : data)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

PrnWord BarcodeWidth(PRNIO_SESSION*, const PrnWord* a) {
  const char* data = FromPrnWord<const char>(a[4]);
  return data ? PrnWord(std::strlen(data) * 10) : 0;
}
int MaxWidth(TextPrinterSession*) { return 832; }
int MaxHeight(TextPrinterSession*) { return 1200; }

int StateOpen(TextPrinterSession* s) {
  s->driver = new (std::nothrow) TextTestState;
  return s->driver ? 1 : 0;
}
void StateClose(TextPrinterSession* s) {
  delete static_cast<TextTestState*>(s->driver);
  s->driver = nullptr;
}

// The built-in session has no driver state: the word hooks record nothing there.
TextTestState* WordState(PRNIO_SESSION* s) {
  return s ? static_cast<TextTestState*>(AsTextPrinter(s)->driver) : nullptr;
}
void WordsStart(PRNIO_SESSION* s) {
  if (TextTestState* t = WordState(s)) {
    ++t->starts;
    t->words.clear();
    t->box = false;
    t->shift = false;
  }
}
void Word(int index, const std::string& argument, PRNIO_SESSION* s) {
  if (TextTestState* t = WordState(s)) {
    t->words.emplace_back(index, argument);
    if (index == 5) t->box = true;
    if (index == 7) t->shift = true;
  }
}
void WordsEnd(PRNIO_SESSION* s) {
  if (TextTestState* t = WordState(s)) ++t->ends;
}

// "mc" placed before "mc1000" takes its words, as the first match wins; "12d" is matched whole
// only, never as "12" with "d".
constexpr const char* kKeywords[] = {"mc", "mc1000", "12", "12d", "__nd", "box", "speed", "shift", ""};

// Printer function 19: with the word "shift" pictures and the label move 10 dots down.
PrnWord BitmapRect(const PrinterFunctionCall& c) {
  auto* rect = FromPrnWord<PrnRect>(c.parameter);
  TextTestState* t = WordState(c.session);
  if (!rect || !t || !t->shift) return prnanswer::kNo;
  rect->top += 10;
  rect->bottom += 10;
  return prnanswer::kYes;
}

constexpr PrinterFunctionRow kFunctions[] = {
    {subcode::ServerFunction, tpfn::StoreServer},
    {subcode::RotationCorrection, FixedAnswer<0>},
    {subcode::CounterRecord, tpfn::CounterAttributes},
    {subcode::BitmapRect, BitmapRect},
    {subcode::PaperSize, tpfn::PaperSize},
    {subcode::DriverParameters, tpfn::StoreParameterString},
    {subcode::BarcodeRecord, tpfn::StoreWord<&TextPrinterState::fieldRecord>},
    {subcode::SetupPrinterInfo, tpfn::StorePrinterInfo},
    {subcode::JobDriverText, tpfn::PreFile},
    {subcode::Query38, tpfn::StoreDriverByte<0>},
    {subcode::IncludeCheckDigit, tpfn::StoreWord<&TextPrinterState::serialGroup>},
    {subcode::AbortOutput, tpfn::Cancel},
    {subcode::VariableField, tpfn::VariableName},
    {subcode::FieldMask, tpfn::FormatMask},
    {subcode::FirstPass, tpfn::JobMode},
    {subcode::ParameterWords, tpfn::HandOutKeywords},
    {subcode::KeepPortOpen, tpfn::HostRecord},
    {subcode::ReleasePort, tpfn::ReleasePort},
    {subcode::ServerEntry, tpfn::StoreServerWithUser},
};
static_assert(InCodeOrder(kFunctions));

TextPrinterDriver MakeDriver() {
  TextPrinterDriver d;
  d.keywords = kKeywords;
  SetFunctionTable(d, kFunctions);
  d.factor = 80;
  TextPrinterHooks& h = d.hooks;
  h.stateOpen = &StateOpen;
  h.stateClose = &StateClose;
  h.words = {&WordsStart, nullptr, &Word, &WordsEnd};
  h.formatStart = &FormatStart;
  h.jobStart = &JobStart;
  h.sendLabel = &SendLabel;
  h.writeItem[std::size_t(ItemKind::Text)] = &WriteText;
  h.writeItem[std::size_t(ItemKind::Barcode)] = &WriteBarcode;
  h.writeItem[std::size_t(ItemKind::Line)] = &WriteLine;
  h.writeItem[std::size_t(ItemKind::Rectangle)] = &WriteBox;
  h.bitmapAccept = &BitmapAccept;
  h.jobBegin = &JobBegin;
  h.graphic = &Graphic;
  h.blankLabel = &BlankLabel;
  h.nativeRectangle = &NativeBox;
  h.textStored = &TextStored;
  h.sanitise = &Sanitise;
  h.barcodeWidth = &BarcodeWidth;
  h.maxWidth = &MaxWidth;
  h.maxHeight = &MaxHeight;
  return d;
}

}  // namespace

const TextPrinterDriver& TextTestDriver() {
  static const TextPrinterDriver driver = MakeDriver();
  return driver;
}

TextTestState& TextTestStateOf(PRNIO_SESSION* session) { return State(AsTextPrinter(session)); }
