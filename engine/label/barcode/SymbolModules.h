// The symbology modules the engine binds at run time: for the linear fields it does not draw
// itself GS1 DataBar (DataBarEnc), Pharmacode (PillCodeEnc) and the Intelligent Mail
// barcode (MailCodeUi), and the two-dimensional encoders (SymbolQRCode.h and kin). Each is
// loaded by its full path from the module folder (the current folder stays as it is) and
// taken only with all its entry points.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <cstdint>
#include <string>

#include "engine/label/barcode/SymbolDatamatrix.h"
#include "engine/label/barcode/SymbolMaxiCode.h"
#include "engine/label/barcode/SymbolPdf417.h"
#include "engine/label/barcode/SymbolQRCode.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/module/Module.h"

struct tagRSSTEXT;

class CRSSBarcode {
 public:
  // The module handle, null when it is missing or lacks an entry point.
  void* RssInit(const std::filesystem::path& modulePath);
  void RssExit();
  int OkLoaded() const { return module_ != nullptr; }
  // A DataBar picture (kind 0-6), made at the module's minimum height when the bar height is
  // below it (and at its maximum when above, except Limited); null when refused.
  HBITMAP GetRssBitmap(int kind, int moduleWidth, int separatorHeight, int segmentsPerRow, int barHeight, int option1,
                       int option2, const std::string& data, int humanReadable, int textHeight, int textFlag1Inverted,
                       int textFlag2, int textPosition, int rotation, int* minHeight, int* maxHeight);
  // Width and height of the upright picture; without text the height lies between the
  // module's minimum and maximum. 0 when no picture could be made.
  int RssCalcSize(SIZE* size, int kind, int moduleWidth, int separatorHeight, int segmentsPerRow, int barHeight,
                  int option1, int option2, const std::string& data);

 private:
  std::unique_ptr<plat::BoundModule> module_;
};

class CPharmaBarcode {
 public:
  void* PHARMAInit(const std::filesystem::path& modulePath);
  void PHARMAExit();
  int OkLoaded() const { return module_ != nullptr; }
  // The module's answer: the symbol length in pixels, negative when there is no symbol.
  int PHARMADrawCode(HDC dc, int rotation, int moduleWidth, int height, int x, int y, const std::string& data,
                     COLORREF colour);
  // 0 with the size, negative when the data is no Pharmacode value or no module is bound.
  int PHARMACalcSize(SIZE* size, int moduleWidth, int height, const std::string& data, int length, COLORREF colour);
  int GetVersion();

 private:
  std::unique_ptr<plat::BoundModule> module_;
};

class CIMBbarcode {
 public:
  using Callback = int (*)(int code, std::intptr_t value);
  virtual ~CIMBbarcode() { IMB_Exit(); }
  // Binds the module and opens its session; null when either fails.
  void* IMB_Init(const std::filesystem::path& modulePath, Callback callback);
  void IMB_Exit();
  int OkLoaded() const { return session_ != nullptr; }
  using TextCallback = void (*)(void* context, const char* data);
  // The module's input panel shown in `frame` (the host's widget), filled from `data`;
  // each edit goes to onText(context, data). 0 when not shown.
  int IMB_Activate(void* frame, const char* data, TextCallback onText, void* context);
  int IMB_GetImbData(char* out, int capacity);
  int IMB_Deactivate();
  int IMB_CheckifOkBarcodeData(const char* data);
  // A picture of the symbol, bars barHeight high, moduleWidth wide, spacing apart; null when refused.
  HBITMAP IMB_GetBitmapFromData(const char* data, int barHeight, int spacing, int moduleWidth);
  int IMB_UpdateData(const char* data);

 private:
  void LoadFunctionPointers();
  void ClearFunctionPointers();
  std::unique_ptr<plat::BoundModule> module_;
  void* session_ = nullptr;
};

namespace symbols {

// An existing file loaded by its full path with all the entry points; null otherwise.
std::unique_ptr<plat::BoundModule> BindModule(const std::filesystem::path& file,
                                              std::initializer_list<const char*> names);

struct EncoderModules {
  CRSSBarcode dataBar;
  CPharmaBarcode pharma;
  CIMBbarcode mail;
  CQRCode qr;
  CDatamatrix dataMatrix;
  CMaxiCode maxi;
  CPdf417 pdf;
};
// The process's modules; BindEncoderModules binds them from a folder (again: rebinds),
// UnbindEncoderModules frees them all.
EncoderModules& Encoders();
void BindEncoderModules(const std::filesystem::path& folder);
void UnbindEncoderModules();

// The drivers' request 19 as the hosts install it on their workspace: the parameter is a
// QR Code data block (the encoder's `tagQR_PARAMDATABLOCK`) that the bound encoder splits
// into its segments; the segment count, 0 without the encoder or for data it refuses.
std::intptr_t QrSegmentsRequest(void* printer, std::intptr_t parameter);

}  // namespace symbols
