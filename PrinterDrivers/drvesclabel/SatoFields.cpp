// The Sato field commands: the position, texts in the printer's fonts, lines, boxes and
// graphics, each written from a stored item at the label's end.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/textprinter/TextPrinterPort.h"

namespace {

constexpr int kInverseStyle = -1;
constexpr int kMinVector = 50;  // the smallest vector size the printers read

bool FontLetterFont(int font) { return font >= 100 && font <= 102; }

// The characters the printer's custom-character recall (ESC "K1H90" and a location 21 to
// 52) stands in for: every control character but NUL.
bool Escapable(unsigned char c) { return c >= 1 && c < 32; }

std::string FontCommand(const SatoModel& m, int font) {
  static const char* const kLetters[] = {"U", "S", "M", "OA", "OB"};
  if (font >= 100 && font <= 104) return kSatoEsc + kLetters[font - 100];
  if (m.fontTable == kCx200Fonts) {
    static const char* const kCx[] = {"XU", "XS", "XM", "WB0", "WL0", "XB0", "XL0"};
    if (font >= 106 && font <= 112) return kSatoEsc + kCx[font - 106];
    return {};
  }
  if (font == 116 || font == 117) return kSatoEsc + "WB" + (font == 116 ? "1" : "0");
  if (font == 118 || font == 119) return kSatoEsc + "WL" + (font == 118 ? "1" : "0");
  return {};
}

int VectorSize(const SatoModel& m, int code, int magBase, int cell) {
  const int dots = (code & kScalableBit) ? (code & ~kScalableBit) : std::max(1, code - magBase) * cell;
  return std::clamp(dots, kMinVector, std::max(kMinVector, m.largestVector));
}

// A text cut at its date markers "<<d" ... ">>": the plain parts, and each marker as the
// printer's clock command (true), whose ESC is no character of the text.
std::vector<std::pair<bool, std::string>> DatePieces(const SatoModel& m, const std::string& text) {
  std::vector<std::pair<bool, std::string>> pieces;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find("<<d", at);
    const std::size_t close = open == std::string::npos ? open : text.find(">>", open + 3);
    if (close == std::string::npos) break;
    if (open > at) pieces.emplace_back(false, text.substr(at, open - at));
    std::string clock = kSatoEsc + "WA" + text.substr(open + 3, close - open - 3);
    if (m.family == 4 || m.family == 7) clock += kSatoEsc + " ";
    pieces.emplace_back(true, std::move(clock));
    at = close + 2;
  }
  if (at < text.size() || pieces.empty()) pieces.emplace_back(false, text.substr(at));
  return pieces;
}

}  // namespace

bool SatoPrinterDates(const SatoState& z, const SatoModel& m) {
  return m.family == 3 || m.family == 4 || m.family == 7 || z.realTimeClock;
}

bool SatoCalendarFormat(const SatoModel& m, const std::string& text) {
  if (m.family == 1) return false;
  // the calendar's elements, longest first, and the separators of dates and times
  static const char* const kElements[] = {"YYYY", "JJJ", "YY", "MM", "DD", "HH", "hh", "mm", "ss", "TT", "WW", "ww"};
  constexpr std::size_t kMostCharacters = 16;
  bool any = false;
  for (std::size_t at = 0;;) {
    const std::size_t open = text.find("<<d", at);
    if (open == std::string::npos) return any;
    const std::size_t close = text.find(">>", open + 3);
    if (close == std::string::npos) return false;
    const std::string_view inside = std::string_view(text).substr(open + 3, close - open - 3);
    if (inside.empty() || inside.size() > kMostCharacters) return false;
    for (std::size_t i = 0; i < inside.size();) {
      if (inside[i] == '/' || inside[i] == ':' || inside[i] == ' ') {
        ++i;
        continue;
      }
      std::size_t taken = 0;
      for (const char* e : kElements)
        if (inside.substr(i, std::strlen(e)) == e) {
          taken = std::strlen(e);
          break;
        }
      if (taken == 0) return false;  // an offset or a form the printer has not: the engine fills it
      i += taken;
    }
    any = true;
    at = close + 2;
  }
}

