// The type pages of the magnetic stripe and RFID fields, registered with the field
// property sheet in place of the stand-in pages.
#pragma once
#include "designer/fieldpages/FieldSheet.h"

namespace designer {

class DialogHost;
struct TagEncoderBinding;

TypePageBuilder MagStripePages(const DialogHost& host);
// `epc`: the tag encoder whose panel the RFID page shows (null: none).
TypePageBuilder RfidPages(const DialogHost& host, TagEncoderBinding* epc);

// `host` outlives every sheet (the EPC panel comes from its start-up's tag encoder).
void RegisterMediaPages(const DialogHost& host);

}  // namespace designer
