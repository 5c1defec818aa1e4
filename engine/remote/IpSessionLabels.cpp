#include "engine/remote/IpSessionLabels.h"

#include "engine/printing/job/LabelDriverHost.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/label/barcode/BarTypes.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/files/LabelFileWrite.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/model/LabelRecords.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/label/dates/Dates.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/IpClientSession.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "platform/file/FileIO.h"
#include "platform/trace/Trace.h"

namespace {

constexpr int kTextChars = 260;

}  // namespace

// The session's driver host is the shared one.
class IpSessionPrinter : public LabelDriverHost {
 public:
  using LabelDriverHost::LabelDriverHost;
};

void IpSessionPrinterDeleter::operator()(IpSessionPrinter* printer) const { delete printer; }

namespace ipsession {
namespace {

// One job at a time per printer slot; labels without a slot share the last lock.
std::mutex& PrinterSlotLock(int slot) {
  static std::array<std::mutex, IPrinterStore::kSlots + 1> locks;
  return locks[std::size_t(slot >= 0 && slot < IPrinterStore::kSlots ? slot : IPrinterStore::kSlots)];
}

int ValidPrinterSlots(CWorkspace* ws) {
  IPrinterStore* store = ws ? ws->Printers() : nullptr;
  int valid = 0;
  PrinterSlotTexts texts;
  for (int i = 0; store && i < IPrinterStore::kSlots; ++i) valid += store->GetSlotTexts(i, texts) ? 1 : 0;
  return valid;
}

// A label of the session with its driver host; it is not yet the current one.
CLabel* MakeLabel(IpClientSession& s, const tagBASIC_LABEL_DATA* data) {
  auto* label = new CLabel(nullptr, s.app, s.workspace, s.setup);
  if (s.setup) label->SetAutoSaveInterval(s.setup->Data().AutoSaveInterval);
  if (data) label->InitializeLabel(1, data);
  s.printer.reset(new IpSessionPrinter(label, s.interpreter));
  s.printer->Attach();
  label->DbValues().SetSource(s.interpreter);
  return label;
}

}  // namespace

void DeleteCurrentLabel(IpClientSession& s) {
  CLabel* label = s.currentLabel;
  s.currentLabel = nullptr;
  if (label && s.interpreter && s.interpreter->ContextLabel() == label) s.interpreter->SetLabelContext(nullptr);
  if (s.printer && s.printer->Label() == label) s.printer->Detach();
  delete label;
  s.printer.reset();
}

void ForgetLabel(IpClientSession& s, CLabel* label) {
  if (!label || label != s.currentLabel) return;
  s.currentLabel = nullptr;
  if (s.printer && s.printer->Label() == label) {
    s.printer->Forget();
    // the driver is unloaded once the label has gone
    s.retired.push_back(std::move(s.printer));
  }
}

void Release(IpClientSession& s) {
  DeleteCurrentLabel(s);
  s.retired.clear();
}

CLabel* CreateLabel(IpClientSession& s, const tagBASIC_LABEL_DATA* data) {
  if (!ValidPrinterSlots(s.workspace)) return nullptr;
  DeleteCurrentLabel(s);
  s.currentLabel = MakeLabel(s, data);
  return s.currentLabel;
}

CLabel* OpenLabelFile(IpClientSession& s, const std::u16string& file) {
  if (file.empty() || !ValidPrinterSlots(s.workspace)) return nullptr;
  DeleteCurrentLabel(s);
  CLabel* label = MakeLabel(s, nullptr);
  s.currentLabel = label;
  if (!OpenLabelForSession(s, file, *label)) {
    DeleteCurrentLabel(s);
    return nullptr;
  }
  // Relative names inside the label resolve against the label's folder, which the session
  // passes explicitly; the process's current folder is shared by every client and is left.
  return label;
}

int PrintCurrent(IpClientSession& s) {
  CLabel* label = s.currentLabel;
  if (!label) return 0;
  tagPRINT_JOB& j = label->Data().job;
  j.externalPrint = 1;
  j.externalQuantity = label->Data().remote.printQuantity;
  if (!label->GetGlobalCounters()) return 0;
  {
    // Other clients are served while this one prints: a slow or stalled printer holds only
    // its own slot. The engine lock is let go before the slot's lock is waited for.
    EngineLockReleased released;
    std::lock_guard slot(PrinterSlotLock(label->Record().printerNumber));
    PrinterStoreReading configurations;
    if (s.job.stop.Raised()) {
      j.cancelled = 1;
    } else {
      plat::ThreadStopScope stop(s.job.stop);
      label->DoPrintCommand(0, nullptr, nullptr, 0);
    }
  }
  j.externalPrint = 0;
  return j.cancelled || j.outputFailed || j.labelsIncomplete ? 0 : 1;
}

void CancelJob(IpClientSession& s) {
  // Seen by the job on its own thread: its port's waits (also on a printer that does not
  // read) and its passes give up; the job's label and driver are touched by its thread only.
  s.job.stop.Raise();
}

}  // namespace ipsession

