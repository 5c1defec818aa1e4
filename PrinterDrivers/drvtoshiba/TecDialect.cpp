#include "PrinterDrivers/drvtoshiba/TecDialect.h"

namespace {
// Family 3 follows the TPCL reference: magnifications 1-9, outline characters up to 85 mm,
// string numbers to 199 (outline 99), barcode numbers to 31, MSI and ITF without a
// character space.
constexpr TecDialect kDialects[] = {
    // family 1
    {"E0000,1", "PV%02d;%04d,%04d,%03d,%03d,%c,", "+%02d,", "%d%d,%c9", "PC%02d;%04d,%04d,%c,%c,%c,", "+%02d,",
     "%d%d,%c,J0000", "RC%02d;%s", ",%c%010ld", 'C', 'A', 16, 9999, 99, 99, 99, true},
    // family 2
    {"E0000", "PV%02d;%04d,%04d,%04d,%04d,%c,", nullptr, "%d%d,%c", "PC%02d;%04d,%04d,%c,%c,%c,", nullptr, "%d%d,%c",
     "rC%02d;%s", ",%c%05ld", 'C', 'A', 16, 9999, 99, 99, 99, true},
    // family 3
    {"", "PV%02d;%04d,%04d,%04d,%04d,%c,", "+%03d,", "%d%d,%c", "PC%03d;%04d,%04d,%c,%c,%c,", "+%02d,",
     "%d%d,%c,J0000", "RC%03d;%s", ",%c%010ld", 'B', '9', 9, 850, 199, 99, 31, false},
};
}  // namespace

std::string TecCommandStart(bool brace) { return brace ? "{" : std::string(1, '\x1B'); }
std::string TecCommandEnd(bool brace) { return brace ? std::string("|}") : std::string("\n\0", 2); }

std::string TecFramed(bool brace, std::string_view text) {
  std::string framed;
  if (!text.empty()) framed = TecCommandStart(brace) + std::string(text);
  return framed + TecCommandEnd(brace) + "\r\n";
}

const TecDialect& TecDialectOf(int family) { return kDialects[(family >= 1 && family <= 3 ? family : 3) - 1]; }
