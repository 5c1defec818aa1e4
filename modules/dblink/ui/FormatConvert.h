// A column format text as the shared format widgets edit it, and back: only through the
// format builder and parser, so every text a dialog stores is one the parser reads back.
#pragma once
#include <string>

#include "ui/format/FormatRecord.h"

class DbConSession;

namespace dblink {

// "N..." and "T..." give their kind with the parsed settings (the decoding defaults where
// the body cannot be decoded); anything else the kind none.
ui::FormatRecord FormatToRecord(const std::u16string& format);
// The built format text with its kind letter; empty for the kind none.
std::u16string RecordToFormat(const ui::FormatRecord& record);
// The kind name a cell shows for a format text: text 1001 for N, 1002 for T, else empty.
std::u16string FormatKindName(DbConSession& session, const std::u16string& format);
// The widgets' captions from the session's language (numbers 1000 to 1039).
ui::FormatTexts FormatTextsOf(DbConSession& session);

}  // namespace dblink
