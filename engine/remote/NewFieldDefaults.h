// The defaults a new field takes: the settings the label keeps from the last field of the
// kind, else the kind's own defaults with what the label's sides and its printer decide (the
// set-up's default barcode type, whether the printer draws Data Matrix, Codablock, PDF417 and
// QR Code itself, the side a rich text field goes to). Kinds without such defaults keep those
// of their constructor. The designer gives them to a new field's copy before its property
// sheet opens; a remote client's new field takes those of the symbol kinds.
#pragma once

class CField;

namespace newfield {

void PrepareNewField(CField& field);
// Only the two-dimensional symbols (PDF417, Data Matrix, Codablock F, QR Code, MaxiCode),
// whose constructors leave no module size that prints, and the multi-line text, whose
// constructor leaves no font size that prints; false for any other kind.
bool PrepareNewSymbolField(CField& field);

}  // namespace newfield
