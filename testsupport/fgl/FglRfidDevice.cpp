#include "testsupport/fgl/FglRfidDevice.h"

#include <cctype>
#include <utility>

namespace testsupport {

namespace {

constexpr char kNak = 0x15;

bool Decimal(const std::string& text, int* value) {
  if (text.empty() || text.size() > 6) return false;
  for (unsigned char c : text)
    if (!std::isdigit(c)) return false;
  *value = std::stoi(text);
  return true;
}

bool Hex(std::string_view text) {
  for (unsigned char c : text)
    if (!std::isxdigit(c)) return false;
  return true;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

}  // namespace

void FglRfidDevice::SetMode(Mode mode) {
  std::lock_guard lock(lock_);
  mode_ = mode;
}
void FglRfidDevice::SetTagType(std::string text) {
  std::lock_guard lock(lock_);
  tagType_ = std::move(text);
}
void FglRfidDevice::SetErrorLetter(char letter) {
  std::lock_guard lock(lock_);
  errorLetter_ = letter;
}
std::vector<std::string> FglRfidDevice::Commands() {
  std::lock_guard lock(lock_);
  return commands_;
}
std::vector<std::string> FglRfidDevice::Refusals() {
  std::lock_guard lock(lock_);
  return refusals_;
}

void FglRfidDevice::Arrived(std::string_view bytes) {
  std::lock_guard lock(lock_);
  buffer_.append(bytes);
  while (TakeCommand()) {
  }
}

void FglRfidDevice::Ended() {
  std::lock_guard lock(lock_);
  // a write whose data ran to the end of the connection
  if (!buffer_.empty()) {
    buffer_ += '\r';
    while (TakeCommand()) {
    }
  }
  buffer_.clear();
}

void FglRfidDevice::Send(const std::string& bytes) {
  if (mode_ != Mode::Silent) listener_.Send(bytes);
}

void FglRfidDevice::Nak(const std::string& why) {
  refusals_.push_back(why);
  Send(std::string(1, kNak));
}

bool FglRfidDevice::TakeCommand() {
  // bytes between commands (line ends) are passed over
  const std::size_t open = buffer_.find('<');
  if (open == std::string::npos) {
    buffer_.clear();
    return false;
  }
  buffer_.erase(0, open);
  const std::size_t close = buffer_.find('>');
  if (close == std::string::npos) return false;
  const std::string inside = buffer_.substr(1, close - 1);
  std::size_t end = close + 1;
  std::string data;
  if (inside.rfind("RFW", 0) == 0) {
    const auto params = Split(inside.substr(3));
    int count = 0;
    if (params.size() == 4 && Decimal(params[3], &count)) {
      // a byte count: the data is its hexadecimal digits
      const std::size_t digits = std::size_t(count) * 2;
      if (buffer_.size() < end + digits) return false;
      data = buffer_.substr(end, digits);
      end += digits;
    } else {
      const std::size_t stop = buffer_.find_first_of("\r<", end);
      if (stop == std::string::npos) return false;
      data = buffer_.substr(end, stop - end);
      end = stop + (buffer_[stop] == '\r' ? 1 : 0);
    }
  }
  buffer_.erase(0, end);
  commands_.push_back("<" + inside + ">" + data);
  std::size_t nameEnd = 0;
  while (nameEnd < inside.size() && std::isalpha(static_cast<unsigned char>(inside[nameEnd]))) ++nameEnd;
  const std::string name = inside.substr(0, nameEnd);
  const std::string rest = inside.substr(nameEnd);
  Run(name, rest.empty() ? std::vector<std::string>{} : Split(rest), data);
  return true;
}

void FglRfidDevice::Run(const std::string& name, const std::vector<std::string>& p, const std::string& data) {
  if (name == "RFK") {
    // RFK0 then the key kind digit, six hexadecimal byte pairs
    if (p.size() != 7 || p[0].size() != 2 || p[0][0] != '0' || (p[0][1] != '0' && p[0][1] != '1'))
      return Nak("malformed key load");
    std::string key;
    for (std::size_t i = 1; i < 7; ++i) {
      if (p[i].size() != 2 || !Hex(p[i])) return Nak("malformed key byte");
      key += p[i];
    }
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    keyB_ = p[0][1] == '1';
    key_ = key;
    return;
  }
  if (name == "RFR") {
    int format = 0, block = 0, bytes = 0, count = 0;
    if (p.size() != 4 || !Decimal(p[0], &format) || format != 2 || !Decimal(p[1], &block) || !Decimal(p[2], &bytes) ||
        (bytes != 16 && bytes != 4) || !Decimal(p[3], &count) || count != 1)
      return Nak("malformed read");
    std::string hex;
    if (key_.empty() && bytes == 16) return Nak("read without a key");
    if (!card_.Read(keyB_, key_, block, &hex) || hex.size() != std::size_t(bytes) * 2) return Nak("read refused");
    return Send(hex);
  }
  if (name == "RFW") {
    int format = 0, block = 0, lockFlag = 0, count = 0;
    if (p.size() < 3 || p.size() > 4 || !Decimal(p[0], &format) || format != 2 || !Decimal(p[1], &block) ||
        !Decimal(p[2], &lockFlag) || lockFlag > 1 || (p.size() == 4 && (!Decimal(p[3], &count) || count * 2 != int(data.size()))))
      return Nak("malformed write");
    if (!Hex(data) || (data.size() != 32 && data.size() != 8)) return Nak("malformed write data");
    if (data.size() == 32 && key_.empty()) return Nak("write without a key");
    if (mode_ == Mode::ForgetWrites) return;
    if (!card_.Write(keyB_, key_, block, data)) return Nak("write refused");
    return;
  }
  if (name == "RFTT" && p.empty()) return Send(tagType_ + "\r");
  if (name == "RFSN") {
    if (p.size() == 1 && p[0] == "0") return Send(std::string(1, errorLetter_) + "\r");
    int format = 0, option = 0;
    if (p.size() != 2 || !Decimal(p[0], &format) || format != 2 || !Decimal(p[1], &option)) return Nak("malformed serial");
    return Send(card_.Uid() + "\r");
  }
  if (name == "RFC" && p.empty()) return;
  // the end of a ticket, with or without a cut: the card moves on
  if ((name == "p" || name == "q") && p.empty()) return;
  Nak("unknown command " + name);
}

}  // namespace testsupport
