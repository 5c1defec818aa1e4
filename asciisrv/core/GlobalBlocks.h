// Freeing a movable block that the designer channel handed over, however often it was locked.
#pragma once
#include "platform/memory/GlobalMem.h"

namespace asciisrv {

// -1 for no block; else the block is unlocked fully, freed, the handle cleared, and 0.
int FreeGlobalBlock(plat::HGLOBAL& block);

}  // namespace asciisrv
