// SSCC numbering and its set-up in section "EAN128" of the settings file.
#include "engine/label/barcode/Ean128.h"

#include "engine/label/barcode/BarUtils.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/ini/FileLock.h"
#include "platform/ini/Profile.h"

namespace {

constexpr const char16_t* kSection = u"EAN128";
constexpr std::size_t kAi00Data = 18;  // extension digit, ILN, serial, check digit

std::u16string Ean128Read(const std::u16string& file, const char16_t* key, const char16_t* def, int chars) {
  std::u16string buf(static_cast<std::size_t>(chars) + 1, u'\0');
  auto n = plat::GetPrivateProfileStringW(kSection, key, def, buf.data(), static_cast<std::uint32_t>(buf.size()),
                                          file.c_str());
  buf.resize(n);
  return buf;
}

// Leading blanks, an optional '-', digits; 1 when there are no digits.
long ParseSigned(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = i < text.size() && text[i] == u'-';
  if (negative) ++i;
  if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return 1;
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    if (value < 1'000'000'000) value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

unsigned long long ParseSerial(const std::u16string& text) {
  unsigned long long value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + static_cast<unsigned>(c - u'0');
  }
  return value;
}

std::u16string Ean128Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

CEan128::~CEan128() = default;

std::u16string CEan128::SettingsFile() const {
  if (!settingsFile_.empty()) return settingsFile_;
  CWorkspace* ws = label_ ? label_->GetWorkspace() : nullptr;
  return ws ? ws->IniFilePath() : std::u16string();
}

void CEan128::StartAiSerialNumbering(int* step) {
  ReadAiSetupFromFile();
  if (step) *step = step_;
}

void CEan128::ReadAiSetupFromFile() {
  std::u16string file = SettingsFile();
  iln_ = Ean128Read(file, u"ILN", u"0000000", kMaxIlnChars);
  serial_ = Ean128Read(file, u"SERIAL", u"000000000", kMaxSerialChars);
  step_ = static_cast<int>(ParseSigned(Ean128Read(file, u"STEP", u"1", 20)));
  long group = ParseSigned(Ean128Read(file, u"GROUP", u"1", 20));
  group_ = group < 0 ? 1u : static_cast<std::uint32_t>(group);
}

int CEan128::WriteAiSetupToFile() {
  std::u16string file = SettingsFile();
  if (file.empty()) return 0;
  plat::IniFileLock lock(file);
  bool ok = plat::WritePrivateProfileStringW(kSection, u"ILN", iln_.c_str(), file.c_str());
  // A serial that NextAiSerialNumber stored already is not written again: another process
  // may have gone on from it since.
  if (serial_ != storedSerial_)
    ok = plat::WritePrivateProfileStringW(kSection, u"SERIAL", serial_.c_str(), file.c_str()) && ok;
  ok = plat::WritePrivateProfileStringW(kSection, u"STEP", Ean128Wide(std::to_string(step_)).c_str(), file.c_str()) &&
       ok;
  ok = plat::WritePrivateProfileStringW(kSection, u"GROUP", Ean128Wide(std::to_string(group_)).c_str(), file.c_str()) &&
       ok;
  return ok ? 1 : 0;
}

void CEan128::SetAiSetup(std::u16string iln, std::u16string serial, int step, std::uint32_t group) {
  iln_ = std::move(iln);
  serial_ = std::move(serial);
  step_ = step;
  group_ = group;
}

int CEan128::ResetGroupCounter() {
  int counted = groupCounter_;
  groupCounter_ = 0;
  return counted;
}

int CEan128::GetAiSerialNumberLength(const std::u16string& iln) {
  return iln.size() == 6 ? 10 : iln.size() == 9 ? 7 : 9;
}

std::u16string CEan128::AiInsertLeadingZeros(const std::u16string& text, int length) {
  if (length > 79) length = 79;
  if (static_cast<int>(text.size()) >= length) return text;
  return std::u16string(static_cast<std::size_t>(length) - text.size(), u'0') + text;
}

std::size_t CEan128::SerialPosition(const std::u16string& data) const {
  const char16_t* ai = CBarUtils::wSearchForEanAi(data.c_str(), u"00");
  if (!ai) return std::u16string::npos;
  std::size_t at = static_cast<std::size_t>(ai - data.c_str()) + 2;
  std::size_t serialLength = static_cast<std::size_t>(GetAiSerialNumberLength(iln_));
  // The serial must lie inside the field's data, before its check digit.
  if (at + kAi00Data > data.size() || 1 + iln_.size() + serialLength > kAi00Data - 1) return std::u16string::npos;
  return at + 1 + iln_.size();
}

std::u16string CEan128::GetAI00SerialNumber(const std::u16string& data) const {
  const char16_t* ai = CBarUtils::wSearchForEanAi(data.c_str(), u"00");
  if (!ai) return {};
  std::size_t at = static_cast<std::size_t>(ai - data.c_str()) + 2 + 1 + iln_.size();
  if (at >= data.size()) return {};
  return data.substr(at, static_cast<std::size_t>(GetAiSerialNumberLength(iln_)));
}

int CEan128::PutAI00SerialNumber(const char16_t* serial, std::u16string& data) const {
  std::size_t at = SerialPosition(data);
  if (at == std::u16string::npos) return 0;
  int length = GetAiSerialNumberLength(iln_);
  std::u16string text = AiInsertLeadingZeros(serial ? serial : serial_.c_str(), length);
  data.replace(at, static_cast<std::size_t>(length), text, text.size() - static_cast<std::size_t>(length));
  return 1;
}

int CEan128::NextAiSerialNumber(std::u16string& data) {
  std::size_t at = SerialPosition(data);
  if (at == std::u16string::npos) return 0;
  int length = GetAiSerialNumberLength(iln_);
  ++groupCounter_;
  std::u16string serial = GetAI00SerialNumber(data);
  if (groupCounter_ >= static_cast<long long>(group_)) {
    groupCounter_ = 0;
    std::u16string file = SettingsFile();
    if (file.empty()) return 0;
    // Ean128Read, advance and store under one lock, before the label goes out: another process
    // may have issued serials since this job started, and a crash after printing must not
    // hand out the same serial again.
    plat::IniFileLock lock(file);
    if (!lock.Held()) return 0;
    std::u16string stored = Ean128Read(file, u"SERIAL", serial.c_str(), kMaxSerialChars);
    long long next = static_cast<long long>(ParseSerial(stored)) + step_;
    if (next < 0) next = 0;
    unsigned long long modulus = 1;
    for (int i = 0; i < length; ++i) modulus *= 10;
    std::u16string text =
        AiInsertLeadingZeros(Ean128Wide(std::to_string(static_cast<unsigned long long>(next) % modulus)), length);
    if (!plat::WritePrivateProfileStringW(kSection, u"SERIAL", text.c_str(), file.c_str())) return 0;
    serial = text;
    storedSerial_ = text;
  }
  serial_ = serial;
  if (!PutAI00SerialNumber(serial.c_str(), data)) return 0;
  // The check digit over "00" and the 17 digits after it, as the field's 18th digit.
  std::size_t field = at - 1 - iln_.size();
  std::string digits;
  for (std::size_t i = 0; i < kAi00Data; ++i) {
    char16_t c = data[field + i];
    digits += c < 0x80 ? static_cast<char>(c) : '?';
  }
  int check = OVBar_GetBarcodeChkDigit(OVBAR_EAN13, 0, ("00" + digits).c_str()) & 0xFF;
  if (check) data[field + kAi00Data - 1] = static_cast<char16_t>(check);
  return 1;
}

void CEan128::SaveAiSerialNumber(const std::u16string& serial) {
  savedSerial_ = serial.substr(0, kMaxSerialChars);
  savedGroupCounter_ = groupCounter_;
}

std::u16string CEan128::UnsaveAiSerialNumber() {
  groupCounter_ = savedGroupCounter_;
  return savedSerial_;
}
