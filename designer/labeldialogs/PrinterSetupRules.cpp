#include "designer/labeldialogs/PrinterSetupRules.h"

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/PortText.h"
#include "designer/labeldialogs/PrinterSetupRecord.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/WideStrings.h"

namespace designer {

PortControlsShown ShownPortControls(bool spoolerDriver, int portType) {
  PortControlsShown shown;
  if (spoolerDriver) {
    shown.typeEnabled = false;
    shown.queueList = portType == 0;
    return shown;
  }
  switch (PortTypeFromStored(portType)) {
    case PortTextType::TcpIp: shown.ip = true; break;
    case PortTextType::Serial: shown.serialList = true; break;
    case PortTextType::File: shown.fileEdit = true; break;
    case PortTextType::Queue: shown.queueList = true; break;
  }
  return shown;
}

SetupRefusal IncompleteReason(const PrinterSetupChoice& c) {
  if (c.alias.empty()) return SetupRefusal::NoAlias;
  if (c.spoolerDriver) return SetupRefusal::None;
  if (!c.manufacturer || c.modelName.empty()) return SetupRefusal::NoModel;
  if (c.portText.empty()) return SetupRefusal::NoPort;
  return SetupRefusal::None;
}

std::u16string RefusalText(SetupRefusal refusal, const TextOf& text) {
  if (!text) return {};
  switch (refusal) {
    case SetupRefusal::None: return {};
    case SetupRefusal::NoAlias: return text(engtext::IDS_SETUPWIZ_NOALIAS);
    case SetupRefusal::NoModel: return text(engtext::IDS_SETUPWIZ_NOMODEL);
    case SetupRefusal::NotInCatalogue: return text(engtext::IDS_SETUPWIZ_NOTINCATALOGUE);
    case SetupRefusal::NoPort: return text(engtext::IDS_SETUPWIZ_NOPORT);
  }
  return {};
}

SetupRefusal CommitSetupChoice(const PrinterSetupChoice& c, const PrinterModelCatalogue* catalogue,
                               PrinterSetupRecord& r) {
  r.portType = c.portType;
  if (!c.spoolerDriver) {
    if (!c.manufacturer || c.modelName.empty()) return SetupRefusal::NoModel;
    CatalogueModel m;
    if (!catalogue || !catalogue->Resolve(*c.manufacturer, c.modelName, &m)) return SetupRefusal::NotInCatalogue;
    r.manufacturer = c.manufacturer->name;
    r.modelNickname = c.modelName;
    r.manufacturerId = m.manufacturerId;
    r.driverFile = m.driverFile;
    r.model = m.model;
    r.catalogueParams = m.parameters;
    if (c.manufacturerChanged) r.driverParams.clear();
  } else {
    r.portType = 0;
    const SpoolerPrinterModel spooler = catalogue ? catalogue->SpoolerModel() : SpoolerPrinterModel{};
    const CatalogueModel entry = catalogue ? catalogue->SpoolerEntry() : CatalogueModel{};
    r.manufacturer = spooler.manufacturerName;
    r.manufacturerId = spooler.manufacturerId;
    r.modelNickname = spooler.modelName;
    r.driverFile = kSpoolerDriverFile;
    r.catalogueParams = entry.parameters;
    r.model = entry.model;
  }
  if (c.alias.empty()) return SetupRefusal::NoAlias;
  r.description = c.alias;
  r.port = c.portText;
  if (!c.spoolerDriver && c.portText.empty()) return SetupRefusal::NoPort;
  return SetupRefusal::None;
}

std::u16string NextAlias(int mode, bool spoolerDriver, const std::u16string& edit, const std::u16string& generated,
                         std::u16string& remembered, const std::vector<CatalogueManufacturer>& manufacturers) {
  if (mode == 1 && !edit.empty()) {
    remembered = edit;
    return edit;
  }
  const bool follows = spoolerDriver || AliasFollowsChoice(edit, manufacturers);
  std::u16string alias = follows ? generated : edit;
  if (mode == 1 && !remembered.empty()) alias = remembered;
  remembered = alias;
  return alias;
}

std::vector<SerialPortEntry> SerialPortEntries() {
  std::vector<SerialPortEntry> out;
  for (const std::string& name : SerialPortTextNames())
    out.push_back({ovn::Utf8StringToWide(name), ovn::Utf8StringToWide(PortDevicePath(name.c_str()))});
  return out;
}

}  // namespace designer
