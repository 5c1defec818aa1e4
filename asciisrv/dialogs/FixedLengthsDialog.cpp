#include "asciisrv/dialogs/FixedLengthsDialog.h"

#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/dialogs/DataFileSetupDialog.h"
#include "asciisrv/dialogs/EnterMovesOn.h"
#include "asciisrv/dialogs/Refusal.h"
#include "platform/text/Numbers.h"
#include "ui/QtText.h"
#include "ui/list/AutoListCtrl.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

namespace {
// A length as typed: an empty or foreign text is 0.
int LengthOf(const QString& text) {
  const std::u16string t = text.toStdU16String();
  int digits = 0;
  const int n = ovn::ParseIntW(t.c_str(), &digits);
  return digits > 0 && n > 0 ? std::min(n, 0xFFFF) : 0;
}
}  // namespace

FixedLengthsDialog::FixedLengthsDialog(DataFileSetupDialog& owner, const TextSource& text)
    : QDialog(&owner), owner_(owner) {
  setWindowTitle(Q(text(IDS_SETUPFIELDLENGTHS)));
  auto* outer = new QVBoxLayout(this);
  list_ = new ui::CListCtrlAuto(this);
  list_->InsertColumn(0, Q(text(IDS_NR)));
  list_->InsertColumn(1, Q(text(IDS_FIELDLENGTH)), Qt::AlignRight);
  const std::vector<std::uint16_t>& lengths = owner_.Lengths();
  for (std::size_t i = 0; i < lengths.size(); ++i)
    list_->InsertRowData({QString::number(i + 1), QString::number(lengths[i])});
  editor_ = new QLineEdit(list_);
  editor_->setValidator(new QIntValidator(0, 0xFFFF, editor_));
  ExplainRefusedInput(editor_, Q(text(IDS_DIGITSONLY)));
  editor_->hide();
  ui::EditInfo& edit = list_->Column(1)->edit;
  edit.editor = editor_;
  edit.begin = [this](QWidget** e, int row, int column, QString* cell, std::intptr_t, ui::EditGrid*, int) {
    if (column != 1 || row_ >= 0) return 0;
    auto* line = static_cast<QLineEdit*>(*e);
    line->setText(*cell);
    line->selectAll();
    row_ = row;
    QTimer::singleShot(0, this, [this] { enter_->Watch(); });
    Highlight();
    return 1;
  };
  edit.end = [this](QWidget** e, int, int column, QString* cell, std::intptr_t, ui::EditGrid*, int accept) {
    if (row_ < 0) return 0;
    row_ = -1;
    if (column != 1 || !accept) return 0;
    *cell = QString::number(LengthOf(static_cast<QLineEdit*>(*e)->text()));
    QTimer::singleShot(0, this, [this] { TakeLengths(); });
    return 1;
  };
  // Enter goes on to the next length; on the last it ends the edit
  enter_ = new EnterMovesOn(editor_, list_, [this] { return row_ >= list_->RowCount() - 1; });
  connect(editor_, &QLineEdit::textEdited, this, [this] { Highlight(); });
  outer->addWidget(list_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText(Q(text(IDS_OK)));
  ok->setAutoDefault(false);  // Enter outside the editor closes nothing
  ok->setDefault(false);
  buttons->button(QDialogButtonBox::Cancel)->setText(Q(text(IDS_CANCEL)));
  buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  outer->addWidget(buttons);
  list_->AutoSizeColumns(10);
}

void FixedLengthsDialog::Highlight() {
  if (row_ < 0) return;
  int reach = 0;
  for (int r = 0; r < row_; ++r) reach += LengthOf(list_->GetItemText(r, 1));
  reach += LengthOf(editor_->text());
  QLineEdit* raw = owner_.RawLine();
  raw->setSelection(0, std::min<int>(reach, static_cast<int>(raw->text().size())));
}

void FixedLengthsDialog::TakeLengths() {
  std::vector<std::uint16_t>& lengths = owner_.Lengths();
  for (int r = 0; r < list_->RowCount() && r < static_cast<int>(lengths.size()); ++r)
    lengths[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(LengthOf(list_->GetItemText(r, 1)));
  owner_.RebuildPreview();
}

}  // namespace asciisrv
