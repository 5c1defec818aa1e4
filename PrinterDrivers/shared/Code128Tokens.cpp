#include "PrinterDrivers/shared/Code128Tokens.h"

#include <algorithm>
#include <cstring>

#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

// The bytes of the engine's symbol strings.
constexpr std::uint8_t kFirstPair = 128, kLastPair = 227, kFnc3 = 228, kFnc2 = 229, kShift = 230, kCodeC = 231,
                       kCodeB = 232, kCodeA = 233, kFnc4B = 234, kFnc4A = 235, kFnc1 = 236, kStartA = 240,
                       kStartC = 242, kStop = 243, kNulA = 254, kEnd = 255;
// The engine writes this many bytes at most, its end byte included.
constexpr std::size_t kAnswerBytes = 100;
// Symbol character values.
constexpr int kFnc3Value = 96, kFnc2Value = 97, kShiftValue = 98, kCodeCValue = 99, kCodeBValue = 100,
              kCodeAValue = 101, kFnc1Value = 102, kStartValue = 103, kControlOffset = 64, kCheckModulus = 103;

}  // namespace

std::optional<std::vector<Code128Token>> DecodeCode128Answer(const std::uint8_t* answer, std::size_t size) {
  // a token a byte up to the end: one allocation
  const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(answer, kEnd, size));
  if (!end) return std::nullopt;
  std::vector<Code128Token> tokens;
  tokens.reserve(std::size_t(end - answer));
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = answer[i];
    if (b == kEnd) return tokens;
    if (b == 0) return std::nullopt;  // the engine writes NUL as its own byte
    if (b < 128)
      tokens.push_back({Code128Op::Data, b});
    else if (b <= kLastPair)
      tokens.push_back({Code128Op::Pair, std::uint8_t(b - kFirstPair)});
    else if (b >= kStartA && b <= kStartC)
      tokens.push_back({Code128Op::Start, std::uint8_t('A' + (b - kStartA))});
    else
      switch (b) {
        case kFnc3:
          tokens.push_back({Code128Op::Fnc3});
          break;
        case kFnc2:
          tokens.push_back({Code128Op::Fnc2});
          break;
        case kShift:
          tokens.push_back({Code128Op::Shift});
          break;
        case kCodeC:
          tokens.push_back({Code128Op::Code, 'C'});
          break;
        case kCodeB:
          tokens.push_back({Code128Op::Code, 'B'});
          break;
        case kCodeA:
          tokens.push_back({Code128Op::Code, 'A'});
          break;
        case kFnc4A:
        case kFnc4B:
          tokens.push_back({Code128Op::Fnc4});
          break;
        case kFnc1:
          tokens.push_back({Code128Op::Fnc1});
          break;
        case kStop:
          tokens.push_back({Code128Op::Stop});
          break;
        case kNulA:
          tokens.push_back({Code128Op::Data, 0});
          break;
        default:
          return std::nullopt;
      }
  }
  return std::nullopt;
}

std::string EncodeCode128Answer(const std::vector<Code128Token>& tokens) {
  std::string out;
  char set = 'B';
  for (const Code128Token& t : tokens) {
    switch (t.op) {
      case Code128Op::Start:
        set = char(t.value);
        out += char(kStartA + (t.value - 'A'));
        break;
      case Code128Op::Code:
        set = char(t.value);
        out += char(t.value == 'A' ? kCodeA : t.value == 'B' ? kCodeB : kCodeC);
        break;
      case Code128Op::Shift:
        out += char(kShift);
        break;
      case Code128Op::Fnc1:
        out += char(kFnc1);
        break;
      case Code128Op::Fnc2:
        out += char(kFnc2);
        break;
      case Code128Op::Fnc3:
        out += char(kFnc3);
        break;
      case Code128Op::Fnc4:
        out += char(set == 'A' ? kFnc4A : kFnc4B);
        break;
      case Code128Op::Pair:
        out += char(kFirstPair + t.value);
        break;
      case Code128Op::Data:
        out += t.value == 0 ? char(kNulA) : char(t.value);
        break;
      case Code128Op::Stop:
        out += char(kStop);
        break;
    }
  }
  out += char(kEnd);
  return out;
}

