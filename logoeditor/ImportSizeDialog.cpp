#include "logoeditor/ImportSizeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "logoeditor/EditorTexts.h"

namespace logo {
namespace {

// a * b / c rounded to the nearest, halves away from zero
int ScaledRound(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const long long half = (c < 0 ? -c : c) / 2;
  const long long q = (p >= 0) == (c > 0) ? (p + (c > 0 ? half : -half)) / c : (p - (c > 0 ? half : -half)) / c;
  return static_cast<int>(q);
}

// a whole number >= 0, or -1
int Parsed(const QLineEdit* field) {
  bool ok = false;
  const uint v = field->text().toUInt(&ok);
  return ok && v <= 1u << 30 ? static_cast<int>(v) : -1;
}

QLineEdit* ShownNumber(int value, QWidget* parent) {
  auto* edit = new QLineEdit(QString::number(value), parent);
  edit->setEnabled(false);
  return edit;
}

}  // namespace

int ImportSizeDialog::LowerBound(int logoSide, int importSide) {
  return std::min(logoSide, ScaledRound(importSide, 5, 100));
}

ImportSizeDialog::ImportSizeDialog(QWidget* parent, int logoWidth, int logoHeight, int importWidth, int importHeight)
    : QDialog(parent), logoW_(logoWidth), logoH_(logoHeight), importW_(importWidth), importH_(importHeight) {
  setObjectName("LogoImportSize");
  setWindowTitle(EditorText("IDS_IMPORT_CAPTION"));
  auto* form = new QFormLayout(this);
  form->addRow(EditorText("IDS_IMPORT_LOGO_WIDTH"), ShownNumber(logoWidth, this));
  form->addRow(EditorText("IDS_IMPORT_LOGO_HEIGHT"), ShownNumber(logoHeight, this));
  form->addRow(EditorText("IDS_IMPORT_FILE_WIDTH"), ShownNumber(importWidth, this));
  form->addRow(EditorText("IDS_IMPORT_FILE_HEIGHT"), ShownNumber(importHeight, this));
  updating_ = true;
  width_ = new QLineEdit(QString::number(importWidth), this);
  height_ = new QLineEdit(QString::number(importHeight), this);
  for (QLineEdit* f : {width_, height_}) f->setValidator(new QIntValidator(0, 1 << 30, f));
  width_->setObjectName("width");
  height_->setObjectName("height");
  const QString range = QStringLiteral("%1 - %2");
  widthRange_ = new QLabel(range.arg(LowerBound(logoW_, importW_)).arg(logoW_), this);
  heightRange_ = new QLabel(range.arg(LowerBound(logoH_, importH_)).arg(logoH_), this);
  form->addRow(EditorText("IDS_IMPORT_TARGET_WIDTH"), width_);
  form->addRow(QString(), widthRange_);
  form->addRow(EditorText("IDS_IMPORT_TARGET_HEIGHT"), height_);
  form->addRow(QString(), heightRange_);
  ratio_ = new QCheckBox(EditorText("IDS_IMPORT_KEEP_RATIO"), this);
  ratio_->setChecked(true);
  form->addRow(ratio_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setDefault(true);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(width_, &QLineEdit::textChanged, this, [this] { Follow(width_, height_, importH_, importW_); });
  connect(height_, &QLineEdit::textChanged, this, [this] { Follow(height_, width_, importW_, importH_); });
  updating_ = false;
  Validate();
}

int ImportSizeDialog::TargetWidth() const { return Parsed(width_); }
int ImportSizeDialog::TargetHeight() const { return Parsed(height_); }

void ImportSizeDialog::Follow(QLineEdit* from, QLineEdit* to, int toSide, int fromSide) {
  // the other field's change, made here, comes back through its own handler
  if (updating_) return;
  updating_ = true;
  const int v = Parsed(from);
  if (ratio_->isChecked() && v >= 0 && fromSide > 0) to->setText(QString::number(ScaledRound(v, toSide, fromSide)));
  Validate();
  updating_ = false;
}

void ImportSizeDialog::Validate() {
  const int w = TargetWidth(), h = TargetHeight();
  const bool inside = w >= LowerBound(logoW_, importW_) && w <= logoW_ && h >= LowerBound(logoH_, importH_) &&
                      h <= logoH_ && w > 0 && h > 0;
  ok_->setEnabled(inside);
}

}  // namespace logo
