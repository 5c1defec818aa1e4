// The message framing of the engine's TCP server: "#!TH", eight hexadecimal digits giving
// the length of the whole message with these 12 bytes, then the payload. Each connection
// has its own receiver: messages may arrive in pieces or several in one read, and a
// damaged marker is skipped up to the next "#!TH".
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ipframe {

constexpr char kMarker[] = "#!TH";
constexpr std::size_t kMarkerLength = 4;
constexpr std::size_t kHeaderLength = 12;
// Largest message taken in: the 32 MiB reply area with its prefix and header.
constexpr std::uint32_t kMaxMessage = 0x2000000 + 8 + kHeaderLength;
// The payload prefix and the channel codes.
constexpr std::string_view kPrefix = "__%%ip:";
constexpr std::size_t kPrefixLength = 8;  // prefix and channel code

// The header of a message with `payloadLength` bytes of payload ("%08x", lower case).
std::string Header(std::size_t payloadLength);
// The whole message.
std::string Frame(std::string_view payload);

class Receiver {
 public:
  using Deliver = std::function<void(std::string_view payload)>;
  // Takes the bytes of one read and delivers every message it completes, in order. False
  // when a header gives a length below 12, above the limit or not in hexadecimal digits:
  // the stream cannot be followed any more and the connection is to be ended.
  bool Feed(const char* data, std::size_t length, const Deliver& deliver);
  // Bytes skipped while looking for a marker, for the trace.
  std::uint64_t Skipped() const { return skipped_; }
  void Reset();

 private:
  std::string header_;
  std::string body_;
  std::size_t bodyLength_ = 0;
  bool collecting_ = false;
  std::uint64_t skipped_ = 0;
};

}  // namespace ipframe
