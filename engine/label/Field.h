// The field base class as far as the engine core calls it; the label subsystem builds the
// class in full on this base.
#pragma once

class CField {
 public:
  virtual ~CField() = default;
  // 1 with the field's name and content (sizes count the terminator) when the field is
  // to be logged; else 0 and empty texts.
  virtual int CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) = 0;
};
