// The coder's records, messages, replies and batches on the line.
#include "PrinterDrivers/drvcoder/CoderLink.h"

#include <algorithm>
#include <cctype>

#include "PrinterDrivers/drvcoder/CoderRecords.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "platform/WinMath.h"

namespace {

constexpr char kEsc = '\x1B';
constexpr char kPrintByte = '\xFF';
constexpr std::string_view kTestEsc = "\\<ESC>", kTestVt = "\\<VT>";
constexpr unsigned kFormatDelayMs = 2000, kPrintDelayMs = 500, kQuantityDelayMs = 100;
constexpr unsigned kBatchHeaderWaitMs = 100, kAckWaitMs = 50, kNoAnswerWaitMs = 200;
constexpr int kFlushTimeoutMs = 1;
constexpr std::size_t kLongestFlush = 1 << 20;  // a line that never falls silent still ends
constexpr std::size_t kFrameHeaderDigits = 7;

std::string TestForm(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == kCoderVt)
      out += kTestVt;
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

}  // namespace

void CoderLink::NewJob() {
  writeFailed = false;
  cancelled = 0;
  formatOpen = false;
  buffer_.reset();
}

std::size_t CoderLink::Write(std::string_view bytes) {
  if (Silenced()) return 0;
  if (buffer_) {
    buffer_->append(bytes);
    return bytes.size();
  }
  const std::size_t n = line ? line->Write(bytes.data(), bytes.size()) : 0;
  if (n != bytes.size()) writeFailed = true;
  return n;
}

bool CoderLink::PortWrite(std::string_view bytes) {
  if (Silenced()) return false;
  if (bytes.empty()) return true;
  const std::size_t n = line ? line->Write(bytes.data(), bytes.size()) : 0;
  if (n != bytes.size()) writeFailed = true;
  return n == bytes.size();
}

void CoderLink::LineDelay(unsigned ms) {
  if (ms && line && line->Bidirectional() && !(settings && settings->noDelay)) Wait(ms);
}

bool CoderLink::Record(std::string_view text, bool withDelay, unsigned delayMs) {
  const bool binary = !settings || settings->binary;
  const std::string body = binary ? std::string(text) : TestForm(text);
  if (body.size() > kCoderLongestRecord) {
    // a record the coder cannot take is not cut: the job fails
    DriverTrace("record of %zu bytes refused", body.size());
    writeFailed = true;
    return false;
  }
  const std::string_view lead = binary ? std::string_view(&kEsc, 1) : kTestEsc;
  if (Write(lead) != lead.size()) return false;
  if (Write(body) != body.size()) return false;
  if (!withDelay) return true;
  LineDelay(delayMs);
  return binary || Write("\r\n") == 2;
}

bool CoderLink::OpenFormat(bool store) {
  if (!buffer_ && ((settings && HeadersOn(*settings)) || store)) buffer_.emplace();
  storeNext_ = store;
  if (formatOpen) return true;
  if (!SendRecord("F" + CoderFormatName(labelPath), kFormatDelayMs)) return false;
  formatOpen = true;
  return true;
}

bool CoderLink::PrintCommand(int quantity) {
  if (!formatOpen) return true;
  if (Write(std::string_view(&kPrintByte, 1)) != 1) return false;
  LineDelay(kPrintDelayMs);
  const int q = settings && settings->continuousPrint ? 0 : quantity;
  const bool printed = SendRecord("Q" + CoderNumber(q, 5), kQuantityDelayMs);
  if (storeNext_ && stored_.empty()) batchQuantity = q;
  const bool sent = SendFramed();
  if (sent && printed) formatOpen = false;
  return sent && printed;
}

bool CoderLink::SendChunks(std::string_view bytes, Progress& p) {
  for (std::size_t at = 0; at < bytes.size(); at += kCoderChunk) {
    if (p.on) {
      const int tenth = plat::MulDiv(int(p.sent), 100, int(std::max<std::size_t>(p.total, 1))) / 10;
      if (tenth != p.tenth) {
        Report(SRV_UpdateBitmapStatus, long(p.sent));
        p.tenth = tenth;
      }
    }
    const std::string_view chunk = bytes.substr(at, kCoderChunk);
    if (!PortWrite(chunk)) return false;
    p.sent += chunk.size();
  }
  return true;
}

bool CoderLink::SendFramed() {
  if (!buffer_) return !Silenced();
  std::string payload = std::move(*buffer_);
  buffer_.reset();
  if (Silenced()) return false;
  const std::string header = std::string(storeNext_ ? "~1" : "~0") + CoderNumber(int(payload.size()), 6);
  if (storeNext_) {
    if (int(stored_.size()) >= kCoderBatchFormats) {
      // the coder takes no more formats in one batch than announced
      DriverTrace("batch full: format %zu refused", stored_.size() + 1);
      writeFailed = true;
      return false;
    }
    stored_.push_back({header + payload, pendingPort_, pendingDocument_, false});
    storeNext_ = false;
    return true;
  }
  Progress p{!noProgress && payload.size() > kCoderProgressOver, payload.size()};
  if (p.on) Report(SRV_StartBitmapStatus, long(payload.size()));
  if (!PortWrite(header)) return false;
  const bool sent = SendChunks(payload, p);
  if (p.on) {
    Report(SRV_UpdateBitmapStatus, long(p.sent));
    Report(SRV_EndBitmapStatus, 0);
  }
  return sent;
}

