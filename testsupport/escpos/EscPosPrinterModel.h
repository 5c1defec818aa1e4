// What an ESC/POS receipt printer does with a stream, written from the public ESC/POS
// command reference: standard mode and page mode (ESC L, back by FF or ESC S), the print
// area (ESC W, which holds it inside the page), the motion units (GS P), the print direction
// (ESC T), the absolute positions (ESC $ horizontal, GS $ vertical, both ignored beyond the
// area), the print modes (ESC !, ESC E, ESC -, ESC M, ESC G, GS !), the barcode settings and
// command (GS w, GS h, GS f, GS H, GS k in its length-byte form), the raster image (GS v 0),
// the downloaded bit image (GS *, printed by GS /), printing the page (ESC FF keeps it, FF
// prints it and leaves page mode) and the cut (GS V). Texts, barcodes and images are kept
// where they print: the horizontal position, and the vertical one as their baseline (the
// bottom of barcodes and images, the characters' baseline).
//
// It refuses, recording it, a page-mode command outside page mode, a position outside the
// print area, an unknown command, a parameter out of its range and a control byte inside a
// text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct EscPosText {
  int x = 0, baseline = 0;
  char direction = 0;  // ESC T: 0 to 3
  int mode = 0;        // ESC !
  int widthFactor = 1, heightFactor = 1;
  bool fontC = false, bold = false;
  std::string text;
};

struct EscPosBarcode {
  int x = 0, baseline = 0;
  char direction = 0;
  char letter = 0;
  std::string data;
  int module = 0, height = 0, hri = 0;
};

struct EscPosImage {
  int x = 0, bottom = 0;
  int width = 0, rows = 0;
  std::vector<std::vector<bool>> ink;  // rows top-down
};

struct EscPosPage {
  int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
  int motionX = 0, motionY = 0;
  bool doubleStrike = false;
  std::vector<EscPosText> texts;
  std::vector<EscPosBarcode> barcodes;
  std::vector<EscPosImage> images;
};

class EscPosPrinterModel {
 public:
  void Feed(std::string_view bytes);
  void Finish();

  std::vector<EscPosPage> printed;    // every page as it printed, copies one by one
  std::vector<int> cutsAfter;         // the number of pages printed when each cut came
  std::vector<std::string> refusals;
  std::vector<std::string> commands;  // each command's name ("ESC L", "GS k", "FF", "text")
  bool pageMode = false;

 private:
  bool Step(const std::string& s, std::size_t* at);
  void Refuse(const std::string& why);
  bool InPage(const std::string& name);

  std::string pending_;
  EscPosPage page_;
  bool bufferEmpty_ = true;
  int x_ = 0, y_ = 0;
  char direction_ = 0;
  int mode_ = 0, widthFactor_ = 1, heightFactor_ = 1;
  bool bold_ = false, fontC_ = false, underline_ = false;
  int module_ = 3, height_ = 162, hri_ = 0;
  int imageWidth_ = 0, imageRows_ = 0;
  std::vector<std::vector<bool>> image_;
};

}  // namespace testsupport
