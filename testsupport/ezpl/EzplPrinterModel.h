// What an EZPL printer does with a stream, written from the public "EZPL Programmer's
// Manual": commands end with CR (an LF after it is passed over), parameters are separated by
// commas, set-up and control commands begin with "^" or "~" and label format commands have
// no prefix. It reads the set-up commands (^A, ^C, ^D, ^E, ^G, ^H 00-19, ^O, ^P 1-32767,
// ^Q length,gap[,feed], ^R, ^S, ^W), the control commands (~MDEL, ~P, ~Q, ~R, ~S), the
// format between ^L and E with its text (A), barcode (B), line (Lo), graphic (Y), date (D)
// and time (T) commands, the stored form (^F name ... E) recalled by ^K name with its
// values and E, and the PCX graphic download (~EP,name,size and that many bytes).
//
// The counter (C) and variable (V) definitions and their ^Cn and ^Vnn placeholders, the
// Code 128 notation ("&" and a letter, "&&" for "&") and the bare ~MDEL are not in the
// excerpts of the manual that could be found: for them the model reads what the driver's
// own description gives.
//
// It refuses, recording it, an unknown command, a malformed or out-of-range parameter
// list, a recall of a form it does not hold, a placement of a graphic it does not hold and
// a download whose bytes are no PCX picture.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A picture: rows top-down, true = ink.
struct EzplPicture {
  int width = 0, rows = 0;
  std::vector<std::vector<bool>> ink;
  std::string file;  // the PCX bytes as received
};

struct EzplPrintedField {
  char command = 0;  // 'A' text, 'B' barcode
  std::string kind;  // the font letter or the barcode type letters
  int x = 0, y = 0;
  std::vector<int> values;  // the numbers after x and y
  std::string data;         // placeholders filled in; Code 128 as its characters
  std::string rawData;      // as written
};

struct EzplPlacedPicture {
  int x = 0, y = 0;
  std::string name;
  EzplPicture picture;
};

struct EzplPrintedLabel {
  int copies = 0;
  int widthMm = 0, lengthMm = 0, gapMm = 0;  // of the set-up in force
  std::string form;                          // the recalled form, or empty
  std::vector<EzplPrintedField> fields;
  std::vector<std::vector<int>> lines;  // Lo: x1, y1, x2, y2
  std::vector<EzplPlacedPicture> pictures;
};

struct EzplStoredForm {
  std::vector<std::string> lines;  // the format's commands
  int counters = 0, variables = 0;
  std::vector<int> counterSteps;
  std::vector<int> variableLengths;
};

class EzplPrinterModel {
 public:
  void Feed(std::string_view bytes);
  void Finish();

  std::vector<EzplPrintedLabel> printed;
  std::vector<std::string> refusals;
  std::vector<std::string> commands;  // every command line read, in order (download bytes left out)
  std::map<std::string, EzplStoredForm> forms;
  std::map<std::string, EzplPicture> graphics;
  int speed = 0, darkness = -1, widthMm = 0, lengthMm = 0, gapMm = 0, sensor = -1, printMode = -1, cut = 0;
  char media = 0;
  bool bufferCleared = false;

 private:
  void Command(const std::string& line);
  void Refuse(const std::string& why);
  bool FormatLine(const std::string& line);
  void EndFormat();
  void Print(const std::vector<std::string>& lines, int copies, const std::vector<std::string>& counterValues,
             const std::vector<std::string>& variableValues, const std::string& form);
  bool Download(std::size_t* used);

  std::string pending_;
  std::size_t downloadBytes_ = 0;
  std::string downloadName_;
  bool inFormat_ = false;
  std::string storing_;  // the form ^F names, until its E
  std::vector<std::string> format_;
  int quantity_ = 1;
  // a recall: the values it still waits for, then its E
  std::string recalling_;
  std::vector<std::string> recallValues_;
  EzplPrintedLabel last_;
  bool hasLast_ = false;
};

}  // namespace testsupport
