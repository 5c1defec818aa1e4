// The engine's binding of the MaxiCode plug-in UpsCodeEnc: its one entry point, the symbol
// text it reads and the symbol size the label asks for.
#pragma once
#include <filesystem>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/gdi/GdiTypes.h"
#include "platform/module/Module.h"

// One row of the postal country table: the country, its code, the modes of its first and
// second postcode form and their lengths (kAlphanumeric set: letters allowed; a second
// length of 0: no second form).
struct tagPOSTCOUNTRYTABLE {
  static constexpr std::uint8_t kAlphanumeric = 0x80;
  const char* name;
  const char* code;
  std::uint8_t mode1, mode2, length1, length2;
};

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
  // The symbol drawn into rect of the context, turned by rotation quarter turns: made at
  // the encoder's resolution nearest the printer's and enlarged by the largest whole factor
  // the rectangle holds, centred. 1 drawn, -1 without module or symbol.
  int MaxiCodeDrawCode(HDC dc, int dotsPer10mm, const RECT& rect, int rotation, int symbolNumber, int count,
                       int mode, std::u16string_view postcode, int country, int serviceClass,
                       std::u16string_view data, int postalFlag);
  // The 100 rows in their order, and the row of a three-digit code text (or none).
  static std::span<const tagPOSTCOUNTRYTABLE> CountryTable();
  static const tagPOSTCOUNTRYTABLE* GetCountryTableEntry(std::string_view code);
  // Why a symbol cannot carry the parts: null when it can. Data and postcode must keep
  // every character in the 8-bit code page, the postcode must fit its mode (2: one to nine
  // digits; 3: up to six capital letters, digits or blanks), the data must leave the
  // symbol text within its bound.
  static const char16_t* Refusal(int mode, std::u16string_view postcode, std::u16string_view data, int postalFlag);
  // The resolution the encoder is asked for, and whether its symbol is then halved: a
  // printer nearer half of one of the encoder's resolutions than to any of them (152 dpi
  // takes 300 halved) gets that, since the nearest alone would print the symbol up to a
  // third too large.
  static int EncoderResolution(int dotsPer10mm, bool* halved);
  // Seven items separated by blanks: symbol number, count, mode, postcode, country, class,
  // the data in double quotes; without postal data mode 4, "123456", 840 and 1. At most
  // 400 bytes.
  static std::string MakeEncoderString(int symbolNumber, int count, int mode, const std::string& postcode, int country,
                                       int serviceClass, const std::string& data, int postalFlag);
  // The bitmap cut to its dark extent at right and bottom (1 x 1 when all white); the given
  // one is deleted when a new one is made. Bitmaps of more than one bit per pixel stay.
  static HBITMAP TrimSpaceAtRightBottom(HBITMAP bitmap);

 private:
  // The encoder's trimmed, upright symbol; null without module or symbol.
  HBITMAP Encode(int dotsPer10mm, int symbolNumber, int count, int mode, std::u16string_view postcode, int country,
                 int serviceClass, std::u16string_view data, int postalFlag);
  std::unique_ptr<plat::BoundModule> module_;
};
