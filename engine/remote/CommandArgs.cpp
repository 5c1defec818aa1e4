#include "engine/remote/CommandArgs.h"

#include <cstring>

#include "platform/text/Tokens.h"

void CommandArgs::SkipBlanks() {
  while (*p_ == ' ') ++p_;
}

bool CommandArgs::AtEnd() const {
  const char* p = p_;
  while (*p == ' ') ++p;
  return *p == 0;
}

CommandArgs::Got CommandArgs::Word(std::string& out, std::size_t limit) {
  out.clear();
  if (AtEnd()) return Got::kMissing;
  p_ = ovn::GetTokenA(out, p_);
  return out.size() > limit ? Got::kTooLong : Got::kValue;
}

CommandArgs::Got CommandArgs::Number(std::int64_t& out, std::int64_t low, std::int64_t high) {
  out = 0;
  SkipBlanks();
  if (*p_ == 0) return Got::kMissing;
  const char* start = p_;
  while (*p_ && *p_ != ' ') ++p_;
  const char* q = start;
  bool negative = false;
  if (*q == '-') {
    negative = true;
    ++q;
  }
  if (q == p_) return Got::kNotNumber;
  std::int64_t value = 0;
  bool tooBig = false;
  for (; q < p_; ++q) {
    if (*q < '0' || *q > '9') return Got::kNotNumber;
    if (value > (INT64_C(1) << 40)) tooBig = true;  // far beyond any range a command takes
    if (!tooBig) value = value * 10 + (*q - '0');
  }
  if (tooBig) return Got::kOutOfRange;
  out = negative ? -value : value;
  return (out < low || out > high) ? Got::kOutOfRange : Got::kValue;
}

CommandArgs::Got CommandArgs::Rest(std::string& out, std::size_t limit) {
  SkipBlanks();
  out.assign(p_);
  p_ += out.size();
  if (out.empty()) return Got::kMissing;
  return out.size() > limit ? Got::kTooLong : Got::kValue;
}

CommandWord SplitCommandWord(const char* text) {
  CommandWord w;
  if (!text) text = "";
  const char* blank = std::strchr(text, ' ');
  if (!blank) {
    w.word = text;
    w.arguments = text + w.word.size();
    return w;
  }
  w.word.assign(text, blank);
  while (*blank == ' ') ++blank;
  w.arguments = blank;
  return w;
}
