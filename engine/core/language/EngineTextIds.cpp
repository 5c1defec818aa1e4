#include "engine/core/language/EngineTextIds.h"

namespace engtext {

namespace {
#define ORVANE_ENGINE_TEXT_ROW(number, key) {number, #key},
const tagTEXTTABLE kTable[] = {ORVANE_ENGINE_TEXTS(ORVANE_ENGINE_TEXT_ROW){-1, nullptr}};
#undef ORVANE_ENGINE_TEXT_ROW
}  // namespace

const tagTEXTTABLE* EngineTextTable() { return kTable; }

int EngineTextCount() { return static_cast<int>(sizeof kTable / sizeof kTable[0]) - 1; }

}  // namespace engtext
