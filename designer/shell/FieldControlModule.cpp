#include "designer/shell/FieldControlModule.h"

namespace designer {

std::unique_ptr<plat::Module> LoadFieldControl(const std::filesystem::path& programFolder, void* instance) {
  const std::filesystem::path file = programFolder / plat::ModuleFileName(kFieldControlModule);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto module = plat::Module::Open(file);
  if (!module) return nullptr;
  if (auto registerClass = module->Get<int (*)(void*)>(kFieldControlRegister)) registerClass(instance);
  return module;
}

}  // namespace designer
