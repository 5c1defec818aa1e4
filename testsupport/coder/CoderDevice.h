// The coder's side of its query exchange: the values a coder holds (its configuration,
// limits, status, clock, counters, password and print-head history) and the reply it gives
// to each query, framed ("~0" and six length digits) when the query came framed.
//
// No public programming reference of this coder's query set could be found; the reply
// layouts follow the driver's documented ones: every reply is ESC "ZOK" and fixed-width
// decimal fields.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct CoderHistoryEntry {
  int resistance = 0;
  std::string date;  // six characters
  int serial = 0;
};

struct CoderDeviceState {
  bool longForm = false;  // answers "ZRC" with nine bytes
  bool answersConfig = true;  // "ZRC" unanswered: a coder whose start-up cannot be read
  int speed = 12, density = 5, resistance = 1234, third = 7;
  // "ZRP": the printer type (0 for a coder that does not answer it)
  bool answersType = true;
  int printerType = 1;
  std::string modelText = "NG8 CM";  // "R29" for types from 20 on
  int switchValue = 1;               // "R23"
  // "ZRE"
  int densityMin = 1, densityMax = 16, speedMin = 0, speedMax = 6, resistanceMin = 900, resistanceMax = 1500;
  int shortValue1 = 3, shortValue2 = 4, ribbonLength = 600, ribbonWarning = 25, shortDigit = 1;
  int dateOrder = 0, monthType = 1, language = 1, yearFormat = 0, fourDigitValue = 300, orientation = 2;
  // "ZRS"
  std::string formatName = "BOX       ", version = "V6.01     ";
  bool continuous = false;
  int printTotal = 100, printNumber = 42, ribbonCount = 321, errorCode = 0;
  int maintenance = 123456;  // "ZRM"; "ZM" clears it
  int headSerial = 0;        // "ZN"; "P" sets the resistance within its limits
  int printDelay = 0;        // "ZG", read with "ZRG"
  int printSignal = 0, printEnable = 0;  // "ZP", "ZE"
  int signalOff = 0, signalEdge = 0;     // read with "R32"; set with "X14" and "X08"
  // the limits the service sent ("ZIP", "ZAP", "ZIS", "ZAS", "ZID", "ZAD"); -1 until then
  int setResistanceMin = -1, setResistanceMax = -1, setSpeedMin = -1, setSpeedMax = -1, setDensityMin = -1,
      setDensityMax = -1;
  std::string clock = "14:05:0923/11/49";  // "ZRT": hh:mm:ssdd/mm/yy; set with "ZT"
  int weekday = 0;                         // set with "ZT": 1 Monday to 7 Sunday
  std::string password = "SECRET";         // "ZRB", sent with its nibbles swapped
  std::vector<CoderHistoryEntry> history;  // "ZRI"
  bool frameReplies = false;               // frames its replies whatever the query's form
  std::vector<std::string> queries;        // every query, in order
  std::vector<std::string> refused;        // queries it does not know
};

// The reply to one query ("ZRC", "ZL0450", ...); empty when the coder gives none. Queries
// that set a value change the state: "ZL" ribbon length, "ZW" its warning length, "D"
// density and "S" speed steps within the coder's limits, "ZU" language, "ZG" print delay,
// "ZP" and "ZE" print signal and enable, "ZC", "ZY" and "ZD" the date format, "ZB" the
// password, "ZF" the orientation, "ZT" the clock, "ZQ" the print count cleared, and the
// limits the service sets; one out of range is refused.
std::string CoderDeviceAnswer(CoderDeviceState& state, std::string_view query, bool framed);

// Splits the line's bytes into queries: ESC and a query name, alone or in a "~0" frame.
// `pending` keeps a query cut short for the next call; each found query is answered.
struct CoderQueryScanner {
  std::string pending;
  struct Found {
    std::string query;
    bool framed;
  };
  std::vector<Found> Scan(std::string_view bytes);
};

}  // namespace testsupport
