#include "designer/shell/CustomiseDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <utility>

#include "engine/core/language/EngineTextIds.h"

namespace designer {
namespace {

// The language's text with the button's arrows; nothing where the language lacks it.
QString TextWith(const std::function<QString(int)>& textOf, int number, const char* suffix = "") {
  const QString t = textOf(number);
  return t.isEmpty() ? t : t + suffix;
}

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

void AddItem(QListWidget* list, int id, const QString& label) {
  auto* item = new QListWidgetItem(label, list);
  item->setData(Qt::UserRole, id);
}

}  // namespace

CustomiseDialog::CustomiseDialog(const std::vector<Command>& commands, const std::vector<int>& onToolbar, bool below,
                                 std::function<QString(int)> textOf, QWidget* parent, std::vector<CommandSource> sources)
    : QDialog(parent), commands_(commands), sources_(std::move(sources)) {
  setWindowTitle(TextWith(textOf, engtext::IDS_OV_AFXBARRES_CUSTOMIZE_QAT));
  auto* layout = new QGridLayout(this);
  layout->addWidget(Named(new QLabel(TextWith(textOf, engtext::IDS_CHOOSECOMMANDSFROM), this), "source"), 0, 0);
  source_ = new QComboBox(this);
  source_->addItem(TextWith(textOf, engtext::IDS_MAINFILEMENUBUTTON_TT));
  for (const CommandSource& s : sources_) source_->addItem(s.label);
  layout->addWidget(source_, 1, 0);
  layout->addWidget(Named(new QLabel(TextWith(textOf, engtext::IDS_COMMANDS), this), "commands"), 2, 0);
  available_ = new QListWidget(this);
  toolbar_ = new QListWidget(this);
  Fill(0);
  for (int id : onToolbar)
    for (const Command& c : commands)
      if (c.id == id) AddItem(toolbar_, c.id, c.label);
  layout->addWidget(available_, 3, 0, 3, 1);
  auto* add = Named(new QPushButton(TextWith(textOf, engtext::IDS_ADD, " >>"), this), "add");
  auto* remove = Named(new QPushButton(TextWith(textOf, engtext::IDS_REMOVE, " <<"), this), "remove");
  auto* reset = Named(new QPushButton(TextWith(textOf, engtext::IDS_RESET), this), "reset");
  layout->addWidget(add, 3, 1);
  layout->addWidget(remove, 4, 1);
  layout->addWidget(toolbar_, 3, 2, 3, 1);
  layout->addWidget(reset, 6, 2);
  below_ = Named(new QCheckBox(TextWith(textOf, engtext::IDS_SHOWQUITACCESS), this), "below");
  below_->setChecked(below);
  layout->addWidget(below_, 7, 0, 1, 3);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  const QString ok = textOf(engtext::IDS_OK), cancel = textOf(engtext::IDS_CANCEL);
  if (!ok.isEmpty()) buttons->button(QDialogButtonBox::Ok)->setText(ok);
  if (!cancel.isEmpty()) buttons->button(QDialogButtonBox::Cancel)->setText(cancel);
  layout->addWidget(buttons, 8, 0, 1, 3);
  connect(source_, &QComboBox::currentIndexChanged, this, [this](int index) { Fill(index); });
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(remove, &QPushButton::clicked, this, [this] { Remove(); });
  connect(reset, &QPushButton::clicked, this, [this] { toolbar_->clear(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CustomiseDialog::Fill(int source) {
  available_->clear();
  if (source <= 0 || source > int(sources_.size())) {
    for (const Command& c : commands_) AddItem(available_, c.id, c.label);
    return;
  }
  for (int id : sources_[std::size_t(source - 1)].ids)
    for (const Command& c : commands_)
      if (c.id == id) AddItem(available_, c.id, c.label);
}

void CustomiseDialog::Add() {
  QListWidgetItem* item = available_->currentItem();
  if (!item) return;
  const int id = item->data(Qt::UserRole).toInt();
  for (int i = 0; i < toolbar_->count(); ++i)
    if (toolbar_->item(i)->data(Qt::UserRole).toInt() == id) return;
  AddItem(toolbar_, id, item->text());
}

void CustomiseDialog::Remove() { delete toolbar_->currentItem(); }

std::vector<int> CustomiseDialog::Chosen() const {
  std::vector<int> out;
  for (int i = 0; i < toolbar_->count(); ++i) out.push_back(toolbar_->item(i)->data(Qt::UserRole).toInt());
  return out;
}

bool CustomiseDialog::Below() const { return below_->isChecked(); }

QWidget* CustomiseDialog::Control(const QString& name) const { return findChild<QWidget*>(name); }

}  // namespace designer
