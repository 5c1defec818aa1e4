// The module's text table: each text number with the key it stands under in the
// module's language files and in the language text database.
#pragma once
#include "modules/langstrings/LangStrings.h"

namespace dblink {

// 116 entries, ended by the number -1.
const tagTEXTTABLE* DbLinkTextTable();
constexpr int kDbLinkTextCount = 116;

}  // namespace dblink
