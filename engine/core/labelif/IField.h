// What the engine core asks of a field. The label floor's field base class implements it.
#pragma once

class IField {
 public:
  virtual ~IField() = default;
  // 1 with the field's name and content (sizes count the terminator) when the field is
  // to be logged; else 0 and empty texts.
  virtual int CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) = 0;
};
