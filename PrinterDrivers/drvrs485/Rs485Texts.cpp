// The words of the driver's own boxes, read once from DrvRs485.atx beside the module, and
// the session's language texts compiled into the module.
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485TextIds.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/text/Codepage.h"

namespace {
constexpr tagTEXTTABLE kRs485TextRows[] = {RS485_BOX_TEXTS(DRIVER_TEXT_ROW) RS485_FONT_REST_TEXTS(DRIVER_TEXT_ROW)
                                               drvutil::kDriverTextsEnd};
}

std::string Rs485Text(int number) {
  static const drvutil::DriverTexts texts(DriverModuleFile().parent_path(), "DrvRs485", kRs485TextRows);
  return texts.Text(number);
}

void Rs485UseLanguage(Rs485State& z) {
  std::optional<int> engine;
  // the engine's language comes as two letters, the first in the low byte
  if (HasDriverHostCallback(z.session)) engine = CallDriverHostCallback(SRV_FormatValues, 0, z.session);
  Rs485LoadLanguage(z.language, Rs485LanguageFor(engine));
}

std::string Rs485SessionText(const Rs485State& z, int number) {
  return plat::FromUtf16(Rs485LanguageText(z.language, number), plat::CP_ACP);
}
