#include "designer/labeldialogs/PrinterSetupRecord.h"

#include "designer/labeldialogs/PrinterModelCatalogue.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/OvnUtil.h"
#include "engine/printing/stores/PrinterConfig.h"

namespace designer {

PrinterSetupRecord RecordFromConfig(const clsPrinterConfig& config, int slot) {
  PrinterSetupRecord r;
  r.mode = 1;
  r.slot = slot;
  char16_t id[16] = {};
  config.GetManufacturerID(id, 16);
  r.manufacturerId = id;
  r.manufacturer = config.ProducerName();
  r.modelNickname = config.ModelNickName();
  r.driverFile = config.DriverName();
  if (r.driverFile.find(u".d32") == std::u16string::npos) r.driverFile += u".d32";
  r.model = config.GetModel();
  r.driverParams = config.GetParamsOnly();
  r.description = config.Description();
  r.port = config.Port();
  r.charTable = config.GetCharTable();
  r.portType = config.GetPortType();
  return r;
}

PrinterSetupRecord NewPrinterRecord(int slot, const std::u16string& lastManufacturer, const std::u16string& lastModel,
                                    const std::u16string& lastPort, const SpoolerPrinterModel& spooler) {
  PrinterSetupRecord r;
  r.slot = slot;
  r.manufacturer = lastManufacturer;
  r.modelNickname = lastModel;
  r.port = lastPort;
  if (r.manufacturer.empty()) {
    r.manufacturer = spooler.manufacturerName;
    r.modelNickname = spooler.modelName;
  }
  return r;
}

bool RememberLastChoice(CSetupData& setup, const std::u16string& settingsFile, const PrinterSetupRecord& record) {
  tagINIFILE_SETUPDATA& d = setup.Data();
  const auto copy = [](auto& target, const std::u16string& text) {
    ovn::CopyStringW(target, text.c_str(), static_cast<int>(std::size(target)));
  };
  copy(d.LastSelectedManufacturer, record.manufacturer);
  copy(d.LastSelectedModelNickname, record.modelNickname);
  copy(d.LastSelectedPortname, record.port);
  return setup.MainTableWriteSetupData(settingsFile.c_str(), "PrinterSetup") != 0;
}

void StoreRecord(const PrinterSetupRecord& r, clsPrinterConfig& config) {
  char16_t id[16] = {};
  config.GetManufacturerID(id, 16);
  if (r.manufacturerId != id) {
    config.SetManufacturerID(r.manufacturerId);
    config.SetChanged();
  }
  auto replace = [&config](const std::u16string& now, const std::u16string& text, void (clsPrinterConfig::*set)(const std::u16string&)) {
    if (now == text) return;
    (config.*set)(text);
    config.SetChanged();  // also when the new text is empty
  };
  replace(config.ProducerName(), r.manufacturer, &clsPrinterConfig::SetProducerName);
  replace(config.ModelNickName(), r.modelNickname, &clsPrinterConfig::SetModelNickName);
  replace(config.Description(), r.description, &clsPrinterConfig::SetPrinterDescription);
  replace(config.Port(), r.port, &clsPrinterConfig::SetPort);
  config.SetDriverName(r.driverFile);
  config.SetModelAndParams(r.model, r.driverParams);
  config.SetCharTable(static_cast<std::uint8_t>(r.charTable));
  config.SetPortType(static_cast<std::uint8_t>(r.portType));
  config.SetChanged();
}

std::u16string ModelAndParameters(const std::u16string& model, const std::u16string& parameters) {
  return model.empty() ? parameters : model + u" " + parameters;
}

}  // namespace designer
