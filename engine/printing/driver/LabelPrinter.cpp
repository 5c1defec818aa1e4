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
