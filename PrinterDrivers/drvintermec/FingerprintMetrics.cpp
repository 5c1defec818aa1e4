// The printer fonts: the resident fonts and those of the driver ini file's [Fonts] list, the
// point sizes of the size codes, text and barcode sizes for the designer, and the download
// of TrueType font files.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/FontFiles.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/ini/Profile.h"

namespace {

constexpr int kSizeCodeBase = 400, kSizeCodes = 75;
constexpr int kFirstResident = 129, kFirstIniFont = 159, kIniFonts = 20;
constexpr int kTrueTypePiece = 1200;
constexpr int kCondensedPercent = 95;
constexpr int kCondensedFont = 143;
constexpr int kReadableFont = 139;     // the font of a barcode's readable line
constexpr int kOneMoreDotStyle = 4352;  // each character a dot wider

// point sizes of codes 400-474
constexpr unsigned char kPointSizes[kSizeCodes] = {
    12, 13, 4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
    52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 72, 76, 80, 84, 90, 100};

using Resident = FpResidentFont;
constexpr Resident kResident[] = {
    {129, "Century Scoolbook BT", "Century Schoolbook BT", "Arial", 300},
    {130, "Dutch 801 Roman BT", "Dutch 801 Roman BT", "Arial", 300},
    {131, "Dutch 801 Bold BT", "Dutch 801 Bold BT", "Arial", 275},
    {132, "Futura Light BT", "Futura Light BT", "Arial", 300},
    {133, "Letter Gothic 12 Pitch BT", "Letter Gothic 12 Pitch BT", "Arial", 275},
    {134, "Monospace 821 BT", "Monospace 821 BT", "Arial", 300},
    {135, "Monospace 821 Bold BT", "Monospace 821 Bold BT", "Arial", 300},
    {136, "OCR-A", "OCR-A BT", "Arial", 275},
    {137, "OCR-B", "OCR-B 10 Pitch BT", "Arial", 275},
    {138, "Prestige 12 Pitch Bold BT", "Prestige 12 Pitch Bold BT", "Arial", 275},
    {139, "Swiss 721 BT", "Swiss 721 BT", "Arial", 325},
    {140, "Swiss 721 Bold BT", "Swiss 721 Bold BT", "Arial", 325},
    {141, "Swiss 721 Bold Condensed BT", "Swiss 721 Bold Condensed BT", "Arial", 325},
    {142, "Zapf Dingbats BT", "Zapf Dingbats BT", "Arial", 400},
    {143, "Zurich Extra Condensed BT", "Zurich Extra Condensed BT", "Arial", 300},
    // resident on the AutoLabel printers only
    {144, "FreeSans", "FreeSans", "Arial", 325},
    {145, "FreeMono", "FreeMono", "Courier New", 300},
    {146, "FreeSerif", "FreeSerif", "Times New Roman", 325},
};

const Resident* ResidentOf(const FpState& z, int code) { return FpResidentOf(z, code); }

std::string Trim(std::string t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '"')) t.erase(t.begin());
  while (!t.empty() && (t.back() == ' ' || t.back() == '"')) t.pop_back();
  return t;
}

std::string Lower(std::string t) {
  for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

}  // namespace

const FpResidentFont* FpResidentOf(const FpState& z, int code) {
  if (code < kFirstResident || code >= z.model.fontLimit) return nullptr;
  for (const Resident& r : kResident)
    if (r.code == code) return &r;
  return nullptr;
}

const FpResidentFont* FpFirstResident() { return &kResident[0]; }

int FpPointsOfCode(int code) {
  const int i = code - kSizeCodeBase;
  return i >= 0 && i < kSizeCodes ? kPointSizes[i] : kPointSizes[0];
}

int FpCodeOfPoints(int points) {
  for (int i = 0; i < kSizeCodes; ++i)
    if (kPointSizes[i] == points) return kSizeCodeBase + i;
  return kSizeCodeBase;
}