bool CoderLink::ReadBytes(std::string* out, std::size_t count, int timeoutMs) {
  for (std::size_t i = 0; i < count; ++i) {
    const int b = ReadByte(timeoutMs);
    if (b < 0) return false;
    if (out) *out += char(b);
  }
  return true;
}

bool CoderLink::ReadFramedReply(std::string* out, std::size_t size) {
  out->clear();
  if (size == 0) return true;
  const int first = ReadByte();
  if (first < 0) return false;
  if (first != '~') {
    *out += char(first);
    return ReadBytes(out, size - 1);
  }
  std::string header;
  if (!ReadBytes(&header, kFrameHeaderDigits)) return false;
  if (!std::all_of(header.begin(), header.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  const std::size_t length = std::stoul(header.substr(1));
  if (length > size) {
    // never more than the caller asked for: the rest is read off the line and the read fails
    ReadBytes(nullptr, length);
    return false;
  }
  return ReadBytes(out, length);
}

bool CoderLink::ReadFixedReply(std::string* out, std::size_t count) {
  out->clear();
  const int first = ReadByte();
  if (first < 0) return false;
  if (first != '~') {
    *out += char(first);
    return ReadBytes(out, count - 1);
  }
  return ReadBytes(nullptr, kFrameHeaderDigits) && ReadBytes(out, count);
}

bool CoderLink::ReadAck(int timeoutMs) {
  std::string ack;
  if (!ReadBytes(&ack, kCoderAckBytes, timeoutMs)) return false;
  return ack.compare(kCoderAckBytes - 3, 3, "ZOK") == 0;
}

void CoderLink::FlushInput() {
  std::size_t dropped = 0;
  while (dropped < kLongestFlush && ReadByte(kFlushTimeoutMs) >= 0) ++dropped;
  if (dropped) DriverTrace("Flushed %zu bytes from line", dropped);
}

void CoderLink::BeginBatch(std::string_view name) {
  DiscardStored();
  batchActive_ = true;
  storeNext_ = false;
  batchName_ = std::string(name.substr(0, kCoderNameLength));
  batchName_.resize(kCoderNameLength, ' ');
  for (char& c : batchName_) c = char(std::toupper(static_cast<unsigned char>(c)));
}

void CoderLink::RecordBatchPort(const std::string& port, const std::string& document) {
  pendingPort_ = port;
  pendingDocument_ = document;
}

bool CoderLink::DiscardStored() {
  const bool was = batchActive_;
  stored_.clear();
  batchActive_ = storeNext_ = false;
  return was;
}

bool CoderLink::SendStored() {
  if (!batchActive_) return false;
  for (Stored& m : stored_) m.sent = false;
  for (Stored& m : stored_) {
    if (m.sent) continue;
    const std::string port = m.port, document = m.document;
    if (!line || !line->Open(port, document)) {
      DiscardStored();
      return false;
    }
    const bool sent = SendBatchToPort(port);
    line->Close();
    if (!sent) {
      DiscardStored();
      return false;
    }
  }
  DiscardStored();
  return true;
}

bool CoderLink::SendBatchToPort(const std::string& port) {
  std::size_t total = 0;
  for (const Stored& m : stored_)
    if (!m.sent && m.port == port) total += m.message.size();
  const int count = int(stored_.size());
  std::string text(1, kEsc);
  text += "X34" + batchName_ + CoderNumber(count, 3) + CoderNumber(batchSpeed, 3) + CoderNumber(batchDensity, 3) +
          CoderNumber(count * batchQuantity, 5);
  if (!PortWrite("~1" + CoderNumber(int(text.size()), 6) + text)) return false;
  Wait(kBatchHeaderWaitMs);
  if (line->Bidirectional()) {
    if (!ReadAck(kCoderBatchAckMs)) return false;
    Wait(kAckWaitMs);
  } else {
    Wait(kNoAnswerWaitMs);
  }
  Progress p{!noProgress && total > kCoderProgressOver, total};
  if (p.on) Report(SRV_StartBitmapStatus, long(total));
  for (Stored& m : stored_) {
    if (m.sent || m.port != port) continue;
    if (!SendStoredMessage(m, p)) return false;
    m.sent = true;
  }
  if (p.on) {
    Report(SRV_UpdateBitmapStatus, long(p.sent));
    Report(SRV_EndBitmapStatus, 0);
  }
  return true;
}

bool CoderLink::SendStoredMessage(Stored& m, Progress& p) {
  const bool answers = line->Bidirectional();
  if (answers) FlushInput();
  if (!SendChunks(m.message, p)) return false;
  if (!answers) {
    Wait(kNoAnswerWaitMs);
    return true;
  }
  if (!ReadAck(kCoderMessageAckMs)) return false;
  Wait(kAckWaitMs);
  return true;
}
