// The label's binding to its printer driver: binding the driver its record names, handing
// it the printer configuration, the country code and the paper size, and the driver's
// capabilities and colours as the label uses them. The label makes one and keeps its old
// names as forwarders; code that only binds and asks reaches it through PrinterBinding().
#pragma once
#include <cstdint>

#include "engine/label/model/LabelMembers.h"
#include "platform/gdi/GdiTypes.h"

class clsPrinterConfig;
struct tagLABEL_NEW;
struct tagLABEL_EXTRAINFO;

class LabelPrinterBinding : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;

  // Binds the record's driver; 1 bound, 0 not (the previous driver stays, the record names it).
  int NewLabelPrinterEx(void* window, tagLABEL_NEW& record, int* changed, void* menu);
  void DisplayLoadDriverError(const char16_t* driverName);
  // Equal ignoring case, or equal once an "L" is put in front of the one without it.
  static int PrinterDriverTheSame(const char16_t* a, const char16_t* b);
  int SendCountryCodeToDriver(unsigned char code);
  int GetDefaultPrinterPortEx(tagLABEL_NEW& record);
  void SetDriverParametersEx(tagLABEL_NEW& record);
  void SetPrinterParametersEx(tagLABEL_NEW& record);
  // The port (or the driver name) of the label's default printer; empty without a format.
  void DefaultForLabel(char16_t* out, int size, bool port);
  void UpdateBarControl(tagLABEL_NEW& record);
  void SetPaperSizeToPrinter(const tagLABEL_NEW& record, const tagLABEL_EXTRAINFO* extra);
  std::uint32_t GetPrinterCapabilites();
  void GetMinMaxCounterLength(int type, int& minimum, int& maximum);
  void EnableDisableFieldButtons();
  int GetMaxRectLineWidth();
  int GetMaxColorsFromDriver(int bitmapColours, int prePrinted);
  unsigned char GetWhiteColorIndex();
  unsigned char GetColorIndexFromRGB(std::uint32_t rgb, int prePrinted);
  void SetBitmapColorFlag(unsigned char flag);
  // The configured printer the label's record selects; null when it names none valid.
  const clsPrinterConfig* ValidPrinterConfig() const;

 private:
  unsigned char ColorIndexOf(BYTE r, BYTE g, BYTE b);
};

// The printer binding of a label.
LabelPrinterBinding& PrinterBinding(CLabel& label);
