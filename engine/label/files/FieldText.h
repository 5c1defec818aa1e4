// The common head and tail of a field's block in the property text, and the reader of the
// common lines, over the field's common record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/label/model/FieldRecord.h"

class CField;

namespace fieldtext {

// What the common lines carry besides the record.
struct CommonExtras {
  int fieldNumber = 0;  // position in the field list while the label writes its fields
  int orgAutoId = 0;    // row id of the field in the label file it was first saved in
};

// Appends "FIELD(keyword)" and "{" at indent, raises indent by 2 and appends the common
// lines in table order; lines whose value has no text are left out.
void MakeFieldStringCommonHeader(std::string& out, int& indent, std::string_view keyword, const tagFIELD& field,
                                 const CommonExtras& extras);
// Lowers indent by 2 (not below 0) and appends "}".
void CloseFieldString(std::string& out, int& indent);

// Reads the common lines of one block up to its closing brace. Positions are moved by the
// read offsets (for pasted and imported fields) and clipped to 0; texts are cut to their
// members. Returns where reading stopped.
const char* SetCommonFieldPropertiesFromString(tagFIELD& field, CommonExtras& extras, const char* text,
                                               int readOffsetX = 0, int readOffsetY = 0);

// The colour lines a block gave (RGB values).
struct GivenColours {
  bool foreground = false, background = false;
  COLORREF foregroundRgb = 0, backgroundRgb = 0xFFFFFF;
};
// What a field that keeps palette indexes takes for a colour the block did not give.
enum class NotGiven { Kept, BlackOnWhite };

// Sets them on the field: as RGB values (with the marker) where the field can keep them,
// else as the label's nearest palette indexes. With BlackOnWhite, on a driver of more
// than one colour, what was not given (and a background equal to the foreground) is
// black on white.
void ApplyGivenColours(CField& field, const GivenColours& given, NotGiven missing = NotGiven::Kept);

}  // namespace fieldtext