std::optional<std::vector<Code128Token>> AskCode128Tokens(PRNIO_SESSION* session, std::string_view text, bool gs1) {
  // the flag byte, the text and its end: the engine writes its answer over the same buffer
  if (text.size() > std::size_t(kServerTextBytes) || text.find('\0') != std::string_view::npos) return std::nullopt;
  if (!HasDriverHostCallback(session)) return std::nullopt;
  // room for the longest text, its flag and end, or the longest answer
  std::uint8_t buffer[std::max<std::size_t>(std::size_t(kServerTextBytes) + 2, kAnswerBytes) + 1] = {};
  buffer[0] = gs1 ? 1 : 0;
  std::memcpy(buffer + 1, text.data(), text.size());
  CallDriverHostCallback(SRV_Code128, ToPrnWord(buffer), session);
  return DecodeCode128Answer(buffer, kAnswerBytes);
}

std::vector<int> Code128Values(const std::vector<Code128Token>& tokens) {
  std::vector<int> values;
  char set = 'B';
  for (const Code128Token& t : tokens) {
    int v = -1;
    switch (t.op) {
      case Code128Op::Start:
        set = char(t.value);
        v = kStartValue + (t.value - 'A');
        break;
      case Code128Op::Code:
        v = t.value == 'A' ? kCodeAValue : t.value == 'B' ? kCodeBValue : kCodeCValue;
        set = char(t.value);
        break;
      case Code128Op::Shift:
        v = kShiftValue;
        break;
      case Code128Op::Fnc1:
        v = kFnc1Value;
        break;
      case Code128Op::Fnc2:
        v = kFnc2Value;
        break;
      case Code128Op::Fnc3:
        v = kFnc3Value;
        break;
      case Code128Op::Fnc4:
        v = set == 'A' ? kCodeAValue : kCodeBValue;
        break;
      case Code128Op::Pair:
        v = t.value;
        break;
      case Code128Op::Data:
        // sets A and B share the values of blank to underscore; controls are A's, lower case B's
        v = t.value < ' ' ? t.value + kControlOffset : t.value - ' ';
        break;
      case Code128Op::Stop:
        break;
    }
    values.push_back(v);
    if (t.op == Code128Op::Stop) break;
  }
  return values;
}

int Code128CheckValue(const std::vector<Code128Token>& tokens) {
  long sum = 0;
  long weight = 0;
  for (int v : Code128Values(tokens)) {
    if (v < 0) continue;
    sum += v * std::max(weight, 1L);
    ++weight;
  }
  return int(sum % kCheckModulus);
}

char Code128SetAfter(const std::vector<Code128Token>& tokens) {
  char set = 'B';
  for (const Code128Token& t : tokens) {
    if (t.op == Code128Op::Stop) break;
    if (t.op == Code128Op::Start || t.op == Code128Op::Code) set = char(t.value);
  }
  return set;
}

std::string RenderCode128(const std::vector<Code128Token>& tokens, const Code128Notation& n) {
  std::string out;
  auto put = [&out](const char* text) {
    if (text) out += text;
  };
  char set = 'B';
  for (const Code128Token& t : tokens) {
    if (t.op == Code128Op::Stop) break;
    switch (t.op) {
      case Code128Op::Start:
        set = char(t.value);
        put(n.start[t.value - 'A']);
        break;
      case Code128Op::Code:
        set = char(t.value);
        put(n.code[t.value - 'A']);
        break;
      case Code128Op::Shift:
        put(n.shift);
        break;
      case Code128Op::Fnc4:
        if (set != 'C' && n.fnc4InSet[set - 'A']) {
          put(n.fnc4InSet[set - 'A']);
          break;
        }
        [[fallthrough]];
      case Code128Op::Fnc1:
      case Code128Op::Fnc2:
      case Code128Op::Fnc3:
        put(n.fnc[int(t.op) - int(Code128Op::Fnc1)]);
        break;
      case Code128Op::Pair:
        if (n.pairAsByte) {
          out += char(t.value);
        } else {
          out += char('0' + t.value / 10);
          out += char('0' + t.value % 10);
        }
        break;
      case Code128Op::Data:
        if (n.escape)
          out += n.escape(t.value);
        else
          out += char(t.value);
        break;
      case Code128Op::Stop:
        break;
    }
  }
  return out;
}
