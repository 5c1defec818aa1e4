// The designer's text-key table: the numbers it asks for, with the keys its language file
// holds them under. It is drawn from the engine's id table (both programs read one language
// file under the same numbers and keys) by the blocks of consecutive numbers the designer
// uses, so no key is written twice.
#pragma once
#include <span>

#include "modules/langstrings/LangStrings.h"

namespace designer {

// The table handed to the language module at every load; ends with {-1, null}.
const tagTEXTTABLE* DesignerTextTable();
// The entries before the end entry.
int DesignerTextCount();

// A block of the table: its first number and how many consecutive numbers follow.
struct TextBlock {
  int first;
  int count;
};
std::span<const TextBlock> DesignerTextBlocks();

}  // namespace designer