std::string SatoSequential(TextPrinterSession* s, const SatoModel& m, const PrnioItem& it) {
  const int repeat = std::clamp(it.counter[0], 1, m.family == 3 || m.family == 4 ? 999 : 9999);
  const int step = std::clamp(std::abs(it.counter[1]), 1, 9999);
  const char sign = it.counter[1] < 0 ? '-' : '+';
  std::string f = m.family == 3 || m.family == 4 ? SatoFormat("%sF%03d%c%03d", kSatoEsc.c_str(), repeat, sign, step)
                                                   : SatoFormat("%sF%04d%c%04d", kSatoEsc.c_str(), repeat, sign, step);
  if (m.kind) {
    const int digits = Sato(s).counterDigits;
    if (m.family == 13)
      f += SatoFormat(",%02d", int(std::min<std::size_t>(it.content.size(), 99)));
    else if (digits)
      f += SatoFormat(",%02d", std::min(digits, 99));
    else
      f += SatoFormat(",%02d,%02d", int(std::min<std::size_t>(it.content.size(), 99)), 0);
  }
  return f;
}

namespace {

// The text with the special fields the engine fills, unless the printer fills them.
}  // namespace

std::string SatoExpanded(TextPrinterSession* s, const SatoModel& m, const std::string& text) {
  if (SatoPrinterDates(Sato(s), m)) return text;
  if (!HasDriverHostCallback(&s->base)) return text;
  char buffer[kServerTextBytes + 1] = {};
  std::strncpy(buffer, text.c_str(), kServerTextBytes);
  CallDriverHostCallback(SRV_ExpandText, ToPrnWord(buffer), &s->base);
  buffer[kServerTextBytes] = '\0';
  return buffer;
}

namespace {

}  // namespace

