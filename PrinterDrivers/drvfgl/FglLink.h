// The driver's own raw TCP line to the printer's RFID encoder, beside the job's port: the
// address comes from the session's port name, each answer is read with the printer's timing
// (the first byte within the time-out, then the answer ends after 100 ms of silence).
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct FglLinkAddress {
  std::string host;
  int port = 0;
};

// "IP:host:port", or a spooler queue whose device is "socket://host:port". Nothing for other
// ports, and for a host text that is no host name or address or a port outside 1-65535.
std::optional<FglLinkAddress> FglLinkAddressOf(const std::string& portName);

class FglLink {
 public:
  // Connected within `timeoutMs` (0: 1000 ms), or null.
  static std::unique_ptr<FglLink> Open(const FglLinkAddress& address, int timeoutMs);
  ~FglLink();
  FglLink(const FglLink&) = delete;
  FglLink& operator=(const FglLink&) = delete;

  bool Write(std::string_view bytes);
  // Up to maxCount bytes: waits `timeoutMs` (0: 1000 ms) for the first, then ends after 100 ms
  // without one, at `expected` bytes (when above 0) or at maxCount. What came beyond the end
  // waits for the next read.
  std::string Read(std::size_t maxCount, std::size_t expected, int timeoutMs);

 private:
  explicit FglLink(int fd) : fd_(fd) {}
  bool Fill(int waitMs);

  int fd_;
  std::string ring_;
  std::size_t at_ = 0;
  bool closed_ = false;  // the printer ended the connection: nothing more will come
};