const char* FpFontName(const FpState& z, int font) {
  for (const Resident& r : kResident)
    if (r.code == font) {
      if (z.model.autoLabel && font == 136) return "OCRA";
      if (z.model.autoLabel && font == 137) return "OCRB";
      // codes past the list up to the limit print in the default face
      if (font >= 144 && !z.model.autoLabel) return "Swiss 721 BT";
      return r.printer;
    }
  return font >= kFirstResident ? "Swiss 721 BT" : nullptr;
}

std::string FpIniPath(const FpState& z) {
  std::string name = z.iniFile;
  if (name.empty() && z.model.autoLabel) name = "AutoLabel.ini";
  if (name.empty()) return {};
  // a name, never a path of the parameter string's choosing
  name = std::filesystem::path(name).filename().string();
  const std::filesystem::path beside = DriverModuleFile().parent_path() / name;
  if (std::filesystem::exists(beside)) return beside.string();
  const std::filesystem::path setup = DriverSetupFolder();
  if (!setup.empty() && std::filesystem::exists(setup / name)) return (setup / name).string();
  return {};
}

std::vector<FpIniFont> FpReadIniFonts(const std::string& iniPath) {
  std::vector<FpIniFont> fonts;
  if (iniPath.empty()) return fonts;
  for (int i = 1; i <= kIniFonts; ++i) {
    const std::string value = plat::ini::Get(iniPath, "Fonts", "Font" + std::to_string(i));
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at <= value.size() && !value.empty()) {
      const std::size_t comma = value.find(',', at);
      items.push_back(Trim(value.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    if (items.size() < 3 || items[0].empty() || items[2].empty()) break;
    FpIniFont f;
    f.printerName = items[0];
    f.screenName = items[2];
    f.code = kFirstIniFont + i - 1;
    for (std::size_t k = 3; k < items.size(); ++k) {
      const std::string word = Lower(items[k]);
      if (word == "normal") {
        f.bold = f.italic = false;
        break;
      }
      if (word == "bold") f.bold = true;
      if (word == "italic") f.italic = true;
    }
    fonts.push_back(f);
  }
  return fonts;
}

PrnWord FpEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  FpState* z = FpOf(s);
  if (!z) return 0;
  const int previous = int(a[1]);
  const std::vector<FpIniFont> ini = FpReadIniFonts(FpIniPath(*z));
  std::string name;
  int next = 0;
  if (previous == 0 || (previous >= kFirstResident && previous < z->model.fontLimit - 1)) {
    next = previous == 0 ? kFirstResident : previous + 1;
    if (const Resident* r = ResidentOf(*z, next)) name = r->listed;
  } else if (previous == z->model.fontLimit - 1 || previous >= kFirstIniFont) {
    const int wanted = previous >= kFirstIniFont ? previous + 1 : kFirstIniFont;
    for (const FpIniFont& f : ini)
      if (f.code == wanted) {
        next = wanted;
        name = f.printerName;
      }
  }
  if (name.empty()) return 0;
  if (auto* out = FromPrnWord<char>(a[0])) std::memcpy(out, name.c_str(), name.size() + 1);
  return next;
}

FpTextSize FpMeasureText(const FpState& z, HDC dc, int font, int sizeCode, int style, const std::string& text) {
  const std::vector<FpIniFont> ini = FpReadIniFonts(FpIniPath(z));
  const FpIniFont* iniFont = nullptr;
  for (const FpIniFont& f : ini)
    if (f.code == font) iniFont = &f;
  if (!iniFont && !ResidentOf(z, font)) font = z.model.defaultFont;
  const int points = FpPointsOfCode(sizeCode);
  const FpCharWidths widths = iniFont ? FpWidthsOfIniFont(iniFont->printerName) : FpWidthsOfCode(font);
  FpScreenMeasure screen;
  if (iniFont) screen = FpMeasureOnScreen(z, dc, font, sizeCode, style, text);
  int lineHeight = 0;
  if (iniFont)
    lineHeight = screen.xHeight;
  else if (widths.table)
    lineHeight = 2 + 13 * FpHeightFactorTenths(font) * points / (12 * 100);
  else
    lineHeight = points * 36 * 13 / (12 * 10);
  // the widest line and the lines' heights; a run of CR and LF ends a line once
  int widest = 0, line = 0, lines = 1;
  bool broken = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (!broken) ++lines;
      broken = true;
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    broken = false;
    if (c < 32) continue;
    if (iniFont && !widths.table)
      line += i < screen.widths.size() ? screen.widths[i] : 0;
    else if (widths.table)
      line += FpCharWidth(widths.table, MapNordicLetterToPrinterCode(c)) * points / 12;
    else
      line += widths.pitchTenths * points / 120;
    if (style == kOneMoreDotStyle) ++line;
  }
  widest = std::max(widest, line);
  if (!iniFont && font == kCondensedFont) widest = widest * kCondensedPercent / 100;
  return {widest, lines * lineHeight};
}

