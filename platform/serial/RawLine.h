// A serial line for programs that talk to one device themselves (service tools): opened
// raw on its device, its rate changed while open, CTS output flow control switched on and
// off, the CTS line read, writes with a deadline and reads that end after a quiet gap.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace plat::serial {

class RawLine {
 public:
  // Null when the device cannot be opened as a terminal (8 data bits, no parity, 1 stop bit).
  static std::unique_ptr<RawLine> Open(const std::string& device, int baud);
  ~RawLine();
  RawLine(const RawLine&) = delete;
  RawLine& operator=(const RawLine&) = delete;

  // False for a rate the terminal layer has no setting for, or when the device refuses it.
  bool SetRate(int baud);
  bool SetCtsFlow(bool on);
  int Rate() const { return baud_; }
  bool CtsFlow() const { return ctsFlow_; }
  // The CTS line as the device reports it; false where it has none.
  bool Cts() const;
  // Bytes the line took before the deadline (all of them, or fewer when it stalled).
  std::size_t Write(std::string_view bytes, std::chrono::milliseconds deadline);
  // What arrives until nothing more comes for `gap` (or `total` has passed).
  std::string ReadUntilQuiet(std::chrono::milliseconds gap, std::chrono::milliseconds total);
  const std::string& Device() const { return device_; }

 private:
  RawLine(int fd, std::string device) : fd_(fd), device_(std::move(device)) {}
  bool Apply();
  int fd_;
  std::string device_;
  int baud_ = 0;
  bool ctsFlow_ = false;
};

// Whether the terminal layer can set this rate.
bool RawLineRate(int baud);

}  // namespace plat::serial
