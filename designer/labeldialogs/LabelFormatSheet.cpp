#include "designer/labeldialogs/LabelFormatSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QTabWidget>
#include <QTimer>

#include "designer/datadialogs/DialogHost.h"
#include "designer/labeldialogs/LabelFormatSession.h"
#include "designer/labeldialogs/LabelSizePage.h"
#include "designer/labeldialogs/PrinterSelectPage.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "ui/list/ColorDelegate.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/stores/WorkspaceStores.h"

namespace designer {
CPrpFormatSheet::CPrpFormatSheet(LabelFormatSession& session, const DialogHost& host, clsPrinters* printers,
                                 CLabelConfig* defaults, bool newLabel, QWidget* owner)
    : OvnSheet(owner), session_(session) {
  setWindowTitle(host.QText(engtext::IDS_FORMAT));
  printerPage_ = new CPrpFormatPrinterSelectPage(session, host, printers, defaults);
  printerPage_->openedForNewLabel = newLabel;
  sizePage_ = new CPrpFormatLabelSizePage(session, host);
  printerPage_->SetSizePage(sizePage_);
  AddPage(printerPage_, host.QText(engtext::IDSR_RIBBON_PRINTERCONFIG));
  AddPage(sizePage_, host.QText(engtext::IDS_LABEL_SIZE_HEADING));
  printerPage_->showPage = [this](int page) { SetCurrentPage(page); };
  printerPage_->cancelSheet = [this] { QTimer::singleShot(0, this, [this] { OvnSheet::reject(); }); };
  session.collectPages = [page = printerPage_] { return !page->CollectPageValues(); };
  QComboBox* list = printerPage_->PrinterList();
  const QString caption = host.QText(engtext::IDSR_MODIFYFORMAT);
  connect(list, &QComboBox::currentTextChanged, this, [this, caption](const QString& item) {
    if (!item.isEmpty()) setWindowTitle(caption + " (" + item + ")");
  });
  onHelp = [&host](int dialogId) { host.ShowDialogHelp(dialogId); };
  onRefused = [this, &host](const ui::Refusal& refusal) { host.Error(refusal.message.toStdU16String(), this); };
}

CPrpFormatSheet::~CPrpFormatSheet() { session_.collectPages = {}; }

void CPrpFormatSheet::reject() {
  if (session_.cancelAsOk) {
    accept();
    return;
  }
  OvnSheet::reject();
}

bool RunLabelFormatSheet(CLabel& label, const DialogHost& host, bool newLabel, QWidget* owner,
                         const std::function<int(CPrpFormatSheet&)>& run) {
  LabelFormatSession session(label);
  session.dialogBackground = ui::ToColorRef(QApplication::palette().color(QPalette::Window));
  session.continuousOption = host.State().switches.presetO != 0;
  CWorkspace* workspace = label.GetWorkspace();
  clsPrinters* printers = workspace ? PrintersOf(*workspace) : nullptr;
  CLabelConfig* defaults = workspace ? workspace->LabelConfig() : nullptr;
  int result = QDialog::Rejected;
  {
    CPrpFormatSheet sheet(session, host, printers, defaults, newLabel, owner);
    result = run ? run(sheet) : sheet.exec();
  }
  const bool ok = result == QDialog::Accepted || session.cancelAsOk;
  session.Finish(ok);
  return ok;
}

namespace {

// The sheet on a document's label, then the view, the status bar and the commands follow
// its format; true when the label took the sheet's records.
bool FormatDocument(LabelDocuments& docs, COVNDoc& doc, const DialogHost& host, bool newLabel,
                    const std::function<int(CPrpFormatSheet&)>& run) {
  CLabel* label = doc.Label();
  const std::string before = label->LabelFormatText(0);
  const bool took = RunLabelFormatSheet(*label, host, newLabel, &docs.Frame(), run);
  if (label->LabelFormatText(0) != before && !newLabel) doc.SetModifiedFlag(true);
  // the printer bar shows the label's printer (a new label cancelled closes anyway)
  if (took || !newLabel) label->UpdateBarControl(label->Record());
  if (doc.View()) doc.View()->LabelChanged();
  docs.ActiveChanged();
  return took;
}

}  // namespace

void InstallLabelFormatCommand(LabelDocuments& docs, const DialogHost& host, std::function<int(CPrpFormatSheet&)> run) {
  docs.Frame().SetHandler(cmd::kLabelFormat, [&docs, &host, run] {
    COVNDoc* doc = docs.Active();
    if (!doc || !doc->Label() || docs.EditLock()) return;
    FormatDocument(docs, *doc, host, false, run);
  });
  // a new label is set up in the sheet; without a format it does not stay
  docs.formatNewLabel = [&docs, &host, run](COVNDoc& doc) {
    if (!doc.Label() || docs.EditLock()) return;
    if (!FormatDocument(docs, doc, host, true, run)) docs.CloseDocument(&doc, true);
  };
}

}  // namespace designer
