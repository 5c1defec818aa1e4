// The recording fake printer driver. The driver itself is a real plug-in (FakeDriver.d32,
// and FakeOrdinalDriver.d32 with the twenty ordinal entries only) that a test copies into
// a temporary driver folder under the names it needs; every copy hands each call to this
// sink in the test program, which logs it (code, sub-code, the texts and records as the
// driver received them) and answers from a table.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/ServerCodes.h"

namespace testsupport {

struct DriverCall {
  std::string module;  // file name of the copy that took the call
  int code = 0;        // function code (an ordinal entry logs the code it stands for)
  bool ordinal = false;
  PrnWord session = 0;
  std::array<PrnWord, 10> args{};
  int subCode = -1;                   // for code 30
  std::string text;                   // the 8-bit text(s) the driver got, as bytes
  std::vector<unsigned char> record;  // copy of the record or rectangle the driver got
};

class FakeDriverSink {
 public:
  static FakeDriverSink& Instance();
  virtual ~FakeDriverSink() = default;

  // Forgets the log, the answers, the handlers and the server entries.
  void Reset();
  void Answer(int subCode, PrnWord answer);   // code 30 answers; others answer 0
  void AnswerCode(int code, PrnWord answer);  // other codes; by default 0 and 1 answer 1
  // The sub-codes the plug-ins say they answer (their PrnAnsweredSubCodes export), for
  // drivers loaded after it; by default they say nothing and are asked everything.
  void SayAnswered(const std::vector<int>& subCodes);
  // Called (outside the sink's lock) after a call is logged, with the live argument words;
  // a value replaces the table's answer. Handlers run in the order they were added.
  using Handler = std::function<std::optional<PrnWord>(const DriverCall& call, PrnWord* args)>;
  void OnCall(Handler handler);

  std::vector<DriverCall> Calls() const;
  // The log in short form: "c0" for code 0, "254" for sub-code 254 of code 30.
  std::vector<std::string> Trail() const;
  void ClearLog();

  // Asks the engine as a driver does: pServerEx with its object when the driver got one
  // (sub-code 221), else pServer (sub-code 6), else 0.
  int Server(int code, PrnWord parameter) const;
  PrnServerProc ServerFunction() const;

  // The plug-ins' side.
  virtual PrnWord Take(const char* module, int code, bool ordinal, PrnWord session, PrnWord* args);
  virtual const PrnSubCodeSet* Answered() const;

 private:
  FakeDriverSink() = default;
  mutable std::mutex lock_;
  std::vector<DriverCall> calls_;
  std::vector<std::pair<int, PrnWord>> answers_, codeAnswers_;
  // in place for the sink's life: a loaded host keeps pointing at them
  std::array<std::uint8_t, 512> answeredBits_{};
  PrnSubCodeSet answered_{};
  // replaced, never changed in place: a call takes the list without copying the handlers
  std::shared_ptr<const std::vector<Handler>> handlers_;
  PrnServerProc server_ = nullptr;
  PRNIO_SERVERENTRY entry_{};
};

// The built plug-ins.
std::filesystem::path FakeDriverPlugin();
std::filesystem::path FakeOrdinalDriverPlugin();

}  // namespace testsupport

extern "C" __attribute__((visibility("default"))) testsupport::FakeDriverSink* OvnFakeDriverSink();
