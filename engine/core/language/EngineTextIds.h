// The engine's text ids by name: each text number the engine asks for, named by the key its
// text stands under in the language files (the list is `EngineTextList.h`). Code asks for a
// text as `engtext::IDS_UNTITLED`, never by its number.
#pragma once
#include "engine/core/language/EngineTextList.h"
#include "modules/langstrings/LangStrings.h"

namespace engtext {

#define ORVANE_ENGINE_TEXT_NAME(number, key) key = number,
enum Id : int { ORVANE_ENGINE_TEXTS(ORVANE_ENGINE_TEXT_NAME) };
#undef ORVANE_ENGINE_TEXT_NAME

// Ends with the number -1.
const tagTEXTTABLE* EngineTextTable();
// The entries before the end entry.
int EngineTextCount();

}  // namespace engtext
