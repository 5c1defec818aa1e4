// The pages of a PDF file as grey pictures, rendered by poppler's pdftoppm, and the page
// sizes pdfinfo and the pictures pdfimages reads: what a printer would make of a document no one here drew by hand.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/barcode/Decoders.h"

namespace testsupport {

// Every page at `dpi`, rendered in `folder` (which keeps no files of it afterwards).
std::vector<GreyImage> RenderPdf(const std::filesystem::path& pdf, int dpi, const std::filesystem::path& folder);

// The page sizes in points (width, height), as pdfinfo gives them.
struct PdfPageSize {
  double width = 0, height = 0;
};
std::vector<PdfPageSize> PdfPageSizes(const std::filesystem::path& pdf);

// The pictures a PDF file holds, as pdfimages lists them: size in pixels, colour space
// ("gray", "rgb", ...), bits per component and the encoding ("image" for deflate, "jpeg"...).
struct PdfImage {
  int width = 0, height = 0;
  std::string colour;
  int bitsPerComponent = 0;
  std::string encoding;
};
std::vector<PdfImage> PdfImages(const std::filesystem::path& pdf);

}  // namespace testsupport
