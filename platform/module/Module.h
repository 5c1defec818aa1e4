// Loading of modules (shared libraries and plug-ins) by file name, and binding of their
// entry points by name or by ordinal.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Module {
 public:
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Null (with the loader's reason in `error`) when the file cannot be loaded.
  static std::unique_ptr<Module> Open(const std::filesystem::path& file, std::string* error = nullptr);

  void* Symbol(const char* name) const;
  // The same, also searching the libraries the module itself loaded (the crypto library
  // behind a database library), in the loader's order.
  void* SymbolWithDependencies(const char* name) const;
  // Through the module's ordinal table; null when the module has no table or no such ordinal.
  void* Ordinal(unsigned ordinal) const;

  template <class F>
  F Get(const char* name) const {
    return reinterpret_cast<F>(Symbol(name));
  }
  template <class F>
  F GetOrdinal(unsigned ordinal) const {
    return reinterpret_cast<F>(Ordinal(ordinal));
  }

  const std::filesystem::path& Path() const { return path_; }

 private:
  Module(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::filesystem::path path_;
};

// A module with its required entry points bound. When one is missing, the module is
// unloaded again and null returned: a module is taken whole or not at all.
struct BoundModule {
  std::unique_ptr<Module> module;
  std::vector<void*> symbols;  // in the order asked for
};
std::unique_ptr<BoundModule> OpenWithSymbols(const std::filesystem::path& file,
                                             std::initializer_list<const char*> names, std::string* error = nullptr);
std::unique_ptr<BoundModule> OpenWithOrdinals(const std::filesystem::path& file,
                                              std::initializer_list<unsigned> ordinals, std::string* error = nullptr);

// The file of the loaded module (program or shared library) that holds `address`: a
// module finds its own folder this way; empty when no module holds it.
std::filesystem::path ModuleFileContaining(const void* address);

// The file name of a module named as on the original platform: "X.dll" becomes "X.so";
// driver names (".d32") and other names stay as they are.
std::string ModuleFileName(std::string_view originalName);

}  // namespace plat
