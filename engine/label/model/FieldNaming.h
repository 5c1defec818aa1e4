// What the fields without text of their own share: the side of a new field's box and the
// status update with an empty text line.
#pragma once
#include <cstdint>

#include "platform/WinTypes.h"

class CField;
class CLabel;

namespace fieldnaming {

// The side of a new square box: a quarter of the label's height, or of its width below 800
// (else 200), whichever is smaller.
LONG NewFieldSide(const CLabel* label);
// Position, size (flagged when sizeFlag), the common rows and an empty property text.
void UpdatePlainStatus(CField& field, bool sizeFlag);

}  // namespace fieldnaming
