#include "tools/etipackutil/core/DriverLink.h"

#include <cstring>

#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "platform/event/MessagePump.h"
#include "platform/module/Module.h"

namespace etipack {
namespace {

enum Entry : std::size_t { kPortOpen, kPortClose, kPortReady, kPortRead, kPortWrite, kBlockEntry };

using OpenFn = DriverLink::Word (*)(DriverLink::Word, const char*, DriverLink::Word, void*);
using CloseFn = DriverLink::Word (*)(DriverLink::Word, void*);
using ReadFn = DriverLink::Word (*)(DriverLink::Word, char*, DriverLink::Word, void*);
using WriteFn = DriverLink::Word (*)(DriverLink::Word, const char*, DriverLink::Word, void*);


template <class F>
F Bound(const plat::BoundModule& m, Entry e) {
  return reinterpret_cast<F>(m.symbols[e]);
}

}  // namespace

std::unique_ptr<DriverLink> DriverLink::Load(const std::filesystem::path& driverFile) {
  auto module =
      plat::OpenWithSymbols(driverFile, {"PortOpen", "PortClose", "PortReady", "PortRead", "PortWrite", kPrnIOfunctionName});
  if (!module) return nullptr;
  if (auto start = module->module->Get<int (*)()>("DriverModuleStart")) start();
  std::unique_ptr<DriverLink> link(new DriverLink);
  link->module_ = std::move(module);
  PRNIO_BLOCK b;
  b.code = PRNIO_OpenSession;
  if (!Bound<PrnIOfunctionProc>(*link->module_, kBlockEntry)(&b) || !b.session) return nullptr;
  link->session_ = b.session;
  return link;
}

DriverLink::~DriverLink() {
  if (!module_ || !session_) return;
  PRNIO_BLOCK b;
  b.session = session_;
  b.code = PRNIO_CloseSession;
  Bound<PrnIOfunctionProc>(*module_, kBlockEntry)(&b);
}

DriverLink::Word DriverLink::Open(Word owner, const std::string& portText, std::uint32_t lineWord) {
  return Bound<OpenFn>(*module_, kPortOpen)(owner, portText.c_str(), Word(lineWord), reinterpret_cast<void*>(session_));
}

bool DriverLink::Close(Word handle) {
  return Bound<CloseFn>(*module_, kPortClose)(handle, reinterpret_cast<void*>(session_)) != 0;
}

int DriverLink::Read(Word handle, char* buffer, int size) {
  const Word n = Bound<ReadFn>(*module_, kPortRead)(handle, buffer, Word(size), reinterpret_cast<void*>(session_));
  return n > 0 ? int(n) : 0;
}

bool DriverLink::Write(Word handle, std::string_view bytes) {
  const Word n = Bound<WriteFn>(*module_, kPortWrite)(handle, bytes.data(), Word(bytes.size()),
                                                      reinterpret_cast<void*>(session_));
  return n == Word(bytes.size());
}

DriverLink::Word DriverLink::Service(int operation, Word value, Word pointer) {
  PRNIO_RS485SERVICE call{operation, value, pointer};
  PRNIO_BLOCK b;
  b.session = session_;
  b.code = PRNIO_GetPrinterName;
  b.arg[0] = reinterpret_cast<Word>(&call);
  b.arg[1] = rs485service::kServiceFunction;
  return Bound<PrnIOfunctionProc>(*module_, kBlockEntry)(&b);
}

PrinterPort::~PrinterPort() {
  if (handle_) driver_.Close(handle_);
}

namespace {

// The configuration writes serial ports "COM2:"; the driver's port functions take "COM2".
std::string DriverPortName(std::string text) {
  const bool com = text.size() > 4 && (text[0] | 0x20) == 'c' && (text[1] | 0x20) == 'o' && (text[2] | 0x20) == 'm';
  if (com && text.back() == ':' && text.find_first_not_of("0123456789", 3) == text.size() - 1) text.pop_back();
  return text;
}

}  // namespace

bool PrinterPort::Open(const std::string& portText, std::uint32_t lineWord) {
  if (openCount_++ > 0) return true;
  handle_ = driver_.Open(owner_, DriverPortName(portText), lineWord);
  if (handle_) return true;
  --openCount_;
  return false;
}

void PrinterPort::Close() {
  if (openCount_ == 0 || --openCount_ > 0) return;
  driver_.Close(handle_);
  handle_ = 0;
  plat::WaitForMessages(closeWaitMs_);
}

int PrinterPort::Read(char* buffer, int size) { return handle_ ? driver_.Read(handle_, buffer, size) : 0; }

bool PrinterPort::Write(std::string_view bytes) { return handle_ && driver_.Write(handle_, bytes); }

bool PrinterPort::Service(int operation, std::string_view text) {
  if (!handle_) return false;
  // the raw text's buffer, which the driver would also fill with a reply it waited for
  char buffer[rs485service::kRawBufferBytes] = {};
  if (text.size() >= sizeof buffer) return false;
  if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
  return driver_.Service(operation, 0, reinterpret_cast<Word>(buffer)) == rs485service::kDone;
}

}  // namespace etipack
