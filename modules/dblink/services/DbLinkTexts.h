// The module's text table: each text number with the key it stands under in the
// module's language files and in the language text database. Both the table and the
// names below are drawn from one list (`DbLinkTextList.h`); code asks for a text as
// `dblinktext::IDS_CANNOTCONNECT`, never by its number.
#pragma once
#include "modules/dblink/services/DbLinkTextList.h"
#include "modules/langstrings/LangStrings.h"

namespace dblinktext {

#define ORVANE_DBLINK_TEXT_NAME(number, key) key = number,
enum Id : int { ORVANE_DBLINK_TEXTS(ORVANE_DBLINK_TEXT_NAME) };
#undef ORVANE_DBLINK_TEXT_NAME

}  // namespace dblinktext

namespace dblink {

#define ORVANE_DBLINK_TEXT_ONE(number, key) +1
inline constexpr int kDbLinkTextCount = 0 ORVANE_DBLINK_TEXTS(ORVANE_DBLINK_TEXT_ONE);
#undef ORVANE_DBLINK_TEXT_ONE

// kDbLinkTextCount entries, ended by the number -1.
const tagTEXTTABLE* DbLinkTextTable();

}  // namespace dblink
