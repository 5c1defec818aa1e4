#include "designer/shell/LabelDocuments.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelEdge.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/QtTaskMessage.h"
#include "designer/shell/WindowProfile.h"
#include "ui/ribbon/RibbonBar.h"
#include "engine/core/autosave/AutoSave.h"
#include "engine/core/labelconfig/LabelConfig.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"

namespace designer {
namespace {


constexpr int kPrinterNameAnswerChars = 50;  // the driver's printer name at the most

// A label window: it owns its document and asks it before it closes.
class LabelWindow : public QMdiSubWindow {
 public:
  LabelWindow(std::unique_ptr<COVNDoc> doc, LabelDocuments& hub) : doc_(std::move(doc)), hub_(hub) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("labelWindow");
  }
  ~LabelWindow() override {
    // the view goes with the window's children, after the document: it lets go first
    if (doc_ && doc_->View()) doc_->View()->BindLabel(nullptr);
    doc_.reset();
  }
  COVNDoc* Doc() const { return doc_.get(); }
  void CloseWithoutQuestion() {
    force_ = true;
    close();
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!force_ && doc_ && !doc_->SaveModified()) {
      event->ignore();
      return;
    }
    // a normal close leaves no recovery copy behind
    if (doc_) doc_->CloseAutoSave();
    QMdiSubWindow::closeEvent(event);
  }

 private:
  std::unique_ptr<COVNDoc> doc_;
  LabelDocuments& hub_;
  bool force_ = false;
};

LabelWindow* AsLabelWindow(QMdiSubWindow* w) { return dynamic_cast<LabelWindow*>(w); }

}  // namespace

LabelDocuments::LabelDocuments(CMainFrame& frame, DesignerStartup& state, WindowProfile& profile)
    : QObject(&frame), frame_(frame), state_(state), profile_(profile) {
  setObjectName("labelDocuments");
  // a label made here is written in the database form, so the designer reads that form too
  state_.workspace.sqliteLabelFiles = 1;
  RegisterCommands();
  frame_.installEventFilter(this);
  connect(frame_.MdiArea(), &QMdiArea::subWindowActivated, this, [this] { ActiveChanged(); });
  frame_.SetLabelState([this] {
    CommandState s;
    COVNDoc* doc = Active();
    CLabel* label = doc ? doc->Label() : nullptr;
    if (!label) return s;
    s.hasLabel = true;
    s.fields = label->GetNoFields();
    s.selectedFields = label->Data().selectionCount;
    s.canUndo = label->UndoRedo().HaveUndo();
    s.canRedo = label->UndoRedo().HaveRedo();
    s.doubleSided = label->IsDoubleSidedLabel();
    for (int i = 0; CField* f = label->GetFieldAt(i); ++i) {
      s.lockedFields += f->GetLocked() != 0;
      if (f->IsValidField() && f->IsCountField()) s.hasCounterField = true;
    }
    s.smallRotationPossible = label->CheckIfSmallRotatePossible() != 0;
    s.driverMagStripe = label->Printer().MagStripeSupport() != 0;
    s.driverRfid = label->Printer().RfidSupport() != 0;
    s.driverServiceItem = doc->DriverServiceItem();
    s.showRuler = doc->View() && doc->View()->Ruler().Shown();
    s.showGrid = state_.setup.Data().ShowGrid != 0;
    s.showBorders = state_.setup.Data().ShowFieldBorder != 0;
    return s;
  });
}

// The windows close before the documents' services go: nothing is asked any more.
LabelDocuments::~LabelDocuments() {
  frame_.removeEventFilter(this);
  for (QMdiSubWindow* w : frame_.MdiArea()->subWindowList())
    if (AsLabelWindow(w)) {
      w->disconnect(this);
      delete w;
    }
  frame_.SetLabelState(nullptr);
}

// The main window closes only once every label window has closed (each asks its question).
bool LabelDocuments::eventFilter(QObject* watched, QEvent* event) {
  // maximised or restored: the active label is drawn again for its new room
  if (watched == &frame_ && event->type() == QEvent::WindowStateChange)
    if (COVNDoc* d = Active(); d && d->View()) d->View()->LabelChanged();
  if (watched == &frame_ && event->type() == QEvent::Close) {
    // a label the user edits for a client: the client hears that the editing ended, through
    // database server 1, and the program goes on (the client closes its label)
    for (COVNDoc* d : Documents())
      if (d->EditedForClient() && !d->CloseRequested()) {
        frame_.MdiArea()->setActiveSubWindow(WindowOf(d));
        if (ILabelRemoteLink* link = d->Label() ? d->Label()->GetRemoteLink() : nullptr)
          link->TellDatabaseServer(1, u"__EditLabelFinished");
        event->ignore();
        return true;
      }
    // the exit password before any label window closes
    if (!frame_.ConfirmExit()) {
      event->ignore();
      return true;
    }
    for (QMdiSubWindow* w : frame_.MdiArea()->subWindowList())
      if (AsLabelWindow(w) && !w->close()) {
        event->ignore();
        return true;
      }
  }
  return QObject::eventFilter(watched, event);
}

