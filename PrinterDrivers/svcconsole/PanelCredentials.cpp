#include "PrinterDrivers/svcconsole/PanelCredentials.h"

#include "platform/secret/Credential.h"

namespace svc {

std::optional<std::filesystem::path> PanelGateFile(PanelSecret which) {
  auto entry = plat::ServiceGate::DefaultFile();
  if (!entry || which == PanelSecret::Entry) return entry;
  return entry->parent_path() / "service-memory-credential";
}

std::string PanelGateCommand(PanelSecret which) {
  std::string command = plat::kServiceCredentialCommand;
  if (which == PanelSecret::Memory)
    if (auto file = PanelGateFile(which)) command += " --file " + file->string();
  return command;
}

}  // namespace svc
