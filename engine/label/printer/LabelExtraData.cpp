// The printer driver's extra data carried in the field text as the pseudo field block
// "EXTRADATA": written from the driver's bytes and handed back to the driver on reading.
#include <algorithm>
#include <string>
#include <string_view>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/PropText.h"
#include "platform/text/Digits.h"

namespace {

constexpr int kTextRoom = 4000;

// The value of a "BITS=" line (blanks around "=" allowed), or false for any other line.
bool BitsValue(std::string_view line, std::string_view* value) {
  if (!proptext::StartsNoCase(line, "BITS")) return false;
  std::size_t p = 4;
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  if (p >= line.size() || line[p] != '=') return false;
  ++p;
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  line.remove_prefix(p);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  *value = line;
  return true;
}

}  // namespace

int CLabel::char2int(char c) {
  int v = plat::HexDigitValue(c);
  return v < 0 ? 0 : v;
}

plat::HGLOBAL CLabel::FastHexStringToBinaryData(const char* hex, unsigned long digits) {
  const unsigned long bytes = digits / 2;
  if (!hex || bytes == 0) return nullptr;
  // A character that is no hex digit makes the whole value malformed: no bytes rather
  // than wrong ones.
  for (unsigned long i = 0; i < 2 * bytes; ++i)
    if (plat::HexDigitValue(hex[i]) < 0) return nullptr;
  plat::HGLOBAL block = plat::GlobalAlloc(plat::GMEM_MOVEABLE, bytes);
  auto* out = static_cast<unsigned char*>(plat::GlobalLock(block));
  if (!out) {
    if (block) plat::GlobalFree(block);
    return nullptr;
  }
  for (unsigned long i = 0; i < bytes; ++i)
    out[i] = static_cast<unsigned char>(char2int(hex[2 * i]) * 16 + char2int(hex[2 * i + 1]));
  plat::GlobalUnlock(block);
  return block;
}

plat::HGLOBAL CLabel::MakeExtraDataFakeField(int bytes, int hexForm, int indent, int* length) {
  if (length) *length = 0;
  if (bytes <= 0) return nullptr;
  plat::HGLOBAL data = plat::GlobalAlloc(plat::GHND, static_cast<std::size_t>(bytes));
  if (!data) return nullptr;
  auto* raw = static_cast<char*>(plat::GlobalLock(data));
  if (!raw) {
    plat::GlobalFree(data);
    return nullptr;
  }
  Printer().ExtraDataSave(reinterpret_cast<char16_t*>(raw), bytes);

  indent = std::clamp(indent, 0, proptext::kMaxIndent);
  std::string text;
  text.reserve(static_cast<std::size_t>(bytes) * (hexForm ? 2 : 0) + kTextRoom);
  proptext::AddIndent(text, indent);
  text += "FIELD(";
  text += proptext::kExtraDataKeyword;
  text += ")\r\n";
  proptext::AddIndent(text, indent);
  text += "{\r\n";
  std::string value;
  if (hexForm) {
    proptext::PropValue v;
    v.bytes = std::string_view(raw, static_cast<std::size_t>(bytes));
    proptext::MakeLabelPropParamtypeString(value, proptext::kBytes, v, static_cast<std::uint32_t>(bytes));
  }
  plat::GlobalUnlock(data);
  if (hexForm) {
    plat::GlobalFree(data);
  } else {
    // The block stays allocated for the reader of the text, who frees it.
    value = proptext::MakeBlockReference(proptext::kExtraDataKeyword, static_cast<std::uint32_t>(bytes), data);
  }
  proptext::MakeNewPropLine(text, "BITS", value, 2 * indent);
  proptext::AddIndent(text, indent);
  text += "}\r\n";

  plat::HGLOBAL out = plat::GlobalFromBytes(text.c_str(), text.size() + 1);
  if (!out) {
    if (!hexForm) plat::GlobalFree(data);
    return nullptr;
  }
  if (length) *length = static_cast<int>(text.size() + 1);
  return out;
}

void CLabel::SetExtraDriverDataFromText(const char* text, int sameProcess) {
  if (!text) return;
  std::string_view t = text;
  std::string_view value;
  bool found = false;
  for (std::size_t at = 0; at < t.size() && !found;) {
    std::size_t start = at;
    while (start < t.size() && (t[start] == ' ' || t[start] == '\t')) ++start;
    std::size_t end = start;
    while (end < t.size() && t[end] != '\r' && t[end] != '\n') ++end;
    std::string_view line = t.substr(start, end - start);
    at = end;
    if (at < t.size() && t[at] == '\r') ++at;
    if (at < t.size() && t[at] == '\n') ++at;
    // The block ends at its closing brace; a following field's head ends it as well, so
    // that a block without its brace never takes another field's bytes.
    if (!line.empty() && line.front() == '}') break;
    if (proptext::StartsNoCase(line, "FIELD(")) break;
    found = BitsValue(line, &value);
  }
  if (!found || value.empty()) return;

  plat::HGLOBAL block = nullptr;
  std::uint32_t count = 0;
  if (value.front() == '<') {
    const auto source = sameProcess ? proptext::TextSource::kSameProcess : proptext::TextSource::kOutside;
    block = proptext::TakeBlockReference(value, source, nullptr, &count);
  } else {
    block = FastHexStringToBinaryData(value.data(), static_cast<unsigned long>(value.size()));
    count = static_cast<std::uint32_t>(value.size() / 2);
  }
  if (!block) return;
  const int size = Printer().ExtraDataSize();
  if (size > 0 && static_cast<std::uint32_t>(size) == count) {
    if (void* bytes = plat::GlobalLock(block)) {
      Printer().ExtraLabelData(static_cast<char16_t*>(bytes), size);
      plat::GlobalUnlock(block);
    }
  }
  plat::GlobalFree(block);
}
