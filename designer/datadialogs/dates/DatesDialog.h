// The date field composer `CDlgDates`: the auto-code list, the composed items, offsets,
// own text and the rollover code, with the data text and an example of what prints now.
// The composing itself is `DateComposer.h`'s.
#pragma once
#include <QDialog>

#include <optional>
#include <string>

#include "designer/datadialogs/dates/DateComposer.h"
#include "engine/label/dates/Dates.h"

class CLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace designer {

class DialogHost;

class CDlgDates : public QDialog {
 public:
  static constexpr int kDialogId = 470;
  // `dates`: the program's date settings (copied: expanding an example changes them);
  // `settingsFile`: where the property dialogs keep their settings.
  CDlgDates(const std::u16string& data, const CDates& dates, std::u16string settingsFile, CLabel* label,
            const DialogHost& host, QWidget* parent = nullptr);

  // The working data text as composed so far.
  const std::u16string& Data() const { return data_; }
  const dates::DateText& Model() const { return model_; }
  QString Example() const;

  // The buttons' actions, as the dialog's buttons run them (tests call them too).
  void AppendEntry(int entry, int before = -1);
  void AppendText(bool insert);
  void DeleteSelected();
  void ChangeOffset(int sign);
  void ToggleRollover();

 private:
  void Compose();
  void Refill(int select = -1);
  void UpdateButtons();
  bool PrinterTakes();  // sub-code 143 for the composed text, with the question when not
  bool Confirm();
  void RunProperty();
  QString Listed(const dates::Item& item) const;
  int Selected() const;

  CDates dates_;
  std::u16string settingsFile_;
  CLabel* label_;
  const DialogHost& host_;
  dates::DateText model_;
  std::u16string data_;
  QListWidget *codes_, *items_;
  QLineEdit *text_, *offset_;
  QLabel *format_, *example_, *info_, *unit_, *note_;
  QCheckBox* rollover_;
  QPushButton *append_, *insert_, *appendText_, *insertText_, *property_, *delete_, *add_, *subtract_;
};

// "Dates..." of a field page: the composer on the page's data text (at most 200
// characters); after OK its result, emptied when it is 5 characters or fewer (the bare
// block); nothing after Cancel. `run` runs the dialog (a test answers it).
std::optional<std::u16string> ShowDatesDialog(const std::u16string& data, CLabel& label, const DialogHost& host,
                                              QWidget* parent, const std::function<int(CDlgDates&)>& run = {});

}  // namespace designer
