// What a ZE4000 printer does with a stream in either of its two dialects: the brace dialect
// (commands in "{" "}": formats opened by {FI and ended by "}", graphics loaded by {GI,
// printing by {I) and the angle dialect (commands in "<" ">": formats loaded into memory by
// <LI with their byte count, printing by <I), with the bare stop and start commands C00,
// C20 and "#". No public programming reference of this language was found: the model reads
// the command forms as this project's driver documentation gives them.
//
// It keeps what the printer keeps: stored formats and graphics by name, the print settings
// and its clock; it fills the placeholders of a printed format from its clock, counters and
// definitions. It refuses, and records, printing a format it does not hold, a graphic a
// format names that it does not hold, an <LI payload shorter than announced, an unknown
// command, a malformed parameter list, a graphic whose PCX data does not decode, and, at
// Finish, a stream cut short.
//
// It answers the reads of its service commands from that state, so that a read after a write
// gives what was written: "C10" its identification, the setting groups ("{PSO}" read, "{PSI,n"
// written, "{PS*}" the defaults again), the variables ("{VI", "{VD", "{VL}", "{VO"; angle slots
// 1 to 5), the stored formats ("{FL}", "<LL>", cleared by "{M," and "<MQ,"), the free memory
// ("M?"), the clock ("PFO", set by "PFI") and the downloaded fonts ("<YI", "<YL>", "<YD>",
// "<Y?>"). A reply opens and closes with the brackets of its read, the count first; a ZE4000
// proper answers its setup and adjust reads without the count. A job's print settings
// ("{PGI,n" with its n values) are the general group a later "{PGO}" reads.
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A one-bit picture, rows top-down, true = ink.
struct Ze4000Graphic {
  int width = 0, rows = 0;
  int version = 0;       // of the PCX header
  int headerXmax = 0;    // as the header gives it
  int bytesPerLine = 0;
  std::vector<std::vector<bool>> ink;
  std::string pcx;  // the bytes as they arrived: header and rows
};

// One line of a stored format.
struct Ze4000FieldLine {
  char kind = 0;  // 'T', 'B', 'L', 'G'
  std::vector<int> numbers;  // the numeric parameters before the data
  std::string ratio;         // barcodes
  std::string data;          // as sent, placeholders included
  std::string name;          // graphics placed by name
};

struct Ze4000StoredFormat {
  bool angle = false;
  std::vector<int> header;   // the numbers of the header's second part
  std::vector<int> fontCodes;  // angle: the fonts the format announces
  int heightUnits = 0, widthUnits = 0;  // label units
  std::vector<Ze4000FieldLine> fields;
  std::map<int, std::string> dates, times;  // number -> the definition after its letter
  std::map<int, std::vector<std::string>> counters, masks;
  std::map<int, char> maskKinds;
  std::vector<std::string> inlineGraphics;  // angle: names given to G pictures
};

// A field as printed: positions in dots at 11.8 dots a millimetre, the data filled in.
struct Ze4000PrintedField {
  char kind = 0;
  int x = 0, y = 0;  // dots
  int direction = 0, font = 0, points = 0, widthPercent = 0;
  int barcodeType = 0, narrow = 0, height = 0, thickness = 0, length = 0;
  bool readable = false;
  std::string data;
};

struct Ze4000PrintedLabel {
  std::string format;
  int quantity = 0;
  int widthDots = 0, heightDots = 0;
  std::vector<Ze4000PrintedField> fields;
};

class Ze4000PrinterModel {
 public:
  static constexpr int kDotsPer100Units = 118;

  void Feed(std::string_view bytes);
  void Finish();
  bool Idle() const { return pending_.empty(); }

  std::vector<std::string> refusals;
  std::vector<Ze4000PrintedLabel> printed;
  std::map<std::string, Ze4000StoredFormat> formats;
  std::map<std::string, Ze4000Graphic> graphics;
  std::vector<std::string> settings;  // PGI and PFI commands, as received
  int stops = 0, starts = 0;          // C00 (and "#"), C20
  bool running = true;
  // the printer's clock, which fills the date and time placeholders
  std::chrono::system_clock::time_point clock = std::chrono::system_clock::now();

  // What the printer answered, in order, for its peer to send back.
  std::string replies;
  // The identification "C10" answers (model, language, detail), in angle brackets for the XL
  // models; no answer while empty.
  std::vector<std::string> identification;
  bool angleIdentification = false;
  // A ZE4000 proper answers its setup read "{PS" and the values, and its adjust read "{" and
  // the values, without a count.
  bool ze4000Setup = false;
  // The status answers: "C11" gives these values (count first, brackets of the dialect);
  // the ZE4000's single byte 0x05 gives `rawStatus` as it is, without brackets.
  std::vector<std::string> status;
  std::string rawStatus;
  // The setting groups by their two letters: the values last written, else the defaults.
  std::map<std::string, std::vector<std::string>> groups, defaults;
  std::vector<std::pair<std::string, std::string>> variables;  // brace: name and value, in order
  std::array<std::string, 5> variableSlots{};                   // angle: slots 1 to 5
  struct Font {
    std::string name, shortName, file;
  };
  std::vector<Font> fonts;
  std::size_t memoryBytes = 2 * 1024 * 1024;
  // What the stored formats, graphics and fonts leave of the memory.
  std::size_t FreeMemory() const;

 private:
  bool Step();
  bool BraceCommand();
  bool AngleCommand();
  bool FormatBody(std::string_view body, Ze4000StoredFormat* format, bool angle);
  bool FormatLine(std::string_view line, Ze4000StoredFormat* format, bool angle);
  void Print(const std::string& name, int quantity);
  std::string Fill(const Ze4000StoredFormat& f, const std::string& data, int label);
  bool LoadGraphic(const std::string& name, std::string_view pcx);
  void Refuse(const std::string& why);
  // The service commands; false when `name` is none of them.
  bool ServiceCommand(const std::string& name, const std::vector<std::string>& parts, bool angle);
  void Reply(bool angle, const std::vector<std::string>& values, bool withCount = true,
             const std::string& separator = ",");
  std::string pending_;
  bool angleLastFormat_ = false;
};

// Decodes a one-bit PCX image (header and run-length rows) of `height` rows whose width the
// header gives; false when it does not decode.
bool DecodeZe4000Pcx(std::string_view pcx, Ze4000Graphic* out, bool xmaxIsWidth);

}  // namespace testsupport
