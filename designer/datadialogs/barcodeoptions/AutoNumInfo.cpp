#include "designer/datadialogs/barcodeoptions/AutoNumInfo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/barcodeoptions/OptionRules.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/MainFrame.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/printer/LabelJob.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer {
namespace {

using namespace barcodeoptions;

struct Heading {
  int box, text;
};
constexpr Heading kHeadings[] = {
    {kBoxNoAutoField, engtext::IDS_AUTINF_BNOAUTOFIELDS},
    {kBoxPrinterCounts, engtext::IDS_AUTINF_BPRNCANAUTO},
    {kBoxSoftwareCounts, engtext::IDS_AUTINF_BPRNCANNOTAUTO},
};

bool HasPrinter(CLabel& label) { return label.GetDriver() && label.Record().printerName[0]; }

// Each field asked on its own side of a two-sided label.
bool AnyFieldChanges(CLabel& label) {
  const bool twoSided = (label.Record().flags & kLabelDoubleSided) != 0;
  bool changes = false;
  CFieldList& list = label.FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    label.Printer().PageSide(twoSided && f->IsFieldOnBackSide() ? 1 : 0);
    if (f->CheckIfFieldDataChangesDuringPrint()) changes = true;
  }
  return changes;
}

}  // namespace

std::vector<int> AutoNumberingBoxes(CLabel& label) {
  if (!HasPrinter(label) || !AnyFieldChanges(label)) return {kBoxNoAutoField};
  if (label.Job().pCheckIfPrinterCanSerial(&label.Record(), nullptr)) return {kBoxPrinterCounts};
  std::vector<int> boxes{kBoxSoftwareCounts};
  for (int box : ReasonBoxes(std::uint32_t(label.Data().job.serialFlags))) boxes.push_back(box);
  return boxes;
}

CDlgInfoAutoNum::CDlgInfoAutoNum(CLabel& label, const DialogHost& host, QWidget* parent)
    : QDialog(parent), label_(label) {
  setWindowTitle(host.QText(engtext::IDS_DLG_AUTONUMINFO));
  auto* box = new QVBoxLayout(this);
  std::vector<tagDIALOGTEXT> texts;
  auto add = [&](int id, int text, bool indented) {
    auto* check = ui::Named(new QCheckBox(host.QText(text), this), id);
    if (indented) check->setContentsMargins(20, 0, 0, 0);
    connect(check, &QCheckBox::clicked, this, [this] { Refresh(); });
    boxes_.push_back(check);
    box->addWidget(check);
    texts.push_back({id, text});
  };
  for (const Heading& h : kHeadings) add(h.box, h.text, false);
  for (const CountingReason& r : CountingReasons()) add(r.box, r.text, true);
  texts.push_back({0, 0});
  SetDialogItemTexts(this, texts, host);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  ui::Named(buttons->button(QDialogButtonBox::Ok), ui::kIdOk);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  box->addWidget(buttons);
  static constexpr tagDIALOGTEXT kOk[] = {{ui::kIdOk, engtext::IDS_OK}, {0, 0}};
  SetDialogItemTexts(this, kOk, host);
  InstallDialogHelp(this, 413, host);
  Refresh();
}

QCheckBox* CDlgInfoAutoNum::Box(int id) const { return ui::Control<QCheckBox>(this, id); }

void CDlgInfoAutoNum::Refresh() {
  const std::vector<int> on = AutoNumberingBoxes(label_);
  for (QCheckBox* check : boxes_) {
    const int id = check->objectName().mid(1).toInt();
    check->setChecked(std::find(on.begin(), on.end(), id) != on.end());
  }
}

void CDlgInfoAutoNum::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_ || !parentWidget()) return;
  centred_ = true;
  const QRect owner = parentWidget()->window()->frameGeometry();
  move(owner.center() - rect().center());
}

void InstallAutoNumInfoCommand(CMainFrame& window, LabelDocuments& documents, const DialogHost& host) {
  window.SetHandler(cmd::kCounterInfo, [&window, &documents, &host] {
    COVNDoc* doc = documents.Active();
    if (!doc || !doc->Label()) return;
    CDlgInfoAutoNum dialog(*doc->Label(), host, &window);
    dialog.exec();
  });
}

}  // namespace designer
