#include "ui/format/FormatPopup.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/format/FormatPanels.h"

namespace ui {

FormatPopup::FormatPopup(const FormatRecord& record, const FormatTexts& texts, QPoint anchorTopRight, QWidget* parent)
    : QDialog(parent, Qt::Popup), record_(record), texts_(texts), anchor_(anchorTopRight) {
  // Painted in the window colour, as the cell it edits.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  setPalette(p);
  auto* heading = new QLabel(texts.heading, this);
  kind = new QComboBox(this);
  kind->addItems({texts.kindNone, texts.kindNumber, texts.kindText});
  setButton = new QPushButton(texts.set, this);
  number = new NumberFormatPanel(texts, this);
  text = new TextFormatPanel(texts, this);
  auto* top = new QHBoxLayout;
  top->addWidget(heading);
  top->addWidget(kind, 1);
  top->addWidget(setButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(number);
  layout->addWidget(text);
  layout->addStretch();

  FormatRecord numberStart, textStart;  // a kind the format is not of opens with its defaults
  if (record.kind == FormatRecord::kNumber) numberStart = record;
  if (record.kind == FormatRecord::kText) textStart = record;
  number->Open(numberStart);
  text->Open(textStart);
  kind->setCurrentIndex(int(record.kind));
  OnKindChanged();
  QObject::connect(kind, &QComboBox::currentIndexChanged, this, [this] { OnKindChanged(); });
  QObject::connect(setButton, &QPushButton::clicked, this, [this] { OnSet(); });
}

void FormatPopup::showEvent(QShowEvent* e) {
  if (anchor_.x() >= 0 && anchor_.y() >= 0) move(anchor_.x() - frameGeometry().width() + 1, anchor_.y());
  QDialog::showEvent(e);
}

void FormatPopup::OnKindChanged() {
  number->setVisible(kind->currentIndex() == FormatRecord::kNumber);
  text->setVisible(kind->currentIndex() == FormatRecord::kText);
  adjustSize();
}

void FormatPopup::OnSet() {
  const int entry = kind->currentIndex();
  if (entry == FormatRecord::kNumber) {
    record_.kind = FormatRecord::kNumber;
    number->Build(record_);
  } else if (entry == FormatRecord::kText) {
    record_.kind = FormatRecord::kText;
    text->Build(record_);
  } else {
    record_.kind = FormatRecord::kNone;
  }
  accept();
}

}  // namespace ui
