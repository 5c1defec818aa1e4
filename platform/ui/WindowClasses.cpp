#include "platform/ui/WindowClasses.h"

#include <mutex>
#include <string>
#include <vector>

namespace plat {
namespace {

struct Registration {
  std::string name;
  const void* instance;
  WindowCreator creator;
};

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}
std::vector<Registration>& Table() {
  static std::vector<Registration> table;
  return table;
}

}  // namespace

bool RegisterWindowClass(std::string_view name, const void* instance, WindowCreator creator) {
  if (!creator || name.empty()) return false;
  std::lock_guard lock(Lock());
  for (const auto& r : Table())
    if (r.name == name && r.instance == instance) return false;
  Table().push_back({std::string(name), instance, creator});
  return true;
}

bool UnregisterWindowClass(std::string_view name, const void* instance) {
  std::lock_guard lock(Lock());
  auto& table = Table();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->name == name && it->instance == instance) {
      table.erase(it);
      return true;
    }
  }
  return false;
}

void* CreateWindowOfClass(std::string_view name, void* parent) {
  WindowCreator creator = nullptr;
  {
    std::lock_guard lock(Lock());
    for (auto it = Table().rbegin(); it != Table().rend() && !creator; ++it)
      if (it->name == name) creator = it->creator;
  }
  return creator ? creator(parent) : nullptr;
}

}  // namespace plat
