// What a printer of the Fingerprint language does with a stream, written from the
// language's public "Fingerprint Programmer's Reference Manual": statements one a line (or
// several split by ":"), in immediate mode or in the direct protocol (INPUT ON / INPUT OFF);
// layouts recorded between LAYOUT INPUT and LAYOUT END and run by LAYOUT RUN with their
// variable data between the FORMAT INPUT separators (STX, EOT and CR unless changed, which
// is refused inside the direct protocol when they stay as they are); PRPOS/PP, ALIGN/AN 1-9,
// DIR 1-4, FONT/FT, MAG, INVIMAGE/II and NORIMAGE/NI, PRTXT/PT, BARSET, BARFONT, PRBAR/PB,
// PRBOX/PX (height and width 1-6000 dots, line weight 0-6000), PRLINE/PL, PRIMAGE/PM of a
// loaded image, IMAGE LOAD of a PCX image or font file of the size given, COUNT&, DATE$,
// TIME$, FORMAT DATE$ / TIME$, SETUP strings, KILL, RUN, the RFID TAG statements and
// PRINTFEED/PF. On an AutoLabel printer the program comes Base64-encoded in the render
// block of the JSON protocol, its length before it, with the setting blocks after it.
// String expressions are literals, CHR$(), VARn$, CNTn$, DATE$/DATEADD$/TIME$
// and WEEKDAY$ joined by ";" or "+".
//
// It refuses, and records, an unknown statement, a malformed or out-of-range parameter, a
// layout statement outside the direct protocol, LAYOUT RUN of a layout it does not hold, a
// data block that breaks its separators and PRINTFEED inside a layout. Between streams it
// keeps what a printer keeps: its layouts by name, its images and fonts, its counters, the
// input mode, the separators and its clock.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct FingerprintField {
  std::string kind;  // "text", "bar", "box", "line", "image"
  int x = 0, y = 0, dir = 1, align = 1;
  std::string font;
  int points = 0;
  std::string barType;  // the BARSET name
  std::vector<int> barParams;
  bool barFont = false, inverse = false;
  int height = 0, width = 0, weight = 0;  // boxes and lines
  std::string data;  // the text or bar data as the expression gives it
};

struct FingerprintLabel {
  std::vector<FingerprintField> fields;
  int copies = 0;
  std::string layout;  // the layout that printed it, if any
  std::vector<std::string> tags;  // TAG statements of the label
};

struct FingerprintCounter {
  std::string value;
  int width = 0, increment = 1, stop = 0;
};

class FingerprintPrinterModel {
 public:
  void Feed(std::string_view bytes);
  void Finish();

  std::vector<FingerprintLabel> printed;
  std::vector<std::string> refusals;
  std::vector<std::string> statements;  // every statement read, in order
  // kept between streams
  bool directProtocol = false;
  std::string startSeparator = "\x02", endSeparator = "\x04", fieldSeparator = "\r";
  std::map<std::string, std::vector<std::string>> layouts;
  std::map<std::string, std::string> images;  // IMAGE LOAD names and their bytes
  std::map<int, FingerprintCounter> counters;
  std::map<std::string, std::string> setup;  // SETUP "a,b,c" as "a,b" -> "c"
  std::string date = "260101", time = "000000", dateFormat = "YYMMDD", timeFormat = "HHMMSS";
  int layoutRuns = 0;
  // the AutoLabel protocol: the programs of the render blocks run as they arrive
  int autoLabelRenders = 0, autoLabelPrints = 0;
  std::map<std::string, std::string> autoLabelSettings;

  std::string RefusalText() const;

 private:
  void Line(const std::string& line);
  void Statement(std::string text, const std::vector<std::string>* vars);
  bool Expression(const std::string& text, std::string* value, const std::vector<std::string>* vars);
  bool Numbers(const std::string& text, std::vector<int>* out, std::size_t count, bool exact);
  void Refuse(const std::string& why);
  bool ReadDataBlock(std::vector<std::string>* values);
  void AutoLabelBlock(const std::string& block);

  std::string in_;
  std::size_t at_ = 0;
  std::string recording_;  // the layout being recorded
  FingerprintField next_;  // the settings the next field takes
  FingerprintLabel label_;
};

}  // namespace testsupport
