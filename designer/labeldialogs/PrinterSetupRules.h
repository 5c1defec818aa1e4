// The rules of the printer set-up wizard's first page that do not depend on its window:
// which port controls a port type shows, the alias that follows the chosen model, when the
// page is complete (and why not), committing the page's choice into the wizard's record,
// and the serial port names with the devices the port table maps them to.
#pragma once
#include <string>
#include <vector>

#include "designer/datadialogs/RuleTexts.h"
#include "designer/labeldialogs/PrinterModelCatalogue.h"

namespace designer {

struct PrinterSetupRecord;

struct PortControlsShown {
  bool queueList = false, ip = false, serialList = false, fileEdit = false;
  bool typeEnabled = true;
};
// The spooler driver prints only through a queue; the own drivers by the port type.
PortControlsShown ShownPortControls(bool spoolerDriver, int portType);

struct PrinterSetupChoice {
  bool spoolerDriver = false;
  const CatalogueManufacturer* manufacturer = nullptr;  // own drivers: the selected item, or none
  std::u16string modelName;                             // own drivers: empty when none is selected
  bool manufacturerChanged = false;  // not the manufacturer selected when the page opened
  std::u16string alias;
  int portType = 0;
  std::u16string portText;
};

enum class SetupRefusal { None, NoAlias, NoModel, NotInCatalogue, NoPort };
// Why the page is not complete (None when it is); the catalogue is not asked.
SetupRefusal IncompleteReason(const PrinterSetupChoice& choice);
// The words shown for a refusal, in the language of `text`.
std::u16string RefusalText(SetupRefusal refusal, const TextOf& text);
// Commits the choice into the record: driver file, model word and catalogue parameters of
// the chosen model (or of the spooler printer), manufacturer, description and port.
SetupRefusal CommitSetupChoice(const PrinterSetupChoice& choice, const PrinterModelCatalogue* catalogue,
                               PrinterSetupRecord& record);

// The alias after a manufacturer, model or driver kind choice. `generated` is the alias of
// the choice (manufacturer part " - " model part); `remembered` is the alias kept for the
// current driver kind, updated here.
std::u16string NextAlias(int mode, bool spoolerDriver, const std::u16string& edit, const std::u16string& generated,
                         std::u16string& remembered, const std::vector<CatalogueManufacturer>& manufacturers);

struct SerialPortEntry {
  std::u16string name;    // the port text: "COM1" to "COM99"
  std::u16string device;  // the device the port table maps it to; empty when none
};
std::vector<SerialPortEntry> SerialPortEntries();

}  // namespace designer
