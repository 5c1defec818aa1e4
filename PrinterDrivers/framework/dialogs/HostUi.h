// The one route of every driver's message boxes and questions to the user. A host (or a
// test) may answer them itself; otherwise they are shown where the process has a screen.
// Without a screen a question answers its negative button (Cancel, No) and a plain notice
// answers -1 (not shown); either writes a trace line, so an unattended job neither waits
// nor loses the message.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class HostButtons { Ok, RetryCancel, YesNo, OkCancel };

struct HostQuestion {
  std::string_view id;  // the box's name ("CRITICALERROR", "SystemError", a driver's own)
  std::string_view title, text, detail;
  HostButtons buttons = HostButtons::Ok;
  int closeAfterSeconds = 0;  // unanswered for so long (by the tick clock): the negative answer
};

// 1 for OK, Retry or Yes; 0 for Cancel or No; -1 for a notice that could not be shown.
int HostAsk(const HostQuestion& question);

// Answers every question in place of the screen (an empty function restores it).
using HostResponder = std::function<int(const HostQuestion&)>;
void SetHostResponder(HostResponder responder);

// For tests: answers questions from a table of {id, answer} rows, each row used once in
// order (a question whose id has no row left answers 0), and keeps what was asked.
class HostAnswerTable {
 public:
  struct Asked {
    std::string id, title, text, detail;
  };
  explicit HostAnswerTable(std::vector<std::pair<std::string, int>> rows);
  ~HostAnswerTable();
  HostAnswerTable(const HostAnswerTable&) = delete;
  HostAnswerTable& operator=(const HostAnswerTable&) = delete;
  const std::vector<Asked>& AskedSoFar() const { return asked_; }

 private:
  std::vector<std::pair<std::string, int>> rows_;
  std::vector<Asked> asked_;
};
