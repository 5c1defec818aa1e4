// A labeller of the ESC line protocol as the tests' printer: it reads the bytes the host
// sends, keeps its state (ready, printing or paused, the format being received, its four
// alarm registers and its model) and answers the handshake and the queries from that state.
// It refuses a format command before the ready handshake, an unknown command and a
// malformed parameter. Inside a format it keeps the field records, the counters the format
// defines and its date offsets, and refuses a field that names a counter the format did not
// define. No public programming reference of this protocol was found; the model follows the
// driver's own description of the line.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// One field record "/<rotation><kind>,<along>,<across>,...;<data>".
struct LabellerField {
  int rotation = 0, kind = 0;  // kind 0 resident text, 1 barcode, 2 scalable text, 4 two-dimensional
  std::vector<int> numbers;    // after the kind: along, across, then the kind's own
  std::string size;            // a text's magnifications ("0203"), a barcode's "M<mm>" kept whole
  std::string data;
};

struct LabellerLabel {
  int count = 0;                      // of the print command "(n)"
  std::map<char, int> header;         // 'n', 's', 't', 'Z', 'F', 'M' and their values
  std::vector<std::string> commands;  // every command line of the format, in order
  std::vector<LabellerField> fields;
  std::map<int, std::string> counters;  // number -> definition after the number
  std::map<int, int> dateOffsets;       // 7 year, 8 month, 9 day -> offset
  std::vector<std::string> rfid;        // the RFID commands, after "/RF,"
};

class LabellerModel {
 public:
  enum class State { kReady, kPrinting, kPaused, kWaitingSignal };

  // Model F: 832 dots, 359 mm, 125 micrometre pitch.
  int headDots = 832, lengthMm = 359, pitchMicrometres = 125;
  State state = State::kReady;
  std::string alarms[4] = {"0000", "0000", "0000", "0000"};  // flags "1000" "0100" "0010" "0001"
  bool answers = true;                                       // false: silent to everything
  std::deque<char> enqAnswers;                               // the answers to the next ENQs, before the state's own
  bool subForever = false;                                   // every ENQ answered SUB

  // Reads bytes; what the labeller sends back.
  std::string Feed(std::string_view bytes);

  std::vector<LabellerLabel> printed;
  std::vector<std::string> refusals;
  std::vector<std::string> lines;  // every command line received (without ESC and CR LF)
  int enqs = 0, fsEchoes = 0, jobResets = 0;

 private:
  std::string Command(const std::string& text);
  std::string FormatLine(const std::string& text);
  char StatusByte();
  std::string pending_;
  bool readyGiven_ = false;  // an ENQ was answered ACK since the last label ended
  bool inFormat_ = false;
  LabellerLabel current_;
};

}  // namespace testsupport
