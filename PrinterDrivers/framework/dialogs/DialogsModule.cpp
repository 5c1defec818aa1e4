#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

#include <QCoreApplication>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/module/Module.h"
#include "platform/trace/Trace.h"

namespace {

std::mutex gModuleLock;
// Loaded modules by name, kept while the driver is loaded: a page they made may outlive any
// one request (the sessions drop their pages before the driver goes).
std::map<std::string, std::unique_ptr<plat::Module>>& Loaded() {
  static std::map<std::string, std::unique_ptr<plat::Module>> loaded;
  return loaded;
}

}  // namespace

bool DriverHasScreen() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && app->inherits("QApplication");
}

void* DriverDialogsEntry(const char* module, const char* symbol) {
  std::lock_guard lock(gModuleLock);
  auto& loaded = Loaded();
  auto it = loaded.find(module);
  if (it == loaded.end()) {
    // beside the module that holds this frame (the driver's own folder), else beside the
    // program's platform library (a driver copied into a folder of its own)
    const std::filesystem::path folders[] = {
        plat::ModuleFileContaining(reinterpret_cast<const void*>(&DriverDialogsEntry)).parent_path(),
        plat::ModuleFileContaining(reinterpret_cast<const void*>(&plat::ModuleFileContaining)).parent_path()};
    std::unique_ptr<plat::Module> opened;
    std::string error;
    for (const auto& folder : folders)
      if (!opened && std::filesystem::exists(folder / module)) opened = plat::Module::Open(folder / module, &error);
    if (!opened) {
      plat::Trace("driverdialogs", std::string("cannot load ") + module + ": " + (error.empty() ? "not found" : error));
      return nullptr;
    }
    it = loaded.emplace(module, std::move(opened)).first;
  }
  return it->second->Symbol(symbol);
}

void* LoadedDriverDialogsEntry(const char* module, const char* symbol) {
  std::lock_guard lock(gModuleLock);
  const auto& loaded = Loaded();
  const auto it = loaded.find(module);
  return it == loaded.end() ? nullptr : it->second->Symbol(symbol);
}
