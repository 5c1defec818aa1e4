// What a DPL printer does with a stream, written from the language's public programming
// reference (Datamax-O'Neil "DPL Programmer's Manual", the E-Class Mark III edition, with the
// E-Class and Class Series editions where they say more): chapter 2 (attention-getters:
// SOH immediate commands, STX system commands), chapter 3 (immediate commands, acted on
// wherever they arrive unless SOH D shut them down), chapter 4 (system-level commands),
// chapter 6 (label formatting commands), chapter 8 (generating label formats: a record is a
// 15-character header and its data on one line ended by CR) and the image loading appendix
// (the 7-bit Datamax hex records: "80nn" dot rows, "0000FFnn" repeats, "FFFF").
//
// The reference ends every command and record with CR; the model, like the printers, takes
// an LF right after that CR as part of the line end.
//
// It refuses, and records, what the reference says a printer cannot read: an unknown command,
// a malformed or out-of-range argument, a record without data, a header of values its record
// type does not take, control bytes in field data (STX T, the printer's clock, excepted), the
// recall of an image no module holds, and, at Finish, a stream cut short.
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
  int size = 0, row = 0, column = 0;  // size: font size or barcode height
  bool metric = false;                // row and column in 0.1 mm (else 1/100 inch)
  std::string data;
};

struct DplPrintedFormat {
  int dotWidth = 1, dotHeight = 1;
  int heat = -1;     // H, -1 when not sent
  char speed = 0;    // P letter, 0 when not sent
  int cut = 0;       // c or :
  int quantity = 0;  // Q
  std::vector<DplPrintedField> fields;
};

class DplPrinterModel {
 public:
  // A printer whose configuration measures in metric until told otherwise.
  explicit DplPrinterModel(bool metricAtStart = false) : metric(metricAtStart) {}
  // Reads more of the stream; a command cut at the end waits for the next bytes.
  void Feed(std::string_view bytes);
  // The stream has ended: what still waits for bytes is refused as cut short.
  void Finish();
  // Whether the stream ended between commands (nothing waits for more bytes).
  bool Idle() const { return pending_.empty() && mode_ == Mode::System; }

  std::vector<DplPrintedFormat> printed;
  std::vector<std::string> refusals;
  std::map<std::string, DplStoredImage> images;  // by module letter and name ("CLOGO001")
  bool metric = false;                           // STX m / STX n
  int unitCommands = 0;                          // STX m and STX n received
  int maxLength = -1;                            // STX M
  int continuousLength = -1;                     // STX c, 0 with gap or reflective sensing
  char sensing = 0;                              // 'e' edge, 'r' reflective, 0 not set
  int formStop = -1;
  std::vector<std::string> clockSettings;  // STX A arguments
  // immediate commands acted on
  int resets = 0, cancels = 0, pauses = 0, statusRequests = 0;
  bool immediateEnabled = true;  // SOH D shuts the interpreter down

 private:
  bool Step();
  void Immediate(char command);
  bool SystemCommand(const std::string& line);
  bool ImageDownload(const std::string& command);
  bool HexImage();
  bool PcxImage();
  bool FormatLine(const std::string& line);
  void FieldRecord(const std::string& line);
  bool FieldData(const std::string& data, bool binary);
  void Refuse(const std::string& why);
  // A line ending in CR (and LF when one follows); false when none is complete.
  bool TakeLine(std::string* line);

  enum class Mode { System, Format, Hex, Pcx } mode_ = Mode::System;
  std::string pending_;
  bool sohWaiting_ = false;
  bool ending_ = false;
  std::string imageName_;
  DplStoredImage image_;
  DplPrintedFormat format_;
  bool formatMetric_ = false;
};

}  // namespace testsupport
