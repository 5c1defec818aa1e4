// A labeller of the ESC line protocol as the tests' printer: it reads the bytes the host
// sends, keeps its state (ready, printing or paused, the format being received, its four
// alarm registers and its model) and answers the handshake and the queries from that state.
// It refuses a format command before the ready handshake, an unknown command and a
// malformed parameter. Inside a format it keeps the field records, the counters the format
// defines and its date offsets, and refuses a field that names a counter the format did not
// define. It takes picture rows into its image memory (plain, or run-length coded) and the
// box and ellipse commands. It keeps a printed format for the data-only labels that follow
// ("^10" ... "^11") and refuses a data line for a variable no field of the format holds.
// No public programming reference of this protocol was found; the model follows the
// driver's own description of the line.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// One field record "/<rotation><kind>,<along>,<across>,...;<data>".
struct LabellerField {
  int rotation = 0, kind = 0;  // kind 0 resident text, 1 barcode, 2 scalable text, 3 TrueType text, 4 two-dimensional
  std::vector<int> numbers;    // after the kind: along, across, then the kind's own
  std::string size;            // a text's magnifications ("0203"), a barcode's "M<mm>" kept whole
  std::string face;            // a TrueType text's face
  std::string data;
};

// A box "$1", a filled or white box "$2" (drawn into the image memory) or an ellipse "$4":
// its five numbers.
struct LabellerGraphic {
  int kind = 0;
  std::vector<int> numbers;
};

struct LabellerLabel {
  int count = 0;                      // of the print command "(n)"
  std::map<char, int> header;         // 'n', 's', 't', 'Z', 'F', 'M' and their values
  std::vector<std::string> commands;  // every command line of the format, in order
  std::vector<LabellerField> fields;
  std::map<int, std::string> counters;  // number -> definition after the number
  std::map<int, int> dateOffsets;       // 7 year, 8 month, 9 day -> offset
  std::vector<std::string> rfid;        // the RFID commands, after "/RF,"
  std::vector<std::uint8_t> image;      // rows of headDots / 8 bytes, a set bit black
  std::vector<LabellerGraphic> graphics;
  std::map<char, std::string> variables;  // the data lines "=<letter>,<data>"
  bool dataOnly = false;                  // new data for the format kept
  int imageRowsWritten = 0;

  bool Black(int x, int y, int headDots) const;
  // The field's data with the variables' markers "{=<letter>}" filled in.
  std::string Data(const LabellerField& f) const;
  std::string jobInfo;                  // "wi" and its text, inside the format
  // What the copy'th label of the print command shows in the field: the variables filled,
  // each counter "{N<n>}" at its start value plus copy steps (each print counts from the
  // start its definition holds, so a kept format prints its counters as they were defined
  // until a label defines them again), and the GS1 check digit "{#D}" (of the 17 digits
  // before it) or "{#C}" (of the 13) the labeller computes.
  std::string Shown(const LabellerField& f, int copy = 0) const;
  bool ShowsCounter(int number) const;
};

// What the labeller keeps of its configuration and working parameters, as its queries
// report them and its set commands change them.
struct LabellerSettings {
  std::string registers = "10000000";  // E000 ... E007, one digit each
  int timers[8] = {};
  char inputs[5] = {'0', '0', '0', '0', '0'};
  int labelsBetweenCut = 0;
  bool monitor = false;  // register e00, place 2
  int energy[4] = {50, 40, 30, 20};
  std::map<char, int> values = {{'s', 100}, {'Z', 500}, {'P', 520}, {'F', 600}, {'X', 0}, {'Y', 0}, {'A', 30}};
  std::string alarmEnables[4] = {"1111", "1111", "1111", "1111"};  // bits 3, 2, 1, 0
  int toPrint = 0, printed = 0;
  std::vector<std::string> firmware = {"ETI-4.21", "B2", "0815"};
  bool clock = false;
  std::vector<std::string> maintenance;  // ">R0" ... ">R14" received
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
  bool fsForever = false;                                    // every ENQ answered FS
  LabellerSettings settings;
  // Answers to a query given here instead of the settings' own (each line ends with CR).
  std::map<std::string, std::string> cannedAnswers;

  // Reads bytes; what the labeller sends back.
  std::string Feed(std::string_view bytes);

  std::vector<LabellerLabel> printed;
  std::vector<std::string> refusals;
  std::vector<std::string> lines;  // every command line received (without ESC and CR LF)
  int enqs = 0, fsEchoes = 0, jobResets = 0, resumes = 0;
  std::vector<std::string> starts;  // count frames led by ETX, which start a run
  int jobInfoStarts = 0, jobInfoEnds = 0;  // "!R29" and "!R30"
  // The TrueType font files it holds, in the order they came, as "?NAME_FONT_TTF" lists
  // them, and every download with its bytes. A command ended by CR alone (the service
  // commands) is read as one ended by CR LF.
  std::vector<std::string> fonts;
  std::vector<std::pair<std::string, std::string>> downloads;

 private:
  std::string Command(const std::string& text);
  std::string Query(const std::string& text);
  bool Set(const std::string& text);
  void Start(const std::string& text);
  bool pauseAsked_ = false;  // ETB came: the next ENQ asks to pause
  bool etxAlone_ = false;    // the last byte was an ETX outside a format
  std::string FormatLine(const std::string& text);
  std::string Graphic(const std::string& text);
  std::string DataLine(const std::string& text);
  void ImageByte(char c, std::string& out);
  void StoreImage(std::uint32_t offset, const std::string& bytes);
  enum class Image { kNone, kPlainHead, kPlainData, kPackedHead, kPackedData };
  Image image_ = Image::kNone;
  std::string imageHead_, imageBytes_;
  std::uint32_t imageOffset_ = 0;
  std::size_t imageCount_ = 0;
  int packedControl_ = -1;
  std::optional<LabellerLabel> kept_;  // the format the data-only labels fill
  char StatusByte();
  std::string pending_;
  bool lfMayFollow_ = false;     // a CR ended the last command: an LF right after belongs to it
  std::size_t downloadLeft_ = 0;  // the bytes of a font file still to come
  std::string FontCommand(const std::string& text);
  bool readyGiven_ = false;  // an ENQ was answered ACK since the last label ended
  bool inFormat_ = false;
  LabellerLabel current_;
};

}  // namespace testsupport
