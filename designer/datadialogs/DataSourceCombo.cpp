#include "designer/datadialogs/DataSourceCombo.h"

#include <QLineEdit>

#include "designer/datadialogs/DialogHost.h"

namespace designer {

DataSourceCombo::DataSourceCombo(const datasource::Codec& codec, QWidget* parent) : CCmbDataType(parent), codec_(codec) {
  // a choice from the list comes as `activated` also when it repeats the entry shown;
  // keys and programs change the index
  const auto chosen = [this](int index) {
    if (const auto entry = choice_.Choose(index); entry && onChosen) onChosen(*entry);
  };
  connect(this, &QComboBox::currentIndexChanged, this, chosen);
  // a choice that its handler took back (a refused database) is not chosen again
  connect(this, &QComboBox::activated, this, [this, chosen](int index) {
    if (index == currentIndex()) chosen(index);
  });
}

void DataSourceCombo::Fill(const DialogHost& host) {
  const QSignalBlocker blocker(this);
  clear();
  for (const datasource::Entry& e : codec_.entries) AddDataType(host.QText(e.text), e.item);
}

void DataSourceCombo::Show(datasource::Source source) {
  const QSignalBlocker blocker(this);
  const int entry = codec_.EntryOf(source);
  SelectDataType(entry);
  choice_.ListOpened(currentIndex());
}

void DataSourceCombo::showPopup() {
  choice_.ListOpened(currentIndex());
  CCmbDataType::showPopup();
}

OtherFieldsCombo::OtherFieldsCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    typed_ = text.toStdU16String();
    if (onChanged) onChanged(typed_, false);
  });
  connect(this, &QComboBox::activated, this, [this](int index) {
    const std::u16string joined = datasource::JoinChosenName(typed_, itemText(index).toStdU16String());
    // the combo writes the chosen entry into its edit after this signal: the joined text
    // goes in once it is done
    QMetaObject::invokeMethod(
        this,
        [this, joined] {
          // the box may hold less than the joined text: what it holds is the name
          SetText(joined);
          const std::u16string held = Text();
          if (onChanged) onChanged(held, true);
        },
        Qt::QueuedConnection);
  });
}

void OtherFieldsCombo::SetText(const std::u16string& text) {
  const QSignalBlocker blocker(this);
  setEditText(QString::fromStdU16String(text));
  typed_ = Text();
}

std::u16string OtherFieldsCombo::ReadName() const {
  if (!currentText().isEmpty() || currentIndex() < 0) return Text();
  return itemText(currentIndex()).toStdU16String();
}

}  // namespace designer
