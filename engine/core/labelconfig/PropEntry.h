// One keyword of a property-text table: its id, its LABELPROP_/FIELDPROP_ name (the key
// is the part after the last underscore) and its value type. A table ends with id 0.
#pragma once

namespace proptext {

struct PropEntry {
  int id;
  const char* name;
  int type;
};

}  // namespace proptext
