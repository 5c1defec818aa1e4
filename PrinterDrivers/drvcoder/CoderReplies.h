// What the coder answers to its queries: the replies' fixed-width fields read into the values
// the service pages and the engine's status questions use, the start-up exchange that learns
// the printer's form and type, and the coder's units shown as the user's numbers.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CoderLink;

enum CoderReplyType : int {
  kCoderReplyStart = -1,  // the start-up configuration, its failure told
  kCoderReplyConfig = 0,  // "ZRC"
  kCoderReplyLimits = 1,  // "ZRE"
  kCoderReplyStatus = 2,  // "ZRS"
  kCoderReplyMaintenance = 3,  // "ZRM"
  kCoderReplyClock = 4,   // "ZRT"
  kCoderReplyPassword = 5,  // "ZRB"
  kCoderReplyHistory = 6,   // "ZRI"
  kCoderReplyStartQuiet = 7,  // the start-up configuration, failing quietly
};

inline constexpr int kCoderContinuousTotal = -1;  // print total "CONTI"

struct CoderClock {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct CoderReplyValues {
  // configuration and status
  int speed = 0, density = 0, resistance = 0, third = 0;
  std::string formatName, version;
  int printTotal = 0, printNumber = 0, ribbonCount = 0, errorCode = 0, maintenance = 0, orientation = 0;
  // limits
  int densityMin = 0, densityMax = 0, speedMin = 0, speedMax = 0, resistanceMin = 0, resistanceMax = 0;
  int shortValue1 = 0, shortValue2 = 0, ribbonLength = 0, ribbonWarning = 0, shortDigit = 0;
  int dateOrder = 0, monthType = 0, language = 0, yearFormat = 0, lowByteValue = 0;
  // the model's speed and density ranges in the user's numbers, stored by the start-up
  // exchange: what the service pages take
  int rangeSpeedMin = 0, rangeSpeedMax = 0, rangeDensityMin = 0, rangeDensityMax = 0;
  CoderClock clock;
  std::string history;  // lines of the print-head history
  // the printer
  int printerType = 0;
  bool longForm = false, extendedStatus = false, continuousMotion = false;
  std::string modelText;

  // The printer's password is compared, never shown: it leaves this record only as a yes/no.
  bool PasswordIs(std::string_view text) const { return passwordRead_ && text == password_; }
  // The same against the password upper-cased, trailing blanks left out (as typed ones are).
  bool PasswordIsUpperCased(std::string_view upper) const;
  bool PasswordRead() const { return passwordRead_; }
  void ForgetPassword();
  ~CoderReplyValues() { ForgetPassword(); }
  CoderReplyValues() = default;
  CoderReplyValues(const CoderReplyValues&) = default;
  CoderReplyValues& operator=(const CoderReplyValues&) = default;

 private:
  friend bool ReadCoderReply(CoderLink&, int, CoderReplyValues&, const std::function<bool(std::string_view)>&);
  std::string password_;
  bool passwordRead_ = false;
};

// Reads the reply of `type` after its ESC "ZOK"; `query` sends the follow-up queries the
// start-up exchange needs ("ZRP", "R23", "R29"). Values read before a failure stay.
bool ReadCoderReply(CoderLink& link, int type, CoderReplyValues& values,
                    const std::function<bool(std::string_view)>& query);

// The password field as the coder sends it: each byte's two halves swapped, blanks behind.
std::string SwapCoderNibbles(std::string_view field);

int CoderSpeedToUser(int value, bool longForm);
int CoderDensityToUser(int value, bool longForm);
// The printer's error status as the engine's status code.
int CoderEngineStatus(int errorCode);

// The ports of the printer configurations that use one of the drivers (at most five), as the
// engine answers them into the block `ask` is given (its request 18): their count, or 1 when
// they are all the same port.
// `ports` (when given) receives the ports the engine listed.
int CountConfiguredCoderPorts(const std::vector<std::string>& drivers, const std::function<int(char* block)>& ask,
                              std::vector<std::string>* ports = nullptr);
