// The message framing of the engine's TCP server: "#!TH", eight hexadecimal digits giving
// the length of the whole message with these 12 bytes, then the payload. Each connection
// has its own receiver: messages may arrive in pieces or several in one read, and a
// damaged marker is skipped up to the next "#!TH".
#pragma once
#include <atomic>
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
// Largest payload each kind of message can need: a command or request is at most what the
// command pipe takes in one read, an answer to the engine fills at most the reply area, a
// channel request holds an identifier; anything else is ignored and needs no more than a
// marker's worth.
constexpr std::size_t kMaxRequestPayload = kPrefixLength + 0x1000000;
constexpr std::size_t kMaxAnswerPayload = kPrefixLength + 0x2000000;
constexpr std::size_t kMaxChannelPayload = kPrefixLength + 4096;
constexpr std::size_t kMaxOtherPayload = 4096;
// The largest payload a message that begins with these bytes (at least its first
// kPrefixLength, or the whole payload when shorter) may declare.
std::size_t MaxPayload(std::string_view head);

// Messages up to this payload are ordinary: requests and commands as clients send them.
constexpr std::size_t kOrdinaryPayload = 0x100000;

// The bytes that partial messages hold together: a message that would take more is refused
// and its connection ended. The last `reserve` bytes are kept for ordinary messages, so that
// large ones cannot use up the room every client's next request may need.
class HoldBudget {
 public:
  explicit HoldBudget(std::size_t limit, std::size_t reserve = 0) : limit_(limit), reserve_(reserve) {}
  bool Take(std::size_t bytes, bool large = false);
  void Give(std::size_t bytes);
  std::size_t Held() const { return held_.load(); }
  std::size_t Limit() const { return limit_.load(); }
  void SetLimit(std::size_t limit) { limit_ = limit; }
  // The process's budget: 256 MiB, 64 MiB of it for ordinary messages, unless set.
  static HoldBudget& Shared();
  // What the connections of one peer address hold together, within the process's budget.
  static constexpr std::size_t kPeerLimit = std::size_t(96) << 20;
  static constexpr std::size_t kPeerReserve = std::size_t(16) << 20;

 private:
  std::atomic<std::size_t> held_{0};
  std::atomic<std::size_t> limit_;
  std::atomic<std::size_t> reserve_;
};

// The header of a message with `payloadLength` bytes of payload ("%08x", lower case).
std::string Header(std::size_t payloadLength);
// The whole message.
std::string Frame(std::string_view payload);

class Receiver {
 public:
  enum class Refusal { kNone, kBadLength, kTooLong, kNoRoom };
  using Deliver = std::function<void(std::string_view payload)>;
  // `peer`, when given, is charged as well: the budget of the connections of one peer.
  explicit Receiver(HoldBudget* budget = &HoldBudget::Shared(), HoldBudget* peer = nullptr)
      : budget_(budget), peer_(peer) {}
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  // Takes the bytes of one read and delivers every message it completes, in order. False
  // when a header gives a length below 12, above the limit or not in hexadecimal digits,
  // when a message declares more than its kind can need, or when the budget has no room
  // for the part of it that must be held: the stream cannot be followed any more and the
  // connection is to be ended (Refused() tells why).
  bool Feed(const char* data, std::size_t length, const Deliver& deliver);
  Refusal Refused() const { return refused_; }
  // Bytes skipped while looking for a marker, for the trace.
  std::uint64_t Skipped() const { return skipped_; }
  // A message begun (its header or part of its payload) and not yet delivered, or bytes
  // skipped since the last message: both leave the stream unfinished.
  bool Holding() const { return collecting_ || !header_.empty() || skipping_; }
  void Reset();

 private:
  bool Refuse(Refusal why);
  // Room for `bytes` more of the message being collected; false when the budget is spent.
  bool Grow(std::size_t bytes);

  HoldBudget* budget_;
  HoldBudget* peer_;
  std::string header_;
  std::string body_;
  std::size_t bodyLength_ = 0;
  std::size_t charged_ = 0;  // taken from the budget for body_
  bool collecting_ = false;
  bool checked_ = false;  // the kind of the message being collected has been checked
  bool skipping_ = false;  // bytes skipped since the last message
  Refusal refused_ = Refusal::kNone;
  std::uint64_t skipped_ = 0;
};

}  // namespace ipframe
