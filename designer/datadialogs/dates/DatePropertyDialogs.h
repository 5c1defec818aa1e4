// The property dialogs of the date composer's codes and the date settings they keep:
// year format, Julian additions, day codes, day and month name format, the language of the
// names and own spellings of them.
#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "designer/datadialogs/dates/DateComposer.h"
#include "designer/datadialogs/dates/DateSettings.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace designer {

class DialogHost;

// 4, 2 or 1 year digits: code types 7 ("YYYY"), 0 ("YY"), 14 ("Y").
class CDlgYearFormat : public QDialog {
 public:
  CDlgYearFormat(int type, const DialogHost& host, QWidget* parent = nullptr);
  int Type() const { return type_; }

 private:
  int type_;
};

// How Julian offsets are added (modulo 365 or plainly); OK writes the changed values.
class CDlgJulianProperty : public QDialog {
 public:
  CDlgJulianProperty(std::u16string settingsFile, const DialogHost& host, QWidget* parent = nullptr);
  void accept() override;

 private:
  std::u16string file_;
  const DialogHost& host_;
  dates::DateChangeSettings read_;
  QRadioButton *modulo_, *plain_;
};

// The day codes of the seven weekdays, in the order of the first-day setting.
class CDlgDayCode : public QDialog {
 public:
  CDlgDayCode(std::u16string settingsFile, const DialogHost& host, QWidget* parent = nullptr);
  QLineEdit* Row(int row) const { return rows_[std::size_t(row)]; }
  void accept() override;

 private:
  std::u16string file_;
  const DialogHost& host_;
  bool mondayFirst_;
  std::vector<QLineEdit*> rows_;
};

// The own spelling of the seven day or twelve month names under an alias.
class CDlgOwnLanguage : public QDialog {
 public:
  // `number` 0: a new spelling.
  CDlgOwnLanguage(bool months, int number, std::u16string alias, std::u16string settingsFile, const DialogHost& host,
                  QWidget* parent = nullptr);
  QLineEdit* Alias() const { return alias_; }
  QLineEdit* Row(int row) const { return rows_[std::size_t(row)]; }
  QPushButton* Ok() const { return ok_; }
  // The alias stored; empty after Cancel.
  const std::u16string& Result() const { return result_; }
  int Number() const { return number_; }
  void accept() override;

 private:
  bool months_;
  int number_;
  std::u16string oldAlias_, file_, result_;
  bool mondayFirst_;
  QLineEdit* alias_;
  std::vector<QLineEdit*> rows_;
  QPushButton* ok_;
};

// The language of day or month names: the language files, then the own spellings.
class CDlgDayMonthLanguage : public QDialog {
 public:
  struct Choice {
    std::u16string name;    // shown
    std::u16string marker;  // the language file's base name in lower case, or "ini" + n
    int own = 0;            // the own spelling's number
  };
  CDlgDayMonthLanguage(bool months, std::u16string language, std::u16string settingsFile, const DialogHost& host,
                       QWidget* parent = nullptr);
  const std::vector<Choice>& Choices() const { return choices_; }
  QComboBox* Combo() const { return combo_; }
  // "Own Month Spelling": a new spelling (for a language file entry) or the selected one;
  // `run` answers the spelling dialog (tests).
  void OwnSpelling(const std::function<int(CDlgOwnLanguage&)>& run = {});
  void DeleteSelected();
  const Choice* Chosen() const;

 private:
  void Fill(const std::u16string& select);

  bool months_;
  std::u16string file_;
  const DialogHost& host_;
  std::vector<Choice> choices_;
  QComboBox* combo_;
  QPushButton* delete_;
};

// Length, capitals and language of a day or month name code; changes the item directly.
class CDlgDateNameFormat : public QDialog {
 public:
  CDlgDateNameFormat(dates::Item& item, bool months, std::u16string settingsFile, const DialogHost& host,
                     QWidget* parent = nullptr);

 private:
  void SetCapitals(int mode);  // 0 all, 1 only first, 2 none
  dates::Item& item_;
  bool months_;
  std::u16string file_;
  const DialogHost& host_;
};

}  // namespace designer
