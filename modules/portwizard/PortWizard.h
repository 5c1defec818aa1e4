// The serial port set-up module PortWizard.so: one modal dialog that edits the line
// settings (rate, data bits, parity, stop bits, handshaking) of a COM port's row in the
// configured port table (platform/serial/PortTable.h). Its captions come from the caller
// through a text callback, so that they are the calling driver's words.
#pragma once
#include <cstdint>

#include "platform/module/Export.h"

namespace portwizard {

// The texts the dialog asks for.
enum TextId : std::int32_t {
  kTextSettings = 1500,
  kTextBaudRate = 1501,
  kTextDataBits = 1502,
  kTextParity = 1503,
  kTextStopBits = 1504,
  kTextHandshaking = 1505,
  kTextOneBit = 1506,
  kTextBits = 1507,
  kTextNone = 1508,
  kTextOdd = 1509,
  kTextEven = 1510,
  kTextOff = 1511,
  kTextSoftware = 1512,
  kTextHardware = 1513,
  kTextOk = 1514,
  kTextCancel = 1515,
};

inline constexpr int kTextChars = 300;
// The port name buffer the caller hands in: at most this many characters and the zero.
inline constexpr int kPortNameChars = 279;

// One text asked of the caller: it copies at most kTextChars UTF-8 bytes of the text into
// `text` and answers their count (0: no text).
struct TextRequest {
  std::int32_t textId;
  char text[kTextChars + 1];
};
// Called with the caller's user value and flag 0.
using TextCallback = std::int32_t (*)(std::intptr_t userValue, std::int32_t flag, TextRequest* request);

}  // namespace portwizard

// Shows the set-up of the port named in `portName` ("COM3"; the name is left as it is)
// over `owner` (a QWidget or null) and writes the settings chosen to the port table. 1 when
// they were written; 0 for another port kind, Cancel, or a table that cannot be written.
OVN_EXPORT int ComSetup_ChangeSettings(std::intptr_t userValue, void* owner, portwizard::TextCallback texts,
                                       char* portName);
