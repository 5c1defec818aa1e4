// One field record as a set-up file stores it: name, kind word, number and command text
// joined by "|", in UTF-8. The form has no escape, so a "|" (or a line break, which ends an
// ini line) in a name or command is refused when it is typed, never written.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

// Why a name or command cannot be stored; empty when it can.
enum class FieldTextFault { None, Bar, LineBreak, TooLong };
FieldTextFault CheckFieldName(std::u16string_view name);
FieldTextFault CheckFieldCommand(std::u16string_view command);
// The first fault of the record's texts.
FieldTextFault CheckFieldRecord(const FieldSetup& field);

// The stored text (UTF-16; the file holds it as UTF-8).
std::u16string FormatFieldRecord(const FieldSetup& field);
// A stored text: parts cut at "|", trailing blanks removed, a missing part empty.
FieldSetup ParseFieldRecord(std::u16string_view text);

}  // namespace asciisrv
