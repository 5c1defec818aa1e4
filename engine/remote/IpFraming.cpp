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

std::size_t MaxPayload(std::string_view head) {
  // a payload shorter than the prefix is shorter than every limit
  if (head.size() < kPrefixLength || head.substr(0, kPrefix.size()) != kPrefix) return kMaxOtherPayload;
  switch (head[kPrefix.size()]) {
    case '0':
    case '1':
      return kMaxRequestPayload;
    case '2':
    case '3':
      return kMaxAnswerPayload;
    case 'L':
      return kMaxChannelPayload;
    default:
      return kMaxOtherPayload;
  }
}

bool HoldBudget::Take(std::size_t bytes, bool large) {
  const std::size_t whole = limit_.load(), kept = reserve_.load();
  const std::size_t limit = large ? (kept < whole ? whole - kept : 0) : whole;
  std::size_t held = held_.load();
  do {
    if (bytes > limit || held > limit - bytes) return false;
  } while (!held_.compare_exchange_weak(held, held + bytes));
  return true;
}

void HoldBudget::Give(std::size_t bytes) { held_ -= bytes; }

HoldBudget& HoldBudget::Shared() {
  static HoldBudget budget(std::size_t(256) << 20, std::size_t(64) << 20);
  return budget;
}

Receiver::~Receiver() { Reset(); }

void Receiver::Reset() {
  header_.clear();
  std::string().swap(body_);
  if (charged_ && budget_) budget_->Give(charged_);
  if (charged_ && peer_) peer_->Give(charged_);
  charged_ = 0;
  bodyLength_ = 0;
  collecting_ = false;
  checked_ = false;
}

bool Receiver::Refuse(Refusal why) {
  refused_ = why;
  Reset();
  return false;
}

bool Receiver::Grow(std::size_t bytes) {
  const std::size_t need = body_.size() + bytes;
  if (need <= body_.capacity() && need <= charged_) return true;
  // in steps that double, never beyond the declared length, each step paid for first
  const std::size_t step = std::min(bodyLength_, std::max({need, 2 * body_.capacity(), std::size_t(0x10000)}));
  if (step > charged_) {
    const std::size_t more = step - charged_;
    const bool large = bodyLength_ > kOrdinaryPayload;
    if (peer_ && !peer_->Take(more, large)) return false;
    if (budget_ && !budget_->Take(more, large)) {
      if (peer_) peer_->Give(more);
      return false;
    }
    charged_ = step;
  }
  body_.reserve(step);
  return true;
}

bool Receiver::Feed(const char* data, std::size_t length, const Deliver& deliver) {
  std::size_t pos = 0;
  while (pos < length) {
    if (collecting_) {
      const std::size_t take = std::min(bodyLength_ - body_.size(), length - pos);
      if (!checked_) {
        // the kind is known from the first bytes of the payload
        const std::size_t want = std::min(kPrefixLength, bodyLength_);
        std::string head = body_.substr(0, want);
        head.append(data + pos, std::min(want - head.size(), take));
        if (head.size() == want) {
          if (bodyLength_ > MaxPayload(head)) return Refuse(Refusal::kTooLong);
          checked_ = true;
        }
      }
      if (!Grow(take)) return Refuse(Refusal::kNoRoom);
      body_.append(data + pos, take);
      pos += take;
      if (body_.size() == bodyLength_) {
        std::string body;
        body.swap(body_);
        Reset();
        skipping_ = false;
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
        skipping_ = true;
        header_.clear();
        if (c == kMarker[0]) header_ += c;
        continue;
      }
      header_ += c;
    }
    if (header_.size() < kHeaderLength) break;
    const std::uint32_t whole = ParseLength(std::string_view(header_).substr(kMarkerLength, 8));
    if (whole == 0) return Refuse(Refusal::kBadLength);
    bodyLength_ = whole - kHeaderLength;
    header_.clear();
    if (length - pos >= bodyLength_) {
      // whole in this read: delivered from the read's own bytes, nothing held
      const std::string_view payload(data + pos, bodyLength_);
      if (bodyLength_ > MaxPayload(payload.substr(0, kPrefixLength))) return Refuse(Refusal::kTooLong);
      pos += bodyLength_;
      Reset();
      skipping_ = false;
      deliver(payload);
    } else {
      collecting_ = true;
      checked_ = false;
    }
  }
  return true;
}

}  // namespace ipframe
