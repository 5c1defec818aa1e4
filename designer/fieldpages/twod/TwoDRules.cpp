#include "designer/fieldpages/twod/TwoDRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "designer/datadialogs/Lengths.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/label/model/Label.h"

namespace designer::twod {
namespace {

constexpr const char* kAlphanumericSigns = " $%*+-./:";

bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsAlphanumeric(unsigned c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c != 0 && std::strchr(kAlphanumericSigns, int(c)) != nullptr);
}

std::string Shown(unsigned c) {
  if (c >= 0x20 && c < 0x7F) return std::string("\"") + char(c) + "\"";
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

std::string At(const char* what, unsigned c, std::size_t position) {
  return std::string(what) + ": " + Shown(c) + " at position " + std::to_string(position + 1);
}

// One segment's data (or the whole content) against a mode; positions count in `content`.
// `where`, when given, holds each character's position in the content as typed.
std::optional<std::string> CheckRun(std::u16string_view content, std::size_t from, std::size_t to, QrMode mode,
                                    bool hex, const std::vector<std::size_t>* where = nullptr) {
  std::size_t hexDigits = 0;
  for (std::size_t k = from; k < to; ++k) {
    const unsigned c = content[k];  // all of it: U+0130 is no "0"
    const std::size_t i = where ? (*where)[k] : k;
    if (c == '\r' || c == '\n') continue;
    switch (mode) {
      case QrMode::Numeric:
        if (!IsDigit(c)) return At("Numeric mode takes only the digits 0 to 9", c, i);
        break;
      case QrMode::Alphanumeric:
        if (!IsAlphanumeric(c))
          return At("Alphanumeric mode takes only 0 to 9, A to Z, the space and $ % * + - . / :", c, i);
        break;
      case QrMode::EightBit:
        if (hex && !IsHexDigit(c)) return At("Hex mode takes only the hexadecimal digits 0 to 9 and A to F", c, i);
        ++hexDigits;
        break;
      default:
        break;
    }
  }
  if (mode == QrMode::EightBit && hex && hexDigits % 2)
    return "Hex mode takes pairs of hexadecimal digits: " + std::to_string(hexDigits) + " digits";
  return std::nullopt;
}

std::optional<std::string> CheckManual(std::u16string_view content) {
  if (content.empty() || content[0] != u'>') return "Manual mode begins with \">\" and a mode letter N, A, B or K";
  std::size_t i = 0;
  while (i < content.size()) {
    // content[i] is the ">" of a segment
    if (i + 1 >= content.size()) return "Manual mode: a \">\" at position " + std::to_string(i + 1) + " without a mode letter";
    const unsigned letter = content[i + 1];
    QrMode mode;
    switch (letter) {
      case 'N': mode = QrMode::Numeric; break;
      case 'A': mode = QrMode::Alphanumeric; break;
      case 'B': mode = QrMode::EightBit; break;
      case 'K': mode = QrMode::Kanji; break;
      default:
        return At("Manual mode takes the segment letters N, A, B and K", letter, i + 1);
    }
    // the data runs to the next single ">"; ">>" is one ">" of data
    std::size_t end = i + 2;
    std::u16string data;
    std::vector<std::size_t> where;
    while (end < content.size()) {
      if (content[end] == u'>') {
        if (end + 1 < content.size() && content[end + 1] == u'>') {
          data.push_back(u'>');
          where.push_back(end);
          end += 2;
          continue;
        }
        break;
      }
      where.push_back(end);
      data.push_back(content[end++]);
    }
    if (auto problem = CheckRun(data, 0, data.size(), mode, false, &where))
      return "Manual mode, segment at position " + std::to_string(i + 1) + ": " + *problem;
    i = end;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> QrContentProblem(std::u16string_view content, std::optional<QrMode> mode, bool hex) {
  if (!mode) return "No character mode is chosen";
  switch (*mode) {
    case QrMode::Numeric:
    case QrMode::Alphanumeric:
      return CheckRun(content, 0, content.size(), *mode, false);
    case QrMode::EightBit:
      return CheckRun(content, 0, content.size(), *mode, hex);
    case QrMode::Manual:
      return CheckManual(content);
    default:
      return std::nullopt;
  }
}

int QrVersionCount(int model) { return model == 2 ? 4 : model == 0 ? 14 : 40; }

std::string QrVersionText(int model, int version) {
  const int modules = model == 2 ? 9 + 2 * version : 17 + 4 * version;
  char text[32];
  std::snprintf(text, sizeof text, "%d (%d x %d)", version, modules, modules);
  return text;
}

std::optional<PdfProblem> PdfEntriesProblem(const PdfEntries& e) {
  if (!e.moduleWidth || (*e.moduleWidth & 0xFFFF) == 0)
    return PdfProblem{PdfEntry::ModuleWidth, "The module width must be a number of 1 or more"};
  if (!e.moduleHeight || (*e.moduleHeight != 0 && *e.moduleHeight < *e.moduleWidth))
    return PdfProblem{PdfEntry::ModuleHeight,
                      "The module height must be 0 or at least the module width (" + std::to_string(*e.moduleWidth) + ")"};
  if (!e.fixedColumns && (!e.rows || *e.rows == 1 || *e.rows == 2))
    return PdfProblem{PdfEntry::Rows, "The number of rows must be 0 (automatic) or 3 and more"};
  if (!e.level || *e.level > 8) return PdfProblem{PdfEntry::Level, "The error correction level must be 0 to 8"};
  if (e.fixedColumns && !e.columns)
    return PdfProblem{PdfEntry::Columns, "The number of data symbols per row must be a number"};
  return std::nullopt;
}

DmFit DatamatrixFit(CLabel& label, const DmSymbol& s, std::u16string_view content) {
  DmFit fit;
  const auto beyond = std::find_if(content.begin(), content.end(), [](char16_t c) { return c > 0xFF; });
  if (beyond != content.end()) {
    char text[96];
    std::snprintf(text, sizeof text, "Data Matrix takes only Latin-1 characters: U+%04X at position %zu", unsigned(*beyond),
                  std::size_t(beyond - content.begin()) + 1);
    fit.problem = text;
    return fit;
  }
  if (content.size() > kDmMaxDataChars) {
    fit.problem = "Data Matrix takes at most " + std::to_string(kDmMaxDataChars) + " characters: the content has " +
                  std::to_string(content.size());
    return fit;
  }
  const std::u16string data(content);
  label.DatamatrixCalcSizeEx(&fit.size, s.rotation, s.moduleWidth, s.moduleHeight, s.symbolType, s.rows, s.columns,
                             data.c_str(), s.structured ? 1 : 0, s.fnc1 ? kDmFnc1Prefix : 0, s.agencyCode.c_str(), s.quietZone ? 1 : 0,
                             0);
  if (fit.size.x <= 0 || fit.size.y <= 0) {
    fit.size = POINT{0, 0};
    std::string where = DmModeText(s.symbolType);
    if (s.columns && s.rows) where += " at " + std::to_string(s.columns) + " * " + std::to_string(s.rows);
    fit.problem = "The content does not fit a Data Matrix symbol of " + where;
  }
  return fit;
}

std::string DmModeText(int index) { return "ECC-" + std::to_string(dmfield::EccFromIndex(index)); }

std::u16string SymbolSizeText(int widthMm10, int heightMm10, bool metric, std::u16string_view unit) {
  return LengthText(widthMm10, metric) + u" * " + LengthText(heightMm10, metric) + u" " + std::u16string(unit);
}

}  // namespace designer::twod