int FpHeightFactorTenths(int font) {
  for (const Resident& r : kResident)
    if (r.code == font) return r.heightTenths;
  return 0;
}

PrnWord FpFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  FpState* z = FpOf(s);
  auto* out = FromPrnWord<POINT>(a[5]);
  const char* text = FromPrnWord<const char>(a[6]);
  if (!z || !out) return 0;
  const FpTextSize size =
      FpMeasureText(*z, FromPrnWord<std::remove_pointer_t<HDC>>(a[0]), int(a[1]), int(a[7]), int(a[4]), text ? text : "");
  out->x = FpDotsToUnits(*z, size.width);
  out->y = FpDotsToUnits(*z, size.height);
  return 1;
}

PrnWord FpBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  FpState* z = FpOf(s);
  const int height = int(a[0]);
  if (!z) return height;
  const int narrowCode = int(a[1]), narrow = narrowCode - 300;
  if (a[2]) {
    const int p = narrow == 1 ? 8 : narrow == 2 ? 10 : narrow == 3 ? 12 : narrow >= 4 && narrow <= 8 ? 2 * narrow + 6 : 24;
    const int points = z->model.dotsPerCm > 0 ? p * 80 / z->model.dotsPerCm : p;
    const FpTextSize digit = FpMeasureText(*z, nullptr, kReadableFont, FpCodeOfPoints(points), 0, "1");
    return height + FpDotsToUnits(*z, digit.height);
  }
  // the guard bars of EAN reach below the others by five narrow bars
  if (z->barcodeRecordType == bartype::Ean13 || z->barcodeRecordType == bartype::Ean8)
    return height + FpDotsToUnits(*z, 5 * narrowCode - 1500);
  return height;
}

PrnWord FpBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  const char* data = FromPrnWord<const char>(a[4]);
  return SharedGetBarCodeWidth(s, int(a[0]), int(a[1]), int(a[2]), data ? data : "");
}

int FpDownloadTrueType(TextPrinterSession* s, const std::string& face, int style) {
  FpState& z = Fp(s);
  if (!z.downloadTrueType || face.empty()) return 1;
  if (std::find(z.downloadedFonts.begin(), z.downloadedFonts.end(), face) != z.downloadedFonts.end()) return 1;
  if (!z.fontList) z.fontList = CreateFontFileList();
  std::string fileName;
  std::uint32_t size = 0;
  const bool bold = (style & 0x1002) == 0x1002, italic = (style & 0x1004) == 0x1004;
  if (!z.fontList || !FindFontFileEntry(z.fontList, face.c_str(), bold, italic, &fileName, &size)) return 1;
  FontFileEntry entry;
  if (!FindFontFileByName(z.fontList, fileName.c_str(), &entry)) return 1;
  std::ifstream in(entry.path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // a file that cannot be read is not sent; the text still names its face
  if (!in.good() && !in.eof()) return 1;
  if (bytes.size() != entry.size) return 1;
  z.downloadedFonts.push_back(face);
  const std::string device = z.flags[kOptHd] ? "c:" : "";
  if (!FpLine(s, "IMAGE LOAD \"" + device + fileName + "\"," + std::to_string(bytes.size()) + ",\"\"")) return 0;
  for (std::size_t at = 0; at < bytes.size(); at += kTrueTypePiece)
    if (!FpWrite(s, bytes.substr(at, kTrueTypePiece))) return 0;
  return FpWrite(s, "\r\n");
}
