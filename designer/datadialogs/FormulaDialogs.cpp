#include "designer/datadialogs/FormulaDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/content/Formula.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kNameRole = Qt::UserRole, kFormulaRole = Qt::UserRole + 1;
constexpr int kFormulaChars = 299;

using ui::Q;

QString FormulaDialogsShown(const QString& name, const QString& formula) { return name + "  :  " + formula; }

std::u16string TrimmedRight(const QString& text) {
  QString t = text;
  while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
  return t.toStdU16String();
}

}  // namespace

CDlgFormulaSetup::CDlgFormulaSetup(CFormula& formula, std::u16string folder, const DialogHost& host, QWidget* parent,
                                   std::function<int(CDlgFormulaNewVar&)> newVariable)
    : QDialog(parent), formula_(formula), folder_(std::move(folder)), host_(host), newVariable_(std::move(newVariable)) {
  setWindowTitle(host.QText(engtext::IDS_DLG_LABELFORMULADIALOG));
  auto* box = new QVBoxLayout(this);
  list_ = Named(new QListWidget(this), 7100);
  list_->setSortingEnabled(true);
  edit_ = Named(new QLineEdit(this), 7101);
  edit_->setMaxLength(kFormulaChars);
  auto* add = Named(new QPushButton(host_.QText(engtext::IDS_DLG_NEWVARIABLE), this), 7102);
  delete_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_DELETEVARIABLE), this), 7103);
  note_ = new QLabel(this);
  auto* buttons = AddOkCancel(this, kDialogId, host_);
  for (QWidget* w : std::initializer_list<QWidget*>{list_, edit_, add, delete_, note_, buttons}) box->addWidget(w);
  connect(add, &QPushButton::clicked, this, [this] { NewVariable(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { Selected(); });
  connect(edit_, &QLineEdit::textChanged, this, [this] { FormulaTyped(); });

  filling_ = true;
  std::u16string name;
  int position = 0;
  for (int more = formula_.Formula_EnumVariables(1, name, position); more;
       more = formula_.Formula_EnumVariables(0, name, position)) {
    std::u16string text;
    formula_.GetFormulaFromVar(name.c_str(), &text);
    AddEntry(name, text);
  }
  list_->setCurrentRow(-1);
  filling_ = false;
  delete_->setEnabled(false);
}

void CDlgFormulaSetup::AddEntry(const std::u16string& name, const std::u16string& formula) {
  auto* item = new QListWidgetItem(FormulaDialogsShown(Q(name), Q(formula)));
  item->setData(kNameRole, Q(name));
  item->setData(kFormulaRole, Q(formula));
  list_->addItem(item);
  list_->setCurrentItem(item);
}

bool CDlgFormulaSetup::HasName(const std::u16string& name) const {
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->data(kNameRole).toString().compare(Q(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

void CDlgFormulaSetup::Selected() {
  QListWidgetItem* item = list_->currentItem();
  delete_->setEnabled(item != nullptr);
  if (!item || filling_) return;
  const QSignalBlocker blocker(edit_);
  edit_->setText(item->data(kFormulaRole).toString());
}

void CDlgFormulaSetup::FormulaTyped() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) {
    note_->setText(host_.QText(engtext::IDS_DLG_SELECTAVARIABLEFIRSTTHEFORMULA));
    return;
  }
  note_->clear();
  const QString name = item->data(kNameRole).toString();
  const QString formula = edit_->text().left(kFormulaChars);
  item->setData(kFormulaRole, formula);
  item->setText(FormulaDialogsShown(name, formula));
  list_->sortItems();
  list_->setCurrentItem(item);
}

void CDlgFormulaSetup::NewVariable() {
  CDlgFormulaNewVar dialog(*this, host_);
  if ((newVariable_ ? newVariable_(dialog) : dialog.exec()) != QDialog::Accepted) return;
  Selected();
}

void CDlgFormulaSetup::DeleteSelected() {
  {
    const QSignalBlocker blocker(edit_);
    edit_->clear();
  }
  if (QListWidgetItem* item = list_->currentItem()) delete list_->takeItem(list_->row(item));
  list_->setCurrentRow(-1);
  delete_->setEnabled(false);
}

void CDlgFormulaSetup::accept() {
  std::vector<std::u16string> entries;
  for (int i = 0; i < list_->count(); ++i) {
    const QString name = list_->item(i)->data(kNameRole).toString().trimmed();
    const QString formula = list_->item(i)->data(kFormulaRole).toString();
    if (!formula.isEmpty()) entries.push_back((name + ":" + formula).toStdU16String());
  }
  // writes the changed files and reads the formulas again
  if (formula_.WriteToFile(entries, folder_.c_str()) < 0) {
    host_.Error(host_.Text(engtext::IDS_FORMULASNOTWRITTEN), this);
    return;
  }
  QDialog::accept();
}

CDlgFormulaNewVar::CDlgFormulaNewVar(CDlgFormulaSetup& setup, const DialogHost& host)
    : QDialog(&setup), setup_(setup) {
  setWindowTitle(host.QText(engtext::IDS_DLG_ADDNEWVARIABLEANDFORMULA));
  auto* form = new QFormLayout(this);
  name_ = Named(new ui::CEditFieldName(this), 7200);
  name_->mode = ui::CEditFieldName::kName;
  formula_ = Named(new QLineEdit(this), 7201);
  formula_->setMaxLength(kFormulaChars);
  form->addRow(host.QText(engtext::IDS_DLG_VARIABLE), name_);
  form->addRow(host.QText(engtext::IDS_TXFORMULA), formula_);
  auto* buttons = AddOkCancel(this, kDialogId, host);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  form->addRow(buttons);
  for (QLineEdit* e : {static_cast<QLineEdit*>(name_), formula_})
    connect(e, &QLineEdit::textChanged, this, [this] { ok_->setEnabled(Valid()); });
  ok_->setEnabled(Valid());
}

bool CDlgFormulaNewVar::Valid() const {
  const std::u16string name = TrimmedRight(name_->text()), formula = TrimmedRight(formula_->text());
  // the formula file keeps "name=formula", read back at the first ":" of "name:formula"
  return !name.empty() && !formula.empty() && name.find(u':') == std::u16string::npos && !setup_.HasName(name);
}

void CDlgFormulaNewVar::accept() {
  if (!Valid()) return;
  setup_.AddEntry(TrimmedRight(name_->text()), TrimmedRight(formula_->text()));
  QDialog::accept();
}

int RunFormulaSetup(const DialogHost& host, QWidget* parent) {
  CWorkspace& workspace = host.State().workspace;
  auto* formula = dynamic_cast<CFormula*>(workspace.Formula());
  if (!formula) return 0;
  CDlgFormulaSetup dialog(*formula, CFormula::WorkspaceFormulaFolder(workspace), host, parent);
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace designer