PrnRect SatoAdjusted(TextPrinterSession* s, PrnRect r) {
  const SatoState& z = Sato(s);
  const int dx = z.xAdjustOn ? z.xAdjust : 0, dy = z.yAdjustOn ? z.yAdjust : 0;
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

namespace {

// Black then reversed: the area of a variable field of the format label made white.
int ClearArea(TextPrinterSession* s, const PrnRect& r) {
  const int w = std::max(1, r.right - r.left), h = std::max(1, r.bottom - r.top);
  for (int top = 0; top < h; top += 99) {
    const int part = std::min(99, h - top);
    if (!SatoWritePosition(s, 0, r.left, r.top + top) ||
        !SatoWrite(s, SatoFormat("%sFW%02dH%d", kSatoEsc.c_str(), part, w)))
      return 0;
  }
  return SatoWritePosition(s, 0, r.left, r.top) && SatoWrite(s, SatoFormat("%s(%04d,%04d", kSatoEsc.c_str(), w, h));
}

PrnRect LongerAlongTheText(TextPrinterSession* s, PrnRect r, int turn) {
  const int mm = ActualToDots(10, &s->base);
  switch (turn) {
    case 1: r.top -= mm; break;  // the text runs up
    case 2: r.left -= mm; break;
    case 3: r.bottom += mm; break;
    default: r.right += mm; break;
  }
  return r;
}

SatoStoredArea* StoredArea(SatoState& z, const PrnioItem& it) {
  for (SatoStoredArea& a : z.stored)
    if (a.kind == int(it.kind) && a.field == it.sequence) return &a;
  return nullptr;
}

// Outside the format: a fixed field is already on the printer (0: skip); a variable one
// gets its old area cleared first. In the format a variable field's area is remembered.
}  // namespace

int SatoVariableField(TextPrinterSession* s, const PrnioItem& it, const PrnRect& r) {
  SatoState& z = Sato(s);
  const bool varying = it.serial || it.variable;
  if (!s->tp->formatMode && !z.optimisationOff) {
    if (!varying) return 0;
    if (SatoStoredArea* a = StoredArea(z, it)) {
      // the partial edit belongs inside the job; a text's area is 1 mm longer at its end, where
      // a longer value runs on
      const PrnRect area = it.kind == ItemKind::Text ? LongerAlongTheText(s, a->rect, it.kindValue & 3) : a->rect;
      if (!SatoBeginJob(s) || !SatoWrite(s, kSatoEsc + "0") || !ClearArea(s, area)) return -1;
      a->rect = r;
      if (!SatoWrite(s, kSatoEsc + "0")) return -1;
    }
    return 1;
  }
  if (varying && z.stored.size() < 100 && !StoredArea(z, it))
    z.stored.push_back({int(it.kind), it.sequence, r});
  return 1;
}

namespace {

int Corner(int rotation) { return rotation == 1 ? 3 : rotation == 2 ? 2 : rotation == 3 ? 1 : 0; }

}  // namespace

int SatoWritePosition(TextPrinterSession* s, int rotation, int x, int y) {
  if (!SatoBeginJob(s)) return 0;
  SatoState& z = Sato(s);
  const SatoModel& m = SatoModelOf(s);
  if (z.rightJustified) x = std::max(0, x - z.rightJustifyWidth);
  if (z.flip && rotation >= 0) {
    rotation = (rotation + 2) % 4;
    y = SatoLabelHeightDots(s) - y;
    x = m.maxWidth + z.rightJustifyWidth - x;
  }
  x = std::max(0, x);
  std::string bytes;
  if (m.rotationKind == 1 && rotation >= 0) {
    bytes = kSatoEsc + "N";
    const int turns[4] = {0, 3, 2, 1};
    for (int i = 0; i < turns[rotation & 3]; ++i) bytes += kSatoEsc + "R";
    const int ox = x, oy = y;
    switch (rotation & 3) {
      case 1:
        x = oy;
        y = m.maxWidth - ox - (m.family == 4 ? 10 : 0);
        break;
      case 2:
        y = z.maxLength - oy;
        x = m.maxWidth - ox;
        break;
      case 3:
        x = z.maxLength - oy;
        y = ox;
        break;
      default: break;
    }
  } else if (rotation >= 0) {
    const int exchanged[4] = {0, 3, 2, 1};
    bytes = kSatoEsc + "%" + std::to_string(exchanged[rotation & 3]);
  }
  x = std::max(0, x);
  y = std::max(0, y);
  bytes += SatoFormat("%sH%d%sV%d", kSatoEsc.c_str(), x + 1, kSatoEsc.c_str(), y + 1);
  z.lastX = x;
  z.lastY = y;
  return SatoWrite(s, bytes);
}

int SatoWriteText(TextPrinterSession* s, PrnioItem& it) {
  const SatoModel& m = SatoModelOf(s);
  s->tp->formatMask = it.formatMask;
  PrnRect r = m.family == 14 ? it.rect : SatoAdjusted(s, it.rect);
  const int turn = it.kindValue & 3;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (m.family == 14) {
    // the printer's own offsets of its fonts: 15 % of the height, or 10 % of the width
    const int dy = turn == 0 ? -h * 15 / 100 : turn == 2 ? h * 15 / 100 : 0;
    const int dx = turn == 1 ? -w * 10 / 100 : turn == 3 ? w * 10 / 100 : 0;
    r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  } else if ((m.family == 11 || m.family == 12) && turn == 0) {
    r.bottom -= h / 100;
  } else if ((m.family == 11 || m.family == 12) && turn == 3) {
    r.left += w * 2 / 100;
  }
  if (m.family == 13 && !it.serial && !it.variable) s->tp->formatMode = 1;
  std::string text = SatoExpanded(s, m, it.content.empty() ? " " : it.content);
  const int state = SatoVariableField(s, it, r);
  if (state <= 0) return state < 0 ? 0 : 1;
  int font = it.text.font;
  if (font < 100 || font > 119) font = m.defaultFont;
  const bool vector = SatoIsVectorFont(m, font);
  const int hMag = std::clamp(it.text.hMag - 300, 1, 12), vMag = std::clamp(it.text.vMag - 350, 1, 12);
  int pitch = std::max(0, it.text.spacing - 400);
  if (!vector) pitch *= hMag;
  const int rotation = it.kindValue & 3;
  int x = 0, y = 0;
  GetRectCorner(Corner(rotation), r, &x, &y);
  // the oldest printers have no font for it: the text goes as a picture of the screen font
  if (m.family == 1 && font == 105) {
    const MonoBitmap picture = SatoTextPicture(s, text, font, it.text.hMag, it.text.vMag, it.text.style);
    return picture.rows > 0 ? SatoWriteGraphic(s, r.left, r.top, picture) : 0;
  }
  std::string bytes;
  if (!SatoBeginJob(s)) return 0;
  if (m.rotationKind != 1) {
    const int exchanged[4] = {0, 3, 2, 1};
    if (!SatoWrite(s, kSatoEsc + "%" + std::to_string(exchanged[rotation]))) return 0;
  }
  if (!SatoWritePosition(s, m.rotationKind == 1 ? rotation : -1, x, y)) return 0;
  const std::string pitchCommand = SatoFormat("%sP%02d", kSatoEsc.c_str(), std::min(99, pitch / (vector ? 1 : hMag)));
  if (!vector) bytes += SatoFormat("%sL%02d%02d", kSatoEsc.c_str(), hMag, vMag) + pitchCommand;
  if (it.serial) bytes += SatoSequential(s, m, it);
  const std::vector<std::pair<bool, std::string>> pieces =
      it.serial ? std::vector<std::pair<bool, std::string>>{{false, text}} : DatePieces(m, text);
  const std::string command = FontCommand(m, font);
  if (font == 105 || (m.fontTable == kCx200Fonts && font >= 113)) {
    bytes += pitchCommand;
  } else if (vector) {
    const int w = VectorSize(m, SatoSizeCode(it.text.hMag), 300, 13);
    int h = VectorSize(m, SatoSizeCode(it.text.vMag), 350, 28);
    if (it.text.inverse) h = std::max(kMinVector, h * 9 / 10);
    const std::string vectorFont = SatoFormat("%s$%c,%d,%d,%d%s$=", kSatoEsc.c_str(),
                                              it.text.style == kFixedPitchStyle ? 'B' : 'A', w, h, font - 106,
                                              kSatoEsc.c_str());
    bytes += vectorFont;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      std::string part = pieces[i].second;
      if (pieces[i].first) {
        // the clock prints in the font last set: the text after it sets its own again
        bytes += part;
        if (i + 1 < pieces.size()) bytes += vectorFont;
        continue;
      }
      if (font == 113) std::reverse(part.begin(), part.end());
      for (unsigned char c : part)
        if (Escapable(c)) return 0;  // a vector text has no form for control characters
      bytes += part;
    }
  } else {
    bytes += command;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i].first) {
        bytes += pieces[i].second;
        if (i + 1 < pieces.size()) bytes += command;
        continue;
      }
      for (unsigned char c : pieces[i].second) {
        if (FontLetterFont(font) && Escapable(c))
          bytes += SatoFormat("%sK1H90%02X", kSatoEsc.c_str(), unsigned(c) + 32) + command;
        else if (Escapable(c))
          return 0;  // the other fonts have no form for control characters: refused
        else
          bytes += char(c);
      }
    }
  }
  if (!SatoWrite(s, bytes)) return 0;
  if (it.text.inverse) {
    int cx = 0, cy = 0;
    GetRectCorner(0, r, &cx, &cy);
    // on the printers that turn their reference point, the area turns with the text
    const bool across = m.rotationKind == 1 && (rotation == 1 || rotation == 3);
    const int w = across ? r.bottom - r.top : r.right - r.left, h = across ? r.right - r.left : r.bottom - r.top;
    if (m.rotationKind != 1 && !SatoWrite(s, kSatoEsc + "%0")) return 0;
    if (!SatoWritePosition(s, m.rotationKind == 1 ? 0 : -1, cx, cy) ||
        !SatoWrite(s, SatoFormat("%s(%04d,%04d", kSatoEsc.c_str(), std::max(1, w), std::max(1, h))))
      return 0;
  }
  return 1;
}

