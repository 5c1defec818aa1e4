// RFID fields (sub-code 194) written into the card through the printer's encoder on the
// direct link, and the card id the engine asks for (sub-code 185).
#pragma once
#include <string>
#include <string_view>

#include "PrinterDrivers/framework/PrnIO.h"

struct FglState;

struct FglEncodeResult {
  bool ok = false;
  std::string message;  // why it failed, without keys or lock data; empty on success
  int userText = 0;     // the language file's text the user sees, 0 for none
};

// The card data text written through the link to the session's printer.
FglEncodeResult FglEncodeMifare(FglState& z, std::string_view cardData);
// Sub-code 194: the field's card data encoded; a failed card gets the VOID stamp and 0.
PrnWord FglRfidEncode(PRNIO_SESSION* s, const PrnWord* record);
// Sub-code 214: the service block's operation (byte 4); 7 runs the service panel.
PrnWord FglRfidService(PRNIO_SESSION* s, PrnWord* record);
// Sub-code 185, operation 15: the card's serial number into the caller's text.
PrnWord FglServiceOperation(FglState& z, const std::intptr_t* record);
