// A field's own block of the property text: opened with its head line and common lines,
// closed into the movable block the field hands back, and its common lines read back.
// Every field kind's GetFieldDescriptionToText and SetFieldDescriptionFromText start and
// end with these steps; what lies between is the kind's own.
#pragma once
#include <string>
#include <string_view>

#include "platform/memory/GlobalMem.h"

class CField;

namespace fieldblock {

// The block's text and its indent, which follows the nesting as lines are added.
struct Block {
  std::string out;
  int indent = 0;
};

// The block opened at the field's indent with keyword as its head (the label's writing
// position and the field's first save id among the common lines).
Block Open(CField& field, std::string_view keyword);
// Closes the block: its text as a movable block, *length (may be null) its size with the
// terminator.
plat::HGLOBAL Close(Block& block, long* length);
// The common lines of a block read into the field's record and its first save id.
void ReadCommon(CField& field, const char* text);

}  // namespace fieldblock
