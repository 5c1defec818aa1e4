// What the fields without text of their own share: the display name of their type, the
// first free automatic name, the side of a new field's box and the status update with an
// empty text line.
#pragma once
#include <cstdint>

#include "platform/WinTypes.h"

class CField;
class CLabel;

namespace fieldnaming {

// The language text textId, or fallback when the text is missing, cut to a field name.
void DisplayName(CLabel* label, int textId, const char16_t* fallback, char16_t* out);
// The first name made from pattern ("%03d" and 1, 2, 3, ...) that no field of the label uses.
void AutomaticName(CLabel* label, const char* pattern, char16_t* out);
// The side of a new square box: a quarter of the label's height, or of its width below 800
// (else 200), whichever is smaller.
LONG NewFieldSide(const CLabel* label);
// Position, size (flagged when sizeFlag), the common rows and an empty property text.
void UpdatePlainStatus(CField& field, bool sizeFlag);

}  // namespace fieldnaming