namespace {

// Steps 1 to 4 of the open: the session's label alone, and the printer configurations read.
int ReadLabelForSession(IpClientSession& s, const std::u16string& file, CLabel& label) {
  // 1. the driver of slot 0
  std::u16string driver;
  if (clsPrinters* printers = s.workspace ? PrintersOf(*s.workspace) : nullptr) {
    const clsPrinterConfig* zero = printers->GetPrinterByIndex(0);
    if (zero && zero->GetIndex() >= 0 && zero->GetIndex() < 100 && zero->HasValidName()) {
      char16_t name[kTextChars + 1] = {};
      zero->GetDriverName(name, kTextChars);
      driver = name;
    }
  }
  ILabelDriver* binding = label.GetDriver();
  if (!binding || !binding->LoadLabelDriver(driver.c_str(), nullptr)) {
    plat::Trace("remote", "a session label could not load the driver of printer slot 0");
    return 0;
  }
  // 2. the format's printer parameters
  label.SetPrinterParametersEx(label.Record());
  label.SetLabelModified(0);
  // 3. the SQLite form, when the file holds a version
  const int versions = label.SQLite_IsLabelFile(file.c_str(), 0);
  if (versions < 0) return 0;  // a database refused with its reason
  if (versions > 0) {
    const int opened = label.SQLite_MainOpenLabelFile(file.c_str());
    label.SetLabelOpened(opened);
    if (!opened) return 0;
  } else {
    // 4. the binary form; a label whose printer has no configuration opens on slot 0's
    int unicode = 0;
    int accept = 0;
    int result = label.FileIO().OpenLabel(file.c_str(), unicode, nullptr, accept);
    while (result == -6 && !accept) {
      accept = 1;
      result = label.FileIO().OpenLabel(file.c_str(), unicode, nullptr, accept);
    }
    if (result != 1) {
      label.SetLabelOpened(0);
      return 0;
    }
    label.Data().file.unicodeFile = unicode;
    label.SetLabelFileName(file.c_str());
    if (accept) label.SetLabelModified(1);
    label.SetLabelOpened(1);
  }
  return 1;
}

}  // namespace

int OpenLabelForSession(IpClientSession& s, const std::u16string& file, CLabel& label) {
  {
    // A large label or its pictures take long to read: other clients are served meanwhile.
    OneClientLabelWork alone(true);
    if (!ReadLabelForSession(s, file, label)) return 0;
  }
  // 5. counters, size and contents
  label.GetGlobalCounters();
  const std::uint32_t flags = label.Record().flags;
  if ((flags & kLabelDoubleSided) && (flags & kLabelViewBack) && (flags & kLabelViewFront))
    label.NewLabelSizeExEx(1, 1, 0);
  label.RefreshLabel(-1);
  return 1;
}

int IpSessionLabelServices::LoadLabel(const std::filesystem::path& file, int) {
  return ipsession::OpenLabelFile(session_, plat::WideFromPath(file)) ? 1 : 0;
}

int IpSessionLabelServices::PrintLabel(CLabel& label) {
  if (&label != session_.currentLabel) return 0;
  return ipsession::PrintCurrent(session_);
}

int IpSessionLabelServices::SaveLabel(CLabel& label, int, const std::filesystem::path& file) {
  const std::u16string path = file.empty() ? std::u16string(label.GetLabelFileName()) : plat::WideFromPath(file);
  if (path.empty()) return 0;
  std::unique_ptr<CLabelFileWrite> save = label.PrepareSave(path.c_str(), 1);
  if (!save) return 0;
  {
    // Writing and syncing the file takes long: other clients are served meanwhile. The write
    // reads only what was taken from the label; another save of the same name waits for it.
    std::optional<EngineLockReleased> released;
    if (&label == session_.currentLabel) released.emplace();
    save->Write();
  }
  const int saved = label.FinishSave(*save);
  if (saved) {
    label.SetLabelFileName(path.c_str());
    label.SetLabelModified(0);
  }
  return saved;
}

int IpSessionLabelServices::CloseLabel(CLabel& label) {
  if (&label != session_.currentLabel) return 0;
  ipsession::DeleteCurrentLabel(session_);
  return 1;
}

int IpSessionLabelServices::CloseOwnLabel(CLabel& label, int) {
  // a label that is no longer the current one has already gone (or is going) with the session
  if (&label == session_.currentLabel) ipsession::DeleteCurrentLabel(session_);
  return 1;
}
