// The logo as the bitmaps its files hold: the committed image at the logo's own width, and
// the enlargements of the view-mode saves with the grid as the view draws it.
#pragma once
#include "logoeditor/BmpFile.h"

namespace logo {

class LogoImage;

// Colour: 32 bits, W x H. Black and white: 1 bit, W0 x H; the buffer's rows of W / 8 bytes
// are the padded rows of a W0-wide file, so the rounding columns drop out.
BmpPicture LogoPicture(const LogoImage& logo);
// The work image enlarged zf times (zf >= 1), W * zf x H * zf at 32 bits; with the grid a
// cell's top row and right column are grey 0x808080.
BmpPicture ZoomedColourPicture(const LogoImage& logo, int zf, bool grid);
// The committed image enlarged zf times, W0 * zf x H * zf at 1 bit; with the grid a white
// cell's top row and left column are black.
BmpPicture ZoomedBWPicture(const LogoImage& logo, int zf, bool grid);

}  // namespace logo
