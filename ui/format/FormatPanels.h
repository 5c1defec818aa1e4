// The two halves of the format popup: the number settings and the text settings, each
// opened from a format record and built back into one.
#pragma once
#include <QWidget>

#include "ui/format/FormatRecord.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

class NumberFormatPanel : public QWidget {
 public:
  NumberFormatPanel(const FormatTexts& texts, QWidget* parent = nullptr);
  void Open(const FormatRecord& record);
  // Writes the number settings of the controls into the record.
  void Build(FormatRecord& record) const;

  QCheckBox* keepDigits;
  QLabel* digitsLabel;
  QLineEdit* digits;
  QCheckBox* leadingZeros;
  QCheckBox* removeDecimals;
  QCheckBox* removePoint;
  QLabel* decimalsLabel;
  QLineEdit* decimals;

 private:
  void UpdateVisibility();
  void OnKeepDigits();
  void OnRemoveDecimals();
  void OnRemovePoint();
  void OnDigitsChanged();
  void OnDecimalsChanged();
  int digitsRuns_ = 0, decimalsRuns_ = 0;  // the handlers' own changes raise change notices
};

class TextFormatPanel : public QWidget {
 public:
  TextFormatPanel(const FormatTexts& texts, QWidget* parent = nullptr);
  void Open(const FormatRecord& record);
  void Build(FormatRecord& record) const;

  QComboBox* conversion;
  QCheckBox* fixedLength;
  QLabel* lengthLabel;
  QLineEdit* length;
  QLabel* padLabel;
  QLineEdit* padChar;
  QCheckBox* padInFront;

 private:
  void UpdateVisibility();
};

// A number as the edits hold it: leading blanks and a sign allowed, the digits that follow
// read, anything else ends it; no number reads as 0.
int ReadSignedNumber(const QString& text);

}  // namespace ui
