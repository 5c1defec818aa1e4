// What a printer of the JScript language does with a stream, written from the public
// "Programming Manual J-Script and abc" (edition 7.0): line-oriented commands, each ended by
// CR with an optional LF. It reads the job start (J), metric units (m m), heat, speed and
// method (H), print options (O), peel-off (P), the label size (S, with its sensing), the named
// text (T), barcode (B), graphic (G) and image (I) fields, the replacement of a field's
// content (R), the cut (C) and the amount of labels that prints the format (A); the image
// memory commands download (d PCX;name followed by the picture framed by ESC ".", every ESC of
// its data doubled) and erase (e PCX;name, "*" for all); and the immediate ESC "t", which
// cancels the jobs the printer holds.
//
// The printer keeps the current format's fields by name and its images by name across jobs;
// it fills the special content fields of the dates ([DAY02], [MONTH02], [YY], [YYYY], [DAY],
// [MONTH], [H024], [MIN], [SEC], with day, month and year offsets ":+dd,+mm,+yy") from the
// injected clock (platform/trace/Clock.h) and the serial numbers [SER:start,step,frequency]
// with the digit format [D:n,0] from its own count. It refuses, recording it, a replacement of
// a field it does not hold, an image field naming an image it does not hold, an unknown
// command and a malformed parameter list.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct JScriptField {
  char command = 'T';  // T, B, G, I
  std::string name;    // empty for an unnamed field
  std::vector<std::string> parameters;  // the parameter list, split at commas (G: before and after ";")
  double x = 0, y = 0;                  // millimetres
  std::string content;                  // as received, placeholders unexpanded
};

struct JScriptPrintedField {
  char command = 'T';
  std::string name;
  int x = 0, y = 0;  // dots at the model's resolution
  std::vector<std::string> parameters;
  std::string text;  // the content with its placeholders filled
};

struct JScriptPrintedLabel {
  int amount = 0;   // 0: "A" without a number
  double length = 0, pitch = 0, width = 0;  // millimetres, of the S command
  std::string sensing;                      // "l1", "l2", "e"
  std::string heat;                         // the H command's parameters
  std::vector<std::string> options;         // O options in order
  std::string cut;                          // the last C command's parameter
  std::vector<JScriptPrintedField> fields;
};

// A picture as decoded from its PCX: rows top-down, true = ink.
struct JScriptImage {
  std::string pcx;  // the PCX file, ESC framing and doubling removed
  int width = 0, rows = 0;
  std::vector<std::vector<bool>> ink;
};

class JScriptPrinterModel {
 public:
  // dots per 10 mm of the printer: 80, 118 or 236
  explicit JScriptPrinterModel(int factor = 118) : factor_(factor) {}

  void Feed(std::string_view bytes);
  void Finish();

  std::vector<JScriptPrintedLabel> printed;
  std::vector<std::string> refusals;
  std::vector<std::string> commands;  // every command line, pictures left out
  int cancels = 0;                    // ESC "t" received
  std::map<std::string, JScriptImage> images;
  std::vector<JScriptField> format;  // the current format's fields in order
  bool metric = false;

  int Dots(double millimetres) const;

 private:
  void Line(const std::string& line);
  void Refuse(const std::string& why);
  bool Field(char command, const std::string& rest);
  void Amount(const std::string& rest);
  bool Size(const std::string& rest);
  bool Download(std::size_t at, std::size_t* used);
  std::string Fill(const std::string& content);
  JScriptField* Find(const std::string& name);

  int factor_;
  std::string pending_;
  std::string downloadName_;
  bool downloading_ = false;
  JScriptPrintedLabel current_;
  long serial_ = 0;  // labels printed with this format
};

}  // namespace testsupport
