#include "engine/printing/stores/PrinterConfig.h"

#include <cstdio>
#include <string_view>

#include "engine/core/util/OvnUtil.h"

namespace {

// Keys of the store rows, in their order. "PortType" carries the character table and
// "CharTable" the port type: stored databases depend on this crossing.
constexpr const char16_t* kPrinterConfigKeys[10] = {
    u"ModelNickName", u"PrinterDescription", u"DriverName",   u"DriverParam",      u"Port",
    u"PortType",      u"ProducerId",         u"ProducerName", u"ProducerIdLetter", u"CharTable"};

std::u16string Decimal(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

std::uint8_t ParseByte(const std::u16string& text) {
  int digits = 0;
  return static_cast<std::uint8_t>(ovn::ParseIntW(text.c_str(), &digits));
}

void CopyOut(const std::u16string& text, char16_t* buffer, int size) { ovn::CopyStringW(buffer, text.c_str(), size); }

}  // namespace

bool DriverNamesEqual(const std::u16string& a, const std::u16string& b) { return ovn::CompareNoCase(a, b) == 0; }

clsPrinterConfig::clsPrinterConfig() { Clear(); }

clsPrinterConfig& clsPrinterConfig::operator=(const clsPrinterConfig& other) {
  if (this != &other) {
    index_ = other.index_;
    portType_ = other.portType_;
    port_ = other.port_;
    driverName_ = other.driverName_;
    driverParameters_ = other.driverParameters_;
    description_ = other.description_;
    producerName_ = other.producerName_;
    modelNickName_ = other.modelNickName_;
    charTable_ = other.charTable_;
    producerId_ = other.producerId_;
    producerIdLetter_ = other.producerIdLetter_;
    readFromDatabase_ = other.readFromDatabase_;
  }
  changed_ = 1;
  return *this;
}

void clsPrinterConfig::Clear() {
  port_.clear();
  driverName_.clear();
  driverParameters_.clear();
  description_.clear();
  producerName_.clear();
  modelNickName_.clear();
  portType_ = charTable_ = producerId_ = 0;
  producerIdLetter_ = u' ';
  readFromDatabase_ = 0;
  changed_ = 0;
}

void clsPrinterConfig::GetPort(char16_t* b, int s) const { CopyOut(port_, b, s); }
void clsPrinterConfig::GetDriverName(char16_t* b, int s) const { CopyOut(driverName_, b, s); }
void clsPrinterConfig::GetDriverParameters(char16_t* b, int s) const { CopyOut(driverParameters_, b, s); }
void clsPrinterConfig::GetPrinterDescription(char16_t* b, int s) const { CopyOut(description_, b, s); }
void clsPrinterConfig::GetProducerName(char16_t* b, int s) const { CopyOut(producerName_, b, s); }
void clsPrinterConfig::GetModelNickName(char16_t* b, int s) const { CopyOut(modelNickName_, b, s); }

void clsPrinterConfig::SetText(std::u16string& member, const std::u16string& text) {
  member = text;
  if (!text.empty()) changed_ = 1;
}

void clsPrinterConfig::SetPort(const std::u16string& t) { SetText(port_, t); }
void clsPrinterConfig::SetDriverParameters(const std::u16string& t) { SetText(driverParameters_, t); }
void clsPrinterConfig::SetPrinterDescription(const std::u16string& t) { SetText(description_, t); }
void clsPrinterConfig::SetProducerName(const std::u16string& t) { SetText(producerName_, t); }
void clsPrinterConfig::SetModelNickName(const std::u16string& t) { SetText(modelNickName_, t); }

void clsPrinterConfig::SetDriverName(const std::u16string& text) {
  std::u16string name = text;
  std::size_t cut = ovn::ToLower(name).find(u".d32");
  if (cut != std::u16string::npos) name.resize(cut);
  SetText(driverName_, name);
  // Driver names become module file names: only printable ASCII is accepted.
  for (char16_t c : driverName_) {
    if (c < 32 || c > 126) {
      driverName_.clear();
      break;
    }
  }
}

void clsPrinterConfig::SetByte(std::uint8_t& member, std::uint8_t value) {
  if (member != value) {
    member = value;
    changed_ = 1;
  }
}

void clsPrinterConfig::SetPortType(std::uint8_t v) { SetByte(portType_, v); }
void clsPrinterConfig::SetPortType(const std::u16string& t) { SetByte(portType_, ParseByte(t)); }
void clsPrinterConfig::SetCharTable(std::uint8_t v) { SetByte(charTable_, v); }
void clsPrinterConfig::SetCharTable(const std::u16string& t) { SetByte(charTable_, ParseByte(t)); }
void clsPrinterConfig::SetProducerId(std::uint8_t v) { SetByte(producerId_, v); }
void clsPrinterConfig::SetProducerId(const std::u16string& t) { SetByte(producerId_, ParseByte(t)); }

void clsPrinterConfig::SetProducerIdLetter(char16_t letter) {
  // No letter is a blank, as for an empty text: a zero would end the saved text early.
  if (letter == 0) letter = u' ';
  if (producerIdLetter_ != letter) {
    producerIdLetter_ = letter;
    changed_ = 1;
  }
}

void clsPrinterConfig::SetProducerIdLetter(const std::u16string& text) {
  SetProducerIdLetter(text.empty() ? u' ' : text[0]);
}

void clsPrinterConfig::GetManufacturerID(char16_t* buffer, int size) const {
  if (size <= 0 || !buffer) return;
  buffer[0] = 0;
  if (size < 4) return;
  char16_t letter = (producerIdLetter_ >= u'A' && producerIdLetter_ <= u'Z') ? producerIdLetter_ : u'A';
  std::u16string text = Decimal(producerId_);
  if (text.size() < 2) text.insert(0, 1, u'0');
  text += letter;
  CopyOut(text, buffer, size);
}

void clsPrinterConfig::SetManufacturerID(const std::u16string& text) {
  std::size_t i = 0;
  int value = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') value = value * 10 + (text[i++] - u'0');
  SetByte(producerId_, static_cast<std::uint8_t>(value));
  SetProducerIdLetter(i < text.size() ? text[i] : char16_t(0));
}

int clsPrinterConfig::HasModels() const {
  std::u16string lower = ovn::ToLower(driverName_);
  return lower != u"drvwindows" && lower != u"drvrs485";
}

std::u16string clsPrinterConfig::GetModel() const {
  if (!HasModels()) return {};
  // a text that is only the model word names the model too
  std::size_t blank = driverParameters_.find(u' ');
  if (blank == 0) return {};
  return ovn::Trim(std::u16string_view(driverParameters_).substr(0, blank));
}

std::u16string clsPrinterConfig::GetParamsOnly() const {
  if (!HasModels()) return driverParameters_;
  std::size_t blank = driverParameters_.find(u' ');
  if (blank == std::u16string::npos || blank == 0 || blank + 1 == driverParameters_.size()) return {};
  return ovn::Trim(std::u16string_view(driverParameters_).substr(blank));
}

void clsPrinterConfig::GetModel(char16_t* b, int s) const { CopyOut(GetModel(), b, s); }
void clsPrinterConfig::GetParamsOnly(char16_t* b, int s) const { CopyOut(GetParamsOnly(), b, s); }

void clsPrinterConfig::SetModelAndParams(const std::u16string& model, const std::u16string& parameters) {
  std::u16string text;
  if (!model.empty()) text = model + u' ';
  text += parameters;
  if (text.size() > 200) text.resize(200);
  SetDriverParameters(text);
}

void clsPrinterConfig::GetValuesToArrays(StringList& keys, StringList& values) const {
  const std::u16string numbers[] = {Decimal(charTable_), Decimal(producerId_), Decimal(portType_)};
  values.push_back(modelNickName_);
  values.push_back(description_);
  values.push_back(driverName_);
  values.push_back(driverParameters_);
  values.push_back(port_);
  values.push_back(numbers[0]);
  values.push_back(numbers[1]);
  values.push_back(producerName_);
  values.push_back(std::u16string(1, producerIdLetter_));
  values.push_back(numbers[2]);
  for (const char16_t* key : kPrinterConfigKeys) keys.emplace_back(key);
}

int clsPrinterConfig::SetValueFromDbString(const StringList& row) {
  if (row.size() < 2) return 0;
  const std::u16string& key = row[0];
  const std::u16string& value = row[1];
  int which = -1;
  for (int i = 0; i < 10; ++i) {
    if (key == kPrinterConfigKeys[i]) {
      which = i;
      break;
    }
  }
  switch (which) {
    case 0:
      SetModelNickName(value);
      break;
    case 1:
      SetPrinterDescription(value);
      break;
    case 2:
      SetDriverName(value);
      break;
    case 3:
      SetDriverParameters(value);
      break;
    case 4:
      SetPort(value);
      break;
    case 5:
      SetByte(charTable_, ParseByte(value));
      break;
    case 6:
      SetProducerId(value);
      break;
    case 7:
      SetProducerName(value);
      break;
    case 8:
      SetProducerIdLetter(value);
      break;
    case 9:
      SetByte(portType_, ParseByte(value));
      break;
    default:
      return 0;
  }
  return 1;
}
