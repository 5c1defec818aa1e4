// Drawing a symbol and the bitmap, DIB and BMP images of the plug-in.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "modules/barcode/2DBarDll/DmEnc/DmPaint.h"
#include "modules/barcode/2DBarDll/DmEnc/DmTypes.h"
#include "modules/barcode/common/BarBitmap.h"
#include "platform/memory/GlobalMem.h"

namespace dm {

// Encodes with the current settings.
int Encode(const char* data, Symbol& symbol);
void UseEcc200();

// Null when the data does not encode or the bitmap cannot be had.
std::unique_ptr<ovnbar::MonoBitmap> MakeBitmap(const char* data, int moduleSize);
bool MakeDibBytes(const char* data, int moduleSize, std::vector<std::uint8_t>& dib);
bool MakeBmpBytes(const char* data, int moduleSize, std::vector<std::uint8_t>& bmp);
plat::HGLOBAL ToGlobal(const std::vector<std::uint8_t>& bytes);
// "_dm.bmp" in the temporary folder, written to a private temporary name and renamed over
// the old file, so a planted link at that name is replaced rather than followed.
bool WriteTempBmp(const std::vector<std::uint8_t>& bmp);

}  // namespace dm
