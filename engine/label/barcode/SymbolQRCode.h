// The engine's binding of the QR Code plug-in QuickRespEnc: bound at start-up with its
// three entry points, or not at all; draws and sizes symbols on top of them.
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/label/barcode/KeptAnswers.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/module/Module.h"

struct tagQR_PARAMDATABLOCK;

class CQRCode {
 public:
  void* QRCodeInit(const std::filesystem::path& modulePath);
  void QRCodeExit();
  int OkLoaded() const { return module_ != nullptr; }
  // The symbol turned by rotation degrees (0, 90, 180, 270) and stretched into x, y, width,
  // height of the context: 0 drawn, -1 without module or for data the symbol cannot carry.
  int QRCodeDrawCode(HDC dc, int rotation, int moduleWidth, int moduleHeight, int model, int errorLevel,
                     int characterMode, int version, int reserved, int x, int y, int width, int height,
                     std::u16string_view data, int structured, int hex);
  // The square symbol's side in printer dots both ways; 0 x 0 without module or symbol.
  // Answers 1 with a size.
  int QRCodeCalcSize(SIZE* size, int moduleWidth, int moduleHeight, int model, int errorLevel, int characterMode,
                     int version, int reserved, std::u16string_view data, int structured, int hex);
  // The encoder's split of the block's data into segments; 0 when unbound.
  int QRCodeMakeDataBlocks(tagQR_PARAMDATABLOCK* block);
  // The bytes the encoder gets: the ISO/IEC 15434 message (format "05", its control
  // characters themselves), the bytes of hex text, or the text's UTF-8. False for hex text
  // that is not pairs of hex digits.
  static bool EncoderBytes(std::u16string_view data, int structured, int hex, std::string& out);

 private:
  // The encoder's picture, not turned; null when it makes none.
  HBITMAP Encode(int moduleWidth, int model, int errorLevel, int characterMode, int version,
                 std::u16string_view data, int structured, int hex);
  std::unique_ptr<plat::BoundModule> module_;
  // The module keeps the requested version between calls: one symbol at a time.
  std::mutex lock_;
  // The symbols made last, whose size a field asks when its data changes and in each band
  // before it draws or sends them: their pictures' bits under their settings and bytes
  // (under lock_).
  struct Made {
    BITMAP bm{};
    std::vector<unsigned char> bits;
  };
  KeptAnswers<Made> made_;
  void Forget();
  // A symbol's key: its five settings, then the encoder's bytes; false when there is no
  // symbol to make of the data.
  static constexpr std::size_t kSettingsBytes = 5 * sizeof(int);
  static bool KeyOf(int moduleWidth, int model, int errorLevel, int characterMode, int version,
                    std::u16string_view data, int structured, int hex, std::string& key);
};
