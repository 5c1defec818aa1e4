#include "PrinterDrivers/drvautonics/RingOptions.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PrinterDrivers/framework/util/DriverText.h"
#include "platform/WinMath.h"

namespace {

constexpr std::size_t kTokenChars = 300;

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A signed decimal number filling the whole text.
bool Number(std::string_view text, int* value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > 1000000000L) return false;
  }
  *value = int(negative ? -v : v);
  return true;
}

void TakeModel(RingOptions& o, const RingModel& m) {
  o.model = &m;
  o.printerClass = m.printerClass;
  o.headFamily = m.headFamily;
  o.fontSet = m.fontSet;
  o.resolution = m.resolution;
  o.maxWidth = plat::MulDiv(m.maxWidth, m.resolution, 100);
  o.maxLength = plat::MulDiv(m.maxLength, m.resolution, 100);
  o.rle = m.rle;
  o.speeds.clear();
  drvutil::SplitStringA(o.speeds, m.speeds, ' ');
  o.qr = m.qr;
  o.maxHeads = m.headFamily == kRingHeadsFamily4 ? 4 : m.headFamily == kRingHeadsFamily2 ? 2 : 1;
}

bool DrawMode(const std::string& t, const char* prefix, int* mode) {
  if (t.rfind(prefix, 0) != 0) return false;
  const std::string rest = t.substr(2);
  if (rest == "-1") {
    *mode = kRingDrawModeNone;
    return true;
  }
  if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '3') {
    *mode = rest[0] - '0';
    return true;
  }
  return false;
}

// The words before the model test; the first that matches wins.
bool FirstGroup(RingOptions& o, const std::string& t) {
  int n = 0;
  if (t.rfind("HDN", 0) == 0) {
    if (Number(std::string_view(t).substr(3), &n)) o.headDown = n, o.headDownGiven = true;
    return true;
  }
  if (t.rfind("HUP", 0) == 0) {
    if (Number(std::string_view(t).substr(3), &n)) o.headUp = n, o.headUpGiven = true;
    return true;
  }
  if (t == "IR") return o.ignoreRepeat = true;
  if (t == "MM") return o.millimetres = true;
  if (t == "TM") return o.topMargin = true;
  if (t == "LM") return o.leftMargin = true;
  if (t == "B103") return o.mod103 = true;
  if (t == "J") return o.shiftJisToJis = true;
  if (t == "PC") return o.ansiToPc = true;
  if (t.size() > 1 && t[0] == 'V' && Number(std::string_view(t).substr(1), &n)) {
    o.eprom = n;
    return true;
  }
  if (DrawMode(t, "DM", &o.drawMode) || DrawMode(t, "DP", &o.bitmapDrawMode)) return true;
  if (t == "NODEL") return o.noDelay = true;
  return false;
}

bool SecondGroup(RingOptions& o, const std::string& t) {
  int n = 0;
  if (const RingModel* m = FindRingModelNoCase(t)) {
    TakeModel(o, *m);
    return true;
  }
  if (t.rfind("HU", 0) == 0) {
    if (Number(std::string_view(t).substr(2), &n)) o.headsInUse = n;
    return true;
  }
  if (t == "NHPC") return o.noHeatPrintCut = true;
  if (t == "NSW") return o.noWidthTolerance = true;
  if (t == "NCC") return o.noCounterDisplay = true;
  if (t == "NBS") return o.noCode39Stars = true;
  if (t == "OF") return o.outlineFont = true;
  if (t == "SMF") return o.smallFonts = true;
  if (t == "NRLE") return o.noRle = true;
  if (t == "NK") return o.noKanji = true;
  if (t == "-B") {
    o.hexBitmaps = false;
    return true;
  }
  if (t == "-A") {
    // the first models take no hex bitmaps: the word counts only after another model
    if (o.printerClass != 0) o.hexBitmaps = true;
    return true;
  }
  return false;
}

void Flags(RingOptions& o, const std::string& t) {
  if (t == "TEMP") o.temp = true;
  if (t == "BW") o.blackAndWhite = true;
  if (t == "NC") o.noColour = true;
  if (t == "CO" && !o.blackAndWhite) o.colour = true;
  if (t == "S") o.spooler = true;
  if (t == "NR") o.noReset = true;
  if (t == "-N") o.fieldNames = true;
  if (t == "NV") o.noVariable = true;
}

}  // namespace

RingOptions RingParseOptions(std::string_view text) {
  RingOptions o;
  TakeModel(o, RingDefaultModel());
  o.model = nullptr;
  const std::string owned(text);
  const char* p = owned.c_str();
  for (;;) {
    std::string token;
    p = drvutil::ReadWordA(token, p, 0);
    if (token.empty() || !p) break;
    // a word longer than any option is no option; it is passed over whole
    if (token.size() > kTokenChars) continue;
    token = Upper(token);
    if (!FirstGroup(o, token) && !SecondGroup(o, token)) Flags(o, token);
  }
  return o;
}

bool RingMultiHead(const RingOptions& o) { return RingMultiHeadClass(o.printerClass); }

int RingLimitHeadsInUse(const RingOptions& o, int heads) {
  if (RingMultiHead(o)) return heads >= 5 ? 4 : heads;
  if (o.blackAndWhite) return heads >= 5 ? 4 : heads;
  return heads >= 2 ? 0 : heads;
}

std::string RingPositionNotation(const RingOptions& o, int dots) {
  if (!o.millimetres) return std::to_string(dots) + "d";
  const int tenths = plat::MulDiv(dots, 100, o.resolution);
  const int magnitude = std::abs(tenths);
  char text[32];
  std::snprintf(text, sizeof text, "%s%d.%d", tenths < 0 ? "-" : "", magnitude / 10, magnitude % 10);
  return text;
}
