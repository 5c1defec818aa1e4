// A reader of QR Code Model 1 module grids for the tests, since no decoder at hand reads the
// model. It walks the codeword blocks as zxing-cpp's newer reader does, checks the format
// information, the Reed-Solomon check codewords of every block and the remainder, and decodes
// the bit stream. Written here, so it shares its author's reading of the standard.
#pragma once
#include <string>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrSymbol.h"

namespace m1test {

struct Reading {
  bool ok = false;
  std::string error;  // why reading failed
  int version = 0;
  int level = -1;  // 0 L, 1 M, 2 Q, 3 H
  int mask = -1;
  std::string text;  // the decoded data bytes
};

Reading Read(const qr::Matrix& m);

// The 15 format bits of the copy around the top-left finder (first) or the other (second),
// most significant bit first as the reader collects them.
unsigned FormatBits(const qr::Matrix& m, bool second);

}  // namespace m1test
