#include "asciisrv/core/GlobalBlocks.h"

namespace asciisrv {

int FreeGlobalBlock(plat::HGLOBAL& block) {
  if (!block) return -1;
  while (plat::GlobalUnlock(block)) {
  }
  plat::GlobalFree(block);
  block = nullptr;
  return 0;
}

}  // namespace asciisrv
