// A loaded text table: one private heap holds the header, the entries and all texts, so
// unloading is one operation.
#pragma once
#include <cstdint>
#include <vector>

#include "modules/langstrings/LangFileParser.h"
#include "modules/langstrings/LangStrings.h"
#include "platform/memory/Heap.h"

namespace langstrings {

enum class TableOrder { ByNumber, ByKey, FileOrder };

// Null when there are no texts or memory runs out.
LANGTEXTTABLE* BuildTable(const std::vector<ParsedText>& texts, TableOrder order, std::size_t initialHeap);

// The first text in table order with the number or key; null when absent or the table is
// not a live table.
const char16_t* FindByNumber(const LANGTEXTTABLE* table, int number);
const char16_t* FindByKey(const LANGTEXTTABLE* table, const char16_t* key);

int TextCount(const LANGTEXTTABLE* table);

// False for null or a pointer that is not a table.
bool DestroyTable(LANGTEXTTABLE* table);

}  // namespace langstrings
