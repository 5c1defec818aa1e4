// Fields through the clipboard: the selected fields are copied as a field block (and a
// single picture field also as a picture); a paste inserts the fields of a block a step
// further towards the bottom right each time, a single field record, or a picture as a new
// picture field. Blocks from other processes are checked before any use.
#pragma once
#include <cstdint>

#include "designer/shell/FieldBlock.h"
#include "platform/gdi/GdiTypes.h"

class CLabel;
class QClipboard;

namespace designer {

class COVNView;

// What the view keeps of the clipboard between commands.
struct ClipState {
  int pasteRepeat = 0;           // how often the current block was pasted
  std::uint32_t clipStamp = 0;   // stamp of the last block copied or pasted
  POINT copiedTopLeft{}, copiedBottomRight{};
};

// Copy (true) or the copy step of a cut (false) of the selected fields; false when nothing
// is selected or the clipboard took nothing (text IDS_CLIPERROR or IDS_NOMEMORY shown).
bool CopyFieldsToClipboard(COVNView& view, bool copy);
// Pastes what the clipboard offers; true when a field was added.
bool PasteFromClipboard(COVNView& view);
// Whether the clipboard holds fields or a picture.
bool ClipboardCanPaste();
// Inserts the fields of a checked block; the number of fields added.
int PasteFieldBlock(CLabel& label, ClipState& state, const fieldblock::Block& block);

}  // namespace designer
