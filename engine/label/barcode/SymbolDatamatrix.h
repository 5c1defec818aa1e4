// The engine's binding of the Data Matrix plug-in DmEnc: its five entry points and the
// symbol size the label and the fields ask for.
#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/label/barcode/KeptAnswers.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/module/Module.h"

class CLabel;

class CDatamatrix {
 public:
  virtual ~CDatamatrix() = default;
  // The module handle; null when the file is missing or lacks one of the five entry points.
  void* DatamatrixInit(const std::filesystem::path& modulePath);
  void DatamatrixExit();
  int OkLoaded() const { return module_ != nullptr; }
  // Draws the symbol at x, y of the context in black: 0 drawn, -1 when the module is
  // missing, the data too long or beyond Latin-1, or the encoder refuses it.
  int DatamatrixDrawCodeEx(HDC dc, int rotation, int moduleWidth, int moduleHeight, int x, int y, int symbolType,
                           int rows, int columns, std::u16string_view data, int structured, int fnc1,
                           std::u16string_view agencyCode);
  // The symbol's size in printer dots, turned for 90 and 270 degrees, with two modules of
  // quiet zone on every side when asked, in tenths of a millimetre through the label's
  // driver when asked (and a label is given). 0 x 0 without module, for data the encoder
  // refuses, for data longer than the encoder takes and for characters beyond Latin-1 (the
  // encoder takes one byte per character). Answers 1 with a size.
  int DatamatrixCalcSizeEx(POINT* size, int rotation, int moduleWidth, int moduleHeight, int symbolType, int rows,
                           int columns, std::u16string_view data, int structured, int fnc1,
                           std::u16string_view agencyCode, int addQuietZone, int convert, CLabel* label);
  // The sizes the module can be forced to, in its order, as columns and rows; empty without
  // module.
  std::vector<std::pair<int, int>> LegalColumnsRows();
  static void dmConvertFromPrinterPixelsToMM10(CLabel* label, POINT* point);
  // Low bytes of the text for the encoder; U+00AA, the keyboard's FNC1, becomes "~1".
  static std::string CopyUnicodeToMultibyteHandleKeyboardFnc1(std::u16string_view text);
  // The text handed to the encoder: FNC1 prefix, the ISO/IEC 15434 message, the low bytes.
  static std::string EncoderText(std::u16string_view data, int structured, int fnc1, std::u16string_view agencyCode);
  // Whether the encoder can take the data: at most 3120 characters, none beyond U+00FF.
  static bool EncoderTakes(std::u16string_view data);

 private:
  std::unique_ptr<plat::BoundModule> module_;
  // The module keeps the forced size and the ECC mode between calls: one sizing at a time.
  std::mutex lock_;
  // The encoder's answers to the sizings asked last, under the settings and text asked
  // (under lock_): the picture's size, or refused.
  struct Sized {
    int width = 0, height = 0;
    bool ok = false;
  };
  KeptAnswers<Sized> sized_;
  void Forget();
};
