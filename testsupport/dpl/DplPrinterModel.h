// What a DPL printer does with a stream, written from the language's documented syntax: it
// reads system commands (SOH and STX), images sent to its memory modules (Datamax hex image
// records or PCX files) and label formats (STX L to E), and keeps what a printer keeps
// between formats and jobs: the images by module and name, the maximum label length, the
// sensing, the form stop. It refuses, and records, an unknown command, a malformed
// argument, a malformed image, a field record it cannot read, a field outside the media,
// and the recall of an image it does not hold. Each printed format is kept with its header
// settings and its fields.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// An image in a memory module: rows top-down, each `width` pixels, true = ink.
struct DplStoredImage {
  int width = 0, rows = 0;
  std::vector<std::vector<bool>> ink;
};

struct DplPrintedField {
  int rotation = 1;  // 1-4
  char id = 0;       // font '0'-'9', barcode letter, 'X' line or box, 'Y' image
  char widthMultiplier = '1', heightMultiplier = '1';
  int size = 0, row = 0, column = 0;  // size: font size or barcode height; row and column in 1/100 inch
  std::string data;
};

struct DplPrintedFormat {
  int dotWidth = 1, dotHeight = 1;
  int heat = -1;          // H, -1 when not sent
  char speed = 0;         // P letter, 0 when not sent
  int cut = 0;            // c or :
  int quantity = 0;       // Q
  std::vector<DplPrintedField> fields;
};

class DplPrinterModel {
 public:
  // Reads more of the stream; a command cut at the end waits for the next bytes.
  void Feed(std::string_view bytes);
  // Whether the stream ended between commands (nothing waits for more bytes).
  bool Idle() const { return pending_.empty(); }

  std::vector<DplPrintedFormat> printed;
  std::vector<std::string> refusals;
  std::map<std::string, DplStoredImage> images;  // by module letter and name ("CLOGO001")
  int maxLength = -1;  // STX M, 1/100 inch
  int continuousLength = -1;  // STX c, 0 with gap or reflective sensing
  char sensing = 0;  // 'e' edge, 'r' reflective, 0 not set
  int formStop = -1;
  std::vector<std::string> clockSettings;  // STX A arguments

 private:
  // One step on the pending bytes; false when it needs more.
  bool Step();
  bool SystemCommand(const std::string& line);
  bool ImageDownload(const std::string& command);
  bool HexImage();
  bool PcxImage();
  bool FormatLine(const std::string& line);
  bool FieldRecord(const std::string& record, const std::string& data);
  void Refuse(const std::string& why);
  // A line ending in CR (and LF when one follows); false when none is complete.
  bool TakeLine(std::string* line);

  enum class Mode { System, Format, Hex, Pcx } mode_ = Mode::System;
  std::string pending_;
  std::string imageName_;
  DplStoredImage image_;
  DplPrintedFormat format_;
  std::string record_;  // a field record waiting for its data line
};

}  // namespace testsupport
