// Where a ZPL job's bytes go: "IP:<address>:<port>" (a TCP connection) or "FILE:<path>".
// Kept small until the frame's output ports take the job over.
#pragma once
#include <cstddef>
#include <string>

class ZplPort {
 public:
  ZplPort() = default;
  ZplPort(const ZplPort&) = delete;
  ZplPort& operator=(const ZplPort&) = delete;
  ~ZplPort() { Close(); }

  bool Open(const std::string& portText);
  // False when fewer bytes than asked were written.
  bool Write(const void* data, std::size_t size);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
