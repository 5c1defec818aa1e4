#include "designer/fieldpages/twod/TwoDRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "designer/datadialogs/Lengths.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"

namespace designer::twod {
namespace {

constexpr const char* kAlphanumericSigns = " $%*+-./:";

bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsAlphanumeric(unsigned c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c != 0 && std::strchr(kAlphanumericSigns, int(c)) != nullptr);
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string Number(std::size_t v) { return Wide(std::to_string(v)); }

std::u16string Shown(unsigned c) {
  if (c >= 0x20 && c < 0x7F) return u"\"" + std::u16string(1, char16_t(c)) + u"\"";
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return Wide(text);
}

std::u16string At(const TextOf& words, int text, unsigned c, std::size_t position) {
  return FillIn(words(text), {Shown(c), Number(position + 1)});
}

// One segment's data (or the whole content) against a mode; positions count in `content`.
// `where`, when given, holds each character's position in the content as typed.
std::optional<std::u16string> CheckRun(std::u16string_view content, std::size_t from, std::size_t to, QrMode mode,
                                       bool hex, const TextOf& words, const std::vector<std::size_t>* where = nullptr) {
  std::size_t hexDigits = 0;
  for (std::size_t k = from; k < to; ++k) {
    const unsigned c = content[k];  // all of it: U+0130 is no "0"
    const std::size_t i = where ? (*where)[k] : k;
    if (c == '\r' || c == '\n') continue;
    switch (mode) {
      case QrMode::Numeric:
        if (!IsDigit(c)) return At(words, engtext::IDS_QR_NUMERICONLY, c, i);
        break;
      case QrMode::Alphanumeric:
        if (!IsAlphanumeric(c)) return At(words, engtext::IDS_QR_ALPHANUMERICONLY, c, i);
        break;
      case QrMode::EightBit:
        if (hex && !IsHexDigit(c)) return At(words, engtext::IDS_QR_HEXONLY, c, i);
        ++hexDigits;
        break;
      default:
        break;
    }
  }
  if (mode == QrMode::EightBit && hex && hexDigits % 2)
    return FillIn(words(engtext::IDS_QR_HEXPAIRS), {Number(hexDigits)});
  return std::nullopt;
}

std::optional<std::u16string> CheckManual(std::u16string_view content, const TextOf& words) {
  if (content.empty() || content[0] != u'>') return words(engtext::IDS_QR_MANUALBEGIN);
  std::size_t i = 0;
  while (i < content.size()) {
    // content[i] is the ">" of a segment
    if (i + 1 >= content.size()) return FillIn(words(engtext::IDS_QR_MANUALNOLETTER), {Number(i + 1)});
    const unsigned letter = content[i + 1];
    QrMode mode;
    switch (letter) {
      case 'N': mode = QrMode::Numeric; break;
      case 'A': mode = QrMode::Alphanumeric; break;
      case 'B': mode = QrMode::EightBit; break;
      case 'K': mode = QrMode::Kanji; break;
      default:
        return At(words, engtext::IDS_QR_MANUALLETTERS, letter, i + 1);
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
    if (auto problem = CheckRun(data, 0, data.size(), mode, false, words, &where))
      return FillIn(words(engtext::IDS_QR_MANUALSEGMENT), {Number(i + 1), *problem});
    i = end;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::u16string> QrContentProblem(std::u16string_view content, std::optional<QrMode> mode, bool hex,
                                               const TextOf& words) {
  if (!mode) return words(engtext::IDS_QR_NOMODE);
  switch (*mode) {
    case QrMode::Numeric:
    case QrMode::Alphanumeric:
      return CheckRun(content, 0, content.size(), *mode, false, words);
    case QrMode::EightBit:
      return CheckRun(content, 0, content.size(), *mode, hex, words);
    case QrMode::Manual:
      return CheckManual(content, words);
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

std::optional<PdfProblem> PdfEntriesProblem(const PdfEntries& e, const TextOf& words) {
  if (!e.moduleWidth || (*e.moduleWidth & 0xFFFF) == 0)
    return PdfProblem{PdfEntry::ModuleWidth, words(engtext::IDS_PDF_MODULEWIDTHRANGE)};
  if (!e.moduleHeight || (*e.moduleHeight != 0 && *e.moduleHeight < *e.moduleWidth))
    return PdfProblem{PdfEntry::ModuleHeight, FillIn(words(engtext::IDS_PDF_MODULEHEIGHTRANGE), {Number(*e.moduleWidth)})};
  if (!e.fixedColumns && (!e.rows || *e.rows == 1 || *e.rows == 2))
    return PdfProblem{PdfEntry::Rows, words(engtext::IDS_PDF_ROWSRANGE)};
  if (!e.level || *e.level > 8) return PdfProblem{PdfEntry::Level, words(engtext::IDS_PDF_LEVELRANGE)};
  if (e.fixedColumns && !e.columns) return PdfProblem{PdfEntry::Columns, words(engtext::IDS_PDF_COLUMNSNUMBER)};
  return std::nullopt;
}

DmFit DatamatrixFit(CLabel& label, const DmSymbol& s, std::u16string_view content, const TextOf& words) {
  DmFit fit;
  const auto beyond = std::find_if(content.begin(), content.end(), [](char16_t c) { return c > 0xFF; });
  if (beyond != content.end()) {
    char code[16];
    std::snprintf(code, sizeof code, "%04X", unsigned(*beyond));
    fit.problem = FillIn(words(engtext::IDS_DM_LATIN1ONLY), {Wide(code), Number(std::size_t(beyond - content.begin()) + 1)});
    return fit;
  }
  if (content.size() > kDmMaxDataChars) {
    fit.problem = FillIn(words(engtext::IDS_DM_TOOMANYCHARACTERS), {Number(kDmMaxDataChars), Number(content.size())});
    return fit;
  }
  const std::u16string data(content);
  label.DatamatrixCalcSizeEx(&fit.size, s.rotation, s.moduleWidth, s.moduleHeight, s.symbolType, s.rows, s.columns,
                             data.c_str(), s.structured ? 1 : 0, s.fnc1 ? kDmFnc1Prefix : 0, s.agencyCode.c_str(), s.quietZone ? 1 : 0,
                             0);
  if (fit.size.x <= 0 || fit.size.y <= 0) {
    fit.size = POINT{0, 0};
    const std::u16string mode = Wide(DmModeText(s.symbolType));
    fit.problem = s.columns && s.rows ? FillIn(words(engtext::IDS_DM_NOFITSIZE), {mode, Number(std::size_t(s.columns)),
                                                                                  Number(std::size_t(s.rows))})
                                      : FillIn(words(engtext::IDS_DM_NOFIT), {mode});
  }
  return fit;
}

std::string DmModeText(int index) { return "ECC-" + std::to_string(dmfield::EccFromIndex(index)); }

std::u16string SymbolSizeText(int widthMm10, int heightMm10, bool metric, std::u16string_view unit) {
  return LengthText(widthMm10, metric) + u" * " + LengthText(heightMm10, metric) + u" " + std::u16string(unit);
}

}  // namespace designer::twod
