#include "asciisrv/core/AsciiTexts.h"

#include <iterator>

namespace asciitext {
namespace {

#define ORVANE_ASCIISRV_TEXT_ROW(number, key) {number, #key},
constexpr tagTEXTTABLE kTable[] = {ORVANE_ASCIISRV_TEXTS(ORVANE_ASCIISRV_TEXT_ROW){-1, nullptr}};
#undef ORVANE_ASCIISRV_TEXT_ROW

}  // namespace

const tagTEXTTABLE* AsciiTextTable() { return kTable; }
int AsciiTextCount() { return static_cast<int>(std::size(kTable)) - 1; }

}  // namespace asciitext
