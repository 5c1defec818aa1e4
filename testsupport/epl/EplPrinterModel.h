// What an EPL2 printer does with a stream, written from the language's public programming
// reference ("EPL Programming Guide", EPL2): command conventions (one command a line, ended
// by LF with an optional CR before it; case-sensitive names; "DATA" fields of quoted runs in
// which a backslash makes the next character literal, joined with variables Vnn, counters
// Cn and the clock codes TD and TT), and the commands A, B, b, X, LO, LE, LW, GG, GW, GM,
// GK, GI, FS, FE, FR, FK, FI, V, C, ?, I, N, P, Q, q, R, S, D, Z, O, M, TD, TT, JB, JF, W
// and xa.
//
// It keeps what a printer keeps between labels (stored forms with their variables and
// counters, stored graphics by name, the character set and the clock formats), and refuses,
// recording it, what the reference says a printer cannot read: an unknown command, a
// malformed or out-of-range parameter, a form or graphic it does not hold, data outside its
// variables, and at Finish a stream cut short.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A picture: rows top-down, true = ink.
struct EplPicture {
  int width = 0, rows = 0;
  std::vector<std::vector<bool>> ink;
};

struct EplPrintedField {
  std::string command;  // "A", "B", "b", "X", "LO", "GG", "GW"
  int x = 0, y = 0;
  std::vector<std::string> parameters;  // after the command, the data field left out
  std::string data;     // resolved: variables, counters and clock filled in
  std::string picture;  // GG: the graphic's name
};

struct EplPrintedLabel {
  int sets = 0, copies = 1;
  int labelLength = 0, gap = 0;  // dots, of the last Q
  int codePage = 0, country = 1;
  std::vector<EplPrintedField> fields;
  std::vector<EplPicture> directPictures;  // GW, in field order among the GW fields
};

struct EplStoredForm {
  std::vector<std::string> lines;  // the commands between FS and FE
  int variables = 0, counters = 0;
  std::vector<int> variableLengths;
  std::vector<int> counterDigits, counterSteps;
};

class EplPrinterModel {
 public:
  // The printer's clock, for TD and TT.
  int year = 2026, month = 12, day = 29, hour = 10, minute = 20, second = 30;

  void Feed(std::string_view bytes);
  void Finish();
  bool Idle() const { return pending_.empty() && binaryLeft_ == 0; }

  std::vector<EplPrintedLabel> printed;
  std::vector<std::string> refusals;
  std::vector<std::string> commands;  // every command line read, in order
  std::map<std::string, EplPicture> graphics;
  std::map<std::string, std::vector<unsigned char>> graphicFiles;  // the PCX files as received
  std::map<std::string, EplStoredForm> forms;
  int codePage = 0, country = 1;
  std::string dateFormat = "mn/dd/y4", timeFormat = "h:m:s";
  int labelLength = 0, gap = 0;

  // One 1-bit PCX file decoded; false when it is none.
  static bool DecodePcx(const std::vector<unsigned char>& file, EplPicture* out, std::string* why);

 private:
  void Command(const std::string& line);
  void Refuse(const std::string& why);
  void Print(const std::string& line);
  void Draw(const std::string& line);
  bool DataField(std::string_view text, std::string* out);
  std::string Clock(const std::string& format, bool date) const;

  std::string pending_;
  // a binary block: GM's file, GW's rows
  std::size_t binaryLeft_ = 0;
  std::string binary_, binaryName_;
  bool binaryIsGraphic_ = false;
  int gwX_ = 0, gwY_ = 0, gwBytes_ = 0, gwRows_ = 0;

  std::string storing_;  // the form between FS and FE
  bool storingForm_ = false;
  EplStoredForm form_;
  std::string recalled_;  // the form in the image buffer
  int dataLinesLeft_ = 0;  // after "?"
  std::vector<std::string> variables_, counters_;
  std::vector<std::string> buffer_;  // the image buffer's commands
  std::vector<EplPicture> bufferPictures_;
  std::vector<EplPrintedField> drawn_;
};

}  // namespace testsupport
