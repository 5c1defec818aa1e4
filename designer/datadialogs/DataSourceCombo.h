// The data source combo and the other-fields expression combo of the field pages, bound to
// the widget-free model of `DataSourceModel.h`.
#pragma once
#include <QComboBox>

#include <functional>
#include <string>

#include "designer/datadialogs/DataSourceModel.h"
#include "ui/widgets/DataTypeCombo.h"

namespace designer {

class DialogHost;

// The data source combo (1068): the codec's entries under their language texts; a choice
// reaches `onChosen` only when it differs from the last entry handled (opening the list
// records the entry shown as handled).
class DataSourceCombo : public ui::CCmbDataType {
 public:
  DataSourceCombo(const datasource::Codec& codec, QWidget* parent = nullptr);
  void Fill(const DialogHost& host);
  // Shows the entry of a stored source and records it as handled.
  void Show(datasource::Source source);
  int Entry() const { return currentIndex(); }
  std::optional<datasource::Source> Chosen() const { return codec_.SourceOf(currentIndex()); }
  const datasource::Codec& Codec() const { return codec_; }
  std::function<void(int entry)> onChosen;

  void showPopup() override;

 private:
  const datasource::Codec& codec_;
  datasource::Choice choice_;
};

// The editable combo of source field names (1570). A name chosen from the list after a
// text ending with "+" or "*" is appended to it; the joined text is put into the edit after
// the combo has finished its own update (a queued call). `onChanged` hears every change
// with whether it came from the list.
class OtherFieldsCombo : public QComboBox {
 public:
  explicit OtherFieldsCombo(QWidget* parent = nullptr);
  // The text, without the list's choice of the moment.
  std::u16string Text() const { return currentText().toStdU16String(); }
  // The name the box gives: its text, or the entry chosen in the list while the edit is empty.
  std::u16string ReadName() const;
  // Puts the text into the edit, as much of it as the edit takes.
  void SetText(const std::u16string& text);
  std::function<void(const std::u16string& text, bool chosen)> onChanged;

 private:
  std::u16string typed_;  // the edit's text before a choice from the list replaced it
};

}  // namespace designer
