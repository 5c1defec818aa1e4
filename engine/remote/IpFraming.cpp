#include "engine/remote/IpFraming.h"

#include <algorithm>
#include <cstdio>

namespace ipframe {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The whole length of the message, or 0 when the digits are not a usable length.
std::uint32_t ParseLength(std::string_view digits) {
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return 0;
    value = value * 16 + std::uint64_t(d);
  }
  if (value < kHeaderLength || value > kMaxMessage) return 0;
  return std::uint32_t(value);
}

}  // namespace

std::string Header(std::size_t payloadLength) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#!TH%08x", static_cast<unsigned>(payloadLength + kHeaderLength));
  return buf;
}

std::string Frame(std::string_view payload) {
  std::string out = Header(payload.size());
  out.append(payload);
  return out;
}

void Receiver::Reset() {
  header_.clear();
  body_.clear();
  bodyLength_ = 0;
  collecting_ = false;
}

bool Receiver::Feed(const char* data, std::size_t length, const Deliver& deliver) {
  std::size_t pos = 0;
  while (pos < length) {
    if (collecting_) {
      const std::size_t take = std::min(bodyLength_ - body_.size(), length - pos);
      body_.append(data + pos, take);
      pos += take;
      if (body_.size() == bodyLength_) {
        std::string body;
        body.swap(body_);
        Reset();
        deliver(body);
      }
      continue;
    }
    // The marker byte by byte: a byte that does not continue it starts the search afresh
    // (no part of "#!TH" repeats its first byte, so nothing else can be a start).
    while (pos < length && header_.size() < kHeaderLength) {
      const char c = data[pos++];
      if (header_.size() < kMarkerLength && c != kMarker[header_.size()]) {
        skipped_ += header_.size() + (c == kMarker[0] ? 0 : 1);
        header_.clear();
        if (c == kMarker[0]) header_ += c;
        continue;
      }
      header_ += c;
    }
    if (header_.size() < kHeaderLength) break;
    const std::uint32_t whole = ParseLength(std::string_view(header_).substr(kMarkerLength, 8));
    if (whole == 0) {
      Reset();
      return false;
    }
    bodyLength_ = whole - kHeaderLength;
    header_.clear();
    if (length - pos >= bodyLength_) {
      const std::string_view payload(data + pos, bodyLength_);
      pos += bodyLength_;
      Reset();
      deliver(payload);
    } else {
      collecting_ = true;
      body_.reserve(bodyLength_);
    }
  }
  return true;
}

}  // namespace ipframe
