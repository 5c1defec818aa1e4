#include "designer/labeldialogs/print/PrintHost.h"

#include <QPushButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWindow>
#include <QWidget>

#include <cstring>
#include <vector>

#include "designer/datadialogs/DialogHost.h"
#include "designer/labeldialogs/print/PrintSetupDialog.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "engine/core/hostif/HostBlock.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/label/printer/PrintJobState.h"
#include "modules/designer/printprompt/PrintPrompt.h"
#include "platform/file/FileIO.h"
#include "platform/module/Module.h"

namespace designer::print {
namespace {

// The print state of a view lives as a child object of its window.
class ViewStateObject : public QObject {
 public:
  explicit ViewStateObject(QObject* parent) : QObject(parent) { setObjectName("printViewState"); }
  PrintViewState state;
};

// The prompt's check routine: every input is accepted.
std::intptr_t AcceptAll(std::intptr_t, std::int32_t, const char16_t*) { return 1; }

struct PromptModule {
  std::unique_ptr<plat::Module> module;
  decltype(&PrintPrompt_OpenSession) open = nullptr;
  decltype(&PrintPrompt_PassFormatCharacters) pass = nullptr;
  decltype(&PrintPrompt_EditDataFieldsEx) edit = nullptr;
  decltype(&PrintPrompt_CloseSession) close = nullptr;
  bool Load(const std::u16string& folder) {
    module = plat::Module::Open(plat::PathFromWide(folder) / plat::ModuleFileName("PrintPrompt.dll"));
    if (!module) return false;
    open = module->Get<decltype(open)>("PrintPrompt_OpenSession");
    pass = module->Get<decltype(pass)>("PrintPrompt_PassFormatCharacters");
    edit = module->Get<decltype(edit)>("PrintPrompt_EditDataFieldsEx");
    close = module->Get<decltype(close)>("PrintPrompt_CloseSession");
    return open && pass && edit && close;
  }
};

template <std::size_t N>
void Put(char16_t (&out)[N], const char16_t* text) {
  ovn::CopyStringW(out, text, static_cast<int>(N) - 1);
}

bool IsInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace

PrintHost::PrintHost(const DialogHost& host) : host_(host) {}

PrintHost::~PrintHost() {
  if (qApp) qApp->removeEventFilter(this);
  delete window_.data();
}

PrintViewState& PrintHost::ViewState(QWidget* view) {
  static PrintViewState orphan;  // a label without a view window keeps nothing
  if (!view) return orphan = PrintViewState{};
  auto* object = view->findChild<ViewStateObject*>("printViewState", Qt::FindDirectChildrenOnly);
  if (!object) object = new ViewStateObject(view);
  return object->state;
}

int PrintHost::ShowVariablePrintScreen(CLabel& label, QWidget* view, int count) {
  if (count <= 0) return 0;
  std::vector<printprompt::VariableRecordEx> records(static_cast<std::size_t>(count));
  std::memset(records.data(), 0, records.size() * sizeof(records[0]));
  struct Slot {
    CField* field;
    int variables;
  };
  std::vector<Slot> fields;
  int n = 0;
  for (int i = 0; CField* f = label.GetFieldAt(i); ++i) {
    const int variables = f->IsVariableField();
    if (variables <= 0) continue;
    fields.push_back({f, variables});
    for (int v = 0; v < variables && n < count; ++v, ++n) {
      std::vector<char16_t> name(kFieldNameChars + 1, 0), content(4096, 0), format(4096, 0);
      int emptyMask = 0;
      f->GetVariableFieldData(v, name.data(), content.data(), format.data(), &emptyMask);
      printprompt::VariableRecordEx& r = records[static_cast<std::size_t>(n)];
      r.sortKey1 = f->Record().box.top;
      r.sortKey2 = f->Record().box.left;
      Put(r.prompt, name.data());
      Put(r.value, content.data());
      if (format[0]) {
        Put(r.mask, format.data());
        r.maxLength = f->GetVarFieldMaxDataLength(v);
      }
    }
  }
  PromptModule prompt;
  if (!prompt.Load(host_.State().workspace.DllPath())) return 0;
  void* session = prompt.open(0, &AcceptAll);
  if (!session) return 0;
  const auto chars = host_.FormatCharacters();
  prompt.pass(session, chars[0], chars[1], chars[2], chars[3], chars[4], chars[5]);
  const std::u16string caption = host_.Text(engtext::IDS_EDITVARIABLEDATA).substr(0, 200);
  const std::u16string ok = host_.Text(engtext::IDSR_PRINT).substr(0, 50);
  const std::u16string cancel = host_.Text(engtext::IDS_CANCEL).substr(0, 50);
  PrintViewState& state = ViewState(view);
  printprompt::Position position{state.promptX, state.promptY};
  const int sort = host_.State().setup.Data().SortFieldByName ? printprompt::kSortByPrompt : printprompt::kSortByKeys;
  int answer = prompt.edit(session, view, &position, caption.c_str(), ok.c_str(), cancel.c_str(), sort, 0, n,
                           records.data());
  state.promptX = position.x;
  state.promptY = position.y;
  if (answer) {
    n = 0;
    for (const Slot& s : fields)
      for (int v = 0; v < s.variables && n < count; ++v, ++n) {
        s.field->PutVariableFieldData(v, s.variables, records[static_cast<std::size_t>(n)].value);
        // a barcode whose data no longer fit its symbology stops the print; the others still take theirs
        if (!s.field->AutomaticCalcCheckDigits()) answer = 0;
      }
  }
  prompt.close(session);
  return answer ? answer : 0;
}

int PrintHost::DisplayPrintStartDialog(CLabel& label, QWidget* view, tagPRINT_JOB& job, int databaseFlag, int* source,
                                       int* mode) {
  PrintViewState& state = ViewState(view);
  if (state.quantityReset) {
    state.quantityReset = false;
    job.quantity = 1;
    label.Printer().Quantity(reinterpret_cast<std::intptr_t>(&job.quantity));
  }
  int result = 0;
  {
    CDlgPrintSetup dialog({label, job, state, host_, databaseFlag != 0},
                          view ? view->window() : nullptr);
    if (onPrintDialog) onPrintDialog(dialog);
    result = dialog.exec() == QDialog::Accepted ? 1 : 0;
    if (source) *source = dialog.QuantityChoice();
    if (mode) *mode = dialog.SelectionChoice();
    if (result) {
      job.quantity = dialog.Copies();
      state.rememberedCopies = dialog.Copies();
      state.printerChosen = true;
    }
  }
  label.MakeNextPrintJobTheFirst();
  if (result) HoldInput(&job, view);
  return result;
}

void PrintHost::HoldInput(tagPRINT_JOB* job, QWidget* view) {
  job_ = job;
  holdView_ = view;
  pumpMark_ = -1;
  qApp->installEventFilter(this);
}

void PrintHost::ReleaseInput() {
  job_ = nullptr;
  if (qApp) qApp->removeEventFilter(this);
}

bool PrintHost::eventFilter(QObject* watched, QEvent* event) {
  if (!job_ || !IsInput(event->type())) return false;
  // a label goes with its view: without the view the job is not looked at
  if (!holdView_ || !job_->jobBusy) {
    ReleaseInput();  // the job ended: input flows again
    return false;
  }
  // a box the job raised (a field that cannot print) takes its answer and closes
  if (QWidget* box = QApplication::activeModalWidget(); box && box != window_) {
    if (watched == static_cast<QObject*>(box->windowHandle())) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && (widget == box || box->isAncestorOf(widget))) return false;
  }
  if (!window_ || !window_->CancelButton()->isVisible()) return true;
  // Escape stops the job wherever the keyboard is
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Cancel();
    return true;
  }
  // the progress window (its window first, then the widget under the pointer) takes input
  // while the job runs; nothing else does
  if (watched == static_cast<QObject*>(window_->windowHandle())) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  return !(widget && (widget == window_ || window_->isAncestorOf(widget)));
}