std::u16string LabelDocuments::Text(int number) const { return frame_.Text(number).toStdU16String(); }

bool LabelDocuments::EditLock() const { return state_.editLock; }

void LabelDocuments::AddRecentFile(const std::u16string& path) {
  profile_.AddRecentFile(QString::fromStdU16String(path));
  if (frame_.Ribbon()) frame_.Ribbon()->SetRecentFiles(profile_.RecentFiles(), nullptr);
}

std::vector<COVNDoc*> LabelDocuments::Documents() const {
  std::vector<COVNDoc*> out;
  for (QMdiSubWindow* w : frame_.MdiArea()->subWindowList())
    if (LabelWindow* lw = AsLabelWindow(w); lw && lw->Doc()) out.push_back(lw->Doc());
  return out;
}

COVNDoc* LabelDocuments::Active() const {
  QMdiSubWindow* w = frame_.MdiArea()->activeSubWindow();
  if (!w) w = frame_.MdiArea()->currentSubWindow();
  LabelWindow* lw = AsLabelWindow(w);
  return lw ? lw->Doc() : nullptr;
}

COVNDoc* LabelDocuments::DocumentOf(const CLabel* label) const {
  for (COVNDoc* d : Documents())
    if (d->Label() == label) return d;
  return nullptr;
}

QMdiSubWindow* LabelDocuments::WindowOf(const COVNDoc* doc) const {
  for (QMdiSubWindow* w : frame_.MdiArea()->subWindowList())
    if (LabelWindow* lw = AsLabelWindow(w); lw && lw->Doc() == doc) return w;
  return nullptr;
}

void LabelDocuments::ShowWindow(QMdiSubWindow* window, COVNDoc* doc) {
  window->show();
  frame_.MdiArea()->setActiveSubWindow(window);
  doc->UpdateTitle();
}

QMdiSubWindow* LabelDocuments::MakeWindow(std::unique_ptr<COVNDoc> doc) {
  COVNDoc* d = doc.get();
  auto* window = new LabelWindow(std::move(doc), *this);
  auto* view = new COVNView(*d, window);
  d->SetView(view);
  window->setWidget(view);
  frame_.MdiArea()->addSubWindow(window);
  connect(window, &QObject::destroyed, this, [this] {
    lastActive_ = nullptr;
    ActiveChanged();
  });
  return window;
}

COVNDoc* LabelDocuments::NewDocument(const NewLabelSettings* settings) {
  QMdiSubWindow* window = MakeWindow(std::make_unique<COVNDoc>(*this));
  COVNDoc* doc = AsLabelWindow(window)->Doc();
  if (!doc->OnNewDocument(settings)) {
    AsLabelWindow(window)->CloseWithoutQuestion();
    return nullptr;
  }
  ShowWindow(window, doc);
  ActiveChanged();
  return doc;
}

COVNDoc* LabelDocuments::OpenNewDocument(const std::u16string& path, int kind, bool setPath, bool forClient) {
  QMdiSubWindow* window = MakeWindow(std::make_unique<COVNDoc>(*this));
  COVNDoc* doc = AsLabelWindow(window)->Doc();
  // a client's open asks nothing: no one may be at the screen, and its request waits
  if (!doc->OnOpenDocument(path, state_.switches.remoteStart || forClient)) {
    AsLabelWindow(window)->CloseWithoutQuestion();
    return nullptr;
  }
  doc->SetFileKind(kind);
  if (kind == kKindNewFromTemplate) {
    // a new label made from the template: unnamed, its file untouched
    doc->Label()->SetLabelFileName(u"");
    doc->UpdateDisplayName(true);
  } else {
    if (setPath) doc->SetLabelFileName(path);
    if (kind != kKindTemplate) AddRecentFile(path);
  }
  ShowWindow(window, doc);
  ActiveChanged();
  return doc;
}

bool LabelDocuments::FindOpenLabelFile(const std::u16string& path, bool activate) {
  for (COVNDoc* d : Documents()) {
    if (d->CloseRequested() || d->LabelPath().empty() || !SameLabelFile(path, d->LabelPath())) continue;
    if (activate) ActivateLabelWindow(d->Label());
    return true;
  }
  return false;
}

bool LabelDocuments::ActivateLabelWindow(const CLabel* label) {
  COVNDoc* doc = label ? DocumentOf(label) : nullptr;
  if (!doc) return false;
  frame_.MdiArea()->setActiveSubWindow(WindowOf(doc));
  return true;
}

