#include "ui/format/FormatCellEditor.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/format/FormatPopup.h"
#include "ui/list/EditGrid.h"

namespace ui {

FormatCellEditor::FormatCellEditor(const FormatTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
  label_ = new QLabel(this);
  button_ = new QPushButton(QStringLiteral("..."), this);
  button_->setFocusPolicy(Qt::NoFocus);
  QObject::connect(button_, &QPushButton::clicked, this, [this] { OnButton(); });
}

void FormatCellEditor::Begin(const FormatRecord& record, const QString& kindName, EditGrid* list) {
  record_ = record;
  list_ = list;
  busy_ = false;
  label_->setText(kindName);
}

QString FormatCellEditor::KindName() const { return label_->text(); }

void FormatCellEditor::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int side = std::max(8, height() - 2);
  button_->setGeometry(width() - side - 3 + 1, 1, side, side);
  label_->setGeometry(3, 0, std::max(0, width() - side - 8), height());
}

void FormatCellEditor::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setPen(QColor(192, 192, 192));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FormatCellEditor::OnButton() {
  const QRect r(button_->mapToGlobal(QPoint(0, 0)), button_->size());
  FormatPopup popup(record_, texts_, QPoint(r.right(), r.bottom() + 1), this);
  busy_ = true;
  if (list_) list_->popupFlag = true;
  if (onPopup) onPopup(popup);
  const int result = popup.exec();
  busy_ = false;
  if (list_) list_->popupFlag = false;
  if (result != QDialog::Accepted) return;
  record_ = popup.Record();
  label_->setText(popup.KindName());
  if (list_) list_->PostEndEdit(1);
}

}  // namespace ui