void PrintHost::Pump(tagPRINT_JOB* job) {
  if (!job) return;
  // once per label: the label's first field asks
  const std::int64_t mark = (std::int64_t(job->labelsBeforePass) << 40) ^ (std::int64_t(job->labelsPrinted) << 20) ^
                            (std::int64_t(job->labelOnPage) << 8) ^ job->passesDone;
  if (mark == pumpMark_) return;
  pumpMark_ = mark;
  QCoreApplication::processEvents();
}

void PrintHost::OpenWindow(CLabel& label, QWidget* view, tagPRINT_JOB* job) {
  label_ = &label;
  view_ = view;
  if (job) {
    if (job_ != job) HoldInput(job, view);
  }
  const int mode = host_.State().workspace.printerStatusMode;
  if (mode == 2 || window_) return;
  window_ = new CDlgPrintCancel(mode != 1, host_, view);
  window_->onCancel = [this] { Cancel(); };
  window_->show();
}

void PrintHost::CloseWindow() {
  if (!window_) return;
  window_->onCancel = nullptr;
  window_->hide();
  window_->deleteLater();
  window_ = nullptr;
}

void PrintHost::Cancel() {
  if (label_) label_->Printer().AbortOutput();
  if (job_) {
    job_->stopRequest = 1;
    job_->cancelled = 1;
    job_->outputAborted = label_ ? 1 : 0;
  }
  if (view_) ViewState(view_).aborted = true;
  if (window_) {
    window_->onCancel = nullptr;
    window_->deleteLater();
    window_ = nullptr;
  }
}

