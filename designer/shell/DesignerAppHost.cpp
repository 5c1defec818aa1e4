#include "designer/shell/DesignerAppHost.h"

#include <QApplication>
#include <QMdiArea>
#include <QThread>
#include <QTimer>

#include "designer/shell/CommandTable.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelRecords.h"
#include "engine/remote/ExternProg.h"

namespace designer {
namespace {

constexpr int kRetryMs = 50;

}  // namespace

DesignerAppHost::DesignerAppHost(LabelDocuments& documents) : QObject(&documents), docs_(documents) {
  setObjectName("designerAppHost");
  if (docs_.State().app) docs_.State().app->SetHost(&DesignerAppHost::Host, ToWord(this));
}

DesignerAppHost::~DesignerAppHost() {
  if (docs_.State().app) docs_.State().app->SetHost(nullptr, 0);
}

bool DesignerAppHost::Busy() const {
  if (busy_) return busy_();
  if (QApplication::activeModalWidget()) return true;
  for (COVNDoc* d : docs_.Documents())
    if (CLabel* l = d->Label(); l && (l->GetBusyCount() || l->Data().printing)) return true;
  return false;
}

std::intptr_t DesignerAppHost::Host(int code, tagHOSTBLOCK* block, std::intptr_t user) {
  auto* host = FromWord<DesignerAppHost>(user);
  return host ? host->OnHost(code, block) : 0;
}

// On the main thread: the call runs once nothing else is under way; past the deadline it
// is answered as refused. The pipe thread's record stays valid until it is completed or
// withdrawn, which Begin tells apart.
void DesignerAppHost::Run(tagSERVER_REQUEST_DATA* record, bool request, std::chrono::steady_clock::time_point deadline) {
  if (Busy()) {
    if (std::chrono::steady_clock::now() < deadline) {
      QTimer::singleShot(kRetryMs, this, [this, record, request, deadline] { Run(record, request, deadline); });
      return;
    }
    if (tagSERVER_REQUEST_DATA::Begin(record)) {
      ++callsRefused_;
      record->result = 0;
      record->Complete();
    }
    return;
  }
  ++callsRun_;
  if (request)
    CExternProg::MainServerRequest(record);
  else
    CExternProg::MainServerExecute(record);
}

// A client's PRINT: the active label with the quantity the client gave; the label's job
// tells the interpreter how it ended. Without a label only a beep.
int DesignerAppHost::PrintActive() {
  COVNDoc* doc = docs_.Active();
  CLabel* label = doc ? doc->Label() : nullptr;
  if (!label) {
    QApplication::beep();
    return 0;
  }
  tagPRINT_JOB& job = label->Data().job;
  job.externalPrint = 1;
  job.externalQuantity = label->Data().remote.printQuantity;
  if (label->GetGlobalCounters()) label->DoPrintCommand(0, nullptr, nullptr, 0);
  else job.cancelled = 1;
  job.externalPrint = 0;
  return job.cancelled || job.outputFailed || job.labelsIncomplete ? 0 : 1;
}

std::intptr_t DesignerAppHost::OnHost(int code, tagHOSTBLOCK* block) {
  const HostWord* w = block ? block->w : nullptr;
  if (code == appif::kExecuteCommand || code == appif::kRequestData) {
    auto* record = FromWord<tagSERVER_REQUEST_DATA>(w ? w[code == appif::kExecuteCommand ? 1 : 5] : 0);
    if (!record) return 0;
    const bool request = code == appif::kRequestData;
    const auto deadline = std::chrono::steady_clock::now() + busyLimit_;
    QMetaObject::invokeMethod(this, [this, record, request, deadline] { Run(record, request, deadline); },
                              Qt::QueuedConnection);
    return 1;
  }
  // everything else comes from work that runs on the main thread
  if (QThread::currentThread() != thread()) return 0;
  auto labelOf = [](COVNDoc* d) -> HostWord { return d ? ToWord(d->Label()) : 0; };
  switch (code) {
    case appif::kGetActiveLabel:
      return labelOf(docs_.Active());
    case appif::kActivateLabel:
      docs_.ActivateLabelWindow(w ? FromWord<CLabel>(w[0]) : nullptr);
      return 0;
    case appif::kRefreshLabelView:
      if (COVNDoc* d = docs_.DocumentOf(w ? FromWord<CLabel>(w[0]) : nullptr); d && d->View()) d->View()->LabelChanged();
      return 0;
    case appif::kFlipLabel:
      if (COVNDoc* d = docs_.DocumentOf(w ? FromWord<CLabel>(w[0]) : nullptr)) {
        d->Label()->RotateLabel180(1, 1);
        d->SetModifiedFlag(true);
        if (d->View()) d->View()->LabelChanged();
      }
      return 0;
    case appif::kMenuCommand: {
      // posted, as a window command is: it runs once the client's request has returned, as
      // the command map and its rules allow
      const int id = w ? static_cast<int>(w[0]) : 0;
      // a number the command map does not know reaches nothing, and the client hears so
      if (!FindCommand(id)) return 0;
      QTimer::singleShot(0, &docs_.Frame(), [frame = &docs_.Frame(), id] { frame->Execute(id); });
      return 1;
    }
    case appif::kMayOpenDatabaseConnection:
      return 1;
    case appif::kMayShowDatabaseError:
      return docs_.showDatabaseError ? 1 : 0;
    case appif::kDisplayDatabaseError:
      if (docs_.showDatabaseError && w) docs_.showDatabaseError(int(w[0]), int(w[1]));
      return 0;
    case appif::kPrint:
      return PrintActive();
    case appif::kSetLanguage: {
      const auto* codeText = w ? FromWord<const char16_t>(w[0]) : nullptr;
      return codeText && docs_.State().switchLanguage ? docs_.State().switchLanguage(codeText) : 0;
    }
    case appif::kOpenLabelFile: {
      const auto* path = w ? FromWord<const char16_t>(w[0]) : nullptr;
      if (!path || !*path) return 0;
      const int kind = GetLabelFileKind(path, docs_.State().workspace.SqlEngine());
      if (kind == kKindRefused) return 0;
      COVNDoc* doc = nullptr;
      if (kind != kKindTemplate && docs_.FindOpenLabelFile(path, true))
        doc = docs_.Active();
      else
        doc = docs_.OpenNewDocument(path, kind == kKindTemplate ? kKindNewFromTemplate : kind, true, true);
      if (doc) doc->SetOpenedForClient(true);
      return labelOf(doc);
    }
    case appif::kCreateNewLabel: {
      const auto* data = w ? FromWord<const tagBASIC_LABEL_DATA>(w[0]) : nullptr;
      NewLabelSettings settings;
      if (data && data->valid) {
        settings.inUse = true;
        settings.fileName = data->labelFileName;
        settings.printerIndex = data->printerNumber;
        settings.width = data->width;
        settings.height = data->height;
      }
      COVNDoc* doc = docs_.NewDocument(&settings);
      if (doc) doc->SetOpenedForClient(true);
      return labelOf(doc);
    }
    default:
      return 0;
  }
}

}  // namespace designer
