// Data Matrix (^BX), QR Code (^BQ) and MaxiCode (^BD) as the printer's own symbols. A symbol
// the language cannot write as the engine asked (another ECC than 200, Micro QR, a turned
// MaxiCode, a postcode of another form) fails its field: printed otherwise, or left out,
// it would not be the symbol the label holds.
#include <cstdio>
#include <string>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/drvzpl/ZplModels.h"

namespace {

std::string ZplSymbols2DNum(int v) { return std::to_string(v); }

constexpr int kEcc200Index = 13;
constexpr int kAutomaticCells = 2;
constexpr int kMaxMagnification = 10;

PrnWord Refuse(ZplState& z, const char* why) {
  DriverTrace("%s: the field fails", why);
  z.variableNext = false;
  return 0;
}

PrnWord Finish(ZplState& z, const std::string& data) {
  ZplWriteFieldData(z, data);
  z.variableNext = false;
  z.FieldSeparator();
  return z.Failed() ? 0 : 1;
}

// The engine's ISO/IEC 15434 notation ("~^", "~]", "~D") as the bytes themselves; "~1"
// (FNC1) stays for the symbol's own escape.
std::string Controls(const std::string& data) {
  std::string out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '~' && i + 1 < data.size()) {
      const char n = data[i + 1];
      const char c = n == '^' ? '\x1E' : n == ']' ? '\x1D' : n == 'D' ? '\x04' : 0;
      if (c) {
        out += c;
        ++i;
        continue;
      }
    }
    out += data[i];
  }
  return out;
}

// a[2] columns, a[3] module size, a[4] rows, a[5] symbol type index, a[8] 2 for automatic
// cells.
PrnWord DataMatrix(ZplState& z, const PrnWord* a, const std::string& data) {
  if (int(a[5]) != kEcc200Index) return Refuse(z, "Data Matrix other than ECC 200");
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  std::string command = std::string("BX") + ZplOrientation(int(a[6])) + "," + ZplSymbols2DNum(int(a[3])) + ",200";
  if (int(a[8]) != kAutomaticCells) command += "," + ZplSymbols2DNum(int(a[2])) + "," + ZplSymbols2DNum(int(a[4]));
  z.FieldOrigin(box.left, box.top);
  z.Format(command);
  return Finish(z, Controls(data));
}

int ZplSymbols2DHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// a[2] hex mode, a[3] module size, a[8] model | level << 8 | character mode << 16 |
// version << 24 (model 0 model 1, 1 model 2, 2 Micro QR).
PrnWord QrCode(ZplState& z, const PrnWord* a, const std::string& data) {
  const unsigned settings = unsigned(a[8]);
  const int model = int(settings & 0xFF), level = int((settings >> 8) & 0xFF);
  const int magnification = int(a[3]);
  if (model > 1) return Refuse(z, "Micro QR has no printer command");
  if (level > 3) return Refuse(z, "QR error level outside L, M, Q, H");
  if (magnification < 1 || magnification > kMaxMagnification) return Refuse(z, "QR module size outside 1 to 10");
  std::string bytes = data;
  if (a[2]) {
    bytes.clear();
    int high = -1;
    for (char c : data) {
      if (c == '\r' || c == '\n') continue;
      const int d = ZplSymbols2DHexDigit(c);
      if (d < 0) return Refuse(z, "QR hex data that is not hex");
      if (high < 0) {
        high = d;
      } else {
        bytes += char(high * 16 + d);
        high = -1;
      }
    }
    if (high >= 0 || bytes.empty()) return Refuse(z, "QR hex data of an odd length");
  }
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  z.FieldOrigin(box.left, box.top);
  z.Format(std::string("BQN,") + ZplSymbols2DNum(model + 1) + "," + ZplSymbols2DNum(magnification));
  const char levels[] = "LMQH";
  return Finish(z, std::string(1, levels[level]) + "A," + bytes);
}

// The symbol text "number count mode postcode country class "data"".
PrnWord MaxiCode(ZplState& z, const PrnWord* a, const std::string& text) {
  if ((int(a[6]) & 3) != 0) return Refuse(z, "a turned MaxiCode has no printer command");
  int number = 0, count = 0, mode = 0, country = 0, service = 0;
  char postcode[32] = {};
  const std::size_t open = text.find('"'), close = text.rfind('"');
  if (open == std::string::npos || close <= open ||
      std::sscanf(text.c_str(), "%d %d %d %31s %d %d", &number, &count, &mode, postcode, &country, &service) != 6)
    return Refuse(z, "MaxiCode text of another form");
  if (number < 1 || number > 8 || count < 1 || count > 8 || number > count)
    return Refuse(z, "MaxiCode structured append outside 1 to 8");
  const std::string message = text.substr(open + 1, close - open - 1);
  std::string code = postcode;
  std::string data;
  if (mode == 2 || mode == 3) {
    // the printer reads the postcode at fixed places: nine digits, or six characters
    if (mode == 2 && (code.size() != 9 || code.find_first_not_of("0123456789") != std::string::npos))
      return Refuse(z, "a mode 2 MaxiCode postcode the printer reads as nine digits");
    if (mode == 3) {
      if (code.size() > 6) return Refuse(z, "a mode 3 MaxiCode postcode longer than six characters");
      code.resize(6, ' ');
    }
    char head[16];
    std::snprintf(head, sizeof head, "%03d%03d", service % 1000, country % 1000);
    data = head + code + message;
  } else if (mode == 4 || mode == 5 || mode == 6) {
    data = message;
  } else {
    return Refuse(z, "MaxiCode mode outside 2 to 6");
  }
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  z.FieldOrigin(box.left, box.top);
  z.Format("BD" + ZplSymbols2DNum(mode) + "," + ZplSymbols2DNum(number) + "," + ZplSymbols2DNum(count));
  return Finish(z, data);
}

}  // namespace

PrnWord ZplSymbol2D(PRNIO_SESSION* s, const PrnWord* a, const std::string& data) {
  ZplState& z = State(s);
  if (z.ScanPass()) return 1;
  if (data.empty()) return Refuse(z, "a two-dimensional symbol without data");
  switch (int(a[1])) {
    case kZplDataMatrix: return DataMatrix(z, a, data);
    case kZplQrCode: return QrCode(z, a, data);
    case kZplMaxiCode: return MaxiCode(z, a, data);
    default: return Refuse(z, "a two-dimensional symbol without a printer command");
  }
}
