// The field commands of a recorded label: texts, linear and two-dimensional barcodes, lines,
// boxes, stored graphics, counters and the variables of a template.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "PrinterDrivers/drvbixolon/BixBarTypes.h"
#include "PrinterDrivers/drvbixolon/BixCommands.h"
#include "PrinterDrivers/drvbixolon/BixFormat.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "platform/WinMath.h"

namespace {

constexpr int kUsaCountry = 840;
constexpr int kMaxiDefaultMode = 3, kMaxiDefaultClass = 1;
constexpr std::size_t kMaxiZipLength = 9, kMaxiZipHead = 5;

void Anchor(const BixEntry& e, int* x, int* y) {
  switch (e.rotation) {
    case 1: *x = e.r.right, *y = e.r.top; break;
    case 2: *x = e.r.right, *y = e.r.bottom; break;
    case 3: *x = e.r.left, *y = e.r.bottom; break;
    default: *x = e.r.left, *y = e.r.top; break;
  }
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

int WideOf(int ratio, int narrow) {
  switch (ratio) {
    case 1: return plat::MulDiv(narrow, 5, 2);
    case 2: return 2 * narrow;
    default: return 3 * narrow;
  }
}

// The Code 128 text as the printer's symbol characters: each digit pair as two digits.
std::string Code128Text(PRNIO_SESSION* s, const std::string& data, bool gs1) {
  const auto tokens = AskCode128Tokens(s, data, gs1);
  if (!tokens) return data;
  std::string out;
  for (const Code128Token& t : *tokens) {
    if (t.op == Code128Op::Stop) break;
    if (t.op == Code128Op::Pair) out += BixFmt("%02d", int(t.value));
    else if (t.op == Code128Op::Data) out += char(t.value);
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The symbology's own changes, to the data and the pattern alike.
void SymbologyData(PRNIO_SESSION* s, const BixEntry& e, std::string* data, std::string* pattern) {
  switch (e.barType) {
    case bartype::Code39:
      *data = "*" + *data + "*";
      if (!pattern->empty()) *pattern = "*" + *pattern + "*";
      break;
    case bartype::Codabar:
      if (!data->empty() && IsDigit(data->front())) {
        *data = "A" + *data;
        if (!pattern->empty()) *pattern = "A" + *pattern;
      }
      if (!data->empty() && IsDigit(data->back())) {
        *data += "A";
        if (!pattern->empty()) *pattern += "A";
      }
      break;
    case bartype::Code128:
    case bartype::Ean128:
      *data = Code128Text(s, *data, e.barType == bartype::Ean128);
      break;
    default:
      break;
  }
}

struct Run {
  bool found = false;
  int length = 0;  // of the pattern's run: the printer's variable or counter holds that many
  std::string before, inside, after;
};

Run RunOf(char marker, const std::string& data, const std::string& pattern) {
  Run r;
  MarkedRun m;
  const int length = ExtractMarkedRun(marker, &m, data.c_str(), pattern.c_str());
  if (length <= 0) return r;
  r.found = true;
  r.length = length;
  r.before = data.substr(0, std::min<std::size_t>(std::size_t(m.first), data.size()));
  r.inside = m.text;
  if (std::size_t(m.last + 1) < data.size()) r.after = data.substr(std::size_t(m.last + 1));
  return r;
}

}  // namespace

BixLabelWriter::BixLabelWriter(BixState& z, bool templateForm) : z_(z), template_(templateForm) {}

bool BixLabelWriter::Variable(const BixEntry& e) const { return template_ && e.variable; }

void BixLabelWriter::CounterCommand(const BixEntry& e) {
  if (!e.counter) return;
  const Run run = RunOf('^', e.data, e.pattern);
  if (!run.found) return;
  const char sign = e.counterStep < 0 ? '-' : '+';
  const int step = std::abs(e.counterStep) % 10;
  const int digits = run.length;
  if (template_)
    z_.Line(BixFmt("SC%d,%d,N,%c%d", e.counterNumber - 1, digits, sign, step));
  else
    z_.Line(BixFmt("AC%d,%d,%c%d,'%s'", e.counterNumber - 1, digits, sign, step, run.inside.c_str()));
}

std::string BixLabelWriter::DataArgument(const BixEntry& e, const std::string& data, const std::string& pattern) {
  if (e.counter) {
    const Run run = RunOf('^', data, pattern);
    if (!run.found) return "," + Quoted(data);
    std::string form;
    if (!run.before.empty()) form += Quoted(run.before);
    form += BixFmt("C%d", e.counterNumber - 1);
    if (!run.after.empty()) form += Quoted(run.after);
    return "," + form;
  }
  if (Variable(e)) {
    const int n = ++variableNumber_;
    const Run run = RunOf('_', data, pattern);
    if (!run.found) {
      z_.Line(BixFmt("SV%02d,%d,N", n, int(data.size())));
      return BixFmt(",V%02d", n);
    }
    z_.Line(BixFmt("SV%02d,%d,N", n, run.length));
    std::string form;
    if (!run.before.empty()) form += Quoted(run.before);
    form += BixFmt("V%02d", n);
    if (!run.after.empty()) form += Quoted(run.after);
    return "," + form;
  }
  return "," + Quoted(data);
}

void BixLabelWriter::Text(const BixEntry& e) {
  const BixFont& f = BixFontOf(e.font);
  int x = 0, y = 0;
  Anchor(e, &x, &y);
  const std::string arg = DataArgument(e, e.data, e.pattern);
  z_.Line(BixFmt("T%d,%d,%c,%d,%d,%d,%d,%c,%c", x, y, f.letter ? f.letter : '0', e.hMag, e.vMag, e.spacing,
                 e.rotation, e.reverse ? 'R' : 'N', e.bold ? 'B' : 'N') +
          arg);
}

void BixLabelWriter::Barcode(const BixEntry& e) {
  if (e.data.empty()) return;
  std::string data = e.data, pattern = e.pattern;
  SymbologyData(z_.session, e, &data, &pattern);
  int x = 0, y = 0;
  Anchor(e, &x, &y);
  const int first = int(e.params2d & 0xFF), second = int((e.params2d >> 8) & 0xFF);
  if (e.barType == kBixPdf417) {
    const int rows = std::clamp(first, 3, 90);
    const int columns = second == 0 ? 1 : second <= 30 ? std::max(second - 2, 1) : 30;
    z_.Line(BixFmt("B2%d,%d,P,%d,%d,%d,0,%d,1,%d,%d,%d,'", x, y, rows, columns, e.ratio, e.readable ? 1 : 0,
                   std::clamp(e.narrow, 2, 9), std::clamp(e.height, 4, 99), e.rotation) +
            data + "'");
    return;
  }
  if (e.barType == kBixQrCode) {
    static constexpr char kLevels[] = {'L', 'M', 'Q', 'H'};
    const char level = second >= 0 && second <= 3 ? kLevels[second] : 'L';
    z_.Line(BixFmt("B2%d,%d,Q,%d,%c,%d,%d,'", e.r.left, e.r.top, first == 0 ? 1 : 2, level, e.narrow, e.rotation) +
            data + "'");
    return;
  }
  if (e.barType == kBixMaxiCode) {
    z_.Line(BixFmt("B2%d,%d,M,", e.r.left, e.r.top) + BixMaxiCodeData(data));
    return;
  }
  const BixBarType* t = BixLinearType(e.barType);
  if (!t) return;
  if (e.readable && bartype::IsEanUpc(e.barType)) {
    const int d = e.narrow <= 2 ? 12 : e.narrow <= 5 ? 19 : 32;
    switch (e.rotation) {
      case 1: y += d; break;
      case 2: x -= d; break;
      case 3: y -= d; break;
      default: x += d; break;
    }
  }
  const std::string arg = DataArgument(e, data, pattern);
  z_.Line(BixFmt("B1%d,%d,%d,%d,%d,%d,%d,%d,0", x, y, t->slcs, e.narrow, WideOf(e.ratio, e.narrow), z_.Dots(e.height),
                 e.rotation, e.readable ? 1 : 0) +
          arg);
}

void BixLabelWriter::Graphic(const BixEntry& e) {
  if (z_.settings.flash && !e.graphicName.empty())
    z_.Line(BixFmt("IR%d,%d,'%s'", e.r.left, e.r.top, e.graphicName.c_str()));
}

void BixLabelWriter::Line(const BixEntry& e) {
  z_.Line(BixFmt("BD%d,%d,%d,%d,O", e.r.left, e.r.top, e.r.right, e.r.bottom));
}

void BixLabelWriter::Box(const BixEntry& e) {
  const PrnRect& r = e.r;
  const int w = e.lineWidth;
  z_.Line(BixFmt("BD%d,%d,%d,%d,O", r.left, r.top, r.right, r.top + w));
  z_.Line(BixFmt("BD%d,%d,%d,%d,O", r.left, r.top, r.left + w, r.bottom));
  z_.Line(BixFmt("BD%d,%d,%d,%d,O", r.right - w, r.top, r.right, r.bottom));
  z_.Line(BixFmt("BD%d,%d,%d,%d,O", r.left + w, r.bottom - w, r.right, r.bottom));
}

void BixLabelWriter::Field(const BixEntry& e) {
  switch (e.kind) {
    case BixKind::Text: Text(e); break;
    case BixKind::Barcode: Barcode(e); break;
    case BixKind::Graphic: Graphic(e); break;
    case BixKind::Line: Line(e); break;
    case BixKind::Box: Box(e); break;
  }
}

std::string BixLabelWriter::Value(const BixEntry& e) {
  std::string data = e.data, pattern = e.pattern;
  if (e.kind == BixKind::Barcode) SymbologyData(z_.session, e, &data, &pattern);
  const Run run = RunOf(e.counter ? '^' : '_', data, pattern);
  return run.found ? run.inside : data;
}

std::string BixMaxiCodeData(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  auto number = [&](std::size_t i, int fallback) {
    if (i >= words.size() || words[i].empty()) return fallback;
    char* end = nullptr;
    const long v = std::strtol(words[i].c_str(), &end, 10);
    return *end ? fallback : int(v);
  };
  auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
  const int mode = number(2, kMaxiDefaultMode);
  std::string zip = word(3);
  const int country = number(4, kUsaCountry);
  const int service = number(5, kMaxiDefaultClass);
  // the message is the rest of the text after the sixth word: it may hold blanks
  std::string message;
  {
    std::istringstream rest(text);
    std::string skip;
    for (int i = 0; i < 6 && rest >> skip; ++i) {
    }
    std::getline(rest >> std::ws, message);
  }
  std::string out = BixFmt("%d,", mode);
  if (mode == 2 && country == kUsaCountry) {
    const std::string tail = zip.size() == kMaxiZipLength ? zip.substr(kMaxiZipHead, 4) : "0000";
    zip = zip.substr(0, kMaxiZipHead) + "," + tail;
  }
  if (mode <= 3) return out + BixFmt("'%03d,%03d,", service, country) + zip + "," + message + "'";
  return out + "'" + message + "'";
}

bool BixLabelWriter::FitsTemplate(const BixEntry& e) {
  if ((!e.counter && !e.variable) || e.kind == BixKind::Graphic) return true;
  std::string now = e.data, then = e.templateData, nowPattern = e.pattern, thenPattern = e.pattern;
  if (e.kind == BixKind::Barcode) {
    SymbologyData(z_.session, e, &now, &nowPattern);
    SymbologyData(z_.session, e, &then, &thenPattern);
  }
  const char marker = e.counter ? '^' : '_';
  const Run current = RunOf(marker, now, nowPattern), stored = RunOf(marker, then, thenPattern);
  // a counter without its run stands in the template as it was
  if (!stored.found) return e.counter ? now == then : !current.found && now.size() <= then.size();
  return current.found && current.before == stored.before && current.after == stored.after &&
         current.inside.size() <= std::size_t(stored.length);
}
