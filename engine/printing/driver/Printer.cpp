#include "engine/printing/driver/Printer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/driver/CurrentPrinter.h"
#include "engine/printing/driver/DriverLookup.h"
#include "engine/printing/driver/DriverText.h"
#include "platform/module/Module.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

__thread CPrinter* drvhost::t_currentPrinter = nullptr;

namespace {

// Live printers, so that `pServerEx` serves only an object the engine handed out.
std::mutex g_liveLock;
std::unordered_set<const CPrinter*>& Live() {
  static std::unordered_set<const CPrinter*> live;
  return live;
}

std::string Narrow(const std::u16string& s) { return plat::Utf16ToUtf8(s); }

}  // namespace

std::uint64_t CPrinter::NextAnswersStamp() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

CPrinter::CPrinter(IPrinterLabel* label) : label_(label) {
  std::lock_guard<std::mutex> lock(g_liveLock);
  Live().insert(this);
}

CPrinter::~CPrinter() {
  FreeLabelDriver(nullptr);
  std::lock_guard<std::mutex> lock(g_liveLock);
  Live().erase(this);
}

tagLABEL_PRINTER& CPrinter::State() { return label_ ? label_->PrinterState() : ownState_; }

std::filesystem::path CPrinter::DriverFolder() const {
  if (!driverFolder_.empty()) return driverFolder_;
  CWorkspace* ws = label_ ? label_->PrinterWorkspace() : nullptr;
  if (ws && !ws->DllPath().empty()) return std::filesystem::path(Narrow(ws->DllPath()));
  return {};
}

void* CPrinter::EngineModuleHandle() const {
  CWorkspace* ws = label_ ? label_->PrinterWorkspace() : nullptr;
  return ws ? ws->ModuleInstance() : nullptr;
}

void CPrinter::Refuse(const std::string& why) {
  lastError_ = why;
  plat::Trace("CPrinter", why);
}

// ---------------------------------------------------------------------------------------
// Loading

int CPrinter::LoadLabelDriver(const char16_t* name, void* menu) {
  driverStamp_ = NextAnswersStamp();
  ClearCache();
  lastError_.clear();
  std::u16string given = name ? std::u16string(drvhost::WideAt(name, 1000)) : std::u16string();
  std::u16string base = drvhost::DriverBaseName(given);
  if (base.empty()) {
    Refuse("refused driver name \"" + Narrow(given) + "\": a driver is named by its file name alone");
    State().driverError = 1;
    return 0;
  }
  const std::filesystem::path folder = DriverFolder();
  std::u16string alternative, plain = base;
  const bool beganWithL = drvhost::MakeNewDriverName(alternative, plain) == 0;

  int ok = 0;
  if (auto file = drvhost::FindDriverFile(folder, alternative)) ok = LoadFile(*file, menu);
  if (!ok) {
    if (beganWithL) {
      if (lastError_.empty()) Refuse("no driver file " + Narrow(alternative) + ".D32 in " + folder.string());
      State().driverError = 1;
      return 0;
    }
    auto file = drvhost::FindDriverFile(folder, plain);
    if (!file) {
      Refuse("no driver file " + Narrow(plain) + ".D32 in " + folder.string());
      State().driverError = 1;
      return 0;
    }
    ok = LoadFile(*file, menu);
    if (ok) State().driverError = 0;
  }
  if (!ok) return 0;
  lastError_.clear();

  tagLABEL_PRINTER& state = State();
  state.driverWindow = 0;
  if (IO_GetPrinterName(0, subcode::OwnWindow, 0) != 0) {
    state.driverWindow = 1;
    PRNIO_WINDOWREQUEST request;
    request.action = WINREQ_Attach;
    request.value = reinterpret_cast<PrnWord>(label_ ? label_->LabelViewWindow() : nullptr);
    IO_GetPrinterName(ToPrnWord(&request), subcode::WindowRequest, 0);
  }
  state.codePage = unsigned(LabelFunction(0, subcode::CodePage, 0));
  return 1;
}

int CPrinter::LoadFile(const std::filesystem::path& path, void* menu) {
  if (module_ && module_->Path() == path) return 1;
  std::string refused = drvhost::RefuseDriverFile(path);
  if (!refused.empty()) {
    Refuse(path.string() + ": " + refused);
    State().driverError = 1;
    return 0;
  }
  FreeLabelDriver(menu);
  std::string error;
  module_ = plat::Module::Open(path, &error);
  // a driver built on the frame checks its own file name at start; a refusal unloads it
  if (auto start = module_ ? module_->Get<int (*)()>("DriverModuleStart") : nullptr; start && start() == 0) {
    module_.reset();
    error = "the driver module does not start under this file name";
  }
  if (module_) {
    State().driverPath = plat::Utf8ToUtf16(path.string());
    ClearCache();
    return InitializePrinterDriver(menu);
  }
  Refuse(path.string() + ": " + error);
  State().driverError = 1;
  // a label keeps a working driver where one was loaded before
  const std::u16string previous = State().driverPath;
  if (!previous.empty()) {
    module_ = plat::Module::Open(std::filesystem::path(Narrow(previous)));
    if (module_) InitializePrinterDriver(menu);
  }
  return 0;
}

std::u16string CPrinter::LoadedDriverName() const {
  if (!module_ || !DriverLoaded()) return {};
  return plat::Utf8ToUtf16(module_->Path().stem().string());
}