bool LabelDocuments::OpenLabelDocument(const std::u16string& path, int kind) {
  if (kind == kKindRefused) return false;
  if (kind != kKindNewFromTemplate && FindOpenLabelFile(path, true)) return true;
  return OpenNewDocument(path, kind, false) != nullptr;
}

bool LabelDocuments::OpenDocumentFile(const std::u16string& path, int kind) {
  if (kind == kKindRefused) return false;
  if (!frame_.EnsurePrinterConfigured(false)) return false;
  return OpenLabelDocument(path, kind == kKindTemplate ? kKindNewFromTemplate : kind);
}

void LabelDocuments::OpenCommand(int mode) {
  if (!frame_.EnsurePrinterConfigured(false)) return;
  COVNDoc prompt(*this);
  std::u16string path;
  if (!prompt.PromptLabelFileName(0, mode, u"", path)) return;
  OpenLabelDocument(path, mode == kKindTemplate ? kKindTemplate : mode);
}

bool LabelDocuments::SaveLabel(int kind) {
  COVNDoc* doc = Active();
  if (!doc) return false;
  doc->SetSaveKind(kind);
  return doc->DoSave(doc->LabelPath());
}

bool LabelDocuments::CloseDocument(COVNDoc* doc, bool force) {
  LabelWindow* w = AsLabelWindow(WindowOf(doc));
  if (!w) return false;
  if (force) {
    w->CloseWithoutQuestion();
    return true;
  }
  return w->close();
}

void LabelDocuments::Print(int testPrint) {
  COVNDoc* doc = Active();
  CLabel* label = doc ? doc->Label() : nullptr;
  if (!label) {
    QApplication::beep();
    return;
  }
  if (testPrint) {
    label->DoPrintCommand(1, nullptr, doc->View(), 0);
    return;
  }
  label->GetGlobalCounters();
  label->DoPrintCommand(0, nullptr, doc->View(), 0);
}

void LabelDocuments::PrinterFunction40() {
  COVNDoc* doc = Active();
  CLabel* label = doc ? doc->Label() : nullptr;
  if (!label) {
    QApplication::beep();
    return;
  }
  tagLABEL_NEW& record = label->Record();
  label->GetDefaultPrinterPortEx(record);
  label->SetPrinterParametersEx(record);
  // the configuration's name, empty for a slot that holds none
  std::u16string name;
  const int slot = record.printerNumber;
  clsPrinters* printers = PrintersOf(state_.workspace);
  if (const clsPrinterConfig* config = printers && slot < 100 ? printers->GetPrinterByIndex(slot) : nullptr;
      config && config->IsValid())
    name = config->Description();
  std::vector<char16_t> buffer(name.begin(), name.end());
  buffer.resize(std::max<std::size_t>(buffer.size(), kPrinterNameAnswerChars) + 1, 0);
  label->Printer().PausePrinter(buffer.data(), 0);
  if (state_.message) state_.message(TaskMessage{Text(engtext::IDS_STOPPRINTSENT), Text(engtext::IDS_INFORMATION),
                                                 kIconInformation, kButtonsOk});
}

void LabelDocuments::DriverService() {
  COVNDoc* doc = Active();
  CLabel* label = doc ? doc->Label() : nullptr;
  if (!label) return;
  QWidget* owner = doc->View() ? static_cast<QWidget*>(doc->View()) : static_cast<QWidget*>(&frame_);
  label->Printer().ServiceDialog(reinterpret_cast<std::intptr_t>(owner));
}

void LabelDocuments::RedrawForClient() {
  // forward without a change of the window's hints: that would map the window anew
  frame_.raise();
  frame_.activateWindow();
  if (COVNDoc* doc = Active(); doc && doc->Label()) {
    CLabel* label = doc->Label();
    label->RefreshLabel(-1);
    if (panes_.updateFieldTree) panes_.updateFieldTree(label);
    if (doc->View()) doc->View()->LabelChanged();
  }
}

void LabelDocuments::ActiveChanged() {
  COVNDoc* doc = Active();
  if (doc != lastActive_) {
    lastActive_ = doc;
    CLabel* label = doc ? doc->Label() : nullptr;
    if (panes_.resetStatusList) panes_.resetStatusList();
    if (label)
      if (CField* f = label->GetSelectedField()) f->UpdateStatusWindow();
    if (panes_.updateFieldTree) panes_.updateFieldTree(label);
    if (panes_.updateDatabasePane) panes_.updateDatabasePane(label);
  }
  UpdateStatusBar(doc);
  FollowLabelEdge(doc);
  frame_.StateChanged();
}