int SatoWriteLine(TextPrinterSession* s, PrnioItem& it) {
  const SatoModel& m = SatoModelOf(s);
  if (!Sato(s).formatSent && m.family != 1) return 1;
  const PrnRect r = SatoAdjusted(s, it.rect);
  if (!SatoBeginJob(s)) return 0;
  const int w = std::max(1, r.right - r.left), h = std::max(1, r.bottom - r.top);
  if (it.serial < 0 || it.serial == kInverseStyle) {
    return SatoWritePosition(s, 0, r.left, r.top) && SatoWrite(s, SatoFormat("%s(%04d,%04d", kSatoEsc.c_str(), w, h));
  }
  for (int top = 0; top < h; top += 99) {
    const int part = std::min(99, h - top);
    if (!SatoWritePosition(s, 0, r.left, r.top + top) ||
        !SatoWrite(s, SatoFormat("%sFW%02dH%d", kSatoEsc.c_str(), part, w)))
      return 0;
  }
  return 1;
}

int SatoWriteBox(TextPrinterSession* s, PrnioItem& it) {
  const SatoModel& m = SatoModelOf(s);
  if (!Sato(s).formatSent && m.family != 1) return 1;
  const PrnRect r = SatoAdjusted(s, it.rect);
  const int t = std::clamp(it.serial, 1, 99);
  return SatoWritePosition(s, 0, r.left, r.top) &&
         SatoWrite(s, SatoFormat("%sFW%02d%02dV%dH%d", kSatoEsc.c_str(), t, t, std::max(1, r.bottom - r.top),
                                 std::max(1, r.right - r.left)));
}

