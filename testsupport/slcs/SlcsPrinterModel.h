// What an SLCS label printer does with a stream, written from the public "SLCS Programming
// Manual" (the label design, media set-up, template, variable, counter, image and print
// commands): commands end with CR LF. It reads the set-up commands (CB, SB, SS, SD, SW, SL,
// ST, SM, SO, CS, CUT), the text (T), linear (B1) and two-dimensional (B2: PDF417, QR Code,
// MaxiCode) barcode and block (BD) commands, the image download into the buffer (LD, a
// 12-byte head with x, y, bytes per row and rows as 16-bit little-endian numbers, then the
// rows), the stored images (IS with a PCX file, IR, ID), templates (TS ... TE, TR, TD) with
// their variables (SV, Vnn in the data) and counters (SC in a template, AC outside one, Cn in
// the data), the variable data after "?", the print command (P) and the RFID commands
// (>RFZ, >RFUL, >RFW, >RFLK).
//
// It keeps what the printer keeps: templates and images by name, the counters, and refuses
// (recording it) an unknown command, a malformed parameter list, a recall of a template or
// image it does not hold, data for a variable it was not given and a value longer than its
// variable.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct SlcsField {
  std::string command;  // "T", "B1", "B2", "BD"
  int x = 0, y = 0;
  std::vector<std::string> parameters;  // after x and y, before the data
  std::string data;                     // resolved: variables and counters filled in
};

struct SlcsPicture {
  int x = 0, y = 0;
  int width = 0, rows = 0;  // dots
  std::vector<std::vector<bool>> ink;  // rows top-down, true = ink
  std::string name;                    // a stored image placed by IR
};

struct SlcsPrintedLabel {
  int quantity = 0;
  int width = 0, length = 0;  // dots, of SW and SL
  std::string cut;            // the last CUT command
  std::vector<SlcsField> fields;
  std::vector<SlcsPicture> pictures;
  std::vector<std::string> rfid;  // the RFID command lines of the label
};

class SlcsPrinterModel {
 public:
  void Feed(std::string_view bytes);
  void Finish();

  std::vector<SlcsPrintedLabel> printed;
  std::vector<std::string> refusals;
  std::vector<std::string> setup;  // the set-up commands as received
  std::map<std::string, std::vector<std::string>> templates;
  std::map<std::string, SlcsPicture> images;
  int width = 0, length = 0, gap = 0;
  char media = 'G';
  int country = 0, codePage = 0;
  int templatesDeleted = 0;

 private:
  struct Counter {
    bool declared = false;
    int digits = 0, step = 0;
    long long value = 0;
  };
  struct Variable {
    int length = 0;
    std::string value;
  };
  void Command(const std::string& line);
  void Execute(const std::string& line);
  void Field(const std::string& command, const std::string& rest);
  bool Resolve(const std::string& arguments, std::string* out);
  void Recall();
  void Print(const std::string& rest);
  void Refuse(const std::string& why, const std::string& line);

  std::string pending_;
  bool finished_ = false;
  SlcsPrintedLabel buffer_;
  std::string cut_;
  // a template being stored, and one recalled waiting for its values
  std::string storing_;
  std::vector<std::string> stored_;
  std::string recalled_;
  std::vector<std::string> declarations_;  // "V01", "C0" in the recalled template's order
  std::vector<std::string> values_;
  bool readingValues_ = false;
  std::map<int, Variable> variables_;
  Counter counters_[10];
};

}  // namespace testsupport
