#include "modules/dblink/services/DbLinkTexts.h"

#include <iterator>

namespace dblink {

namespace {

#define ORVANE_DBLINK_TEXT_ROW(number, key) {number, #key},
const tagTEXTTABLE kTexts[] = {ORVANE_DBLINK_TEXTS(ORVANE_DBLINK_TEXT_ROW){-1, nullptr}};
#undef ORVANE_DBLINK_TEXT_ROW
static_assert(std::size(kTexts) == kDbLinkTextCount + 1);

}  // namespace

const tagTEXTTABLE* DbLinkTextTable() { return kTexts; }

}  // namespace dblink
