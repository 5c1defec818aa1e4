// One keyword of a property-text table: its id, its LABELPROP_/FIELDPROP_ name (the key
// is the part after the last underscore) and its value type. A table ends with id 0.
#pragma once

namespace proptext {

struct PropEntry {
  int id = 0;
  const char* name = nullptr;
  int type = 0;
  // Where the key starts in the name and its length, found when the table is built, so that
  // a reader matching every line of a label against a table measures no name.
  unsigned keyAt = 0;
  unsigned keyLength = 0;

  constexpr PropEntry() = default;
  constexpr PropEntry(int entryId, const char* entryName, int entryType)
      : id(entryId), name(entryName), type(entryType) {
    if (!name) return;
    unsigned length = 0;
    for (; name[length]; ++length)
      if (name[length] == '_') keyAt = length + 1;
    keyLength = length - keyAt;
  }
};

}  // namespace proptext