// The printer of the active label: the driver's name for it (else the label's), its driver
// and port; and the view's rotation.
void LabelDocuments::FollowLabelEdge(COVNDoc* doc) {
  if (doc != Active()) return;
  CLabel* label = doc ? doc->Label() : nullptr;
  frame_.SetPastEdgeStatus(label ? PastEdgeNames(FieldsPastEdge(*label)) : std::u16string());
}

void LabelDocuments::UpdateStatusBar(COVNDoc* doc) {
  CLabel* label = doc ? doc->Label() : nullptr;
  if (!label) return;
  const int slot = label->Record().printerNumber;
  clsPrinters* printers = PrintersOf(state_.workspace);
  const clsPrinterConfig* config = printers && slot < 100 ? printers->GetPrinterByIndex(slot) : nullptr;
  if (!config || !config->IsValid()) return;
  char16_t name[kPrinterNameAnswerChars + 1] = {};
  label->Printer().PrinterName(name, kPrinterNameAnswerChars);
  const std::u16string shown = name[0] ? std::u16string(name) : std::u16string(label->Record().printerName);
  frame_.SetStatusLineText(QString::fromStdU16String(shown), QString::fromStdU16String(config->DriverName()),
                           QString::fromStdU16String(config->Port()));
  frame_.SetRotationStatus(label->Extra().viewRotation);
}

void LabelDocuments::OfferRecovery() {
  const CAutoSave probe(nullptr, &state_.setup.Data());
  if (!probe.IsOn()) return;
  // a label with a file: its open offers a copy newer than the file
  for (const QString& file : profile_.RecentFiles()) {
    const std::u16string path = file.toStdU16String();
    if (PathExists(path) && probe.RecoveryOffered(path) && !FindOpenLabelFile(path, false))
      OpenLabelDocument(path, GetLabelFileKind(path, state_.workspace.SqlEngine()));
  }
  // unnamed labels: each new label takes back one copy that a finished run left
  for (;;) {
    QMdiSubWindow* active = frame_.MdiArea()->activeSubWindow();
    QMdiSubWindow* window = MakeWindow(std::make_unique<COVNDoc>(*this));
    COVNDoc* doc = AsLabelWindow(window)->Doc();
    if (!doc->OnNewDocument() || !doc->Recovered()) {
      AsLabelWindow(window)->CloseWithoutQuestion();
      --unnamed_;  // the probe's number goes to the next new label
      if (active) frame_.MdiArea()->setActiveSubWindow(active);
      break;
    }
    ShowWindow(window, doc);
  }
  ActiveChanged();
}

void LabelDocuments::RegisterCommands() {
  frame_.SetHandler(cmd::kNewLabel, [this] {
    if (!frame_.EnsurePrinterConfigured(true)) return;
    COVNDoc* doc = NewDocument();
    if (!doc || !formatNewLabel) return;
    // a printer with stored default label properties gives the label its format already
    CLabelConfig* defaults = state_.workspace.LabelConfig();
    if (defaults && defaults->HasDefaultPrinterProperties(doc->Label()->Record().printerNumber)) return;
    // the sheet opens once the command has returned, as a posted command would
    QTimer::singleShot(0, this, [this, doc] {
      const std::vector<COVNDoc*> open = Documents();
      if (formatNewLabel && std::find(open.begin(), open.end(), doc) != open.end()) formatNewLabel(*doc);
    });
  });
  frame_.SetHandler(cmd::kNewFromTemplate, [this] { OpenCommand(kKindNewFromTemplate); });
  frame_.SetHandler(cmd::kOpenLabel, [this] { OpenCommand(kKindLabel); });
  frame_.SetHandler(cmd::kOpenTemplate, [this] { OpenCommand(kKindTemplate); });
  frame_.SetHandler(cmd::kSave, [this] { SaveLabel(SaveKind::kSave); });
  frame_.SetHandler(cmd::kSaveAs, [this] { SaveLabel(SaveKind::kSaveAsLabel); });
  frame_.SetHandler(cmd::kSaveAsTemplate, [this] { SaveLabel(SaveKind::kSaveAsTemplate); });
  frame_.SetHandler(cmd::kSaveOldFormat, [this] { SaveLabel(SaveKind::kSaveOldForm); });
  frame_.SetHandler(cmd::kCloseLabel, [this] {
    if (COVNDoc* doc = Active()) CloseDocument(doc);
  });
  frame_.SetHandler(cmd::kPrint, [this] { Print(0); });
  frame_.SetHandler(cmd::kPrintGroup, [this] { Print(0); });
  frame_.SetHandler(cmd::kStopPrint, [this] { PrinterFunction40(); });
  frame_.SetHandler(cmd::kDriverService, [this] { DriverService(); });
  frame_.SetHandler(cmd::kRedrawLabel, [this] { RedrawForClient(); });
  frame_.SetHandler(cmd::kTestPrint, [this] { Print(1); });
}

}  // namespace designer
