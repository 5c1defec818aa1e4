#include <cstdio>

#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"
#include "setup/setuputil/SetupBodies.h"

namespace setuputil {

std::u16string DateTimeDigits(bool withSeconds) {
  const plat::LocalTime t = plat::LocalNow();
  char text[16];
  if (withSeconds)
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d", t.year % 100, t.month, t.day, t.hour, t.minute,
                  t.second);
  else
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", t.year % 100, t.month, t.day, t.hour, t.minute);
  return plat::Utf8ToUtf16(text);
}

}  // namespace setuputil
