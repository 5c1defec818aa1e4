// The record the printer set-up wizard works on: a copy of one printer slot, filled by the
// opener before the wizard runs and written back into the slot only after Finish, so that
// nothing reaches the printer store before then.
#pragma once
#include <string>

#include "designer/datadialogs/RuleTexts.h"

class CSetupData;
class clsPrinterConfig;

namespace designer {

struct SpoolerPrinterModel;

struct PrinterSetupRecord {
  int mode = 0;  // 1 changes an existing definition, 0 defines a new printer
  int slot = 0;
  std::u16string manufacturer, manufacturerId, modelNickname, port, description;
  std::u16string driverParams;  // without the model word
  std::u16string model;         // the model word handed to the driver before the parameters
  std::u16string driverFile;    // with ".d32"
  int portType = 0;
  std::u16string catalogueParams;
  int charTable = 0;
};

// The record of a configured slot (mode 1).
PrinterSetupRecord RecordFromConfig(const clsPrinterConfig& config, int slot);
// The record of a new printer (mode 0): the last completed wizard's choice, or the
// catalogue's spooler printer while no wizard was completed.
PrinterSetupRecord NewPrinterRecord(int slot, const std::u16string& lastManufacturer, const std::u16string& lastModel,
                                    const std::u16string& lastPort, const SpoolerPrinterModel& spooler);
// Writes a finished wizard's record into the slot; each text or number that differs marks
// the definition changed.
void StoreRecord(const PrinterSetupRecord& record, clsPrinterConfig& config);
// A completed wizard's manufacturer, model nickname and port become the start of the next
// new printer: `[PrinterSetup]` of the settings file. False when the file was not written.
bool RememberLastChoice(CSetupData& setup, const std::u16string& settingsFile, const PrinterSetupRecord& record);
// The parameter text a driver gets: the model word, a blank when it is not empty, the parameters.
std::u16string ModelAndParameters(const std::u16string& model, const std::u16string& parameters);

}  // namespace designer