int SatoWriteGraphic(TextPrinterSession* s, int x, int y, const MonoBitmap& b) {
  const SatoState& z = Sato(s);
  if (z.xAdjustOn) x += z.xAdjust;
  if (z.yAdjustOn) y += z.yAdjust;
  const int rowBytes = UsedRowBytes(b);
  // white rows at the bottom are not sent
  int rows = b.rows;
  const auto white = [&](int row) {
    const std::uint8_t* p = BitmapRow(b, row);
    for (int i = 0; i < rowBytes; ++i) {
      std::uint8_t inked = std::uint8_t(~p[i]);
      if (i == rowBytes - 1) inked &= std::uint8_t(~PaddingMask(b.width));
      if (inked) return false;
    }
    return true;
  };
  while (rows > 0 && white(rows - 1)) --rows;
  if (rows == 0 || rowBytes == 0) return 1;
  const int blocks = (rows + 7) / 8;
  if (rowBytes > 999 || blocks > 999) return 0;
  if (SatoModelOf(s).family != 1 && !s->tp->formatMode && !SatoWrite(s, kSatoEsc + "0")) return 0;
  if (!SatoWritePosition(s, 0, x, y)) return 0;
  if (!SatoWrite(s, SatoFormat("%sGB%03d%03d", kSatoEsc.c_str(), rowBytes, blocks))) return 0;
  // a large graphic on a slow local port shows its progress, a tenth of the rows a step
  const bool progress = (rows > 100 || b.width > 100) && !s->tp->plainPort;
  if (progress) CallDriverHostCallback(SRV_StartBitmapStatus, PrnWord(rows), &s->base);
  const int tenth = std::max(1, rows / 10);
  // the rows go out a tenth at a time: a cancel or a failed write ends the graphic there
  std::string chunk;
  chunk.reserve(std::size_t(rowBytes) * std::size_t(tenth));
  for (int y = 0; y < blocks * 8; ++y) {
    for (int i = 0; i < rowBytes; ++i) {
      std::uint8_t v = y < rows ? std::uint8_t(~BitmapRow(b, y)[i]) : 0;
      if (i == rowBytes - 1) v &= std::uint8_t(~PaddingMask(b.width));
      chunk += char(v);
    }
    if ((y + 1) % tenth == 0 || y + 1 == blocks * 8) {
      if (!SatoWrite(s, chunk)) return 0;
      chunk.clear();
      if (progress && y < rows) CallDriverHostCallback(SRV_UpdateBitmapStatus, PrnWord(y + 1), &s->base);
    }
  }
  if (progress) {
    CallDriverHostCallback(SRV_UpdateBitmapStatus, PrnWord(rows), &s->base);
    CallDriverHostCallback(SRV_EndBitmapStatus, 0, &s->base);
  }
  return 1;
}

// Control characters in field data: a text in the letter fonts writes them in the printer's
// own form; elsewhere the writers refuse them, so no byte of the data is read as a command.
bool SatoSanitise(TextPrinterSession*, ItemKind, std::string& data) {
  return data.find('\0') == std::string::npos;
}
