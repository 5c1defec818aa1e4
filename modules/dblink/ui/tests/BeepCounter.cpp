// Apart from DialogTestEnv.cpp: the Windows-style types of the warning sound and the ODBC
// headers behind the session do not mix in one translation unit.
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "platform/event/Beep.h"

namespace dialogtest {

BeepCounter::BeepCounter() {
  plat::SetBeepSound([this](UINT) { ++count; });
}
BeepCounter::~BeepCounter() { plat::SetBeepSound({}); }

}  // namespace dialogtest
