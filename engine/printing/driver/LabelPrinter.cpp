#include "engine/printing/driver/LabelPrinter.h"

#include "engine/printing/driver/Printer.h"

namespace {
// Without a driver the barcode services draw with the engine's own defaults.
CPrinter& HostOrOwn(CPrinter* host) {
  if (host) return *host;
  thread_local CPrinter own;
  return own;
}
}  // namespace

bool LabelPrinter::DriverLoaded() const { return host_ && host_->DriverLoaded(); }

bool LabelPrinter::AnswersKeepQrOption() const { return host_ && host_->DriverAnswers(subcode::KeepQrOption); }

int LabelPrinter::SupportsDateField(unsigned short capability, int force, char16_t* text, int size) const {
  return HostOrOwn(host_).PrinterSupportDateField(capability, force, text, size);
}

int LabelPrinter::SupportsDateFieldEx(unsigned short capability, int force, char16_t* text, int size) const {
  return HostOrOwn(host_).exPrinterSupportDateField(capability, force, text, size);
}

bool LabelPrinter::WithoutDateCodes(std::u16string_view text) const {
  return HostOrOwn(host_).WithoutDateCodes(text);
}

int LabelPrinter::SupportsNonNumeric(int value, const char16_t* data) const {
  return HostOrOwn(host_).PrinterSupportNonNumeric(value, data);
}

void LabelPrinter::ConvertSpecialCharacters(char16_t* text, int size) const {
  if (host_) host_->ConvertSpecialCharacters(text, size);
}

std::uint64_t LabelPrinter::AnswersStamp() const { return host_ ? host_->AnswersStamp() : 0; }

std::uint64_t LabelPrinter::KeptTrueTypeStamp() const {
  return host_ ? host_->KeptTextStamp(subcode::TrueTypeFont) : 0;
}

int LabelPrinter::BarCodeWidth(int type, int ratio, int moduleWidth, int value, const char16_t* data) const {
  return host_ ? host_->IO_GetBarCodeWidth(type, ratio, moduleWidth, value, data) : 0;
}

int LabelPrinter::QuietZones(int typeLetter, int value, int enabled, int engineOnly) const {
  return HostOrOwn(host_).GetQuietZones(typeLetter, value, enabled, engineOnly);
}

int LabelPrinter::DrawBarcode(const tagBARCODEINFO& info) const { return HostOrOwn(host_).pSrvBarcode(&info); }

void LabelPrinter::SendSetupPrinterInfo(tagPRINTERINFO* info) const {
  if (host_) host_->SendSetupPrinterInfo(info);
}

int LabelPrinter::StartPrintLabel(const char16_t* port, const char16_t* labelPath, unsigned short copies, int height,
                                  int width, unsigned char charTable, unsigned char speed, unsigned char density,
                                  unsigned short cut) const {
  return host_ ? host_->IO_StartPrintLabel(port, labelPath, copies, height, width, charTable, speed, density, cut) : 0;
}

void LabelPrinter::FreeDriver() const {
  if (host_) host_->FreeLabelDriver(nullptr);
}

bool LabelPrinter::KeptCapabilities(PrnWord& answer) const {
  return host_ && host_->StoredAnswer(subcode::Capabilities, 0, answer);
}

int LabelPrinter::NextLabel() const { return host_ ? host_->IO_NextLabel() : 0; }

int LabelPrinter::EndPrintLabel(unsigned short value) const { return host_ ? host_->IO_EndPrintLabel(value) : 0; }

int LabelPrinter::BitBlt(int x, int y, void* bitmap) const { return host_ ? host_->IO_pBitBlt(x, y, bitmap) : 0; }

int LabelPrinter::Barcode(RECT* box, int type, int w3, int w4, int w5, int w6, int rotation, const char16_t* data,
                          std::uint32_t extra) const {
  return host_ ? host_->IO_pBarCode(box, type, w3, w4, w5, w6, rotation, data, extra) : 0;
}

int LabelPrinter::Text(RECT* box, const char16_t* text, int attributes, int style, int widthCode, int heightCode,
                       int font, int rotation, int spacing, PrnWord dc) const {
  return host_ ? host_->IO_pText(box, text, attributes, style, widthCode, heightCode, font, rotation, spacing, dc) : 0;
}

int LabelPrinter::Rectangle(RECT* box, int thickness, int lineStyle) const {
  return host_ ? host_->IO_pRectangle(box, thickness, lineStyle) : 0;
}

int LabelPrinter::Line(RECT* box, int rotation, int lineStyle) const {
  return host_ ? host_->IO_pLine(box, rotation, lineStyle) : 0;
}

int LabelPrinter::Circle(RECT* box, int thickness, int value, int filled, int pen, int fill) const {
  return host_ ? host_->IO_pCircle(box, thickness, value, filled, pen, fill) : 0;
}

PrnWord LabelPrinter::FieldFont(PrnWord dc, const char16_t* name, int font, int widthCode, int heightCode, int style,
                                int rotation, int spacing) const {
  return host_ ? host_->IO_FieldFont(dc, name, font, widthCode, heightCode, style, rotation, spacing) : 0;
}

void LabelPrinter::FieldCharStep(PrnWord dc, int font, int widthCode, int heightCode, int style, POINT* out,
                                 const char16_t* text, int spacing) const {
  if (host_) host_->IO_FieldCharStep(dc, font, widthCode, heightCode, style, out, text, spacing);
}

void LabelPrinter::PrintOrigin(int value, int rotation, RECT* box, int* x, int* y) const {
  if (host_) host_->IO_GetPrintOrigin(value, rotation, box, x, y);
}

int LabelPrinter::BarCodeHeight(int height, int moduleWidth, int humanReadable) const {
  return host_ ? host_->IO_GetBarCodeHeight(height, moduleWidth, humanReadable) : 0;
}

int LabelPrinter::PrintMaxWidth() const { return host_ ? host_->IO_GetPrintMaxWidth() : 0; }

int LabelPrinter::PrintMaxHeight() const { return host_ ? host_->IO_GetPrintMaxHeight() : 0; }
