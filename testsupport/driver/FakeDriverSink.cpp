#include "testsupport/driver/FakeDriverSink.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "PrinterDrivers/framework/codes/DriverCodes.h"

namespace testsupport {
namespace {

std::string CString(PrnWord p, std::size_t max = 100000) {
  const char* s = FromPrnWord<const char>(p);
  return s ? std::string(s, strnlen(s, max)) : std::string();
}

std::vector<unsigned char> Bytes(PrnWord p, std::size_t n) {
  const auto* b = FromPrnWord<const unsigned char>(p);
  return b ? std::vector<unsigned char>(b, b + n) : std::vector<unsigned char>();
}

// What a driver would read of its parameter: the texts and records by sub-code.
void Capture(DriverCall& call) {
  const PrnWord p = call.args[0];
  if (call.code == PRNIO_GetPrinterName) {
    switch (SubCodeArg(call.subCode)) {
      case SubArg::Word:
        switch (call.subCode) {
          case subcode::SetupPrinterInfo:
            call.record = Bytes(p, sizeof(tagPRINTERINFO));
            break;
          case subcode::DateTime:
            call.record = Bytes(p, sizeof(TIMEDATE_struc));
            break;
          case subcode::RibbonSaverZones:
            call.record = Bytes(p, sizeof(tagRIBBON_ZONES));
            break;
          case subcode::WindowRequest:
            call.record = Bytes(p, sizeof(PRNIO_WINDOWREQUEST));
            break;
          case subcode::ServerEntry:
            call.record = Bytes(p, sizeof(PRNIO_SERVERENTRY));
            break;
          case subcode::PrinterVariable:
            call.record = Bytes(p, sizeof(tagPRINTER_VARIABLE));
            break;
        }
        break;
      case SubArg::OutBuffer:
        break;
      case SubArg::AnsiWithValues:
        call.text = CString(p);
        if (p) call.text.append(FromPrnWord<const char>(p) + call.text.size(), 4);
        break;
      case SubArg::TextRecordByFont:
      case SubArg::TextRecordLowBytes:
        call.record = Bytes(p, sizeof(PRNIO_TEXTRECORD));
        if (p) call.text = CString(FromPrnWord<PRNIO_TEXTRECORD>(p)->word[PRNIO_TEXTRECORD::kTextWord]);
        break;
      default:
        call.text = CString(p);
        break;
    }
    return;
  }
  switch (call.code) {
    case PRNIO_StartPrintLabel:
      call.text = CString(call.args[0]) + "|" + CString(call.args[1]);
      break;
    case PRNIO_pBarCode:
      call.text = CString(call.args[7]);
      call.record = Bytes(call.args[0], sizeof(RECT));
      break;
    case PRNIO_pText:
      call.text = CString(call.args[1]);
      call.record = Bytes(call.args[0], sizeof(RECT));
      break;
    case PRNIO_pRectangle:
    case PRNIO_pLine:
    case PRNIO_pCircle:
      call.record = Bytes(call.args[0], sizeof(RECT));
      break;
    case PRNIO_ActualToPrinter:
    case PRNIO_PrinterToActual:
      call.record = Bytes(call.args[1], sizeof(RECT));
      break;
    case PRNIO_GetBarCodeWidth:
      call.text = CString(call.args[4]);
      break;
    case PRNIO_FieldCharStep:
      call.text = CString(call.args[6]);
      break;
    case PRNIO_FieldFont:
      call.text = CString(call.args[1]);
      break;
  }
}

}  // namespace

FakeDriverSink& FakeDriverSink::Instance() {
  static FakeDriverSink sink;
  return sink;
}

void FakeDriverSink::Reset() {
  std::lock_guard<std::mutex> lock(lock_);
  calls_.clear();
  answers_.clear();
  codeAnswers_.clear();
  handlers_.reset();
  server_ = nullptr;
  entry_ = {};
  answeredBits_.fill(0);
  answered_ = {};
}

void FakeDriverSink::SayAnswered(const std::vector<int>& subCodes) {
  std::lock_guard<std::mutex> lock(lock_);
  answered_ = {};
  answeredBits_.fill(0);
  if (subCodes.empty()) return;
  const int count = *std::max_element(subCodes.begin(), subCodes.end()) + 1;
  if (count > int(answeredBits_.size() * 8)) throw std::out_of_range("a sub-code past the fake driver's room");
  for (int code : subCodes) answeredBits_[std::size_t(code / 8)] |= std::uint8_t(1u << (code % 8));
  answered_ = PrnSubCodeSet{count, answeredBits_.data()};
}

const PrnSubCodeSet* FakeDriverSink::Answered() const {
  std::lock_guard<std::mutex> lock(lock_);
  return answered_.bits ? &answered_ : nullptr;
}

void FakeDriverSink::Answer(int subCode, PrnWord answer) {
  std::lock_guard<std::mutex> lock(lock_);
  answers_.emplace_back(subCode, answer);
}

void FakeDriverSink::AnswerCode(int code, PrnWord answer) {
  std::lock_guard<std::mutex> lock(lock_);
  codeAnswers_.emplace_back(code, answer);
}

void FakeDriverSink::OnCall(Handler handler) {
  std::lock_guard<std::mutex> lock(lock_);
  auto handlers = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                            : std::make_shared<std::vector<Handler>>();
  handlers->push_back(std::move(handler));
  handlers_ = std::move(handlers);
}

std::vector<DriverCall> FakeDriverSink::Calls() const {
  std::lock_guard<std::mutex> lock(lock_);
  return calls_;
}

std::vector<std::string> FakeDriverSink::Trail() const {
  std::vector<std::string> out;
  for (const auto& c : Calls())
    out.push_back(c.code == PRNIO_GetPrinterName ? std::to_string(c.subCode) : "c" + std::to_string(c.code));
  return out;
}

void FakeDriverSink::ClearLog() {
  std::lock_guard<std::mutex> lock(lock_);
  calls_.clear();
}

PrnServerProc FakeDriverSink::ServerFunction() const {
  std::lock_guard<std::mutex> lock(lock_);
  return server_;
}

int FakeDriverSink::Server(int code, PrnWord parameter) const {
  PRNIO_SERVERENTRY entry;
  PrnServerProc server;
  {
    std::lock_guard<std::mutex> lock(lock_);
    entry = entry_;
    server = server_;
  }
  if (entry.serverEx) return entry.serverEx(code, parameter, entry.object);
  return server ? server(code, parameter) : 0;
}

namespace {
// The file name of a plug-in copy's path. The same copy calls again and again: its name
// is taken from its path once.
std::string ModuleName(const char* file) {
  static std::mutex mutex;
  static std::string lastFile, lastName;
  std::lock_guard<std::mutex> lock(mutex);
  if (lastFile != file) {
    lastFile = file;
    lastName = std::filesystem::path(file).filename().string();
  }
  return lastName;
}
}  // namespace

PrnWord FakeDriverSink::Take(const char* module, int code, bool ordinal, PrnWord session, PrnWord* args) {
  DriverCall call;
  call.module = ModuleName(module ? module : "");
  call.code = code;
  call.ordinal = ordinal;
  call.session = session;
  std::copy_n(args, 10, call.args.begin());
  if (code == PRNIO_GetPrinterName) call.subCode = int(args[1]);
  Capture(call);

  std::shared_ptr<const std::vector<Handler>> handlers;
  // sessions open and close, and a label's or job's end reaches the printer, unless a test
  // answers otherwise
  PrnWord answer = (code == PRNIO_OpenSession || code == PRNIO_CloseSession || code == PRNIO_NextLabel ||
                    code == PRNIO_EndPrintLabel)
                       ? 1
                       : 0;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (code == PRNIO_GetPrinterName && call.subCode == subcode::ServerFunction)
      server_ = FromPrnWord<void>(args[0]) ? reinterpret_cast<PrnServerProc>(args[0]) : nullptr;
    if (code == PRNIO_GetPrinterName && call.subCode == subcode::ServerEntry && args[0])
      entry_ = *FromPrnWord<PRNIO_SERVERENTRY>(args[0]);
    calls_.push_back(call);
    if (code == PRNIO_GetPrinterName) {
      for (const auto& [sub, value] : answers_)
        if (sub == call.subCode) answer = value;
    } else {
      for (const auto& [c, value] : codeAnswers_)
        if (c == code) answer = value;
    }
    handlers = handlers_;
  }
  if (handlers)
    for (const auto& handler : *handlers)
      if (auto value = handler(call, args)) return *value;
  return answer;
}

std::filesystem::path FakeDriverPlugin() { return OVN_FAKE_DRIVER; }
std::filesystem::path FakeOrdinalDriverPlugin() { return OVN_FAKE_ORDINAL_DRIVER; }

}  // namespace testsupport

testsupport::FakeDriverSink* OvnFakeDriverSink() { return &testsupport::FakeDriverSink::Instance(); }
