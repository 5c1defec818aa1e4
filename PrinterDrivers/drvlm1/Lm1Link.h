// The LM1 maker's link to its own designer instance: the outside client CmdLink, bound by
// ordinal from the module's folder, driven as the print server's designer link drives it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace plat {
struct BoundModule;
}

class Lm1Link {
 public:
  static constexpr char kPrefix[] = "DL1";
  static constexpr char kLoopback[] = "127.0.0.1";
  static constexpr int kPort = 28653;
  static constexpr std::uint32_t kStartMode = 0x90000001;

  Lm1Link();
  ~Lm1Link();
  Lm1Link(const Lm1Link&) = delete;
  Lm1Link& operator=(const Lm1Link&) = delete;

  // Binds CmdLink from the folder and connects to the designer started from "OVN" there
  // with the prefix; false when no connection was made (nothing stays open then).
  bool Connect(const std::filesystem::path& moduleFolder);
  bool Connected() const { return handle_ != nullptr; }
  // The designer has the label open (opened once for the same path).
  bool OpenLabel(const std::string& path);
  bool LabelReady();
  // One print of the open label into the file.
  void PrintToFile(const std::string& path);
  // Ends the connection.
  void End();

 private:
  struct Api;
  std::unique_ptr<plat::BoundModule> module_;
  std::unique_ptr<Api> api_;
  void* handle_ = nullptr;
  std::string openPath_, openSecond_;
};
