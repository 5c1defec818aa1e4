#include "platform/module/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include "platform/module/Export.h"

namespace plat {

Module::~Module() {
  if (handle_) dlclose(handle_);
}

std::unique_ptr<Module> Module::Open(const std::filesystem::path& file, std::string* error) {
  // A bare name would search the library path; modules load only from the folder given.
  std::filesystem::path p = file.has_parent_path() ? file : std::filesystem::path(".") / file;
#ifdef ORVANE_KEEP_MODULES_LOADED
  // Fuzz builds: code instrumented for coverage and the sanitizers must stay mapped after
  // its module is closed, since their runtimes still point into it at exit.
  void* h = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
#else
  void* h = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
  if (!h) {
    if (error) {
      const char* e = dlerror();
      *error = e ? e : "cannot load " + p.string();
    }
    return nullptr;
  }
  return std::unique_ptr<Module>(new Module(h, p));
}

namespace {
// dlsym on a handle also searches the module's dependencies; a symbol counts only when
// it lives in the module itself, or one module's table would bind another's functions.
bool InModule(void* handle, const void* address) {
  link_map* own = nullptr;
  if (!address || dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 || !own) return false;
  Dl_info info{};
  link_map* where = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&where), RTLD_DL_LINKMAP) || !where) return false;
  return where == own;
}
}  // namespace

void* Module::Symbol(const char* name) const {
  if (!name) return nullptr;
  void* s = dlsym(handle_, name);
  return InModule(handle_, s) ? s : nullptr;
}

void* Module::SymbolWithDependencies(const char* name) const { return name ? dlsym(handle_, name) : nullptr; }

void* Module::Ordinal(unsigned ordinal) const {
  auto* table = static_cast<const OvnOrdinal*>(Symbol(OVN_ORDINAL_TABLE_NAME));
  if (!table || ordinal == 0) return nullptr;
  for (; table->ordinal != 0; ++table)
    if (table->ordinal == ordinal) return table->function;
  return nullptr;
}

namespace {
template <class Key, class Bind>
std::unique_ptr<BoundModule> OpenBound(const std::filesystem::path& file, std::initializer_list<Key> keys,
                                       std::string* error, Bind bind) {
  auto m = Module::Open(file, error);
  if (!m) return nullptr;
  auto b = std::make_unique<BoundModule>();
  for (const auto& k : keys) {
    void* s = bind(*m, k);
    if (!s) {
      if (error) {
        if constexpr (std::is_same_v<Key, unsigned>)
          *error = file.string() + ": missing ordinal " + std::to_string(k);
        else
          *error = file.string() + ": missing entry point " + std::string(k);
      }
      return nullptr;
    }
    b->symbols.push_back(s);
  }
  b->module = std::move(m);
  return b;
}
}  // namespace

std::unique_ptr<BoundModule> OpenWithSymbols(const std::filesystem::path& file,
                                             std::initializer_list<const char*> names, std::string* error) {
  return OpenBound(file, names, error, [](const Module& m, const char* n) { return m.Symbol(n); });
}

std::unique_ptr<BoundModule> OpenWithOrdinals(const std::filesystem::path& file,
                                              std::initializer_list<unsigned> ordinals, std::string* error) {
  return OpenBound(file, ordinals, error, [](const Module& m, unsigned o) { return m.Ordinal(o); });
}

std::filesystem::path ModuleFileContaining(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return {};
  return std::filesystem::absolute(info.dli_fname);
}

std::string ModuleFileName(std::string_view name) {
  if (name.size() >= 4 && strncasecmp(name.data() + name.size() - 4, ".dll", 4) == 0)
    return std::string(name.substr(0, name.size() - 4)) + ".so";
  return std::string(name);
}

}  // namespace plat
