#include "modules/barcode/2DBarDll/DmEnc/DmBuild.h"

#include "modules/barcode/2DBarDll/DmEnc/Ecc200.h"
#include "modules/barcode/common/ReedSolomon.h"

namespace dm {
namespace {

bool ReedSolomonSelfTest() {
  ovnbar::ReedSolomon rs(ovnbar::Gf256Dm(), 1);
  return rs.Checks({0, 1, 2}, 5) == std::vector<unsigned>{222, 179, 73, 16, 20};
}

}  // namespace

int BuildSymbol(std::string_view text, unsigned mode, int forcedRows, int forcedColumns, Symbol& symbol) {
  // The tables are constant, so the self-tests give the same answer on every call.
  static const bool rsOk = ReedSolomonSelfTest();
  static const int convolutional = ConvolutionalSelfTest();
  if (!rsOk) return PRG_RS_SELF_TEST;
  if (convolutional) return convolutional;
  if (text.size() > kMaxTextLength) return USER_DATA_TOO_LONG;
  switch (mode) {
    case kModeEcc200:
      return BuildEcc200(text, forcedRows, forcedColumns, symbol);
    case 0:
    case 3:
    case 6:
    case 8:
    case 12:
      return BuildEcc000To140(mode, text, forcedRows, forcedColumns, symbol);
    default:
      return USER_ECC_INVALID;
  }
}

}  // namespace dm
