#include "PrinterDrivers/shared/SharedOperations.h"

#include <cctype>
#include <cstring>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/shared/HostCallback.h"

void PrintOriginForRotation(int rotation, const PrnRect& r, int* x, int* y) {
  *x = rotation == 1 || rotation == 2 ? r.right : r.left;
  *y = rotation == 2 || rotation == 3 ? r.bottom : r.top;
}

PrnWord SharedGetPrintOrigin(PRNIO_SESSION*, const PrnWord* a) {
  const auto* rect = FromPrnWord<const PrnRect>(a[2]);
  auto* x = FromPrnWord<int>(a[3]);
  auto* y = FromPrnWord<int>(a[4]);
  if (!rect || !x || !y) return 0;
  PrintOriginForRotation(int(a[1]), *rect, x, y);
  return 1;
}

int BuildMultiString(std::vector<std::string>* ports, const char* const names[5], PRNIO_SESSION* s) {
  std::vector<char> buffer(kPrinterPortsBytes, '\0');
  std::size_t at = 0;
  for (int i = 0; i < 5; ++i) {
    if (!names[i]) continue;
    const std::size_t n = std::strlen(names[i]) + 1;
    // the list ends with an empty text, which needs one more byte
    if (at + n + 1 > buffer.size()) return 0;
    std::memcpy(buffer.data() + at, names[i], n);
    at += n;
  }
  const int count = CallDriverHostCallback(SRV_PrinterPorts, ToPrnWord(buffer.data()), s);
  if (ports) {
    ports->clear();
    buffer.back() = '\0';
    for (std::size_t p = 0; p < buffer.size() && buffer[p] && int(ports->size()) < count;) {
      ports->emplace_back(buffer.data() + p);
      p += ports->back().size() + 1;
    }
  }
  return count;
}

int SharedGetBarCodeWidth(PRNIO_SESSION* s, int type, int ratioCode, int narrow, const char* text) {
  tagBCLENGTH request{};
  request.type = type;
  request.value = ratioCode == 201 ? 25 : ratioCode == 202 ? 20 : 30;
  request.data = text ? text : "";
  request.moduleWidth = narrow - 300;
  return DotsToActual(CallDriverHostCallback(SRV_BarcodeLength, ToPrnWord(&request), s), s);
}

HFONT SharedFieldFont(PRNIO_SESSION* s, HDC dc, int font, int width, int height, int style, int rotation,
                      int sizeIndex, const FieldFontRoles& roles) {
  if (font < 100 || font > 108) {
    font = 100;
    width = height = kDirectSizeBit + 30;
  }
  if (roles.size) roles.size(s, font, &width, &height, sizeIndex);
  return roles.create ? roles.create(s, dc, font, width, height, style, rotation, sizeIndex) : nullptr;
}

PrnWord CloseDriverSession(PRNIO_SESSION* s, void (*cleanUp)(PRNIO_SESSION*)) {
  if (!s) return 0;
  if (cleanUp) cleanUp(s);
  FreeSessionRecord(s);
  return 1;
}

bool LoadSockHubEx(const std::filesystem::path& folder) {
  if (!LoadSockHub(folder)) return false;
  if (BoundSockHub().exitClientEx) return true;
  ResetSockHubEntries();
  return false;
}

int ShowTimedMessage(const char* id, const char* title, const char* text, int* result) {
  const int answer = HostAsk({.id = id ? id : "",
                              .title = title ? title : "",
                              .text = text ? text : "",
                              .detail = {},
                              .buttons = HostButtons::Ok,
                              .closeAfterSeconds = kTimedMessageSeconds});
  if (answer != 1) return 2;
  if (result) *result = 0;
  return 1;
}

PrnWord SharedActualToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  RectActualToPrinter(s, FromPrnWord<PrnRect>(a[0]), FromPrnWord<const PrnRect>(a[1]));
  return 1;
}

PrnWord SharedPrinterToActual(PRNIO_SESSION* s, const PrnWord* a) {
  RectPrinterToActual(s, FromPrnWord<PrnRect>(a[0]), FromPrnWord<const PrnRect>(a[1]));
  return 1;
}

bool ModuleFileIs(const std::filesystem::path& file, std::string_view upperName) {
  std::string base = file.filename().string();
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
  return base == upperName;
}
