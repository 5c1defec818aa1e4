// The common values of a field handed to callers of the engine's exported classes.
#pragma once
#include <cstdint>

struct tagSDK_COMMON {
  static constexpr int kNameChars = 100;
  static constexpr int kContentChars = 500;
  static constexpr int kColumnChars = 301;
  char dataType = 0;                 // the data source character
  char16_t name[kNameChars] = {};    // the field name
  std::int16_t secondDatabase = 0;   // set when the field reads a database other than the first
  char16_t content[kContentChars] = {};
  char16_t column[kColumnChars] = {};  // the database column name
};
