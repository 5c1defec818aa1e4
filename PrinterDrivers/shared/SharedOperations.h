// The driver-interface operations whose body several label-printer drivers share. Where a
// step differs per driver (its font sizes, its font creation, its text measurement, its
// session clean-up), the driver hands it in by role.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "platform/gdi/GdiTypes.h"

// The corner of the field rectangle where printing starts: rotation 1 right-top, 2
// right-bottom, 3 left-bottom, any other left-top (`PRNIO_GetPrintOrigin`).
void PrintOriginForRotation(int rotation, const PrnRect& rect, int* x, int* y);
PrnWord SharedGetPrintOrigin(PRNIO_SESSION* session, const PrnWord* args);

// `PRNIO_ActualToPrinter` and `PRNIO_PrinterToActual` through the frame's rectangle mapping.
PrnWord SharedActualToPrinter(PRNIO_SESSION* session, const PrnWord* args);
PrnWord SharedPrinterToActual(PRNIO_SESSION* session, const PrnWord* args);

// The module file's name up to its first dot, in capitals, is `upperName`: a driver module
// loaded under another name is not this driver.
bool ModuleFileIs(const std::filesystem::path& file, std::string_view upperName);

// Up to five driver names (null skipped) as the list of server request 18, which gives the
// configured printer ports that use one of them: the number of ports, each in *ports.
// 0 without an engine entry or when the names do not fit the request's buffer.
int BuildMultiString(std::vector<std::string>* ports, const char* const names[5], PRNIO_SESSION* session);

// A printer-resident barcode's width in label units, from the engine's length in dots
// (request 1): ratio code 201 gives 2.5:1, 202 2:1, any other 3:1; the narrow bar arrives
// as 300 plus dots.
int SharedGetBarCodeWidth(PRNIO_SESSION* session, int type, int ratioCode, int narrow, const char* text);

// `PRNIO_FieldFont`: a font number outside 100-108 becomes 100 with width and height
// 0x4000 + 30 (a direct size of 30 label units); the driver sizes and makes the font.
struct FieldFontRoles {
  void (*size)(PRNIO_SESSION* session, int font, int* width, int* height, int sizeIndex);
  HFONT (*create)(PRNIO_SESSION* session, HDC dc, int font, int width, int height, int style, int rotation,
                  int sizeIndex);
};
inline constexpr int kDirectSizeBit = 0x4000;
HFONT SharedFieldFont(PRNIO_SESSION* session, HDC dc, int font, int width, int height, int style, int rotation,
                      int sizeIndex, const FieldFontRoles& roles);

// `PRNIO_CloseSession`: 0 for no session; else the driver's clean-up, then the record freed; 1.
PrnWord CloseDriverSession(PRNIO_SESSION* session, void (*cleanUp)(PRNIO_SESSION* session));

// The drivers' self-closing message, through the host route: OK gives 1 and clears *result
// (when given); Cancel, no answer within 10 seconds, or no screen gives 2.
inline constexpr int kTimedMessageSeconds = 10;
int ShowTimedMessage(const char* id, const char* title, const char* text, int* result);

// The transport module with all ten entries, the client close with its wait included; false
// (and nothing bound) when one is missing.
bool LoadSockHubEx(const std::filesystem::path& folder);