bool CPrinter::InitDriverAddress() {
  ClearDriverFunctionPointers();
  prnIO_ = module_->Get<PrnIOfunctionProc>(kPrnIOfunctionName);
  if (prnIO_) {
    PRNIO_BLOCK block;
    block.code = PRNIO_OpenSession;
    PrnWord result;
    {
      drvhost::CurrentPrinter mark(this);
      result = prnIO_(&block);
    }
    if (result != 0 && block.session != 0) {
      session_ = block.session;
      if (auto answered = module_->Get<const PrnSubCodeSet* (*)()>(kPrnAnsweredSubCodesName))
        if (const PrnSubCodeSet* set = answered(); set && set->bits) answered_ = *set;
      return true;
    }
  }
  bool complete = true;
  for (unsigned ordinal : kBoundOrdinals) {
    ordinal_[ordinal] = module_->Ordinal(ordinal);
    if (!ordinal_[ordinal]) complete = false;
  }
  return complete;
}

void CPrinter::ClearDriverFunctionPointers() {
  prnIO_ = nullptr;
  session_ = 0;
  answered_ = {};
  ordinal_.fill(nullptr);
  keptStamp_ = NextAnswersStamp();  // what the driver was said to leave alone no longer holds
}

int CPrinter::InitializePrinterDriver(void* menu) {
  tagLABEL_PRINTER& state = State();
  if (InitDriverAddress()) {
    PrnWord answer = IO_GetPrinterName(reinterpret_cast<PrnWord>(EngineModuleHandle()), subcode::StartUp, 0);
    state.startUpAnswer = answer;
    if (answer < 0) {
      state.driverError = 1;
      Refuse("the driver " + module_->Path().filename().string() + " refused to start");
      FreeLabelDriver(menu);
      return 0;
    }
  }
  IO_GetPrinterName(reinterpret_cast<PrnWord>(&CPrinter::pServer), subcode::ServerFunction, 0);
  serverEntry_ = PRNIO_SERVERENTRY{};
  serverEntry_.serverEx = &CPrinter::pServerEx;
  serverEntry_.object = reinterpret_cast<PrnWord>(this);
  IO_GetPrinterName(ToPrnWord(&serverEntry_), subcode::ServerEntry, 0);
  LetDriverModifyLabelMenu(menu);
  if (CGuiIf* gui = label_ ? label_->PrinterGuiIf() : nullptr) gui->Send(guiif::kDriverLoaded, nullptr);
  LabelFunction(0, subcode::ExtraLabelData, 0);
  state.codePage = unsigned(LabelFunction(0, subcode::CodePage, 0));
  return 1;
}

void CPrinter::LetDriverModifyLabelMenu(void* menu) {
  if (menu) IO_GetPrinterName(reinterpret_cast<PrnWord>(menu), subcode::AddMenu, 0);
}

void CPrinter::FreeLabelDriver(void* menu) {
  driverStamp_ = NextAnswersStamp();
  if (!module_) return;
  if (menu) IO_GetPrinterName(reinterpret_cast<PrnWord>(menu), subcode::RemoveMenu, 0);
  IO_GetPrinterName(reinterpret_cast<PrnWord>(EngineModuleHandle()), subcode::ShutDown, 0);
  if (session_ && prnIO_) {
    PRNIO_BLOCK block;
    block.session = session_;
    block.code = PRNIO_CloseSession;
    drvhost::CurrentPrinter mark(this);
    prnIO_(&block);
  }
  ClearDriverFunctionPointers();
  module_.reset();
  ClearCache();
}

PrnWord CPrinter::LabelFunction(PrnWord parameter, int subCode, int extra) {
  return label_ ? label_->LabelPrinterFunction(parameter, subCode, extra)
                : IO_GetPrinterName(parameter, subCode, extra);
}

// ---------------------------------------------------------------------------------------
// Calls

PrnWord CPrinter::CallDriverBlock(PRNIO_BLOCK& block) {
  const PrnIOCodeInfo* info = FindPrnIOCode(block.code);
  if (!info || block.code == PRNIO_OpenSession || block.code == PRNIO_CloseSession) return 0;
  drvhost::CurrentPrinter mark(this);
  if (session_ && prnIO_) {
    block.session = session_;
    return prnIO_(&block);
  }
  return CallOrdinalEntry(*info, block.arg);
}

// Apart from the block call: an entry of up to ten words needs a frame of its own.
[[gnu::noinline]] PrnWord CPrinter::CallOrdinalEntry(const PrnIOCodeInfo& info, const PrnWord* words) {
  if (info.ordinal == 0) return 0;
  return CallPrnEntry(ordinal_[info.ordinal], info.args, words);
}

bool CPrinter::HasOrdinalEntry(int code) const {
  const PrnIOCodeInfo* info = FindPrnIOCode(code);
  return info && info->ordinal && ordinal_[info->ordinal];
}

// ---------------------------------------------------------------------------------------
// Driver requests

int CPrinter::pServer(int code, PrnWord parameter) {
  CPrinter* current = drvhost::t_currentPrinter;
  return current ? current->PrinterServer(code, parameter) : 0;
}

int CPrinter::pServerEx(int code, PrnWord parameter, PrnWord object) {
  auto* printer = reinterpret_cast<CPrinter*>(object);
  if (!printer) return 0;
  {
    std::lock_guard<std::mutex> lock(g_liveLock);
    if (!Live().count(printer)) return 0;
  }
  return printer->PrinterServer(code, parameter);
}
