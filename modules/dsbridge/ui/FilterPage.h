// The filter page: the filter as a list of lines built from a column, an operator and a
// test value, with connectors between them; Check SQL runs it against the source, Copy SQL
// puts the statement on the clipboard. Shown only with advanced filtering.
#pragma once
#include <string>
#include <vector>

#include "modules/dsbridge/ui/DsWizard.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace dsbridge {

class CUIPP_Filter : public CUIWizardPage {
 public:
  explicit CUIPP_Filter(CUIDSPropSheet& sheet);

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnWizardNext() override;

  // Set by the columns page when the wizard leaves it forward.
  int advancedFiltering = 0;
  int movingForward = 1;

  std::vector<std::u16string> Lines() const;
  // Joins the lines into the sheet's filter text.
  void JoinIntoSheet();
  // Check SQL's message: its text and caption (shown in a message box).
  void CheckSql();
  void CopySql();

  QComboBox* AllColumns() const { return all_; }
  QComboBox* SelectedColumns() const { return selected_; }
  QComboBox* CompareColumns() const { return compare_; }
  QComboBox* Values() const { return values_; }
  QComboBox* Connectors() const { return connectors_; }
  QLineEdit* TestValue() const { return testValue_; }
  QListWidget* LineList() const { return lines_; }
  QLabel* TypeLabel() const { return typeLabel_; }
  QRadioButton* Operator(int index) const { return operators_[index]; }
  QPushButton* Button(int id) const;

 private:
  void ColumnChosen(QComboBox* from, QComboBox* other);
  void CompareChosen();
  std::u16string NewLine() const;
  void Add();
  void Insert();
  void Update();
  void Delete();
  void DoubleClicked();
  void MoveLine(int delta);
  void ConnectorChosen();
  void InsertConnector(bool before);
  void FillCombo(QComboBox* combo, bool selectedOnly);

  QComboBox* all_;
  QComboBox* selected_;
  QComboBox* compare_;
  QComboBox* values_;
  QComboBox* connectors_;
  QLineEdit* testValue_;
  QListWidget* lines_;
  QLabel* typeLabel_;
  QLabel* allCaption_;
  QLabel* selectedCaption_;
  QLabel* operatorCaption_;
  QLabel* valueCaption_;
  QRadioButton* operators_[6];
  std::vector<QPushButton*> buttons_;
  std::u16string rememberedAlias_;
  std::u16string rememberedSource_;
  int operator_ = 0;
  int columnType_ = 0;
  QString typeCaption_;
  QString beforeCaption_;
  QString afterCaption_;
};

}  // namespace dsbridge
