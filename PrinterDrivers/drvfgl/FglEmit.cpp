// The collected label as FGL: every item in table order, the magnetic tracks first, and the
// ticket's end, "<p>" with a cut or "<q>" without.
#include <algorithm>
#include <string>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/drvfgl/FglEncoders.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/event/MessagePump.h"

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr std::size_t kProgressBytes = 1024, kPieceBytes = 1024;
constexpr unsigned kPaceMs = 50;
constexpr std::size_t kTrackLimit = 199;
// The magnetic offsets of the engine's record.
constexpr std::size_t kPresentAt = 18, kHexAt = 27;

// The module keeps the configuration sent last, across sessions: the printer keeps it.
int gLastConfig = -1;
std::string gLastConfigPort;

struct Corner {
  int row, column;
  const char* command;
};

Corner CornerOf(const PrnRect& r, int rotation) {
  switch (rotation) {
    case 1: return {r.top, r.right, "RR"};
    case 2: return {r.bottom, r.right, "RU"};
    case 3: return {r.bottom, r.left, "RL"};
    default: return {r.top, r.left, "NR"};
  }
}

bool Place(FglState& z, const PrnRect& r, int rotation) {
  const Corner c = CornerOf(r, rotation);
  return z.Command(FglFmt("RC%d,%d", c.row, c.column)) && z.Command(c.command);
}

