// The defaults a new field's copy takes before its property sheet opens: the settings the
// label keeps from the last field of the kind, else the kind's own defaults with what the
// label's sides and its printer decide (the set-up's default barcode type, whether the
// printer draws Data Matrix, Codablock, PDF417 and QR Code itself, the side a rich text
// field goes to). Kinds without such defaults keep those of their constructor.
#pragma once

class CField;

namespace designer {

void PrepareNewField(CField& copy);

}  // namespace designer
