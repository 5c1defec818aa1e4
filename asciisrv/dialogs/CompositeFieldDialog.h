// A composite field edited: its name, its command with buttons that append data fields,
// numbers, line breaks and operators, the two decimal switches, and a sample of what the
// command gives for a record, shown at every change. The data field and number choosers
// that the buttons open are here too.
#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/SetupBlock.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace asciisrv {

class CompositeFieldDialog : public QDialog {
 public:
  CompositeFieldDialog(std::vector<std::u16string> dataNames, std::vector<std::u16string> sample,
                       std::vector<std::u16string> otherComposites, FieldSetup field, const TextSource& text,
                       QWidget* parent = nullptr);

  // After OK: the composite as edited.
  const FieldSetup& Field() const { return field_; }

  QLineEdit* Name() const { return name_; }
  QLineEdit* Command() const { return command_; }
  QCheckBox* SkipDecimals() const { return skip_; }
  QCheckBox* OnlyDecimals() const { return only_; }
  QPlainTextEdit* Sample() const { return sample_; }
  QPushButton* AddField() const { return addField_; }
  QPushButton* AddNumber() const { return addNumber_; }
  QPushButton* AddLineBreak() const { return addBreak_; }
  QPushButton* Operator(char16_t op) const;
  QPushButton* OkButton() const { return ok_; }

 private:
  void Append(const std::u16string& item);
  bool Validate();

  std::vector<std::u16string> names_, sample_values_, others_;
  FieldSetup field_;
  TextSource text_;
  bool initialising_ = true;
  QLineEdit *name_ = nullptr, *command_ = nullptr;
  QCheckBox *skip_ = nullptr, *only_ = nullptr;
  QPlainTextEdit* sample_ = nullptr;
  QPushButton *addField_ = nullptr, *addNumber_ = nullptr, *addBreak_ = nullptr, *ok_ = nullptr;
  std::vector<std::pair<char16_t, QPushButton*>> operators_;
};

// A data field with an optional start and length.
class SelectFieldDialog : public QDialog {
 public:
  SelectFieldDialog(const std::vector<std::u16string>& names, const TextSource& text, QWidget* parent);
  QComboBox* Names() const { return names_; }
  QSpinBox* Start() const { return start_; }
  QSpinBox* Length() const { return length_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QComboBox* names_;
  QSpinBox *start_, *length_;
  QPushButton* ok_;
};

// A numeric constant: digits, "." and "c".
class NumericConstantDialog : public QDialog {
 public:
  NumericConstantDialog(const TextSource& text, QWidget* parent);
  QLineEdit* Number() const { return number_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QLineEdit* number_;
  QPushButton* ok_;
};

}  // namespace asciisrv