bool EmitText(FglState& z, const FglItem& item) {
  if (!Place(z, item.rect, item.value)) return false;
  // the printer reads the height factor first
  if (!z.Command(FglFmt("HW%d,%d", item.heightFactor, item.widthFactor))) return false;
  if (!z.Command(item.inverse ? "EI" : "DI")) return false;
  if (!z.Command(FglFmt("F%d", FglFontOf(item.font).fglFont))) return false;
  return z.Write(item.text) && z.Write(kCrLf);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string CodabarData(const std::string& data) {
  std::size_t at = 0;
  char start = 'A';
  if (!data.empty())
    if (const char letter = CodabarStartStopLetter(data[0])) {
      start = letter;
      at = 1;
    }
  std::string out(1, start);
  while (at < data.size() && IsDigit(data[at])) out += data[at++];
  const char stop = at < data.size() ? CodabarStartStopLetter(data[at]) : 0;
  out += stop ? stop : 'A';
  return out;
}

std::string Digits(const std::string& data, std::size_t from, std::size_t count) {
  return from < data.size() ? data.substr(from, count) : std::string();
}

struct BarForm {
  char letter;
  std::string data;
};

BarForm FormOf(const FglItem& item) {
  const std::string& d = item.text;
  switch (item.barType) {
    case bartype::Codabar: return {'c', CodabarData(d)};
    case bartype::Interleaved25:
    case bartype::Itf14: return {'f', ":" + d + ":"};
    case bartype::Ean13:
      return {'e', Digits(d, 0, 1) + "J" + Digits(d, 1, 6) + "K" + Digits(d, 7, 6) + "L"};
    // the printer reads EAN-8 between the same guard letters as UPC
    case bartype::Ean8: return {'u', "J" + Digits(d, 0, 4) + "K" + Digits(d, 4, 4) + "L"};
    case bartype::Code128: return {'o', "^" + d + "^"};
    case bartype::UpcA: return {'u', "J" + Digits(d, 0, 6) + "K" + Digits(d, 6, 6) + "L"};
    default: return {'n', "*" + d + "*"};
  }
}

bool EmitBarcode(FglState& z, const FglItem& item) {
  const char orientation = (item.value == 1 || item.value == 3) ? 'L' : 'P';
  const int ratio = item.ratio == 1 ? 2 : item.ratio == 2 ? 0 : 1;
  const BarForm form = FormOf(item);
  const bool wideRatio = ratio == 1 && (form.letter == 'c' || form.letter == 'f' || form.letter == 'n');
  const std::string code = wideRatio ? FglFmt("%cX%c%d", form.letter, orientation, item.height / 8)
                                     : FglFmt("%c%c%d", form.letter, orientation, item.height / 8);
  if (!Place(z, item.rect, item.value)) return false;
  std::string line = FglFmt("<X%d>", item.narrow);
  if (item.readable) line += "<BI>";
  line += "<" + code + ">" + form.data + kCrLf;
  return z.Write(line);
}

bool EmitLine(FglState& z, const FglItem& item) {
  const PrnRect& r = item.rect;
  if (!z.Command(FglFmt("RC%d,%d", r.top, r.left))) return false;
  const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
  const std::string body = h > w ? FglFmt("<LT%d><VX%d>", w, h) : FglFmt("<LT%d><HX%d>", h, w);
  return z.Write(body + kCrLf);
}

bool EmitRectangle(FglState& z, const FglItem& item) {
  const PrnRect& r = item.rect;
  if (!z.Command(FglFmt("RC%d,%d", r.top, r.left))) return false;
  return z.Write(FglFmt("<LT%d><BX%d,%d>", item.mark1, r.bottom - r.top + 1, r.right - r.left + 1) + kCrLf);
}

// A large picture to a network, remote, serial or parallel port shows its progress; on a
// serial or parallel line each piece goes out before the next, with a pause for the printer.
class Pieces {
 public:
  Pieces(FglState& z, std::size_t size) : z_(z) {
    const PRNIO_SESSION* s = z.session;
    progress_ = size > kProgressBytes && !z.notComLpt && (s->pServer || s->pServerEx);
    if (progress_) CallDriverHostCallback(SRV_StartBitmapStatus, PrnWord(size), s);
  }
  ~Pieces() {
    if (progress_) CallDriverHostCallback(SRV_EndBitmapStatus, 0, z_.session);
  }
  bool Progress() const { return progress_; }
  bool Sent(std::size_t bytes, bool pause) {
    if (progress_) CallDriverHostCallback(SRV_UpdateBitmapStatus, PrnWord(bytes), z_.session);
    if (!z_.pacedLine) return true;
    if (!z_.Flush()) return false;
    if (pause)
      plat::WaitForMessages(kPaceMs);
    else
      plat::DispatchPendingMessages();
    return true;
  }

 private:
  FglState& z_;
  bool progress_ = false;
};

bool EmitBitmap(FglState& z, const FglItem& item) {
  if (item.graphic.empty()) return false;
  const PrnRect& r = item.rect;
  const std::string_view data = item.graphic;
  Pieces pieces(z, data.size());
  if (z.opt.graphicsMode == kFglPcx) {
    if (!z.Command(FglFmt("RC%d,%d", r.top, r.left))) return false;
    const std::size_t piece = pieces.Progress() ? std::max<std::size_t>(data.size() / 10, 1) : kPieceBytes;
    for (std::size_t at = 0; at < data.size(); at += piece) {
      const std::string_view part = data.substr(at, piece);
      if (!z.Write(part) || !pieces.Sent(part.size(), true)) return false;
    }
    return true;
  }
  const bool hex = z.opt.graphicsMode == kFglHex;
  const std::size_t band = hex ? std::size_t(2 * item.width + 2) : std::size_t(item.width);
  for (int k = 0; k * 8 < item.rows; ++k) {
    if (!z.Command(FglFmt("RC%d,%d", r.top + 8 * k, r.left))) return false;
    if (!z.Command(hex ? FglFmt("g%d", 2 * item.width) : FglFmt("G%d", item.width))) return false;
    if (!z.Write(data.substr(std::size_t(k) * band, band)) || !pieces.Sent(band, hex)) return false;
  }
  return true;
}

int ConfigNumber(const bool present[3], const bool hex[3]) {
  const bool h1 = present[0] && hex[0], h2 = present[1] && hex[1], h3 = present[2] && hex[2];
  static constexpr int kByHex[2][2][2] = {{{1, 3}, {4, 5}}, {{6, 7}, {8, 2}}};
  return kByHex[h1][h2][h3];
}

bool EmitMagnetic(FglState& z, const FglItem& item) {
  bool present[3], hex[3];
  std::string tracks[3];
  for (int t = 0; t < 3; ++t) {
    present[t] = item.magRecord[kPresentAt + std::size_t(t)] != 0;
    hex[t] = item.magRecord[kHexAt + std::size_t(t)] != 0;
    tracks[t] = item.tracks[std::size_t(t)].substr(0, kTrackLimit);
  }
  std::string send[3];
  bool sending[3] = {false, false, false};
  if (z.opt.magBoth) {
    const int config = ConfigNumber(present, hex);
    if (!z.opt.noMagConfig && (config != gLastConfig || z.portName != gLastConfigPort)) {
      if (!z.Write(FglFmt("<ef%d>", config) + kCrLf)) return false;
      gLastConfig = config;
      gLastConfigPort = z.portName;
    }
    for (int t = 0; t < 3; ++t)
      if (present[t]) {
        send[t] = (hex[t] ? HexToNibbleReversedHex(tracks[t]) : tracks[t]) + "z\r\n";
        sending[t] = true;
      }
  } else {
    for (int t = 0; t < 3; ++t) {
      if (!present[t]) continue;
      if (hex[t]) {
        if (z.opt.magAsciiOnly) continue;
        send[t] = HexToNibbleReversedHex(tracks[t]);
      } else if (z.opt.magAsciiOnly) {
        send[t] = tracks[t];
      } else {
        std::string bits;
        if (!(t == 0 ? EncodeTrack1Bits(bits, tracks[t]) : EncodeTrack23Bits(bits, tracks[t]))) return false;
        send[t] = HexToNibbleReversedHex(bits);
      }
      send[t] += "z\r\n";
      sending[t] = true;
    }
  }
  bool any = false;
  for (int t = 0; t < 3; ++t)
    if (sending[t]) {
      if (!z.Command(FglFmt("T%d", t + 1)) || !z.Write(send[t])) return false;
      any = true;
    }
  return !any || z.Write(std::string("<WM>") + kCrLf);
}

bool EmitItem(FglState& z, const FglItem& item) {
  switch (item.type) {
    case FglItemType::Text: return EmitText(z, item);
    case FglItemType::Barcode: return EmitBarcode(z, item);
    case FglItemType::Bitmap: return EmitBitmap(z, item);
    case FglItemType::Line: return EmitLine(z, item);
    case FglItemType::Rectangle: return EmitRectangle(z, item);
    case FglItemType::Magnetic: return true;
  }
  return true;
}

}  // namespace

