#include "asciisrv/core/FieldRecord.h"

#include <array>
#include <charconv>

namespace asciisrv {
namespace {

FieldTextFault CheckText(std::u16string_view text, std::size_t most) {
  if (text.find(u'|') != std::u16string_view::npos) return FieldTextFault::Bar;
  if (text.find_first_of(u"\r\n") != std::u16string_view::npos) return FieldTextFault::LineBreak;
  if (text.size() > most) return FieldTextFault::TooLong;
  return FieldTextFault::None;
}

std::u16string_view TrimRight(std::u16string_view s) {
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

// A leading decimal number with an optional sign; 0 when there is none.
std::int32_t RecordNumber(std::u16string_view s) {
  std::string ascii;
  for (char16_t c : s) {
    if (c > 0x7F) break;
    ascii += static_cast<char>(c);
  }
  std::size_t i = ascii.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  std::int32_t n = 0;
  const char* first = ascii.data() + i;
  if (*first == '+') ++first;
  std::from_chars(first, ascii.data() + ascii.size(), n);
  return n;
}

}  // namespace

FieldTextFault CheckFieldName(std::u16string_view name) { return CheckText(name, kFieldNameChars); }
FieldTextFault CheckFieldCommand(std::u16string_view command) { return CheckText(command, kFieldCommandChars); }

FieldTextFault CheckFieldRecord(const FieldSetup& field) {
  const FieldTextFault f = CheckFieldName(field.name);
  return f != FieldTextFault::None ? f : CheckFieldCommand(field.command);
}

std::u16string FormatFieldRecord(const FieldSetup& field) {
  std::int32_t number = field.length;
  if (field.kind == FieldKind::Composite) number = field.skipDecimals ? -1 : field.onlyDecimals ? -2 : 0;
  const std::string n = std::to_string(number);
  std::u16string text = field.name;
  text += u'|';
  text += FieldKindWord(field.kind);
  text += u'|';
  text += std::u16string(n.begin(), n.end());
  text += u'|';
  text += field.command;
  return text;
}

FieldSetup ParseFieldRecord(std::u16string_view text) {
  std::array<std::u16string_view, 4> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t bar = i + 1 < parts.size() ? text.find(u'|') : std::u16string_view::npos;
    parts[i] = TrimRight(text.substr(0, bar));
    if (bar == std::u16string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  FieldSetup f;
  f.name = parts[0].substr(0, kFieldNameChars);
  f.kind = FieldKindFromWord(parts[1]);
  const std::int32_t number = RecordNumber(parts[2]);
  f.command = parts[3].substr(0, kFieldCommandChars);
  if (f.kind == FieldKind::Composite) {
    f.skipDecimals = number == -1;
    f.onlyDecimals = number == -2;
    f.length = 0;
  } else {
    f.length = number;
  }
  return f;
}

}  // namespace asciisrv
