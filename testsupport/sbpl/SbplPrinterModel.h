// What a printer of the SBPL (ESC command) language does with a stream, written from the
// language's public programming references (the "SBPL Programming Reference" in its
// editions for the older and the later printers, the later where they say more): the print
// job between ESC "A" and ESC "Z" (STX and ETX around it on a line with the STX/ETX
// protocol), the position commands H and V (1 to 4 digits, leading zeroes optional),
// the rotations % and N/R, the expansion L (01-12 each way), the pitch P (00-99), the fonts
// U, S, M, OA, OB, XU, XS, XM, XB, XL, WB, WL and the vector font $ / $= (sizes 50-999),
// the custom character recall K, bar codes B/BD/D with their symbol letter, narrow width
// (01-12) and height (001-999), Code 93 BC with its data length, Code 128 with its ">"
// start and code-set letters, lines and boxes FW, reverse areas (, graphics GB/GH in 8 x 8
// blocks, sequential numbering F, quantity Q, print speed CS, darkness #E/#F, media size A1,
// print areas AR/AX/EX0, and the set-up commands IG (sensor), PH (print method) and PM.
//
// The copies unit ESC NUL and a number, the cancel CAN after ESC "A" and the clear ESC "*"
// are read as the driver writes them: no public reference of them was found.
//
// It refuses, and records, an unknown command, a malformed or out-of-range parameter, data
// outside a field, control bytes inside field data, and a job without its closing ESC "Z".
// Between jobs it keeps what a printer keeps: the sensor, print method and print mode last
// set, and the sequential numbers of the last printed job.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct SbplField {
  int h = 1, v = 1;   // the position written (dots, counted from 1)
  int rotation = 0;   // % value, or N and R turns
  int hMag = 1, vMag = 1, pitch = 2;
  std::string command;  // "M", "XS", "$", "BG", "D3", "FW", "(", "GB", "K", "WA" ...
  std::string params;   // the command's parameters as written
  std::string data;     // text or symbol data
  int repeat = 0, step = 0;  // a sequential field's F values (0: none)
  std::vector<std::vector<bool>> ink;  // a graphic's dots, rows top-down (true: black)
};

struct SbplJob {
  bool framed = false;      // STX before ESC "A"
  int quantity = 0;         // Q, 0 when not given
  int length = -1, width = -1;  // A1
  int speed = -1;
  std::string darkness;     // "#E3", "#F2A" ...
  std::string area;         // "AR", "AX", "EX0"
  std::string cutUnit;      // ESC NUL digits, or ESC "~" digits
  bool partialEdit = false; // ESC "0"
  bool cancelled = false;   // CAN
  bool cleared = false;     // ESC "*"
  std::vector<std::string> setup;  // IG, PH, PM, CI, CP, CE, CA as written ("IG1")
  std::vector<SbplField> fields;
  // the printed texts of each sequential field, a label each (numbers counted by the
  // printer: the step every `repeat` labels, the digits' width kept)
  std::vector<std::vector<std::string>> counted;
};

class SbplPrinterModel {
 public:
  void Feed(std::string_view bytes);
  // The stream has ended: a job still open is refused.
  void Finish();

  std::vector<SbplJob> jobs;      // every job read, printed or not
  std::vector<SbplJob> printed;   // the jobs that printed (a quantity given)
  std::vector<std::string> refusals;
  // kept between jobs
  int sensor = -1, printMethod = -1, printMode = -1;
  int setupCommands = 0;  // IG, PH, PM (and their C forms) read
  std::vector<std::string> lastCounted;  // the last label's sequential numbers

  std::string RefusalText() const;

 private:
  void Step();
  bool Command();
  bool Field(const std::string& command, std::string params, bool data);
  void Refuse(const std::string& why);
  std::size_t DataEnd(std::size_t from) const;

  std::string in_;
  std::size_t at_ = 0;
  bool inJob_ = false;
  SbplJob job_;
  SbplField next_;  // the settings the next field takes
};

}  // namespace testsupport