void FglForgetMagConfig() {
  gLastConfig = -1;
  gLastConfigPort.clear();
}

bool FglEmitLabel(FglState& z, int copies) {
  if (z.opt.smartBoard && z.smartBoardPending && z.smartBoardText.find("MAD:") != std::string::npos) {
    // once: a later ticket without card data must not carry this card's data again
    z.smartBoardPending = false;
    // the end line on a line of its own, also after a text whose last line has no line end
    const char last = z.smartBoardText.back();
    const bool ended = last == '\r' || last == '\n';
    if (!z.Write(z.smartBoardText) || (!ended && !z.Write(kCrLf)) || !z.Write(std::string("ENDMAD:") + kCrLf))
      return false;
  }
  const int n = z.Aborted() ? 0 : copies;
  for (int copy = 0; copy < n; ++copy) {
    bool magneticFailed = false;
    for (const FglItem& item : z.items) {
      if (item.type != FglItemType::Magnetic || item.skip) continue;
      if (!EmitMagnetic(z, item)) magneticFailed = true;
      if (z.Aborted()) return false;
    }
    if (magneticFailed) return false;
    for (const FglItem& item : z.items) {
      if (item.skip) continue;
      // an item the port did not take whole ends there; the next one still goes out
      EmitItem(z, item);
      if (z.Aborted()) return false;
    }
    if (!z.Command(z.cutTicket ? "p" : "q")) return false;
  }
  return !z.Failed();
}
