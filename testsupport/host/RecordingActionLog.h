// An action log for tests: it keeps every row it is asked to write, and SetInto hands a
// new one to an application interface, which owns it from then on.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/workspace/Stores.h"

namespace testsupport {

class RecordingActionLog : public IActionLog {
 public:
  struct Row {
    int code = 0;
    std::u16string description, param2, param3;
    int isError = 0;
  };

  // A new log, now app's; the pointer stays valid while app lives.
  static RecordingActionLog* SetInto(CAppIf& app) {
    auto log = std::make_unique<RecordingActionLog>();
    RecordingActionLog* kept = log.get();
    app.SetActionLog(std::move(log));
    return kept;
  }

  int LogAction(int code, const char16_t* description, const char16_t* param2, const char16_t* param3,
                int isError) override {
    auto text = [](const char16_t* s) { return std::u16string(s ? s : u""); };
    rows.push_back(Row{code, text(description), text(param2), text(param3), isError});
    return 1;
  }
  int CloseLoggingFile() override { return 1; }

  // Each row's code and second parameter (the field's name, where a field logs).
  std::vector<std::pair<int, std::u16string>> CodesAndFields() const {
    std::vector<std::pair<int, std::u16string>> out;
    for (const Row& r : rows) out.emplace_back(r.code, r.param2);
    return out;
  }

  std::vector<Row> rows;
};

}  // namespace testsupport
