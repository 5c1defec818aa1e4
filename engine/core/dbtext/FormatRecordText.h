// A column format text as the shared format widgets edit it, and back: only through the
// format builder and parser, so every text a dialog stores is one the parser reads back.
#pragma once
#include <string>

#include "ui/format/FormatRecord.h"

namespace ovn::dbtext {

// "N..." and "T..." give their kind with the parsed settings (the decoding defaults where
// the body cannot be decoded); anything else the kind none.
ui::FormatRecord FormatToRecord(const std::u16string& format);
// The built format text with its kind letter; empty for the kind none.
std::u16string RecordToFormat(const ui::FormatRecord& record);

}  // namespace ovn::dbtext
