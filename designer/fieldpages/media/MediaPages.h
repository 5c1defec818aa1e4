// The type pages of the magnetic stripe and RFID fields, registered with the field
// property sheet in place of the stand-in pages.
#pragma once

namespace designer {

class DialogHost;

// `host` outlives every sheet (the EPC panel comes from its start-up's tag encoder).
void RegisterMediaPages(const DialogHost& host);

}  // namespace designer
