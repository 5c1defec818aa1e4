// Reads a line of printed text back with tesseract, a reader no one here wrote.
#pragma once
#include <string>

#include "testsupport/barcode/Decoders.h"

namespace testsupport {

// The text of one line in `image` (tesseract's page mode 7), trailing blanks and line ends
// removed; "tesseract failed" when the program could not read it. `characters` limits what
// tesseract may read (its character white list); empty: anything. Each pixel is read as a
// square of `scale` pixels: tesseract mistakes small print (a 5 for an 8) it reads right larger.
std::string ReadTextWithTesseract(const GreyImage& image, const std::string& characters = "", int scale = 1);

}  // namespace testsupport
