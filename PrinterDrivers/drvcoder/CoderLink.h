// The coder's transport: records with their ESC lead-in (or the readable test form), the
// message buffer of a label format and its "~0"/"~1" header, chunked sending with progress
// to the host, the format bracket ("F" ... 0xFF "Q"), replies read from the line and the
// multi-format batch that stores formats and sends them port by port.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderSettings.h"

// The port under the transport: the job's port of the driver, or a test's stand-in.
class CoderLine {
 public:
  virtual ~CoderLine() = default;
  // The bytes the port took.
  virtual std::size_t Write(const char* bytes, std::size_t count) = 0;
  // One byte, or -1 when none came within the time (0: the port's default).
  virtual int ReadByte(int timeoutMs) = 0;
  // Replies can be read (a serial port, a network address, a device).
  virtual bool Bidirectional() const = 0;
  // The port of a stored batch message; Close ends it.
  virtual bool Open(const std::string& port, const std::string& document) = 0;
  virtual void Close() = 0;
};

inline constexpr std::size_t kCoderChunk = 512;
inline constexpr std::size_t kCoderProgressOver = 2048;
inline constexpr std::size_t kCoderLongestRecord = 7999;
inline constexpr int kCoderBatchFormats = 10;
inline constexpr int kCoderAckBytes = 12;
inline constexpr int kCoderBatchAckMs = 2000, kCoderMessageAckMs = 15000;

// The host's progress requests (start with the total, bytes done, end).
using CoderProgress = std::function<void(int request, long value)>;

class CoderLink {
 public:
  CoderLine* line = nullptr;
  const CoderSettings* settings = nullptr;
  CoderProgress progress;
  void (*delay)(unsigned ms) = nullptr;  // a wait that keeps the thread's messages flowing
  bool noProgress = false;
  bool writeFailed = false;
  volatile int cancelled = 0;
  bool formatOpen = false;
  std::string labelPath;

  // A new job: the latch, the cancel and the open format cleared.
  void NewJob();
  bool Silenced() const { return writeFailed || cancelled; }
  // The output primitive: into the message buffer when there is one, else to the port;
  // nothing once silenced; a short write silences the rest of the job.
  std::size_t Write(std::string_view bytes);
  // Straight to the port, past the buffer (the header and payload of a message).
  bool PortWrite(std::string_view bytes);
  // ESC and the record (or "\<ESC>" and the escaped record in test mode); with the delay and,
  // in test mode, CR LF when `withDelay`. A record longer than the line takes when escaped
  // is refused and fails the job.
  bool Record(std::string_view text, bool withDelay, unsigned delayMs);
  bool SendRecord(std::string_view text, unsigned delayMs = 0) { return Record(text, true, delayMs); }
  // Waits only on a port with answers and without the no-delay word.
  void LineDelay(unsigned ms);

  bool HasBuffer() const { return buffer_.has_value(); }
  // Starts the label's format: the buffer when headers are on (or storing), then "F" + name.
  bool OpenFormat(bool store);
  // 0xFF, "Q" with the quantity (0 for continuous print), the message framed and sent or
  // stored; the format closes when both went.
  bool PrintCommand(int quantity);
  // The buffered message framed and sent, or stored in the batch; true without a buffer
  // (a headerless format went out as it was written).
  bool SendFramed();

  // Replies.
  int ReadByte(int timeoutMs = 0) { return line ? line->ReadByte(timeoutMs ? timeoutMs : readTimeoutMs) : -1; }
  bool ReadBytes(std::string* out, std::size_t count, int timeoutMs = 0);
  // A framed reply ("~", flag digit, six length digits, payload) or an unframed one of
  // `size` bytes. A framed payload longer than `size` is read and dropped and the read fails.
  bool ReadFramedReply(std::string* out, std::size_t size);
  // As above but `count` bytes after a frame header, which is dropped.
  bool ReadFixedReply(std::string* out, std::size_t count);
  // The 12-byte acknowledgement whose last three bytes are "ZOK".
  bool ReadAck(int timeoutMs);
  void FlushInput();
  int readTimeoutMs = 0;

  // The multi-format batch.
  struct Stored {
    std::string message;  // header included
    std::string port, document;
    bool sent = false;
  };
  bool BatchActive() const { return batchActive_; }
  void BeginBatch(std::string_view name);
  // The port and document of the next job's format (nothing is opened meanwhile).
  void RecordBatchPort(const std::string& port, const std::string& document);
  bool SendStored();
  bool DiscardStored();
  const std::vector<Stored>& StoredMessages() const { return stored_; }
  int batchQuantity = 0, batchSpeed = 0, batchDensity = 0;
  bool StoringFirst() const { return batchActive_ && stored_.empty(); }

 private:
  struct Progress {
    bool on = false;
    std::size_t total = 0, sent = 0;
    int tenth = -1;
  };
  bool SendChunks(std::string_view bytes, Progress& p);
  void Report(int request, long value) {
    if (progress) progress(request, value);
  }
  bool SendBatchToPort(const std::string& port);
  bool SendStoredMessage(Stored& m, Progress& p);
  void Wait(unsigned ms) {
    if (delay && ms) delay(ms);
  }

  std::optional<std::string> buffer_;
  bool storeNext_ = false;
  bool batchActive_ = false;
  std::string batchName_;
  std::string pendingPort_, pendingDocument_;
  std::vector<Stored> stored_;
};