std::optional<std::intptr_t> PrintHost::Answer(CLabel& label, QWidget* view, int code, tagHOSTBLOCK* block) {
  const HostWord* w = block ? block->w : nullptr;
  const auto word = [w](int i) { return w ? w[i] : HostWord(0); };
  switch (code) {
    case guiif::kShowVariablePrintScreen:
      return ShowVariablePrintScreen(label, view, static_cast<int>(word(0)));
    case guiif::kPrintDialog: {
      auto* job = reinterpret_cast<tagPRINT_JOB*>(word(4));
      auto* flag = reinterpret_cast<int*>(word(0));
      if (!job) return 0;
      return DisplayPrintStartDialog(label, view, *job, flag ? *flag : 0, reinterpret_cast<int*>(word(1)),
                                     reinterpret_cast<int*>(word(2)));
    }
    case guiif::kPrintJobStart:
      if (word(0) == 0) {
        // a job chooses its printers and file anew: nothing stays from the last dialog
        tagPRINT_JOB& j = label.Data().job;
        std::memset(j.printerSet, 0, sizeof j.printerSet);
        j.portOverride = 0;
        j.appendToFile = 0;
      }
      return 0;
    case guiif::kStatusWindowOpen:
      return window_ ? 1 : 0;
    case guiif::kOpenPrintStatusWindow:
      OpenWindow(label, view, reinterpret_cast<tagPRINT_JOB*>(word(1)));
      return window_ ? 1 : 0;
    case guiif::kPrintSeries:
      series_ = word(0) != 0;
      if (!series_) {
        CloseWindow();
        ReleaseInput();
      }
      return 0;
    case guiif::kCloseStatusWindow:
      if (!series_) CloseWindow();
      return 0;
    case guiif::kPrintStateReset:
      // the end of a pass outside a series: the job no longer runs under the window
      if (!series_) {
        CloseWindow();
        ReleaseInput();
      }
      return 0;
    case guiif::kSetPrintProgressRange:
      if (window_) window_->StartRun(static_cast<int>(word(0)));
      return 0;
    case guiif::kSetPrintProgressPos:
      if (window_) window_->SetRunDone(static_cast<int>(word(0)));
      return 0;
    case guiif::kSetPrintCountText:
      if (window_) window_->ShowLabelCount(static_cast<int>(word(0)));
      return 0;
    case guiif::kUpdatePrintStatus:
      if (window_) {
        window_->StartCount(static_cast<int>(word(1)));
        window_->SetPosition(static_cast<int>(word(0)));
      }
      return 1;
    case guiif::kStartBitmapPrintStatus:
      if (window_) window_->StartBitmapStatus(static_cast<int>(word(0)));
      return window_ ? 1 : 0;
    case guiif::kUpdateBitmapPrintStatus:
      if (window_) window_->UpdateBitmapStatus(static_cast<int>(word(0)));
      return 0;
    case guiif::kEndBitmapPrintStatus:
      if (window_) window_->EndBitmapStatus();
      return 0;
    case guiif::kRecordListStart:
      if (window_) window_->SetRecordRun(true);
      return 0;
    case guiif::kTestCancelPrint:
      Pump(reinterpret_cast<tagPRINT_JOB*>(word(0)));
      return 0;
    default:
      return std::nullopt;
  }
}

void InstallPrintHost(LabelDocuments& documents, PrintHost& host) {
  documents.printHost = [&host](COVNDoc& doc, int code, tagHOSTBLOCK* block) -> std::optional<std::intptr_t> {
    if (!doc.Label()) return std::nullopt;
    return host.Answer(*doc.Label(), doc.View(), code, block);
  };
}

}  // namespace designer::print
