// The labeller driver as the panel uses it: the module loaded from the program folder, its
// port functions and block entry bound by name, and a driver session of the panel's own.
// The panel never opens a port itself; the driver shares the port with print jobs and
// tells the owner value given to PortOpen when a job wants it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/etipackutil/core/LabellerLink.h"

namespace plat {
struct BoundModule;
}

namespace etipack {

class DriverLink {
 public:
  using Word = std::intptr_t;
  // Null when the module cannot be loaded, lacks an entry point or opens no session.
  static std::unique_ptr<DriverLink> Load(const std::filesystem::path& driverFile);
  ~DriverLink();
  DriverLink(const DriverLink&) = delete;
  DriverLink& operator=(const DriverLink&) = delete;

  Word Session() const { return session_; }
  Word Open(Word owner, const std::string& portText, std::uint32_t lineWord);
  bool Close(Word handle);
  int Read(Word handle, char* buffer, int size);
  bool Write(Word handle, std::string_view bytes);
  // One of the driver's service operations (its printer function for them) on this session;
  // the driver's answer.
  Word Service(int operation, Word value, Word pointer);

 private:
  DriverLink() = default;
  std::unique_ptr<plat::BoundModule> module_;
  Word session_ = 0;
};

// One record's port, opened for one operation (or while monitoring runs) and closed after
// it with a pause that lets the driver hand it to a waiting job.
class PrinterPort : public PanelPort {
 public:
  using Word = DriverLink::Word;
  PrinterPort(DriverLink& driver, Word owner) : driver_(driver), owner_(owner) {}
  ~PrinterPort() override;

  // Counted: only the first call opens the port.
  bool Open(const std::string& portText, std::uint32_t lineWord);
  void Close();
  bool IsOpen() const { return handle_ != 0; }
  void SetCloseWait(unsigned ms) { closeWaitMs_ = ms; }

  int Read(char* buffer, int size) override;
  bool Write(std::string_view bytes) override;
  // A service operation of the driver on this port while it is open: the driver writes the
  // command and keeps to its pauses. `text` is what the raw-text operation sends as it is.
  // True when the driver answered that it went out.
  bool Service(int operation, std::string_view text = {});

 private:
  DriverLink& driver_;
  Word owner_;
  Word handle_ = 0;
  int openCount_ = 0;
  unsigned closeWaitMs_ = 1000;
};

}  // namespace etipack
