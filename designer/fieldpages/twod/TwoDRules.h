// The checks of the two-dimensional pages as plain functions: whether a QR Code content
// suits its character mode, whether the PDF417 entries are in range, whether a Data Matrix
// symbol can hold its content (through the field's own size calculation), and the symbol
// size as the pages show it. Each answers the reason in the words of the language `words`
// reads, or nothing when it passes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "designer/datadialogs/RuleTexts.h"
#include "platform/gdi/GdiTypes.h"

class CLabel;

namespace designer::twod {

// --- QR Code ---

enum class QrMode { Automatic = 0, Numeric = 1, Alphanumeric = 2, EightBit = 3, Kanji = 4, Manual = 5 };

// The content as typed (CR and LF are skipped, the low 8 bits of each character looked at):
// numeric only digits; alphanumeric digits, "A" to "Z", space and "$%*+-./:"; 8-bit with
// hex input pairs of hex digits; manual a series of ">" + N/A/B/K segments ("">>" is one
// ">" of data) each checked for its mode. The whole content is checked.
std::optional<std::u16string> QrContentProblem(std::u16string_view content, std::optional<QrMode> mode, bool hex,
                                               const TextOf& words);

// The version list's entries after the automatic one: "%d (%d x %d)" with the modules of
// each version of the model (0 Model 1, 1 Model 2, 2 Micro QR).
int QrVersionCount(int model);
std::string QrVersionText(int model, int version);

// --- PDF417 ---

// The page's entries as read (nothing: the text is not a number).
struct PdfEntries {
  std::optional<unsigned> moduleWidth, moduleHeight, rows, level, columns;
  bool fixedColumns = false;
};
enum class PdfEntry { ModuleWidth, ModuleHeight, Rows, Level, Columns };
struct PdfProblem {
  PdfEntry entry;
  std::u16string reason;
};
// Module width 1 or more (in 16 bits), module height 0 or at least the width, rows 0 or 3
// and more, level 0 to 8, and with fixed columns a columns number.
std::optional<PdfProblem> PdfEntriesProblem(const PdfEntries& entries, const TextOf& words);

// --- Data Matrix ---

struct DmSymbol {
  int rotation = 0;  // degrees
  int moduleWidth = 0, moduleHeight = 0;
  int symbolType = 13;  // index of the mode list, 13 ECC 200
  int columns = 0, rows = 0;  // a forced size; 0 automatic
  bool structured = false;
  bool fnc1 = false;
  std::string agencyCode = "05";
  bool quietZone = false;  // an inverse symbol's margin
};
// The symbol's size in printer dots, from the label's Data Matrix size calculation; with a
// reason when it makes no symbol.
struct DmFit {
  POINT size{0, 0};
  std::optional<std::u16string> problem;
};
DmFit DatamatrixFit(CLabel& label, const DmSymbol& symbol, std::u16string_view content, const TextOf& words);
// "ECC-%d" of a mode list index.
std::string DmModeText(int index);

// --- sizes ---

// "width * height unit" in the label's unit: millimetres "%u.%1u", inches "%u.%02u" of the
// hundredths (rounded half up), each with a leading "-" when negative.
std::u16string SymbolSizeText(int widthMm10, int heightMm10, bool metric, std::u16string_view unit);

}  // namespace designer::twod
