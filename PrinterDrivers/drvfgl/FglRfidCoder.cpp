#include "PrinterDrivers/drvfgl/FglRfidCoder.h"

#include <cctype>
#include <iterator>
#include <utility>

#include "PrinterDrivers/cardencoder/HexText.h"
#include "PrinterDrivers/cardencoder/MadDirectory.h"
#include "PrinterDrivers/drvfgl/FglLink.h"

namespace {

constexpr int kKeyAnswerMs = 200, kReadAnswerMs = 2000, kWriteAnswerMs = 500, kTypeAnswerMs = 500, kNakAnswerMs = 200;
constexpr char kNak = 0x15;

constexpr FglCardTypeName kCardTypes[] = {
    {kFglUltralight, "Mifare Ultralight"},
    {kFglUltralightEv1Small, "Mifare Ultralight-EV1 64 bytes"},
    {kFglUltralightEv1, "Mifare Ultralight-EV1 128 bytes"},
    {kFglUltralightC, "Mifare Ultralight-C   144 bytes"},
    {kFglClassic1K, "Mifare Classic-1K"},
    {kFglClassic4K, "Mifare Classic-4K"},
};

struct TagTypeRow {
  const char* answer;
  int code;
};
constexpr TagTypeRow kTagTypes[] = {
    {"Mifare Ultralight/ISO14443A", kFglUltralight},
    {"I-code SL2", 0},
    {"Mifare 1k", kFglClassic1K},
    {"Mifare 4k", kFglClassic4K},
    {"Mifare Ultralight EV1", kFglUltralightEv1},
    {"NTAG21x", 0},
    {"NTAG20x", 0},
    {"Mifare Ultralight C", kFglUltralightC},
    {"Mifare Ultralight/C/NTAG20x", 0},
    {"Mifare Desfire or Mifare Desfire EV1", 0},
    {"Tag-IT HF-I", 0},
};
constexpr int kEv1ProbePage = 16;

}  // namespace

const FglCardTypeName* FglCardTypeNames(int* count) {
  *count = int(std::size(kCardTypes));
  return kCardTypes;
}

const char* FglCardTypeNameOf(int code) {
  for (const auto& t : kCardTypes)
    if (t.code == code) return t.name;
  return nullptr;
}

int FglRfidCoder::CardType() const {
  if (!Classic()) return 3;
  return cardType_ == kFglClassic4K ? 2 : 1;
}

int FglRfidCoder::Address(int sector, int block) const {
  return Classic() ? cardenc::AbsoluteBlock(sector, block) : block;
}

bool FglRfidCoder::SetSectorKey(cardenc::KeyKind kind, std::string_view key, int) {
  if (!cardenc::IsHexOfLength(key, 12)) return false;
  std::string command = kind == cardenc::KeyKind::A ? "<RFK00" : "<RFK01";
  for (std::size_t i = 0; i < 12; i += 2) {
    command += ',';
    command += key.substr(i, 2);
  }
  command += '>';
  if (!link_.Write(command)) return false;
  link_.Read(9, 0, kKeyAnswerMs);  // an acknowledgement some firmware gives; nothing to judge
  return true;
}

void FglRfidCoder::ErrorFromNak() {
  std::string letter;
  if (link_.Write("<RFSN0>")) letter = link_.Read(199, 0, kNakAnswerMs).substr(0, 1);
  letter_ = letter.empty() ? 0 : letter[0];
  error_ = "Card error " + (letter.empty() ? std::string("?") : letter);
}

bool FglRfidCoder::Read(int address, std::string* out) {
  letter_ = 0;
  const bool classic = Classic();
  const std::size_t digits = classic ? 32 : 8;
  if (!link_.Write("<RFR2," + std::to_string(address) + (classic ? ",16,1>" : ",4,1>"))) return false;
  const std::string answer = link_.Read(199, digits, kReadAnswerMs);
  if (answer.size() == 1 && answer[0] == kNak) {
    ErrorFromNak();
    return false;
  }
  if (!cardenc::IsHexOfLength(answer, digits)) {
    error_ = "Could not read block " + std::to_string(address);
    return false;
  }
  *out = answer;
  return true;
}

bool FglRfidCoder::ReadBlockText(int sector, int block, std::string* out) { return Read(Address(sector, block), out); }

bool FglRfidCoder::WriteBlockText(int sector, int block, std::string_view text) {
  const bool classic = Classic();
  const std::size_t digits = classic ? 32 : 8;
  const int address = Address(sector, block);
  if (text.empty() && !classic) return true;  // a page without a source record: nothing to write
  if (!cardenc::IsHexOfLength(text, digits)) {
    error_ = "Bad block data for block " + std::to_string(address);
    return false;
  }
  if (!link_.Write("<RFW2," + std::to_string(address) + (classic ? ",0,16>" : ",0,4>") + std::string(text))) return false;
  const std::string answer = link_.Read(49, 0, kWriteAnswerMs);
  if (!answer.empty()) {
    if (answer.size() == 1 && answer[0] == kNak) ErrorFromNak();
    else error_ = "Write of block " + std::to_string(address) + " refused";
    return false;
  }
  // silence is the protocol's only sign of success: the block read back shows it was stored.
  // A trailer reads back without its keys; the writes under its new keys that follow show it.
  if (classic && block == cardenc::TrailerBlock(sector)) return true;
  std::string back;
  if (!Read(address, &back)) return false;
  std::string upper(text);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : back) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (back != upper) {
    error_ = "Block " + std::to_string(address) + " did not keep the data written";
    return false;
  }
  return true;
}

std::string FglRfidCoder::TakeTransportError() { return std::exchange(error_, {}); }

int FglRfidCoder::AskCardType() {
  if (!link_.Write("<RFTT>")) return 0;
  std::string answer = link_.Read(199, 0, kTypeAnswerMs);
  if (const auto cr = answer.find('\r'); cr != std::string::npos) answer.resize(cr);
  int code = 0;
  for (const auto& row : kTagTypes)
    if (answer == row.answer) code = row.code;
  if (code == kFglUltralightEv1) {
    const int saved = cardType_;
    cardType_ = kFglUltralightEv1;
    std::string page;
    if (!Read(kEv1ProbePage, &page)) code = kFglUltralightEv1Small;
    cardType_ = saved;
    error_.clear();
  }
  return FglCardTypeNameOf(code) ? code : 0;
}

void FglRfidCoder::SendRfc() {
  if (link_.Write("<RFC>")) link_.Read(79, 0, kTypeAnswerMs);
}

bool FglRfidCoder::Feed(bool cut) {
  link_.Read(99, 0, 100);  // what the printer said before does not answer the feed
  if (!link_.Write(cut ? "<p>" : "<q>")) return false;
  return !link_.Read(99, 0, 3000).empty();
}

std::string FglRfidCoder::CardSerial(int timeoutMs) {
  if (!link_.Write("<RFSN2,1>")) return {};
  const std::string answer = link_.Read(99, 0, timeoutMs);
  std::size_t from = 0;
  while (from < answer.size() && static_cast<signed char>(answer[from]) < '0') ++from;
  std::string serial = answer.substr(from, 98);
  while (!serial.empty() && (serial.back() == '\r' || serial.back() == '\n')) serial.pop_back();
  return serial;
}
