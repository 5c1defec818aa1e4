/*
 * Builds the ZE4000 text table from a file in the given folder, and looks texts up by number in
 * the driver state's table.
 */
#include "PrinterDrivers/drvze4000/Ze4000Texts.h"

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"

namespace {

constexpr tagTEXTTABLE kIds[] = {ZE4000_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};

}  // namespace

drvutil::DriverTexts LoadZe4000Texts(const std::filesystem::path& folder) {
  return drvutil::DriverTexts(folder, kZe4000TextFile, kIds, kZe4000TextProgram);
}

std::string Ze4000Text(const Ze4000State& z, int number) { return z.texts.Text(number); }
