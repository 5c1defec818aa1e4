// The engine's binding of the MaxiCode plug-in UpsCodeEnc: its one entry point, the symbol
// text it reads and the symbol size the label asks for.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/GdiTypes.h"
#include "platform/module/Module.h"

class CMaxiCode {
 public:
  void* MaxiCodeInit(const std::filesystem::path& modulePath);
  void MaxiCodeExit();
  int OkLoaded() const { return module_ != nullptr; }
  // The trimmed symbol's width and height in printer dots; 0 x 0 without module or when the
  // encoder refuses the text. Answers 1 with a size.
  int MaxiCodeCalcSize(POINT* size, int dotsPer10mm, int symbolNumber, int count, int mode,
                       std::u16string_view postcode, int country, int serviceClass, std::u16string_view data,
                       int postalFlag);
  // The encoder's resolution nearest the printer's: 200, 300, 400, 600 or 1200 dpi, a tie
  // going to the lower.
  static int CalcResolutionFromCurrentPrinter(int dotsPer10mm);
  // Seven items separated by blanks: symbol number, count, mode, postcode, country, class,
  // the data in double quotes; without postal data mode 4, "123456", 840 and 1. At most
  // 400 bytes.
  static std::string MakeEncoderString(int symbolNumber, int count, int mode, const std::string& postcode, int country,
                                       int serviceClass, const std::string& data, int postalFlag);
  // The bitmap cut to its dark extent at right and bottom (1 x 1 when all white); the given
  // one is deleted when a new one is made. Bitmaps of more than one bit per pixel stay.
  static HBITMAP TrimSpaceAtRightBottom(HBITMAP bitmap);

 private:
  std::unique_ptr<plat::BoundModule> module_;
};
